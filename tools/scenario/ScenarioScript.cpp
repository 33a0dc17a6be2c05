/*
 * Turns the text of a scenario into a ScenarioScript, or into the first error with its line
 * number. Parser walks the text line by line: inside a map block each line goes to mapRow as it
 * is, and outside it statement splits the line into words and hands them to setup or command.
 * Setup lines must all come before the first command. Names of items and creatures are taken
 * unchecked, since only the runner can look them up. stepOf turns the direction words accepted
 * here into cell offsets for the runner.
 */
#include "ScenarioScript.h"

#include <array>
#include <charconv>

namespace quarn::scenario {

namespace {

using Error = ScenarioScript::Error;
using Place = ScenarioScript::Thing::Place;

// Clockwise from north. stepOf finds its offset by the index in this list, so both must keep the
// same order.
constexpr std::array<std::string_view, 8> kDirections = {"n", "ne", "e", "se",
                                                         "s", "sw", "w", "nw"};

// The words of a line; a double-quoted part belongs to its word without the quotes.
std::optional<std::vector<std::string>> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            // Quotes may open in the middle of a word: desc="cold room" becomes the one word
            // desc=cold room, and "" alone gives an empty word. There is no escape for a quote
            // inside quotes, and an unclosed one makes the whole line fail.
            if (line[i] == '"') {
                auto close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                word.push_back(line[i++]);
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Accepts a word only if all of it is a number within low and high, both included. "12x" fails
// because reading stops before the end, a number too large for int fails with an error code, and
// "+5" fails because from_chars takes no plus sign.
std::optional<int> numberOf(const std::string& word, int low, int high) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

class Parser {
public:
    // Keeps only a view of the source, which must outlive the parser.
    explicit Parser(std::string_view source) : text(source) {}

    // Good for one call, since it moves the script out. The result holds either a script or an
    // error, never both.
    std::pair<std::optional<ScenarioScript>, std::optional<Error>> run() {
        int mapLine = 0;
        // With `<=` the piece after the last line break is read as a line too, so "a\n" counts as
        // two lines, the second one empty. The step to end + 1 then passes the size and ends the
        // loop, as does the first error.
        for (std::size_t at = 0; at <= text.size() && !error;) {
            auto end = text.find('\n', at);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(at, end - at);
            // Lines may end in CR LF; without this the CR would become part of a map row, and
            // "end" would not be recognised.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ++number;
            at = end + 1;
            if (inMap) {
                mapRow(line);
            } else {
                statement(line, mapLine);
            }
        }
        // These checks need the whole text. A missing "end" is reported at the line that opened
        // the map, while a missing map or hero is reported at the last line.
        if (!error && inMap) {
            fail(mapLine, "the map has no \"end\"");
        }
        if (!error && script.rows.empty()) {
            fail(number, "the script draws no map");
        }
        if (!error && !script.hero) {
            fail(number, "the script places no hero");
        }
        if (error) {
            return {std::nullopt, error};
        }
        return {std::move(script), std::nullopt};
    }

private:
    // Keeps the first error and ignores later ones, so a caller may go on for a moment after a
    // failure without hiding its cause.
    void fail(int line, std::string message) {
        if (!error) {
            error = Error{line, std::move(message)};
        }
    }

    // Takes the line as drawn: spaces count, a blank line is an empty row, and # or quotes have no
    // special meaning. Only a line that is exactly "end" closes the map.
    void mapRow(std::string_view line) {
        if (line == "end") {
            inMap = false;
            return;
        }
        if (script.rows.size() >= std::size_t(ScenarioScript::MAX_CELLS)) {
            fail(number, "the map has more than 31 rows");
        } else if (line.size() > std::size_t(ScenarioScript::MAX_CELLS)) {
            fail(number, "a map row is longer than 31 cells");
        } else {
            script.rows.emplace_back(line);
        }
    }

    // Accepts 0 to 30, the cells of a map of 31 by 31, and records the error itself, so callers
    // only have to stop.
    std::optional<int> coordinate(const std::string& word) {
        auto value = numberOf(word, 0, ScenarioScript::MAX_CELLS - 1);
        if (!value) {
            fail(number, "\"" + word + "\" is no cell coordinate (0 to 30)");
        }
        return value;
    }

    // The limits count the verb as well: "creature NAME X Y" is 4 words.
    bool arity(const std::vector<std::string>& words, std::size_t least, std::size_t most,
               const char* form) {
        if (words.size() < least || words.size() > most) {
            fail(number, std::string("expected: ") + form);
            return false;
        }
        return true;
    }

    void statement(std::string_view line, int& mapLine) {
        auto words = wordsOf(line);
        if (!words) {
            fail(number, "a quote is not closed");
            return;
        }
        // Blank lines and comments are dropped here, after the quotes were checked, so an unclosed
        // quote in a comment is still an error.
        if (words->empty() || (*words)[0].starts_with('#')) {
            return;
        }
        const std::string& verb = (*words)[0];
        if (verb == "map" || verb == "at" || verb == "hero" || verb == "creature" ||
            verb == "item") {
            // Once a command has been stored the level is settled, so a setup line after it is
            // refused instead of changing a level already in play.
            if (!script.commands.empty()) {
                fail(number, "\"" + verb + "\" sets up the level, which the commands have begun");
                return;
            }
            setup(*words, mapLine);
        } else {
            command(*words, line);
        }
    }

    void setup(const std::vector<std::string>& words, int& mapLine) {
        const std::string& verb = words[0];
        if (verb == "map") {
            if (arity(words, 1, 1, "map") && !script.rows.empty()) {
                fail(number, "the script has a second map");
            }
            inMap = true;
            // Remembered for the error about a missing "end", which shows only when the text is
            // over.
            mapLine = number;
        } else if (verb == "at") {
            if (!arity(words, 3, 64, "at X Y KEY=VALUE...")) {
                return;
            }
            auto x = coordinate(words[1]);
            // y is read only when x was good. A bad coordinate leaves 0 in the cell, which does no
            // harm because the recorded error discards the script.
            auto y = x ? coordinate(words[2]) : std::nullopt;
            ScenarioScript::Cell cell{x.value_or(0), y.value_or(0), {}};
            for (std::size_t i = 3; i < words.size(); ++i) {
                // Splits at the first equals sign: "a=b=c" is the key "a" with the value "b=c". An
                // empty value is allowed, an empty key is not.
                auto equals = words[i].find('=');
                if (equals == std::string::npos || equals == 0) {
                    fail(number, "\"" + words[i] + "\" is no KEY=VALUE property");
                    return;
                }
                cell.properties.emplace_back(words[i].substr(0, equals),
                                             words[i].substr(equals + 1));
            }
            script.cells.push_back(std::move(cell));
        } else if (verb == "hero") {
            if (!arity(words, 3, 7, "hero X Y [STRENGTH AGILITY STAMINA CHARISMA]")) {
                return;
            }
            // arity lets 3 to 7 words through, but the abilities come all four or not at all, so
            // 4, 5 and 6 are refused here.
            if (words.size() != 3 && words.size() != 7) {
                fail(number, "expected: hero X Y [STRENGTH AGILITY STAMINA CHARISMA]");
                return;
            }
            if (script.hero) {
                fail(number, "the hero is placed twice");
                return;
            }
            auto x = coordinate(words[1]);
            auto y = x ? coordinate(words[2]) : std::nullopt;
            if (!x || !y) {
                return;
            }
            if (words.size() == 7) {
                std::array<int, 4> abilities{};
                for (std::size_t i = 0; i < abilities.size(); ++i) {
                    auto value = numberOf(words[3 + i], 1, ScenarioScript::MAX_ABILITY);
                    if (!value) {
                        fail(number, "\"" + words[3 + i] + "\" is no ability (1 to 20)");
                        return;
                    }
                    abilities[i] = *value;
                }
                script.heroAbilities = abilities;
            }
            script.hero = {*x, *y};
            script.heroLine = number;
        } else if (verb == "creature" || verb == "item") {
            const bool item = verb == "item";
            if (!arity(words, 4, item ? 5 : 4,
                       item ? "item NAME X Y [COUNT]" : "creature NAME X Y")) {
                return;
            }
            auto x = coordinate(words[2]);
            auto y = x ? coordinate(words[3]) : std::nullopt;
            // Only an item can have a fifth word, so a creature always gets the count 1.
            auto count = words.size() == 5 ? countOf(words[4]) : std::optional<int>(1);
            if (x && y && count) {
                // The line number is stored with the thing, because the runner finds out only
                // later whether the name is known and the cell is free.
                script.things.push_back(
                    {item ? Place::Floor : Place::Creature, words[1], *x, *y, *count, number});
            }
        }
    }

    std::optional<int> countOf(const std::string& word) {
        auto count = numberOf(word, 1, ScenarioScript::MAX_COUNT);
        if (!count) {
            fail(number, "\"" + word + "\" is no count (1 to 100000)");
        }
        return count;
    }

    // Checks the form of one command and stores it only when every test passed, as each failure
    // returns before the push at the end. What a field means depends on the verb: `name` is a
    // direction for "step" and "jump" but an item for others, and `times` holds steps, turns or
    // the size of a stack.
    void command(const std::vector<std::string>& words, std::string_view line) {
        ScenarioScript::Command command;
        command.line = number;
        command.verb = words[0];
        // The text is the line without outer blanks but with its quotes, as the transcript shows
        // it. The line has at least one word here, so both searches find something.
        auto first = line.find_first_not_of(" \t");
        auto last = line.find_last_not_of(" \t");
        command.text = std::string(line.substr(first, last - first + 1));
        const std::string& verb = words[0];
        if (verb == "step" || verb == "jump") {
            const bool step = verb == "step";
            if (!arity(words, 2, step ? 3 : 2,
                       step ? "step DIRECTION [TIMES]" : "jump DIRECTION")) {
                return;
            }
            bool known = false;
            for (auto direction : kDirections) {
                known = known || words[1] == direction;
            }
            if (!known) {
                fail(number, "\"" + words[1] + "\" is no direction (n, ne, e, se, s, sw, w, nw)");
                return;
            }
            // The word is a known direction by now, so one letter means a straight one and two
            // letters mean a diagonal, which a jump cannot take.
            if (!step && words[1].size() != 1) {
                fail(number, "\"" + words[1] + "\" is no jump direction (n, e, s, w)");
                return;
            }
            command.name = words[1];
            if (words.size() == 3) {
                auto times = numberOf(words[2], 1, ScenarioScript::MAX_TIMES);
                if (!times) {
                    fail(number, "\"" + words[2] + "\" is no number of steps (1 to 100)");
                    return;
                }
                command.times = *times;
            }
        } else if (verb == "pack" || verb == "wear") {
            // The temporary text lives until the call returns, and arity copies it into the
            // message, so the pointer does not outlast it.
            if (!arity(words, 2, 3, (verb + " NAME [COUNT]").c_str())) {
                return;
            }
            auto count = words.size() == 3 ? countOf(words[2]) : std::optional<int>(1);
            if (!count) {
                return;
            }
            command.name = words[1];
            // The count travels in `times`; handOver reads it as the size of the stack and not as
            // a number of repeats.
            command.times = *count;
        } else if (verb == "equip") {
            if (!arity(words, 2, 3, "equip NAME [offhand]")) {
                return;
            }
            if (words.size() == 3 && words[2] != "offhand") {
                fail(number, "expected: equip NAME [offhand]");
                return;
            }
            command.name = words[1];
            command.offHand = words.size() == 3;
        } else if (verb == "unequip" || verb == "drop" || verb == "loot" || verb == "use" ||
                   verb == "fill") {
            if (!arity(words, 2, 2, (verb + " NAME").c_str())) {
                return;
            }
            command.name = words[1];
        } else if (verb == "rest") {
            if (!arity(words, 1, 2, "rest [TIMES]")) {
                return;
            }
            if (words.size() == 2) {
                auto times = numberOf(words[1], 1, ScenarioScript::MAX_TIMES);
                if (!times) {
                    fail(number, "\"" + words[1] + "\" is no number of turns (1 to 100)");
                    return;
                }
                command.times = *times;
            }
        } else if (verb == "search") {
            if (!arity(words, 1, 1, "search")) {
                return;
            }
        } else if (verb == "charge") {
            if (!arity(words, 3, 3, "charge X Y")) {
                return;
            }
            auto x = coordinate(words[1]);
            auto y = x ? coordinate(words[2]) : std::nullopt;
            if (!x || !y) {
                return;
            }
            command.x = *x;
            command.y = *y;
        } else {
            fail(number, "unknown statement \"" + verb + "\"");
            return;
        }
        script.commands.push_back(std::move(command));
    }

    std::string_view text;
    ScenarioScript script;
    std::optional<Error> error;
    // Number of the line being read, counted from 1; map rows, comments and blank lines count too.
    int number = 0;
    bool inMap = false;
};

} // namespace

// Rows are numbered downwards, so north is y - 1. "se" has index 3 and gives {1, 1}, one cell
// right and one down. An unknown word gives {0, 0}, no movement, but the parser lets none through.
std::pair<int, int> ScenarioScript::stepOf(std::string_view direction) {
    constexpr std::pair<int, int> kOffsets[] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    for (std::size_t i = 0; i < kDirections.size(); ++i) {
        if (kDirections[i] == direction) {
            return kOffsets[i];
        }
    }
    return {0, 0};
}

std::string ScenarioScript::Error::toString() const {
    return "line " + std::to_string(line) + ": " + message;
}

std::pair<std::optional<ScenarioScript>, std::optional<ScenarioScript::Error>>
ScenarioScript::parse(std::string_view text) {
    return Parser(text).run();
}

} // namespace quarn::scenario
