/*
 * Rolls one weapon hit into a Result without taking health from anyone. The amulet of the victim
 * first settles who the target is, and that creature's resistances open a set of damage channels.
 * The attacker's bonus, the weapon, the missile and the enchantments are then added in turn, while
 * the weapon's traits and the missile may weaken the armour. The sum is stored in the Result
 * together with the flags for reflection and a killing blow. The dice are thrown along the way, so
 * moving a step also changes the order of the rolls.
 */
#include "logic/Combat.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Arrow.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Talents.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/Result.h"
#include "util/Debugger.h"

#include <cstdint>
#include <string>

namespace quarn {

namespace {

int roll(const std::string& text) {
    return Dice::roll(text);
}

// A bonus rolled as that many D3 instead of counted flat: the difference to the flat bonus.
int rolledBonus(int count) {
    // For a count of 3 the 3D3 gives 3 to 9, and taking off 3 leaves 0 to 6. Added to the flat 3
    // in getWeaponDamage this makes 3 to 9 again, so the bonus is not counted twice.
    return roll(std::to_string(count) + "D3") - count;
}

// The talents that roll their damage bonus instead of adding it.
std::int64_t talentBonus(const Creature& attacker, int talent, int modifier) {
    // A bonus of zero or less is never rolled, which also keeps a count below one out of the dice
    // text for the talents that roll the modifier.
    if (modifier <= 0 || talent == 0) {
        return 0;
    }
    if (talent == Talents::AIMED_SHOT || talent == Talents::CRUSHING_BLOW) {
        return rolledBonus(modifier);
    }
    if (talent == Talents::DEADLY_THROW) {
        const int s = attacker.getStrengthModifier();
        const int a = attacker.getAgilityModifier();
        if (s > a && s > 0) {
            return rolledBonus(s);
        }
        if (a > s && a > 0) {
            return rolledBonus(a);
        }
    }
    return 0;
}

// What each damage enchantment of the weapon adds to the hit, in ascending bit order.
void addEnchantDamage(Damage::Channels& c, int enchant, const Creature& target) {
    const int bits = enchant & Enchants::DAMAGE_MASK;
    // With no damage bits the loop does not run, and a bit that is not set gives 0 and falls to
    // the default. The test for bit > 0 ends the loop if the shift reaches the sign bit.
    for (int bit = 1; bit > 0 && bit <= bits; bit <<= 1) {
        switch (bits & bit) {
        case Enchants::SEAL_OF_DRAINING:
            c.energyDrain += target.isImmuneToEnergyDrain() ? 0 : 1;
            break;
        case Enchants::SEAL_OF_KNOCKING:
            c.knockBack += target.isImmuneToKnockBack() ? 0 : 1;
            break;
        case Enchants::SEAL_OF_LEECHING:
            c.healthDrain += target.isImmuneToHealthDrain() ? 0 : roll("D2");
            break;
        case Enchants::SIGIL_OF_DISEASE:
            c.disease += roll("D6");
            break;
        case Enchants::SIGIL_OF_POISON:
            c.poison += roll("D6");
            break;
        case Enchants::SIGN_OF_FIRE:
            c.fire += roll("D6");
            break;
        case Enchants::SIGN_OF_FROST:
            c.frost += roll("D6");
            break;
        case Enchants::SIGN_OF_SHOCK:
            c.shock += roll("D6");
            break;
        case Enchants::SYMBOL_OF_MIGHT:
            c.physical += roll("D3");
            break;
        default:
            break;
        }
    }
}

} // namespace

std::shared_ptr<Result> Combat::getWeaponDamage(const std::shared_ptr<Creature>& attacker,
                                                const std::shared_ptr<Creature>& victim,
                                                const std::shared_ptr<Weapon>& weapon,
                                                const std::shared_ptr<Arrow>& arrow, int talent,
                                                int modifier, bool critical, bool thrownWeapon,
                                                bool pairThrown) {
    if (!attacker || !victim || !weapon) {
        return nullptr;
    }
    if (attacker->isIllusion()) {
        return std::make_shared<Result>(critical);
    }

    bool reflected = false;
    bool partially = false;
    if (victim->isEquipped(Amulets::getName(Amulets::REFLECTION))) {
        // A 6 turns the whole hit on the attacker and a 5 only marks it as partial; on 1 to 4 the
        // amulet does nothing. A partial hit is still worked out in full against the victim.
        const int face = roll("D6");
        reflected = face == 6;
        partially = face == 5;
    }
    // A reflected hit is worked out against the attacker, who takes it.
    const Creature& target = reflected ? *attacker : *victim;
    // The immunity asked for is that of whoever takes the hit, so a reflected killing blow is
    // tested against the attacker.
    const bool killingBlow =
        talent == Talents::KILLING_BLOW && pairThrown && !target.isImmuneToInstantDeath();

    // The attacker's bonus is rolled before the target's resistances are read.
    const std::int64_t bonus = std::int64_t(modifier) + talentBonus(*attacker, talent, modifier);
    // The physical channel comes back as the negative of the resistance, so -3 is read below as an
    // armour of 3.
    auto c = Damage::Channels::resistedBy(target, critical);
    // The armour is kept apart from the physical channel until the end: the weapon's traits
    // change it on the way.
    std::int64_t armour = -c.physical;
    c.physical = bonus;

    // A weapon that is both crushing and piercing gets the second roll only when the first fails.
    // Halving drops the remainder, so armour 5 becomes 2.
    if (weapon->isCrushing() && roll("D6") >= 5) {
        armour /= 2;
    } else if (weapon->isPiercing() && roll("D6") == 6) {
        armour = 0;
    }

    const auto& weaponDamage = weapon->getDamage();
    // A weapon that flew but is not made for throwing adds no damage of its own. The attacker's
    // bonus and the enchantments still count.
    if (weaponDamage && (!thrownWeapon || weapon->isThrown())) {
        std::int64_t amount = weaponDamage->getDamage();
        if (weapon->isDamaged()) {
            amount -= 1;
        }
        if (talent == Talents::SILENT_MOVE) {
            // A blow from hiding doubles everything the attacker brings.
            c.physical *= 2;
            amount *= 2;
        }
        // The armour compared here may already have been halved or cleared above. A modifier of 4
        // needs armour below 2. After a blow from hiding this doubles the weapon's amount a second
        // time, to four times the roll.
        if (weapon->isSlashing() && roll("D6") >= 5 && armour < modifier / 2) {
            amount *= 2;
        }
        c.split(amount, *weaponDamage);
        if (weaponDamage->isCorrosive()) {
            c.corrosion += attacker->getStrengthModifier();
        }
    }

    if (arrow && arrow->getDamage()) {
        const std::int64_t amount = arrow->getDamage()->getDamage();
        if (roll("D6") == 6) {
            armour = 0;
        }
        c.split(amount, *arrow->getDamage());
    }

    // Subtracting this late keeps the doubling of a blow from hiding off the armour, and lets the
    // missile's 6 clear it first.
    c.physical -= armour;
    addEnchantDamage(c, weapon->getEnchant(), target);

    auto result = std::make_shared<Result>(critical);
    result->setReflected(reflected);
    result->setPartially(partially);
    result->setKillingBlow(killingBlow);
    c.storeIn(*result);
    result->setWeapon(weapon);
    Debugger::println("Combat.getWeaponDamage: " + result->toString(), Debugger::DEBUG);

    // The fist is one shared object, so comparing pointers is enough to tell it apart. A hit whose
    // physical damage was fully resisted does not fail the challenge.
    if (attacker->isHero() && result->getPhysicalDamage() > 0 && weapon != Weapon::FIST()) {
        Singletons::player->challengeFailed(Player::PANDAMONIUM);
    }
    return result;
}

} // namespace quarn
