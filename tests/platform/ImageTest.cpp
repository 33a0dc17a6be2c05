/*
 * Exercises Image through its public calls: pixel access, views on part of an image, and PNG
 * encoding and decoding. Colours are passed as 0xAARRGGBB with straight alpha, while storage is
 * premultiplied, so some comparisons allow for rounding. Factories and decoders report failure
 * with an empty result.
 */
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace quarn {
namespace {

TEST(ImageTest, NewImageIsTransparentAndPixelsRoundTripStraightAlpha) {
    auto image = Image::create(4, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(image->getRGB(3, 2), 0u);

    struct Case {
        std::uint32_t argb;
    } cases[] = {{0xFFFF0000}, {0x80336699}, {0x01FFFFFF}, {0xFF000000}};
    for (const Case& c : cases) {
        // The same pixel is reused on purpose: blending 0x80336699 over the opaque red before it
        // would leave alpha 0xFF, so setRGB must replace.
        image->setRGB(1, 1, c.argb);
        std::uint32_t got = image->getRGB(1, 1);
        EXPECT_EQ(got >> 24, c.argb >> 24) << std::hex << c.argb;
        // Premultiplied storage loses precision only for very translucent pixels.
        if ((c.argb >> 24) >= 0x80) {
            for (int shift : {16, 8, 0}) {
                // Red 51 at alpha 128 is stored as about 25.6, rounded to 26, and comes back as
                // 51.8, hence the tolerance of one.
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.argb >> shift) & 0xFF), 1);
            }
        }
    }
}

TEST(ImageTest, OutsideAccessAndBadSizesAreRefused) {
    EXPECT_FALSE(Image::create(0, 5));
    EXPECT_FALSE(Image::create(5, -1));
    EXPECT_FALSE(Image::create(Image::MAX_DIMENSION + 1, 1));
    auto image = Image::create(2, 2);
    image->setRGB(-1, 0, 0xFFFFFFFF);
    // In a 2 by 2 image, index 2 is the first one outside. Such writes are ignored and such reads
    // give 0.
    image->setRGB(2, 0, 0xFFFFFFFF);
    EXPECT_EQ(image->getRGB(-1, 0), 0u);
    EXPECT_EQ(image->getRGB(0, 2), 0u);
}

TEST(ImageTest, SubimageSharesPixelsAndOutlivesItsParentHandle) {
    auto parent = Image::create(10, 10);
    // View coordinates are relative to its corner: (1, 1) in the view is (5, 6) in the parent.
    auto view = parent->getSubimage(4, 5, 3, 2);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getWidth(), 3);
    EXPECT_EQ(view->getHeight(), 2);
    parent->setRGB(5, 6, 0xFF00FF00);
    EXPECT_EQ(view->getRGB(1, 1), 0xFF00FF00u);
    view->setRGB(0, 0, 0xFF0000FF);
    EXPECT_EQ(parent->getRGB(4, 5), 0xFF0000FFu);

    auto copy = parent->copy();
    copy->setRGB(4, 5, 0xFFFFFFFF);
    EXPECT_EQ(parent->getRGB(4, 5), 0xFF0000FFu);

    std::weak_ptr<Image> watch = parent;
    parent.reset();
    // The caller's handle is gone, so the view itself must be keeping the parent alive.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(view->getRGB(0, 0), 0xFF0000FFu);

    auto whole = Image::create(10, 10);
    // Columns 8 to 10 pass the right edge by one; the request is refused, not clipped.
    EXPECT_FALSE(whole->getSubimage(8, 0, 3, 1));
    EXPECT_FALSE(whole->getSubimage(-1, 0, 2, 2));
    EXPECT_FALSE(whole->getSubimage(0, 0, 0, 2));
}

TEST(ImageTest, PngRoundTripThroughBytesAndFile) {
    auto image = Image::create(5, 4);
    image->setRGB(0, 0, 0xFFFF0000);
    image->setRGB(4, 3, 0x80FFFFFF);
    auto bytes = image->encodePng();
    ASSERT_TRUE(bytes);
    auto back = Image::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 5);
    EXPECT_EQ(back->getRGB(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back->getRGB(4, 3) >> 24, 0x80u);

    auto file = std::filesystem::temp_directory_path() / "quarn_image_test.png";
    ASSERT_TRUE(image->savePng(file.string()));
    auto loaded = Image::load(file.string());
    // Removed before the assertion, so a failed load does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getRGB(0, 0), 0xFFFF0000u);

    // A view saves only its own rectangle.
    auto view = image->getSubimage(0, 0, 2, 2);
    auto viewBytes = view->encodePng();
    ASSERT_TRUE(viewBytes);
    EXPECT_EQ(Image::decode(*viewBytes)->getWidth(), 2);
}

TEST(ImageTest, DamagedOrMissingPngGivesNone) {
    EXPECT_FALSE(Image::load("/nonexistent/quarn.png"));
    std::vector<std::uint8_t> junk(64, 0x42);
    EXPECT_FALSE(Image::decode(junk));
    EXPECT_FALSE(Image::decode(nullptr, 0));

    auto good = Image::create(3, 3)->encodePng();
    ASSERT_TRUE(good);
    std::vector<std::uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);
    EXPECT_FALSE(Image::decode(truncated));

    // A header that claims a huge picture is refused before anything is allocated.
    std::vector<std::uint8_t> huge = *good;
    // Byte 16 follows the 8 byte signature and the chunk's 4 byte length and 4 byte type, so it is
    // the top byte of the width. The width 3 becomes 0x7F000003, over two thousand million.
    huge[16] = 0x7F;
    EXPECT_FALSE(Image::decode(huge));
}

} // namespace
} // namespace quarn
