/*
 * Checks the combat log as a window onto its stored lines: which ones the labels show, how keys
 * scroll them, what println, reprintln and clear do, and how the lines lie around the history
 * layer and a block in their way. Each test builds its own log, acts on it and compares the
 * offset, the stored lines or the labels. The offset counts lines back from the newest, and label
 * 25 is the bottom one. The tile size is static state, so the tests that measure pixels set it
 * before they build a log.
 */
#include "animations/CombatLogAnimation.h"
#include "defines/ImageDefines.h"
#include "defines/KeyDefines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Text = std::optional<std::string>;

std::string line(int n) {
    return "line " + std::to_string(n);
}

// Fills the log with "line 1" ... "line n".
void printLines(CombatLogAnimation& log, int n) {
    for (int i = 1; i <= n; ++i) {
        log.println(line(i));
    }
}

enum class Op { Up, Down, Left, Right, PageUp, PageDown, Home, End, Print };

void apply(CombatLogAnimation& log, Op op, int& printed) {
    switch (op) {
    case Op::Up:
        log.handleKeyUp();
        break;
    case Op::Down:
        log.handleKeyDown();
        break;
    case Op::Left:
        log.handleKeyLeft();
        break;
    case Op::Right:
        log.handleKeyRight();
        break;
    case Op::PageUp:
        log.handlePageUp();
        break;
    case Op::PageDown:
        log.handlePageDown();
        break;
    case Op::Home:
        log.handleHomeKey();
        break;
    case Op::End:
        log.handleEndKey();
        break;
    case Op::Print:
        log.println(line(++printed));
        break;
    }
}

// One row of the scrolling table: printed lines go in before the ops run, and size, bottom and top
// are checked once after the last op. An empty Text means the label holds no text at all, which is
// not the same as an empty string.
struct ScrollCase {
    const char* name;
    int printed;
    std::vector<Op> ops;
    std::vector<int> offsets; // after each op
    int size;
    Text bottom; // label 25 at the end
    Text top;    // label 0 at the end
};

TEST(CombatLogAnimationTest, ScrollingKeepsWithinTheLinesHeld) {
    using enum Op;
    const std::vector<ScrollCase> cases = {
        {"fresh log", 0, {Up, Home, End}, {0, 0, 0}, 0, std::nullopt, std::nullopt},
        {"one line", 1, {}, {}, 1, line(1), std::nullopt},
        {"26 lines", 26, {Up, PageUp, Home, Down}, {0, 0, 0, 0}, 26, line(26), line(1)},
        {"27 lines", 27, {Up, Up}, {1, 1}, 27, line(26), line(1)},
        {"200 lines home", 200, {Home}, {174}, 200, line(26), line(1)},
        {"200 lines page up",
         200,
         {PageUp, PageUp, PageUp, PageUp, PageUp, PageUp, PageUp, PageUp},
         {25, 50, 75, 100, 125, 150, 174, 174},
         200,
         line(26),
         line(1)},
        {"page down and down stop at the newest",
         200,
         {PageUp, PageDown, PageDown, Up, Down, Down},
         {25, 0, 0, 1, 0, 0},
         200,
         line(200),
         line(175)},
        {"page down from near the newest",
         200,
         {Up, Up, PageDown},
         {1, 2, 0},
         200,
         line(200),
         line(175)},
        {"end from the oldest page", 200, {Home, End}, {174, 0}, 200, line(200), line(175)},
        {"no sideways scrolling", 200, {Up, Left, Right}, {1, 1, 1}, 200, line(199), line(174)},
        {"the 201st drops the first", 201, {Home}, {174}, 200, line(27), line(2)},
        {"a new line keeps the distance from the newest",
         40,
         {Up, Up, Up, Up, Up, Print},
         {1, 2, 3, 4, 5, 5},
         41,
         line(36),
         line(11)},
    };
    ImageDefines::setTileSize(32);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatLogAnimation log(0, 0, 940);
        printLines(log, c.printed);
        int printed = c.printed;
        ASSERT_EQ(c.ops.size(), c.offsets.size());
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            apply(log, c.ops[i], printed);
            EXPECT_EQ(log.getOffset(), c.offsets[i]) << "after op " << i;
        }
        EXPECT_EQ(int(log.getLines().size()), c.size);
        EXPECT_EQ(log.getLabel(25)->getText(), c.bottom);
        EXPECT_EQ(log.getLabel(0)->getText(), c.top);
    }
}

// Shift with a move key: the game view and the town both scroll the log this way.
TEST(CombatLogAnimationTest, MoveKeysScrollTheLogAsTheirDirectionSays) {
    using K = KeyDefines;
    // N and S move one line, NE and SE a page of 25, NW goes to the oldest page and SW to the
    // newest line: 2 + 25 = 27, then 26, then 26 - 25 = 1. E, W and a code that is no move, here
    // ALT, leave the offset alone.
    const std::vector<int> moves = {K::MOVE_N,  K::MOVE_N, K::MOVE_NE, K::MOVE_S,  K::MOVE_SE,
                                    K::MOVE_NW, K::MOVE_E, K::MOVE_W,  K::MOVE_SW, K::ALT};
    const std::vector<int> offsets = {1, 2, 27, 26, 1, 174, 174, 174, 0, 0};
    ImageDefines::setTileSize(32);
    CombatLogAnimation log(0, 0, 940);
    printLines(log, 200);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        log.scrollByMoveAction(moves[i]);
        EXPECT_EQ(log.getOffset(), offsets[i]) << "after move " << i;
    }
}

TEST(CombatLogAnimationTest, LabelsShowConsecutiveLinesUpFromTheOffset) {
    CombatLogAnimation log(0, 0, 940);
    printLines(log, 40);
    log.handleKeyUp();
    log.handleKeyUp();
    for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
        EXPECT_EQ(log.getLabel(25 - i)->getText(), Text(line(38 - i))) << "label " << 25 - i;
    }
}

TEST(CombatLogAnimationTest, AMissingTextTakesAPlaceAsAnEmptyLine) {
    CombatLogAnimation log(0, 0, 940);
    log.println("first");
    log.println(std::nullopt);
    EXPECT_EQ(log.getLines(), (std::vector<std::string>{"first", ""}));
    // Text("") stands for a stored line that is empty, std::nullopt for a label that no line has
    // reached yet.
    EXPECT_EQ(log.getLabel(25)->getText(), Text(""));
    EXPECT_EQ(log.getLabel(24)->getText(), Text("first"));
    EXPECT_EQ(log.getLabel(23)->getText(), std::nullopt);
}

TEST(CombatLogAnimationTest, ReprintShowsAtOnceOnlyAtTheNewestLine) {
    CombatLogAnimation log(0, 0, 940);
    printLines(log, 30);
    log.reprintln("changed");
    EXPECT_EQ(log.getLabel(25)->getText(), Text("changed"));
    EXPECT_EQ(log.getLines().back(), "changed");

    log.handleKeyUp();
    log.reprintln("again");
    EXPECT_EQ(log.getLabel(25)->getText(), Text(line(29))) << "scrolled back: no label changes";
    EXPECT_EQ(log.getLabel(24)->getText(), Text(line(28)));
    log.handleEndKey();
    EXPECT_EQ(log.getLabel(25)->getText(), Text("again"));
    EXPECT_EQ(log.getLines().size(), 30u);
}

TEST(CombatLogAnimationTest, ReprintOnAnEmptyLogAddsNothing) {
    CombatLogAnimation log(0, 0, 940);
    log.reprintln("lost");
    EXPECT_TRUE(log.getLines().empty());
    EXPECT_EQ(log.getLabel(25)->getText(), std::nullopt);
    log.println("kept");
    EXPECT_EQ(log.getLines(), std::vector<std::string>{"kept"});
}

// The page up first brings the offset to 25, so the later 0 shows that clear resets the scroll
// too. Whether the history is open is a separate state that clear leaves alone.
TEST(CombatLogAnimationTest, ClearEmptiesEverythingButLeavesTheHistoryShown) {
    CombatLogAnimation log(0, 0, 940);
    printLines(log, 60);
    log.handlePageUp();
    log.showHistory();
    log.clear();
    EXPECT_EQ(log.getOffset(), 0);
    EXPECT_TRUE(log.getLines().empty());
    EXPECT_TRUE(log.isHistoryShown());
    EXPECT_TRUE(log.getHistoryLayer()->isVisible());
    for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
        EXPECT_EQ(log.getLabel(i)->getText(), std::nullopt) << "label " << i;
    }
    // Filling again after a clear starts from the bottom label.
    log.println("after");
    EXPECT_EQ(log.getLabel(25)->getText(), Text("after"));
    log.handleKeyUp();
    EXPECT_EQ(log.getOffset(), 0);
}

// Labels 23 and 24 are dimmed while the history is hidden and go to full opacity while it shows. A
// call that asks for the present state must touch nothing, which the foreign value 0.9 surviving
// hideHistory makes visible.
TEST(CombatLogAnimationTest, HistorySwitchesOpacitiesAndLayerOnlyOnChange) {
    CombatLogAnimation log(0, 0, 940);
    auto top = log.getLabel(23);
    auto middle = log.getLabel(24);
    EXPECT_FALSE(log.getHistoryLayer()->isVisible());
    EXPECT_DOUBLE_EQ(top->getOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(middle->getOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(log.getLabel(25)->getOpacity(), 1.0);

    // Hidden already: someone else's opacities stay.
    top->setOpacity(0.9);
    log.hideHistory();
    EXPECT_DOUBLE_EQ(top->getOpacity(), 0.9);
    top->setOpacity(0.3);

    log.showHistory();
    log.showHistory();
    EXPECT_TRUE(log.isHistoryShown());
    EXPECT_TRUE(log.getHistoryLayer()->isVisible());
    EXPECT_DOUBLE_EQ(top->getOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(middle->getOpacity(), 1.0);

    printLines(log, 30);
    log.handleKeyUp();
    log.hideHistory();
    EXPECT_FALSE(log.getHistoryLayer()->isVisible());
    EXPECT_DOUBLE_EQ(top->getOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(middle->getOpacity(), 0.5);
    EXPECT_EQ(log.getOffset(), 1) << "hiding does not scroll";
}

// Expected pixels for one tile size. pitch is the step from one line's top to the next and is
// smaller than lineHeight, so neighbouring boxes overlap. The full height is 25 pitches and one
// line, 25 * 20 + 24 = 524; the layer holds 23 lines, 22 * 20 + 24 = 464.
struct GeometryCase {
    int tile;
    int lineHeight;
    int pitch;
    int maximum;
    int layer;
};

TEST(CombatLogAnimationTest, GeometryFollowsTheLayout) {
    for (const GeometryCase& c :
         {GeometryCase{32, 24, 20, 524, 464}, GeometryCase{48, 36, 28, 736, 652}}) {
        SCOPED_TRACE(c.tile);
        ImageDefines::setTileSize(c.tile);
        EXPECT_EQ(CombatLogAnimation::getLineHeight(), c.lineHeight);
        EXPECT_EQ(CombatLogAnimation::getLineOffset(), c.pitch);
        EXPECT_EQ(CombatLogAnimation::getMaximumHeight(), c.maximum);
        auto log = std::make_shared<CombatLogAnimation>(10, 20, 940);
        EXPECT_EQ(log->getName(), "CombatLogAnimation");
        EXPECT_EQ(log->getBounds(), (Animation::Rectangle{10, 20, 940, c.maximum}));
        EXPECT_EQ(log->getHistoryLayer()->getBounds(), (Animation::Rectangle{0, 0, 940, c.layer}));
        // The layer first, then the three lines that always show, drawn over it.
        ASSERT_EQ(log->countChildren(), 4);
        EXPECT_EQ(log->getChild(0), log->getHistoryLayer());
        EXPECT_EQ(log->getChild(3), log->getLabel(25));
        EXPECT_EQ(log->getHistoryLayer()->countChildren(), 23);
        EXPECT_EQ(log->getLabel(22)->getParent(), log->getHistoryLayer());
        EXPECT_EQ(log->getLabel(25)->getBounds(),
                  (Animation::Rectangle{0, 25 * c.pitch, 940, c.lineHeight}));
        EXPECT_TRUE(log->getLabel(0)->isVisible());
    }
    // The tile size outlives this test, so it goes back to 32.
    ImageDefines::setTileSize(32);
}

TEST(CombatLogAnimationTest, LinesStandClearOfABlockOrGiveWayWithTheOlderLines) {
    using R = Animation::Rectangle;
    // A 940-wide log at (100, 0) in the 32-pixel layout: pitch 20, lines 24 high, the text of
    // line i in the rows from 20 i + 2 down; blocks stand 4 pixels off. Each expected span is
    // (from, width) in the log's frame, for every line whose text's rows the block reaches; the
    // other lines keep (0, 940).
    struct Case {
        const char* name;
        R block;
        int firstMet, lastMet; // the lines whose rows the block reaches
        int from, width;       // their span, or width 0 where the line gives way
    };
    // In the log's frame x is 100 less. The first block ends at 50, so with 4 pixels clear the
    // line starts at 54 and keeps 940 - 54 = 886. The second starts at 800 and leaves 796. 574 -
    // 100 - 4 = 470 is exactly half of 940 and is still enough; 469 is not. The block in the
    // middle leaves 296 and 236 at its sides, both too narrow. The last row's range 0 to -1 is
    // empty, so no line counts as met.
    const Case cases[] = {
        {"beside the lines' start", {60, 90, 90, 160}, 4, 12, 54, 886},
        {"beside their end", {900, 195, 400, 35}, 9, 11, 0, 796},
        {"leaving half the width", {574, 295, 100, 15}, 14, 15, 0, 470},
        {"leaving a pixel less", {573, 295, 100, 15}, 14, 15, 0, 0},
        {"in the middle", {400, 295, 400, 35}, 14, 16, 0, 0},
        {"outside the log", {0, 300, 90, 30}, 0, -1, 0, 940},
    };
    ImageDefines::setTileSize(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatLogAnimation log(100, 0, 940);
        printLines(log, 30);
        std::optional<R> standing = c.block;
        // The lambda reads standing by reference, so changing the variable is enough for the next
        // keepLinesClear to find another block or none.
        log.keepClearOf([&standing] { return standing; });
        log.keepLinesClear();
        const int lowestGone = c.width == 0 ? c.lastMet : -1;
        for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
            SCOPED_TRACE(i);
            const auto& label = *log.getLabel(i);
            if (i <= lowestGone) {
                EXPECT_FALSE(label.isVisible()) << "an older line above the block shows";
                continue;
            }
            EXPECT_TRUE(label.isVisible());
            const bool met = i >= c.firstMet && i <= c.lastMet;
            const R expected = met ? R{c.from, i * 20, c.width, 24} : R{0, i * 20, 940, 24};
            EXPECT_EQ(label.getBounds(), expected);
        }
        // The block goes: every line is whole again.
        standing.reset();
        log.keepLinesClear();
        for (int i = 0; i < CombatLogAnimation::LINES; ++i) {
            EXPECT_TRUE(log.getLabel(i)->isVisible()) << i;
            EXPECT_EQ(log.getLabel(i)->getBounds(), (R{0, i * 20, 940, 24})) << i;
        }
    }
}

} // namespace
} // namespace quarn
