#include "platform/Compositing.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quarn::compositing {
namespace {

// Source-over of one premultiplied pixel written out channel by channel: the definition the
// loops must meet exactly.
std::uint32_t referenceOver(std::uint32_t d, std::uint32_t s, std::uint32_t alpha) {
    auto div255 = [](std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    std::uint32_t scaled = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        scaled |= div255(((s >> shift) & 0xFF) * alpha) << shift;
    }
    std::uint32_t inverse = 255 - (scaled >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= div255(((d >> shift) & 0xFF) * inverse) << shift;
    }
    return out + scaled;
}

// Premultiplied pixels in runs of eight: opaque, transparent, then two of translucent ones, so
// that every branch of the vector loop is met.
std::vector<std::uint32_t> mixedPixels(std::mt19937& random, int n) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int run = (i / 8) % 4;
        std::uint32_t a = run == 0 ? 255 : run == 1 ? 0 : random() % 256;
        std::uint32_t p = a << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            p |= (a == 0 ? 0 : std::uint32_t(random() % (a + 1))) << shift;
        }
        pixels[std::size_t(i)] = p;
    }
    return pixels;
}

TEST(CompositingTest, EveryOverRowGivesTheExactlyRoundedBlend) {
    std::mt19937 random(7);
    for (int n : {0, 1, 7, 8, 9, 16, 31, 48, 67}) {
        for (std::uint32_t alpha : {0u, 1u, 127u, 128u, 254u, 255u}) {
            auto src = mixedPixels(random, n);
            auto dst = mixedPixels(random, n);
            std::vector<std::uint32_t> expected(dst);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                expected[i] = referenceOver(dst[i], src[i], alpha);
            }
            auto plain = dst, vector = dst, chosen = dst;
            overRowPlain(plain.data(), src.data(), n, alpha);
            overRowAvx2(vector.data(), src.data(), n, alpha);
            overRow(chosen.data(), src.data(), n, alpha);
            EXPECT_EQ(plain, expected) << "n " << n << " alpha " << alpha;
            EXPECT_EQ(vector, expected) << "n " << n << " alpha " << alpha;
            EXPECT_EQ(chosen, expected) << "n " << n << " alpha " << alpha;
        }
    }
    if (!hasOverRowAvx2()) {
        GTEST_SKIP() << "no AVX2 here: the vector loop ran as the portable one";
    }
}

TEST(CompositingTest, OverRectBlendsOnlyItsBlock) {
    // Thirteen wide: eight at a time, then one by one.
    std::vector<std::uint32_t> dst(20 * 10, 0xFF102030u);
    std::vector<std::uint32_t> src(13 * 4, 0x80404040u);
    overRect(dst.data() + 3 * 20 + 5, 20, src.data(), 13, 13, 4, 255);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 18 && y >= 3 && y < 7;
            EXPECT_EQ(dst[std::size_t(y * 20 + x)],
                      inside ? referenceOver(0xFF102030u, 0x80404040u, 255) : 0xFF102030u)
                << x << "," << y;
        }
    }
}

TEST(CompositingTest, BilinearWeighsTheColumnsThenTheRow) {
    struct Case {
        std::uint32_t tl, tr, bl, br;
        int wx, wy;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x80402010u, 1, 2, 3, 0, 0, 0x80402010u}, // the top-left itself
        {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 64, 0, 0xFF808080u},  // halfway
        {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 127, 0xFFFDFDFDu}, // rounded
        {0, 0, 0, 0xFFFFFFFFu, 64, 64, 0x40404040u}, // one corner of four
        {0, 0, 0, 0, 100, 27, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bilinear(c.tl, c.tr, c.bl, c.br, c.wx, c.wy), c.expected)
            << std::hex << c.tl << " " << c.tr << " " << c.bl << " " << c.br << std::dec
            << " weights " << c.wx << "," << c.wy;
    }
    // Premultiplied neighbours give a premultiplied sample within their range, channel by
    // channel.
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t taps[4];
        for (auto& t : taps) {
            std::uint32_t a = random() % 256;
            t = a << 24 | std::uint32_t(random() % (a + 1)) << 16 |
                std::uint32_t(random() % (a + 1)) << 8 | std::uint32_t(random() % (a + 1));
        }
        int wx = int(random() % 128), wy = int(random() % 128);
        std::uint32_t p = bilinear(taps[0], taps[1], taps[2], taps[3], wx, wy);
        for (int shift = 0; shift < 32; shift += 8) {
            auto channel = [shift](std::uint32_t v) { return (v >> shift) & 0xFF; };
            std::uint32_t lo = 255, hi = 0;
            for (std::uint32_t t : taps) {
                lo = std::min(lo, channel(t)), hi = std::max(hi, channel(t));
            }
            ASSERT_LE(channel(p), hi);
            ASSERT_GE(channel(p), lo);
            ASSERT_LE(channel(p), p >> 24);
        }
    }
}

// Destination to source: a turn by degrees and a scale about (cx, cy) in the destination,
// which lands on (bx, by) in the block.
Affine turned(double degrees, double scale, double cx, double cy, double bx, double by) {
    double r = degrees * M_PI / 180, c = std::cos(r) / scale, s = std::sin(r) / scale;
    return {c, -s, s, c, bx - (c * cx + s * cy), by - (-s * cx + c * cy)};
}

// The vector rows (on a bordered copy for small blocks, in place with a pixel-by-pixel rim for
// large ones) must give exactly what the plain rows give, the block's edges and a target
// rectangle cutting through the drawing included.
TEST(CompositingTest, VectorRowsMatchPlainRowsExactly) {
    std::mt19937 random(5);
    struct Case {
        int width, height;
        Affine map;
        std::uint32_t alpha;
    };
    const Case cases[] = {
        {13, 11, turned(37, 1, 30, 30, 6.5, 5.5), 255},
        {48, 48, turned(15, 1, 32, 30, 24, 24), 255},
        {48, 48, turned(74, 1, 32, 30, 24, 24), 128},
        {5, 3, turned(0, 3.3, 31.5, 29.25, 2.5, 1.5), 255}, // scaled up, off the pixel grid
        {40, 40, turned(200, 0.45, 33, 30, 20, 20), 200},   // scaled down and turned
        {2, 2, turned(45, 9, 30, 30, 1, 1), 255},
        {1, 1, turned(10, 4, 30, 30, 0.5, 0.5), 255},
        {300, 280, turned(33, 0.2, 30, 30, 150, 140), 255}, // large: read in place
        {260, 270, {1.7, 0.3, -0.4, 2.1, 120, -10}, 230},   // large and sheared
        // Turned by next to nothing: the spans must still end where the walk does.
        {300, 300, {1, 1e-9, 0, 1, 260.5, 270.25}, 255}, // the far edges in view
        {300, 300, {1, -1e-9, 2e-9, 1, 260, 270}, 255},
        {300, 300, {1, 3e-6, -2e-6, 1, 260.5, 270.25}, 255},
        {300, 300, {1, 1e-9, 0, 1, -20.5, -30.25}, 255}, // the near edges
        {13, 11, {1, 3e-7, -2e-7, 1, -20.5, -30.25}, 255},
    };
    for (const Case& c : cases) {
        auto block = mixedPixels(random, c.width * c.height);
        auto background = mixedPixels(random, 64 * 64);
        auto plain = background, vector = background;
        Block source{block.data(), c.width, c.width, c.height};
        // A target rectangle smaller than the image, as a band of a queued frame is.
        Target drawnA = affineOverPlain({plain.data(), 64, 3, 9, 61, 50}, source, c.map, c.alpha);
        Target drawnB = affineOver({vector.data(), 64, 3, 9, 61, 50}, source, c.map, c.alpha);
        EXPECT_EQ(drawnA.x0, drawnB.x0);
        EXPECT_EQ(drawnA.y1, drawnB.y1);
        int differ = 0, changed = 0, outside = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::size_t i = std::size_t(y * 64 + x);
                differ += plain[i] != vector[i];
                changed += plain[i] != background[i];
                bool in = x >= 3 && x < 61 && y >= 9 && y < 50;
                outside += !in && (plain[i] != background[i] || vector[i] != background[i]);
            }
        }
        EXPECT_EQ(differ, 0) << c.width << "x" << c.height;
        EXPECT_GT(changed, 0) << c.width << "x" << c.height;
        EXPECT_EQ(outside, 0) << c.width << "x" << c.height;
    }
}

TEST(CompositingTest, MapsThatCoverNothingDrawNothing) {
    std::vector<std::uint32_t> block(16, 0xFFFFFFFFu);
    Block source{block.data(), 4, 4, 4};
    const Affine maps[] = {
        {0, 0, 0, 0, 1, 1},        // collapsed
        {NAN, 0, 0, 1, 0, 0},      // not finite
        {1, 0, 0, 1, INFINITY, 0}, // not finite
        {1, 0, 0, 1, -1e9, 0},     // far away
        {1e7, 0, 0, 1e7, 0, 0},    // shrunk below a pixel
        {1, 0, 0, 1, -5000, -5000} // beyond the target's edge
    };
    for (const Affine& m : maps) {
        std::vector<std::uint32_t> dst(32 * 32, 0xFF000000u);
        Target drawn = affineOver({dst.data(), 32, 0, 0, 32, 32}, source, m, 255);
        EXPECT_LE(drawn.x1 - drawn.x0, 0);
        EXPECT_EQ(dst, std::vector<std::uint32_t>(32 * 32, 0xFF000000u));
    }
}

// The own bilinear path must look like cairo's: the same image turned, scaled, mirrored and
// moved by fractions of a pixel, drawn once directly and once through cairo (a clip sends it
// there).
TEST(CompositingTest, TransformedDrawsMatchCairo) {
    auto source = Image::create(13, 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            std::uint32_t a = x == 0 || y == 0 ? 0x60 : 0xFF;
            source->setRGB(x, y,
                           a << 24 | std::uint32_t(x * 19) << 16 | std::uint32_t(y * 23) << 8 |
                               std::uint32_t(x * y));
        }
    }
    auto background = Image::create(40, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            background->setRGB(x, y, 0xFF000000u | std::uint32_t(x * 6) << 8 | std::uint32_t(y));
        }
    }
    struct Case {
        double angle, scaleX, scaleY, dx, dy;
        double alpha;
    };
    const Case cases[] = {
        {37, 1, 1, 20, 20, 1},        {90, 1, 1, 20, 20, 1},    {180, 1, 1, 20.5, 20, 1},
        {0, 2.5, 2.5, 4, 4, 1},       {0, 0.4, 0.6, 20, 20, 1}, {0, 1, 1, 10.5, 10.25, 1},
        {-20, 1.5, 0.8, 20, 18, 0.6}, {15, -1, 1, 25, 20, 1},
    };
    for (const Case& c : cases) {
        auto direct = background->copy();
        auto viaCairo = background->copy();
        Graphics a(direct);
        Graphics b(viaCairo);
        b.clipRect(-100, -100, 1000, 1000);
        for (Graphics* g : {&a, &b}) {
            g->setBilinear(true);
            g->setComposite(Graphics::Composite::SourceOver, c.alpha);
            g->translate(c.dx, c.dy);
            g->rotate(c.angle * M_PI / 180);
            g->scale(c.scaleX, c.scaleY);
            g->drawImage(*source, -6, -5);
        }
        int worst = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::uint32_t p = direct->getRGB(x, y), q = viaCairo->getRGB(x, y);
                for (int shift : {24, 16, 8, 0}) {
                    worst = std::max(worst,
                                     std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
                }
            }
        }
        EXPECT_LE(worst, 4) << "angle " << c.angle << " scale " << c.scaleX << "," << c.scaleY
                            << " at " << c.dx << "," << c.dy;
    }
}

// An image turned by next to nothing looks like the image not turned: no part of an edge may go
// missing where the spans and the walk disagree.
TEST(CompositingTest, AlmostUnturnedImagesKeepTheirEdges) {
    auto source = Image::create(300, 300);
    Graphics paint(source);
    paint.setColor(Color(90, 160, 30));
    paint.fillRect(0, 0, 300, 300);
    std::shared_ptr<Image> results[2];
    // Not turned it is copied; turned by a billionth it is sampled, and must look the same.
    const double angles[] = {0, 1e-9};
    for (int i = 0; i < 2; ++i) {
        results[i] = Image::create(400, 400);
        Graphics g(results[i]);
        g.setBilinear(true);
        g.translate(50, 50);
        g.translate(150, 150);
        g.rotate(angles[i]);
        g.translate(-150, -150);
        g.drawImage(*source, 0, 0);
    }
    // Sampling may fade the outermost pixels a little; none of the edge may go missing.
    for (int x = 51; x < 349; ++x) {
        for (int edge : {50, 349}) {
            EXPECT_GT(results[1]->getRGB(x, edge) >> 24, 0xC0u) << "row " << edge << " at " << x;
            EXPECT_GT(results[1]->getRGB(edge, x) >> 24, 0xC0u) << "column " << edge << " at " << x;
        }
    }
    EXPECT_EQ(results[1]->getRGB(200, 200), results[0]->getRGB(200, 200));
}

} // namespace
} // namespace quarn::compositing
