// levelgen: makes one level for a fresh level-1 hero and prints its code grid and the level.
//
//   levelgen --kind cave|maze|mine|lair|merchant|shipped --exits 1|2 [--stairs] --seed N
//   levelgen --file PATH [--stairs] --seed N
//
// Relative paths (the shipped maps, the creature and item lists) start at the working folder,
// which is the game folder when the tests run it.
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using quarn::Area;
using quarn::MapUtils;

// Just one of kind and file may be filled; parse sees to that. The seed is optional so that a
// missing --seed can be told from a seed of 0.
struct Options {
    std::string kind;
    std::string file;
    int exits = 2;
    bool stairs = false;
    std::optional<unsigned long long> seed;
};

int usage() {
    std::fprintf(stderr, "usage: levelgen --kind cave|maze|mine|lair|merchant|shipped "
                         "--exits 1|2 [--stairs] --seed N\n"
                         "       levelgen --file PATH [--stairs] --seed N\n");
    return 2;
}

// Options may come in any order, and a later one replaces an earlier one. An option that needs a
// value but stands last fails its hasValue test and falls through to the refusal, so argv is not
// read past its end.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        bool hasValue = i + 1 < argc;
        if (word == "--stairs") {
            options.stairs = true;
        } else if (word == "--kind" && hasValue) {
            options.kind = argv[++i];
        } else if (word == "--file" && hasValue) {
            options.file = argv[++i];
        } else if (word == "--exits" && hasValue) {
            options.exits = std::atoi(argv[++i]);
        } else if (word == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            return std::nullopt;
        }
    }
    // The seed has no default. The last test is true when both kind and file are given and when
    // neither is; exits that are no number become 0 through atoi and are refused here too.
    if (!options.seed || (options.exits != 1 && options.exits != 2) ||
        options.kind.empty() == options.file.empty()) {
        return std::nullopt;
    }
    return options;
}

// Needs at least one row, since the width is taken from the first.
void printGrid(const MapUtils::Grid& grid) {
    auto text = MapUtils::toString(&grid, int(grid.size()), int(grid.front().size()));
    std::printf("grid:\n%s", text.value_or("").c_str());
}

// Prints the codes before the level is filled, so the grid stands above the level in the output.
// Files, merchant areas and shipped maps do not pass here and print no grid.
std::shared_ptr<Area> loadGrid(const MapUtils::Grid& grid, bool stairs) {
    printGrid(grid);
    auto level = std::make_shared<Area>(1, 1);
    Area::randomizeArea(level, &grid, stairs);
    return level;
}

std::shared_ptr<Area> makeLevel(const Options& options) {
    if (!options.file.empty()) {
        return Area::createAreaFromFile(options.file, options.stairs);
    }
    const std::string& kind = options.kind;
    if (kind == "cave") {
        quarn::Dungeon cave(31, 31, 2, 2, options.exits);
        return loadGrid(cave.getArray(), options.stairs);
    }
    if (kind == "maze") {
        quarn::Maze maze(options.exits);
        return loadGrid(maze.getArray(), options.stairs);
    }
    if (kind == "mine") {
        quarn::Mine mine(options.exits);
        return loadGrid(mine.getArray(), options.stairs);
    }
    if (kind == "lair") {
        quarn::Lair lair(options.exits);
        return loadGrid(lair.getArray(), options.stairs);
    }
    if (kind == "merchant") {
        return Area::createMerchantArea(options.exits, options.stairs);
    }
    if (kind == "shipped") {
        return Area::createCustomArea(options.stairs);
    }
    // An unknown kind is not caught by parse; it ends here, and main answers the null with the
    // usage text.
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        return usage();
    }
    quarn::Debugger::setDebugLevel(quarn::Debugger::ERROR);
    // The seed goes first, so that whatever the hero and the level draw from Random follows from
    // it.
    quarn::Random::setSeed(*options->seed);
    quarn::Player::create();
    auto level = makeLevel(*options);
    if (!level) {
        return usage();
    }
    std::printf("level:\n%s", level->toString().c_str());
    std::printf("creatures:\n");
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto creature = level->getCreature(i);
        std::printf("%s at %d,%d\n", creature->toString().c_str(), creature->getX(),
                    creature->getY());
    }
    // Releases the hero held in the static before main returns.
    quarn::Singletons::player.reset();
    return 0;
}
