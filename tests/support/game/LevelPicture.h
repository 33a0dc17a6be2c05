#pragma once

#include "dungeons/Area.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// A level from a picture, one string per row, its cells from the north-west corner:
//   "#" rock, "." floor, "~" floor of the overlay region, "=" rock of the overlay region,
//   "+" floor with a closed test door, "'" floor with an open test door,
//   "^" floor with a visible test trap, "," floor with a hidden test trap, "_" floor with a
//   visible test trigger, "P" floor with an impassable test tile (a pillar's flags),
//   "T" rock with a closed test tile (a wall torch's flags).
// The level is the smallest of rooms that holds the picture; cells beyond it are rock. Wall
// shapes and overlay are computed; light and fog are left to the test.
std::shared_ptr<Area> levelOf(const std::vector<std::string>& rows);

// The level's cells in the picture's own characters (rock "#", floor "."), without the
// things standing on them: what the bits say, to check that a change left them as they were.
std::string floorPicture(const Area& level);

} // namespace quarn::test
