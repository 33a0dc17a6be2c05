/*
 * Checks loading, caching, saving, transforming and text conversion of images, mostly by following
 * a few marked pixels through each operation. Files are written below a temporary base path that
 * is put back after each test. The image cache outlives a single test, so tests that use it
 * compare its size with the size at their start and unload what they have loaded.
 */
#include "gfx/ImageManager.h"

#include "GfxTestSupport.h"
#include "support/ZipWriter.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarn {
namespace {

TEST(ImageManagerTest, CacheIsKeyedByTheExactPathText) {
    test::TempBasePath base;
    std::string path = base.write("images/shared/a.png", *test::solid(3, 2, 0xFFFF0000));
    // Other tests may have left entries in the shared cache, so later counts are relative to this
    // one.
    int before = ImageManager::countManagedImages();
    auto first = ImageManager::loadManagedImage(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getRGB(2, 1), 0xFFFF0000u);
    // Once cached, the file is not read again: removing it changes nothing.
    std::filesystem::remove(base.full(path));
    // Equality of the pointers is meant here: the cache gives back the same image object, not an
    // equal copy.
    EXPECT_EQ(ImageManager::loadManagedImage(path), first);
    EXPECT_EQ(ImageManager::countManagedImages(), before + 1);

    // The same picture under another spelling is another entry.
    base.write("images/shared/a.png", *test::solid(3, 2, 0xFF00FF00));
    // Both spellings lead to the same file on disk, but the text of the path is the key, so the
    // file is read again and a second entry appears.
    auto doubled = ImageManager::loadManagedImage("images//shared/a.png");
    ASSERT_TRUE(doubled);
    EXPECT_NE(doubled, first);
    EXPECT_EQ(ImageManager::countManagedImages(), before + 2);

    EXPECT_TRUE(ImageManager::unloadManagedImage(path));
    // Unloading reports whether there was an entry to remove, so the second call gives false.
    EXPECT_FALSE(ImageManager::unloadManagedImage(path));
    EXPECT_TRUE(ImageManager::unloadManagedImage("images//shared/a.png"));
    // The file exists again at this point, so getting none shows that this call looks in the cache
    // and does not load.
    EXPECT_FALSE(ImageManager::getManagedImage(path));
}

TEST(ImageManagerTest, MissingOrDamagedFilesGiveNoneAndAreTriedAgain) {
    test::TempBasePath base;
    int before = ImageManager::countManagedImages();
    EXPECT_FALSE(ImageManager::loadManagedImage("images/none.png"));
    // A failed load leaves no entry behind. If it did, the valid file written below under the same
    // path would never be read.
    EXPECT_EQ(ImageManager::countManagedImages(), before);
    std::filesystem::create_directories(base.full("images"));
    {
        std::FILE* f = std::fopen(base.full("images/none.png").c_str(), "wb");
        std::fputs("not a picture", f);
        // Closing the file writes out the buffered text, so this has to happen before the load
        // below.
        std::fclose(f);
    }
    EXPECT_FALSE(ImageManager::loadImage("images/none.png"));
    base.write("images/none.png", *test::solid(1, 1, 0xFFFFFFFF));
    EXPECT_TRUE(ImageManager::loadManagedImage("images/none.png"));
    ImageManager::unloadManagedImage("images/none.png");
}

TEST(ImageManagerTest, PackedProgramPrefersTheFolderAndFallsBackToTheArchive) {
    test::TempBasePath base;
    // Gives the encoded PNG as a string, the form in which the archive writer is handed its
    // content.
    auto png = [](std::uint32_t argb) {
        auto bytes = test::solid(2, 2, argb)->encodePng();
        return std::string(bytes->begin(), bytes->end());
    };
    std::string archive = base.full("program.zip").string();
    ASSERT_TRUE(test::ZipWriter().file("images/shared/p.png", png(0xFF0000FF)).write(archive));
    FileManager::setApplicationArchive(archive);
    Debugger::setPacked(true);
    // The same path is red in the folder and blue in the archive, so the colour tells where an
    // image came from.
    base.write("images/shared/p.png", *test::solid(2, 2, 0xFFFF0000));
    auto fromFolder = ImageManager::loadImage("images/shared/p.png");
    std::filesystem::remove(base.full("images/shared/p.png"));
    auto fromArchive = ImageManager::loadImage("images/shared/p.png");
    auto nowhere = ImageManager::loadImage("images/shared/none.png");
    // The packed flag and the archive path are global. Both are reset before the first ASSERT,
    // because a failing ASSERT leaves the test at once and would pass the settings on to later
    // tests.
    Debugger::setPacked(false);
    FileManager::setApplicationArchive("");
    ASSERT_TRUE(fromFolder);
    EXPECT_EQ(fromFolder->getRGB(0, 0), 0xFFFF0000u);
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(fromArchive->getRGB(0, 0), 0xFF0000FFu);
    EXPECT_FALSE(nowhere);
}

TEST(ImageManagerTest, SaveWritesBelowTheBasePath) {
    test::TempBasePath base;
    ImageManager::saveImage(test::solid(2, 2, 0xFF112233), "out.png");
    auto back = Image::load(base.full("out.png").string());
    ASSERT_TRUE(back);
    // The colour comes back bit for bit, which depends on PNG being lossless.
    EXPECT_EQ(back->getRGB(1, 1), 0xFF112233u);
    ImageManager::saveImage(test::solid(2, 2, 0xFF112233), "missing/dir/out.png"); // logs only
}

TEST(ImageManagerTest, ClearingUsesTheContextTransformAndKeepsTheComposite) {
    auto image = test::solid(10, 10, 0xFFFFFFFF);
    Graphics g(image);
    g.translate(4, 4);
    g.setComposite(Graphics::Composite::SourceOver, 0.5);
    // The translation moves the 2 by 2 area to pixels 4 and 5 each way, so 3 and 6 stay white. The
    // alpha of 0.5 must not weaken the clearing: the pixels become 0, not half white.
    ImageManager::clearGraphicsSurface(&g, 2, 2);
    EXPECT_EQ(image->getRGB(4, 4), 0u);
    EXPECT_EQ(image->getRGB(5, 5), 0u);
    EXPECT_EQ(image->getRGB(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(image->getRGB(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(g.getComposite(), Graphics::Composite::SourceOver);
    EXPECT_EQ(g.getAlpha(), 0.5);
    // A null context is accepted and ignored.
    ImageManager::clearGraphicsSurface(nullptr, 1, 1);
    ImageManager::setMaxGraphicsQuality(&g);
    EXPECT_TRUE(g.isAntialias());
    EXPECT_TRUE(g.isBilinear());
}

TEST(ImageManagerTest, TransformationsKeepPixelsWhereTheyBelong) {
    auto image = Image::create(48, 32);
    image->setRGB(0, 0, 0xFFFF0000);  // top-left
    image->setRGB(47, 0, 0xFF00FF00); // top-right
    // Without an angle this is a quarter turn clockwise: x, y moves to 31 - y, x. The top left
    // pixel goes to 31, 0 and the one at 47, 0 goes to 31, 47.
    auto turned = ImageManager::rotateImage(image);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->getWidth(), 32);
    EXPECT_EQ(turned->getHeight(), 48);
    EXPECT_EQ(turned->getRGB(31, 0), 0xFFFF0000u);
    EXPECT_EQ(turned->getRGB(31, 47), 0xFF00FF00u);
    EXPECT_EQ(ImageManager::flipImage(image)->getRGB(0, 31), 0xFFFF0000u);
    EXPECT_EQ(ImageManager::mirrorImage(image)->getRGB(47, 0), 0xFFFF0000u);
    // Whole turns in either direction give back the same image object, so a caller who changes the
    // result changes the source too.
    EXPECT_EQ(ImageManager::rotateImage(image, 720), image);
    EXPECT_EQ(ImageManager::rotateImage(image, -360), image);
    auto free = ImageManager::rotateImage(image, 30);
    EXPECT_NE(free, image);
    // A free angle keeps the width of the source instead of growing to hold the turned corners.
    EXPECT_EQ(free->getWidth(), 48);

    auto odd = Image::create(47, 32);
    auto half = ImageManager::scaleImage(odd, 0.5);
    ASSERT_TRUE(half);
    // 47 * 0.5 = 23.5 is cut down to 23, not rounded up.
    EXPECT_EQ(half->getWidth(), 23);
    EXPECT_EQ(half->getHeight(), 16);
    EXPECT_FALSE(ImageManager::scaleImage(odd, 0.0));
    EXPECT_FALSE(ImageManager::scaleImage(nullptr, 2.0));

    auto faded = ImageManager::alphaImage(test::solid(2, 2, 0xFFFFFFFF), 0.5);
    EXPECT_NEAR(int(faded->getRGB(0, 0) >> 24), 128, 1);

    auto view = ImageManager::clipImage(image, 40, 0, 8, 8);
    ASSERT_TRUE(view);
    // The view begins at x 40, so its pixel 7, 0 is the marked pixel 47, 0 of the source.
    EXPECT_EQ(view->getRGB(7, 0), 0xFF00FF00u);
    // 45 + 8 = 53 exceeds the width of 48: an area that does not fit gives none instead of a
    // smaller image.
    EXPECT_FALSE(ImageManager::clipImage(image, 45, 0, 8, 8));
    auto cells = ImageManager::clipImage(image, 0, 0, 24, 16, 2, 2);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), 4u);
    // Cells are stored row by row, so index 1 is the top right one. Its pixel 23, 0 is x 24 + 23 =
    // 47 of the source.
    EXPECT_EQ((*cells)[1]->getRGB(23, 0), 0xFF00FF00u);
    (*cells)[0]->setRGB(0, 0, 0); // grid cells are copies
    EXPECT_EQ(image->getRGB(0, 0), 0xFFFF0000u);
    // Three columns of 24 need 72 pixels and the source has 48, so the whole request fails,
    // including the cells that would fit.
    EXPECT_FALSE(ImageManager::clipImage(image, 0, 0, 24, 16, 3, 1));
}

TEST(ImageManagerTest, AScaledOpaquePictureStaysOpaqueToItsEdges) {
    // A picture of four coloured quarters, as a background of a smaller window would be.
    auto picture = Image::create(80, 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 80; ++x) {
            picture->setRGB(x, y,
                            x < 40 ? (y < 25 ? 0xFF204060u : 0xFF806040u)
                                   : (y < 25 ? 0xFF30A050u : 0xFFC0C0C0u));
        }
    }
    struct Case {
        int width, height;
    };
    // Enlarged by 18, 12.5 and 2.5 times, by unequal factors, and made smaller.
    const Case cases[] = {{1440, 900}, {1000, 625}, {200, 125}, {1440, 800}, {33, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto scaled = ImageManager::scaleImage(picture, c.width, c.height);
        ASSERT_TRUE(scaled);
        // Counted over the whole image and checked once, so a fault along an edge gives one
        // message instead of thousands.
        int translucent = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                translucent += (scaled->getRGB(x, y) >> 24) != 0xFF ? 1 : 0;
            }
        }
        EXPECT_EQ(translucent, 0);
        // The corners keep the corner colours of the picture.
        EXPECT_EQ(scaled->getRGB(0, 0), 0xFF204060u);
        // Exact corner colours show that nothing from beyond the border is blended in when the
        // picture is scaled.
        EXPECT_EQ(scaled->getRGB(c.width - 1, 0), 0xFF30A050u);
        EXPECT_EQ(scaled->getRGB(0, c.height - 1), 0xFF806040u);
        EXPECT_EQ(scaled->getRGB(c.width - 1, c.height - 1), 0xFFC0C0C0u);
    }
    // Transparency inside a picture stays where it was.
    auto holed = test::solid(10, 10, 0xFFFFFFFF);
    // A single clear pixel at the corner grows to a block of about 10 by 10, whose outermost pixel
    // has to stay fully clear.
    holed->setRGB(0, 0, 0);
    auto big = ImageManager::scaleImage(holed, 100, 100);
    EXPECT_EQ(big->getRGB(0, 0) >> 24, 0u);
    EXPECT_EQ(big->getRGB(99, 99), 0xFFFFFFFFu);
}

TEST(ImageManagerTest, HexTextFormsOfColoursAndImages) {
    struct Case {
        // The text has two digits, so values outside 0 to 255 cannot be shown: 256 and -1 both
        // give "00".
        int value;
        const char* text;
    } cases[] = {{10, "0A"}, {255, "FF"}, {0, "00"}, {256, "00"}, {-1, "00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ImageManager::integerToHexString(c.value), c.text) << c.value;
    }
    // The number holds alpha first, the text holds it last: 0x80FFFFFF becomes FFFFFF80.
    EXPECT_EQ(ImageManager::pixelToHexString(0xFFFF0000), "FF0000FF");
    auto image = Image::create(2, 1);
    image->setRGB(0, 0, 0xFF102030);
    image->setRGB(1, 0, 0x80FFFFFF);
    EXPECT_EQ(ImageManager::imageToHexString(image), "102030FF,FFFFFF80");

    // Spaces around an entry are ignored.
    auto back = ImageManager::hexStringToImage("102030FF, FFFFFF80 ", 2, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getRGB(0, 0), 0xFF102030u);
    EXPECT_EQ(back->getRGB(1, 0) >> 24, 0x80u);
    // The number of entries has to equal width times height: for 2 by 1, three entries and a
    // single entry both give none.
    EXPECT_FALSE(ImageManager::hexStringToImage("102030FF,FFFFFF80,000000FF", 2, 1));
    EXPECT_FALSE(ImageManager::hexStringToImage("102030FF", 2, 1));
    // A blank entry still counts as a pixel, so this text has two, and the blank one becomes fully
    // transparent.
    auto blank = ImageManager::hexStringToImage("FF0000FF, ", 2, 1);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->getRGB(0, 0), 0xFFFF0000u);
    EXPECT_EQ(blank->getRGB(1, 0), 0u);
    EXPECT_FALSE(ImageManager::hexStringToImage("", 0, 0));
}

} // namespace
} // namespace quarn
