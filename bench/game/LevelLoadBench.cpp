// New levels from the generators: each kind's grid made from fixed seeds and loaded into a new
// level (randomizeArea without population: floor, features, wall shapes and overlay), 100 and
// 1,000 times. Goal: under 2 ms per level on one core, and 1,000 levels at most 11 times as long
// as 100. A run above either goal ends with an error in the report. The machine is shared, so each
// figure is the thread's own processor time (what the level costs one core, without the time other
// programs held it). The 1,000 levels are loaded in one go and timed in blocks of 100, each
// block's figure the best of a few runs (see fastestBlocksMs); the first block is the run of 100,
// and a first run of 100, not counted, pays for loading the data.
//
// A random user map read as the game reads one (createAreaFromData in play mode: the rows, the
// loader, and the spread of random items and creatures over the free cells), of 1 room and of
// 2 x 2 rooms. Goal: the 4 rooms within 10 times the 1 room's time, since they hold 4 times the
// cells. The two take turns, each figure the best of a few runs.

#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr double kGoalMsPerLevel = 2.0;
constexpr double kGoalRatio = 11.0;
constexpr double kGoalMapRatio = 10.0;

using MakeGrid = std::function<MapUtils::Grid(int exits)>;

constexpr int kRuns = 10;

// Loads count levels from the seed first on.
void loadLevels(int count, int first, const MakeGrid& make) {
    for (int seed = first; seed < first + count; ++seed) {
        Random::setSeed(std::uint64_t(seed));
        auto grid = make(seed % 2 + 1);
        auto level = std::make_shared<Area>(1, 1);
        Area::randomizeArea(level, &grid, seed % 2 == 0, false);
        benchmark::DoNotOptimize(level->getTileCount());
    }
}

// The features a level is loaded with fill their containers from the item lists, which are
// written from their built-in rows into a folder of the run's own rather than the working folder.
class ScratchFolder {
public:
    ScratchFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_level_load_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "data");
        Debugger::setBasePath(dir.string());
    }
    ~ScratchFolder() {
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path dir;
};

void measureKind(benchmark::State& state, const MakeGrid& make) {
    ScratchFolder folder;
    double hundred = 0;
    double thousand = 0;
    for (auto _ : state) {
        // The 1,000 levels in blocks of 100; the first block is the run of 100.
        loadLevels(100, 1, make);
        const std::vector<double> blocks =
            fastestBlocksMs(kRuns, 10, [&](int block) { loadLevels(100, block * 100 + 1, make); });
        hundred = blocks.front();
        thousand = std::accumulate(blocks.begin(), blocks.end(), 0.0);
    }
    const double perLevel = thousand / 1000.0;
    const double ratio = thousand / std::max(hundred, 1e-9);
    state.counters["ms_per_level_100"] = hundred / 100.0;
    state.counters["ms_per_level_1000"] = perLevel;
    state.counters["ratio_1000_to_100"] = ratio;
    Goals::check(state, perLevel <= kGoalMsPerLevel && hundred / 100.0 <= kGoalMsPerLevel,
                 std::to_string(std::max(perLevel, hundred / 100.0)) +
                     " ms per level, above the goal of " + std::to_string(kGoalMsPerLevel)) &&
        Goals::check(state, ratio <= kGoalRatio,
                     "1,000 levels took " + std::to_string(ratio) + " times 100");
}

void BM_CaveLevels(benchmark::State& state) {
    measureKind(state, [](int exits) { return Dungeon(31, 31, 2, 2, exits).getArray(); });
}
BENCHMARK(BM_CaveLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MazeLevels(benchmark::State& state) {
    measureKind(state, [](int exits) { return Maze(exits).getArray(); });
}
BENCHMARK(BM_MazeLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MineLevels(benchmark::State& state) {
    measureKind(state, [](int exits) { return Mine(exits).getArray(); });
}
BENCHMARK(BM_MineLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LairLevels(benchmark::State& state) {
    measureKind(state, [](int exits) { return Lair(exits).getArray(); });
}
BENCHMARK(BM_LairLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

// A random map of rooms: each room walled, its inside floor with creature spots, traps and
// storages scattered, a door to the next room east and an opening to the one south.
std::shared_ptr<XMLTree> userMap(int across, int down) {
    const int width = 31 * across;
    const int height = 31 * down;
    std::string text = "<area random=\"true\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\">";
    for (int y = 0; y < height; ++y) {
        std::string row(std::size_t(width), '.');
        for (int x = 0; x < width; ++x) {
            const int rx = x % 31;
            const int ry = y % 31;
            char& cell = row[std::size_t(x)];
            if (rx == 0 || ry == 0 || rx == 30 || ry == 30) {
                cell = (rx == 30 && ry == 15) || (ry == 30 && rx == 15) ? '+' : '#';
            } else if ((rx * 5 + ry * 11) % 37 == 0) {
                cell = "@^?"[(rx + ry) % 3];
            }
        }
        if (y == 2) {
            row[2] = 'U';
        }
        if (y == height - 3) {
            row[std::size_t(width - 3)] = 'D';
        }
        XMLNode node("floor");
        node.addAttribute("data", row);
        text += node.toString();
    }
    return std::make_shared<XMLTree>(text + "</area>");
}

void BM_UserMapOneRoomAgainstFour(benchmark::State& state) {
    ScratchFolder folder;
    const auto one = userMap(1, 1);
    const auto four = userMap(2, 2);
    auto read = [](const std::shared_ptr<XMLTree>& map) {
        return [map] {
            Random::setSeed(5);
            auto level = Area::createAreaFromData(map, false, false);
            benchmark::DoNotOptimize(level->getCreatureCount());
        };
    };
    std::vector<double> times;
    for (auto _ : state) {
        times = fastestInTurnsMs(kRuns, {read(one), read(four)});
    }
    const double ratio = times[1] / std::max(times[0], 1e-9);
    state.counters["ms_1_room"] = times[0];
    state.counters["ms_4_rooms"] = times[1];
    state.counters["ratio_4_to_1"] = ratio;
    Goals::check(state, ratio <= kGoalMapRatio,
                 "4 rooms took " + std::to_string(ratio) + " times 1 room, above the goal of " +
                     std::to_string(kGoalMapRatio));
}
BENCHMARK(BM_UserMapOneRoomAgainstFour)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
