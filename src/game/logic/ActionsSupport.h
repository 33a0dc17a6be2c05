#pragma once

#include <optional>
#include <string>

namespace quarn {

class Area;

// Small helpers that the item and death rules share.
namespace actions {

// A line of the combat log, when there is one and it says something.
void say(const std::optional<std::string>& line);
// The cell and the hero see each other (either way, tolerance 1); false without a hero.
bool heroSees(const Area& area, int x, int y);

} // namespace actions
} // namespace quarn
