/*
 * Measures text through FontMetrics built on a shared Font, and checks relations between the
 * numbers and loose bounds rather than exact font sizes, which depend on the fonts installed. One
 * test measures from four threads at once, and one loads a font from a path that has to exist on
 * the machine.
 */
#include "platform/FontMetrics.h"

#include <gtest/gtest.h>

#include <thread>

namespace quarn {
namespace {

TEST(FontTest, MetricsArePositiveAndStableForEveryFamilyAndStyle) {
    for (const char* family : {Font::SANS_SERIF, Font::SERIF, Font::MONOSPACED}) {
        for (int style : {Font::PLAIN, Font::BOLD, Font::ITALIC}) {
            auto font = std::make_shared<Font>(family, style, 16);
            FontMetrics m(font);
            SCOPED_TRACE(font->toString());
            EXPECT_GT(m.getAscent(), 8);
            EXPECT_LT(m.getAscent(), 20);
            EXPECT_GT(m.getDescent(), 0);
            EXPECT_GE(m.getLeading(), 0);
            EXPECT_EQ(m.getHeight(), m.getAscent() + m.getDescent() + m.getLeading());
            EXPECT_GT(m.stringWidth("Quarnhall"), 40);
            // A second font object of the same kind measures the same.
            FontMetrics again(std::make_shared<Font>(family, style, 16));
            EXPECT_EQ(again.getHeight(), m.getHeight());
            EXPECT_EQ(again.stringWidth("Quarnhall"), m.stringWidth("Quarnhall"));
        }
    }
}

TEST(FontTest, WidthsFollowTheTextAndTheFamily) {
    auto mono = std::make_shared<Font>(Font::MONOSPACED, Font::PLAIN, 12);
    FontMetrics m(mono);
    EXPECT_EQ(m.stringWidth(""), 0);
    EXPECT_EQ(m.charWidth(U'i'), m.charWidth(U'W'));
    // Holds when the string's width is the plain sum of its characters' widths, with no kerning or
    // rounding of the total.
    EXPECT_EQ(m.stringWidth("iiii"), 4 * m.charWidth(U'i'));
    FontMetrics sans(std::make_shared<Font>(Font::SANS_SERIF, Font::PLAIN, 12));
    EXPECT_LT(sans.charWidth(U'i'), sans.charWidth(U'W'));
    FontMetrics big(std::make_shared<Font>(Font::SANS_SERIF, Font::PLAIN, 24));
    EXPECT_GT(big.stringWidth("abc"), sans.stringWidth("abc"));
    // A FontMetrics without a font measures zero instead of failing.
    EXPECT_EQ(FontMetrics(nullptr).stringWidth("abc"), 0);
    EXPECT_EQ(FontMetrics(nullptr).getHeight(), 0);
}

TEST(FontTest, MeasuringFromSeveralThreadsAgrees) {
    auto font = std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);
    int expected = FontMetrics(font).stringWidth("The quick brown fox");
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        // Captures by reference, so the threads must be joined before font, expected and
        // mismatches go out of scope. The atomic lets them count together.
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (FontMetrics(font).stringWidth("The quick brown fox") != expected) {
                    ++mismatches;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FontTest, LoadFileReadsAFontAndRefusesOtherFiles) {
    EXPECT_FALSE(Font::loadFile("/nonexistent/font.ttf", Font::PLAIN, 12));
    EXPECT_FALSE(Font::loadFile("/etc/hostname", Font::PLAIN, 12));
    auto font =
        Font::loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", Font::BOLD, 14);
    // Stops here on an empty pointer, which the lines below would dereference.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFamily(), "DejaVu Sans Mono");
    // The style is the one asked for in the call; the file itself holds the regular weight.
    EXPECT_TRUE(font->isBold());
    EXPECT_GT(FontMetrics(font).getAscent(), 0);
}

} // namespace
} // namespace quarn
