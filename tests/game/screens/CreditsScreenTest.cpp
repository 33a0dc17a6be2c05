/*
 * Checks how the credits are laid out as single letters and how those letters wait, fly and turn
 * into place. Building a screen splits the two texts into letters with fixed targets; showing it
 * gives each letter a random start and a delay, and hiding it drops the animation again. Time
 * comes from the fixture's manual clock, and a mutator moves on only when update is called with
 * the current time. The tile size is global and read while a screen is laid out, so it has to be
 * set before the screen is built.
 */
#include "screens/CreditsScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/mutators/AngleKeyFrame.h"
#include "gfx/mutators/LocationKeyFrame.h"
#include "platform/Clock.h"
#include "platform/FontMetrics.h"
#include "platform/Image.h"
#include "util/Random.h"

#include "game/screens/ScreenTestSupport.h"

#include <algorithm>

namespace quarn {
namespace {

using Letter = CreditsScreen::LetterAnimation;

class CreditsScreenTest : public test::ScreenTest {
protected:
    // Credits first, then thanks, which is also the order in which the letters start. The vector
    // is a copy, but the letters in it are the screen's own. Taking begin and end from two calls
    // works only as long as getSpecials returns a reference.
    std::vector<std::shared_ptr<Letter>> allLetters(const CreditsScreen& screen) {
        auto all = screen.getLetters();
        all.insert(all.end(), screen.getSpecials().begin(), screen.getSpecials().end());
        return all;
    }

    // The hold before the flight; 0 when the letter has none.
    static std::int64_t holdOf(const Letter& letter) {
        // A delayed letter has two key frames, the hold and then the flight. With a single frame,
        // index 0 is the flight, and its time must not be taken for a hold.
        const auto& mover = letter.getLocationMutator();
        return mover.getKeyFrames() == 2 ? mover.getKeyFrame(0)->getTime() : 0;
    }

    // The match is exact, alpha included, so blended pixels at the edge of a glyph do not count;
    // one fully coloured pixel is enough.
    static bool hasColour(const Image& image, Color colour) {
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                if (image.getRGB(x, y) == colour.argb()) {
                    return true;
                }
            }
        }
        return false;
    }

    // The screens are not handed this clock but run on its time all the same, so it has to exist
    // before an animation starts. As a member it is built before the test body and outlives the
    // screens made there.
    ManualClock clock;
};

TEST_F(CreditsScreenTest, LettersStartOneAfterAnotherWithGapsShrinkingToThirty) {
    CreditsScreen screen(1024, 768);
    screen.setVisible(true);
    const auto letters = allLetters(screen);
    // Stops the test here if the text is too short, since the table below reads up to index 172.
    ASSERT_GT(letters.size(), 200u);
    // The gap before letter k is 200 - k, but at least 30. Letter 2 waits 199 + 198 = 397, and
    // letter 170 waits 170 * 200 - 170 * 171 / 2 = 19465. From there the gap would be 29, so 30 is
    // added instead, giving 19495.
    const struct {
        std::size_t k;
        std::int64_t delay;
    } cases[] = {{0, 0}, {1, 199}, {2, 397}, {3, 594}, {170, 19465}, {171, 19495}, {172, 19525}};
    for (const auto& c : cases) {
        EXPECT_EQ(holdOf(*letters[c.k]), c.delay) << "letter " << c.k;
    }
    // Runs across the border between credits and thanks, so a delay that began again at the first
    // letter of the thanks would show up here.
    for (std::size_t k = 172; k < letters.size(); ++k) {
        EXPECT_EQ(holdOf(*letters[k]) - holdOf(*letters[k - 1]), 30) << "letter " << k;
    }
    // The thanks follow the credits without a break.
    const std::size_t first = screen.getLetters().size();
    EXPECT_EQ(screen.getSpecials().front(), letters[first]);
    for (const auto& letter : letters) {
        const auto& mover = letter->getLocationMutator();
        ASSERT_TRUE(mover.isRunning());
        // Key frame times are durations, not points in time: the last frame is the flight and
        // takes 400 however long the letter was held before.
        EXPECT_EQ(mover.getKeyFrame(mover.getKeyFrames() - 1)->getTime(), 400);
        EXPECT_TRUE(letter->isVisible());
    }
    EXPECT_TRUE(screen.getLetterRoot()->isVisible());
}

TEST_F(CreditsScreenTest, ALetterTurnsTheShorterWayUprightWhileItFliesHome) {
    CreditsScreen screen(1024, 768);
    auto letter = screen.getLetters().front();
    // The getters give const references, while the test has to call update itself. Casting the
    // const away is allowed because the letter was not created const.
    auto& angle = const_cast<AngleMutator&>(letter->getAngleMutator());
    auto& place = const_cast<LocationMutator&>(letter->getLocationMutator());
    // Below 180 the letter turns down to 0, so 179 is at 89 halfway. From 180 on it turns up to
    // 360, so 180 is at 270 halfway and 359 is still at 359, half a degree being cut off. At the
    // end 360 is reported as 0.
    const struct {
        int start, half, end;
    } cases[] = {{179, 89, 0}, {180, 270, 0}, {0, 0, 0}, {359, 359, 0}, {90, 45, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // A flight of 400 after a hold of 100. The same letter is started again for each row, so a
        // start has to replace whatever the last one left.
        letter->startAnimation(400, 100, {10, 500, c.start});
        // Index 1 is the flight, as index 0 holds the letter for the delay. The cast is unchecked
        // and relies on the angle mutator holding angle frames.
        const auto* flight = static_cast<const AngleKeyFrame*>(angle.getKeyFrame(1));
        EXPECT_EQ(flight->getStopAngle(), c.start < 180 ? 0 : 360);
        // Held at the start for the delay, halfway after half the flight, home at its end.
        clock.advance(50);
        angle.update(clock.now());
        place.update(clock.now());
        EXPECT_EQ(letter->getAngle(), c.start);
        EXPECT_EQ(letter->getLocation(), (Animation::Point{10, 500}));
        // 50 + 250 = 300 since the start: the hold of 100 and half of the flight.
        clock.advance(250);
        angle.update(clock.now());
        place.update(clock.now());
        EXPECT_EQ(letter->getAngle(), c.half);
        EXPECT_EQ(letter->getLocation(), (Animation::Point{(10 + letter->getTargetX()) / 2,
                                                           (500 + letter->getTargetY()) / 2}));
        // 500 in all is exactly hold plus flight, so the end itself must already count as arrived
        // and stop the mutator.
        clock.advance(200);
        angle.update(clock.now());
        place.update(clock.now());
        EXPECT_EQ(letter->getAngle(), c.end);
        EXPECT_EQ(letter->getLocation(),
                  (Animation::Point{letter->getTargetX(), letter->getTargetY()}));
        EXPECT_FALSE(angle.isRunning());
    }
}

TEST_F(CreditsScreenTest, StartsLieOnTheStripBelowTheTextAtAnyAngle) {
    // With a fixed seed the draws are the same in each run, so the limits on the lowest and
    // highest angle below do not depend on luck.
    Random::setSeed(12345);
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        const int w = tile == 48 ? 1600 : 1024;
        const int h = tile == 48 ? 1000 : 768;
        CreditsScreen screen(w, h);
        const int off = screen.getVerticalOffset();
        // Both values fit half of the height beyond 600 or 900: (768 - 600) / 2 = 84 and (1000 -
        // 900) / 2 = 50.
        EXPECT_EQ(off, tile == 48 ? 50 : 84);
        // The strip, the bottom margin and the depth at tile size 48 are one and a half times
        // those at 32.
        const int strip = tile == 48 ? 900 : 600;
        const int bottom = tile == 48 ? 150 : 100;
        const int depth = tile == 48 ? 30 : 20;
        // Both begin just outside the range of angles, so the first draw replaces them.
        int lowest = 360, highest = -1;
        for (const auto& letter : allLetters(screen)) {
            for (int draw = 0; draw < 3; ++draw) {
                const auto start = letter->randomStart();
                const int lw = letter->getWidth();
                const int lh = letter->getHeight();
                EXPECT_GE(start.x, w / 2 - (strip / 2 - lw / 2));
                // The left edge is included and the right one is not. A letter 10 wide on a screen
                // of 1024 may start at 512 - (300 - 5) = 217 and must stay below 217 + 600 - 10 =
                // 807.
                EXPECT_LT(start.x, w / 2 - (strip / 2 - lw / 2) + strip - lw);
                EXPECT_LE(start.y, h - bottom - lh - off);
                // With the line above this leaves 20 rows at tile size 32: at height 768 from 584
                // - lh up to, but not including, 564 - lh.
                EXPECT_GT(start.y, h - bottom - lh - depth - off);
                lowest = std::min(lowest, start.angle);
                highest = std::max(highest, start.angle);
            }
        }
        EXPECT_GE(lowest, 0);
        EXPECT_LT(lowest, 10);
        EXPECT_LE(highest, 359);
        EXPECT_GT(highest, 350);
    }
}

TEST_F(CreditsScreenTest, HidingMidwayStopsEveryLetterAndTheNextShowingStartsOver) {
    CreditsScreen screen(1024, 768);
    screen.setVisible(true);
    // By their delays, letter 26 (4849) is past its hold here and letter 27 (5022) is still
    // waiting, so the screen is hidden with letters in both states.
    clock.advance(5000);
    screen.setVisible(false);
    EXPECT_FALSE(screen.getLetterRoot()->isVisible());
    for (const auto& letter : allLetters(screen)) {
        EXPECT_FALSE(letter->isVisible());
        EXPECT_FALSE(letter->getLocationMutator().isRunning());
        EXPECT_FALSE(letter->getAngleMutator().isRunning());
        // Stopping is not enough. Frames left behind would add to those of the next showing, and
        // the counts checked below would be wrong.
        EXPECT_EQ(letter->getLocationMutator().getKeyFrames(), 0);
        EXPECT_EQ(letter->getAngleMutator().getKeyFrames(), 0);
    }
    screen.setVisible(true);
    const auto letters = allLetters(screen);
    EXPECT_EQ(holdOf(*letters[1]), 199);
    // The first letter has no delay again and so only its flight, which shows that the count of
    // letters started from zero.
    EXPECT_EQ(letters[0]->getLocationMutator().getKeyFrames(), 1);
    EXPECT_TRUE(letters.back()->getAngleMutator().isRunning());
}

TEST_F(CreditsScreenTest, TextIsLaidOutLineByLineWithOrangeHeadingsAndWhiteNames) {
    // Line 1 a heading, line 2 only blanks, line 3 a name, then a new group after line 4.
    CreditsScreen screen(1024, 768, "\nAB\n   \nC D\n\nE\n", "\n   \n");
    const FontMetrics metrics(FontDefines::getDefaultLabelFont());
    const int lineHeight = metrics.getHeight();
    const int top = 100 + screen.getVerticalOffset();
    const auto& letters = screen.getLetters();
    // Blanks take up room but get no letter, so "C D" gives two. The loop below indexes a table of
    // five and must not run with another count.
    ASSERT_EQ(letters.size(), 5u);
    EXPECT_TRUE(screen.getSpecials().empty());
    const struct {
        char32_t letter;
        int line;
        Color colour;
    } expected[] = {{U'A', 1, ColorDefines::ORANGE_TEXT_COLOR},
                    {U'B', 1, ColorDefines::ORANGE_TEXT_COLOR},
                    {U'C', 3, ColorDefines::WHITE_TEXT_COLOR},
                    {U'D', 3, ColorDefines::WHITE_TEXT_COLOR},
                    {U'E', 5, ColorDefines::ORANGE_TEXT_COLOR}};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(letters[i]->getLetter(), expected[i].letter);
        EXPECT_EQ(letters[i]->getTargetY(), expected[i].line * lineHeight + top);
        ASSERT_NE(letters[i]->getImage(), nullptr);
        EXPECT_TRUE(hasColour(*letters[i]->getImage(), expected[i].colour));
        // The screen has not been shown yet; building it only prepares the letters.
        EXPECT_FALSE(letters[i]->isVisible());
    }
    // Centred lines; a blank advances by its own width.
    EXPECT_EQ(letters[0]->getTargetX(), 512 - metrics.stringWidth("AB") / 2);
    EXPECT_EQ(letters[1]->getTargetX(), letters[0]->getTargetX() + letters[0]->getWidth());
    EXPECT_EQ(letters[3]->getTargetX(),
              letters[2]->getTargetX() + letters[2]->getWidth() + metrics.charWidth(U' '));
    EXPECT_EQ(letters[2]->getTargetX(), 512 - metrics.stringWidth("C D") / 2);
}

TEST_F(CreditsScreenTest, TheThanksStandRightOfTheCreditsAndLower) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        CreditsScreen screen(1440, 900, "\nA\n", "\nB\n");
        const FontMetrics metrics(FontDefines::getDefaultLabelFont());
        const int lineHeight = metrics.getHeight();
        const int off = screen.getVerticalOffset();
        const auto& a = screen.getLetters().at(0);
        const auto& b = screen.getSpecials().at(0);
        // Switches on the extra distance at tile size 48, where 100 becomes 150, and 240 becomes
        // 360 both downwards and to the right.
        const int high = tile == 48 ? 1 : 0;
        EXPECT_EQ(a->getTargetY(), lineHeight + 100 + off + 50 * high);
        EXPECT_EQ(b->getTargetY(), lineHeight + 240 + off + 120 * high);
        EXPECT_EQ(b->getTargetX(), 720 - metrics.stringWidth("B") / 2 + 240 + 120 * high);
    }
}

TEST_F(CreditsScreenTest, EveryEventOfReturnLeavesTheScreen) {
    CreditsScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_EQ(screenClient->lastFocused(), screen.getReturnButton());
    EXPECT_EQ(screen.getFocusTarget(), screen.getReturnButton());
    // Leaving is not limited to a press or Escape: Tab and Shift+Tab on Return send the same code.
    for (const std::optional<std::string>& command :
         {std::optional<std::string>(),
          std::optional<std::string>(Animation::FOCUS_TRAVERSE_FORWARD),
          std::optional<std::string>(Animation::FOCUS_TRAVERSE_BACKWARD),
          std::optional<std::string>(Animation::FOCUS_TRAVERSE_ESCAPE)}) {
        act(screen, screen.getReturnButton(), command);
    }
    // The parentheses matter: they make four copies of the code, while braces would make a list of
    // two numbers.
    EXPECT_EQ(screenClient->codes, std::vector<int>(4, ButtonDefines::CREDITS_BUTTON));
    screenClient->codes.clear();
    // Actions that come from a letter or from the root must be ignored.
    act(screen, screen.getLetters().front());
    act(screen, screen.getScreenRoot());
    EXPECT_TRUE(screenClient->codes.empty());
}

TEST_F(CreditsScreenTest, TheTextsNameRolesTheDevelopersAndWhatTheGameIsBuiltWith) {
    const std::string credits = CreditsScreen::createCredits();
    const std::string thanks = CreditsScreen::createThanks();
    EXPECT_EQ(credits.front(), '\n');
    EXPECT_EQ(thanks.front(), '\n');
    for (const char* name : {"the Quarnhall developers", "SDL2", "cairo", "Pango", "libvorbis",
                             "FluidSynth", "DejaVu", "libcurl", "libzip", "OpenSSL"}) {
        EXPECT_NE(credits.find(name), std::string::npos) << name;
    }
    // Every letter lands inside the frame, above the Return button and clear of the banner.
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        const int w = tile == 48 ? 1440 : 1024;
        const int h = tile == 48 ? 900 : 600;
        CreditsScreen screen(w, h);
        const int frameLeft = w / 2 - (tile == 48 ? 600 : 400);
        const int frameTop = h / 2 - (tile == 48 ? 330 : 220);
        // Banner and frame meet at the same height: 300 - 270 + 50 = 80 and 300 - 220 = 80 on the
        // small screen, 120 for both on the large one.
        const int bannerBottom = h / 2 - (tile == 48 ? 405 : 270) + (tile == 48 ? 75 : 50);
        for (const auto& letter : allLetters(screen)) {
            EXPECT_GE(letter->getTargetX(), frameLeft);
            // The frame is centred, so its right edge is as far from the border as its left one.
            EXPECT_LE(letter->getTargetX() + letter->getWidth(), w - frameLeft);
            EXPECT_GE(letter->getTargetY(), std::max(frameTop, bannerBottom));
            EXPECT_LE(letter->getTargetY() + letter->getHeight(), screen.getReturnButton()->getY());
        }
        // No two letters overlap where they land.
        const auto letters = allLetters(screen);
        // Pairs are counted and checked once at the end, so a bad layout gives one failure per
        // tile size instead of one for each pair.
        int overlaps = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            for (std::size_t j = i + 1; j < letters.size(); ++j) {
                const auto& p = *letters[i];
                const auto& q = *letters[j];
                // Boxes that only touch count as apart. This is needed because neighbours in a
                // word stand edge to edge, each starting where the one before it ends.
                const bool apart = p.getTargetX() + p.getWidth() <= q.getTargetX() ||
                                   q.getTargetX() + q.getWidth() <= p.getTargetX() ||
                                   p.getTargetY() + p.getHeight() <= q.getTargetY() ||
                                   q.getTargetY() + q.getHeight() <= p.getTargetY();
                overlaps += apart ? 0 : 1;
            }
        }
        EXPECT_EQ(overlaps, 0);
    }
}

} // namespace
} // namespace quarn
