/*
 * Checks the generated screen pictures from two sides. One test compares a table of expected
 * layouts with the asset manifest and with the image files in the game folder, while the others
 * render sheets in memory through ScreenPictures and HeroSheets and judge their pixels. Small
 * helpers reduce pixels to something that can be compared: block averages for whole scenes,
 * covered-pixel counts for cells, and counts of differing pixels between rows. The thresholds are
 * fractions of the cell size, so the same checks hold at tile sizes 32 and 48. The layout test
 * also sets the global Debugger base path around each load and clears it again.
 */
#include "ScreenPictures.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "HeroSheets.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

// Tile 32 gives "images/32x32/". The closing slash is included, so callers append the rest of the
// path directly.
std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

// What one picture must measure: width and height are those of the whole picture in pixels, not of
// one cell, and columns and rows say how many cells it is cut into.
struct Layout {
    std::string path;
    int width, height, columns, rows;
};

// Yields 21 entries: seven pictures for each of the two tile sizes, then five single scenes and
// two double ones that do not depend on the tile size.
std::vector<Layout> layouts() {
    std::vector<Layout> out;
    for (int tile : {32, 48}) {
        // Filter rows do not grow in step with the tile: 55 becomes 70, where a factor of 1.5
        // would give 82.5. The hero cells do follow that factor, from 80 x 90 to 120 x 135. This
        // is why the values are listed per tile size and not calculated.
        const int row = tile == 32 ? 55 : 70;
        const int cw = tile == 32 ? 80 : 120;
        const int ch = tile == 32 ? 90 : 135;
        out.push_back({folderOf(tile) + "interface/commonFilter.png", 47, 4 * row, 1, 4});
        out.push_back({folderOf(tile) + "interface/orcishFilter.png", 45, 4 * row, 1, 4});
        out.push_back({folderOf(tile) + "interface/demonicFilter.png", 50, 4 * row, 1, 4});
        const int sign = tile == 32 ? 40 : 60;
        out.push_back({folderOf(tile) + "interface/maleSignBox.png", sign, 4 * sign, 1, 4});
        out.push_back({folderOf(tile) + "interface/femaleSignBox.png", sign, 4 * sign, 1, 4});
        // At tile 32 this is 16 * 80 = 1280 by 5 * 90 = 450 pixels, and the cloak sheet below is
        // 240 by 630.
        out.push_back({folderOf(tile) + "creatures/heroCreate.png", 16 * cw, 5 * ch, 16, 5});
        out.push_back({folderOf(tile) + "creatures/heroCloaks.png", 3 * cw, 7 * ch, 3, 7});
    }
    for (const char* name :
         {"loginScreen", "heroScreen", "menuScreen", "deathScreen", "townScreen"}) {
        out.push_back({std::string("images/shared/") + name + ".png", 1280, 800, 1, 1});
    }
    // The victory pictures hold two views of 1280 x 800, one above the other, hence the double
    // height and the two rows.
    for (const char* name : {"kingScreen", "queenScreen"}) {
        out.push_back({std::string("images/shared/") + name + ".png", 1280, 1600, 1, 2});
    }
    return out;
}

TEST(ScreenPictures, PicturesHaveTheSizesTheirNodesCutThemInto) {
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.path);
        const AssetEntry* entry = AssetManifest::find(l.path);
        // A fatal check, because the entry is dereferenced right below. The first missing path
        // therefore ends the whole test, while a wrong size lets the loop go on.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, l.width);
        EXPECT_EQ(entry->height, l.height);
        EXPECT_EQ(entry->columns, l.columns);
        EXPECT_EQ(entry->rows, l.rows);
        Debugger::setBasePath(test::clientDir().string());
        const std::shared_ptr<Image> file = ImageManager::loadImage(l.path);
        // Cleared before the assertion that follows, since a failing ASSERT returns from the test
        // at once and would leave the base path set for the tests after it.
        Debugger::setBasePath("");
        ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
        EXPECT_EQ(file->getWidth(), l.width);
        EXPECT_EQ(file->getHeight(), l.height);
    }
}

// The average colour of each block of a 16 x 10 grid over a region: enough to tell scenes
// apart the way a glance does.
using Thumb = std::vector<std::array<double, 3>>;

// Reads the full width of the sheet but only the rows from y0 to y0 + height, so one view of a
// stacked picture can be measured alone. Alpha is ignored. The region must be at least 16 wide and
// 10 high; otherwise some block has no sample and its average becomes 0 / 0.
Thumb thumbnail(const Sheet& s, int y0, int height) {
    Thumb out(160);
    for (int by = 0; by < 10; ++by) {
        for (int bx = 0; bx < 16; ++bx) {
            std::array<double, 3> sum{};
            int n = 0;
            // Multiplying before dividing lets the blocks meet without gaps when the size is no
            // multiple of the grid. In a 1280 x 800 view a block is 80 x 80, and the step of 4
            // takes 20 * 20 = 400 samples from it.
            for (int y = by * height / 10; y < (by + 1) * height / 10; y += 4) {
                for (int x = bx * s.width() / 16; x < (bx + 1) * s.width() / 16; x += 4) {
                    const std::uint32_t p = s.pixel(x, y0 + y);
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                    ++n;
                }
            }
            for (double& v : sum) {
                v /= n;
            }
            out[std::size_t(by * 16 + bx)] = sum;
        }
    }
    return out;
}

// Mean distance of corresponding blocks, 0 to about 440.
double difference(const Thumb& a, const Thumb& b) {
    // Both thumbnails must have the same number of blocks, since b is read with the indices of a.
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The straight-line distance between two colours: blocks of (0, 0, 0) and (30, 40, 0) are
        // 50 apart, and black against white gives 255 * sqrt(3), about 441.7.
        total += std::hypot(a[i][0] - b[i][0], a[i][1] - b[i][1], a[i][2] - b[i][2]);
    }
    return total / double(a.size());
}

// Samples every third pixel in both directions and stops at the first one that is not fully
// opaque. A smaller hole between the samples goes unnoticed, and a sheet without pixels counts as
// opaque.
bool opaque(const Sheet& s) {
    for (int y = 0; y < s.height(); y += 3) {
        for (int x = 0; x < s.width(); x += 3) {
            if (alphaOf(s.pixel(x, y)) != 255) {
                return false;
            }
        }
    }
    return true;
}

TEST(ScreenPictures, EveryBackgroundIsItsOwnOpaqueScene) {
    // Collects nine views, five scenes and two halves of each victory picture, and then compares
    // all 36 pairs.
    std::vector<std::pair<std::string, Thumb>> views;
    for (const char* name :
         {"loginScreen", "heroScreen", "menuScreen", "deathScreen", "townScreen"}) {
        const std::optional<Sheet> s = ScreenPictures::scene(name);
        ASSERT_TRUE(s.has_value()) << name;
        EXPECT_TRUE(opaque(*s)) << name << " would show what lies behind the scene";
        views.emplace_back(name, thumbnail(*s, 0, 800));
    }
    for (bool queen : {false, true}) {
        const Sheet s = ScreenPictures::victory(queen);
        EXPECT_TRUE(opaque(s));
        const std::string name = queen ? "queen" : "king";
        views.emplace_back(name + " final", thumbnail(s, 0, 800));
        // The opening view is the lower half, starting at row 800; the final view is the upper
        // half.
        views.emplace_back(name + " opening", thumbnail(s, 800, 800));
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (std::size_t j = i + 1; j < views.size(); ++j) {
            // The two opening views share their gate; only the final views tell the rulers apart.
            const double least = views[i].first.find("opening") != std::string::npos &&
                                         views[j].first.find("opening") != std::string::npos
                                     ? 3
                                     : 40;
            EXPECT_GT(difference(views[i].second, views[j].second), least)
                << views[i].first << " and " << views[j].first << " look alike";
        }
    }
}

// Where the screens stand their windows and panels on each background, in the picture's own
// pixels (the pictures are drawn for a window of 1280 x 800 and scaled with it): behind them
// the scene must stay calm, with no bright spot and no hard contrast showing through.
TEST(ScreenPictures, BackgroundsAreQuietWhereWindowsStand) {
    // A rectangle to examine: x and y are its top left corner, w and h its size. The scene is the
    // name the picture is requested by, and the other text only labels a failure.
    struct Panel {
        const char* scene;
        const char* what;
        int x, y, w, h;
    };
    // The rectangles must lie inside the picture, because the loop below reads them without
    // clipping. The largest one ends at x 1270 and y 740.
    const Panel panels[] = {
        {"townScreen", "the trade, repair, identify and enchant windows", 10, 40, 1260, 700},
        {"loginScreen", "the login form", 530, 280, 220, 230},
        {"menuScreen", "the options table", 160, 165, 965, 430},
        {"menuScreen", "the menu buttons", 540, 290, 200, 355},
        {"deathScreen", "the fallen hero's panel and its banner", 590, 100, 500, 550},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(std::string(p.scene) + ", " + p.what);
        const std::optional<Sheet> s = ScreenPictures::scene(p.scene);
        ASSERT_TRUE(s.has_value());
        std::vector<double> light;
        for (int y = p.y; y < p.y + p.h; ++y) {
            for (int x = p.x; x < p.x + p.w; ++x) {
                const std::uint32_t c = s->pixel(x, y);
                light.push_back(test::luminance((c >> 16) & 255, (c >> 8) & 255, c & 255));
            }
        }
        std::sort(light.begin(), light.end());
        // The first and the 99th percentile of the sorted values, so a few stray pixels cannot
        // decide the result. The login form has 220 * 230 = 50600 values, which gives the indices
        // 506 and 50093 and leaves 506 values out at either end.
        const double low = light[light.size() / 100];
        const double high = light[light.size() - 1 - light.size() / 100];
        // The brightest part is dim enough for gold and white captions to read over it...
        EXPECT_LT(high, 0.2);
        // ...and the darkest and brightest parts close enough that no shape stands out.
        EXPECT_LT(test::contrast(high, low), 4.5);
    }
}

// Counts every pixel that is not fully transparent, so faint soft edges are included. The
// rectangle is given by corner and size and must lie within the sheet.
int countCovered(const Sheet& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += alphaOf(s.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

// A strip has four rows: 0 and 1 are the two disabled states, 2 and 3 the two enabled ones, with
// row 3 checked. The first half of the test compares rows within a strip, the second half compares
// row 3 between languages.
TEST(ScreenPictures, FilterRowsShowTheirStateAndEachLanguageItsGlyph) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        std::vector<Sheet> strips;
        for (int language = 0; language < 3; ++language) {
            strips.push_back(ScreenPictures::filterStrip(language, tile));
        }
        // The row height comes from the first strip and is used for all three, so the strips must
        // be equally high.
        const int h = strips[0].height() / 4;
        for (int language = 0; language < 3; ++language) {
            const Sheet& s = strips[std::size_t(language)];
            int changed = 0;
            int disabledChanged = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < s.width(); ++x) {
                    changed += s.pixel(x, 2 * h + y) != s.pixel(x, 3 * h + y) ? 1 : 0;
                    disabledChanged += s.pixel(x, y) != s.pixel(x, h + y) ? 1 : 0;
                }
            }
            // A row of 47 x 55 has 2585 pixels, so more than 258 must change between the enabled
            // states. The disabled pair gets the looser limit of a fortieth, here 64, so it may
            // differ more faintly.
            EXPECT_GT(changed, s.width() * h / 10) << "language " << language;
            EXPECT_GT(disabledChanged, s.width() * h / 40) << "language " << language;
        }
        // The checked rows compared over the narrowest strip's width, centred.
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) {
                const Sheet& sa = strips[std::size_t(a)];
                const Sheet& sb = strips[std::size_t(b)];
                const int w = 45;
                // Strips of 47, 45 and 50 pixels get the offsets 1, 0 and 2, which puts their
                // middles on top of each other before pixels are compared.
                const int oa = (sa.width() - w) / 2;
                const int ob = (sb.width() - w) / 2;
                int differing = 0;
                // Looks at the middle half in both directions, so a difference in the border alone
                // cannot pass. With h = 55 that is 28 rows of 22 pixels, 616 in all, of which more
                // than 2475 / 16 = 154 must differ.
                for (int y = h / 4; y < 3 * h / 4; ++y) {
                    for (int x = w / 4; x < 3 * w / 4; ++x) {
                        differing += sa.pixel(oa + x, 3 * h + y) != sb.pixel(ob + x, 3 * h + y);
                    }
                }
                EXPECT_GT(differing, w * h / 16) << "languages " << a << " and " << b;
            }
        }
    }
}

TEST(ScreenPictures, SignBoxesShowTheirStateAndEachSexItsSign) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet male = ScreenPictures::signStrip(false, tile);
        const Sheet female = ScreenPictures::signStrip(true, tile);
        const int size = male.width();
        // Fatal, because the row offsets below are multiples of the width; in a strip of another
        // shape they would hit the wrong rows.
        ASSERT_EQ(male.height(), 4 * size) << "square rows";
        // Counts pixels that are not identical, alpha included, between one row of a and one row
        // of b. Both arguments may be the same strip, which is how two states are compared.
        const auto differing = [size](const Sheet& a, int rowA, const Sheet& b, int rowB) {
            int n = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    n += a.pixel(x, rowA * size + y) != b.pixel(x, rowB * size + y) ? 1 : 0;
                }
            }
            return n;
        };
        for (const Sheet* strip : {&male, &female}) {
            EXPECT_GT(differing(*strip, 2, *strip, 3), size * size / 10) << "ticked or not";
            EXPECT_GT(differing(*strip, 0, *strip, 2), size * size / 10) << "enabled or not";
            EXPECT_GT(differing(*strip, 0, *strip, 1), size * size / 40) << "disabled ticks";
            // The pixel read is the top left corner of row 3.
            EXPECT_EQ(alphaOf(strip->pixel(0, 3 * size)), 0) << "a clear corner";
        }
        // Compares the same state of both strips, so the difference must come from the sign. For a
        // size of 40 that means more than 100 of 1600 pixels.
        EXPECT_GT(differing(male, 3, female, 3), size * size / 16) << "the two signs";
    }
}

// Rows 0 to 3 of the sheet hold the hair, row 4 the bodies. Columns 0 to 7 and 8 to 15 are the two
// sexes, eight base colours each. Hair is drawn over the body of the same column, so both must sit
// at matching places within their cells.
TEST(ScreenPictures, HeroCellsLineUpLayerByLayer) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet hero = HeroSheets::heroCreate(tile);
        const int cw = HeroSheets::cellWidth(tile);
        const int ch = HeroSheets::cellHeight(tile);
        std::vector<std::uint32_t> skins;
        for (int column = 0; column < 16; ++column) {
            SCOPED_TRACE(column);
            // The body: the face is where the hair of every style sits above.
            const int faceX = column * cw + cw / 2;
            // The factor 22 / 90 places the point in a cell 90 high and scales with it: 22 rows
            // down at tile 32, and 33 rows down in a cell of 135.
            const int faceY = 4 * ch + ch * 22 / 90;
            EXPECT_EQ(alphaOf(hero.pixel(faceX, faceY)), 255);
            if (column < 8) {
                skins.push_back(hero.pixel(faceX, faceY));
            }
            EXPECT_GT(countCovered(hero, column * cw, 4 * ch + ch * 3 / 4, cw, ch / 4), 0)
                << "legs or skirt";
            for (int row = 0; row < 4; ++row) {
                // The top two fifths of the cell, 36 of 90 rows, must hold some hair. The count is
                // kept because equal counts stand for equal shapes when the row is compared with
                // row 0 below.
                const int covered = countCovered(hero, column * cw, row * ch, cw, ch * 2 / 5);
                EXPECT_GT(covered, 0) << "row " << row;
                EXPECT_EQ(countCovered(hero, column * cw, row * ch + ch * 7 / 10, cw, ch * 3 / 10),
                          0)
                    << "hair below the shoulders, row " << row;
                if (row > 0) {
                    // One shape per style in four colours.
                    EXPECT_EQ(covered, countCovered(hero, column * cw, 0, cw, ch * 2 / 5));
                }
            }
        }
        for (std::size_t a = 0; a < skins.size(); ++a) {
            for (std::size_t b = a + 1; b < skins.size(); ++b) {
                EXPECT_NE(skins[a], skins[b]) << "base colours " << a << " and " << b;
            }
        }
        // Men and women differ in build, not only in hair.
        EXPECT_NE(countCovered(hero, 0, 4 * ch, cw, ch),
                  countCovered(hero, 8 * cw, 4 * ch, cw, ch));
    }
}

// Columns 0 and 1 hold the left and right front pieces, column 2 the cloak seen behind the body,
// and each of the seven rows is one colour. The front pieces are checked by splitting their cells
// down the middle and counting both halves.
TEST(ScreenPictures, CloakPiecesHangOnTheirSideAndTheBackCloakAroundTheBody) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet cloaks = HeroSheets::heroCloaks(tile);
        const int cw = HeroSheets::cellWidth(tile);
        const int ch = HeroSheets::cellHeight(tile);
        std::vector<std::uint32_t> colours;
        for (int row = 0; row < 7; ++row) {
            SCOPED_TRACE(row);
            const int y = row * ch;
            const int leftOfLeft = countCovered(cloaks, 0, y, cw / 2, ch);
            const int rightOfLeft = countCovered(cloaks, cw / 2, y, cw / 2, ch);
            const int leftOfRight = countCovered(cloaks, cw, y, cw / 2, ch);
            const int rightOfRight = countCovered(cloaks, cw + cw / 2, y, cw / 2, ch);
            // The added 1 keeps the check meaningful when the wrong half is empty: the right half
            // then still needs at least 2 pixels. With 5 stray pixels it needs at least 52.
            EXPECT_GT(leftOfLeft, 10 * rightOfLeft + 1);
            EXPECT_GT(rightOfRight, 10 * leftOfRight + 1);
            const int back = countCovered(cloaks, 2 * cw, y, cw, ch);
            EXPECT_GT(back, leftOfLeft + rightOfRight);
            // The back cloak reaches past the body's sides, or nothing of it would show.
            EXPECT_GT(countCovered(cloaks, 2 * cw, y + ch * 4 / 5, cw / 5, ch / 10), 0);
            colours.push_back(cloaks.pixel(2 * cw + cw / 2 + cw / 20, y + ch * 7 / 10));
        }
        for (std::size_t a = 0; a < colours.size(); ++a) {
            for (std::size_t b = a + 1; b < colours.size(); ++b) {
                // The mask drops alpha, so two cloaks that differ in transparency alone count as
                // the same colour.
                EXPECT_NE(colours[a] & 0xFFFFFFu, colours[b] & 0xFFFFFFu) << a << " and " << b;
            }
        }
    }
}

} // namespace
} // namespace quarn
