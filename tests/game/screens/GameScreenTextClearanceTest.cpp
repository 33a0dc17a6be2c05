// The game screen's text as a player meets it at both tile sizes, driven through the window
// system's keys and the render thread's frames: the combat log's lines, with the history held,
// with the log lifted over the raised console, or both, stand clear of the hotkey bar, of the
// dialogue window's pages (a tutorial page, Death's speech) and of the status lines beside its
// newest lines; a long line is cut short of the experience line.
#include "game/ClientTestSupport.h"
#include "game/ShippedImages.h"

#include "animations/ActionBarAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/StatusAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "gfx/FontManager.h"
#include "gfx/Sequencer.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "states/WaitForInputState.h"
#include "support/game/LevelPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The last line "/edit help" prints: wider than the room the experience line leaves it.
constexpr const char* LAST_EDIT_HELP_LINE =
    "$7/edit save$0 saves the map on your computer (or uploads it to a server if playing "
    "online).";

struct Box {
    std::string name;
    int x, y, w, h;
    bool meets(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    int right() const { return x + w; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.name << " [" << b.x << "," << b.y << " " << b.w << "x" << b.h << "]";
}

Box boxOf(const std::string& name, const Animation& node) {
    return {name, node.getAbsoluteX(), node.getAbsoluteY(), node.getWidth(), node.getHeight()};
}

// The rows a log line's text takes across its whole width: the labels are taller than the
// log's pitch and draw their text centred, and the lines, a pitch apart, do not draw over each
// other.
Box bandOf(const std::string& name, const LabelAnimation& label) {
    const int height = FontManager::getMaxHeight(label.getFont());
    return {name, label.getAbsoluteX(), label.getAbsoluteY() + (label.getHeight() - height) / 2,
            label.getWidth(), std::min(height, CombatLogAnimation::getLineOffset())};
}

// Where a right-aligned label's text is drawn (a pixel in from its right edge), measured here.
Box textOf(const std::string& name, const LabelAnimation& label) {
    const std::string shown = LabelAnimation::getShadowString(label.getText().value_or(""));
    const int width = FontManager::getStringWidth(label.getFont(), shown);
    const int height = FontManager::getMaxHeight(label.getFont());
    return {name, label.getAbsoluteX() + label.getWidth() - 1 - width,
            label.getAbsoluteY() + (label.getHeight() - height) / 2, width, height};
}

class GameScreenTextClearance : public test::ShippedImagesTest {
protected:
    void TearDown() override {
        app.reset();
        ImageDefines::setTileSize(32);
        ShippedImagesTest::TearDown();
    }

    // The dungeon view at the window size, keys with it, a log longer than its labels.
    void start(int w, int h) {
        app.reset();
        clearRegistry();
        app = std::make_unique<test::SilentApplication>(w, h, 1920, 1080);
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        // Every page but the first was seen: Enter on it closes the window.
        Singletons::keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK &
                                            ~TutorialDefines::INTRO_PAGE_1);
        level = test::SilentApplication::heroInBareRoom(hero);
        app->enterDungeon(level);
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::combatLog->clear();
        for (int i = 0; i < 40; ++i) {
            Singletons::combatLog->println("Line " + std::to_string(i) + " of the fight.");
        }
    }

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
    void holdShift() {
        press(code(KeyDefines::SHIFT), KeyEvent::CHAR_UNDEFINED, InputEvent::SHIFT_DOWN_MASK);
    }
    void openConsole(int modifiers = 0) {
        press(KeyEvent::VK_A + 6, modifiers ? U'G' : U'g', modifiers);
    }
    void type(const std::string& text) {
        for (char c : text) {
            const int key = c >= 'a' && c <= 'z' ? KeyEvent::VK_A + (c - 'a')
                            : c == '/'           ? KeyEvent::VK_SLASH
                                                 : KeyEvent::VK_SPACE;
            press(key, char32_t(c));
        }
    }
    int code(int action) const { return Singletons::keyConfig->getKeyCode(action); }
    // Frames of the render thread for 600 ms: slides and bounces come to rest.
    void frames() {
        for (int i = 0; i < 15; ++i) {
            clock.advance(40);
            app->getSequencer()->drawFrame();
            app->getSequencer()->takeFrame();
        }
    }

    // The log's lines the player sees, in the window's coordinates.
    std::vector<Box> shownLines() const {
        const auto& log = *Singletons::combatLog;
        std::vector<Box> lines;
        for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
            const auto& label = *log.getLabel(i);
            const bool inHistory = i < CombatLogAnimation::LINES - CombatLogAnimation::SHOWN;
            if (!log.isVisible() || !label.isVisible() || label.getText().value_or("").empty() ||
                (inHistory && !log.getHistoryLayer()->isVisible())) {
                continue;
            }
            lines.push_back(bandOf("log line " + std::to_string(i), label));
        }
        return lines;
    }
    // What else shows where the log's lines are.
    std::vector<Box> otherBlocks() const {
        std::vector<Box> blocks;
        const auto& view = *Singletons::gameAnimation;
        if (view.getActionBar()->isVisible()) {
            blocks.push_back(boxOf("hotkey bar", *view.getActionBar()));
        }
        if (view.getDialogueAnimation()->isVisible()) {
            blocks.push_back(boxOf("dialogue page", *view.getDialogueAnimation()));
        }
        const auto& screen = *app->getGameScreen();
        for (const auto& [name, status] : {std::pair{"hunger line", screen.getHungerLevel()},
                                           std::pair{"thirst line", screen.getThirstLevel()},
                                           std::pair{"experience line", screen.getExperience()}}) {
            if (status->isVisible() && !status->getText().value_or("").empty()) {
                blocks.push_back(textOf(name, *status));
            }
        }
        const auto& console = *Singletons::console;
        if (console.isVisible()) {
            blocks.push_back(boxOf("console", console));
        }
        return blocks;
    }
    void expectClear(const std::string& when) {
        SCOPED_TRACE(when);
        const auto blocks = otherBlocks();
        for (const Box& line : shownLines()) {
            for (const Box& block : blocks) {
                EXPECT_FALSE(line.meets(block)) << line << " over the " << block;
            }
        }
    }
    int shownCount() const { return int(shownLines().size()); }

    ManualClock clock;
    std::unique_ptr<test::SilentApplication> app;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
};

const std::vector<std::pair<int, int>> WINDOWS = {{1280, 800}, {1440, 900}};

TEST_F(GameScreenTextClearance, TheHeldHistoryKeepsOffTheHotkeyBarAndKeepsItsLines) {
    for (const auto& [w, h] : WINDOWS) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        start(w, h);
        holdShift();
        frames();
        std::lock_guard lock(Sequencer::sceneLock());
        ASSERT_TRUE(Singletons::combatLog->isHistoryShown());
        ASSERT_TRUE(Singletons::gameAnimation->getActionBar()->isVisible());
        expectClear("the hotkey bar at its place");
        // The bar lies beside the lines, not across them: every line still shows.
        EXPECT_EQ(shownCount(), CombatLogAnimation::LINES);
    }
}

TEST_F(GameScreenTextClearance, TheHistoryAndTheLiftedLogGiveWayToAnOpenPageAndComeBack) {
    struct Case {
        const char* name;
        bool console;
        bool history;
        int page;
    };
    const Case cases[] = {
        {"the held history over a tutorial page", false, true, TutorialDefines::INTRO_PAGE_1},
        {"the lifted log over a tutorial page", true, false, TutorialDefines::INTRO_PAGE_1},
        {"the lifted log and its history over a tutorial page", true, true,
         TutorialDefines::INTRO_PAGE_1},
        {"the held history over Death's page", false, true, TutorialDefines::FACE_OF_DEATH},
    };
    for (const auto& [w, h] : WINDOWS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ": " + c.name);
            start(w, h);
            if (c.page == TutorialDefines::FACE_OF_DEATH) {
                // The hero dies: the next frame opens Death's page.
                std::lock_guard lock(Sequencer::sceneLock());
                hero->adjustHealth(-hero->getHealth());
            } else {
                std::lock_guard lock(Sequencer::sceneLock());
                Singletons::gameAnimation->showTutorial(c.page);
            }
            frames();
            if (c.history) {
                holdShift();
            }
            if (c.console) {
                openConsole(c.history ? InputEvent::SHIFT_DOWN_MASK : 0);
            }
            frames();
            {
                std::lock_guard lock(Sequencer::sceneLock());
                const auto& page = *Singletons::gameAnimation->getDialogueAnimation();
                ASSERT_TRUE(page.isVisible());
                ASSERT_EQ(page.getTutorial(), c.page);
                ASSERT_EQ(Singletons::combatLog->isHistoryShown(), c.history);
                ASSERT_EQ(Singletons::console->isVisible(), c.console);
                expectClear("the page open");
                if (!c.console) {
                    EXPECT_TRUE(
                        Singletons::combatLog->getLabel(CombatLogAnimation::LINES - 1)->isVisible())
                        << "the newest line stands below the page";
                }
            }
            if (c.page == TutorialDefines::FACE_OF_DEATH) {
                continue;
            }
            // The page closes (Enter; the console first gives the keys back): every line of
            // the log shows again, clear of what stays.
            if (c.console) {
                press(KeyEvent::VK_ESCAPE, 27, c.history ? InputEvent::SHIFT_DOWN_MASK : 0);
                frames();
                if (c.history) {
                    holdShift();
                }
            }
            press(KeyEvent::VK_ENTER, U'\n', c.history ? InputEvent::SHIFT_DOWN_MASK : 0);
            frames();
            // The keys coming back to the view put the history away; Shift shows it again.
            if (c.history) {
                holdShift();
                frames();
            }
            std::lock_guard lock(Sequencer::sceneLock());
            ASSERT_FALSE(Singletons::gameAnimation->getDialogueAnimation()->isVisible());
            expectClear("the page closed");
            EXPECT_EQ(shownCount(),
                      c.history ? CombatLogAnimation::LINES : CombatLogAnimation::SHOWN);
        }
    }
}

TEST_F(GameScreenTextClearance, TheLastLineOfEditHelpIsCutShortOfTheExperienceLine) {
    for (const auto& [w, h] : WINDOWS) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        start(w, h);
        openConsole();
        type("/edit help");
        press(KeyEvent::VK_ENTER, U'\n');
        frames();
        std::lock_guard lock(Sequencer::sceneLock());
        const auto& log = *Singletons::combatLog;
        ASSERT_FALSE(Singletons::console->isVisible());
        const auto& newest = *log.getLabel(CombatLogAnimation::LINES - 1);
        ASSERT_EQ(newest.getText(), std::string(LAST_EDIT_HELP_LINE));
        const auto& experience = *app->getGameScreen()->getExperience();
        ASSERT_TRUE(experience.getText().has_value());
        const Box line = bandOf("the newest line", newest);
        const Box status = textOf("the experience line", experience);
        // The line would reach under the experience line at the log's full width.
        ASSERT_GT(log.getAbsoluteX() + log.getWidth(), status.x);
        EXPECT_TRUE(newest.isVisible()) << "cut, not dropped";
        EXPECT_GT(line.w, log.getWidth() / 2);
        EXPECT_FALSE(line.meets(status)) << line << " over " << status;
        // The line above, beside the shorter thirst line, is cut only there: the experience
        // line is a row below it.
        const auto& above = *log.getLabel(CombatLogAnimation::LINES - 2);
        ASSERT_TRUE(above.isVisible());
        EXPECT_GT(bandOf("the line above", above).right(), status.x);
        expectClear("the help printed");
    }
}

} // namespace
} // namespace quarn
