/*
 * Fights a melee blow or a shield bash from the to-hit roll to its consequences, and picks the
 * creatures of a sweeping blow. Both attacks first let a greased ring end them, then work out a
 * hit bonus and a damage bonus, roll 2D6 with at most one repeat, and replace the roll when the
 * victim is helpless. A weapon hit goes through strike, which rolls the damage, writes the line
 * and applies the effects; a bash works out its damage in place. Unless the item slipped away, the
 * victim is revealed at the end whatever the roll gave.
 */
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/ReRolls.h"
#include "logic/Result.h"
#include "util/ArrayUtils.h"
#include "util/Debugger.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace quarn {

namespace {

// The particle effect of a melee strike.
constexpr int MELEE_ATTACK = 116;

int roll(const char* text) {
    return Dice::roll(std::string(text));
}

bool isHelpless(const Creature& c) {
    return c.isAsleep() || c.isParalysed() || c.isStunned() || c.isPolymorphed();
}

// The roll that a helpless victim suffers: a critical hit on D6 + the critical success modifier
// of 6 or more, else exactly the roll that hits.
int helplessRoll(const Creature& attacker, int plainHit) {
    // With a modifier of 1 a D6 of 5 or 6 is enough for the 12. The plain roll is the target less
    // the hit bonus: for a target of 9 and a bonus of 2 it is 7, and adding the 2 again gives
    // exactly 9.
    return roll("D6") + attacker.getCriticalSuccessModifier() >= 6 ? 12 : plainHit;
}

// The victim's worn rings of evasion and deflection add to the first defence with room left.
void addRingDefences(const Creature& victim, int& block, int& dodge, int& parry) {
    const auto& gear = *victim.getEquipment();
    const int evasion = gear.getRingOfEvasionModifier();
    const int deflection = gear.getRingOfDeflectionModifier();
    if (evasion <= 0) {
        return;
    }
    // The whole bonus goes to a single defence and is never divided. With evasion 2, block 3 and a
    // block limit of 4, the sum of 5 is too much and dodge is tried next. When nothing has room,
    // the rings add nothing.
    if (block + evasion <= gear.getMaxBlockModifier()) {
        block += evasion;
    } else if (dodge + evasion <= gear.getMaxDodgeModifier()) {
        dodge += evasion;
    } else if (deflection > 0 && parry + deflection <= gear.getMaxParryModifier()) {
        parry += deflection;
    } else if (parry + evasion <= gear.getMaxParryModifier()) {
        parry += evasion;
    }
}

void showStrike(const Creature& victim) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showEffect(MELEE_ATTACK, victim.getX(), victim.getY(), 0);
    }
}

// The hit line is written before the effects are applied, so it stands ahead of anything they
// write. The null arrow and the false tell getWeaponDamage that no missile is involved and the
// weapon stayed in the hand.
void strike(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
            const std::shared_ptr<Creature>& victim, const std::shared_ptr<Weapon>& weapon,
            int talent, int modifier, bool critical, bool pair) {
    SoundDefines::playMeleeHitSound(victim);
    auto result = Combat::getWeaponDamage(attacker, victim, weapon, nullptr, talent, modifier,
                                          critical, false, pair);
    if (result) {
        Combat::printMeleeHit(attacker, victim, weapon, *result);
        Damage::applyDamageEffects(area, attacker, victim, result);
    }
}

// What a block or a parry costs both sides: the blow wears the weapon, the defender's off-hand
// piece may slip from a greased hand, or else wears.
void wearOnDefence(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                   const std::shared_ptr<Creature>& victim, const std::shared_ptr<Weapon>& weapon) {
    Combat::handleDamageToWeapon(attacker, weapon, false);
    // An item that slipped away is no longer in the off hand, so only a piece that stayed is
    // tested for wear.
    if (!Combat::handleRingOfGrease(area, victim, victim->getOffhandItem())) {
        Combat::handleDamageToWeaponOrShield(victim);
    }
}

// The creatures around the cell that can be seen, in row order, the cell itself left out.
std::vector<std::shared_ptr<Creature>> visibleAround(const Area& area, int x, int y) {
    // For the cell (5, 5) the order runs (4, 4), (5, 4), (6, 4), then (4, 5), (6, 5) and the row
    // below. At most eight creatures are found.
    std::vector<std::shared_ptr<Creature>> found;
    for (int row = y - 1; row <= y + 1; ++row) {
        for (int column = x - 1; column <= x + 1; ++column) {
            if (row == y && column == x) {
                continue;
            }
            auto c = area.getCreature(column, row);
            if (c && !c->isInvisible()) {
                found.push_back(std::move(c));
            }
        }
    }
    return found;
}

} // namespace

// First the bonuses are settled, then the defences, then the roll, and one chain of tests turns
// the total into a single outcome. hit counts towards reaching the target and modifier towards
// damage, and they part ways below.
void Combat::handleMeleeAttack(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& attacker,
                               const std::shared_ptr<Creature>& victim,
                               const std::shared_ptr<Weapon>& chosen, int talent, bool offhand) {
    if (!area || !attacker || !victim) {
        return;
    }
    const auto weapon = chosen && chosen->isMelee() ? chosen : Weapon::FIST();
    // The fist cannot be dropped, so it skips the ring. A weapon that slips away ends the attack
    // before any roll or strike effect.
    if (weapon != Weapon::FIST() && handleRingOfGrease(area, attacker, weapon)) {
        return;
    }
    showStrike(*victim);

    const int s = attacker->getStrengthModifier();
    const int a = attacker->getAgilityModifier();
    const bool emptyOffhand = attacker->getOffhandItem() == nullptr;
    int hit = s;
    int modifier = s;
    // Agility replaces strength only when it is strictly higher and the weapon is light enough: a
    // small one, or a medium one with nothing in the off hand.
    if (a > s && (weapon->isSmall() || (weapon->isMedium() && emptyOffhand))) {
        hit = a;
        modifier = a;
    }
    hit += attacker->getMeleeHitModifier();
    if (talent == Talents::HEROIC_CHARGE) {
        modifier += 1;
    }
    if (offhand && !attacker->isTalentKnown(Talents::DUAL_WIELD)) {
        // Without the talent an off-hand blow loses any positive damage bonus, including the point
        // from a charge: 3 and 0 both become -1, and -2 becomes -4.
        hit -= 2;
        modifier = modifier >= 0 ? -1 : modifier * 2;
    } else if (weapon->isLarge() || (weapon->isMedium() && emptyOffhand)) {
        // Both hands on the hilt: half as much again, rounded up.
        modifier =
            modifier > 0 ? Damage::Channels::narrow((std::int64_t(modifier) * 3 + 1) / 2) : 0;
    }

    int block = victim->getBlockModifier();
    int dodge = victim->getDodgeModifier();
    int parry = victim->getParryModifier();
    // The rings are added before the tests below, so a flail, an unseen attacker or a blow from
    // hiding cancels their share as well.
    addRingDefences(*victim, block, dodge, parry);
    if (weapon->isFlailing() && roll("D6") >= 5) {
        block = 0;
        parry = 0;
    }
    if (attacker->isInvisible() || talent == Talents::SILENT_MOVE) {
        block = dodge = parry = 0;
    }
    if (victim->isInvisible()) {
        // This comes after the defences were cleared, so an unseen victim keeps a dodge of 5 even
        // against an unseen attacker, and the target is then 12.
        dodge = 5;
    }
    const int target = 7 + block + dodge + parry;

    // The dice are kept apart because a pair matters later; a single 2D6 total would not show it.
    int d1 = roll("D6");
    int d2 = roll("D6");
    int r = d1 + d2;
    // The two cases exclude each other, so the roll is repeated at most once and the second throw
    // stands, better or worse.
    if ((r + hit < target && ReRolls::rerollFailedMeleeToHitRolls(attacker.get())) ||
        (r + hit >= target && ReRolls::rerollSuccessfulMeleeToHitRolls(attacker.get()))) {
        d1 = roll("D6");
        d2 = roll("D6");
        r = d1 + d2;
    }
    if (isHelpless(*victim)) {
        // Only the total is replaced. d1 and d2 keep their values, so a killing blow on a helpless
        // victim still needs a real pair.
        r = helplessRoll(*attacker, target - hit);
    }
    Debugger::println("Combat.handleMeleeAttack: roll " + std::to_string(r) + ", hit " +
                          std::to_string(hit) + ", target " + std::to_string(target) +
                          ", modifier " + std::to_string(modifier),
                      Debugger::DEBUG);

    const bool pair = d1 == d2;
    // The order of the tests matters: a fumble is ruled out before a critical hit, and both before
    // the defences. Take block 2, dodge 1 and parry 1, a target of 11: a total with the bonus of
    // 11 or more hits, 9 or 10 is blocked, 8 is dodged, 7 is parried and less misses. A defence of
    // 0 leaves its band empty.
    if (r - attacker->getCriticalFailureModifier() <= 2) {
        SoundDefines::playMeleeMissSound(victim);
        printMeleeMiss(attacker, victim, weapon);
        handleDamageToWeapon(attacker, weapon, false);
    } else if (r + attacker->getCriticalSuccessModifier() >= 12) {
        strike(area, attacker, victim, weapon, talent, modifier, true, pair);
    } else if (r + hit >= target) {
        strike(area, attacker, victim, weapon, talent, modifier, false, pair);
    } else if (r + hit >= target - block) {
        SoundDefines::playMeleeBlockSound(victim);
        printIsBlockedBy(attacker, victim, weapon);
        wearOnDefence(area, attacker, victim, weapon);
        // Only the defence that stopped the blow is switched off. The other two stay as they were.
        victim->setBlockState(false);
    } else if (r + hit >= target - block - dodge) {
        SoundDefines::playMeleeMissSound(victim);
        printIsDodgedBy(attacker, victim, weapon);
        victim->setDodgeState(false);
    } else if (r + hit >= target - block - dodge - parry) {
        SoundDefines::playMeleeParrySound(victim);
        printIsParriedBy(attacker, victim, weapon);
        wearOnDefence(area, attacker, victim, weapon);
        victim->setParryState(false);
    } else {
        SoundDefines::playMeleeMissSound(victim);
        printMeleeMiss(attacker, victim, weapon);
    }
    Actions::revealHiddenCreature(victim);
}

// The bash follows the same course as handleMeleeAttack but with a fixed target and strength
// alone; agility plays no part.
void Combat::handleShieldBash(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& attacker,
                              const std::shared_ptr<Creature>& victim,
                              const std::shared_ptr<Shield>& shield) {
    if (!area || !attacker || !victim || !shield) {
        return;
    }
    if (handleRingOfGrease(area, attacker, shield)) {
        return;
    }
    const int s = attacker->getStrengthModifier();
    int hit = s + attacker->getMeleeHitModifier();
    int modifier = s;
    // The shield is treated like an off-hand weapon, with the same penalties for one who lacks the
    // talent.
    if (!attacker->isTalentKnown(Talents::DUAL_WIELD)) {
        hit -= 2;
        modifier = modifier >= 0 ? -1 : modifier * 2;
    }
    constexpr int target = 7;
    int r = roll("2D6");
    if ((r + hit < target && ReRolls::rerollFailedMeleeToHitRolls(attacker.get())) ||
        (r + hit >= target && ReRolls::rerollSuccessfulMeleeToHitRolls(attacker.get()))) {
        r = roll("2D6");
    }
    if (isHelpless(*victim)) {
        r = helplessRoll(*attacker, target - hit);
    }

    // A roll that counts as a fumble can never be critical too, so high modifiers on both sides
    // cannot make it both.
    const bool fumble = r - attacker->getCriticalFailureModifier() <= 2;
    const bool critical = !fumble && r + attacker->getCriticalSuccessModifier() >= 12;
    if (fumble || (!critical && r + hit < target)) {
        SoundDefines::playMeleeMissSound(victim);
        printShieldBashMiss(attacker, victim);
        if (fumble) {
            // Only a fumble wears the attacker's off-hand piece; an ordinary miss costs nothing.
            handleDamageToWeaponOrShield(attacker);
        }
        Actions::revealHiddenCreature(victim);
        return;
    }
    // A shield without damage counts as 0. A roll of 4 with a modifier of -1 against a resistance
    // of 2 causes 1. At 0 or below the bash still makes its sound and line, but applies neither
    // damage nor stun.
    const int rolled = shield->getDamage() ? shield->getDamage()->getDamage() : 0;
    const int caused = Damage::Channels::narrow(std::int64_t(rolled) + modifier -
                                                victim->getModifiedPhysicalResistance(critical));
    SoundDefines::playMeleeBlockSound(victim);
    printShieldBashHits(attacker, victim, caused, critical);
    if (caused > 0) {
        auto result = std::make_shared<Result>(critical);
        result->setPhysicalDamage(caused);
        result->setKnockBackDamage(1);
        Damage::applyDamageEffects(area, attacker, victim, result);
        // The health is read after the damage has been applied, so a victim killed by the bash is
        // not stunned as well.
        if (victim->getHealth() > 0 && !victim->isImmuneToStun()) {
            int turns = roll(critical ? "2D3" : "D3");
            const auto helmet =
                std::dynamic_pointer_cast<Armour>(victim->getEquippedItem(Equipment::HELMET));
            // A closed helmet halves the turns and drops the remainder: 3 becomes 1, and 1 becomes
            // 0, which std::max below lifts back to one turn.
            if (helmet && helmet->isClosed()) {
                turns /= 2;
            }
            victim->getEffects()->addStatusEffect(Effects::STUNNED, std::max(turns, 1), 0,
                                                  attacker->getID());
        } else if (victim->getHealth() <= 0 && victim->isHero()) {
            Singletons::player->setCauseOfDeath(
                Singletons::getPronounString(0, true).value_or("It") + " was bashed to death by " +
                attacker->getPrefixedName(false).value_or("") + ".");
        }
    }
    Actions::revealHiddenCreature(victim);
}

bool Combat::handleRingOfGrease(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature,
                                const std::shared_ptr<Item>& item) {
    if (!area || !creature || !creature->isEquipped(Rings::getName(Rings::GREASE))) {
        return false;
    }
    // The tests run from left to right, so the D6 is thrown even for a null item, and the item is
    // taken out of the equipment only on a 1. If it was not there to remove, nothing falls and the
    // action goes on.
    if (roll("D6") != 1 || !item || !creature->getEquipment()->removeItem(item)) {
        return false;
    }
    // The item has already left the equipment, so it cannot be worn and lie on the ground at once.
    Actions::checkWaterAndAddItem(area, item, creature->getX(), creature->getY(), creature);
    const std::string name = item->getLowerCaseName().value_or("");
    actions::say(creature->isHero()
                     ? "Your " + name + " slips from your hand and falls to the ground."
                     : creature->getName().value_or("") + "'s " + name +
                           " slips and falls to the ground.");
    return true;
}

std::vector<std::shared_ptr<Creature>>
Combat::getSweepingBlowCreatures(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& attacker, int x, int y,
                                 int count) {
    if (!area || !attacker) {
        return {};
    }
    // The aimed creature is taken even when it is invisible; only the others must be seen.
    auto first = area->getCreature(x, y);
    if (!first) {
        return {};
    }
    std::vector<std::shared_ptr<Creature>> swept{first};
    if (count <= 0) {
        return swept;
    }
    // The search is centred on the attacker and not on the aimed cell, which also leaves the
    // attacker out.
    auto others = visibleAround(*area, attacker->getX(), attacker->getY());
    // The aimed creature is usually among the neighbours, and without this it could be struck
    // twice.
    std::erase(others, first);
    ArrayUtils::randomizeObjects(others);
    // The list was shuffled before the cut, so the ones kept are a random choice. A count of 2
    // with five neighbours left gives three creatures in all, and a count above the number of
    // neighbours takes them all.
    const auto kept = std::min(others.size(), static_cast<std::size_t>(count));
    swept.insert(swept.end(), others.begin(), others.begin() + static_cast<long>(kept));
    return swept;
}

} // namespace quarn
