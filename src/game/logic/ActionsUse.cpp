// Using an item of the pack that is neither read at a target nor zapped: consumables, soul
// gems, trap kits and coins.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Trap.h"
#include "equipment/Coin.h"
#include "equipment/Consumable.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

namespace quarn {

using actions::isHero;
using actions::tell;
using actions::text;

namespace {

// The answer is removeItem's own, and false for a creature without an item array. Callers return
// it as their result, so an item counts as used up only when it really came out of the pack.
bool leavesPack(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item) {
    const auto& pack = creature->getItemArray();
    return pack && pack->removeItem(item);
}

// A cursed gem breaks without a die being rolled. Otherwise a critical failure modifier of 0
// breaks it on 2, 3 or 4, which is 6 of the 36 throws; a modifier of 1 adds the 5 and makes it 10
// of 36.
bool explodes(const Creature& creature, const Item& gem) {
    return gem.isCursed() || Dice::roll("2D6") - creature.getCriticalFailureModifier() <= 4;
}

void holdGem(const std::shared_ptr<Creature>& creature) {
    SoundDefines::playLaughSound(creature);
    tell(creature, "You hold the soul gem in your hands and let out a maniacal laughter...");
}

void gemExplodesInHands(const std::shared_ptr<Creature>& creature) {
    creature->adjustHealth(-Dice::roll("2D6"));
    tell(creature, "The soul gem starts to vibrate and suddenly explodes in your hands.");
}

void recordAngeredSoul(const std::shared_ptr<Creature>& creature) {
    actions::recordCauseOfDeath(creature, text(Singletons::getPronounString(0, true)) +
                                              " died of magical damage caused by an angered soul.");
}

void releaseSoulEffect(const std::shared_ptr<Creature>& creature) {
    Actions::revealHiddenCreature(creature);
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showSpellEffect(Spells::RELEASE_SOUL, creature->getX(),
                                                   creature->getY(), false);
    }
}

// A hero in the white shirt without body armour who lives through the blast.
void checkWhiteShirt(const std::shared_ptr<Creature>& creature) {
    const auto& hero = Singletons::player;
    if (!isHero(creature) || hero->getHealth() <= 0) {
        return;
    }
    // Each condition must hold for the encounter, the last because its area is taken from the game
    // animation. An heirloom that is already set keeps it from starting again.
    if (Singletons::keyConfig &&
        !Singletons::keyConfig->getHeirloom(RewardDefines::BIG_BADA_BOOM) && hero->isWhiteShirt() &&
        !hero->getEquippedItem(Equipment::ARMOUR) && Singletons::gameAnimation) {
        actions::shirtEncounter(Singletons::gameAnimation->getArea(), 7);
    }
}

// The name picks one of three branches, and the last takes every name that is not an exact match,
// so the caller must let only gems in. True means the gem broke and left the pack; a gem that
// holds gives false and stays with its owner.
bool useSoulGem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                const std::shared_ptr<Tool>& gem) {
    const std::string name = text(gem->getName());
    holdGem(creature);
    if (name == "Soul Gem") {
        // The energy comes before the test, so a gem that breaks in the same use has still given
        // its point.
        creature->adjustEnergy(1);
        if (!explodes(*creature, *gem)) {
            return false;
        }
        gemExplodesInHands(creature);
        // The health is read after the blast has taken its 2D6. A survivor and any creature but
        // the hero go to checkWhiteShirt, which turns away all but a living hero.
        if (isHero(creature) && creature->getHealth() <= 0) {
            recordAngeredSoul(creature);
        } else {
            checkWhiteShirt(creature);
        }
        releaseSoulEffect(creature);
        return leavesPack(creature, gem);
    }
    if (name == "Black Soul Gem") {
        // A black gem gives no energy here. One that holds gets a new random soul type instead and
        // stays in the pack.
        if (!explodes(*creature, *gem)) {
            gem->setRandomSoulType();
            Actions::revealHiddenCreature(creature);
            return false;
        }
        gemExplodesInHands(creature);
        recordAngeredSoul(creature);
        releaseSoulEffect(creature);
        return leavesPack(creature, gem);
    }
    // A gem holding a sin soul curses its holder when it breaks.
    creature->adjustEnergy(1);
    if (!explodes(*creature, *gem)) {
        return false;
    }
    // The line is written directly, since gemExplodesInHands would also take 2D6 health. This gem
    // harms through the curse instead.
    tell(creature, "The soul gem starts to vibrate and suddenly explodes in your hands.");
    // The spell is handed a finished SUCCESS, so no casting roll is made here, and the creature is
    // both the caster and the one on the target cell.
    Magic::handleSpellHit(area, creature, Spells::BESTOW_CURSE, Dice::SUCCESS, 5, creature->getX(),
                          creature->getY(), true);
    Actions::revealHiddenCreature(creature);
    return leavesPack(creature, gem);
}

bool setTrapKit(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                const std::shared_ptr<Tool>& kit, bool magic) {
    const int x = creature->getX();
    const int y = creature->getY();
    const auto here = area->getTile(x, y);
    const std::string kind = magic ? "magic" : "bear";
    // Blood is the one tile a trap may replace; anything else on the cell refuses it. That return
    // comes before leavesPack, so the kit is kept.
    if (here && !dynamic_cast<Blood*>(here.get())) {
        if (isHero(creature)) {
            actions::say("You can't set a " + kind + " trap here.");
            SoundDefines::playCantUseSound();
        }
        return false;
    }
    if (isHero(creature)) {
        actions::say("You set a " + kind + " trap at your feet.");
        SoundDefines::playLootItemSound(kit);
    }
    // The kit itself is not laid down: a new Trap goes on the cell, and the kit then leaves the
    // pack.
    auto trap = std::make_shared<Trap>(magic ? Trap::MAGIC_TRAP : Trap::BEAR_TRAP);
    if (magic) {
        trap->setSnareDifficulty(4);
    }
    area->addTile(trap, x, y, true);
    return leavesPack(creature, kit);
}

// Both ways out give false because a coin is not used up. Other creatures return before the roll,
// so they leave the count of tails alone.
bool flipCoin(const std::shared_ptr<Creature>& creature) {
    if (!isHero(creature)) {
        return false;
    }
    if (Dice::roll("D2") == 1) {
        actions::say(std::string("You flip a coin and it lands on its head."));
        // Heads clears the count, which makes it the length of the current run of tails: tails,
        // tails, heads, tails leaves 1, 2, 0, 1.
        Actions::tailsThrown = 0;
    } else {
        actions::say(std::string("You flip a coin and it lands on its tail."));
        ++Actions::tailsThrown;
    }
    SoundDefines::playFlipCoinSound();
    return false;
}

} // namespace

// True tells the caller that the item was used up and has left the pack. False covers a null
// argument, a refusal, an item that stays after use and a kind with no use here.
bool Actions::useItem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                      const std::shared_ptr<Item>& item) {
    if (!area || !creature || !item) {
        return false;
    }
    if (auto* consumable = dynamic_cast<Consumable*>(item.get())) {
        // The item is taken from the pack only after consume succeeds; a refused one stays where
        // it was.
        return consumable->consume(creature) && leavesPack(creature, item);
    }
    if (auto tool = std::dynamic_pointer_cast<Tool>(item)) {
        const std::string name = text(tool->getName());
        // The prefix ends in a space, so it matches only names that go on after "of", and the two
        // plain gems need their own comparisons.
        if (name == "Soul Gem" || name == "Black Soul Gem" || name.starts_with("Soul Gem of ")) {
            return useSoulGem(area, creature, tool);
        }
        if (name == "Bear Trap" || name == "Magic Trap") {
            return setTrapKit(area, creature, tool, name == "Magic Trap");
        }
        return false;
    }
    if (dynamic_cast<Coin*>(item.get())) {
        return flipCoin(creature);
    }
    return false;
}

} // namespace quarn
