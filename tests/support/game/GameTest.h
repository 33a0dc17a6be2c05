#pragma once

#include "support/TempDir.h"
#include "support/game/CombatLogRecorder.h"
#include "support/game/FakeGameAnimation.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/SoundCueRecorder.h"

#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "gfx/Sequencer.h"
#include "interfaces/ClientInterface.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// An application that records the command codes, picture reports and focus requests it is
// given; with a surface set it hands the focus requests on, as the real one does.
class RecordingClient : public ClientInterface {
public:
    bool useLocalServerList() override { return false; }
    void imageLoaded(int index) override { images.push_back(index); }
    void buttonPressed(int code) override { codes.push_back(code); }
    void requestFocus(const std::shared_ptr<Animation>& node) override {
        focusRequests.push_back(node);
        if (surface) {
            surface->requestFocus(node);
        }
    }
    void forwardFocusTo(const std::shared_ptr<Animation>&) override {}
    bool isOffline() override { return true; }

    std::vector<int> codes;
    std::vector<int> images;
    std::vector<std::shared_ptr<Animation>> focusRequests;
    Sequencer* surface = nullptr;
};

// The ground every game test stands on:
// - a fresh temporary base path (`dir`), removed afterwards;
// - a registry with nothing in it but a recording application (`client`), a default profile
//   (`keyConfig`) and the recording combat log (`combatLog`);
// - the sound cues recorded (`output`) and the debug log captured at the debug level;
// - the shared random source started from a seed that is printed when the test fails
//   (QUARN_SEED=<seed> repeats it), and the hero's appearance masks already made.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties every slot of the registry.
    static void clearRegistry();
    // Registers a fake dungeon view and returns it.
    std::shared_ptr<FakeGameAnimation> installDungeonView();
    // Drops every picture of the built game folder from the picture cache, so that a test that
    // read the real sheets leaves none behind for the later tests, which paint their own under
    // the same names.
    static void unloadGameFolderPictures();
    // Writes a picture of the current tile set under the test's base folder, each pixel
    // painted by paint(x, y), and drops any cached picture of that name.
    void writeSheet(const char* name, int width, int height,
                    const std::function<std::uint32_t(int, int)>& paint);

    // Everything logged so far.
    std::string logText() const;
    // The logged lines that contain the text.
    std::vector<std::string> logLines(const std::string& part) const;
    // How often the needle occurs in the text.
    static int count(const std::string& text, const std::string& needle);

    std::unique_ptr<TempDir> baseDir;
    std::filesystem::path dir;
    std::string logFile;
    std::uint64_t seed = 0;
    std::shared_ptr<RecordingClient> client;
    std::shared_ptr<KeyConfig> keyConfig;
    std::shared_ptr<CombatLogRecorder> combatLog;
    std::shared_ptr<SoundCueRecorder> output;

private:
    // The sheets writeSheet put in the image cache, dropped again when the test ends.
    std::vector<std::string> writtenSheets;
};

// The fixture's earlier name.
class RegistryTest : public GameTest {};

} // namespace quarn::test
