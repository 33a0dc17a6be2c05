// The console as a player meets it in the dungeon, driven end to end through the surface the
// window system hands its keys to: the chat key opens it without typing itself, a command is
// answered, the combat history held up with Shift goes away when the keys go to the console,
// and steps onto bare cells leave no blank log lines.
#include "ClientTestSupport.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "dungeons/Area.h"
#include "gfx/Sequencer.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "states/WaitForInputState.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

class ConsoleScene : public test::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        app = std::make_unique<test::SilentApplication>(960, 600);
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        std::shared_ptr<Player> hero;
        level = test::SilentApplication::heroInBareRoom(hero);
        app->enterDungeon(level);
        Singletons::combatLog->clear();
    }
    void TearDown() override {
        app.reset();
        ClientTest::TearDown();
    }

    // A key as the window system sends it: the press, then the character it types, if any;
    // a release names the key only.
    void press(int code, char32_t typed = KeyEvent::CHAR_UNDEFINED, int modifiers = 0) {
        KeyEvent down(KeyEvent::KEY_PRESSED, clock.now(), modifiers, code, typed);
        app->keyEvent(down);
        if (typed != KeyEvent::CHAR_UNDEFINED) {
            KeyEvent character(KeyEvent::KEY_TYPED, clock.now(), modifiers, KeyEvent::VK_UNDEFINED,
                               typed);
            app->keyEvent(character);
        }
    }
    void release(int code, int modifiers = 0) {
        KeyEvent up(KeyEvent::KEY_RELEASED, clock.now(), modifiers, code, KeyEvent::CHAR_UNDEFINED);
        app->keyEvent(up);
    }
    void type(const std::string& text) {
        for (char c : text) {
            const int code = c >= 'a' && c <= 'z' ? KeyEvent::VK_A + (c - 'a')
                             : c == '/'           ? KeyEvent::VK_SLASH
                                                  : KeyEvent::VK_SPACE;
            press(code, char32_t(c));
        }
    }
    int code(int action) const { return Singletons::keyConfig->getKeyCode(action); }
    // Frames of the render thread, until the hero's command is awaited again and the console
    // has come to rest.
    void settle() {
        auto& view = *Singletons::gameAnimation;
        for (int i = 0; i < 400; ++i) {
            clock.advance(20);
            app->getSequencer()->drawFrame();
            app->getSequencer()->takeFrame();
            std::lock_guard lock(Sequencer::sceneLock());
            // The console's slide (150 ms) ends too.
            if (i > 10 && view.getStateMachine().getState() == view.getWaitForInputState() &&
                view.getWaitForInputState()->getState() == WaitForInputState::READY &&
                !view.isWaitingForAnimation()) {
                return;
            }
        }
        ADD_FAILURE() << "the turn did not come back to the hero";
    }
    // What the player sees after a step of the script.
    void note(const std::string& title) {
        std::lock_guard lock(Sequencer::sceneLock());
        transcript += "== " + title + "\n";
        const auto lines = Singletons::combatLog->getLines();
        for (std::size_t i = logged; i < lines.size(); ++i) {
            transcript += "log: " + lines[i] + "\n";
        }
        logged = lines.size();
        const auto& console = *Singletons::console;
        const auto focus = app->getSequencer()->getFocusOwner();
        transcript += std::string("console ") + (console.isVisible() ? "open" : "closed") +
                      ", line \"" + console.getText().value_or("") + "\", history " +
                      (Singletons::combatLog->isHistoryShown() ? "shown" : "hidden") +
                      ", keys with the " +
                      (focus == Singletons::console         ? "console"
                       : focus == Singletons::gameAnimation ? "dungeon view"
                                                            : "something else") +
                      "\n";
    }

    ManualClock clock;
    std::unique_ptr<test::SilentApplication> app;
    std::shared_ptr<Area> level;
    std::string transcript;
    std::size_t logged = 0;
};

TEST_F(ConsoleScene, TheChatKeyACommandTheHeldHistoryAndQuietSteps) {
    constexpr int G = KeyEvent::VK_A + 6;
    const int shift = code(KeyDefines::SHIFT);

    press(G, U'g');
    note("G opens the console");
    EXPECT_EQ(Singletons::console->getText().value_or(""), "");
    type("/help");
    note("typing /help");
    EXPECT_EQ(Singletons::console->getText().value_or(""), "/help");
    press(KeyEvent::VK_ENTER, U'\n');
    settle();
    note("Enter");

    press(shift, KeyEvent::CHAR_UNDEFINED, InputEvent::SHIFT_DOWN_MASK);
    note("Shift held in the dungeon view");
    EXPECT_TRUE(Singletons::combatLog->isHistoryShown());
    press(G, U'G', InputEvent::SHIFT_DOWN_MASK);
    note("Shift+G opens the console over the history");
    EXPECT_TRUE(Singletons::combatLog->isHistoryShown());
    release(shift);
    note("Shift released in the console");
    EXPECT_FALSE(Singletons::combatLog->isHistoryShown());
    press(shift, KeyEvent::CHAR_UNDEFINED, InputEvent::SHIFT_DOWN_MASK);
    press(KeyEvent::VK_ESCAPE, 27, InputEvent::SHIFT_DOWN_MASK);
    settle();
    note("Escape gives the keys back with Shift held");
    release(shift);
    note("Shift released in the view");
    EXPECT_FALSE(Singletons::combatLog->isHistoryShown());
    press(shift, KeyEvent::CHAR_UNDEFINED, InputEvent::SHIFT_DOWN_MASK);
    note("Shift held in the view again");
    EXPECT_TRUE(Singletons::combatLog->isHistoryShown());
    release(shift);
    note("and released");

    for (int step = 0; step < 3; ++step) {
        press(code(KeyDefines::MOVE_E));
        settle();
    }
    note("three steps east onto bare cells");
    EXPECT_TRUE(Singletons::player->isAt(4, 2));

    std::lock_guard lock(Sequencer::sceneLock());
    for (const auto& line : Singletons::combatLog->getLines()) {
        EXPECT_FALSE(line.empty()) << "a blank line reached the log";
    }
    test::expectStoredText(transcript, "console-scene.txt");
}

} // namespace
} // namespace quarn
