// The start and end of one turn for every creature of a crowded level: 60 (and 240) creatures,
// each wearing 2 to 5 items and carrying 0 to 6 lasting status effects that roll, hurt, heal
// and hand out further effects at every tick. The 60 must take under 1 ms; 240 must take
// under 4.5 times what the 60 take. Each figure is the fastest of a few rounds of the thread's own
// processor time, the two crowds taking turns. A run above its goal ends with an error in the
// report.

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Lasting effects are drawn from these: each has a tick of its own or asks at the turn's start.
constexpr std::array<int, 14> EFFECT_KINDS = {
    Effects::CURSE_OF_AGONY,  Effects::CURSE_OF_ENVY,  Effects::DEADLY_POISON,
    Effects::BLOODY_FLUX,     Effects::ACHING_MUSCLE,  Effects::ON_FIRE,
    Effects::RENEWING_TOUCH,  Effects::DIVINE_GRACE,   Effects::MAGE_ARMOUR,
    Effects::HASTENED,        Effects::SLOWED,         Effects::LEECHING_POISON,
    Effects::DRAINING_POISON, Effects::CURSE_OF_HUNGER};

// The creatures' turns measured here make sounds; nothing plays them.
class Silence : public SoundDefines::Output {
public:
    bool isPlaying(const std::string&) override { return false; }
    void play(const std::string&) override {}
};

int below(int n) {
    return int(Random::uniform() * n);
}

std::shared_ptr<Item> wornIn(int slot) {
    switch (slot) {
    case Equipment::PRI_MH: {
        auto sword = std::make_shared<Weapon>();
        sword->setName(std::string("Sword"));
        sword->setSize(1, 3);
        sword->setMedium(true);
        sword->setMaxParryModifier(2);
        return sword;
    }
    case Equipment::PRI_OH: {
        auto shield = std::make_shared<Shield>();
        shield->setName(std::string("Round Shield"));
        shield->setSize(2, 2);
        shield->setMinBlockModifier(1);
        shield->setMaxBlockModifier(3);
        return shield;
    }
    case Equipment::HELMET:
    case Equipment::ARMOUR: {
        auto armour = std::make_shared<Armour>();
        armour->setName(std::string(slot == Equipment::HELMET ? "Helmet" : "Chain Mail"));
        armour->setSize(2, slot == Equipment::HELMET ? 2 : 3);
        armour->setHelmet(slot == Equipment::HELMET);
        armour->setArmour(slot == Equipment::ARMOUR);
        armour->setPhysicalResistance(1);
        armour->setMaxDodgeModifier(3);
        return armour;
    }
    case Equipment::AMULET: {
        static constexpr int kinds[] = {Amulets::PROTECTION, Amulets::FREE_ACTION,
                                        Amulets::NECROMANCY, Amulets::ABJURATION};
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(kinds[below(4)]);
        amulet->setName(Amulets::getName(amulet->getEffect()));
        amulet->setCooldown(below(60));
        return amulet;
    }
    default: {
        static constexpr int kinds[] = {Rings::REGENERATION, Rings::HASTE, Rings::SUSTENANCE,
                                        Rings::EVASION, Rings::DEFLECTION};
        auto ring = std::make_shared<Ring>();
        ring->setEffect(kinds[below(5)]);
        ring->setName(Rings::getName(ring->getEffect()));
        return ring;
    }
    }
}

constexpr int GROUP = 60;

// A level with the hero and n creatures: groups of 60 alike in gear and effects, so that a
// larger crowd is more of the same work.
struct Crowd {
    explicit Crowd(int n) {
        SoundDefines::setOutput(std::make_shared<Silence>());
        level = std::make_shared<Area>(4, 4);
        for (int y = 1; y < level->getTotalHeight() - 1; ++y) {
            for (int x = 1; x < level->getTotalWidth() - 1; ++x) {
                level->setFloor(x, y, true);
            }
        }
        hero = Player::create();
        level->addCreature(hero, 1, 1);
        for (int i = 0; i < n; ++i) {
            if (i % GROUP == 0) {
                Random::setSeed(23);
            }
            auto c = std::make_shared<Creature>(std::string("human"));
            c->setIdentifier("c" + std::to_string(i));
            c->setName(std::string("Guard"));
            c->setMedium(true);
            c->setHumanoid(true);
            // Enough health that the lasting harm of a measured run kills nobody.
            c->setStamina(250);
            c->setHealth(c->getMaxHealth());
            level->addCreature(c, 2 + i % (level->getTotalWidth() - 4),
                               2 + i / (level->getTotalWidth() - 4));
            wear(*c, 2 + below(4));
            carry(*c, below(7));
            creatures.push_back(c);
        }
    }
    ~Crowd() {
        Singletons::player = nullptr;
        SoundDefines::setOutput(nullptr);
    }

    static void wear(Creature& c, int items) {
        std::vector<int> slots = {Equipment::PRI_MH, Equipment::PRI_OH, Equipment::HELMET,
                                  Equipment::ARMOUR, Equipment::AMULET, Equipment::RING_1,
                                  Equipment::RING_2};
        for (int k = 0; k < items; ++k) {
            const int at = below(int(slots.size()));
            c.setEquippedItem(slots[std::size_t(at)], wornIn(slots[std::size_t(at)]));
            slots.erase(slots.begin() + at);
        }
    }

    static void carry(Creature& c, int effects) {
        while (c.getEffects()->getEffectCount() < effects) {
            c.getEffects()->addEffect(EFFECT_KINDS[std::size_t(below(int(EFFECT_KINDS.size())))],
                                      -1, below(3), std::nullopt);
        }
    }

    void turn() {
        for (const auto& c : creatures) {
            c->startTurn();
            c->finishTurn(level);
        }
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::vector<std::shared_ptr<Creature>> creatures;
};

constexpr int TURNS = 200;
constexpr int ROUNDS = 5;

// The mean time of one turn of each crowd, in milliseconds of this thread's own processor time:
// the fastest of ROUNDS rounds of TURNS / ROUNDS turns, the crowds taking turns round by round
// so that all of them meet the same load of the machine.
std::vector<double> fastestTurnMs(const std::vector<Crowd*>& crowds) {
    constexpr int perRound = TURNS / ROUNDS;
    std::vector<double> best(crowds.size(), 0.0);
    for (int round = 0; round < ROUNDS; ++round) {
        for (std::size_t k = 0; k < crowds.size(); ++k) {
            // Each crowd's turns see its own hero, as if it were alone.
            Singletons::player = crowds[k]->hero;
            const double ms = cpuMsOf([&] {
                                  for (int t = 0; t < perRound; ++t) {
                                      crowds[k]->turn();
                                  }
                              }) /
                              perRound;
            best[k] = round == 0 ? ms : std::min(best[k], ms);
        }
    }
    return best;
}

void BM_CreatureTurnsSixty(benchmark::State& state) {
    double ms = 0;
    for (auto _ : state) {
        Crowd crowd(GROUP);
        ms = fastestTurnMs({&crowd}).front();
    }
    state.counters["mean_ms"] = ms;
    state.counters["goal_ms"] = 1.0;
    Goals::check(state, ms <= 1.0, "above the goal of 1 ms");
}
BENCHMARK(BM_CreatureTurnsSixty)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CreatureTurnsTwoHundredForty(benchmark::State& state) {
    double ms60 = 0;
    double ms240 = 0;
    for (auto _ : state) {
        Crowd small(GROUP);
        Crowd large(4 * GROUP);
        const std::vector<double> ms = fastestTurnMs({&small, &large});
        ms60 = ms[0];
        ms240 = ms[1];
    }
    state.counters["mean_60_ms"] = ms60;
    state.counters["mean_240_ms"] = ms240;
    state.counters["ratio"] = ms240 / ms60;
    Goals::check(state, ms240 <= 4.5 * ms60, "240 creatures take more than 4.5 times what 60 take");
}
BENCHMARK(BM_CreatureTurnsTwoHundredForty)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
