/*
 * Checks a text label at two levels. The static parsing functions are compared with tables of `$`
 * colour markup, and whole labels are drawn into images whose pixels are then searched. render()
 * yields such an image, near() matches one pixel to a colour within a tolerance, and colourSpans()
 * reduces the image to a leftmost and a rightmost column per palette index. The layout tests
 * compare those columns, or the rows found the same way, with text measured by FontManager in the
 * label's own font.
 */
#include "gfx/animations/LabelAnimation.h"

#include "GfxTestSupport.h"
#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace quarn {
namespace {

using Token = LabelAnimation::StringToken;
// The digit in the markup is the index into this palette, so `$5` selects C[5].
const auto& C = LabelAnimation::COLORS;

// A `$` with a digit from 0 to 7 closes the current run and opens one in that colour. The closed
// run is kept even when empty, so "$3+" begins with an empty run. Before other characters `$`
// switches to C[0] and the character stays: "$8 and $9" from white gives "", "8 and " and "9".
// `$$` is a literal dollar that opens no run, and a lone `$` at the end is dropped.
TEST(LabelAnimationTest, MarkupSplitsIntoColourRuns) {
    const Color white(255, 255, 255);
    struct Case {
        const char* text;
        Color start;
        std::vector<Token> runs;
        const char* plain;
    } cases[] = {
        {"$5Server:$0 Your map has been uploaded to the server.",
         C[0],
         {{"", C[0]}, {"Server:", C[5]}, {" Your map has been uploaded to the server.", C[0]}},
         "Server: Your map has been uploaded to the server."},
        {"$3+", C[0], {{"", C[0]}, {"+", C[3]}}, "+"},
        {"$Spread out!", C[3], {{"", C[3]}, {"Spread out!", C[0]}}, "Spread out!"},
        {"a$$b", C[2], {{"a$b", C[2]}}, "a$b"},
        {"$8 and $9", white, {{"", white}, {"8 and ", C[0]}, {"9", C[0]}}, "8 and 9"},
        {"end$", C[1], {{"end", C[1]}}, "end"},
        {"$", C[1], {{"", C[1]}}, ""},
        {"x$7", C[0], {{"x", C[0]}, {"", C[7]}}, "x"},
        {"before$0after", white, {{"before", white}, {"after", C[0]}}, "beforeafter"},
        {"", C[0], {{"", C[0]}}, ""},
    };
    for (const Case& c : cases) {
        // The start colour applies until the first code. getShadowString() takes none, as its
        // result is just the texts of the runs joined.
        EXPECT_EQ(LabelAnimation::getStringTokens(c.text, c.start), c.runs) << c.text;
        EXPECT_EQ(LabelAnimation::getShadowString(c.text), c.plain) << c.text;
    }
}

// Draws a label into a fresh image of its size, as the render loop would.
std::shared_ptr<Image> render(LabelAnimation& label) {
    auto out = Image::create(label.getWidth(), label.getHeight());
    Graphics g(out);
    label.update(g);
    return out;
}

// Compares each channel by itself and ignores alpha, so callers check the alpha first.
bool near(std::uint32_t pixel, Color c, int tolerance) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(int((pixel >> 16) & 0xFF), c.r) <= tolerance &&
           d(int((pixel >> 8) & 0xFF), c.g) <= tolerance && d(int(pixel & 0xFF), c.b) <= tolerance;
}

// The columns holding strongly coloured (not shadow) pixels of each colour.
std::map<int, std::pair<int, int>> colourSpans(const Image& image) {
    std::map<int, std::pair<int, int>> spans;
    for (int x = 0; x < image.getWidth(); ++x) {
        for (int y = 0; y < image.getHeight(); ++y) {
            std::uint32_t p = image.getRGB(x, y);
            // Blended glyph edges and the translucent shadow have lower alpha and would blur the
            // columns, so nearly opaque pixels alone count.
            if ((p >> 24) < 250) {
                continue;
            }
            for (int i = 0; i < 8; ++i) {
                if (near(p, C[std::size_t(i)], 12)) {
                    // The first hit sets both ends to x and later hits widen them. A colour that
                    // was not found has no entry, so tests ask count() before using operator[],
                    // which would insert a 0,0 span.
                    auto [it, fresh] = spans.try_emplace(i, x, x);
                    it->second.first = std::min(it->second.first, x);
                    it->second.second = std::max(it->second.second, x);
                }
            }
        }
    }
    return spans;
}

TEST(LabelAnimationTest, RenderedPixelsShowTheRunsInOrderOverTheShadow) {
    LabelAnimation label(0, 0, 220, 30);
    label.setText("$1Red$2Green$7White");
    auto image = render(label);
    auto spans = colourSpans(*image);
    ASSERT_TRUE(spans.count(1) && spans.count(2) && spans.count(7));
    // Strictly less: the last red column must lie left of the first green one, so the runs may not
    // overlap.
    EXPECT_LT(spans[1].second, spans[2].first);
    EXPECT_LT(spans[2].second, spans[7].first);
    EXPECT_FALSE(spans.count(0)); // no gold: every character has a code before it
    // The runs start one pixel in, where left alignment puts the pen.
    EXPECT_LE(spans[1].first, 3);

    // The shadow: black pixels right of and below the strokes, translucent ones around.
    int hard = 0, soft = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 220; ++x) {
            std::uint32_t p = image->getRGB(x, y);
            if ((p & 0xFFFFFF) < 0x101010 && (p >> 24) > 200) {
                ++hard;
            } else if ((p & 0xFFFFFF) < 0x101010 && (p >> 24) > 60 && (p >> 24) < 200) {
                ++soft;
            }
        }
    }
    EXPECT_GT(hard, 20);
    EXPECT_GT(soft, 20);
    EXPECT_EQ(image->getRGB(219, 0), 0u); // the rest stays transparent
}

TEST(LabelAnimationTest, AlignmentPlacesTheText) {
    struct Case {
        int align;
        int expectedStart;
    };
    LabelAnimation probe(0, 0, 200, 30);
    int w = FontManager::getStringWidth(probe.getFont(), "Mid");
    // With a measured width of 30, the expected starts would be 1, 169 and 85. The value 17 is no
    // known alignment and falls back to the left.
    Case cases[] = {{LabelAnimation::ALIGN_LEFT, 1},
                    {LabelAnimation::ALIGN_RIGHT, 200 - w - 1},
                    {LabelAnimation::ALIGN_CENTER, (200 - w) / 2},
                    {17, 1}};
    for (const Case& c : cases) {
        LabelAnimation label(0, 0, 200, 30);
        // The text carries no markup, so it takes the label's own colour, and white is found under
        // index 7.
        label.setColor(Color(255, 255, 255));
        label.setAlign(c.align);
        label.setText("Mid");
        auto spans = colourSpans(*render(label));
        ASSERT_TRUE(spans.count(7)) << c.align;
        // Glyphs sit a pixel or two inside their advance.
        EXPECT_NEAR(spans[7].first, c.expectedStart, 3) << c.align;
    }
}

TEST(LabelAnimationTest, ALineFeedInTheTextBreaksNoLine) {
    for (const char* text : {"$7Top\nBottom", "$7Top\r\nBottom", "$1Top\n$7Bottom"}) {
        SCOPED_TRACE(text);
        LabelAnimation label(0, 0, 300, 90);
        label.setText(text);
        auto image = render(label);
        const int lineHeight = FontManager::getMaxHeight(label.getFont());
        int top = image->getHeight();
        int bottom = -1;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                const std::uint32_t p = image->getRGB(x, y);
                // The third text draws "Top" in colour 1 and "Bottom" in colour 7, so both colours
                // count towards the rows.
                if ((p >> 24) >= 250 && (near(p, C[7], 12) || near(p, C[1], 12))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // Without a matching pixel, bottom stays -1 and top stays 90. The height check below would
        // then pass with -91, so this has to stop the test first.
        ASSERT_GE(bottom, 0);
        EXPECT_LE(bottom - top, lineHeight) << "both words stand on one line";
        auto spans = colourSpans(*image);
        ASSERT_TRUE(spans.count(7));
        // "Bottom" follows "Top" on the same line, beyond where "Top" alone ends.
        EXPECT_GT(spans[7].second, FontManager::getStringWidth(label.getFont(), "Top") + 10);
    }
}

// Centring gives a negative start once the text is wider than the label: a width of 120 in 20
// pixels would begin at -50. Strokes therefore reach both the first column and the last.
TEST(LabelAnimationTest, WideCentredTextIsCutOnBothSides) {
    LabelAnimation label(0, 0, 20, 30);
    label.setAlign(LabelAnimation::ALIGN_CENTER);
    label.setText("$7WWWWWWWWWW");
    auto spans = colourSpans(*render(label));
    ASSERT_TRUE(spans.count(7));
    EXPECT_EQ(spans[7].first, 0);
    EXPECT_EQ(spans[7].second, 19);
}

TEST(LabelAnimationTest, NoTextDrawsNothingAndEverySetterReRenders) {
    test::TempBasePath base;
    std::string path = base.write("bg.png", *test::solid(40, 20, 0xFF0000FF));
    LabelAnimation label(path, 5, 6);
    EXPECT_EQ(label.getBounds(), (Animation::Rectangle{5, 6, 40, 20}));
    // A label with a background image takes the new position but keeps the image's size, 40 by 20.
    label.setBounds(1, 2, 300, 300);
    EXPECT_EQ(label.getBounds(), (Animation::Rectangle{1, 2, 40, 20}));
    EXPECT_EQ(render(label)->getRGB(10, 10), 0u); // no text: not even the background

    // An empty string counts as a text, unlike a label whose text was never set, so the background
    // now appears.
    label.setText("");
    EXPECT_EQ(render(label)->getRGB(10, 10), 0xFF0000FFu);

    // Setting the same text again still re-renders; here the background underneath changed.
    ImageManager::getManagedImage(path)->setRGB(0, 0, 0xFF00FF00);
    label.setText("");
    EXPECT_EQ(render(label)->getRGB(0, 0), 0xFF00FF00u);
    // The green pixel was written into the shared managed image, so it is dropped here to keep the
    // change from later users of the path.
    ImageManager::unloadManagedImage(path);

    LabelAnimation missing("nothing.png", 3, 4);
    EXPECT_EQ(missing.getBounds(), (Animation::Rectangle{3, 4, 0, 0}));
    // Without a loaded image the size starts at 0 by 0 and can be set freely.
    missing.setSize(10, 10);
    EXPECT_EQ(missing.getWidth(), 10);
    EXPECT_EQ(missing.getName(), "LabelAnimation");
    // A null font and an empty colour select the defaults rather than being stored.
    missing.setFont(nullptr);
    missing.setColor(std::nullopt);
    EXPECT_EQ(missing.getFont(), LabelAnimation::DEFAULT_FONT);
    EXPECT_EQ(missing.getColor(), LabelAnimation::DEFAULT_COLOR);
}

} // namespace
} // namespace quarn
