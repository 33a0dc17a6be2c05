/*
 * Builds the level grid in the constructor, which passes clamped sizes and section counts to
 * generateCellMap. That splits the grid with fitSections, lets drawEmptySections pick the sections
 * left as rock, and grows a cave in the others through generateMap. Caves carry consecutive labels
 * until joinCaves links them; entrances and features come after that, on the joined map. Grids are
 * indexed [x][y], and reordering the steps changes the order of the random draws.
 */
#include "dungeons/Dungeon.h"

#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr double kEmptySectionChance = 0.15;

} // namespace

Dungeon::Dungeon(int w, int h, int exits) : Dungeon(w, h, exits, THRESHOLD) {}

Dungeon::Dungeon(int w, int h, int exits, int threshold) : Dungeon(w, h, 1, 1, exits, threshold) {}

Dungeon::Dungeon(int w, int h, int sectionsAcross, int sectionsDown, int exits)
    : Dungeon(w, h, sectionsAcross, sectionsDown, exits, THRESHOLD) {}

// Section counts are raised to at least 1 because fitSections divides by them.
Dungeon::Dungeon(int w, int h, int sectionsAcross, int sectionsDown, int exits, int threshold)
    : LevelGenerator(std::max(w, MIN_WIDTH), std::max(h, MIN_HEIGHT), exits) {
    array = generateCellMap(width, height, std::max(sectionsAcross, 1), std::max(sectionsDown, 1),
                            raisedThreshold(threshold));
}

Dungeon::Sections Dungeon::fitSections(int w, int h, int sx, int sy) {
    // Lowers count in place until sections of the least size fit. For size 40, count 5 and least
    // 10, (40 - 4) / 5 = 7 is too small; 5 and 4 sections of 10 need 54 and 43 cells, 3 need 32,
    // so count becomes 3 and each (40 - 2) / 3 = 12. The 2 cells left over lie outside the
    // sections, at the far edge.
    auto fit = [](int size, int& count, int least) {
        int each = (size - (count - 1)) / count;
        if (each < least) {
            each = least;
            while (count > 1 && count * each + count - 1 > size) {
                --count;
            }
            each = (size - (count - 1)) / count;
        }
        return each;
    };
    Sections sections{sx, sy, 0, 0};
    sections.sectionWidth = fit(w, sections.across, MIN_WIDTH);
    sections.sectionHeight = fit(h, sections.down, MIN_HEIGHT);
    return sections;
}

std::vector<bool> Dungeon::drawEmptySections(int sections) {
    std::vector<bool> empty(std::size_t(sections), false);
    for (int k = 0; k < sections; ++k) {
        empty[std::size_t(k)] = Random::uniform() < kEmptySectionChance;
    }
    // With a single section this happens 15% of the time. One extra draw then picks the section to
    // grow; min keeps the index in range should the product reach sections.
    if (std::all_of(empty.begin(), empty.end(), [](bool e) { return e; })) {
        const int k = std::min(int(Random::uniform() * sections), sections - 1);
        empty[std::size_t(k)] = false;
    }
    return empty;
}

MapUtils::Grid Dungeon::generateCellMap(int w, int h, int sx, int sy, int threshold) const {
    MapUtils::Grid grid = solidRock(w, h);
    const Sections s = fitSections(w, h, sx, sy);
    const std::vector<bool> empty = drawEmptySections(s.across * s.down);
    int caves = 0;
    for (int k = 0; k < s.across * s.down; ++k) {
        if (empty[std::size_t(k)]) {
            continue;
        }
        std::optional<MapUtils::Grid> cave;
        for (int tries = 0; !cave && tries < MAX_SECTION_TRIES; ++tries) {
            cave = generateMap(s.sectionWidth, s.sectionHeight, threshold, caves + 1);
        }
        // A failed section keeps its place in the layout but uses up no label, so the labels stay
        // consecutive and caves - 1 is the number of joins needed.
        if (!cave) {
            Debugger::println("Cave section " + std::to_string(k) + " stays rock: no pocket of " +
                                  std::to_string(threshold) + " cells in " +
                                  std::to_string(MAX_SECTION_TRIES) + " tries",
                              Debugger::DEBUG);
            continue;
        }
        // Sections are numbered row by row, and the + 1 skips the rock line: with 3 across and
        // sections 12 by 12, section 4 starts at x = 13, y = 13.
        const int left = (k % s.across) * (s.sectionWidth + 1);
        const int top = (k / s.across) * (s.sectionHeight + 1);
        for (int x = 0; x < s.sectionWidth; ++x) {
            std::copy((*cave)[std::size_t(x)].begin(), (*cave)[std::size_t(x)].end(),
                      grid[std::size_t(left + x)].begin() + top);
        }
        ++caves;
    }
    if (caves > 1) {
        joinCaves(grid, caves - 1);
    }
    int count = MapUtils::clearFloors(&grid);
    count = MapUtils::addEntrances(&grid, count, entrances);
    addFeatures(grid, count, threshold);
    return grid;
}

// The running count goes from call to call, so each step works with what the one before it
// returned and the order affects the result.
void Dungeon::addFeatures(MapUtils::Grid& grid, int count, int threshold) {
    count = MapUtils::addTraps(&grid, count, 3 * threshold);
    count = MapUtils::addGraves(&grid, count, 5 * threshold);
    count = MapUtils::addBoulders(&grid, count, 2 * threshold);
    count = MapUtils::addTrainers(&grid, count, 4 * threshold);
    count = MapUtils::addTriggers(&grid, count, 5 * threshold);
    count = MapUtils::addStorages(&grid, count, 4 * threshold);
    count = MapUtils::addShrooms(&grid, count);
    MapUtils::addTorches(&grid, count);
}

std::optional<MapUtils::Grid> Dungeon::generateMap(int w, int h, int threshold) {
    return generateMap(w, h, threshold, 0);
}

std::optional<MapUtils::Grid> Dungeon::generateMap(int w, int h, int threshold, int label) {
    MapUtils::Grid grid = solidRock(w, h);
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (Random::uniform() < 0.5) {
                grid[std::size_t(x)][std::size_t(y)] = MapUtils::FLOOR;
            }
        }
    }
    MapUtils::smoothenWalls(&grid, w, h);
    MapUtils::smoothenFloors(&grid, w, h);
    const int pockets = labelPockets(grid, w, h, threshold);
    if (pockets == 0) {
        return std::nullopt;
    }
    joinCaves(grid, pockets);
    if (label != 0) {
        MapUtils::replaceValues(&grid, MapUtils::FLOOR, label);
    }
    return grid;
}

// A label is used up only by a pocket that is kept. With threshold 20 and pockets of 30, 5 and 40
// cells, the first becomes 1, the second is marked 2 and filled in, the third takes 2 again, and
// the answer is 2.
int Dungeon::labelPockets(MapUtils::Grid& grid, int w, int h, int threshold) {
    int label = 1;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (grid[std::size_t(x)][std::size_t(y)] != MapUtils::FLOOR) {
                continue;
            }
            MapUtils::floodFill(&grid, x, y, label);
            if (MapUtils::countValues(&grid, label) < threshold) {
                MapUtils::replaceValues(&grid, label, MapUtils::WALL);
            } else {
                ++label;
            }
        }
    }
    return label - 1;
}

void Dungeon::joinCaves(MapUtils::Grid& grid, int joins) {
    MapUtils::replaceValues(&grid, 1, MapUtils::FLOOR);
    for (int i = 0; i < joins; ++i) {
        auto corridor = MapUtils::findShortestCorridor(&grid, MapUtils::FLOOR);
        if (!corridor) {
            continue;
        }
        // The label is read at the corridor's exit, and the whole cave turns to FLOOR so that the
        // next search starts from the enlarged area.
        const std::int32_t cave =
            grid[std::size_t(corridor->exit.x)][std::size_t(corridor->exit.y)];
        MapUtils::replaceValues(&grid, cave, MapUtils::FLOOR);
        MapUtils::carveCorridor(&grid, *corridor);
    }
}

} // namespace quarn
