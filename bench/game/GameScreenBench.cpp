// The game screen at 1440 x 900 on 48-pixel cells with the dungeon view hidden: the HUD, a full
// combat log and all 30 effect icons, one frame held to 3 ms. Beside it, filling the effect
// icons for a hero in full gear with 10 and 40 status effects: the 40 held to 20 microseconds
// and to growing no faster than the effects (at most 4.5 times the 10). The goals are checked on
// the fastest runs of the thread's own processor time, the two fills taking turns.

#include "GameScreenBench.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "support/FrameBench.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

// Times two separate costs of the game screen: drawing a whole frame, and refilling the effect
// icons after a change. GameScreenScene holds three heroes: one is the player shown on the screen,
// the other two wear the same gear and differ in their number of effects. frame moves the clock
// and draws, while fillIcons only sends the screen an event about one of the two geared heroes, so
// no drawing enters the fill times. The verdict times frames first and then the fills, in
// alternating batches, and passes only if both goals are met.
constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;
constexpr int FRAME_STEP = 16;

class GameScreenScene {
public:
    GameScreenScene() : surface(WIDTH, HEIGHT) {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_gamescreen_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        for (const char* part : {"data", "images"}) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(QUARN_CLIENT_DIR) / part, dir / part);
        }
        Debugger::setBasePath(dir.string());
        ImageDefines::setTileSize(48);
        Random::setSeed(7);

        hero = Player::create();
        hero->setName("Ann");
        hero->setLevel(18);
        // Set before the screen is made, so the player is already there for anything that looks it
        // up during construction or enterGame.
        Singletons::player = hero;
        // Both heroes come from the same function with the same name, level and gear, so the ratio
        // of their fill times reflects the number of effects and nothing else.
        few = makeHero(10);
        many = makeHero(40);

        screen = std::make_unique<GameScreen>(WIDTH, HEIGHT);
        auto root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
        root->setVisible(true);
        root->addChild(screen->getScreenRoot());
        surface.setRoot(root);
        surface.setFillColor(Color(0, 0, 0));
        screen->setVisible(true);
        screen->enterGame();
        // The scene doesn't fill Singletons::gameAnimation or Singletons::combatLog itself and
        // uses both without a check, so they have to be set by this point.
        Singletons::gameAnimation->setVisible(false);
        for (int i = 0; i < 40; ++i) {
            Singletons::combatLog->println("The goblin hits you with a rusty dagger for " +
                                           std::to_string(i % 7 + 1) + " damage.");
        }
        // Fifteen buffs, fifteen debuffs.
        addEffects(*hero, 40);
        // Sent by hand so that the icons are filled for the hero's new effects before the two
        // warm-up frames.
        screen->handleCreatureEvent(CreatureEvent(CreatureEvent::EFFECTS_CHANGED, hero.get(), 0));
        frame();
        frame();
    }
    // Leaves the game while the player and the base folder still exist, then drops the screen, the
    // singleton and the folder in that order.
    ~GameScreenScene() {
        screen->exitGame();
        screen.reset();
        Singletons::player.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void frame() {
        // Time moves on by the same step before each draw, so whatever follows the clock advances
        // equally in every frame, however long the frame really took.
        clock.advance(FRAME_STEP);
        surface.drawFrame();
        benchmark::DoNotOptimize(surface.takeFrame());
    }
    void fillIcons(bool forMany) {
        const auto& who = forMany ? many : few;
        // The event carries a bare pointer; it stays valid because the scene holds both heroes for
        // its whole life.
        screen->handleCreatureEvent(CreatureEvent(CreatureEvent::EFFECTS_CHANGED, who.get(), 0));
    }
    int effectsOf(bool forMany) const {
        return (forMany ? many : few)->getEffects()->getEffectCount();
    }

private:
    static void addEffects(Player& who, int count) {
        int added = 0;
        // Tries the kinds in order and counts only those that addEffect accepts, so a refused kind
        // is replaced by a later one. If fewer than count of the 200 are accepted, the hero ends
        // up with fewer effects.
        for (int kind = 0; kind < 200 && added < count; ++kind) {
            if (who.getEffects()->addEffect(kind, 50, 1, std::string("bench"))) {
                ++added;
            }
        }
    }
    static std::shared_ptr<Player> makeHero(int effects) {
        auto who = Player::create();
        who->setName("Bea");
        who->setLevel(18);
        const auto& gear = who->getEquipment();
        gear->setItem(Equipment::PRI_MH, Item::createItem("Bow"));
        // The cast gives access to setItemCount; createItem must return an Arrow here, as the
        // result is used at once.
        auto arrows = std::dynamic_pointer_cast<Arrow>(Item::createItem("Arrow"));
        arrows->setItemCount(20);
        gear->setItem(Equipment::PRI_OH, arrows);
        gear->setItem(Equipment::HELMET, Item::createItem("Leather Cap"));
        gear->setItem(Equipment::ARMOUR, Item::createItem("Leather Armour"));
        gear->setItem(Equipment::AMULET, Item::createItem("Amulet of Protection"));
        addEffects(*who, effects);
        return who;
    }

    // Declared ahead of surface, so it is built before it and destroyed after it; the surface
    // never outlives its clock.
    ManualClock clock;
    Sequencer surface;
    std::filesystem::path dir;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Player> few;
    std::shared_ptr<Player> many;
    std::unique_ptr<GameScreen> screen;
};

GameScreenScene& gameScreenScene() {
    static GameScreenScene instance;
    return instance;
}

void BM_GameScreenFrame(benchmark::State& state) {
    GameScreenScene& s = gameScreenScene();
    for (auto _ : state) {
        s.frame();
    }
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMillisecond);

void BM_UpdateEffects(benchmark::State& state) {
    GameScreenScene& s = gameScreenScene();
    // The argument picks the hero: 0 for the one with few effects, 1 for the one with many.
    const bool forMany = state.range(0) != 0;
    for (auto _ : state) {
        s.fillIcons(forMany);
    }
    // Reports the count the hero really has, not the one asked for, so the timing can be read
    // against it.
    state.counters["effects"] = s.effectsOf(forMany);
}
BENCHMARK(BM_UpdateEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The fastest batch of fills for few and for many effects, in microseconds per fill; the two
// take turns, so that both meet the same load of the machine.
std::vector<double> fastestFillMicros(GameScreenScene& s) {
    constexpr int rounds = 201;
    // One fill takes only microseconds, so 50 are timed together to make the reading less
    // dependent on the timer's resolution.
    constexpr int batch = 50;
    auto fills = [&s](bool forMany) {
        // forMany is captured by value because the returned function runs after the outer call has
        // ended; the scene itself lives on, so a reference is enough.
        return [&s, forMany] {
            for (int i = 0; i < batch; ++i) {
                s.fillIcons(forMany);
            }
        };
    };
    std::vector<double> ms = fastestInTurnsMs(rounds, {fills(false), fills(true)});
    for (double& each : ms) {
        // From milliseconds per batch to microseconds per fill: a batch of 0.5 ms becomes 0.5 *
        // 1000 / 50 = 10.
        each = each * 1000.0 / batch;
    }
    return ms;
}

} // namespace

bool gameScreenVerdict() {
    GameScreenScene& s = gameScreenScene();
    // Timed before the fills below, which put other heroes' effects into the icons.
    const FrameTiming frame = measureFrames([&] { s.frame(); });
    const bool frameOk = frame.fastest < 3.0;
    std::printf("game screen frame, HUD, full log and 30 icons, view hidden, %.2f ms (fastest "
                "%.2f), limit 3 ms on the fastest: %s\n",
                frame.median, frame.fastest, frameOk ? "PASS" : "FAIL");
    const std::vector<double> fills = fastestFillMicros(s);
    const double few = fills[0];
    const double many = fills[1];
    // The guard avoids dividing by zero; a ratio of 0 then leaves the decision to the 20
    // microsecond limit.
    const double ratio = few > 0 ? many / few : 0;
    // Four times the effects should cost about four times as much, and 4.5 leaves some room. With
    // 4 us for few, 17 us for many passes at 4.25, while 19 us fails at 4.75 although it is under
    // 20.
    const bool fillOk = many < 20.0 && ratio <= 4.5;
    std::printf("effect icons for %d effects %.2f us, for %d effects %.2f us, ratio %.2f (limit "
                "4.5), limit 20 us: %s\n",
                s.effectsOf(false), few, s.effectsOf(true), many, ratio, fillOk ? "PASS" : "FAIL");
    return frameOk && fillOk;
}

} // namespace quarn
