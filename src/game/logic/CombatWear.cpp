/*
 * Wears down armour, weapons and shields. Each handler picks a piece and rolls whether it suffers;
 * if so, wearOneStep changes it and writes the line, the handler deals with a broken piece, and
 * tell plays the sound and speaks. The step must come before the removal, since its result decides
 * whether there is one.
 */
#include "creatures/Creature.h"
#include "defines/SoundDefines.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Dice.h"

#include <string>

namespace quarn {

namespace {

enum class Wear { Shine, Damaged, Broken };

// One step of wear: the blessing goes first, then a piece that can be damaged is, and
// anything else breaks; the broken piece is left to the caller. The line names the piece as it
// was before.
Wear wearOneStep(const Creature& owner, Item& item, bool damagable, std::string& line) {
    const std::string prefix = owner.isHero() ? "Your " : owner.getName().value_or("") + "'s ";
    line = prefix + item.getLowerCaseName().value_or("");
    // Each call takes one step, so a blessed, undamaged piece that can be damaged lasts three:
    // shine, damage, break.
    if (item.isBlessed()) {
        item.setBlessed(false);
        line += " has lost its shine.";
        return Wear::Shine;
    }
    if (!item.isDamaged() && damagable) {
        item.setDamaged(true);
        line += " is damaged.";
        return Wear::Damaged;
    }
    line += " is broken.";
    return Wear::Broken;
}

// The sound is requested every time; nearOnly holds back just the text when the owner is out of
// hearing.
void tell(const std::shared_ptr<Creature>& owner, const std::string& line, bool nearOnly) {
    SoundDefines::playBreakItemSound(owner);
    if (!nearOnly || SoundDefines::isWithinHearRange(owner)) {
        actions::say(line);
    }
}

// With a modifier of 0 only a 1 on the die wears the item, one chance in six.
bool wearRoll(const Creature& owner) {
    return Dice::roll("D6") <= 1 + owner.getCriticalFailureModifier();
}

} // namespace

void Combat::handleDamageToArmour(const std::shared_ptr<Creature>&,
                                  const std::shared_ptr<Creature>& victim, bool critical,
                                  int damage) {
    if (!victim) {
        return;
    }
    auto piece = std::dynamic_pointer_cast<Armour>(
        victim->getEquippedItem(critical ? Equipment::HELMET : Equipment::ARMOUR));
    // Harder blows wear more: with 5 damage the dice must show at least 7, and from 10 damage on
    // the piece always suffers.
    if (!piece || Dice::roll("2D6") + damage < 12) {
        return;
    }
    std::string line;
    const Wear step = wearOneStep(*victim, *piece, true, line);
    if (step == Wear::Broken) {
        victim->getEquipment()->removeItem(std::static_pointer_cast<Item>(piece));
    }
    tell(victim, line, false);
}

void Combat::handleDamageToWeapon(const std::shared_ptr<Creature>& owner,
                                  const std::shared_ptr<Weapon>& weapon, bool thrown) {
    if (!owner || !weapon || weapon->isStatic()) {
        return;
    }
    // A fragile weapon skips the rolls and always wears. A durable one must fail two, which at
    // modifier 0 is one chance in 36.
    if (!weapon->isFragile()) {
        if (!wearRoll(*owner) || (weapon->isDurable() && !wearRoll(*owner))) {
            return;
        }
    }
    std::string line;
    const Wear step = wearOneStep(*owner, *weapon, weapon->isDamagable(), line);
    if (step == Wear::Broken) {
        // A thrown weapon is only marked fragile, which handleThrownHit reads to keep it out of
        // the area.
        if (thrown) {
            weapon->setFragile(true);
        } else {
            owner->getEquipment()->removeItem(std::static_pointer_cast<Item>(weapon));
        }
    }
    tell(owner, line, true);
}

void Combat::handleDamageToWeaponOrShield(const std::shared_ptr<Creature>& owner) {
    if (!owner) {
        return;
    }
    const auto item = owner->getOffhandItem();
    if (!item || !item->isDamagable() || item->isStatic()) {
        return;
    }
    if (auto weapon = std::dynamic_pointer_cast<Weapon>(item)) {
        handleDamageToWeapon(owner, weapon, false);
        return;
    }
    auto shield = std::dynamic_pointer_cast<Shield>(item);
    // At modifier 0 only a double one wears the shield.
    if (!shield || Dice::roll("2D6") > 2 + owner->getCriticalFailureModifier()) {
        return;
    }
    std::string line;
    const Wear step = wearOneStep(*owner, *shield, true, line);
    if (step == Wear::Broken) {
        owner->getEquipment()->removeItem(item);
    }
    tell(owner, line, true);
}

} // namespace quarn
