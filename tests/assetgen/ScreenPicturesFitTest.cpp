/*
 * Builds the client's own animation nodes over the generated pictures and checks sizes, positions
 * and painted pixels against what the layouts need. The fixture points the base path at the client
 * directory before each test and puts the shared state back afterwards. The console test reads
 * geometry alone, while the hero and background tests also render a node into an off-screen image
 * and sample its pixels. The console and hero tests run at tile sizes 32 and 48, set before the
 * node is built.
 */
#include "AssetTestSupport.h"
#include "animations/BackgroundAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/HeroAnimation.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "interfaces/ClientInterface.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

class RecordingClient : public ClientInterface {
public:
    bool useLocalServerList() override { return false; }
    // Keeps arrival order and repeats, so a test can compare the exact sequence of reported ids.
    void imageLoaded(int index) override { images.push_back(index); }
    void buttonPressed(int) override {}
    void requestFocus(const std::shared_ptr<Animation>&) override {}
    void forwardFocusTo(const std::shared_ptr<Animation>&) override {}
    bool isOffline() override { return true; }
    std::vector<int> images;
};

// The game's nodes over the pictures the build generated.
class ScreenPicturesFit : public ::testing::Test {
protected:
    void SetUp() override { Debugger::setBasePath(test::clientDir().string()); }
    // Runs even when an ASSERT ends a test early, so a tile size left at 48 or an installed client
    // does not carry over into the next test.
    void TearDown() override {
        ImageDefines::setTileSize(32);
        Debugger::setBasePath("");
        Singletons::client.reset();
    }

    // Each call paints into a new image of the node's current size, so an earlier result stays
    // valid for comparison after the node changes.
    static std::shared_ptr<Image> draw(Animation& node) {
        auto target = Image::create(node.getWidth(), node.getHeight());
        Graphics g(target);
        node.update(g);
        g.flush();
        return target;
    }
};

TEST_F(ScreenPicturesFit, ConsoleBoxesOverhangTheFieldEquallyAboveAndBelow) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        auto console = std::make_shared<ConsoleAnimation>(tile == 32 ? 1280 : 1920, 900);
        for (const auto& box :
             {console->getCommonBox(), console->getOrcishBox(), console->getDemonicBox()}) {
            // Together these two checks fix the box height at the console height plus 10.
            EXPECT_EQ(box->getY(), -5);
            EXPECT_EQ(box->getY() + box->getHeight(), console->getHeight() + 5);
        }
        EXPECT_EQ(console->getCommonBox()->getWidth(), 47);
        EXPECT_EQ(console->getOrcishBox()->getWidth(), 45);
        EXPECT_EQ(console->getDemonicBox()->getWidth(), 50);
        // The last box ends inside the field's right cap.
        const auto& last = console->getDemonicBox();
        EXPECT_LT(last->getX() + last->getWidth(), console->getWidth());
    }
}

TEST_F(ScreenPicturesFit, HeroPreviewLayersLineUp) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        const int w = tile == 32 ? 80 : 120;
        const int h = tile == 32 ? 90 : 135;
        HeroAnimation hero(0, 0, w, h);
        hero.setFemale(true);
        hero.setCloakColor(RewardDefines::RED_CLOAK);
        hero.setCloakStyle(RewardDefines::NO_CLOAK);
        auto bare = draw(hero);
        hero.setCloakStyle(RewardDefines::FULL_CLOAK);
        auto cloaked = draw(hero);
        // The back cloak shows beside the body near the hem, where the bare hero leaves nothing.
        int shown = 0;
        // For the 80 by 90 hero this scans rows 67 to 80, and more than 20 pixels must be covered
        // by the cloak alone.
        for (int y = h * 3 / 4; y < h * 9 / 10; ++y) {
            for (int x = 0; x < w; ++x) {
                if (alphaOf(bare->getRGB(x, y)) == 0 && alphaOf(cloaked->getRGB(x, y)) > 0) {
                    ++shown;
                }
            }
        }
        EXPECT_GT(shown, w / 4);
        // The hair covers the top of the head: nothing of the skin shows above the hairline.
        const std::uint32_t crown = cloaked->getRGB(w / 2, h * 10 / 90);
        EXPECT_EQ(alphaOf(crown), 255);
        EXPECT_NE(crown, cloaked->getRGB(w / 2, h * 22 / 90)) << "hair, not face";
    }
}

TEST_F(ScreenPicturesFit, BackgroundsFillTheWindowFromTheGeneratedPictures) {
    auto client = std::make_shared<RecordingClient>();
    Singletons::client = client;
    BackgroundAnimation node(1280, 800);
    // The client has to be installed before the node is constructed, because the ids are expected
    // as soon as the constructor returns. Id 2 must not be reported.
    EXPECT_EQ(client->images, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    for (int id : {0, 1, 3, 4, 5}) {
        SCOPED_TRACE(id);
        const auto path = BackgroundAnimation::getPicturePath(id);
        ASSERT_TRUE(path);
        EXPECT_EQ(node.getImage(id), ImageManager::getManagedImage(*path)) << "used unscaled";
        node.setBackground(id);
        auto frame = draw(node);
        // Opposite corners of the 1280 by 800 frame must be opaque, which a picture too small or
        // placed off the origin would miss.
        EXPECT_EQ(alphaOf(frame->getRGB(0, 0)), 255);
        EXPECT_EQ(alphaOf(frame->getRGB(1279, 799)), 255);
    }
    for (int id : {6, 7}) {
        ASSERT_TRUE(node.getImage(id));
        EXPECT_EQ(node.getImage(id)->getHeight(), 1600);
    }
    for (int id = 0; id < BackgroundAnimation::PICTURES; ++id) {
        // Ids without a picture path are skipped, as there is nothing to unload for them.
        if (auto path = BackgroundAnimation::getPicturePath(id)) {
            ImageManager::unloadManagedImage(*path);
        }
    }
}

} // namespace
} // namespace quarn
