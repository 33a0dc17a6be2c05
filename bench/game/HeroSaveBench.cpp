// The offline save that runs on the render thread when the window closes or a level changes:
// Client::HeroSave(true) of a hero whose dungeon chain holds 1, 5 and 10 populated four-room
// levels (the hero element with every level, its checksum and the atomic replace of the file).
// Goal: under 20 ms with ten levels, and ten levels at most 2.5 times as long per level as one
// (the cost grows with the levels, not faster). A run above either goal ends with an error in the
// report. Each figure is the best of a few runs of the thread's own processor time (the writing
// of the file included, as the system does it for the thread), the three chains saved in turns so
// that all of them meet the same load of the machine.

#include "application/Client.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "screens/LoginScreen.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr double kGoalMsForTen = 20.0;
constexpr double kGoalPerLevelRatio = 2.5;
constexpr int kRuns = 5;

// The application offline, without windows, in a user folder of the run's own that already
// holds account "ann" with a hero file (a save never creates one).
class SaveFolder {
public:
    SaveFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_hero_save_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "users");
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(QUARN_CLIENT_DIR) / "images", dir / "images");
        std::ofstream(dir / "servers.xml")
            << "<list name=\"Server list\" index=\"0\">\n  <server name=\"Offline\"/>\n</list>\n";
        std::ofstream(dir / "users" / "ann.herodata") << "<player/>\n";
        Debugger::setBasePath(dir.string());
    }
    ~SaveFolder() {
        Singletons::player.reset();
        Singletons::client.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

private:
    std::filesystem::path dir;
};

class OfflineApplication : public Client {
public:
    OfflineApplication() : Client({"-dynamic", "-uselocal"}, 1280, 800, false) { offline = true; }

protected:
    bool isMusicPlaying(int) override { return false; }
    void startMusic(int) override {}
    void stopMusic(int) override {}
    void closeMusic(int) override {}
};

// A new hero standing on the first of the given number of populated four-room levels; the
// levels are handed back too, since the chain is kept by whoever shows the game.
std::shared_ptr<Player> heroWithLevels(int count, std::vector<std::shared_ptr<Area>>& levels) {
    std::lock_guard scene(Sequencer::sceneLock());
    levels.clear();
    for (int i = 0; i < count; ++i) {
        Random::setSeed(std::uint64_t(i + 1));
        auto grid = Dungeon(31, 31, 2, 2, 2).getArray();
        auto level = std::make_shared<Area>(1, 1);
        Area::randomizeArea(level, &grid, true, true);
        if (!levels.empty()) {
            levels.back()->setNextArea(level);
            level->setPrevArea(levels.back());
        }
        levels.push_back(level);
    }
    auto hero = std::make_shared<Player>(0);
    hero->setName(std::string("Conan"));
    hero->setArea(levels.front());
    return hero;
}

// What the last save wrote, so the figures show that every level went into the file.
double savedKilobytes() {
    std::error_code ec;
    const auto size =
        std::filesystem::file_size(Debugger::getBasePath() + "/users/ann.herodata", ec);
    return ec ? 0.0 : double(size) / 1024.0;
}

// Saves the hero and reports how large the file came out.
double saveAndMeasure(Client& app, const std::shared_ptr<Player>& hero) {
    Singletons::player = hero;
    app.HeroSave(true);
    return savedKilobytes();
}

void BM_OfflineHeroSave(benchmark::State& state) {
    SaveFolder folder;
    auto app = std::make_shared<OfflineApplication>();
    app->getLoginScreen()->getUsernameField()->setText("ann");
    double one = 0;
    double five = 0;
    double ten = 0;
    for (auto _ : state) {
        const int counts[] = {1, 5, 10};
        std::vector<std::shared_ptr<Area>> chains[3];
        std::shared_ptr<Player> heroes[3];
        std::vector<std::function<void()>> saves;
        for (int k = 0; k < 3; ++k) {
            heroes[k] = heroWithLevels(counts[k], chains[k]);
            saves.push_back([&app, &heroes, k] {
                Singletons::player = heroes[k];
                app->HeroSave(true);
            });
        }
        const std::vector<double> fastest = fastestInTurnsMs(kRuns, saves);
        one = fastest[0];
        five = fastest[1];
        ten = fastest[2];
        state.counters["kb_1_level"] = saveAndMeasure(*app, heroes[0]);
        state.counters["kb_10_levels"] = saveAndMeasure(*app, heroes[2]);
        Singletons::player.reset();
    }
    const double ratio = (ten / 10.0) / std::max(one, 1e-9);
    state.counters["ms_1_level"] = one;
    state.counters["ms_5_levels"] = five;
    state.counters["ms_10_levels"] = ten;
    state.counters["per_level_ratio_10_to_1"] = ratio;
    state.counters["ms_per_added_level_1_to_5"] = (five - one) / 4.0;
    state.counters["ms_per_added_level_5_to_10"] = (ten - five) / 5.0;
    Goals::check(state, ten <= kGoalMsForTen,
                 std::to_string(ten) + " ms for ten levels, above the goal of " +
                     std::to_string(kGoalMsForTen)) &&
        Goals::check(state, ratio <= kGoalPerLevelRatio,
                     "ten levels cost " + std::to_string(ratio) +
                         " times one level's cost per level");
    app.reset();
}
BENCHMARK(BM_OfflineHeroSave)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quarn
