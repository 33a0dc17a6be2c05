// The town in the 48-px layout. Opening the trade service on a full 14 x 3 stock (the grid
// refilled and drawn once) should take under 1 ms; a whole frame of the town at 1440 x 900 with
// the merchant grid and the inventory open, under 3 ms. Each figure is the fastest of many runs of
// the thread's own processor time. A run above a goal ends with an error.

#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include "support/Goals.h"
#include "support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

// The limit is inclusive: a figure of exactly 1.0 ms still meets the goal.
constexpr double kGoalOpenTradeMs = 1.0;
constexpr double kGoalFrameMs = 3.0;
// Counted runs per figure. The helper makes one uncounted run first, so a measured body executes
// 101 times.
constexpr int kRuns = 100;
constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;

// The fastest of many runs of the thread's own processor time (the machine is shared).
double fastest(const std::function<void()>& f) {
    return fastestMs(kRuns, f);
}

// A complete town on disk and in memory for one benchmark case. The constructor builds a temporary
// data directory, a hand-driven clock, a surface and a player whose first stock is full; both
// measurements then open trade by pressing the same button. openTradeMs closes the grid again in
// each run, while frameMs leaves it open, so each case builds a scene of its own.
class TownScene {
public:
    TownScene() {
        // Both cases run in one process and so get the same directory name. The destructor must
        // have removed it before the next scene is built, because creating a symlink that already
        // exists throws.
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_town_" + std::to_string(getpid()));
        // This is a real directory, not a link, so the generated pictures stay out of the client's
        // own images; only the interface folder beside it is linked.
        std::filesystem::create_directories(dir / "images/48x48/bench");
        for (const char* part : {"data", "sounds"}) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(QUARN_CLIENT_DIR) / part, dir / part);
        }
        std::filesystem::create_directory_symlink(std::filesystem::path(QUARN_CLIENT_DIR) /
                                                      "images/48x48/interface",
                                                  dir / "images/48x48/interface");
        Debugger::setBasePath(dir.string());
        ImageDefines::setTileSize(48);
        clock = std::make_unique<ManualClock>();
        surface = std::make_unique<Sequencer>(WIDTH, HEIGHT);
        hero = Player::create();
        // Each stock gets an empty array of its own, but only the first is filled below.
        for (auto& stock : hero->getTownItems()) {
            stock = std::make_shared<ItemArray>(Player::TOWN_WIDTH, Player::TOWN_HEIGHT);
        }
        for (int y = 0; y < Player::TOWN_HEIGHT; ++y) {
            for (int x = 0; x < Player::TOWN_WIDTH; ++x) {
                auto potion = std::make_shared<Potion>();
                potion->setSize(1, 1);
                potion->setProperties(Item::TRADABLE + Item::IDENTIFIED);
                // Each potion has its own picture file: with 14 columns, x = 3 and y = 2 give
                // ware31.
                potion->setLargeImagePath(picture("ware" + std::to_string(y * 14 + x)));
                hero->getTownItems()[0]->setItem(potion, x, y);
            }
        }
        town = TownAnimation::create(WIDTH, HEIGHT);
        town->setMerchandise(hero->getTownItems());
        surface->setRoot(town);
        // Enabling is passed down to the descendants, while visibility is asked of the town itself
        // only.
        town->setEnabled(true, true);
        town->setVisible(true);
    }
    ~TownScene() {
        town.reset();
        // The globals are emptied so that the next scene does not find this one's town and player
        // in them.
        Singletons::townAnimation.reset();
        Singletons::player.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        // Removing the tree deletes the symlinks themselves, not the client data they point to.
        // The error code keeps a failed cleanup from throwing out of the destructor.
        std::filesystem::remove_all(dir, ec);
    }

    // The trade grid refilled from the full stock and drawn once, as opening trade does.
    double openTradeMs() {
        // Created once, outside the timed body, so allocating the image is not part of the figure.
        auto target = Image::create(town->getTradeAnimation()->getWidth(),
                                    town->getTradeAnimation()->getHeight());
        return fastest([&] {
            ActionEvent press(town->widgets().tradeButton.get(), ActionEvent::ACTION_PERFORMED,
                              std::nullopt);
            town->actionPerformed(press);
            Graphics g(target);
            town->getTradeAnimation()->update(g);
            // Close again so that the next run opens afresh.
            town->toggleInventory(0);
            // Ends the closing slide before the next press. This runs within the timed body as
            // well.
            settle();
        });
    }

    double frameMs() {
        ActionEvent press(town->widgets().tradeButton.get(), ActionEvent::ACTION_PERFORMED,
                          std::nullopt);
        town->actionPerformed(press);
        // The slide is over before timing starts, and the clock then stands still, so the timed
        // frames all show the same moment.
        settle();
        return fastest([&] {
            surface->drawFrame();
            benchmark::DoNotOptimize(surface->takeFrame());
        });
    }

private:
    void settle() {
        // One unit past the slide's length puts the clock beyond its end; the frame drawn next
        // sees that time.
        clock->advance(TownAnimation::SLIDE_TIME + 1);
        surface->drawFrame();
        benchmark::DoNotOptimize(surface->takeFrame());
    }

    // Writes an opaque picture and returns its path relative to images/48x48, not the full path.
    // The constructor must already have made the bench folder.
    std::string picture(const std::string& name) {
        const std::string path = "bench/" + name + ".png";
        auto image = Image::create(48, 48);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                // The name's length shifts the shade. For a two-digit ware the sum reaches at most
                // 174 + 141 + 47 = 362, which carries into the green byte but not into alpha.
                image->setRGB(x, y, 0xFF000000u | std::uint32_t(name.size() * 29 + x * 3 + y));
            }
        }
        image->savePng((dir / "images/48x48" / path).string());
        return path;
    }

    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the clock outlives the surface.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TownAnimation> town;
};

void BM_TownOpenTrade48(benchmark::State& state) {
    TownScene scene;
    double open = 0;
    for (auto _ : state) {
        open = scene.openTradeMs();
    }
    state.counters["ms_open_trade_full_stock"] = open;
    Goals::check(state, open <= kGoalOpenTradeMs,
                 "opening trade takes " + std::to_string(open) + " ms, above the goal of " +
                     std::to_string(kGoalOpenTradeMs));
}
// One iteration is enough, as openTradeMs already repeats the work itself.
BENCHMARK(BM_TownOpenTrade48)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TownFrame1440(benchmark::State& state) {
    TownScene scene;
    double frame = 0;
    for (auto _ : state) {
        frame = scene.frameMs();
    }
    state.counters["ms_town_frame_trade_open"] = frame;
    Goals::check(state, frame <= kGoalFrameMs,
                 "a town frame takes " + std::to_string(frame) + " ms, above the goal of " +
                     std::to_string(kGoalFrameMs));
}
BENCHMARK(BM_TownFrame1440)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
