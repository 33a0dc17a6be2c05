/*
 * Checks how the tile size, 32 or 48, is chosen from the window size and then steers image paths
 * and font sizes. Tests that change it rely on TearDown to put it back, because the others expect
 * to start at 32.
 */
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "platform/Font.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The tile size is process-wide; every test leaves it as the program starts.
class InterfaceLookTest : public ::testing::Test {
protected:
    void TearDown() override { ImageDefines::setTileSize(32); }
};

TEST_F(InterfaceLookTest, TheWindowSizeChoosesTheTileSet) {
    // Both limits must be met for 48: a width of 1439 or a height of 899 is enough to fall back to
    // 32, and 2560x1440 still gives 48.
    const struct {
        int w, h, tile;
    } cases[] = {
        {1440, 900, 48}, {1439, 900, 32}, {1440, 899, 32}, {960, 600, 32}, {2560, 1440, 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageDefines::tileSizeFor(c.w, c.h), c.tile) << c.w << "x" << c.h;
    }
}

TEST_F(InterfaceLookTest, ImagePathsFollowTheTileSize) {
    EXPECT_TRUE(ImageDefines::isLowResolution());
    EXPECT_EQ(ImageDefines::getDefaultButtonPath(), "images/32x32/interface/defaultButton.png");
    ImageDefines::setTileSize(48);
    EXPECT_TRUE(ImageDefines::isHighResolution());
    EXPECT_FALSE(ImageDefines::isLowResolution());
    EXPECT_EQ(ImageDefines::TILE_HEIGHT, 48);
    EXPECT_EQ(ImageDefines::getImagePath(std::string("interface/defaultWindow.png")),
              "images/48x48/interface/defaultWindow.png");
    // The cursor lies in the shared folder, so the tile size of 48 set above leaves its path
    // alone.
    EXPECT_EQ(ImageDefines::getDefaultCursorPath(), "images/shared/defaultCursor.png");
    EXPECT_FALSE(ImageDefines::getImagePath(std::nullopt));
}

TEST_F(InterfaceLookTest, FontsComeInTheRoleSizeOfTheTileSetAndAreShared) {
    // High sizes are one and a half times the low ones, as 48 is to 32: 14 becomes 21 and 24
    // becomes 36.
    const struct {
        std::shared_ptr<Font> (*get)();
        int style;
        int high, low;
    } roles[] = {
        {FontDefines::getDefaultTitleFont, Font::BOLD, 21, 14},
        {FontDefines::getDefaultValueFont, Font::PLAIN, 27, 18},
        {FontDefines::getDefaultLabelFont, Font::BOLD, 24, 16},
        {FontDefines::getDefaultDescFont, Font::ITALIC, 18, 12},
        {FontDefines::getDefaultScoreFont, Font::BOLD, 24, 16},
        {FontDefines::getDefaultLevelFont, Font::PLAIN, 36, 24},
    };
    for (const auto& role : roles) {
        auto low = role.get();
        // Compares the pointers: asking twice must give the same font object, not just an equal
        // one.
        EXPECT_EQ(low, role.get());
        EXPECT_EQ(low->getSize(), role.low);
        EXPECT_EQ(low->getStyle(), role.style);
    }
    ImageDefines::setTileSize(48);
    // A font kept from tile size 32 would fail here, so the shared fonts have to follow the
    // change.
    for (const auto& role : roles) {
        EXPECT_EQ(role.get()->getSize(), role.high);
    }
    EXPECT_EQ(FontDefines::getDefaultScoreFont()->getFamily(), Font::MONOSPACED);
    EXPECT_EQ(FontDefines::getDefaultPopupFont()->getFamily(), Font::SERIF);
}

} // namespace
} // namespace quarn
