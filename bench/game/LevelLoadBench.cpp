// New levels from the generators: each kind's grid made from fixed seeds and loaded into a new
// level (randomizeArea without population: floor, features, wall shapes and overlay), 100 and
// 1,000 times. Goal: under 2 ms per level on one core, and 1,000 levels at most 11 times as long
// as 100. A run above either goal ends with an error in the report. The machine is shared, so each
// figure is the thread's own processor time (what the level costs one core, without the time other
// programs held it). The 1,000 levels are loaded in one go and timed in blocks of 100, each
// block's figure the best of a few runs (see fastestBlocksMs); the first block is the run of 100,
// and a first run of 100, not counted, pays for loading the data.

#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/Random.h"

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

using MakeGrid = std::function<MapUtils::Grid(int exits)>;

constexpr int kRuns = 5;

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

} // namespace
} // namespace quarn
