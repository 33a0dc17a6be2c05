// The level generators' grids: each kind made 100 and 1,000 times from fixed seeds. Goal: under
// 2 ms per level on one core, and 1,000 levels at most 11 times as long as 100 (nothing grows
// with the number of levels made). Each figure is the thread's own processor time; the 1,000
// levels are made in one go and timed in blocks of 100, each block's figure the best of a few
// runs (see fastestBlocksMs), and the first block is the run of 100. A run above either goal
// ends with an error in the report.

#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr double kGoalMsPerLevel = 2.0;
constexpr double kGoalRatio = 11.0;
constexpr int kRuns = 5;

// Makes count levels from the seed first on, exits alternating.
void makeLevels(int count, int first, const std::function<void(int)>& make) {
    for (int seed = first; seed < first + count; ++seed) {
        Random::setSeed(std::uint64_t(seed));
        make(seed % 2 + 1);
    }
}

void measureKind(benchmark::State& state, const std::function<void(int)>& make) {
    double hundred = 0;
    double thousand = 0;
    for (auto _ : state) {
        // The 1,000 levels in blocks of 100; the first block is the run of 100.
        makeLevels(100, 1, make);
        const std::vector<double> blocks =
            fastestBlocksMs(kRuns, 10, [&](int block) { makeLevels(100, block * 100 + 1, make); });
        hundred = blocks.front();
        thousand = std::accumulate(blocks.begin(), blocks.end(), 0.0);
    }
    const double perLevel = thousand / 1000.0;
    const double ratio = thousand / std::max(hundred, 1e-9);
    state.counters["ms_per_level_100"] = hundred / 100.0;
    state.counters["ms_per_level_1000"] = perLevel;
    state.counters["ratio_1000_to_100"] = ratio;
    Goals::check(state, perLevel <= kGoalMsPerLevel && hundred / 100.0 <= kGoalMsPerLevel,
                 "above the goal of " + std::to_string(kGoalMsPerLevel) + " ms per level") &&
        Goals::check(state, ratio <= kGoalRatio,
                     "1,000 levels took " + std::to_string(ratio) + " times 100");
}

void BM_CaveGrids(benchmark::State& state) {
    measureKind(state, [](int exits) {
        Dungeon cave(31, 31, 2, 2, exits);
        benchmark::DoNotOptimize(cave.getArray().data());
    });
}
BENCHMARK(BM_CaveGrids)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MazeGrids(benchmark::State& state) {
    measureKind(state, [](int exits) {
        Maze maze(exits);
        benchmark::DoNotOptimize(maze.getArray().data());
    });
}
BENCHMARK(BM_MazeGrids)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MineGrids(benchmark::State& state) {
    measureKind(state, [](int exits) {
        Mine mine(exits);
        benchmark::DoNotOptimize(mine.getArray().data());
    });
}
BENCHMARK(BM_MineGrids)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LairGrids(benchmark::State& state) {
    measureKind(state, [](int exits) {
        Lair lair(exits);
        benchmark::DoNotOptimize(lair.getArray().data());
    });
}
BENCHMARK(BM_LairGrids)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
