// The raised console as the game screen lays it out at both tile sizes: the field and its
// language boxes keep off the combat log's lines, the held history's included, and off each
// other, and a line longer than the field scrolls inside it.
#include "ShippedImages.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "gfx/Sequencer.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/PictureColumns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::differIn;
using test::RecordingApplication;

struct Box {
    std::string name;
    int x, y, w, h;
    bool meets(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

Box boxOf(const std::string& name, const Animation& node) {
    return {name, node.getAbsoluteX(), node.getAbsoluteY(), node.getWidth(), node.getHeight()};
}

std::shared_ptr<Image> look(Animation& node) {
    auto image = Image::create(node.getWidth(), node.getHeight());
    Graphics g(image);
    node.update(g);
    g.release();
    return image;
}

class ConsoleLayoutTest : public test::ShippedImagesTest {};

TEST_F(ConsoleLayoutTest, TheRaisedConsoleKeepsOffTheLogAndTheLongLineScrollsInTheField) {
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        clearRegistry();
        ManualClock clock;
        RecordingApplication app({"-dynamic", "-w", std::to_string(w), "-h", std::to_string(h)},
                                 1920, 1080);
        std::lock_guard lock(Sequencer::sceneLock());
        auto& console = *Singletons::console;
        auto& log = *Singletons::combatLog;
        for (int i = 0; i < 40; ++i) {
            log.println("Line " + std::to_string(i) + " of the fight.");
        }
        const int logY = log.getY();
        log.showHistory();
        console.show();
        clock.advance(ConsoleAnimation::SLIDE_TIME + 50);
        console.getMover().update(Clock::millis());
        ASSERT_EQ(console.getY(), h - ConsoleAnimation::getBottomOffset());

        std::vector<Box> parts{boxOf("field", console), boxOf("common", *console.getCommonBox()),
                               boxOf("orcish", *console.getOrcishBox()),
                               boxOf("demonic", *console.getDemonicBox())};
        for (const Box& part : parts) {
            EXPECT_GT(part.w, 0);
            EXPECT_GT(part.h, 0);
        }
        // The boxes stand on the field's right end, side by side.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(parts[i].meets(parts[j])) << parts[i].name << " and " << parts[j].name;
            }
        }
        for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
            const auto& label = log.getLabel(i);
            ASSERT_TRUE(label->isVisible());
            ASSERT_TRUE(label->getText().has_value()) << i;
            const Box line = boxOf("log line " + std::to_string(i), *label);
            EXPECT_GE(line.y, 0) << "the history's line " << i << " leaves the window";
            for (const Box& part : parts) {
                EXPECT_FALSE(line.meets(part)) << line.name << " under the console's " << part.name;
            }
        }

        // A line longer than the field: all of it is taken, and its end with the caret shows
        // left of the language boxes, none of it under them.
        const auto empty = look(console);
        std::string line;
        for (int i = 0; i < 12; ++i) {
            line += "a long chat line ";
        }
        for (char c : line) {
            KeyEvent typed(KeyEvent::KEY_TYPED, 0, 0, KeyEvent::VK_UNDEFINED, char32_t(c));
            console.handleKeyEvent(typed);
        }
        EXPECT_EQ(console.getText(), line);
        const auto typedLook = look(console);
        const int boxesFrom = console.getCommonBox()->getX();
        EXPECT_FALSE(differIn(*empty, *typedLook, boxesFrom, console.getWidth()))
            << "text under the language boxes";
        EXPECT_TRUE(differIn(*empty, *typedLook, boxesFrom - 20, boxesFrom))
            << "the line's end is not in view";
        // Home brings its start back into view.
        KeyEvent home(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_HOME, KeyEvent::CHAR_UNDEFINED);
        console.handleKeyEvent(home);
        const auto startLook = look(console);
        EXPECT_TRUE(differIn(*typedLook, *startLook, 0, boxesFrom));
        EXPECT_FALSE(differIn(*empty, *startLook, boxesFrom, console.getWidth()));

        console.hideAtOnce();
        EXPECT_EQ(log.getY(), logY) << "the log goes back down with the console";
    }
}

} // namespace
} // namespace quarn
