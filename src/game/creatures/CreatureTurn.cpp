// The two gates of a creature's turn: its start decides free and lost actions and the defence
// readiness, its end takes hunger and thirst, ticks the status effects and lets worn rings and
// the amulet act.
#include "creatures/Creature.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureLock.h"
#include "creatures/Effects.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "logic/Dice.h"
#include "logic/Hunger.h"
#include "logic/Thirst.h"

#include <string>

namespace quarn {

namespace {

bool rollsEightOrMore() {
    return Dice::roll(std::string("2D6")) >= 8;
}

} // namespace

void Creature::startTurn() {
    CreatureLock guard(mutex);
    setMissTurn(false);
    if (canActTwice()) {
        // The second call of a double action only ends it.
        setFreeTurn(false);
        return;
    }
    bool free = effects->canActTwice() || (isFast() && rollsEightOrMore());
    if (!free) {
        free = wornItemsGrantFreeAction();
    }
    setFreeTurn(free);
    if (effects->missNextTurn() || (isSlow() && Dice::roll(std::string("2D6")) <= 6)) {
        setFreeTurn(false);
        setMissTurn(true);
    }
    checkAndSetBlockState();
    checkAndSetDodgeState();
    checkAndSetParryState();
    if (canActTwice() && isHero()) {
        CreatureLock::later([] {
            if (Singletons::combatLog) {
                Singletons::combatLog->println(std::string("You feel hastened."));
            }
        });
    }
}

bool Creature::wornItemsGrantFreeAction() const {
    bool free = false;
    if (auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET))) {
        if ((amulet->getEffect() & Amulets::FREE_ACTION) != 0) {
            free = amulet->isBlessed() || rollsEightOrMore();
        }
    }
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment->getItem(slot));
        if (!free && ring && (ring->getEffect() & Rings::HASTE) != 0) {
            free = rollsEightOrMore();
        }
    }
    return free;
}

void Creature::checkAndSetBlockState() {
    setBlockState(!missNextTurn() && equipment->getMaxBlockModifier() > 0);
}

void Creature::checkAndSetDodgeState() {
    setDodgeState(!missNextTurn() && equipment->getMaxDodgeModifier() > 0);
}

void Creature::checkAndSetParryState() {
    setParryState(!missNextTurn() && equipment->getMaxParryModifier() > 0);
}

void Creature::finishTurn(const std::shared_ptr<Area>&) {
    CreatureLock guard(mutex);
    setQuickShooting(false);
    Hunger::consume(this);
    Thirst::consume(this);
    if (canActTwice()) {
        return;
    }
    // Landing at the end of levitation belongs to the actions.
    effects->processEffects();
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment->getItem(slot));
        if (ring && (ring->getEffect() & Rings::REGENERATION) != 0 && !isDead() &&
            health < getMaxHealth()) {
            adjustHealth(ring->isBlessed() ? 2 : 1, std::nullopt);
        }
    }
    actOfAmulet();
}

void Creature::actOfAmulet() {
    auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET));
    if (!amulet) {
        return;
    }
    if (amulet->getCooldown() > 0) {
        amulet->setCooldown(amulet->getCooldown() - 1);
        notify(CreatureEvent::EFFECTS_CHANGED, 0);
    }
    switch (amulet->getEffect()) {
    case Amulets::ASPHYXIA:
        adjustHealth(-1, std::nullopt);
        break;
    case Amulets::EXHAUSTION:
        if (Dice::roll(std::string("D6")) <= 3) {
            adjustEnergy(-1);
        }
        break;
    default:
        // Pestilence, stone form and necromancy call on the creature kinds.
        break;
    }
}

} // namespace quarn
