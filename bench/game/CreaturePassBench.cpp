// One full creature pass of the turn loop on a four-room level: every creature but the hero
// starts its turn, observes, decides, acts and finishes its turn, then the loop ends the turn,
// as the creature loop state does in one frame while the hero hurries the creatures (the skip
// flag set, so nothing is drawn and the view only hears stop events). The crowd is bands of ten:
// orc grunts, archers and casters against the wolves of their band.
// Goals: 60 creatures under 2 ms a pass; the time per creature at 30, 60 and 120 creatures
// within 1.5 times of each other. Each figure is the best of a few runs of the thread's own
// processor time, the crowd sizes measured in turns. A run above either goal ends with an error
// in the report.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Weapon.h"
#include "gfx/AnimationEvent.h"
#include "gfx/AnimationListener.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Damage.h"
#include "states/CreatureLoopState.h"
#include "states/WaitForInputState.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "util/StateMachine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr double kGoalMsForSixty = 2.0;
constexpr double kGoalPerCreatureRatio = 1.5;
constexpr int kWarmUpPasses = 5;
constexpr int kPasses = 40;
constexpr int kRuns = 5;

class Silence : public SoundDefines::Output {
public:
    bool isPlaying(const std::string&) override { return false; }
    void play(const std::string&) override {}
};

// A base path of the run's own: making the hero writes the item lists where they are missing,
// and they must not land in whatever folder the benchmark was started from.
class ScratchFolder {
public:
    ScratchFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_creature_pass_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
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

// The dungeon view without drawing: the unseen actions' stop events are heard and dropped.
class QuietView : public GameAnimation {
public:
    void handleAnimationEvent(AnimationEvent&) override {}
    void showCombatText(const std::string&, int, int, int) override {}
    void showEffect(int, int, int, int, bool) override {}
    void showSpellEffect(int, int, int, bool) override {}
    void showBloodSpatter(int, int) override {}
    void showTileExplosion(int, int, int) override {}
    void showMiscastEffect(int, int) override {}
    void showRefillEffect(int, int) override {}
};

std::shared_ptr<Weapon> sword() {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Sword"));
    w->setSize(1, 3);
    w->setAttributes(Weapon::MELEE | Weapon::MEDIUM | Weapon::ONE_HANDED | Weapon::SLASHING);
    w->setDamage(std::make_shared<Damage>("1D6"));
    return w;
}

std::shared_ptr<Weapon> bow() {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Bow"));
    w->setSize(1, 3);
    w->setAttributes(Weapon::RANGED | Weapon::USES_ARROWS);
    w->setDamage(std::make_shared<Damage>("1D4"));
    return w;
}

// A quiver that never runs out, so that archers shoot in every measured pass.
std::shared_ptr<Arrow> quiver() {
    auto a = std::make_shared<Arrow>();
    a->setName(std::string("Arrow"));
    a->setSize(1, 1);
    a->setArrow(true);
    a->setDamage(std::make_shared<Damage>("1D3"));
    a->setItemCount(12);
    a->setStatic(true);
    return a;
}

enum class Kind { Grunt, Archer, Caster, Wolf };

// Of every ten: four grunts, two archers, two casters and two wolves.
Kind kindOf(int i) {
    static constexpr Kind pattern[10] = {Kind::Grunt,  Kind::Wolf,  Kind::Archer, Kind::Grunt,
                                         Kind::Caster, Kind::Grunt, Kind::Wolf,   Kind::Archer,
                                         Kind::Grunt,  Kind::Caster};
    return pattern[i % 10];
}

std::shared_ptr<Creature> make(Kind kind, int i) {
    auto c = std::make_shared<Creature>(std::string(kind == Kind::Wolf ? "beast" : "human"));
    c->setIdentifier("c" + std::to_string(i));
    c->setMedium(true);
    // Enough health that nobody dies in a measured run: the crowd stays the same size.
    c->setStamina(250);
    switch (kind) {
    case Kind::Grunt:
        c->setName(std::string("Orc grunt"));
        c->setHumanoid(true);
        c->setEquippedItem(Equipment::PRI_MH, sword());
        break;
    case Kind::Archer:
        c->setName(std::string("Orc archer"));
        c->setHumanoid(true);
        c->setRanged(true);
        c->setKnownTalents(Talents::AIMED_SHOT | Talents::STEADY_SHOT | Talents::MULTI_SHOT);
        c->setEquippedItem(Equipment::PRI_MH, bow());
        c->setEquippedItem(Equipment::PRI_OH, quiver());
        break;
    case Kind::Caster:
        c->setName(std::string("Orc shaman"));
        c->setHumanoid(true);
        c->setCaster(true);
        c->setKnownTalents(Talents::FOCUSED_CAST);
        c->setKnownSpells(Spells::FROZEN_ORB | Spells::FLAMING_ORB | Spells::MIRROR_IMAGE |
                          Spells::HEALING_TOUCH | Spells::DIVINE_GRACE);
        c->setEquippedItem(Equipment::PRI_MH, sword());
        break;
    case Kind::Wolf:
        c->setName(std::string("Dire wolf"));
        c->setBeast(true);
        break;
    }
    c->setHealth(c->getMaxHealth());
    c->adjustEnergy(c->getMaxEnergy() - c->getEnergy());
    return c;
}

// The hero in one room of a four-room level, n creatures spread over the free cells, and the
// turn states linked as the view links them.
struct Pass {
    explicit Pass(int n) {
        SoundDefines::setOutput(std::make_shared<Silence>());
        Debugger::setDebugLevel(Debugger::ERROR);
        Singletons::gameAnimation = std::make_shared<QuietView>();
        Random::setSeed(11);
        {
            std::lock_guard scene(Sequencer::sceneLock());
            auto grid = Dungeon(31, 31, 2, 2, 2).getArray();
            level = std::make_shared<Area>(1, 1);
            Area::randomizeArea(level, &grid, true, false);
        }
        hero = Player::create();
        hero->setStamina(250);
        hero->setHealth(hero->getMaxHealth());
        place(hero);
        hero->setArea(level);
        Singletons::player = hero;
        // Each ten are a band: its orcs and its wolves are each other's enemies. Bands of the
        // same make-up keep every creature's lists of friends and enemies the same length
        // whatever the crowd, so a larger crowd is more of the same work.
        std::vector<std::shared_ptr<Creature>> band;
        for (int i = 0; i < n; ++i) {
            auto c = make(kindOf(i), i);
            place(c);
            band.push_back(c);
            if (band.size() == 10 || i == n - 1) {
                for (const auto& a : band) {
                    for (const auto& b : band) {
                        if (a->isBeast() != b->isBeast()) {
                            a->addEnemy(b);
                        }
                    }
                }
                band.clear();
            }
        }
        creatures = n;
        wait = std::make_unique<WaitForInputState>(machine);
        loop = std::make_unique<CreatureLoopState>(machine);
        loop->setNextState(wait.get());
        machine.setState(wait.get());
    }
    ~Pass() {
        loop.reset();
        wait.reset();
        Singletons::player = nullptr;
        Singletons::gameAnimation = nullptr;
        SoundDefines::setOutput(nullptr);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // On a free cell: walkable, without a tile or a creature.
    void place(const std::shared_ptr<Creature>& c) {
        if (auto cell = level->getRandomLocation()) {
            level->addCreature(c, cell->x, cell->y);
        }
    }

    // One pass: the loop runs from its entry until it hands the turn back to the wait state.
    void run() {
        AI::skipAllAnimations = true;
        machine.setState(loop.get());
        for (int frame = 0; frame < 8 && machine.getState() == loop.get(); ++frame) {
            loop->proceed();
        }
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    int creatures = 0;
    StateMachine machine;
    std::unique_ptr<WaitForInputState> wait;
    std::unique_ptr<CreatureLoopState> loop;
};

// The mean time of one pass on a fresh crowd of n, in milliseconds of this thread's own
// processor time: what one core spends, whatever else the machine runs.
double msPerPassOnce(int n, int& livingAfter) {
    Pass pass(n);
    for (int i = 0; i < kWarmUpPasses; ++i) {
        pass.run();
    }
    const double start = threadCpuMs();
    for (int i = 0; i < kPasses; ++i) {
        pass.run();
    }
    const double ms = (threadCpuMs() - start) / kPasses;
    livingAfter = 0;
    for (int i = 0; i < pass.level->getCreatureCount(); ++i) {
        auto c = pass.level->getCreature(i);
        livingAfter += c && c != pass.hero && !c->isDead() ? 1 : 0;
    }
    return ms;
}

// The best of a few runs for each crowd size; the sizes take turns, so that all of them meet
// the same load of the machine.
std::vector<double> msPerPass(const std::vector<int>& counts, int& livingAfter) {
    ScratchFolder folder;
    std::vector<double> best(counts.size(), 0.0);
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            const double ms = msPerPassOnce(counts[k], livingAfter);
            best[k] = run == 0 ? ms : std::min(best[k], ms);
        }
    }
    return best;
}

void BM_CreaturePassSixty(benchmark::State& state) {
    double ms = 0;
    int living = 0;
    for (auto _ : state) {
        ms = msPerPass({60}, living).front();
    }
    state.counters["mean_ms"] = ms;
    state.counters["goal_ms"] = kGoalMsForSixty;
    state.counters["living_after"] = living;
    std::printf("creature pass of 60: %.3f ms (goal %.1f ms), %d creatures living after\n", ms,
                kGoalMsForSixty, living);
    Goals::check(state, ms <= kGoalMsForSixty, "a pass of 60 creatures is above the goal of 2 ms");
}
BENCHMARK(BM_CreaturePassSixty)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CreaturePassPerCreature(benchmark::State& state) {
    double per[3] = {0, 0, 0};
    const int counts[3] = {30, 60, 120};
    for (auto _ : state) {
        int living = 0;
        const std::vector<double> ms = msPerPass({counts[0], counts[1], counts[2]}, living);
        for (int k = 0; k < 3; ++k) {
            per[k] = ms[k] * 1000.0 / counts[k];
        }
    }
    state.counters["us_per_creature_30"] = per[0];
    state.counters["us_per_creature_60"] = per[1];
    state.counters["us_per_creature_120"] = per[2];
    const double low = std::min({per[0], per[1], per[2]});
    const double high = std::max({per[0], per[1], per[2]});
    state.counters["ratio"] = high / low;
    std::printf("creature pass per creature: %.1f us at 30, %.1f us at 60, %.1f us at 120, "
                "ratio %.2f (limit %.1f)\n",
                per[0], per[1], per[2], high / low, kGoalPerCreatureRatio);
    Goals::check(state, high <= kGoalPerCreatureRatio * low,
                 "the time per creature grows by more than 1.5 times");
}
BENCHMARK(BM_CreaturePassPerCreature)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
