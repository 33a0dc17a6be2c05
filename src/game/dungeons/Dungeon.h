#pragma once

#include "dungeons/LevelGenerator.h"

#include <optional>

namespace quarn {

// Natural caves: the grid is cut into equal sections with a line of rock between neighbours;
// each section grows a cave by random fill and smoothing, pockets smaller than the threshold
// are filled in, everything left is joined by corridors, and the ways up and down and the
// features follow. The threshold also sets the feature densities.
class Dungeon : public LevelGenerator {
public:
    Dungeon(int w, int h, int exits);
    Dungeon(int w, int h, int exits, int threshold);
    Dungeon(int w, int h, int sectionsAcross, int sectionsDown, int exits);
    Dungeon(int w, int h, int sectionsAcross, int sectionsDown, int exits, int threshold);

private:
    // The smallest grid and the smallest section.
    static constexpr int MIN_WIDTH = 10;
    static constexpr int MIN_HEIGHT = 10;
    // A section whose cave never reaches the threshold stays rock after this many tries.
    static constexpr int MAX_SECTION_TRIES = 1000;

    struct Sections {
        int across;
        int down;
        int sectionWidth;
        int sectionHeight;
    };

    MapUtils::Grid generateCellMap(int w, int h, int sx, int sy, int threshold) const;
    // One section's cave with its pockets joined, every open cell holding the label (FLOOR for
    // label 0); none when no pocket reaches the threshold.
    static std::optional<MapUtils::Grid> generateMap(int w, int h, int threshold);
    static std::optional<MapUtils::Grid> generateMap(int w, int h, int threshold, int label);

    // Fewer sections when sections of the least size do not fit, then the room shared out.
    static Sections fitSections(int w, int h, int sx, int sy);
    // One draw per section: true for the sections that stay rock; never all of them.
    static std::vector<bool> drawEmptySections(int sections);
    // Labels the 4-connected pockets 1, 2, ... in scan order, filling in those below the
    // threshold; answers how many were kept.
    static int labelPockets(MapUtils::Grid& grid, int w, int h, int threshold);
    // Joins the caves: label 1 becomes FLOOR, then `joins` times the nearest labelled cave.
    static void joinCaves(MapUtils::Grid& grid, int joins);
    static void addFeatures(MapUtils::Grid& grid, int count, int threshold);
};

} // namespace quarn
