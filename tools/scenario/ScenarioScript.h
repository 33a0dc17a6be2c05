#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::scenario {

// A scenario script: a small level drawn as text, what stands and lies on it, and the hero's
// commands in order. One statement a line; words are separated by spaces, a name with spaces
// is written in double quotes; "#" at the start of a line begins a comment.
//
//   map                          the rows of the level follow, in the map-file legend, up to
//   #######                      the line "end": at most 31 rows of at most 31 cells, the
//   #..^..#                      missing cells rock
//   end
//   at X Y KEY=VALUE...          map-file cell properties of the feature on (X, Y)
//   hero X Y [S A T C]           where the hero stands (once), and its strength, agility,
//                                stamina and charisma (1 to 20) instead of the new hero's
//   creature NAME X Y            a creature from the creature lists
//   item NAME X Y [COUNT]        an item from the item lists on the floor
//
// After the first command no more of the level can be set. The commands: the hero is handed
// things (no turn passes)
//
//   pack NAME [COUNT]            an item (a stack of COUNT) into the hero's pack
//   wear NAME [COUNT]            the same, put on at once
//   fill NAME                    copies of the item into the pack until no more fit
//
// and acts (a turn passes after each)
//
//   step DIRECTION [TIMES]       n, ne, e, se, s, sw, w or nw
//   equip NAME [offhand]         unequip NAME      drop NAME      loot NAME      use NAME
//   jump DIRECTION               n, e, s or w: over the next cell onto the one beyond
//   charge X Y                   at the creature on (X, Y)
//   rest [TIMES]                 search
class ScenarioScript {
public:
    static constexpr int MAX_CELLS = 31;
    static constexpr int MAX_COUNT = 100000;
    static constexpr int MAX_TIMES = 100;
    static constexpr int MAX_ABILITY = 20;

    struct Cell {
        int x = 0;
        int y = 0;
        std::vector<std::pair<std::string, std::string>> properties;
    };
    struct Thing {
        enum class Place { Floor, Creature };
        Place place = Place::Floor;
        std::string name;
        int x = 0;
        int y = 0;
        int count = 1;
        int line = 0;
    };
    struct Command {
        int line = 0;
        // The line as written, for the transcript.
        std::string text;
        std::string verb;
        // The name for the item commands, the direction for a step or jump.
        std::string name;
        int x = 0;
        int y = 0;
        // Turns for a step or rest, the stack's size for pack and wear.
        int times = 1;
        bool offHand = false;
    };
    struct Error {
        int line = 0;
        std::string message;
        std::string toString() const;
    };

    // The script of the text, or the first fault with its line number (1 for the first line).
    // Nothing in the text can make it read beyond it or allocate more than the text's size in
    // statements.
    static std::pair<std::optional<ScenarioScript>, std::optional<Error>>
    parse(std::string_view text);
    // The cell offset of a direction word (n, ne, ... nw); (0, 0) for any other word.
    static std::pair<int, int> stepOf(std::string_view direction);

    std::vector<std::string> rows;
    std::vector<Cell> cells;
    std::optional<std::pair<int, int>> hero;
    int heroLine = 0;
    std::optional<std::array<int, 4>> heroAbilities;
    std::vector<Thing> things;
    std::vector<Command> commands;
};

} // namespace quarn::scenario
