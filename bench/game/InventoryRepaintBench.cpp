// The hero's inventory window in the 48-px layout: a full repaint of its content (frame, grid,
// 49 backpack items and nine equipped slots) against a frame without a repaint mark, which only
// copies the kept picture. Goals: a full repaint under 1 ms, growing linearly with the items,
// and a plain frame under a tenth of a millisecond. Each figure is the fastest of many runs of the
// thread's own processor time, the repaints of the three fillings taking turns. A run above a
// goal ends with an error.

#include "animations/InventoryAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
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
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr double kGoalRepaintMs = 1.0;
constexpr double kGoalFrameMs = 0.1;
// Per item, a full grid may cost at most this many times what a quarter-full one costs.
constexpr double kGoalLinearRatio = 2.0;
constexpr int kRuns = 200;

class Backpack {
public:
    Backpack() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_inventory_" + std::to_string(getpid()));
        const auto interface = dir / "images/48x48/interface";
        std::filesystem::create_directories(interface);
        std::filesystem::create_directories(dir / "images/48x48/bench");
        for (const char* sheet :
             {"equipmentSlots.png", "weaponSlots.png", "mouseMenutip.png", "defaultWindow.png"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(QUARN_CLIENT_DIR) /
                                           "images/48x48/interface" / sheet,
                                       interface / sheet, ec);
        }
        Debugger::setBasePath(dir.string());
        ImageDefines::setTileSize(48);
        hero = Player::create();
        window = std::make_shared<InventoryAnimation>(7, 7);
        window->setItemArray(hero->getItemArray());
        window->setMode(InventoryAnimation::EQUIP_ITEM);
        window->setVisible(true);
        equip();
        target = Image::create(window->getWidth(), window->getHeight());
    }
    ~Backpack() {
        window.reset();
        Singletons::player.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Fills the backpack with n single-cell items, each with its own picture.
    void fill(int n) {
        hero->getItemArray()->removeAllItems();
        for (int i = 0; i < n; ++i) {
            auto potion = std::make_shared<Potion>();
            potion->setSize(1, 1);
            potion->setLargeImagePath(picture("item" + std::to_string(i), 1, 1));
            hero->getItemArray()->setItem(potion, i % 7, i / 7);
        }
        window->setRepaint();
    }
    // The fastest full repaint with each number of items in the backpack; the numbers take
    // turns, so that all of them meet the same load of the machine.
    std::vector<double> repaintMsInTurns(const std::vector<int>& counts) {
        std::vector<double> fastest(counts.size(), 1e9);
        for (int run = 0; run <= kRuns; ++run) {
            for (std::size_t k = 0; k < counts.size(); ++k) {
                fill(counts[k]);
                const double ms = cpuMsOf([this] { repaint(); });
                // The first round loads the pictures.
                fastest[k] = run == 0 ? fastest[k] : std::min(fastest[k], ms);
            }
        }
        return fastest;
    }
    double frameMs() {
        return best([this] {
            Graphics g(target);
            window->update(g);
        });
    }

private:
    void repaint() {
        window->setRepaint();
        Graphics g(target);
        window->update(g);
    }

    // The fastest of many runs of the thread's own processor time (the machine is shared).
    static double best(const std::function<void()>& f) { return fastestMs(kRuns, f); }

    std::string picture(const std::string& name, int w, int h) {
        const std::string path = "bench/" + name + ".png";
        const auto file = dir / "images/48x48" / path;
        if (!std::filesystem::exists(file)) {
            auto image = Image::create(w * 48, h * 48);
            for (int y = 0; y < image->getHeight(); ++y) {
                for (int x = 0; x < image->getWidth(); ++x) {
                    const bool edge =
                        x < 4 || y < 4 || x >= image->getWidth() - 4 || y >= image->getHeight() - 4;
                    image->setRGB(x, y,
                                  edge ? 0u : 0xFF000000u | std::uint32_t(name.size() * 31 + x));
                }
            }
            image->savePng(file.string());
        }
        return path;
    }

    template <typename T>
    void put(int slot, int w, int h, const std::string& name) {
        auto item = std::make_shared<T>();
        item->setSize(w, h);
        item->setLargeImagePath(picture(name, w, h));
        if constexpr (std::is_same_v<T, Armour>) {
            item->setHelmet(slot == Equipment::HELMET);
            item->setArmour(slot == Equipment::ARMOUR);
        }
        hero->getEquipment()->setItem(slot, item);
    }

    void equip() {
        put<Weapon>(Equipment::PRI_MH, 2, 3, "sword");
        put<Weapon>(Equipment::PRI_OH, 2, 3, "axe");
        put<Weapon>(Equipment::SEC_MH, 2, 3, "mace");
        put<Weapon>(Equipment::SEC_OH, 2, 3, "spear");
        put<Armour>(Equipment::HELMET, 2, 2, "helm");
        put<Armour>(Equipment::ARMOUR, 2, 3, "mail");
        put<Amulet>(Equipment::AMULET, 1, 1, "amulet");
        put<Ring>(Equipment::RING_1, 1, 1, "ring1");
        put<Ring>(Equipment::RING_2, 1, 1, "ring2");
    }

    std::filesystem::path dir;
    std::shared_ptr<Player> hero;
    std::shared_ptr<InventoryAnimation> window;
    std::shared_ptr<Image> target;
};

void BM_InventoryRepaint48(benchmark::State& state) {
    Backpack pack;
    double empty = 0;
    double quarter = 0;
    double full = 0;
    double frame = 0;
    for (auto _ : state) {
        const std::vector<double> repaints = pack.repaintMsInTurns({0, 12, 49});
        empty = repaints[0];
        quarter = repaints[1];
        full = repaints[2];
        frame = pack.frameMs();
    }
    const double perItemQuarter = (quarter - empty) / 12.0;
    const double perItemFull = (full - empty) / 49.0;
    const double ratio = perItemFull / std::max(perItemQuarter, 1e-6);
    state.counters["ms_repaint_0_items"] = empty;
    state.counters["ms_repaint_12_items"] = quarter;
    state.counters["ms_repaint_49_items"] = full;
    state.counters["us_per_item"] = perItemFull * 1000.0;
    state.counters["per_item_ratio_49_to_12"] = ratio;
    state.counters["ms_frame_no_mark"] = frame;
    Goals::check(state, full <= kGoalRepaintMs,
                 "full repaint " + std::to_string(full) + " ms, above the goal of " +
                     std::to_string(kGoalRepaintMs)) &&
        Goals::check(state, frame <= kGoalFrameMs,
                     "a frame without a repaint mark takes " + std::to_string(frame) +
                         " ms, above the goal of " + std::to_string(kGoalFrameMs)) &&
        Goals::check(state, ratio <= kGoalLinearRatio,
                     "49 items cost " + std::to_string(ratio) + " times 12 items' cost per item");
}
BENCHMARK(BM_InventoryRepaint48)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
