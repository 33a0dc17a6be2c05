#pragma once

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "gfx/Sequencer.h"
#include "interfaces/ClientInterface.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

// Where the sound cues' paths end up in tests; a path counts as playing while it is listed in
// `stillPlaying`.
class RecordingOutput : public SoundDefines::Output {
public:
    bool isPlaying(const std::string& path) override {
        for (const auto& p : stillPlaying) {
            if (p == path) {
                return true;
            }
        }
        return false;
    }
    void play(const std::string& path) override { played.push_back(path); }

    std::vector<std::string> played;
    std::vector<std::string> stillPlaying;
};

// Clears the registry before and after each test, with a temporary base path and the debug log
// captured in a file so tests can read what was logged.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearRegistry();
        dir = std::filesystem::temp_directory_path() /
              ("quarn-game-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Debugger::setBasePath(dir.string());
        logFile = (dir / "log.txt").string();
        Debugger::setDebugLevel(Debugger::DEBUG);
        Debugger::setOutputStream(logFile);
        client = std::make_shared<RecordingClient>();
        Singletons::client = client;
        combatLog = std::make_shared<CombatLogAnimation>(0, 0, 940);
        Singletons::combatLog = combatLog;
        output = std::make_shared<RecordingOutput>();
        SoundDefines::setOutput(output);
    }

    void TearDown() override {
        Debugger::closeOutputStream();
        Debugger::setDebugLevel(Debugger::ERROR);
        Debugger::setBasePath("");
        SoundDefines::setOutput(nullptr);
        clearRegistry();
        std::filesystem::remove_all(dir);
    }

    static void clearRegistry() {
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

    std::string logText() const {
        Debugger::getOutputStream().flush();
        std::ifstream in(logFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static int count(const std::string& text, const std::string& needle) {
        int n = 0;
        for (auto at = text.find(needle); at != std::string::npos;
             at = text.find(needle, at + needle.size())) {
            ++n;
        }
        return n;
    }

    std::filesystem::path dir;
    std::string logFile;
    std::shared_ptr<RecordingClient> client;
    std::shared_ptr<CombatLogAnimation> combatLog;
    std::shared_ptr<RecordingOutput> output;
};

} // namespace quarn::test
