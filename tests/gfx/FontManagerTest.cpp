/*
 * Checks text measurement with the label font and the short decimal text form of numbers. Exact
 * pixel sizes depend on the font, so the measurements are compared with each other instead of with
 * fixed numbers.
 */
#include "gfx/FontManager.h"

#include "gfx/animations/LabelAnimation.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(FontManagerTest, MeasurementsOfTheLabelFontAgree) {
    auto font = LabelAnimation::DEFAULT_FONT;
    int ascent = FontManager::getAscent(font);
    int descent = FontManager::getDescent(font);
    int height = FontManager::getMaxHeight(font);
    EXPECT_GT(ascent, 0);
    EXPECT_GT(descent, 0);
    // The line height may exceed ascent plus descent, so the two sides need not be equal. The base
    // height is taken from the line height and can therefore be larger than the ascent.
    EXPECT_GE(height, ascent + descent);
    EXPECT_EQ(FontManager::getBaseHeight(font), height - descent);
    int word = FontManager::getStringWidth(font, "Gold");
    EXPECT_GT(word, 0);
    // Measuring the same text again has to give the same width.
    EXPECT_EQ(FontManager::getStringWidth(font, "Gold"), word);
    EXPECT_GT(FontManager::getCharWidth(font, U'W'), 0);
}

TEST(FontManagerTest, ALineBreakCharacterIsMeasuredInTheOneLine) {
    auto font = LabelAnimation::DEFAULT_FONT;
    // The reference has no break character; each text below may be wider than this, but not
    // narrower.
    const int both = FontManager::getStringWidth(font, "GoldCoins");
    for (const char* text :
         {"Gold\nCoins", "Gold\rCoins", "Gold\r\nCoins", "Gold\u2029Coins", "Gold\u2028Coins"}) {
        SCOPED_TRACE(text);
        // Laid out as two lines, the text would measure only as wide as its longer half.
        EXPECT_GE(FontManager::getStringWidth(font, text), both);
    }
    // Break characters have a width of their own, even with no other text around them.
    EXPECT_GT(FontManager::getStringWidth(font, "\n\n"), 0);
}

TEST(FontManagerTest, NoFontOrNoTextMeasuresZero) {
    EXPECT_EQ(FontManager::getStringWidth(LabelAnimation::DEFAULT_FONT, ""), 0);
    // A null font is a valid argument that measures 0, so callers need no check of their own.
    EXPECT_EQ(FontManager::getStringWidth(nullptr, "text"), 0);
    EXPECT_EQ(FontManager::getAscent(nullptr), 0);
    EXPECT_EQ(FontManager::getMaxHeight(nullptr), 0);
    EXPECT_EQ(FontManager::getCharWidth(nullptr, U'x'), 0);
}

// Trailing zeros and a leading zero before the point are dropped, but zero itself stays "0". Exact
// halves go to the even digit: 2.25 gives 2.2 and -1.25 gives -1.2. Rounding uses the stored
// binary value: 0.15 lies just below its decimal form and gives .1, while 2.35 lies just above and
// gives 2.4.
TEST(FontManagerTest, DecimalStringDropsZerosAndRoundsHalfToEven) {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {3.0, 2, "3"},    {0.5, 0, ".5"},    {-1.25, 1, "-1.2"}, {0.25, 2, ".25"},
        {2.25, 1, "2.2"}, {2.35, 1, "2.4"},  {0.0, 3, "0"},      {-7.0, 1, "-7"},
        {9.96, 1, "10"},  {12.5, 3, "12.5"}, {0.15, 1, ".1"},    {-0.5, 2, "-.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontManager::getDecimalString(c.value, c.digits), c.text)
            << c.value << " with " << c.digits;
    }
}

TEST(FontManagerTest, LoadFontOfAMissingFileGivesNone) {
    EXPECT_FALSE(FontManager::loadFont("fonts/none.ttf", 0, 12.0f));
}

} // namespace
} // namespace quarn
