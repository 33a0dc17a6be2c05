// The two gates of a creature's turn: its start decides free and lost actions and the defence
// readiness, its end takes hunger and thirst, ticks the status effects and lets worn rings and
// the amulet act.
#include "creatures/Creature.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/CreatureLock.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "logic/Actions.h"
#include "logic/Dice.h"
#include "logic/Hunger.h"
#include "logic/Thirst.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace quarn {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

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
        CreatureLock::println("You feel hastened.");
    }
}

// Every worn piece of haste takes its own try, also after an earlier one has granted the free
// action: a second ring of haste rolls its dice whatever the first one did.
bool Creature::wornItemsGrantFreeAction() const {
    bool free = false;
    if (auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET))) {
        if ((amulet->getEffect() & Amulets::FREE_ACTION) != 0) {
            free = amulet->isBlessed() || rollsEightOrMore();
        }
    }
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment->getItem(slot));
        if (ring && (ring->getEffect() & Rings::HASTE) != 0 && rollsEightOrMore()) {
            free = true;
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

void Creature::finishTurn(const std::shared_ptr<Area>& level) {
    const auto here = level ? level : getArea();
    CreatureLock guard(mutex);
    setQuickShooting(false);
    Hunger::consume(this);
    Thirst::consume(this);
    if (canActTwice()) {
        return;
    }
    const bool wasAloft = isLevitated();
    effects->processEffects();
    if (!wasAloft || isLevitated()) {
        wornItemsAct(here);
        return;
    }
    // Down on the cell it floated over: its trap, pit or water takes it in this turn, and then
    // the rings and the amulet act. The landing waits for the creature's lock to be let go, so
    // that it follows the line of the ended effect and a trap that reaches other creatures takes
    // no lock inside this one. A creature that died meanwhile (its poison ticked it to death)
    // lands nowhere: no trap springs under a corpse and no cause of death is written over.
    afterOwnLock([here](Creature& self) {
        if (!self.isDead()) {
            Actions::handleLevitationEnded(here, self.weak_from_this().lock());
        }
        self.wornItemsAct(here);
    });
}

void Creature::wornItemsAct(const std::shared_ptr<Area>& level) {
    CreatureLock guard(mutex);
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment->getItem(slot));
        if (ring && (ring->getEffect() & Rings::REGENERATION) != 0 && !isDead() &&
            health < getMaxHealth()) {
            adjustHealth(ring->isBlessed() ? 2 : 1, std::nullopt);
        }
    }
    actOfAmulet(level);
}

void Creature::actOfAmulet(const std::shared_ptr<Area>& level) {
    auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET));
    if (!amulet) {
        return;
    }
    if (amulet->getCooldown() > 0) {
        amulet->setCooldown(amulet->getCooldown() - 1);
        notify(CreatureEvent::EFFECTS_CHANGED, 0);
    }
    switch (amulet->getEffect()) {
    case Amulets::ASPHYXIA: {
        // Only the breath that kills names the cause: a corpse is not choked again.
        const bool alive = !isDead();
        adjustHealth(-1, std::nullopt);
        if (alive && isDead()) {
            heroDiesOf(" died of asphyxiation caused by " +
                       lowerCase(amulet->getPrefixedName(false).value_or("amulet")) + ".");
        }
        break;
    }
    case Amulets::EXHAUSTION:
        if (Dice::roll(std::string("D6")) <= 3) {
            adjustEnergy(-1);
        }
        break;
    case Amulets::PESTILENCE:
        // The new rat takes the wearer as friend or foe, which changes two creatures: that is
        // done once the wearer's lock is let go, so that one creature lock is held at a time.
        afterOwnLock([amulet, level](Creature& self) { self.spreadPestilence(*amulet, level); });
        break;
    case Amulets::STONE_FORM:
        turnToStone();
        break;
    case Amulets::NECROMANCY:
        if (amulet->isBlessed()) {
            // Each heal takes the friend's lock: not inside the wearer's.
            afterOwnLock([level](Creature& self) { self.mendUndeadFriends(level); });
        }
        break;
    default:
        break;
    }
}

void Creature::heroDiesOf(const std::string& cause) {
    if (auto* hero = isHero() ? dynamic_cast<Player*>(this) : nullptr) {
        hero->setCauseOfDeath(
            Singletons::getPronounString(Singletons::STR_HE, true).value_or("It") + cause);
    }
}

void Creature::spreadPestilence(const Amulet& amulet, const std::shared_ptr<Area>& level) {
    const bool strikes = Dice::roll(std::string("D6")) == 1 ||
                         (amulet.isCursed() && Dice::roll(std::string("D6")) == 1);
    if (!strikes || !level) {
        return;
    }
    auto cell = level->getRandomAdjacentLocation(x, y);
    if (!cell) {
        cell = level->getRandomLocation();
    }
    if (!cell) {
        return;
    }
    auto rat = createNamedCreature(std::string("Giant rat"));
    if (!rat) {
        return;
    }
    auto self = weak_from_this().lock();
    if (getName() == std::optional<std::string>("Ryan the Trickster")) {
        rat->addFriend(self);
    } else {
        rat->addEnemy(self);
    }
    level->addCreature(rat, cell->x, cell->y);
    if (isHero()) {
        const std::string line =
            rat->getPrefixedName(true).value_or("A giant rat") + " appears out of thin air.";
        CreatureLock::println(line);
    }
}

void Creature::turnToStone() {
    if (Dice::roll(std::string("2D6")) > 2 + getCriticalFailureModifier()) {
        return;
    }
    if (isParalysed() && !isImmuneToInstantDeath()) {
        const bool alive = !isDead();
        adjustHealth(health > 0 ? -health : 0, std::nullopt);
        if (alive && isDead()) {
            heroDiesOf(" died of petrification caused by amulet of stone form.");
        }
    } else if (!isImmuneToParalysis()) {
        effects->addStatusEffect(Effects::PARALYSED, Dice::roll(std::string("D6")), 5,
                                 std::nullopt);
    }
}

void Creature::mendUndeadFriends(const std::shared_ptr<Area>& level) {
    if (!level) {
        return;
    }
    // A copy: the heals may change the relations they are read from.
    const auto allies = friends;
    for (const auto& id : allies) {
        auto ally = level->getCreature(std::optional<std::string>(id));
        if (!ally || !ally->hasProperty(UNDEAD)) {
            continue;
        }
        const std::int64_t missing = std::int64_t(ally->getMaxHealth()) - ally->getHealth();
        if (missing <= 0) {
            continue;
        }
        const int heal = int(std::min<std::int64_t>(Dice::roll(std::string("D2")), missing));
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showCombatText("$2+" + std::to_string(heal), ally->getX(),
                                                      ally->getY(), 1500);
        }
        ally->adjustHealth(heal, identifier);
    }
}

} // namespace quarn
