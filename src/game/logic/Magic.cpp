// The values the spell effects share: damage, healing, reflection, the orb's radius, the riders
// of elemental damage and the hero's cause of death.

#include "logic/Magic.h"

#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "knowledge/Amulets.h"
#include "knowledge/Diseases.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "knowledge/Talents.h"
#include "logic/ActionsRules.h"
#include "logic/Dice.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quarn {

using actions::text;

namespace {

// Writes the working of one value to the debug log.
class Working {
public:
    // Construction writes the heading, so the value functions create this object before their base
    // roll and the steps are listed below it.
    Working(const char* name, const char* label) : label_(label) {
        Debugger::println(std::string("Magic.") + name + ":", Debugger::DEBUG);
    }
    void note(int value, const char* step = "") const {
        Debugger::println(std::string("  ") + label_ + ": " + std::to_string(value) + step,
                          Debugger::DEBUG);
    }

private:
    // Only the pointer is kept, so the label must outlive this object; the callers here pass
    // string literals.
    const char* label_;
};

// The bonuses every damage and healing value shares after its base: the power level (or that
// many D3 with Focused Cast), a D3 per Symbol of Power weapon in hand, nothing for an illusion.
int addCasterBonuses(const Creature* caster, int powerLevel, int value, const Working& working) {
    // A power level of 0 or less is skipped, so a negative one does not lower the value.
    if (powerLevel > 0) {
        if (caster && caster->isTalentKnown(Talents::FOCUSED_CAST)) {
            // With power level 3 this adds 3D3, so 3 to 9 where the plain bonus is 3. The count
            // obeys Dice::MAX_COUNT: above 99 the text is refused and adds 0.
            value += Dice::roll(std::to_string(powerLevel) + "D3");
            working.note(value, " (+ Focused Cast)");
        } else {
            value += powerLevel;
            working.note(value, " (+ Power Level)");
        }
    }
    const int symbols =
        caster && caster->getEquipment()
            ? caster->getEquipment()->countEnchants(Enchants::SYMBOL_OF_POWER, false)
            : 0;
    if (symbols > 0) {
        value += Dice::roll(std::to_string(symbols) + "D3");
        working.note(value, " (+ Power Enchants)");
    }
    // Must stay last: it wipes the base and both bonuses together, and anything added after it
    // would let an illusion do damage or heal.
    if (caster && caster->isIllusion()) {
        value = 0;
        working.note(value, " (- Illusion)");
    }
    return value;
}

// Without a source the effect is added with no creature's ID.
std::optional<std::string> idOf(const std::shared_ptr<Creature>& creature) {
    return creature ? std::optional<std::string>(creature->getID()) : std::nullopt;
}

// One of `count` kinds, uniformly; a source that answers 1 still picks inside.
int pick(int count) {
    return std::min(static_cast<int>(Random::uniform() * count), count - 1);
}

// A D6 of 6 turns back all, 5 half, anything else nothing (-1).
int reflectedOn(int roll, int damage) {
    // The half is rounded down, so 7 damage turns back 3. The -1 keeps "nothing reflected" apart
    // from a reflected 0, which a 5 gives for 1 damage.
    if (roll == 6) {
        return damage;
    }
    return roll == 5 ? damage / 2 : -1;
}

// How the caster is named in the hero's cause of death.
std::string causedBy(const std::shared_ptr<Creature>& caster, const std::string& spellName) {
    // The returned text completes a sentence that ends in "caused by " and brings the full stop
    // itself: without a caster, "Flaming Orb" becomes "a Flaming Orb."
    if (actions::isHero(caster)) {
        return text(Singletons::getPronounString(1, false)) + " own " + spellName + ".";
    }
    if (!caster) {
        return "a " + spellName + ".";
    }
    return text(caster->getSuffixedName(false)) + " " + spellName + ".";
}

} // namespace

int Magic::getOrbDamage(const std::shared_ptr<Creature>& caster, int powerLevel) {
    const Working working("getOrbDamage", "damage");
    int damage = Dice::roll(std::string("D6"));
    working.note(damage);
    // The wand flag and the caster's own effect do not add up: either or both give one extra D6.
    if (amplified || (caster && caster->isAffectedBy(Effects::AMPLIFY_MAGIC))) {
        damage += Dice::roll(std::string("D6"));
        working.note(damage, " (+ Amplify Magic)");
    }
    return addCasterBonuses(caster.get(), powerLevel, damage, working);
}

int Magic::getSoulDamage(const std::shared_ptr<Creature>& caster, int powerLevel) {
    const Working working("getSoulDamage", "damage");
    const int damage = Dice::roll(std::string("2D6"));
    working.note(damage);
    return addCasterBonuses(caster.get(), powerLevel, damage, working);
}

int Magic::getHealValue(const std::shared_ptr<Creature>& caster, int powerLevel,
                        const std::string& dice) {
    const Working working("getHealValue", "health");
    // A dice text that breaks the grammar rolls 0, and the caster's bonuses are still added to
    // that.
    const int health = Dice::roll(dice);
    working.note(health);
    return addCasterBonuses(caster.get(), powerLevel, health, working);
}

int Magic::getReflectedDamage(const std::shared_ptr<Creature>& target, int damage) {
    if (!target || !target->getEquipment() ||
        !target->getEquipment()->isEquipped(Amulets::getName(Amulets::REFLECTION))) {
        return 0;
    }
    // A reflected 0 also counts as an answer and ends the matter without a second roll.
    if (const int first = reflectedOn(Dice::roll(std::string("D6")), damage); first >= 0) {
        return first;
    }
    // Only a first roll that turned back nothing gets here. The blessing raises the chance of a
    // reflection from 1 in 3 to 5 in 9.
    const auto amulet = target->getEquipment()->getItem(Equipment::AMULET);
    if (amulet && amulet->isBlessed()) {
        // Turns the -1 of a second miss into 0, so the caller never sees a negative amount.
        return std::max(0, reflectedOn(Dice::roll(std::string("D6")), damage));
    }
    return 0;
}

// Both an answer and a change of state: a caster's effect is gone after the call, so ask once for
// each orb and keep the radius.
int Magic::removeEnlargeOrb(const std::shared_ptr<Creature>& caster) {
    // The wand flags are tested before the effect, so an orb cast under either of them leaves the
    // caster's Enlarge Orb in place. When both are set, the enlarged radius wins.
    if (enlarged) {
        return 1;
    }
    if (amplified || !caster || !caster->getEffects()) {
        return 0;
    }
    const auto effect = caster->getEffects()->findEffect(Effects::ENLARGE_ORB);
    if (!effect) {
        return 0;
    }
    // One orb uses the effect up.
    printCreatureHasLostEffect(caster, caster, effect);
    caster->getEffects()->removeEffect(effect);
    return 1;
}

// The riders share one pattern: leave for a missing, dead or immune target, work out a duration,
// and add the effect under the source's ID. Here power level 3 gives a duration of 4 to 9.
void Magic::applyOnFireEffect(const std::shared_ptr<Creature>& source,
                              const std::shared_ptr<Creature>& target, int powerLevel) {
    if (!target || target->isDead() || target->isImmuneToFire()) {
        return;
    }
    const int duration = Dice::roll(std::string("D6")) + powerLevel;
    target->getEffects()->addStatusEffect(Effects::ON_FIRE, duration, powerLevel, idOf(source));
}

void Magic::applyChilledEffect(const std::shared_ptr<Creature>& source,
                               const std::shared_ptr<Creature>& target, int powerLevel) {
    if (!target || target->isDead() || target->isImmuneToFrost()) {
        return;
    }
    const int duration = Dice::roll(std::string("D6")) + powerLevel;
    target->getEffects()->addStatusEffect(Effects::CHILLED, duration, powerLevel, idOf(source));
}

void Magic::applyShockedEffect(const std::shared_ptr<Creature>& source,
                               const std::shared_ptr<Creature>& target, int powerLevel) {
    // No die is rolled here: power level 5 gives 2, while levels 0 and 1 give 0 and so add no
    // effect.
    const int duration = powerLevel / 2;
    if (!target || target->isDead() || target->isImmuneToShock() || duration <= 0) {
        return;
    }
    target->getEffects()->addStatusEffect(Effects::SHOCKED, duration, powerLevel, idOf(source));
}

void Magic::applyPoisonEffect(const std::shared_ptr<Creature>& source,
                              const std::shared_ptr<Creature>& target, int powerLevel) {
    if (!target || target->isDead() || target->isImmuneToPoison()) {
        return;
    }
    // Picks by offset from the first kind, so the poison effects must be numbered without gaps
    // from BLINDING_POISON on, Poisons::ENTRIES of them. The diseases below follow the same rule
    // from ACHING_MUSCLE.
    const int kind = Effects::BLINDING_POISON + pick(Poisons::ENTRIES);
    // The sum is multiplied, not the die alone: power level 2 gives 30 to 80 in steps of 10.
    const int duration = (Dice::roll(std::string("D6")) + powerLevel) * 10;
    target->getEffects()->addPoisonEffect(kind, duration, powerLevel, idOf(source));
}

void Magic::applyDiseaseEffect(const std::shared_ptr<Creature>& source,
                               const std::shared_ptr<Creature>& target, int powerLevel) {
    if (!target || target->isDead() || target->isImmuneToDisease()) {
        return;
    }
    const int kind = Effects::ACHING_MUSCLE + pick(Diseases::ENTRIES);
    const int duration = (Dice::roll(std::string("D6")) + powerLevel) * 10;
    // The duration uses the full power level, but the effect itself gets half, rounded down: level
    // 5 passes 2, where a poison would pass 5.
    target->getEffects()->addDiseaseEffect(kind, duration, powerLevel / 2, idOf(source));
}

// The victim is not read, because the sentence opens with the hero's pronoun. With "fire" and no
// caster it ends in "died of fire damage caused by a Flaming Orb."
std::string Magic::getDamageSpellCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                              const std::shared_ptr<Creature>& /*victim*/,
                                              const std::string& damageType,
                                              const std::string& spellName) {
    return text(Singletons::getPronounString(0, true)) + " died of " + damageType +
           " damage caused by " + causedBy(caster, spellName);
}

// The same sentence without a damage type, for deaths that no amount of damage explains; the
// caster is named by the same rules.
std::string Magic::getInstantDeathCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                               const std::shared_ptr<Creature>& /*victim*/,
                                               const std::string& spellName) {
    return text(Singletons::getPronounString(0, true)) +
           " died of an instant death effect caused by " + causedBy(caster, spellName);
}

} // namespace quarn
