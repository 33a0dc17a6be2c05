#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LayerAnimation.h"

#include "GfxTestSupport.h"
#include "gfx/ImageManager.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// A 4 x 2 sheet of 10 x 10 cells; cell i is filled with grey level 20 * (i + 1), and the sheet
// has a rest of 3 pixels on the right and 1 at the bottom that no cell shows.
std::shared_ptr<Image> sheet() {
    auto image = test::solid(43, 21, 0xFFFF00FF);
    for (int i = 0; i < 8; ++i) {
        int level = 20 * (i + 1);
        std::uint32_t grey = 0xFF000000u | std::uint32_t(level << 16 | level << 8 | level);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                image->setRGB((i % 4) * 10 + x, (i / 4) * 10 + y, grey);
            }
        }
    }
    return image;
}

TEST(ImageAnimationTest, ShowsTheCellOfItsIndexRowByRow) {
    test::TempBasePath base;
    std::string path = base.write("sheet.png", *sheet());
    ImageAnimation strip(path, 7, 8, 4, 2);
    EXPECT_EQ(strip.getBounds(), (Animation::Rectangle{7, 8, 10, 10}));
    EXPECT_EQ(strip.getImageCount(), 8);
    EXPECT_EQ(strip.getName(), "ImageAnimation");
    struct Case {
        int set;
        int shown;
    } cases[] = {{5, 5}, {-1, 5}, {8, 5}, {7, 7}, {0, 0}};
    for (const Case& c : cases) {
        strip.setImageIndex(c.set);
        EXPECT_EQ(strip.getImageIndex(), c.shown);
        auto out = Image::create(10, 10);
        Graphics g(out);
        strip.update(g);
        int level = 20 * (c.shown + 1);
        EXPECT_EQ(out->getRGB(9, 9) & 0xFF, std::uint32_t(level)) << c.set;
    }
    // Resizing the node changes the cut, not the scale.
    strip.setImageIndex(1);
    strip.setSize(5, 5);
    auto out = Image::create(10, 10);
    Graphics g(out);
    strip.update(g);
    EXPECT_EQ(out->getRGB(0, 0) & 0xFF, 20u); // column 1 of 5-pixel cells starts at x 5
    EXPECT_EQ(out->getRGB(5, 5), 0u);
    ImageManager::unloadManagedImage(path);
}

TEST(ImageAnimationTest, NonPositiveCountsTakeTheWholeImage) {
    test::TempBasePath base;
    std::string path = base.write("sheet.png", *sheet());
    ImageAnimation whole(path, 0, 0, 0, 3);
    EXPECT_EQ(whole.getWidth(), 43);
    EXPECT_EQ(whole.getHeight(), 21);
    EXPECT_EQ(whole.getImageCount(), 1);
    ImageAnimation missing("none.png", 1, 1);
    EXPECT_EQ(missing.getWidth(), 0);
    ImageManager::unloadManagedImage(path);

    LayerAnimation layer(1, 2, 3, 4);
    EXPECT_EQ(layer.getBounds(), (Animation::Rectangle{1, 2, 3, 4}));
    EXPECT_EQ(layer.getName(), "LayerAnimation");
    EXPECT_FALSE(layer.isVisible());
}

} // namespace
} // namespace quarn
