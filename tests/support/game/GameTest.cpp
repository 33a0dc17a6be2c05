/*
 * Builds the process-wide state that a game test runs against and takes it down again, so that
 * tests sharing one program don't see each other's leftovers. SetUp empties the registry, seeds
 * the shared random source, points the debugger into a temporary folder and fills some registry
 * slots with recording objects that the fixture also keeps. The test then plays against the
 * registry and reads the results through the fixture's members and the log helpers. TearDown
 * undoes this in an order that matters for files and caches.
 */
#include "support/game/GameTest.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace quarn::test {

namespace {

// The seed is read as decimal; text that doesn't start with a number parses to 0, and that becomes
// the seed. Without the variable the clock gives each run a different one.
std::uint64_t chooseSeed() {
    if (const char* fixed = std::getenv("QUARN_SEED")) {
        return std::strtoull(fixed, nullptr, 10);
    }
    return static_cast<std::uint64_t>(Clock::millis());
}

} // namespace

void GameTest::SetUp() {
    clearRegistry();
    Random::setSource(nullptr);
    seed = chooseSeed();
    Random::setSeed(seed);
    // The appearance masks are made at their first use; made here, they never take draws from
    // a test's script.
    Player::getKnowledgeMask(Player::Appearance::AMULETS);
    baseDir = std::make_unique<TempDir>();
    dir = baseDir->path();
    Debugger::setBasePath(dir.string());
    logFile = (dir / "log.txt").string();
    Debugger::setDebugLevel(Debugger::DEBUG);
    Debugger::setOutputStream(logFile);
    // Registry and fixture share this one object, so whatever the game reports through the
    // registry can be read from the member afterwards.
    client = std::make_shared<RecordingClient>();
    Singletons::client = client;
    keyConfig = std::make_shared<KeyConfig>();
    Singletons::keyConfig = keyConfig;
    combatLog = CombatLogRecorder::make();
    Singletons::combatLog = combatLog;
    output = std::make_shared<SoundCueRecorder>();
    SoundDefines::setOutput(output);
}

void GameTest::TearDown() {
    if (HasFailure()) {
        std::cout << "Random seed of this test: " << seed << " (QUARN_SEED=" << seed
                  << " repeats it)\n";
    }
    Random::setSource(nullptr);
    // The log file lies inside the temporary folder, so the stream is closed before baseDir is
    // reset at the end.
    Debugger::closeOutputStream();
    Debugger::setDebugLevel(Debugger::ERROR);
    Debugger::setBasePath("");
    SoundDefines::setOutput(nullptr);
    clearRegistry();
    // A sheet written for this test stays cached under the game's own name; the next test in
    // the same program must load the real picture again.
    for (const std::string& path : writtenSheets) {
        ImageManager::unloadManagedImage(path);
    }
    writtenSheets.clear();
    baseDir.reset();
}

// Drops the registry's own references; an object that a test or the fixture still holds lives on.
void GameTest::clearRegistry() {
    Singletons::client.reset();
    Singletons::keyConfig.reset();
    Singletons::player.reset();
    Singletons::king.reset();
    Singletons::trainer.reset();
    Singletons::gameAnimation.reset();
    Singletons::townAnimation.reset();
    Singletons::editorAnimation.reset();
    Singletons::combatLog.reset();
    Singletons::lootTips.reset();
    Singletons::console.reset();
    Singletons::tooltip.reset();
}

void GameTest::unloadGameFolderPictures() {
    const std::filesystem::path images = std::filesystem::path(QUARN_CLIENT_DIR) / "images";
    std::error_code ec;
    // With the error code given, a missing folder makes an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(images, ec)) {
        if (entry.is_regular_file()) {
            // A file at images/a/b.png below the client folder is unloaded as "images/a/b.png".
            ImageManager::unloadManagedImage(
                "images/" + std::filesystem::relative(entry.path(), images).string());
        }
    }
}

void GameTest::writeSheet(const char* name, int width, int height,
                          const std::function<std::uint32_t(int, int)>& paint) {
    const std::string path = *ImageDefines::getImagePath(name);
    ImageManager::unloadManagedImage(path);
    // Noted before anything is written, so TearDown unloads the path even if saving fails.
    writtenSheets.push_back(path);
    auto image = Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setRGB(x, y, paint(x, y));
        }
    }
    std::filesystem::create_directories((dir / path).parent_path());
    // A failed save ends this helper but not the test that called it.
    ASSERT_TRUE(image->savePng((dir / path).string()));
}

std::shared_ptr<FakeGameAnimation> GameTest::installDungeonView() {
    auto view = std::make_shared<FakeGameAnimation>();
    Singletons::gameAnimation = view;
    return view;
}

std::string GameTest::logText() const {
    // The file is read back through a separate stream, which can't see text still buffered in the
    // debugger's.
    Debugger::getOutputStream().flush();
    std::ifstream in(logFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> GameTest::logLines(const std::string& part) const {
    std::vector<std::string> found;
    std::stringstream all(logText());
    for (std::string line; std::getline(all, line);) {
        if (line.find(part) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// Counts matches that don't overlap: "aa" occurs once in "aaa". The needle must not be empty, as
// the search moves on by its length.
int GameTest::count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++n;
    }
    return n;
}

} // namespace quarn::test
