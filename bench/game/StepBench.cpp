// The hero's step into a free cell on a crowded level of four rooms, with the two free searches
// that follow it (Keen Eye and a worn Ring of Searching) and the end of the hero's turn: under
// 50 µs with 60 creatures and 200 items, and with twice as many at most 1.5 times as long, so no
// rule of a step walks the level's whole lists for each cell it looks at. Each figure is the
// thread's own processor time, the best of several batches (the machine is shared). A run above
// either goal ends with an error in the report.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include "support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

constexpr double kGoalMicros = 50.0;
constexpr double kGoalRatio = 1.5;
constexpr int kBatches = 60;
constexpr int kStepsPerBatch = 100;

class Silence : public SoundDefines::Output {
public:
    bool isPlaying(const std::string&) override { return false; }
    void play(const std::string&) override {}
};

// The creature and item lists are written from their built-in rows into a folder of its own.
class ScratchFolder {
public:
    ScratchFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_step_" + std::to_string(getpid()));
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

double threadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// A bare floor cell: no feature, item or creature on it.
bool bare(const Area& level, int x, int y) {
    return level.isFloor(x, y) && level.isPassable(x, y) && !level.getTile(x, y) &&
           level.getItemCountAt(x, y) == 0 && !level.getCreature(x, y);
}

struct Crowd {
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    int x = 0;
    int y = 0;
};

// Four rooms from the cave generator, the hero on a bare cell with a bare cell to the east, and
// the creatures and items on other free cells.
std::optional<Crowd> makeCrowd(int creatures, int items) {
    Random::setSeed(11);
    auto grid = Dungeon(62, 62, 4, 4, 2).getArray();
    Crowd crowd;
    crowd.level = std::make_shared<Area>(2, 2);
    Area::randomizeArea(crowd.level, &grid, false, false);
    auto& level = *crowd.level;
    for (int y = 1; y < level.getHeight() * 31 - 1 && !crowd.hero; ++y) {
        for (int x = 1; x < level.getWidth() * 31 - 2 && !crowd.hero; ++x) {
            if (bare(level, x, y) && bare(level, x + 1, y)) {
                crowd.hero = Player::create();
                crowd.x = x;
                crowd.y = y;
            }
        }
    }
    if (!crowd.hero) {
        return std::nullopt;
    }
    level.addCreature(crowd.hero, crowd.x, crowd.y);
    crowd.hero->setTalentKnown(Talents::KEEN_EYE, true);
    auto ring = Item::createItem("Ring of Searching");
    if (!ring || !crowd.hero->getItemArray()->addItem(ring) ||
        !Actions::equipItem(crowd.level, crowd.hero, ring, false, false)) {
        return std::nullopt;
    }
    auto awayFromHero = [&crowd](const Location& cell) {
        return std::abs(cell.x - crowd.x) > 1 || std::abs(cell.y - crowd.y) > 1;
    };
    for (int placed = 0, tries = 0; placed < creatures && tries < 100000; ++tries) {
        auto cell = level.getRandomLocation();
        auto creature = Creature::createRandomCreature();
        if (cell && creature && awayFromHero(*cell) && !level.getCreature(cell->x, cell->y)) {
            level.addCreature(creature, cell->x, cell->y);
            ++placed;
        }
    }
    // A pile may take a new item into its stack: the count of the level's items decides.
    for (int tries = 0; level.getItemCount() < items && tries < 100000; ++tries) {
        auto cell = level.getRandomLocation();
        auto item = Item::createRandomItem();
        if (cell && item && awayFromHero(*cell)) {
            level.addItem(item, cell->x, cell->y);
        }
    }
    if (level.getCreatureCount() < creatures + 1 || level.getItemCount() < items) {
        return std::nullopt;
    }
    return crowd;
}

// Microseconds per step and end of turn in one batch of steps east and back west.
std::optional<double> batchMicros(Crowd& crowd) {
    auto& hero = *crowd.hero;
    Singletons::player = crowd.hero;
    // Fed, rested and whole, so that no batch measures a hungry or dying hero.
    hero.setHungerLevel(4);
    hero.setThirstLevel(4);
    hero.setHealth(hero.getMaxHealth());
    hero.adjustEnergy(hero.getMaxEnergy() - hero.getEnergy());
    const double start = threadMicros();
    for (int i = 0; i < kStepsPerBatch; ++i) {
        Actions::move(crowd.level, crowd.hero, i % 2 == 0 ? 1 : -1, 0, 0);
        hero.finishTurn(crowd.level);
    }
    const double took = (threadMicros() - start) / kStepsPerBatch;
    if (hero.getX() != crowd.x || hero.getY() != crowd.y) {
        return std::nullopt;
    }
    return took;
}

// The first step must land on the free cell, or the figures measure something else.
bool stepsOntoTheFreeCell(Crowd& crowd) {
    Singletons::player = crowd.hero;
    Actions::move(crowd.level, crowd.hero, 1, 0, 0);
    const bool stepped = crowd.hero->getX() == crowd.x + 1;
    Actions::move(crowd.level, crowd.hero, -1, 0, 0);
    return stepped && crowd.hero->getX() == crowd.x;
}

struct Figures {
    double crowded = 0;
    double doubled = 0;
};

// The best batch of each crowd; their batches take turns, so that both meet the same load of
// the machine.
std::optional<Figures> measure() {
    auto crowded = makeCrowd(60, 200);
    auto doubled = makeCrowd(120, 400);
    if (!crowded || !doubled || !stepsOntoTheFreeCell(*crowded) ||
        !stepsOntoTheFreeCell(*doubled)) {
        return std::nullopt;
    }
    std::optional<Figures> best;
    for (int batch = 0; batch < kBatches; ++batch) {
        auto one = batchMicros(*crowded);
        auto two = batchMicros(*doubled);
        if (!one || !two) {
            return std::nullopt;
        }
        if (!best) {
            best = Figures{*one, *two};
        }
        best->crowded = std::min(best->crowded, *one);
        best->doubled = std::min(best->doubled, *two);
    }
    Singletons::player.reset();
    return best;
}

void BM_HeroStep(benchmark::State& state) {
    ScratchFolder folder;
    SoundDefines::setOutput(std::make_shared<Silence>());
    Debugger::setDebugLevel(Debugger::ERROR);
    std::optional<Figures> figures;
    for (auto _ : state) {
        figures = measure();
    }
    SoundDefines::setOutput(nullptr);
    if (!figures) {
        Goals::check(state, false,
                     "the hero could not be placed, or its step did not land on the free cell "
                     "next to it");
        return;
    }
    const double* crowded = &figures->crowded;
    const double* doubled = &figures->doubled;
    state.counters["us_per_step_60"] = *crowded;
    state.counters["us_per_step_120"] = *doubled;
    state.counters["ratio_120_to_60"] = *doubled / *crowded;
    Goals::check(state, *crowded <= kGoalMicros,
                 std::to_string(*crowded) + " µs per step, above the goal of " +
                     std::to_string(kGoalMicros)) &&
        Goals::check(state, *doubled / *crowded <= kGoalRatio,
                     "twice the crowd took " + std::to_string(*doubled / *crowded) +
                         " times as long");
}
BENCHMARK(BM_HeroStep)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
