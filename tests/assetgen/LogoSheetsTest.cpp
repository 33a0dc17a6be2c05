/*
 * Checks the logo, its glow, the frame, the banners, the key label and the heading that LogoSheets
 * paints. The first test loads the written files from the client folder and compares their sizes
 * with a table, while the later ones paint sheets in memory and sample pixels. Alpha is the main
 * measure: 255 for solid faces, 0 for clear corners, and limits in between for glow and lettering.
 * Frame and banners are also compared by colour, to show that they tile or differ from one
 * another.
 */
#include "LogoSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "WidgetSheets.h"
#include "animations/LogoAnimation.h"
#include "defines/ImageDefines.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

std::shared_ptr<Image> generated(int tile, const std::string& name) {
    // The base path is shared state, so it is set just around the load and emptied again before
    // the image is returned. The caller checks the result for null.
    Debugger::setBasePath(test::clientDir().string());
    auto image = ImageManager::loadImage(folderOf(tile) + name);
    Debugger::setBasePath("");
    return image;
}

TEST(LogoSheets, TheGameFolderHoldsEachPictureInTheSizeItsScreenPlacesIt) {
    // The sizes for tile 48 are listed rather than computed, since not all are one and a half
    // times the smaller ones: logoBloom goes from 396 to 584 and deathFrame from 48 to 66.
    const struct {
        const char* name;
        int w32, h32, w48, h48;
    } cases[] = {
        {"interface/quarnLogo.png", 378, 120, 570, 180},
        {"interface/logoBloom.png", 396, 138, 584, 200},
        {"interface/deathFrame.png", 48, 48, 66, 66},
        {"interface/termsBanner.png", 500, 50, 750, 75},
        {"interface/creditsBanner.png", 500, 50, 750, 75},
        {"interface/highscoreBanner.png", 500, 50, 750, 75},
        {"interface/heritageBanner.png", 500, 50, 750, 75},
        {"interface/challengeBanner.png", 500, 50, 750, 75},
        {"interface/keyConfig.png", 98, 30, 147, 45},
        {"interface/createQuarn.png", 394, 90, 590, 135},
    };
    for (const auto& c : cases) {
        for (const int tile : {32, 48}) {
            SCOPED_TRACE(folderOf(tile) + c.name);
            const auto image = generated(tile, c.name);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getWidth(), tile == 48 ? c.w48 : c.w32);
            EXPECT_EQ(image->getHeight(), tile == 48 ? c.h48 : c.h32);
            ASSERT_NE(AssetManifest::find(folderOf(tile) + c.name), nullptr);
        }
    }
}

// The glow lies around the letters: where the logo is solid, the glow (at its offset) is nearly
// clear, and around the letters it is lit.
TEST(LogoSheets, TheGlowSurroundsTheLettersAndLeavesThemClear) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet logo = LogoSheets::logo(tile);
        const Sheet bloom = LogoSheets::bloom(tile);
        // Centres the logo in the larger glow picture. With the sizes in the table above, the
        // offsets are 9 and 9 at tile 32, and 7 and 10 at tile 48.
        const int dx = (bloom.width() - logo.width()) / 2;
        const int dy = (bloom.height() - logo.height()) / 2;
        int solid = 0, clearOverSolid = 0, litAround = 0, clearAround = 0;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x) {
                const int glow = alphaOf(bloom.pixel(x + dx, y + dy));
                // Fully solid and fully clear logo pixels are judged; the soft edge pixels in
                // between count for neither side.
                if (alphaOf(logo.pixel(x, y)) == 255) {
                    ++solid;
                    clearOverSolid += glow < 80 ? 1 : 0;
                } else if (alphaOf(logo.pixel(x, y)) == 0) {
                    (glow > 40 ? litAround : clearAround) += 1;
                }
            }
        }
        // At least a tenth of the picture has to be solid, so the share tested next rests on real
        // lettering: for 378 by 120 that is more than 4536 pixels.
        EXPECT_GT(solid, logo.width() * logo.height() / 10);
        // Allows up to a fifth of the solid pixels to carry more glow, as the light may reach in
        // at the edges of the letters.
        EXPECT_GT(clearOverSolid, solid * 8 / 10);
        EXPECT_GT(litAround, 0);
        // The glow fades out before the picture's edge.
        for (int x = 0; x < bloom.width(); ++x) {
            EXPECT_EQ(alphaOf(bloom.pixel(x, 0)), 0);
        }
    }
}

TEST(LogoSheets, TheFrameTilesAndLooksUnlikeTheDefaultWindow) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet frame = LogoSheets::frame(tile);
        const Sheet window = WidgetSheets::window(tile);
        // The frame is a grid of three by three cells, so a width of 48 gives cells of 16 and a
        // width of 66 gives 22.
        const int cell = frame.width() / 3;
        // The centre cell is one colour, so it tiles over the inside; the top edge tiles across.
        int seams = 0;
        int differ = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                // Each centre pixel is compared with the cell's first pixel, so one stray colour
                // adds to seams.
                seams += frame.pixel(cell + x, cell + y) != frame.pixel(cell, cell) ? 1 : 0;
                // In the top edge each row must keep one colour along its length, though rows may
                // differ from each other. The next line asks the same of the columns in the left
                // edge.
                seams += frame.pixel(cell + x, y) != frame.pixel(cell, y) ? 1 : 0;
                seams += frame.pixel(x, cell + y) != frame.pixel(x, cell) ? 1 : 0;
            }
        }
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                differ += frame.pixel(x, y) != window.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(seams, 0);
        // The inside is one colour, so a single pixel tells how opaque all of it is.
        EXPECT_GT(alphaOf(frame.pixel(cell, cell)), 200);
        // More than half of all pixels must differ, which a recoloured border alone would not
        // reach.
        EXPECT_GT(differ, frame.width() * frame.height() / 2);
    }
}

TEST(LogoSheets, BannersAreSolidHeadingsOfTheirOwn) {
    const char* names[] = {"interface/termsBanner.png", "interface/creditsBanner.png",
                           "interface/heritageBanner.png", "interface/challengeBanner.png"};
    for (const int tile : {32, 48}) {
        std::vector<Sheet> banners;
        for (const char* name : names) {
            // The result is dereferenced directly, so each name listed must be one that byName
            // paints.
            banners.push_back(*LogoSheets::byName(name, tile));
        }
        for (std::size_t i = 0; i < banners.size(); ++i) {
            SCOPED_TRACE(std::to_string(tile) + " " + names[i]);
            const Sheet& banner = banners[i];
            const int w = banner.width();
            const int h = banner.height();
            // Each carries its own title.
            for (std::size_t j = 0; j < i; ++j) {
                int differ = 0;
                for (int x = 0; x < w; ++x) {
                    // One row through the middle is enough to tell titles apart: more than 50 of
                    // 500 pixels must differ at tile 32, and more than 75 of 750 at tile 48.
                    differ += banner.pixel(x, h / 2) != banners[j].pixel(x, h / 2) ? 1 : 0;
                }
                EXPECT_GT(differ, w / 10) << names[j];
            }
            // Solid across the middle, clear in the corners.
            EXPECT_EQ(alphaOf(banner.pixel(w / 8, h / 2)), 255);
            EXPECT_EQ(alphaOf(banner.pixel(w - w / 8, h / 2)), 255);
            EXPECT_EQ(alphaOf(banner.pixel(0, 0)), 0);
        }
    }
}

// The key label is a plate behind a key name: solid over its face, so the name reads on any
// background, with rounded corners left clear.
TEST(LogoSheets, TheKeyLabelIsASolidPlateWithRoundedCorners) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet key = LogoSheets::keyLabel(tile);
        const int w = key.width();
        const int h = key.height();
        // Samples left, middle and right of the plate; a width of 98 gives columns 12, 49 and 86.
        for (const int x : {w / 8, w / 2, w - w / 8}) {
            EXPECT_EQ(alphaOf(key.pixel(x, h / 2)), 255) << x;
        }
        EXPECT_EQ(alphaOf(key.pixel(0, 0)), 0);
        EXPECT_EQ(alphaOf(key.pixel(w - 1, 0)), 0);
    }
}

// The heading's letters stand on a clear ground, so the screen's scene shows around them.
TEST(LogoSheets, TheHeadingIsLetteringOnAClearGround) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet heading = LogoSheets::heading(tile);
        const int w = heading.width();
        const int h = heading.height();
        int solid = 0;
        for (int x = 0; x < w; ++x) {
            // The row lies two fifths down, at 36 for a height of 90 and at 54 for 135.
            solid += alphaOf(heading.pixel(x, h * 2 / 5)) > 200 ? 1 : 0;
        }
        // Both limits are needed: a blank picture would fail the lower one and a filled plate the
        // upper one. For a width of 394 the count must lie between 50 and 294.
        EXPECT_GT(solid, w / 8) << "letters across the middle";
        EXPECT_LT(solid, w * 3 / 4) << "with gaps between them";
        EXPECT_EQ(alphaOf(heading.pixel(0, 0)), 0);
        EXPECT_EQ(alphaOf(heading.pixel(w - 1, h - 1)), 0);
    }
}

TEST(LogoSheets, ThePainterIsFoundByTheFileNamesTheScreensUse) {
    // The names come from the animation's own constants, so a name changed there but not in the
    // painter fails here.
    EXPECT_TRUE(LogoSheets::byName(LogoAnimation::LOGO_IMAGE, 32).has_value());
    EXPECT_TRUE(LogoSheets::byName(LogoAnimation::BLOOM_IMAGE, 48).has_value());
    EXPECT_FALSE(LogoSheets::byName("interface/defaultButton.png", 32).has_value());
}

} // namespace
} // namespace quarn
