// What the hero's notices change on the game screen: the effect icons, the level-up banner, the
// focus and the switch between the dungeon and the town.

#include "screens/GameScreen.h"

#include "animations/EffectAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/LevelUpAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Trainer.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Poisonable.h"
#include "equipment/Weapon.h"
#include "screens/AbilityGainScreen.h"
#include "screens/TalentGainScreen.h"

#include <algorithm>

namespace quarn {

namespace {

// The low bits of a poison word name its poisons; the bits above carry its potency.
constexpr int POISON_KINDS = 2047;

// A missing item or one that cannot hold poison fails the cast and counts as clean. The mask drops
// the potency, so a word of 2048, which has no bit below the eleventh set, is not poisoned, while
// 2049 is.
bool carriesPoison(const std::shared_ptr<Item>& item) {
    const auto* poisonable = dynamic_cast<const Poisonable*>(item.get());
    return poisonable && (poisonable->getPoison() & POISON_KINDS) != 0;
}

// Fills one row of icons from its first; past the last icon the row only counts.
class IconRow {
public:
    explicit IconRow(
        const std::array<std::shared_ptr<EffectAnimation>, GameScreen::EFFECT_ICONS>& row)
        : icons(row) {}

    // Gives null once the row is full, so callers must test the result: with 15 icons the
    // sixteenth call finds used at 15 and its entry is dropped without a trace.
    EffectAnimation* next() {
        EffectAnimation* icon = used < int(icons.size()) ? icons[std::size_t(used)].get() : nullptr;
        ++used;
        if (icon) {
            icon->setVisible(true);
        }
        return icon;
    }
    void addEffect(const std::shared_ptr<Effect>& effect) {
        if (auto* icon = next()) {
            icon->setEffect(effect);
        }
    }
    // The duration is written even when it is 0, because the same icon may have shown the amulet's
    // turns on an earlier update.
    void addSpecial(int code, int turns = 0) {
        if (auto* icon = next()) {
            icon->setSpecialEffect(code);
            icon->setSpecialDuration(turns);
        }
    }

private:
    // A reference, not a copy: the row must outlive this object, which holds for the screen's own
    // arrays in updateEffects.
    const std::array<std::shared_ptr<EffectAnimation>, GameScreen::EFFECT_ICONS>& icons;
    int used = 0;
};

} // namespace

void GameScreen::handleCreatureEvent(const CreatureEvent& event) {
    const Creature* source = event.getSource();
    if (!source) {
        return;
    }
    switch (event.getID()) {
    case CreatureEvent::HEALTH_MODIFIED:
        // A hero at zero health or below has no use for the level-up banner or an open ability
        // choice, so both are closed before the focus goes back to the dungeon view.
        if (source->getHealth() <= 0) {
            if (levelUpAnimation->isVisible()) {
                levelUpAnimation->setVisible(false);
            }
            if (abilityGainScreen->isVisible()) {
                abilityGainScreen->setVisible(false);
            }
            focusDungeonView();
        }
        break;
    case CreatureEvent::LEVEL_GAINED:
        // The effect icons are refreshed here too because they include one per unspent talent
        // choice.
        levelUpAnimation->animate(source->getLevel());
        checkAbilityGains(source);
        updateEffects(source);
        break;
    case CreatureEvent::EQUIPMENT_CHANGED:
    case CreatureEvent::EFFECTS_CHANGED:
    case CreatureEvent::TALENT_FORGOTTEN:
        updateEffects(source);
        break;
    case CreatureEvent::LOCATION_CHANGED:
        // An ability choice still pending is offered again at the hero's next move, but not while
        // the town covers the dungeon.
        if (dungeonView->isVisible()) {
            checkAbilityGains(source);
        }
        break;
    case CreatureEvent::ABILITY_GAINED:
        focusDungeonView();
        break;
    case CreatureEvent::TRAINER_CANCELLED:
        // The choice is no longer open: a talent the hero learns later elsewhere (a teacher, a
        // scroll) must not use up the trainer walked away from.
        Singletons::trainer.reset();
        focusDungeonView();
        break;
    case CreatureEvent::TRAINER_ACTIVATED:
        // The notice carries the trainer's kind in its old value; it is set before the screen is
        // shown so that the screen opens on the right one.
        talentGainScreen->setSubType(event.getOldValue());
        talentGainScreen->setVisible(true);
        break;
    case CreatureEvent::TALENT_LEARNED:
        focusDungeonView();
        if (const auto trainer = Singletons::trainer) {
            trainer->setTriggered(true);
            // The trainer's light and shadow change with it; without a level there is nothing
            // to redraw, but the trainer is used up all the same.
            if (const auto level = dungeonView->getArea()) {
                level->createShadows();
                dungeonView->repaintAll(false);
            }
            // Forgotten once used, so that a talent learned later from another source does not
            // trigger this trainer again.
            Singletons::trainer.reset();
        }
        updateEffects(source);
        break;
    case CreatureEvent::TOWN_ENTERED:
        // The view being left is disabled and hidden before the other appears, so the two are not
        // shown together; leaving the town mirrors these steps.
        dungeonView->setEnabled(false);
        dungeonView->setVisible(false);
        townView->setVisible(true);
        townView->setEnabled(true);
        break;
    case CreatureEvent::TOWN_EXITED:
        townView->setEnabled(false);
        townView->setVisible(false);
        dungeonView->setVisible(true);
        dungeonView->setEnabled(true);
        break;
    default:
        break;
    }
}

// Rebuilds both rows from nothing on every call instead of tracking changes. The order below is
// also a priority: when a row overflows, the entries added last are lost, which for the buffs
// means the talent icons.
void GameScreen::updateEffects(const Creature* creature) {
    for (int i = 0; i < EFFECT_ICONS; ++i) {
        buffIcons[std::size_t(i)]->setVisible(false);
        debuffIcons[std::size_t(i)]->setVisible(false);
    }
    if (!creature) {
        return;
    }
    IconRow buffs(buffIcons);
    IconRow debuffs(debuffIcons);
    if (const auto& effects = creature->getEffects()) {
        for (int i = 0; i < effects->getEffectCount(); ++i) {
            const auto effect = effects->getEffect(i);
            if (!effect) {
                continue;
            }
            (effect->isBuffEffect() ? buffs : debuffs).addEffect(effect);
        }
    }

    const auto mainHand = creature->getMainHandItem();
    const auto* weapon = dynamic_cast<const Weapon*>(mainHand.get());
    if (weapon && weapon->isRanged() && weapon->isSlowed()) {
        debuffs.addSpecial(EffectAnimation::MAIN_HAND_SLOWED);
    }
    if (carriesPoison(mainHand)) {
        buffs.addSpecial(EffectAnimation::MAIN_HAND_POISON);
    }

    const auto offHand = creature->getOffhandItem();
    const auto arrows = std::dynamic_pointer_cast<Arrow>(offHand);
    // Arrows in the off hand count only when the main-hand weapon can shoot them.
    if (arrows && weapon && weapon->arrowsMatch(arrows) && arrows->getItemCount() > 0) {
        // The icon codes run on from ARROWS_REMAINING, one per arrow: a single arrow gives the
        // base code itself, three give the base plus 2, and MAX_ARROWS or more all share the last
        // code.
        buffs.addSpecial(EffectAnimation::ARROWS_REMAINING +
                         std::min(arrows->getItemCount(), EffectAnimation::MAX_ARROWS) - 1);
    }
    if (carriesPoison(offHand)) {
        buffs.addSpecial(EffectAnimation::OFFHAND_POISON);
    }

    const auto& equipment = creature->getEquipment();
    const auto amulet = std::dynamic_pointer_cast<Amulet>(
        equipment ? equipment->getItem(Equipment::AMULET) : nullptr);
    if (amulet && amulet->getCooldown() > 0) {
        debuffs.addSpecial(EffectAnimation::AMULET_COOLDOWN, amulet->getCooldown());
    }

    // One icon for each choice not yet used: 5 choices with 3 talents known show two. A negative
    // difference shows none.
    const int unspent = creature->getTalentChoices() - creature->getNumberOfKnownTalents();
    for (int i = 0; i < unspent; ++i) {
        buffs.addSpecial(EffectAnimation::TALENT_AVAILABLE);
    }
    // Depends on the count itself, not on the icons that found room, and is set again on each
    // refresh while six or more choices stay open.
    if (unspent >= 6 && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_PRODIGY, true);
    }
}

void GameScreen::checkAbilityGains(const Creature* creature) {
    if (!creature) {
        return;
    }
    // Points spent are worked out, not stored: abilities of 12, 10, 11 and 10 add up to 43, and
    // over a base score of 40 that makes 3 spent, so a fourth choice opens the screen. The plain
    // scores are used, not the modified ones, so that a passing bonus is not taken for a spent
    // point.
    const int spent = creature->getStrength() + creature->getAgility() + creature->getStamina() +
                      creature->getCharisma() - creature->getBaseAbilityScore();
    if (creature->getAbilityChoices() > spent) {
        abilityGainScreen->setAbilities(creature->getStrength(), creature->getAgility(),
                                        creature->getStamina(), creature->getCharisma());
        abilityGainScreen->setVisible(true);
    }
}

} // namespace quarn
