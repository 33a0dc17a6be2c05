// The 2D6 check and the named checks built on it.
#include "logic/Dice.h"

#include "creatures/Creature.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "logic/ReRolls.h"

#include <algorithm>

namespace quarn {

namespace {

// These levels are compared with both the hunger and the thirst level. 3 and 4 equal
// Hunger::NOT_HUNGRY and Hunger::SATIATED, and 7 is the index of "Dying" in Hunger::HUNGER_LEVELS,
// so a renumbering there must be repeated here.
constexpr int OUTSIDE_METER = 7;
constexpr int SATIATED = 4;
constexpr int NOT_HUNGRY = 3;
constexpr int LEVELS_PER_MENTAL_POINT = 7;

using Rule = bool (*)(const Creature*);

// One check, and a second (which stands) when the rule of its kind grants or forces it.
int checkWithReRoll(const Creature& c, int difficulty, int modifier, Rule failed, Rule succeeded) {
    const int first = Dice::abilityCheck(c, difficulty, modifier);
    // The failure rule is asked before the result is looked at, so it runs even after a success.
    // The success rule is not asked once the first half holds. IMPOSSIBLE matches neither half.
    const bool again =
        (failed && failed(&c) && (first == Dice::CRITICAL_FAILURE || first == Dice::FAILURE)) ||
        (succeeded && succeeded(&c) && (first == Dice::CRITICAL_SUCCESS || first == Dice::SUCCESS));
    // The second check has the same difficulty and modifier and may come out worse. At an
    // automatic difficulty it simply returns SUCCESS again, without dice.
    return again ? Dice::abilityCheck(c, difficulty, modifier) : first;
}

} // namespace

// The order of the tests decides: automatic results first, then the critical failure, then the
// critical success, and the difficulty last. A roll that meets both critical conditions is
// therefore a critical failure.
int Dice::abilityCheck(const Creature& creature, int difficulty, int modifier) {
    if (difficulty <= AUTOMATIC) {
        return SUCCESS;
    }
    if (difficulty >= IMPOSSIBLE) {
        // An impossible difficulty gives the code FAILURE, not IMPOSSIBLE, so isFailure() holds
        // and a rule for failed checks can still ask for a second check.
        return FAILURE;
    }
    // Wider than int, so that adding an extreme modifier below does not overflow.
    const long long r = roll(std::string("2D6"));
    // With a critical failure modifier of 1, rolls of 2 and 3 both end here, whatever the ability
    // modifier is.
    if (r - creature.getCriticalFailureModifier() <= 2) {
        return CRITICAL_FAILURE;
    }
    // The difficulty plays no part here: a natural 12 with no modifiers succeeds even against 15.
    if (r + creature.getCriticalSuccessModifier() >= 12) {
        return CRITICAL_SUCCESS;
    }
    // Against NORMAL (7) with a modifier of 1, a roll of 6 succeeds and a roll of 5 fails.
    return r + modifier >= difficulty ? SUCCESS : FAILURE;
}

// This check and the next three go straight to abilityCheck, so no re-roll rule applies to them.
int Dice::strengthCheck(const Creature& c, int difficulty) {
    return abilityCheck(c, difficulty, c.getStrengthModifier());
}

int Dice::agilityCheck(const Creature& c, int difficulty) {
    return abilityCheck(c, difficulty, c.getAgilityModifier());
}

int Dice::staminaCheck(const Creature& c, int difficulty) {
    return abilityCheck(c, difficulty, c.getStaminaModifier());
}

int Dice::charismaCheck(const Creature& c, int difficulty) {
    return abilityCheck(c, difficulty, c.getCharismaModifier());
}

// Built on the stamina modifier plus one point for every seven full levels: the division drops the
// rest, so level 13 adds 1 and level 14 adds 2.
int Dice::mentalCheck(const Creature& c, int difficulty) {
    return checkWithReRoll(
        c, difficulty, c.getStaminaModifier() + c.getLevel() / LEVELS_PER_MENTAL_POINT,
        ReRolls::rerollFailedMentalChecks, ReRolls::rerollSuccessfulMentalChecks);
}

int Dice::searchCheck(const Creature& c, int difficulty) {
    return checkWithReRoll(c, difficulty, c.getStaminaModifier(), ReRolls::rerollFailedSearchChecks,
                           ReRolls::rerollSuccessfulSearchChecks);
}

int Dice::intimidateCheck(const Creature& c, int difficulty) {
    return checkWithReRoll(c, difficulty, c.getStrengthModifier(),
                           ReRolls::rerollFailedIntimidateChecks,
                           ReRolls::rerollSuccessfulIntimidateChecks);
}

int Dice::persuadeCheck(const Creature& c, int difficulty) {
    return checkWithReRoll(c, difficulty, c.getCharismaModifier(),
                           ReRolls::rerollFailedPersuadeChecks,
                           ReRolls::rerollSuccessfulPersuadeChecks);
}

int Dice::snareCheck(const Creature& c, int difficulty) {
    return checkWithReRoll(c, difficulty, c.getStrengthModifier(), ReRolls::rerollFailedSnareChecks,
                           ReRolls::rerollSuccessfulSnareChecks);
}

// Uses the better of agility and strength, not their sum: with 1 and 2 the modifier is 2, or 3 for
// a hero with the heritage.
int Dice::reflexCheck(const Creature& c, int difficulty) {
    int modifier = std::max(c.getAgilityModifier(), c.getStrengthModifier());
    // The heritage is read from the key configuration, which may be absent; the pointer is tested
    // first, and without it the hero gets no bonus.
    if (c.isHero() && Singletons::keyConfig &&
        Singletons::keyConfig->getHeritage(RewardDefines::LIGHTNING_REFLEXES)) {
        ++modifier;
    }
    return checkWithReRoll(c, difficulty, modifier, ReRolls::rerollFailedReflexChecks,
                           ReRolls::rerollSuccessfulReflexChecks);
}

int Dice::energyRegenCheck(const Creature& c, int difficulty) {
    if (c.getHungerLevel() == OUTSIDE_METER || c.getThirstLevel() == OUTSIDE_METER) {
        // This code has neither the success nor the failure bit, so isSuccess() and isFailure()
        // are both false for it.
        return IMPOSSIBLE;
    }
    return checkWithReRoll(c, difficulty, c.getEnergyRegenModifier(),
                           ReRolls::rerollFailedEnergyRegenRolls,
                           ReRolls::rerollSuccessfulEnergyRegenRolls);
}

int Dice::healthRegenCheck(const Creature& c) {
    const int h = c.getHungerLevel();
    const int t = c.getThirstLevel();
    int difficulty = IMPOSSIBLE;
    // Levels 4 and 4 give a difficulty of 10, and 4 with 3 in either order gives 12. Two meters at
    // 3, or one above 4, allow no roll.
    if (h == SATIATED && t == SATIATED) {
        difficulty = HARD;
    } else if ((h == SATIATED && t == NOT_HUNGRY) || (h == NOT_HUNGRY && t == SATIATED)) {
        difficulty = VERY_HARD;
    } else {
        // Must return here: passed on as a difficulty, IMPOSSIBLE would come back from
        // abilityCheck as FAILURE.
        return IMPOSSIBLE;
    }
    return checkWithReRoll(c, difficulty, c.getHealthRegenModifier(),
                           ReRolls::rerollFailedHealthRegenRolls,
                           ReRolls::rerollSuccessfulHealthRegenRolls);
}

// SUCCESS here only means that no critical failure happened. With a modifier of 0 that takes a
// roll of 2, one chance in 36.
int Dice::criticalFailureCheck(const Creature& c) {
    const long long r = roll(std::string("2D6"));
    return r - c.getCriticalFailureModifier() <= 2 ? CRITICAL_FAILURE : SUCCESS;
}

} // namespace quarn
