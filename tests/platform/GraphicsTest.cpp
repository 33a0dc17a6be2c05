/*
 * Draws into small images and reads pixels back to check fills, blending, transforms, image draws,
 * clips and text. The expected pixels follow from the area a shape covers, with its right and
 * bottom edges left out. Colour, transform and clip belong to a context and not to the image, so
 * several contexts can draw into one target without disturbing each other. The last test instead
 * compares two whole images, one drawn by the direct path and one by cairo.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarn {
namespace {

std::uint32_t at(const std::shared_ptr<Image>& image, int x, int y) {
    return image->getRGB(x, y);
}

TEST(GraphicsTest, FillsWithColourAndBlendsWithConstantAlpha) {
    auto image = Image::create(8, 8);
    Graphics g(image);
    g.setColor(Color(0, 0, 255));
    g.fillRect(0, 0, 8, 8);
    g.setColor(Color(255, 0, 0));
    g.setComposite(Graphics::Composite::SourceOver, 0.5);
    g.fillRect(2, 2, 2, 2);
    EXPECT_EQ(at(image, 0, 0), 0xFF0000FFu);
    std::uint32_t blended = at(image, 2, 2);
    EXPECT_EQ(blended >> 24, 0xFFu);
    // Half of red's 255 over opaque blue gives about 128 red and 127 blue; the margin of 2 allows
    // for rounding.
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(blended & 0xFF), 127, 2);
    EXPECT_EQ(at(image, 4, 4), 0xFF0000FFu);

    g.setComposite(Graphics::Composite::Clear);
    g.fillRect(6, 6, 2, 2);
    EXPECT_EQ(at(image, 7, 7), 0u);
    EXPECT_EQ(at(image, 5, 5), 0xFF0000FFu);
}

TEST(GraphicsTest, TransformsAppendAndCopiesAreIndependent) {
    auto image = Image::create(40, 40);
    Graphics g(image);
    g.setColor(Color(0, 255, 0));
    g.translate(10, 10);
    Graphics child = g.copy();
    child.scale(2, 2);
    child.fillRect(1, 1, 2, 2); // device 12..16
    EXPECT_EQ(at(image, 12, 12), 0xFF00FF00u);
    EXPECT_EQ(at(image, 15, 15), 0xFF00FF00u);
    EXPECT_EQ(at(image, 16, 16), 0u);

    // The parent kept its transform: a unit square at 0,0 lands on 10,10 only.
    g.setColor(Color(255, 0, 0));
    g.fillRect(0, 0, 1, 1);
    EXPECT_EQ(at(image, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(at(image, 11, 11), 0u);

    // Rotation appended after the translation turns about the translated origin.
    Graphics turned = g.copy();
    // A quarter turn takes (x, y) to (10 - y, 10 + x) here, so the 5 by 1 bar below covers rows 10
    // to 14.
    turned.rotate(M_PI / 2);
    turned.setColor(Color(0, 0, 255));
    turned.fillRect(0, 0, 5, 1); // runs downwards from 10,10 into column 9
    EXPECT_EQ(at(image, 9, 13), 0xFF0000FFu);
    EXPECT_EQ(at(image, 13, 9), 0u);

    turned.release();
    // Under this transform the fill would cover device -10 to 30 both ways, (0, 0) included, so
    // the empty pixel shows that a released context draws nothing.
    turned.fillRect(-20, -20, 40, 40);
    EXPECT_EQ(at(image, 0, 0), 0u);
}

TEST(GraphicsTest, DrawsSourceRectanglesIntoDestinationRectangles) {
    auto sheet = Image::create(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            sheet->setRGB(x, y, x < 2 ? 0xFFFF0000 : 0xFF0000FF);
        }
    }
    auto image = Image::create(10, 10);
    Graphics g(image);
    g.drawImage(*sheet, 0, 0, 2, 2, 2, 0, 2, 2); // the blue cell
    EXPECT_EQ(at(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(image, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(at(image, 2, 0), 0u);

    g.drawImage(*sheet, 4, 4, 4, 4, 0, 0, 2, 2); // the red cell, doubled
    EXPECT_EQ(at(image, 4, 4), 0xFFFF0000u);
    // The last stretched pixel is pure red, with nothing mixed in from the blue column beside the
    // source rectangle.
    EXPECT_EQ(at(image, 7, 7), 0xFFFF0000u);
    EXPECT_EQ(at(image, 8, 8), 0u);

    g.setComposite(Graphics::Composite::SourceOver, 0.5);
    g.drawImage(*sheet, 0, 8);
    // 0xFF at half strength is 127.5, rounded up to 0x80 over an empty pixel.
    EXPECT_EQ(at(image, 0, 8) >> 24, 0x80u);
}

TEST(GraphicsTest, ClipLimitsDrawingUntilReset) {
    auto image = Image::create(10, 10);
    Graphics g(image);
    g.setColor(Color(255, 255, 255));
    g.clipRect(2, 2, 3, 3);
    g.fillRect(0, 0, 10, 10);
    EXPECT_EQ(at(image, 1, 1), 0u);
    EXPECT_EQ(at(image, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(image, 5, 5), 0u);
    Graphics other(image);
    other.setColor(Color(255, 0, 0));
    other.fillRect(8, 8, 1, 1); // a context without clip on the same target is not clipped
    EXPECT_EQ(at(image, 8, 8), 0xFFFF0000u);
    g.resetClip();
    g.fillRect(9, 9, 1, 1);
    EXPECT_EQ(at(image, 9, 9), 0xFFFFFFFFu);
}

TEST(GraphicsTest, TextNeedsAFontAndDrawsAboveItsBaseline) {
    auto image = Image::create(60, 30);
    Graphics g(image);
    g.setColor(Color(255, 255, 255));
    // No font is set yet, so the call must leave the image empty.
    g.drawString("Hm", 2, 20);
    bool any = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            any = any || at(image, x, y) != 0;
        }
    }
    EXPECT_FALSE(any);

    g.setFont(std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16));
    g.drawString("Hm", 2, 20);
    // Starting outside the image makes the checks on top and bottom fail if no pixel is found.
    int top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Faint edge pixels are left out, so antialiasing does not widen the bounds.
            if (at(image, x, y) >> 24 > 0x80) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_LT(top, 12);
    EXPECT_LE(bottom, 20);
    EXPECT_GE(bottom, 17);
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// Unscaled, unturned image draws take a direct pixel path; with a clip they go through cairo.
// Both must give the same pixels, translucency and constant alpha included.
TEST(GraphicsTest, DirectBlitsMatchCairoCompositing) {
    auto source = Image::create(16, 16);
    auto background = Image::create(24, 24);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Alpha grows with x from 0 to 240. The colour part is at most 15 * 4000 + 15 * 97 =
            // 61455, below 65536, so it stays in green and blue and never carries into alpha.
            source->setRGB(x, y, (std::uint32_t(x * 16) << 24) | std::uint32_t(y * 4000 + x * 97));
        }
    }
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            background->setRGB(x, y, (std::uint32_t(255 - y * 8) << 24) | 0x336699u);
        }
    }
    struct Case {
        Graphics::Composite composite;
        double alpha;
        bool deferred;
        int tolerance; // a copy moves the pixels as they are
    };
    for (const Case& c : {Case{Graphics::Composite::SourceOver, 1.0, false, 2},
                          Case{Graphics::Composite::SourceOver, 0.6, false, 2},
                          Case{Graphics::Composite::Source, 1.0, false, 0},
                          Case{Graphics::Composite::Source, 0.4, true, 0}}) {
        auto direct = background->copy();
        auto viaCairo = background->copy();
        Graphics a = c.deferred ? Graphics::deferred(direct) : Graphics(direct);
        Graphics b(viaCairo);
        // Wider than the target on all sides, so it cuts nothing off and changes just the path
        // taken.
        b.clipRect(-100, -100, 1000, 1000);
        for (Graphics* g : {&a, &b}) {
            g->setComposite(c.composite, c.alpha);
            g->translate(3, -2);
            // With the offset this lands at (5, 2) and takes source columns 1 to 12 and rows 2 to
            // 13.
            g->drawImage(*source, 2, 4, 12, 12, 1, 2, 12, 12);
            g->drawImage(*source, 15, 15); // runs off the target's edge
            // A source rectangle reaching past the image's own edge.
            g->drawImage(*source, -1, 10, 6, 6, 12, -2, 6, 6);
        }
        a.flush();
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                std::uint32_t p = direct->getRGB(x, y), q = viaCairo->getRGB(x, y);
                // Channels are compared one by one, since a difference of 1 in alpha would be
                // 0x1000000 in the whole word.
                for (int shift : {24, 16, 8, 0}) {
                    ASSERT_NEAR(int((p >> shift) & 0xFF), int((q >> shift) & 0xFF), c.tolerance)
                        << x << "," << y << " composite " << int(c.composite) << " alpha "
                        << c.alpha;
                }
            }
        }
    }
}

} // namespace
} // namespace quarn
