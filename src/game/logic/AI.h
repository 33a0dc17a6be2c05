#pragma once

#include <memory>

namespace quarn {

class Area;
class Creature;

// How creatures perceive and decide. Only the sight test is here so far.
class AI {
public:
    AI() = delete;

    // Whether creature c sees the cell (x, y) of the area.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& c, int x,
                       int y);
};

} // namespace quarn
