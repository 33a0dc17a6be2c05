/*
 * Pairs of yes or no questions, one pair for each kind of roll: the first applies after a failure,
 * the second after a success. The caller picks the question that fits the outcome it has just
 * rolled and does any rolling itself, since the answers are plain booleans and change nothing.
 */
#pragma once

#include <memory>

namespace quarn {

class Creature;

// When a creature may roll a failed check once more, or must roll a successful one once more.
// Every answer is false for no creature.
class ReRolls {
public:
    // There is no state to hold, so instances are ruled out and the questions are called on the
    // class.
    ReRolls() = delete;

    static bool rerollFailedMeleeToHitRolls(const Creature* c);
    static bool rerollSuccessfulMeleeToHitRolls(const Creature* c);
    static bool rerollFailedRangedToHitRolls(const Creature* c);
    static bool rerollSuccessfulRangedToHitRolls(const Creature* c);
    // The spell is part of the signature but does not affect this answer.
    static bool rerollFailedSpellToHitRolls(const Creature* c, int spell);
    // Here the spell does matter: its bits can lift the penalty of a shield.
    static bool rerollSuccessfulSpellToHitRolls(const Creature* c, int spell);
    static bool rerollFailedHealthRegenRolls(const Creature* c);
    static bool rerollSuccessfulHealthRegenRolls(const Creature* c);
    static bool rerollFailedEnergyRegenRolls(const Creature* c);
    static bool rerollSuccessfulEnergyRegenRolls(const Creature* c);
    static bool rerollFailedMentalChecks(const Creature* c);
    static bool rerollSuccessfulMentalChecks(const Creature* c);
    static bool rerollFailedSearchChecks(const Creature* c);
    static bool rerollSuccessfulSearchChecks(const Creature* c);
    static bool rerollFailedReflexChecks(const Creature* c);
    static bool rerollSuccessfulReflexChecks(const Creature* c);
    static bool rerollFailedIntimidateChecks(const Creature* c);
    static bool rerollSuccessfulIntimidateChecks(const Creature* c);
    static bool rerollFailedPersuadeChecks(const Creature* c);
    static bool rerollSuccessfulPersuadeChecks(const Creature* c);
    static bool rerollFailedSnareChecks(const Creature* c);
    static bool rerollSuccessfulSnareChecks(const Creature* c);
};

} // namespace quarn
