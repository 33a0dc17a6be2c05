// The level generators' grids: each kind made 100 and 1,000 times from fixed seeds. Goal: under
// 2 ms per level on one core, and 1,000 levels at most 11 times as long as 100 (nothing grows
// with the number of levels made). A run above either goal ends with an error in the report.

#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace quarn {
namespace {

constexpr double kGoalMsPerLevel = 2.0;
constexpr double kGoalRatio = 11.0;

// Milliseconds to make the levels of seeds 1 to count, exits alternating.
double msToMake(int count, const std::function<void(int)>& make) {
    const auto start = std::chrono::steady_clock::now();
    for (int seed = 1; seed <= count; ++seed) {
        Random::setSeed(std::uint64_t(seed));
        make(seed % 2 + 1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void measureKind(benchmark::State& state, const std::function<void(int)>& make) {
    double hundred = 0;
    double thousand = 0;
    for (auto _ : state) {
        hundred = msToMake(100, make);
        thousand = msToMake(1000, make);
    }
    const double perLevel = thousand / 1000.0;
    const double ratio = thousand / std::max(hundred, 1e-9);
    state.counters["ms_per_level_100"] = hundred / 100.0;
    state.counters["ms_per_level_1000"] = perLevel;
    state.counters["ratio_1000_to_100"] = ratio;
    if (perLevel > kGoalMsPerLevel || hundred / 100.0 > kGoalMsPerLevel) {
        state.SkipWithError(
            ("above the goal of " + std::to_string(kGoalMsPerLevel) + " ms per level").c_str());
    } else if (ratio > kGoalRatio) {
        state.SkipWithError(("1,000 levels took " + std::to_string(ratio) + " times 100").c_str());
    }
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
