// New levels from the generators: each kind's grid made from fixed seeds and loaded into a new
// level (randomizeArea without population: floor, features, wall shapes and overlay), 100 and
// 1,000 times. Goal: under 2 ms per level on one core, and 1,000 levels at most 11 times as long
// as 100. A run above either goal ends with an error in the report. The machine is shared, so each
// figure is the thread's own processor time (what the level costs one core, without the time other
// programs held it) and the best of a few runs (the first one also pays for loading the data).

#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace quarn {
namespace {

constexpr double kGoalMsPerLevel = 2.0;
constexpr double kGoalRatio = 11.0;

using MakeGrid = std::function<MapUtils::Grid(int exits)>;

constexpr int kRuns = 3;

double threadMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double msToLoad(int count, const MakeGrid& make) {
    const double start = threadMillis();
    for (int seed = 1; seed <= count; ++seed) {
        Random::setSeed(std::uint64_t(seed));
        auto grid = make(seed % 2 + 1);
        auto level = std::make_shared<Area>(1, 1);
        Area::randomizeArea(level, &grid, seed % 2 == 0, false);
        benchmark::DoNotOptimize(level->getTileCount());
    }
    return threadMillis() - start;
}

double bestMsToLoad(int count, const MakeGrid& make) {
    double best = msToLoad(count, make);
    for (int run = 1; run < kRuns; ++run) {
        best = std::min(best, msToLoad(count, make));
    }
    return best;
}

void measureKind(benchmark::State& state, const MakeGrid& make) {
    double hundred = 0;
    double thousand = 0;
    for (auto _ : state) {
        hundred = bestMsToLoad(100, make);
        thousand = bestMsToLoad(1000, make);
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
