// Links: quarn_scenario quarn_game
//
// The scenario script reader. Any text gives either a script that keeps the reader's bounds
// (at most 31 rows of at most 31 cells, cells on the map's 31 x 31 grid, counts and step
// numbers in their ranges, only known commands) or a fault that names a line of the text.
#include "ScenarioScript.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using quarn::scenario::ScenarioScript;

[[noreturn]] void fail(const char* what, std::string_view text) {
    // The view has no terminating null, so the precision bounds what is printed; a NUL byte inside
    // the text still cuts the output short.
    std::fprintf(stderr, "scenario_fuzz: %s\n--- script ---\n%.*s\n", what, int(text.size()),
                 text.data());
    // Aborting makes libFuzzer stop and keep the input as a crash.
    std::abort();
}

bool onGrid(int x, int y) {
    // Both ends count: with 31 cells, 0 and 30 pass while -1 and 31 fail.
    return x >= 0 && y >= 0 && x < ScenarioScript::MAX_CELLS && y < ScenarioScript::MAX_CELLS;
}

void checkScript(const ScenarioScript& script, std::string_view text, int lines) {
    if (script.rows.empty() || script.rows.size() > std::size_t(ScenarioScript::MAX_CELLS)) {
        fail("a map without rows or with too many", text);
    }
    // Rows may differ in length, and an empty one passes; only the upper bound is held.
    for (const auto& row : script.rows) {
        if (row.size() > std::size_t(ScenarioScript::MAX_CELLS)) {
            fail("a row longer than the map", text);
        }
    }
    // The test for a missing hero must come first, since the rest dereferences it.
    if (!script.hero || !onGrid(script.hero->first, script.hero->second)) {
        fail("no hero, or one off the grid", text);
    }
    for (const auto& cell : script.cells) {
        if (!onGrid(cell.x, cell.y)) {
            fail("cell properties off the grid", text);
        }
    }
    for (const auto& thing : script.things) {
        if (!onGrid(thing.x, thing.y) || thing.count < 1 ||
            thing.count > ScenarioScript::MAX_COUNT || thing.line < 1 || thing.line > lines) {
            fail("a thing off the grid, with a count out of range or on no line", text);
        }
    }
    // A verb newly accepted by the parser must be added here too, or valid scripts using it abort
    // the run.
    static const std::string_view verbs[] = {"step", "equip", "unequip", "drop", "loot",
                                             "use",  "rest",  "search",  "jump", "charge",
                                             "pack", "wear",  "fill"};
    for (const auto& command : script.commands) {
        if (std::find(std::begin(verbs), std::end(verbs), command.verb) == std::end(verbs)) {
            fail("an unknown command was kept", text);
        }
        // The cell is checked whatever the verb, so a command that needs no cell must still hold
        // one on the grid. A step has to meet both limits on its times.
        if (!onGrid(command.x, command.y) || command.times < 1 ||
            command.times > ScenarioScript::MAX_COUNT ||
            (command.verb == "step" && command.times > ScenarioScript::MAX_TIMES) ||
            command.line < 1 || command.line > lines) {
            fail("a command out of range or on no line", text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The last line needs no newline: an empty text has one line, and "a\n" has two, so a fault
    // reported just after the final newline still counts.
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    auto [script, error] = ScenarioScript::parse(text);
    // Equal flags mean both or neither. Past this check a missing script guarantees an error,
    // which the else branch below dereferences untested.
    if (script.has_value() == error.has_value()) {
        fail("neither a script nor a fault, or both", text);
    }
    if (script) {
        checkScript(*script, text, lines);
    } else if (error->line < 1 || error->line > lines || error->message.empty()) {
        fail("a fault on no line of the text", text);
    }
    return 0;
}
