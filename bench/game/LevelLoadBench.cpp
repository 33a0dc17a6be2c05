// New levels from the generators: each kind's grid made from fixed seeds and loaded into a new
// level (randomizeArea without population: floor, features, wall shapes and overlay), 100 and
// 1,000 times. Goal: under 2 ms per level on one core, and 1,000 levels at most 11 times as long
// as 100. A run above either goal ends with an error in the report.

#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace quarn {
namespace {

constexpr double kGoalMsPerLevel = 2.0;
constexpr double kGoalRatio = 11.0;

using MakeGrid = std::function<MapUtils::Grid(int exits)>;

double msToLoad(int count, const MakeGrid& make) {
    const auto start = std::chrono::steady_clock::now();
    for (int seed = 1; seed <= count; ++seed) {
        Random::setSeed(std::uint64_t(seed));
        auto grid = make(seed % 2 + 1);
        auto level = std::make_shared<Area>(1, 1);
        Area::randomizeArea(level, &grid, seed % 2 == 0, false);
        benchmark::DoNotOptimize(level->getTileCount());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void measureKind(benchmark::State& state, const MakeGrid& make) {
    double hundred = 0;
    double thousand = 0;
    for (auto _ : state) {
        hundred = msToLoad(100, make);
        thousand = msToLoad(1000, make);
    }
    const double perLevel = thousand / 1000.0;
    const double ratio = thousand / std::max(hundred, 1e-9);
    state.counters["ms_per_level_100"] = hundred / 100.0;
    state.counters["ms_per_level_1000"] = perLevel;
    state.counters["ratio_1000_to_100"] = ratio;
    if (perLevel > kGoalMsPerLevel || hundred / 100.0 > kGoalMsPerLevel) {
        state.SkipWithError((std::to_string(std::max(perLevel, hundred / 100.0)) +
                             " ms per level, above the goal of " + std::to_string(kGoalMsPerLevel))
                                .c_str());
    } else if (ratio > kGoalRatio) {
        state.SkipWithError(("1,000 levels took " + std::to_string(ratio) + " times 100").c_str());
    }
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
