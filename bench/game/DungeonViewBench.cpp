// The dungeon view at 1440 x 900 on 48-pixel cells, drawn through the surface's walk: a fully
// explored level of 31 x 31 cells with 60 creatures, 20 item piles, 20 running particle effects
// (one of them an explosion) and 8 floating texts. A turn frame repaints the cells around the
// hero (what every turn asks for); a steady frame only copies the buffers. The verdict holds
// the turn frame to 8 ms and 1.4 times a frame of the shared 2,000-tile scene, and the steady
// frame to half of that scene's frame.

#include "DungeonViewBench.h"

#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "support/FrameBench.h"
#include "support/TileScene.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

// Builds one dungeon scene and times two ways of drawing it. The ViewScene constructor lays out
// and fills a level, then draws two frames before any timing; after that turnFrame asks the view
// for a repaint and goes on to steadyFrame, which draws the surface and takes the frame. viewScene
// and tileScene each keep one instance for the whole run, so the registered benchmarks, the
// verdict and the steady frame offered to other benches work on the same state.
constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;
constexpr int CELLS = 31;
constexpr int CREATURES = 60;
constexpr int PILES = 20;
constexpr int EFFECTS = 20;
constexpr int TEXTS = 8;

// Owns the surface, the level and a base folder named after the process id. The constructor also
// fills settings shared by the whole process (base path, tile size, random seed, singletons), so
// they have to be in place before the steps that rely on them.
class ViewScene {
public:
    ViewScene() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_view_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Links instead of copies, so the frames use the client's real files at no copying cost.
        // This overload throws on failure, so a link that can't be made stops the scene here.
        for (const char* part : {"data", "images", "effects"}) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(QUARN_CLIENT_DIR) / part, dir / part);
        }
        Debugger::setBasePath(dir.string());
        ImageDefines::setTileSize(48);
        // Seeded before the level, creatures and items are made, so that whatever they draw from
        // Random repeats from run to run.
        Random::setSeed(11);
        // The clock stands still: the effects and texts stay in flight for every frame.
        clock = std::make_unique<ManualClock>();
        surface = std::make_unique<Sequencer>(WIDTH, HEIGHT);
        auto root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
        root->setVisible(true);
        surface->setRoot(root);
        surface->setFillColor(Color(0, 0, 0));
        view = std::make_shared<GameAnimation>(WIDTH, HEIGHT);
        Singletons::gameAnimation = view;
        root->addChild(view);

        level = std::make_shared<Area>(1, 1);
        for (int y = 1; y < CELLS - 1; ++y) {
            for (int x = 1; x < CELLS - 1; ++x) {
                // Columns 3, 10, 17 and 24 stay solid except where y is a multiple of 5, which
                // leaves gaps joining the strips of floor. Cell (10, 12) gets false (10 % 7 = 3,
                // 12 % 5 = 2), (10, 15) gets true. The hero's cell (15, 15) is floor, as 15 % 7 =
                // 1.
                level->setFloor(x, y, x % 7 != 3 || y % 5 == 0);
            }
        }
        level->createWalls();
        level->createOverlay();
        hero = Player::create();
        level->addCreature(hero, 15, 15);
        hero->setArea(level);
        Singletons::player = hero;
        const char* kinds[] = {"Giant rat", "Dire wolf", "Snake", "Spider", "Orc grunt", "Dog"};
        int placed = 0;
        for (int i = 0; placed < CREATURES && i < CELLS * CELLS; ++i) {
            const int x = 1 + (i * 7) % (CELLS - 2), y = 1 + (i * 11) % (CELLS - 2);
            if (!level->isPassable(x, y) || level->getCreature(x, y)) {
                continue;
            }
            if (auto c = Creature::createNamedCreature(std::string(kinds[placed % 6]))) {
                level->addCreature(c, x, y);
                ++placed;
            }
        }
        const char* items[] = {"Arrow", "Dagger", "Bow", "Sword"};
        for (int i = 0; i < PILES; ++i) {
            // Wrapping at 27 keeps both coordinates within 2 to 28. As 5 and 27 share no factor,
            // the 20 values of x all differ and no two piles meet: i = 7 gives x = 2 + 35 % 27 =
            // 10 and y = 2 + 21 = 23.
            const int x = 2 + (i * 5) % (CELLS - 4), y = 2 + (i * 3) % (CELLS - 4);
            // Piles take one, two and three items in turn; a name that yields no item is passed
            // over.
            for (int n = 0; n <= i % 3; ++n) {
                if (auto item = Item::createItem(items[(i + n) % 4])) {
                    level->addItem(item, x, y);
                }
            }
        }
        // Centred on the hero. The farthest cell of the 31 x 31 grid is 15 away along each axis,
        // well within a reach of 31.
        level->setKnown(15, 15, CELLS);
        level->createShadows();
        view->setArea(level);
        view->setVisible(true);
        auto* layer = view->getParticleEffects().get();
        layer->showEffect(ParticleEffectLayer::RED_EXPLODE, 15, 14, 0, true);
        // Starts at 1 because the explosion above counts as the first effect. The kinds run from 5
        // to 95 in steps of 5, on cells 10 to 19 both ways: i = 12 shows kind 60 at (12, 16).
        for (int i = 1; i < EFFECTS; ++i) {
            layer->showEffect(i * 5, 10 + i % 10, 10 + i / 2, 0, true);
        }
        for (int i = 0; i < TEXTS; ++i) {
            view->showCombatText("$1-" + std::to_string(i + 3), 12 + i, 15, 100000);
        }
        // The first frame reads the sheets and draws the whole level.
        steadyFrame();
        steadyFrame();
    }
    // The shared pointers in Singletons would otherwise keep the view and the hero alive after
    // this scene is gone.
    ~ViewScene() {
        view.reset();
        Singletons::gameAnimation.reset();
        Singletons::player.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        // Removes the links themselves without following them, so the client's folders stay as
        // they are. The error code takes file system errors, which must not leave a destructor as
        // exceptions.
        std::filesystem::remove_all(dir, ec);
    }

    void turnFrame() {
        // Has to be asked for before every timed frame; without it the draw that follows would be
        // a steady frame.
        view->repaintAll(false);
        steadyFrame();
    }
    void steadyFrame() {
        surface->drawFrame();
        benchmark::DoNotOptimize(surface->takeFrame());
    }

private:
    std::filesystem::path dir;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<GameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Built on the first call and kept until the program ends, so repeated benchmark runs don't pay
// for the setup again.
ViewScene& viewScene() {
    static ViewScene instance;
    return instance;
}

TileScene& tileScene() {
    static TileScene instance;
    return instance;
}

void BM_DungeonViewTurnFrame(benchmark::State& state) {
    // Fetched ahead of the loop, so building the scene is not counted in the frame time.
    ViewScene& s = viewScene();
    for (auto _ : state) {
        s.turnFrame();
    }
}
BENCHMARK(BM_DungeonViewTurnFrame)->Unit(benchmark::kMillisecond);

void BM_DungeonViewSteadyFrame(benchmark::State& state) {
    ViewScene& s = viewScene();
    for (auto _ : state) {
        s.steadyFrame();
    }
}
BENCHMARK(BM_DungeonViewSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_TileSceneFrame(benchmark::State& state) {
    TileScene& s = tileScene();
    for (auto _ : state) {
        s.frame();
    }
}
BENCHMARK(BM_TileSceneFrame)->Unit(benchmark::kMillisecond);

} // namespace

void dungeonViewSteadyFrame() {
    viewScene().steadyFrame();
}

bool dungeonViewVerdict() {
    ViewScene& view = viewScene();
    TileScene& tiles = tileScene();
    FrameComparison turn = compareFrames([&] { view.turnFrame(); }, [&] { tiles.frame(); });
    FrameComparison steady = compareFrames([&] { view.steadyFrame(); }, [&] { tiles.frame(); });
    const bool turnOk = turn.meets(1.4, 8.0);
    // Under half of the tile frame, whatever that takes.
    const bool steadyOk = steady.ratio < 0.5;
    std::printf("dungeon view turn frame %.2f ms (fastest %.2f), 2,000 tiles %.2f ms (fastest "
                "%.2f), ratio %.2f (limit 1.4), frame limit 8 ms: %s\n",
                turn.subject.median, turn.subject.fastest, turn.reference.median,
                turn.reference.fastest, turn.ratio, turnOk ? "PASS" : "FAIL");
    std::printf("dungeon view steady frame %.2f ms (fastest %.2f), ratio %.2f to the tiles' "
                "%.2f ms (limit 0.5): %s\n",
                steady.subject.median, steady.subject.fastest, steady.ratio,
                steady.reference.median, steadyOk ? "PASS" : "FAIL");
    // Both verdicts are printed before they are combined, so a failed turn frame doesn't hide the
    // steady figure.
    return turnOk && steadyOk;
}

} // namespace quarn
