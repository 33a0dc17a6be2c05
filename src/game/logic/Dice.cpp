/*
 * Reads a dice text and rolls it in one pass, as a small state machine: what the reader expects
 * next decides how a character is judged, and dice are rolled as soon as their size is read. The
 * signed terms gather in a 64-bit total, which is brought into the range of int only at the end.
 */
#include "logic/Dice.h"

#include "util/Debugger.h"
#include "util/Random.h"

#include <cstdint>
#include <limits>

namespace quarn {

namespace {

// Where the reader stands in a text.
enum class Expecting { TERM, COUNT, DIE_SIZE, SIGN };

int rollDie(int size) {
    // The cast drops the fraction, so on a D6 a draw of 0.5 becomes 3 and the die shows 4.
    return static_cast<int>(Random::uniform() * size) + 1;
}

bool isDieSize(char c) {
    return c == '2' || c == '3' || c == '6';
}

// The text for a log line, cut short when a damaged file handed in something long.
std::string shown(const std::string& text) {
    constexpr std::size_t longest = 40;
    return text.size() <= longest ? text : text.substr(0, longest) + "...";
}

} // namespace

int Dice::roll(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    const std::string& s = *text;
    std::int64_t total = 0;
    int sign = 1;
    int count = 0;
    Expecting expecting = Expecting::TERM;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (expecting) {
        case Expecting::TERM:
            if (c == '+' || c == '-') {
                // A further sign replaces the one before it and does not combine with it, so "--3"
                // is -3.
                sign = c == '+' ? 1 : -1;
            } else if (c == 'D') {
                count = 1;
                expecting = Expecting::DIE_SIZE;
            } else if (c >= '1' && c <= '9') {
                // A term cannot start with 0, so a count is at least 1 and "03" makes the whole
                // text roll 0.
                count = c - '0';
                expecting = Expecting::COUNT;
            } else {
                return 0;
            }
            break;
        case Expecting::COUNT:
            if (c >= '0' && c <= '9') {
                count = count * 10 + (c - '0');
                // Tested after each digit, so count never passes 999 (99 * 10 + 9) before the text
                // is refused, and a long row of digits cannot overflow it.
                if (count > MAX_COUNT) {
                    Debugger::println("Dice.roll: a count or constant above " +
                                          std::to_string(MAX_COUNT) + " in \"" + shown(s) +
                                          "\"; rolled 0",
                                      Debugger::ERROR);
                    return 0;
                }
            } else if (c == 'D') {
                expecting = Expecting::DIE_SIZE;
            } else if (c == '+' || c == '-') {
                // No "D" followed the digits, so they were a constant: in "3+D3" the 3 is added
                // here, when the "+" is read.
                total += static_cast<std::int64_t>(sign) * count;
                sign = c == '+' ? 1 : -1;
                expecting = Expecting::TERM;
            } else {
                return 0;
            }
            break;
        case Expecting::DIE_SIZE:
            if (!isDieSize(c)) {
                return 0;
            }
            for (int die = 0; die < count; ++die) {
                // The sign applies to each die, so "-2D6" takes both draws off the total.
                total += static_cast<std::int64_t>(sign) * rollDie(c - '0');
            }
            expecting = Expecting::SIGN;
            break;
        case Expecting::SIGN:
            if (c != '+' && c != '-') {
                return 0;
            }
            sign = c == '+' ? 1 : -1;
            expecting = Expecting::TERM;
            break;
        }
    }
    // Constants are otherwise added when the next sign is read, and the last one has none: without
    // this step "D3+1" would lose its 1. A text cut off after "2D" is in another state and adds
    // nothing.
    if (expecting == Expecting::COUNT) {
        total +=
            static_cast<std::int64_t>(sign) * count; // a constant at the end, of one digit or two
    }
    // Only an absurdly long text of terms gets here; it stops at the ends of the range.
    if (total > std::numeric_limits<int>::max()) {
        total = std::numeric_limits<int>::max();
    } else if (total < std::numeric_limits<int>::min()) {
        total = std::numeric_limits<int>::min();
    }
    const int result = static_cast<int>(total);
    Debugger::println("Dice.roll(\"" + shown(s) + "\") = " + std::to_string(result),
                      Debugger::FLOOD);
    return result;
}

} // namespace quarn
