/*
 * Draws the same thing twice, once through an ordinary Graphics and once through
 * Graphics::deferred, which may queue the work, and expects identical pixels. Sources come from
 * pattern, which is repeatable, and pixelsOf turns a result into a list that can be compared
 * whole. A queue is brought to its end by flush, by a read or change of an image it uses, or by
 * the end of its last context, and the tests go through these ways in turn. Two fill tests compare
 * the queued result with a clipped context instead.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Goes row by row from the top left, so the index of a mismatch gives its place: index i is column
// i % width, row i / width.
std::vector<std::uint32_t> pixelsOf(const Image& image) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            out.push_back(image.getRGB(x, y));
        }
    }
    return out;
}

// The same arguments give the same image, so two runs can each build their own. Alpha is chosen in
// order: 0x70 where x + y divides by 5, else 0 where x * y divides by 7, else 0xFF. So (0, 0) is
// translucent, (1, 0) clear and (1, 1) opaque. The seed shifts red and blue; green depends on y
// alone.
std::shared_ptr<Image> pattern(int width, int height, std::uint32_t seed) {
    auto image = Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = (x + y) % 5 == 0 ? 0x70 : (x * y) % 7 == 0 ? 0 : 0xFF;
            image->setRGB(x, y,
                          a << 24 | ((x * 37 + seed) % 256) << 16 | ((y * 11) % 256) << 8 |
                              ((x + y + seed) % 256));
        }
    }
    return image;
}

// A frame's worth of mixed drawing: own-path fills and blits (opaque, translucent, turned,
// partly outside) between cairo's shapes, clipped and nearest-neighbour draws, over a target
// many bands tall.
void paintScene(Graphics& g, const Image& tile, const Image& tall) {
    Graphics fill = g.copy();
    fill.setComposite(Graphics::Composite::Source);
    fill.setColor(Color(10, 20, 30));
    fill.fillRect(0, 0, 120, 300);
    for (int i = 0; i < 40; ++i) {
        Graphics t = g.copy();
        t.setBilinear(true);
        t.setComposite(Graphics::Composite::SourceOver, i % 3 == 0 ? 0.5 : 1.0);
        // The remainders scatter the 16 pixel tiles over the target. The one for i = 0 lands at
        // (-10, -10) and hangs over the corner.
        t.translate((i * 29) % 130 - 10, (i * 47) % 310 - 10);
        if (i % 4 == 1) {
            // Transforms append, so the last one acts on the tile first: its centre (8, 8) moves
            // to the origin, turns there and moves back. i = 1 turns by 11 degrees, i = 37 by 47.
            t.translate(8, 8);
            t.rotate((10 + i) * M_PI / 180);
            t.translate(-8, -8);
        }
        t.drawImage(tile, 0, 0);
        if (i % 10 == 5) {
            Graphics shape = g.copy();
            shape.setAntialias(true);
            shape.setColor(Color(200, 100, 50, 120));
            shape.fillOval(i, i * 5, 40, 30);
        }
    }
    Graphics clipped = g.copy();
    clipped.clipRect(10, 100, 50, 50);
    clipped.drawImage(tall, 0, 60);
    Graphics nearest = g.copy();
    nearest.drawImage(tile, 60, 200, 40, 40);
    g.drawImage(tall, 90, -5);
    Graphics clear = g.copy();
    clear.clearRect(100, 280, 30, 30);
}

TEST(DeferredGraphicsTest, GivesWhatDrawingAtOnceGives) {
    auto tile = pattern(16, 16, 3);
    auto tall = pattern(20, 260, 9);
    auto now = Image::create(120, 300);
    auto queued = Image::create(120, 300);
    Graphics a(now);
    paintScene(a, *tile, *tall);
    Graphics b = Graphics::deferred(queued);
    paintScene(b, *tile, *tall);
    b.flush();
    EXPECT_EQ(pixelsOf(*now), pixelsOf(*queued));
    // Flushing again, with nothing queued, changes nothing.
    b.flush();
    EXPECT_EQ(pixelsOf(*now), pixelsOf(*queued));
}

// A queued draw reads its source when the queue is done; whatever changes the source before
// then must let the queue finish first, so each draw sees the source as it was when drawn.
TEST(DeferredGraphicsTest, ChangingASourceFinishesTheDrawsReadingIt) {
    struct Case {
        std::string name;
        std::function<void(const std::shared_ptr<Image>&)> change;
    };
    const std::vector<Case> cases = {
        {"setRGB", [](const std::shared_ptr<Image>& s) { s->setRGB(3, 3, 0xFFFF0000u); }},
        {"own fill",
         [](const std::shared_ptr<Image>& s) {
             Graphics g(s);
             g.setColor(Color(0, 255, 0));
             g.fillRect(0, 0, 8, 8);
         }},
        {"cairo shape",
         [](const std::shared_ptr<Image>& s) {
             Graphics g(s);
             g.setAntialias(true);
             g.setColor(Color(0, 0, 255, 128));
             g.fillOval(2, 2, 10, 10);
         }},
        {"writable pixels",
         [](const std::shared_ptr<Image>& s) {
             // Writes through the raw pointer pass no Image method, so the queue has to finish by
             // the time the pointer is handed out. At markDirty it would be too late, the old
             // pixels being gone.
             std::uint32_t* p = s->writableData();
             // stride() counts bytes, as the division by 4 in the data case further down shows, so
             // this clears the first four rows.
             std::memset(p, 0, std::size_t(s->stride()) * 4);
             s->markDirty();
         }},
        {"view setRGB",
         [](const std::shared_ptr<Image>& s) { s->getSubimage(4, 4, 6, 6)->setRGB(1, 1, ~0u); }},
        {"view fill",
         [](const std::shared_ptr<Image>& s) {
             Graphics g(s->getSubimage(8, 0, 8, 16));
             g.setColor(Color(255, 255, 0));
             g.fillRect(0, 0, 8, 16);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> results[2];
        for (int deferred = 0; deferred < 2; ++deferred) {
            auto source = pattern(16, 16, 1);
            auto target = Image::create(60, 70);
            Graphics g = deferred ? Graphics::deferred(target) : Graphics(target);
            // This draw lies at (0, 0), the turned one around (30, 40) and the one after the
            // change at (20, 0). None overlaps another, so a wrong draw cannot be hidden under a
            // later one.
            g.drawImage(*source, 0, 0);
            g.setBilinear(true);
            Graphics turned = g.copy();
            turned.translate(30, 40);
            turned.rotate(0.3);
            turned.drawImage(*source, 0, 0);
            // Two draws may be waiting on the source here. They must show the old pixels, and the
            // draw after this line the new ones.
            c.change(source);
            g.drawImage(*source, 20, 0);
            g.flush();
            results[deferred] = pixelsOf(*target);
        }
        EXPECT_EQ(results[0], results[1]) << c.name;
    }
}

// Anything reading or drawing into the target sees the queued draws done first.
TEST(DeferredGraphicsTest, ReadingOrDrawingIntoTheTargetFinishesTheQueue) {
    auto tile = pattern(16, 16, 5);
    struct Case {
        std::string name;
        std::function<std::vector<std::uint32_t>(const std::shared_ptr<Image>&)> look;
    };
    const std::vector<Case> cases = {
        {"getRGB", [](const std::shared_ptr<Image>& t) { return pixelsOf(*t); }},
        {"copy", [](const std::shared_ptr<Image>& t) { return pixelsOf(*t->copy()); }},
        {"data",
         [](const std::shared_ptr<Image>& t) {
             // The vector is built from raw memory, so the queue must be finished before data()
             // returns. stride() / 4 gives the pixels per row, any padding included.
             const std::uint32_t* p = t->data();
             return std::vector<std::uint32_t>(p, p + t->stride() / 4 * t->getHeight());
         }},
        {"PNG",
         [](const std::shared_ptr<Image>& t) { return pixelsOf(*Image::decode(*t->encodePng())); }},
        {"another context",
         [](const std::shared_ptr<Image>& t) {
             // A half-transparent fill over both tiles depends on what lies beneath, so queued
             // draws finishing after it would show.
             Graphics other(t);
             other.setColor(Color(255, 0, 0));
             other.setComposite(Graphics::Composite::SourceOver, 0.5);
             other.fillRect(5, 5, 20, 20);
             return pixelsOf(*t);
         }},
        {"drawn into another image",
         [](const std::shared_ptr<Image>& t) {
             auto out = Image::create(40, 40);
             Graphics other(out);
             other.drawImage(*t, -3, -2);
             return pixelsOf(*out);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> results[2];
        for (int deferred = 0; deferred < 2; ++deferred) {
            auto target = Image::create(40, 40);
            Graphics g = deferred ? Graphics::deferred(target) : Graphics(target);
            // The two tiles overlap in columns 12 to 18 and rows 9 to 19, and both have
            // translucent pixels, so swapping them would change the result.
            g.drawImage(*tile, 3, 4);
            g.drawImage(*tile, 12, 9);
            // There is no flush, and g is still alive, so look itself has to bring the queue to
            // its end.
            results[deferred] = c.look(target);
        }
        EXPECT_EQ(results[0], results[1]) << c.name;
    }
}

TEST(DeferredGraphicsTest, QueuedDrawsAreDoneWhenTheLastCopyGoes) {
    auto tile = pattern(16, 16, 2);
    auto target = Image::create(30, 30);
    {
        Graphics g = Graphics::deferred(target);
        Graphics copy = g.copy();
        // Ends one context while its copy lives. The queue must stay usable, as the next draw goes
        // through the copy.
        g.release();
        copy.drawImage(*tile, 2, 2);
    }
    // (5, 5) shows tile pixel (3, 3), which pattern makes opaque: 6 does not divide by 5, nor 9 by
    // 7. (25, 25) lies outside the tile's span of 2 to 17.
    EXPECT_NE(target->getRGB(5, 5), 0u);
    EXPECT_EQ(target->getRGB(25, 25), 0u);
    // The queue is gone and left nothing behind on its images.
    tile->setRGB(0, 0, 0xFF00FF00u);
    target->setRGB(0, 0, 0xFF00FF00u);
    EXPECT_EQ(target->getRGB(0, 0), 0xFF00FF00u);

    // The source may go before the queue is done: the queue keeps it.
    auto other = pattern(16, 16, 3);
    {
        Graphics g = Graphics::deferred(target);
        g.drawImage(*other, 10, 10);
        // Drops the test's own reference while the draw is still waiting; g ends after this, at
        // the closing brace.
        other.reset();
    }
    EXPECT_NE(target->getRGB(13, 13), 0u);
}

// Two queues: one reads an image the other draws into, each way round, in the order drawn.
TEST(DeferredGraphicsTest, QueuesReadingEachOthersImagesKeepTheOrder) {
    std::vector<std::uint32_t> results[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
        auto tile = pattern(16, 16, 4);
        auto middle = Image::create(24, 24);
        auto frame = Image::create(50, 50);
        auto open = [deferred](const std::shared_ptr<Image>& i) {
            return deferred ? Graphics::deferred(i) : Graphics(i);
        };
        Graphics intoMiddle = open(middle);
        Graphics intoFrame = open(frame);
        intoMiddle.drawImage(*tile, 0, 0);
        intoFrame.drawImage(*middle, 1, 1);
        // The frame's waiting draw still needs middle with one tile, so it has to finish before
        // this one. The next line needs both tiles, so this one has to finish before that. The
        // frame then shows one tile at (1, 1) and two at (25, 25).
        intoMiddle.drawImage(*tile, 8, 8);
        intoFrame.drawImage(*middle, 25, 25);
        intoFrame.drawImage(*frame, 30, 0); // the frame onto itself goes through cairo
        intoFrame.flush();
        intoMiddle.flush();
        results[deferred] = pixelsOf(*frame);
    }
    EXPECT_EQ(results[0], results[1]);
}

// Blocks that start at the same pixel but differ in size each get a bordered copy of their own,
// and a block turned again and again shares one.
TEST(DeferredGraphicsTest, TurnedBlocksSharingTheirFirstPixel) {
    auto tile = pattern(16, 16, 8);
    std::vector<std::uint32_t> results[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
        auto target = Image::create(90, 90);
        Graphics g = deferred ? Graphics::deferred(target) : Graphics(target);
        g.setBilinear(true);
        // All three blocks start at source pixel (0, 0). A bordered copy looked up by that pixel
        // alone could give the 10 by 16 block the border of the 16 by 16 one.
        const int sizes[][2] = {{16, 16}, {10, 16}, {16, 7}};
        for (int i = 0; i < 12; ++i) {
            Graphics t = g.copy();
            t.translate(10 + (i % 4) * 20, 10 + (i / 4) * 25);
            t.rotate(0.2 + i * 0.1);
            const int* size = sizes[i % 3];
            t.drawImage(*tile, 0, 0, size[0], size[1], 0, 0, size[0], size[1]);
        }
        g.flush();
        results[deferred] = pixelsOf(*target);
    }
    EXPECT_EQ(results[0], results[1]);
}

// Turned images are read from bordered copies made when the queue is done; a frame with more of
// them than the kept room holds gets room of its own for that frame.
TEST(DeferredGraphicsTest, AFrameOfManyLargeTurnedImages) {
    auto big = pattern(250, 250, 6);
    std::vector<std::uint32_t> results[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
        auto target = Image::create(200, 200);
        Graphics g = deferred ? Graphics::deferred(target) : Graphics(target);
        g.setBilinear(true);
        for (int i = 0; i < 80; ++i) {
            Graphics t = g.copy();
            t.translate(100, 100);
            t.rotate(i * 0.05);
            // The pivot is the middle of the target. At i = 0 the image is centred on it and
            // unturned; later rounds shift it i pixels along its own x axis and turn it by up to
            // 3.95 radians.
            t.drawImage(*big, -125 + i, -125);
        }
        g.flush();
        results[deferred] = pixelsOf(*target);
    }
    EXPECT_EQ(results[0], results[1]);
}

// Fills a context would otherwise leave to cairo: translucent colours, constant alpha and
// axis-aligned scales (the zoomed view, its dark panes and particles). The queued fill must give
// cairo's own pixels, edges, coverage and rounding included; a context with a clip takes cairo's
// path for the same fill.
TEST(DeferredGraphicsTest, QueuedFillsGiveCairosPixels) {
    using Composite = Graphics::Composite;
    struct Case {
        std::string name;
        Color colour;
        double alpha;
        Composite composite;
        bool antialias;
        Graphics::Transform transform;
        int x, y, width, height;
        // Whether the fill should still be pending on the image right after the call.
        bool queued;
    };
    // The zoomed shadow runs from 7 * 1.5 + 1.25 = 11.75 to 13.25 across, so column 12 is full and
    // columns 11 and 13 are a quarter covered. The flipped case maps 3 to 35.7 and 10 to 25.2, so
    // its edges swap sides. The thin one spans 2.2 to 2.5, inside a single pixel. The clear that
    // is not queued has whole sides at 5 and 11, but its top and bottom fall at 4.5 and 10.5.
    const std::vector<Case> cases = {
        {"dark pane at a whole pixel",
         Color(0, 0, 0, 127),
         1.0,
         Composite::SourceOver,
         true,
         {1, 0, 0, 1, 3, 4},
         0,
         0,
         20,
         20,
         true},
        {"constant alpha, partly outside",
         Color(200, 30, 90),
         0.37,
         Composite::SourceOver,
         true,
         {1, 0, 0, 1, -5, -3},
         0,
         0,
         12,
         30,
         true},
        {"both alphas",
         Color(20, 240, 90, 200),
         0.6,
         Composite::SourceOver,
         false,
         {1, 0, 0, 1, 0, 0},
         30,
         5,
         9,
         9,
         true},
        {"shadow under the zoom",
         Color(0, 0, 0, 159),
         1.0,
         Composite::SourceOver,
         true,
         {1.5, 0, 0, 1.5, 1.25, 0.5},
         7,
         9,
         1,
         1,
         true},
        {"particle under the zoom, no antialiasing",
         Color(250, 200, 10),
         0.8,
         Composite::SourceOver,
         false,
         {1.5, 0, 0, 1.5, 0.75, 0.25},
         7,
         9,
         1,
         1,
         true},
        {"opaque, edges inside pixels",
         Color(10, 200, 30),
         1.0,
         Composite::SourceOver,
         true,
         {1.25, 0, 0, 0.75, 0.3, 0.6},
         4,
         4,
         13,
         17,
         true},
        {"opaque, whole pixels",
         Color(10, 200, 30),
         1.0,
         Composite::SourceOver,
         true,
         {2, 0, 0, 2, 1, 1},
         4,
         4,
         5,
         6,
         true},
        {"flipped",
         Color(90, 90, 250, 180),
         0.9,
         Composite::SourceOver,
         true,
         {-1.5, 0, 0, 1.5, 40.2, 0.7},
         3,
         2,
         7,
         5,
         true},
        {"past every edge",
         Color(255, 255, 255, 60),
         1.0,
         Composite::SourceOver,
         true,
         {1.5, 0, 0, 1.5, 0.4, 0.4},
         -10,
         -10,
         100,
         100,
         true},
        {"thinner than a pixel",
         Color(255, 0, 0),
         1.0,
         Composite::SourceOver,
         true,
         {0.3, 0, 0, 0.3, 0.1, 0.1},
         7,
         7,
         1,
         1,
         true},
        {"cleared, whole pixels",
         Color(0, 0, 0),
         1.0,
         Composite::Clear,
         true,
         {2, 0, 0, 2, 0, 0},
         3,
         3,
         4,
         4,
         true},
        {"cleared, edges inside pixels",
         Color(0, 0, 0),
         1.0,
         Composite::Clear,
         true,
         {1.5, 0, 0, 1.5, 0.5, 0},
         3,
         3,
         4,
         4,
         false},
        {"translucent source",
         Color(0, 90, 0, 100),
         1.0,
         Composite::Source,
         true,
         {1, 0, 0, 1, 2, 2},
         0,
         0,
         6,
         6,
         false},
    };
    auto background = pattern(48, 40, 7);
    for (const Case& c : cases) {
        auto queued = background->copy();
        auto viaCairo = background->copy();
        Graphics q = Graphics::deferred(queued);
        Graphics cairo(viaCairo);
        // Far larger than the 48 by 40 image, so it cuts nothing off. It is set before the
        // transform, so it stays in device pixels.
        cairo.clipRect(-1000, -1000, 3000, 3000);
        for (Graphics* g : {&q, &cairo}) {
            g->setColor(c.colour);
            g->setComposite(c.composite, c.alpha);
            g->setAntialias(c.antialias);
            g->setTransform(c.transform);
            g->fillRect(c.x, c.y, c.width, c.height);
        }
        // Has to come before flush and pixelsOf, since either one would finish the queue.
        EXPECT_EQ(queued->pendingWriter() != nullptr, c.queued) << c.name;
        q.flush();
        EXPECT_EQ(pixelsOf(*queued), pixelsOf(*viaCairo)) << c.name;
    }
}

// Translucent and zoomed fills reaching across bands, over each other and between blits: each
// band does its part of every fill, edge rows included, in the order drawn.
TEST(DeferredGraphicsTest, TranslucentAndZoomedFillsAcrossBands) {
    auto tile = pattern(16, 16, 2);
    auto queued = Image::create(100, 160);
    auto viaCairo = Image::create(100, 160);
    Graphics q = Graphics::deferred(queued);
    Graphics cairo(viaCairo);
    cairo.clipRect(-1000, -1000, 3000, 3000);
    for (Graphics* g : {&q, &cairo}) {
        g->setAntialias(true);
        g->setBilinear(true);
        for (int i = 0; i < 30; ++i) {
            Graphics t = g->copy();
            // The offset comes before the scale, so it is not scaled itself. For i = 1 the fill
            // runs from 0.35 + 2 * 1.5 = 3.35 to 21.35 across and from 5.1 to 50.1 down.
            t.translate(0.35 * i, 0.6 * i);
            t.scale(i % 2 ? 1.5 : 1.125, i % 3 ? 1.5 : 0.875);
            // At i = 29 red is 232, blue 23 and alpha 245, so all fit in a byte; from i = 32 on
            // they would not.
            t.setColor(Color(std::uint8_t(i * 8), 0, std::uint8_t(255 - i * 8), 100 + i * 5));
            t.setComposite(Graphics::Composite::SourceOver, i % 4 ? 1.0 : 0.5);
            t.fillRect(i * 2, i * 3, 11 + i, 29 + i % 7);
            if (i % 5 == 0) {
                Graphics blit = g->copy();
                blit.translate(i * 3, i * 4);
                blit.drawImage(*tile, 0, 0);
            }
        }
    }
    q.flush();
    EXPECT_EQ(pixelsOf(*queued), pixelsOf(*viaCairo));
}

} // namespace
} // namespace quarn
