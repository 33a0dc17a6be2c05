/*
 * Checks where the glow sits behind the logo for two tile sizes and how its opacity moves during a
 * flare. A call to showBloom starts the flare, and the opacity follows when the bloom mutator is
 * updated, either by the test itself or, in the last test, by drawing a frame. Time comes from the
 * fixture's manual clock, so a test moves the clock first and updates afterwards.
 */
#include "animations/LogoAnimation.h"

#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

class LogoAnimationTest : public test::ScreenTest {
protected:
    ManualClock clock;
};

TEST_F(LogoAnimationTest, TheGlowSitsBehindTheLogoAtRestInBothLayouts) {
    const struct {
        int tile;
        int bloomX, bloomY;
        int width;
    } cases[] = {{32, -9, -9, 378}, {48, -7, -10, 570}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // The tile size is global and has to be set before the logo is built, because the layout
        // is expected to follow it.
        ImageDefines::setTileSize(c.tile);
        LogoAnimation logo(100, 200);
        EXPECT_EQ(logo.getLocation(), (Animation::Point{100, 200}));
        EXPECT_EQ(logo.getWidth(), c.width);
        EXPECT_DOUBLE_EQ(logo.getScaleX(), 0.75);
        EXPECT_DOUBLE_EQ(logo.getPivotX(), 0.5);
        EXPECT_DOUBLE_EQ(logo.getPivotY(), 0.5);
        const auto& bloom = logo.getBloom();
        ASSERT_EQ(logo.getChild(), bloom);
        // The glow's location is relative to the logo: the logo stands at (100, 200) and the glow
        // still reports (-9, -9). With 32-pixel tiles it is 378 + 2 * 9 = 396 pixels wide.
        EXPECT_EQ(bloom->getLocation(), (Animation::Point{c.bloomX, c.bloomY}));
        // The glow reaches as far past the logo on the far sides as on the near ones.
        EXPECT_EQ(bloom->getWidth(), logo.getWidth() - 2 * c.bloomX);
        EXPECT_EQ(bloom->getHeight(), logo.getHeight() - 2 * c.bloomY);
        EXPECT_DOUBLE_EQ(bloom->getOpacity(), 0.2);
        EXPECT_TRUE(bloom->isVisible());
    }
}

TEST_F(LogoAnimationTest, TheGlowFlaresOnceAndASecondRequestDuringTheFlareChangesNothing) {
    LogoAnimation logo(0, 0);
    auto& mutator = logo.getBloomMutator();
    const auto& bloom = logo.getBloom();
    logo.showBloom();
    // The opacity climbs evenly from 0 to 0.8 in 300 ms, then sinks to the resting 0.2 in another
    // 300 ms. At 450 ms that gives 0.8 - 0.6 / 2 = 0.5.
    const struct {
        int at;
        double opacity;
    } steps[] = {{0, 0.0}, {150, 0.4}, {300, 0.8}, {450, 0.5}, {600, 0.2}};
    const std::int64_t start = clock.now();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        clock.set(start + s.at);
        if (s.at == 150) {
            // A restarted flare would show 0.0 at this step instead of 0.4.
            logo.showBloom();
        }
        mutator.update(clock.now());
        EXPECT_NEAR(bloom->getOpacity(), s.opacity, 1e-9);
    }
    EXPECT_FALSE(mutator.isRunning());
}

TEST_F(LogoAnimationTest, RestingDuringAFlareSetsTheRestAndTheFlareEndsThere) {
    LogoAnimation logo(0, 0);
    auto& mutator = logo.getBloomMutator();
    logo.showBloom();
    clock.advance(300);
    mutator.update(clock.now());
    // This writes the resting opacity at once but leaves the mutator running, so the update at 450
    // ms replaces 0.2 with 0.5.
    logo.hideBloom();
    EXPECT_DOUBLE_EQ(logo.getBloom()->getOpacity(), 0.2);
    clock.advance(150);
    mutator.update(clock.now());
    EXPECT_NEAR(logo.getBloom()->getOpacity(), 0.5, 1e-9);
    clock.advance(1000);
    mutator.update(clock.now());
    EXPECT_DOUBLE_EQ(logo.getBloom()->getOpacity(), 0.2);
}

// The flare lights up the logo's surroundings and leaves the picture as it was when it is over.
TEST_F(LogoAnimationTest, AFlareBrightensTheDrawnLogoAndEndsWhereItBegan) {
    Sequencer surface(480, 200);
    auto root = std::make_shared<LayerAnimation>(0, 0, 480, 200);
    root->setVisible(true);
    auto logo = std::make_shared<LogoAnimation>(51, 40);
    logo->setVisible(true);
    root->addChild(logo);
    surface.setRoot(root);
    surface.setFillColor(Color(20, 30, 40));
    const auto frame = [&surface] {
        surface.drawFrame();
        auto image = surface.takeFrame();
        std::int64_t light = 0;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                const std::uint32_t p = image->getRGB(x, y);
                // Alpha is left out of the sum, so only colour counts as light.
                light += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
            }
        }
        return std::make_pair(image->copy(), light);
    };
    const auto [rest, restLight] = frame();
    logo->showBloom();
    clock.advance(300);
    const auto [peak, peakLight] = frame();
    EXPECT_GT(peakLight, restLight + restLight / 10);
    // The clock now stands 700 ms after the request, past the flare's 600 ms.
    clock.advance(400);
    const auto [after, afterLight] = frame();
    EXPECT_EQ(afterLight, restLight);
    // Outside the glow the picture does not change.
    EXPECT_EQ(peak->getRGB(2, 2), rest->getRGB(2, 2));
    // The fill colour's 20, 30 and 40 are 0x14, 0x1E and 0x28, here fully opaque.
    EXPECT_EQ(peak->getRGB(2, 2), 0xFF141E28u);
}

} // namespace
} // namespace quarn
