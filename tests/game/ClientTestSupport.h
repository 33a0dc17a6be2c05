#pragma once

#include "animations/GameAnimation.h"
#include "application/Client.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "gfx/Sequencer.h"
#include "screens/GameScreen.h"
#include "states/WaitForInputState.h"
#include "support/TempDir.h"
#include "support/game/LevelPicture.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quarn::test {

// The application with its requests and music recorded instead of sent and played.
class RecordingApplication : public Client {
public:
    explicit RecordingApplication(const std::vector<std::string>& arguments = {"-dynamic"},
                                  int screenWidth = 1280, int screenHeight = 800)
        : Client(arguments, screenWidth, screenHeight, false) {}

    void connect() override { calls.push_back("connect"); }
    void disconnect() override { calls.push_back("disconnect"); }
    void SesLogout() override { calls.push_back("SesLogout"); }
    void HeroLoad() override { calls.push_back("HeroLoad"); }
    void HeroSave(bool ignoreAck) override {
        calls.push_back(ignoreAck ? "HeroSave(true)" : "HeroSave(false)");
    }
    void HeroCreate() override { calls.push_back("HeroCreate"); }
    void HeroDelete() override { calls.push_back("HeroDelete"); }
    void TempDataSave() override { calls.push_back("TempDataSave"); }
    void ConfDataSave() override { calls.push_back("ConfDataSave"); }
    void UserChangePass() override { calls.push_back("UserChangePass"); }
    void UserDelete() override { calls.push_back("UserDelete"); }
    void Broadcast(const std::string& text) override { calls.push_back("Broadcast(" + text + ")"); }
    void HighscoreList() override { calls.push_back("HighscoreList"); }
    void MapDataLoad(const std::optional<std::string>&) override { calls.push_back("MapDataLoad"); }

    void setOffline(bool value) { offline = value; }
    // The recorded requests answer nothing, so the session is whatever the test says.
    bool hasSession() const override { return sessionOpen; }

    bool sessionOpen = true;

    std::vector<std::string> calls;
    std::set<int> playing;
    std::vector<int> closed;

protected:
    bool isMusicPlaying(int stream) override { return playing.count(stream) > 0; }
    void startMusic(int stream) override { playing.insert(stream); }
    void stopMusic(int stream) override { playing.erase(stream); }
    void closeMusic(int stream) override {
        playing.erase(stream);
        closed.push_back(stream);
    }
};

// The whole application offline with its window at the given size and its music silent: its
// console commands, screens and input are real.
class SilentApplication : public Client {
public:
    SilentApplication(int width, int height, int screenWidth = 1280, int screenHeight = 800)
        : Client({"-dynamic", "-w", std::to_string(width), "-h", std::to_string(height)},
                 screenWidth, screenHeight, false) {
        offline = true;
    }

    // The hero "Conan" at full health, the one in play, at (1, 2) of a bare lit room of 5 x 3
    // floor cells in which no cell has anything to say.
    static std::shared_ptr<Area> heroInBareRoom(std::shared_ptr<Player>& hero) {
        hero = Player::create();
        hero->setName("Conan");
        hero->setHealth(hero->getMaxHealth());
        Singletons::player = hero;
        auto level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        level->addCreature(hero, 1, 2);
        hero->setArea(level);
        level->fillShadows(1, 2, 30);
        return level;
    }

    // The game screen shown with the dungeon view on the level, waiting for the hero's input
    // and holding the focus.
    void enterDungeon(const std::shared_ptr<Area>& level) {
        std::lock_guard lock(Sequencer::sceneLock());
        auto& view = *Singletons::gameAnimation;
        view.setArea(level);
        getGameScreen()->setVisible(true);
        view.getStateMachine().setState(view.getWaitForInputState());
        view.getWaitForInputState()->proceed();
        requestFocus(Singletons::gameAnimation);
    }

protected:
    bool isMusicPlaying(int) override { return false; }
    void startMusic(int) override {}
    void stopMusic(int) override {}
    void closeMusic(int) override {}
};

// A fresh user folder as the base path, the registry cleared around each test.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearRegistry();
        Debugger::setBasePath(dir.path().string());
    }
    void TearDown() override {
        Debugger::setBasePath("");
        clearRegistry();
    }
    static void clearRegistry() {
        Singletons::client.reset();
        Singletons::keyConfig.reset();
        Singletons::player.reset();
        Singletons::king.reset();
        Singletons::combatLog.reset();
        Singletons::lootTips.reset();
        Singletons::console.reset();
        Singletons::tooltip.reset();
    }

    TempDir dir;
};

} // namespace quarn::test
