/*
 * Writes the combat-log lines of melee blows and shield bashes. Each printer first asks
 * involvesHero and stays silent when the hero neither strikes nor is struck. It then picks one of
 * two wordings by whether the attacker is the hero, builds the sentence from names and endings,
 * and hands it to actions::say. Nothing about the fight is changed here, so the damage and the
 * outcome must be settled before a printer is called.
 */
#include "creatures/Creature.h"
#include "equipment/Weapon.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Result.h"

#include <string>

namespace quarn {

namespace {

// The pointer is not tested, so the printers call this only after involvesHero has passed. A
// creature without a name leaves an empty gap in the sentence.
std::string prefixed(const std::shared_ptr<Creature>& c) {
    return c->getPrefixedName(false).value_or("");
}

// Unlike a creature, a weapon may be null here; it then gives empty text, as in lowerName below.
std::string prefixed(const std::shared_ptr<Weapon>& w) {
    return w ? w->getPrefixedName(false).value_or("") : std::string();
}

std::string lowerName(const std::shared_ptr<Weapon>& w) {
    return w ? w->getLowerCaseName().value_or("") : std::string();
}

std::string nameOf(const std::shared_ptr<Creature>& c) {
    return c->getName().value_or("");
}

// Passing this test promises two things: both pointers can be used, and an attacker who is not the
// hero is facing the hero. The second is why the other wording can say "you".
bool involvesHero(const std::shared_ptr<Creature>& attacker,
                  const std::shared_ptr<Creature>& victim) {
    return attacker && victim && (attacker->isHero() || victim->isHero());
}

// The first match wins: full reflection, then partial, then resisted. A reflected hit with no
// damage reads as resisted, since there is nothing to throw back. A partial hit of 1 halves to 0
// and ends in a plain full stop, while one of 3 has 1 to reflect and says so.
std::string hitEnding(const Result& result) {
    const int combined = result.getCombinedDamage();
    if (result.isReflected() && combined > 0) {
        return ", but all damage is reflected back!";
    }
    if (result.isPartially() && combined / 2 > 0) {
        return ", but half of the damage is reflected back!";
    }
    return combined == 0 ? ", but all damage is resisted." : ".";
}

} // namespace

void Combat::printMeleeHit(const std::shared_ptr<Creature>& attacker,
                           const std::shared_ptr<Creature>& victim,
                           const std::shared_ptr<Weapon>& weapon, const Result& result) {
    if (!involvesHero(attacker, victim)) {
        return;
    }
    const std::string ending = hitEnding(result);
    const std::string crit = result.isCritical() ? " critically" : "";
    if (attacker->isHero()) {
        // A killing blow has its own sentence, which leaves out both the weapon and the word for a
        // critical hit.
        actions::say(result.isKillingBlow()
                         ? "Your killing blow mortally hits " + prefixed(victim) + ending
                         : "You" + crit + " hit " + prefixed(victim) + " with " + prefixed(weapon) +
                               ending);
    } else {
        actions::say(result.isKillingBlow()
                         ? nameOf(attacker) + "'s killing blow mortally hits you" + ending
                         : nameOf(attacker) + crit + " hits " + prefixed(victim) + " with " +
                               prefixed(weapon) + ending);
    }
}

void Combat::printMeleeMiss(const std::shared_ptr<Creature>& attacker,
                            const std::shared_ptr<Creature>& victim,
                            const std::shared_ptr<Weapon>& weapon) {
    if (!involvesHero(attacker, victim)) {
        return;
    }
    actions::say(attacker->isHero()
                     ? "You miss " + prefixed(victim) + " with " + prefixed(weapon) + "."
                     : nameOf(attacker) + " misses you with " + prefixed(weapon) + ".");
}

namespace {

// "Your club is blocked by an orc." or "You block an orc's club."
void printDefence(const std::shared_ptr<Creature>& attacker,
                  const std::shared_ptr<Creature>& victim, const std::shared_ptr<Weapon>& weapon,
                  const char* passive, const char* active) {
    if (!involvesHero(attacker, victim)) {
        return;
    }
    // The two phrases bring their own spaces: passive needs one at each end, active only one after
    // the verb. The explicit std::string is needed because two plain character pointers cannot be
    // added.
    actions::say(attacker->isHero() ? "Your " + lowerName(weapon) + passive + prefixed(victim) + "."
                                    : std::string("You ") + active + prefixed(attacker) + "'s " +
                                          lowerName(weapon) + ".");
}

} // namespace

// This and the next two differ only in the verb they give printDefence, once in the passive for
// the hero's blow and once in the active for the hero's defence.
void Combat::printIsBlockedBy(const std::shared_ptr<Creature>& attacker,
                              const std::shared_ptr<Creature>& victim,
                              const std::shared_ptr<Weapon>& weapon) {
    printDefence(attacker, victim, weapon, " is blocked by ", "block ");
}

void Combat::printIsDodgedBy(const std::shared_ptr<Creature>& attacker,
                             const std::shared_ptr<Creature>& victim,
                             const std::shared_ptr<Weapon>& weapon) {
    printDefence(attacker, victim, weapon, " is dodged by ", "dodge ");
}

void Combat::printIsParriedBy(const std::shared_ptr<Creature>& attacker,
                              const std::shared_ptr<Creature>& victim,
                              const std::shared_ptr<Weapon>& weapon) {
    printDefence(attacker, victim, weapon, " is parried by ", "parry ");
}

// The amount is passed in as a plain number, so this line knows only resisted or not and nothing
// of reflection. Zero and negative amounts both read as resisted.
void Combat::printShieldBashHits(const std::shared_ptr<Creature>& attacker,
                                 const std::shared_ptr<Creature>& victim, int caused,
                                 bool critical) {
    if (!involvesHero(attacker, victim)) {
        return;
    }
    // The space follows the word here, where printMeleeHit puts it in front; the sentences around
    // them are spaced to match.
    const std::string crit = critical ? "critically " : "";
    const std::string ending = caused <= 0 ? ", but all damage is resisted." : ".";
    actions::say(attacker->isHero()
                     ? "Your shield bash " + crit + "hits " + prefixed(victim) + ending
                     : nameOf(attacker) + "'s shield bash " + crit + "hits you" + ending);
}

void Combat::printShieldBashMiss(const std::shared_ptr<Creature>& attacker,
                                 const std::shared_ptr<Creature>& victim) {
    if (!involvesHero(attacker, victim)) {
        return;
    }
    actions::say(attacker->isHero() ? "Your shield bash misses " + prefixed(victim) + "."
                                    : nameOf(attacker) + "'s shield bash misses you.");
}

} // namespace quarn
