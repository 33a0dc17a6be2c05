#include "SplashPictures.h"

#include "AssetTestSupport.h"
#include "application/SplashDialog.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The splash dialog writes its version line at (20, 265) and grows the bar from (19, 273): the
// picture must leave that strip plain and dark so the light version text and the bright bar read
// on it, and the bar must be opaque and bright over its whole size.
TEST(SplashPicturesTest, PictureLeavesRoomForTheVersionAndTheBar) {
    const auto picture =
        Image::load((test::clientDir() / "images/shared/splashScreen.png").string());
    const auto bar = Image::load((test::clientDir() / "images/shared/progressBar.png").string());
    ASSERT_TRUE(picture && bar);
    EXPECT_EQ(picture->getWidth(), SplashDialog::WIDTH);
    EXPECT_EQ(picture->getHeight(), SplashDialog::HEIGHT);
    EXPECT_EQ(bar->getWidth(), SplashDialog::BAR_WIDTH);
    EXPECT_EQ(bar->getHeight(), SplashDialog::BAR_HEIGHT);

    const auto lum = [](std::uint32_t argb) {
        return test::luminance((argb >> 16) & 255, (argb >> 8) & 255, argb & 255);
    };
    // The bar's slot and the line the version text stands on.
    double brightest = 0.0;
    for (int y = SplashDialog::BAR_Y; y < SplashDialog::BAR_Y + SplashDialog::BAR_HEIGHT; ++y) {
        for (int x = SplashDialog::BAR_X; x < SplashDialog::BAR_X + SplashDialog::BAR_WIDTH; ++x) {
            brightest = std::max(brightest, lum(picture->getRGB(x, y)));
        }
    }
    for (int y = SplashDialog::VERSION_Y - 10; y <= SplashDialog::VERSION_Y; ++y) {
        for (int x = SplashDialog::VERSION_X; x < SplashDialog::VERSION_X + 160; ++x) {
            brightest = std::max(brightest, lum(picture->getRGB(x, y)));
        }
    }
    EXPECT_LT(brightest, 0.02);
    for (int x = 0; x < SplashDialog::BAR_WIDTH; ++x) {
        EXPECT_EQ(test::alphaOf(bar->getRGB(x, 5)), 255) << x;
        // Contrast against the darkest slot it may cover, notches included.
        EXPECT_GT((lum(bar->getRGB(x, 5)) + 0.05) / (brightest + 0.05), 3.0) << x;
    }
}

} // namespace
} // namespace quarn
