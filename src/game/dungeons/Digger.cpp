/*
 * Carves tunnels into a grid owned by the caller, changing it in place. Each turn weighs the four
 * directions by the rock left, draws one and strides that way, or jumps to another wall when all
 * are closed. The current location carries over from turn to turn.
 */
#include "dungeons/Digger.h"

#include "util/Random.h"

namespace quarn {

namespace {

struct Step {
    int dx;
    int dy;
};

// North, south, east, west.
constexpr std::array<Step, 4> kSteps{{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};

} // namespace

Digger::Digger(MapUtils::Grid& target, int x, int y)
    : grid(target), width(int(target.size())), height(target.empty() ? 0 : int(target[0].size())),
      location(x, y) {
    cell(x, y) = MapUtils::FLOOR;
}

bool Digger::inner(int x, int y) const {
    return x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2;
}

// Ends because every turn costs at least 1, even a jump that finds no place to go.
void Digger::dig(int budget) {
    while (budget > 0) {
        budget -= step();
    }
}

std::array<int, 4> Digger::weights() const {
    const int x = location.x;
    const int y = location.y;
    std::array<int, 4> w{y - 1, height - y - 2, width - x - 2, x - 1};
    for (std::size_t d = 0; d < kSteps.size(); ++d) {
        const int nx = x + kSteps[d].dx;
        const int ny = y + kSteps[d].dy;
        // The inner test comes first and keeps the grid lookup within bounds.
        if (inner(nx, ny) && cell(nx, ny) != MapUtils::WALL) {
            w[d] = 0;
        }
    }
    return w;
}

int Digger::step() {
    const std::array<int, 4> w = weights();
    const int sum = w[0] + w[1] + w[2] + w[3];
    if (sum <= 0) {
        jump();
        return 1;
    }
    // Weighted draw: with weights 2, 0, 5, 3 and k = 4, north leaves 2, south takes nothing, and 2
    // < 5 selects east.
    int k = int(Random::uniform() * sum);
    std::size_t d = 0;
    while (d < 3 && k >= w[d]) {
        k -= w[d++];
    }
    return 1 + stride(int(d), w[d]);
}

int Digger::stride(int direction, int reach) {
    const Step s = kSteps[std::size_t(direction)];
    const int extent = direction < 2 ? height : width;
    int taken = 0;
    // Far from the edge it heads for, the digger cuts one or two cells more; those cost budget.
    for (int longer : {extent / 3, extent / 5}) {
        if (reach > longer && cell(location.x + s.dx, location.y + s.dy) == MapUtils::WALL) {
            location = Location(location.x + s.dx, location.y + s.dy);
            cell(location.x, location.y) = MapUtils::FLOOR;
            ++taken;
        }
    }
    location = Location(location.x + s.dx, location.y + s.dy);
    cell(location.x, location.y) = MapUtils::FLOOR;
    return taken;
}

void Digger::jump() {
    auto face = MapUtils::getRandomThickWall(&grid);
    // Walls on the outer ring are refused, leaving the digger where it was.
    if (face && inner(face->x, face->y)) {
        location = *face;
        cell(location.x, location.y) = MapUtils::FLOOR;
    }
}

} // namespace quarn
