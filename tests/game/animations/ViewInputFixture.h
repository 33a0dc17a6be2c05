#pragma once

#include "animations/GameAnimation.h"
#include "animations/TargetingCursor.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// The dungeon view on an open lit level of 21 x 21 cells with the hero in its middle (10, 10),
// its turn loop waiting for the hero's command.
class ViewInputTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        view = installDungeonView();
        level = levelOf(std::vector<std::string>(21, std::string(21, '.')));
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 10, 10);
        hero->setArea(level);
        Singletons::player = hero;
        view->setArea(level);
        level->fillShadows(10, 10, 30); // the whole level in the light
        wait = view->getWaitForInputState();
        process = view->getProcessInputState();
        loop = view->getCreatureLoopState();
        view->getStateMachine().setState(wait);
        wait->proceed(); // READY: the hero's command is awaited
        combatLog->takePlainLines();
        output->take();
    }
    void TearDown() override {
        Singletons::player.reset();
        GameTest::TearDown();
    }

    static KeyEvent press(int code, char32_t ch = KeyEvent::CHAR_UNDEFINED) {
        return KeyEvent(KeyEvent::KEY_PRESSED, 0, 0, code, ch);
    }
    static KeyEvent release(int code) {
        return KeyEvent(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
    }
    // A press from the keyboard; returns whether the view consumed it.
    bool key(int code, char32_t ch = KeyEvent::CHAR_UNDEFINED) {
        KeyEvent event = press(code, ch);
        view->handleKeyEvent(event);
        return event.isConsumed();
    }
    void up(int code) {
        KeyEvent event = release(code);
        view->handleKeyEvent(event);
    }

    std::shared_ptr<TestCreature> addCreature(int x, int y, bool hostile,
                                              const std::string& name = "Orc") {
        auto c = std::make_shared<TestCreature>(name);
        c->setHealth(c->getMaxHealth());
        c->setHostile(hostile);
        level->addCreature(c, x, y);
        return c;
    }

    TargetingCursor& cursor() { return *view->getTargetingCursor(); }
    // The request the turn loop got, IDLE for none.
    int request() const { return process->getState(); }

    std::shared_ptr<FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    // The view's own turn states.
    WaitForInputState* wait = nullptr;
    ProcessInputState* process = nullptr;
    CreatureLoopState* loop = nullptr;
};

} // namespace quarn::test
