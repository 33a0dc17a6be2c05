#pragma once

#include <optional>
#include <string>

namespace quarn {

class Creature;

// Dice texts and the codes of the 2D6 check. A text is a sum of terms joined by "+" or "-" (a
// sign may stand first): a constant, "D" and a die size (2, 3 or 6), or a count and a die, such
// as "2D6", "D3+1", "3+D3", "-D6". Every die is one draw of the shared random source.
class Dice {
public:
    Dice() = delete;

    // Results of a check (bit sets: success bit 0, failure bit 2, each with a critical bit).
    static constexpr int SUCCESS = 1;
    static constexpr int CRITICAL_SUCCESS = 3;
    static constexpr int FAILURE = 4;
    static constexpr int CRITICAL_FAILURE = 12;
    // Both a result (no roll was allowed: neither success nor failure) and a difficulty.
    static constexpr int IMPOSSIBLE = 16;

    // Difficulties: the number that 2D6 plus the modifier must reach.
    static constexpr int AUTOMATIC = 2;
    static constexpr int VERY_EASY = 4;
    static constexpr int EASY = 6;
    static constexpr int NORMAL = 7;
    static constexpr int MEDIUM = 8;
    static constexpr int HARD = 10;
    static constexpr int VERY_HARD = 12;

    // Counts and constants above this make a text invalid: a shared map could otherwise ask for
    // so many dice that the frame never ends.
    static constexpr int MAX_COUNT = 99;

    // The rolled total; 0 for none and for a text that breaks the grammar (even when some dice
    // were rolled already). A text that ends after a sign or a lone "D" gives the terms before.
    static int roll(const std::optional<std::string>& text);

    // The 2D6 check: a difficulty of 2 or less succeeds and one of 16 or more fails without a
    // roll; else 2D6 less the critical failure modifier at 2 or less fails critically, 2D6 plus
    // the critical success modifier at 12 or more succeeds critically, and otherwise 2D6 plus
    // the modifier must reach the difficulty.
    static int abilityCheck(const Creature& creature, int difficulty, int modifier);
    // Checks with the creature's modifier for the ability; some grant or force one re-roll.
    static int strengthCheck(const Creature& creature, int difficulty);
    static int agilityCheck(const Creature& creature, int difficulty);
    static int staminaCheck(const Creature& creature, int difficulty);
    static int charismaCheck(const Creature& creature, int difficulty);
    static int mentalCheck(const Creature& creature, int difficulty);
    static int searchCheck(const Creature& creature, int difficulty);
    static int intimidateCheck(const Creature& creature, int difficulty);
    static int persuadeCheck(const Creature& creature, int difficulty);
    static int snareCheck(const Creature& creature, int difficulty);
    static int reflexCheck(const Creature& creature, int difficulty);
    // IMPOSSIBLE without a roll while either meter is outside its range.
    static int energyRegenCheck(const Creature& creature, int difficulty);
    // HARD when both meters are satiated, VERY_HARD when one is and the other is not hungry or
    // thirsty; IMPOSSIBLE without a roll otherwise.
    static int healthRegenCheck(const Creature& creature);
    // CRITICAL_FAILURE when 2D6 less the critical failure modifier is 2 or less, else SUCCESS.
    static int criticalFailureCheck(const Creature& creature);

    static bool isSuccess(int result) { return (result & SUCCESS) != 0; }
    static bool isFailure(int result) { return (result & FAILURE) != 0; }
    static bool isCriticalSuccess(int result) {
        return (result & CRITICAL_SUCCESS) == CRITICAL_SUCCESS;
    }
    static bool isCriticalFailure(int result) {
        return (result & CRITICAL_FAILURE) == CRITICAL_FAILURE;
    }
};

} // namespace quarn
