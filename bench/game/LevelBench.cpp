// Shortest paths and light on open levels with the contents of a busy level: 100 features, 30
// creatures, 20 lit wall lights and the hero's own light. Each case states its goal, checked on
// the fastest of many runs of the thread's own processor time (the machine is shared); a run
// above the goal ends with an error in the report.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Decal.h"
#include "dungeons/Light.h"
#include "dungeons/Torch.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace quarn {
namespace {

// An open level of w x h rooms, rock only on its outer ring, with 100 features (20 lit wall
// torches along the north and south walls, their 20 lights and 60 floor symbols), 30 creatures
// and the hero in the middle giving light 2.
std::shared_ptr<Area> busyLevel(int w, int h) {
    auto level = std::make_shared<Area>(w, h);
    int tw = level->getTotalWidth();
    int th = level->getTotalHeight();
    for (int y = 1; y < th - 1; ++y) {
        for (int x = 1; x < tw - 1; ++x) {
            level->setFloor(x, y, true);
        }
    }
    Random::setSeed(11);
    for (int i = 0; i < 20; ++i) {
        bool north = i % 2 == 0;
        auto torch = std::make_shared<Torch>(north ? Torch::SOUTH : Torch::NORTH);
        torch->setLightRadius(Torch::LIT_RADIUS);
        level->addTile(torch, 2 + (i / 2) * (tw - 4) / 10, north ? 0 : th - 1);
        const auto& light = torch->getLight();
        level->addTile(light, light->getX(), light->getY());
    }
    for (int i = 0; i < 60; ++i) {
        level->addTile(std::make_shared<Decal>(i % Decal::DECALS),
                       2 + int(Random::uniform() * (tw - 4)),
                       2 + int(Random::uniform() * (th - 4)));
    }
    for (int i = 0; i < 30; ++i) {
        auto creature = std::make_shared<Creature>();
        creature->setIdentifier("c" + std::to_string(i));
        creature->setHealth(5);
        level->addCreature(creature, 3 + int(Random::uniform() * (tw - 6)),
                           3 + int(Random::uniform() * (th - 6)));
    }
    auto hero = Player::create();
    hero->setLightRadius(2);
    level->addCreature(hero, tw / 2, th / 2);
    level->createWalls();
    level->createOverlay();
    return level;
}

constexpr int RUNS = 200;

// Runs the body, then reports an error when the fastest run is above the goal.
template <typename Body>
void measure(benchmark::State& state, double goalMs, Body body) {
    auto start = std::chrono::steady_clock::now();
    std::int64_t runs = 0;
    for (auto _ : state) {
        body();
        ++runs;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() /
                double(std::max<std::int64_t>(runs, 1));
    const double fastest = fastestMs(RUNS, body);
    state.counters["goal_ms"] = goalMs;
    state.counters["mean_ms"] = ms;
    state.counters["fastest_cpu_ms"] = fastest;
    Goals::check(state, fastest <= goalMs, "above the goal of " + std::to_string(goalMs) + " ms");
}

void pathCornerToCorner(benchmark::State& state, int rooms, double goalMs) {
    auto level = busyLevel(rooms, rooms);
    int far = level->getTotalWidth() - 2;
    measure(state, goalMs, [&] {
        auto path = level->getShortestPath(1, 1, far, far);
        benchmark::DoNotOptimize(path);
    });
    Singletons::player = nullptr;
}

void BM_ShortestPathOneRoom(benchmark::State& state) {
    pathCornerToCorner(state, 1, 0.5);
}
BENCHMARK(BM_ShortestPathOneRoom)->Unit(benchmark::kMicrosecond);

void BM_ShortestPathFourRooms(benchmark::State& state) {
    pathCornerToCorner(state, 2, 2.5);
}
BENCHMARK(BM_ShortestPathFourRooms)->Unit(benchmark::kMicrosecond);

void BM_CreateShadowsFourRooms(benchmark::State& state) {
    auto level = busyLevel(2, 2);
    measure(state, 1.0, [&] { level->createShadows(); });
    Singletons::player = nullptr;
}
BENCHMARK(BM_CreateShadowsFourRooms)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quarn
