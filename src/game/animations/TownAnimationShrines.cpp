// The two shrines: a donation destroys a self-binding amulet or ring, or removes one curse,
// magic, illness, poison or ability damage. A row is found again by walking the same list the
// frame was built from, so a row pressed after the list changed resolves against the list now.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/EffectAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Statistics.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"

#include <vector>

namespace quarn {

namespace {

// A flat price: getDispelCost charges it for an amulet and a ring alike, whatever the item is
// worth.
constexpr int BOUND_ITEM_COST = 50;

using combatlog::say;

// A level outside 1 to 5, 0 included, falls to 1.0 and so costs less than level 1.
double powerFactor(int level) {
    switch (level) {
    case 1:
        return 1.2;
    case 2:
        return 1.6;
    case 3:
        return 2.2;
    case 4:
        return 3.0;
    case 5:
        return 4.0;
    default:
        return 1.0;
    }
}

// A permanent effect reports -1 turns and so takes the lowest factor.
double durationFactor(int turns) {
    // The upper bounds are exclusive: 29 turns give 0.6, 30 give 1.0, and 240 or more give 2.0.
    if (turns < 30) {
        return 0.6;
    }
    if (turns < 60) {
        return 1.0;
    }
    if (turns < 120) {
        return 1.2;
    }
    if (turns < 240) {
        return 1.6;
    }
    return 2.0;
}

// Decides which shrine lists an effect. One that matches predicates on both sides appears in both,
// and one that matches none appears in neither.
bool listedAt(const Effect& effect, bool dispel) {
    return dispel ? effect.isCurseEffect() || effect.isMagicEffect()
                  : effect.isDiseaseEffect() || effect.isPoisonEffect() || effect.isDamageEffect();
}

} // namespace

int TownAnimation::getDispelCost(const std::shared_ptr<Item>& item) {
    return item ? BOUND_ITEM_COST : 0;
}

// The price is a base by kind, scaled by power and remaining turns. A level 3 curse with 100 turns
// left costs 20 * 2.2 * 1.2 = 52.8, cut to 52; a permanent level 1 poison costs 12 * 1.2 * 0.6 =
// 8.64, cut to 8.
int TownAnimation::getCureCost(const std::shared_ptr<Effect>& effect) {
    if (!effect) {
        return 0;
    }
    // The first match wins, so an effect that is both a curse and a poison is priced as a curse.
    // The closing 10 is what a listed effect pays when it is magic and nothing else.
    const int base = effect->isCurseEffect()     ? 20
                     : effect->isDiseaseEffect() ? 16
                     : effect->isPoisonEffect()  ? 12
                     : effect->isDamageEffect()  ? 8
                                                 : 10;
    const double factor =
        powerFactor(effect->getPowerLevel()) * durationFactor(effect->getDuration());
    // The cast drops the fraction. The lowest product is 8 * 1.0 * 0.6 = 4.8, so an existing
    // effect costs at least 4.
    return static_cast<int>(base * factor);
}

// The order is fixed as amulet, first ring, second ring, because removeShrineEffect uses the
// position in this list as the row number.
std::vector<std::shared_ptr<Item>> TownAnimation::boundItems() const {
    std::vector<std::shared_ptr<Item>> found;
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto equipment = hero ? hero->getEquipment() : nullptr;
    if (!equipment) {
        return found;
    }
    const auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET));
    // One bit of the curse mask is enough. An empty slot or another kind of item makes the cast
    // null and is skipped.
    if (amulet && (amulet->getEffect() & Amulets::CURSE_MASK) != 0) {
        found.push_back(amulet);
    }
    for (const int slot : {Equipment::RING_1, Equipment::RING_2}) {
        const auto ring = std::dynamic_pointer_cast<Ring>(equipment->getItem(slot));
        if (ring && (ring->getEffect() & Rings::CURSE_MASK) != 0) {
            found.push_back(ring);
        }
    }
    return found;
}

// Keeps the order of the hero's own effect list and sets no limit on the count; showShrineFrame
// cuts it to the rows it has.
std::vector<std::shared_ptr<Effect>> TownAnimation::shrineEffects(bool dispel) const {
    std::vector<std::shared_ptr<Effect>> found;
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto effects = hero ? hero->getEffects() : nullptr;
    if (!effects) {
        return found;
    }
    for (int i = 0; i < effects->getEffectCount(); ++i) {
        if (const auto effect = effects->getEffect(i); effect && listedAt(*effect, dispel)) {
            found.push_back(effect);
        }
    }
    return found;
}

void TownAnimation::showShrineFrame(bool dispel) {
    hideAllFrames();
    if (!Singletons::player) {
        return;
    }
    const auto& layers = dispel ? w.dispelLayers : w.cureLayers;
    const auto& icons = dispel ? w.dispelIcons : w.cureIcons;
    const auto& descs = dispel ? w.dispelDescs : w.cureDescs;
    const auto& buttons = dispel ? w.dispelButtons : w.cureButtons;
    // All rows are hidden first, so entries from an earlier showing don't linger and the
    // visibility of row 0 later tells whether anything is listed.
    for (const auto& layer : layers) {
        layer->setVisible(false);
    }
    int row = 0;
    // Fills the current row and then moves on to the next, so a row's icon has to be set before
    // this is called.
    const auto fill = [&](const std::string& desc, int price) {
        descs[row]->setText(desc);
        buttons[row]->setText("Donate " + std::to_string(price) + "g");
        layers[row]->setVisible(true);
        ++row;
    };
    // Bound items take the first rows and effects follow: with two items the first effect stands
    // in row 2. removeShrineEffect counts the same way, so both must change together.
    if (dispel) {
        for (const auto& item : boundItems()) {
            icons[row]->setItem(item);
            fill(std::dynamic_pointer_cast<Amulet>(item) ? "Destroy bound amulet"
                                                         : "Destroy bound ring",
                 getDispelCost(item));
        }
    }
    for (const auto& effect : shrineEffects(dispel)) {
        // Effects beyond the last row stay hidden until a removal moves them up.
        if (row >= DEBUFF_ICONS) {
            break;
        }
        icons[row]->setEffect(effect);
        fill(effect->getUpperCaseName().value_or(""), getCureCost(effect));
    }
    toggleInventory(0);
    (dispel ? w.dispelFrame : w.cureFrame)->setVisible(true);
    const auto& service = dispel ? w.dispelButton : w.cureButton;
    if (layers[0]->isVisible()) {
        focus(buttons[0]);
        setActiveButton(service);
    } else {
        focus(service);
        setActiveButton(nullptr);
    }
}

// The rebuilt list has closed the gap, so the same row now holds the next entry and keeps the
// focus. If the last entry went, the row above takes it; if none is left, the focus set by
// showShrineFrame stands.
void TownAnimation::afterDonation(bool dispel, int row) {
    showShrineFrame(dispel);
    const auto& layers = dispel ? w.dispelLayers : w.cureLayers;
    const auto& buttons = dispel ? w.dispelButtons : w.cureButtons;
    if (layers[row]->isVisible()) {
        focus(buttons[row]);
    } else if (row > 0 && layers[row - 1]->isVisible()) {
        focus(buttons[row - 1]);
    }
    updateInfoLabels();
}

// Takes the gold, or says why not and returns false. The callers remove the item or effect only
// after true, and they must have checked that there is a hero, since it is used here untested.
bool TownAnimation::donate(int price) {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& pack = hero->getItemArray();
    if (!pack || !pack->removeGoldCoins(price)) {
        say("You can't afford to donate " + std::to_string(price) + " gold coins.");
        SoundDefines::playCantUseSound();
        return false;
    }
    hero->incStatistic(Statistics::GOLD_SPENT, price);
    SoundDefines::playUseCoinsSound();
    return true;
}

void TownAnimation::dispelItem(const std::shared_ptr<Item>& item, int row) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!item || row < 0 || !hero) {
        return;
    }
    const int price = getDispelCost(item);
    if (!donate(price)) {
        return;
    }
    say("You donate " + std::to_string(price) + " gold coins and the bound " +
        item->getLowerCaseName().value_or("") + " is destroyed.");
    hero->removeItem(item);
    afterDonation(true, row);
}

// Turns a row into a bound item or an effect. With two bound items, dispel row 1 is the second
// item, while row 3 becomes index 1 in the effect list.
void TownAnimation::removeShrineEffect(bool dispel, int row) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || row < 0) {
        return;
    }
    int index = row;
    if (dispel) {
        const auto items = boundItems();
        if (index < int(items.size())) {
            dispelItem(items[std::size_t(index)], row);
            return;
        }
        index -= int(items.size());
    }
    const auto effects = shrineEffects(dispel);
    // A row past the end of the present list does nothing and takes no gold.
    if (index >= int(effects.size())) {
        return;
    }
    // The reference points into the local list, which shares ownership, so the effect outlives its
    // removal from the hero below.
    const auto& effect = effects[std::size_t(index)];
    const int price = getCureCost(effect);
    if (!donate(price)) {
        return;
    }
    std::string name = effect->getName().value_or("");
    for (auto& c : name) {
        // tolower is undefined for negative values other than EOF, and a plain char beyond ASCII
        // can be negative, hence the cast.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    say("You donate " + std::to_string(price) + " gold coins and the " + name +
        (dispel ? " is removed." : " effect is cured."));
    hero->getEffects()->removeEffect(effect);
    afterDonation(dispel, row);
}

} // namespace quarn
