#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
class Area;
class Item;
} // namespace quarn

namespace quarn::scenario {

// What must hold on the played level after every turn:
// - no living creature stands on a wall or an impassable cell, or outside the level;
// - no two living creatures share a cell;
// - every item is in one place only (a cell, a creature's pack or a body slot), and an item
//   that was somewhere at the last check and is nowhere now was static or used up by a rule: a
//   missile, potion, food, tome, scroll or coin stack (shot, drunk, eaten, read, paid or merged
//   into another stack), or a piece that broke.
class ScenarioChecks {
public:
    // Every item of the level, each with the place it is in.
    struct Census {
        std::vector<std::shared_ptr<Item>> items;
        std::vector<std::string> places;
    };

    // The cell rules; a text naming the first fault, none when they hold.
    static std::optional<std::string> checkCells(const Area& level);
    // Every item of the level and where it is, or the text of a duplicate.
    static std::optional<std::string> takeCensus(const Area& level, Census& census);
    // The text of an item of `before` that is gone from `after` without a rule's reason.
    static std::optional<std::string> checkVanished(const Census& before, const Census& after);
    // Whether a rule may use the item up.
    static bool canBeUsedUp(const Item& item);
};

} // namespace quarn::scenario
