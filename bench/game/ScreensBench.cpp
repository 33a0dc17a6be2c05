// One frame of the credits screen at 1440 x 900 with every letter in flight (moving and turned),
// against one frame of the login screen, both over a full-window picture. After the Google
// Benchmark report the program measures both once more, in turns, and states whether the fastest
// credits frame takes under 8 ms and at most twice the fastest login frame. The exit status also
// counts every goal of the other cases.

#include "DungeonViewBench.h"
#include "EditorBench.h"
#include "GameScreenBench.h"

#include "defines/ImageDefines.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "screens/CreditsScreen.h"
#include "screens/LoginScreen.h"
#include "support/FrameBench.h"
#include "support/Goals.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace quarn {
namespace {

constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;
// Long enough that no letter lands while the benchmark runs.
constexpr int FLIGHT = 1000000;
constexpr int FRAME_STEP = 16;

// A picture that changes across the window, so the background blit is real work.
std::shared_ptr<Image> makeBackdrop() {
    auto image = Image::create(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            image->setRGB(x, y,
                          0xFF000000u | std::uint32_t(40 + x % 60) << 16 |
                              std::uint32_t(50 + y % 50) << 8 | std::uint32_t(60 + (x + y) % 40));
        }
    }
    return image;
}

class Scenes {
public:
    Scenes() : surface(WIDTH, HEIGHT) {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_screens_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::create_directory_symlink(
            std::filesystem::path(QUARN_CLIENT_DIR) / "images", dir / "images");
        Debugger::setBasePath(dir.string());
        makeBackdrop()->savePng((dir / "backdrop.png").string());
        ImageDefines::setTileSize(ImageDefines::tileSizeFor(WIDTH, HEIGHT));
        Random::setSeed(7);

        login = std::make_unique<LoginScreen>(WIDTH, HEIGHT, std::string("Traveller"),
                                              std::string("secret"));
        credits = std::make_unique<CreditsScreen>(WIDTH, HEIGHT);
        loginScene = scene(*login);
        creditsScene = scene(*credits);
        login->setVisible(true);
        credits->setVisible(true);
        // Every letter takes off at once, so all of them move and turn in every frame.
        for (const auto* block : {&credits->getLetters(), &credits->getSpecials()}) {
            for (const auto& letter : *block) {
                letter->startAnimation(FLIGHT, 0);
            }
        }
        letters = int(credits->getLetters().size() + credits->getSpecials().size());
        clock.advance(FLIGHT / 3);
        surface.setFillColor(Color(0, 0, 0));
    }
    ~Scenes() {
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void creditsFrame() { frame(creditsScene); }
    void loginFrame() { frame(loginScene); }

    int letters = 0;

private:
    std::shared_ptr<Animation> scene(ScreenInterface& screen) {
        auto root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
        root->setVisible(true);
        auto backdrop = std::make_shared<ImageAnimation>("backdrop.png", 0, 0);
        backdrop->setVisible(true);
        root->addChild(backdrop);
        root->addChild(screen.getScreenRoot());
        return root;
    }

    void frame(const std::shared_ptr<Animation>& root) {
        clock.advance(FRAME_STEP);
        surface.setRoot(root);
        surface.drawFrame();
        benchmark::DoNotOptimize(surface.takeFrame());
    }

    ManualClock clock;
    Sequencer surface;
    std::filesystem::path dir;
    std::unique_ptr<LoginScreen> login;
    std::unique_ptr<CreditsScreen> credits;
    std::shared_ptr<Animation> loginScene;
    std::shared_ptr<Animation> creditsScene;
};

Scenes& scenes() {
    static Scenes instance;
    return instance;
}

void BM_CreditsFrameAllLettersInFlight(benchmark::State& state) {
    Scenes& s = scenes();
    for (auto _ : state) {
        s.creditsFrame();
    }
}
BENCHMARK(BM_CreditsFrameAllLettersInFlight)->Unit(benchmark::kMillisecond);

void BM_LoginFrame(benchmark::State& state) {
    Scenes& s = scenes();
    for (auto _ : state) {
        s.loginFrame();
    }
}
BENCHMARK(BM_LoginFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn

int main(int argc, char** argv) {
    quarn::runBenchmarks("bench_game", argc, argv);

    quarn::Scenes& s = quarn::scenes();
    quarn::FrameComparison c =
        quarn::compareFrames([&s] { s.creditsFrame(); }, [&s] { s.loginFrame(); });
    bool ok = c.meets(2.0, 8.0);
    std::printf("credits with %d letters in flight %.2f ms (fastest %.2f), login %.2f ms (fastest "
                "%.2f), ratio %.2f (limit 2), frame limit 8 ms: %s\n",
                s.letters, c.subject.median, c.subject.fastest, c.reference.median,
                c.reference.fastest, c.ratio, ok ? "PASS" : "FAIL");
    const bool viewOk = quarn::dungeonViewVerdict();
    const bool editorOk = quarn::editorVerdict();
    const bool screenOk = quarn::gameScreenVerdict();
    const bool casesOk = quarn::Goals::exitStatus() == 0;
    return ok && viewOk && editorOk && screenOk && casesOk ? 0 : 1;
}
