/*
 * Tests the pictures WindowSheets draws for tile sizes 32 and 48 by counting pixels in regions,
 * with no stored reference image. Three small helpers count visible pixels, count differences
 * between two regions and test a point against a box. On the equipment panel the regions come from
 * WindowSheets' own box functions, so drawing and layout are checked against each other. Sheet
 * sizes are compared with the AssetManifest entries, and the last test looks for the same sheets,
 * pixel by pixel, inside the rendered ContactSheet.
 */
#include "WindowSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "ContactSheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

// The trailing slash lets a sheet name be appended directly: 48 gives "images/48x48/", the prefix
// used for both manifest lookups and contact sheet paths.
std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

// Any alpha above zero counts, so faint edge pixels are included as well as opaque ones.
int covered(const Sheet& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += alphaOf(s.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

// Pixels that differ between two equal-sized regions of sheets.
int differing(const Sheet& a, const WindowSheets::Box& ra, const Sheet& b,
              const WindowSheets::Box& rb) {
    // The size comes from ra alone and rb's own w and h are not read, so rb must be at least as
    // large.
    int n = 0;
    for (int y = 0; y < ra.h; ++y) {
        for (int x = 0; x < ra.w; ++x) {
            n += a.pixel(ra.x + x, ra.y + y) != b.pixel(rb.x + x, rb.y + y) ? 1 : 0;
        }
    }
    return n;
}

// Right and bottom edges are exclusive, so boxes that touch share no pixel: x 0 with w 10 holds 0
// to 9.
bool inside(const WindowSheets::Box& b, int x, int y) {
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

TEST(WindowSheets, EverySheetIsListedAtBothSizesAndDrawnAtThatSize) {
    for (int tile : {32, 48}) {
        for (const std::string& name : WindowSheets::names()) {
            const AssetEntry* entry = AssetManifest::find(folderOf(tile) + name);
            // An assertion rather than an expectation, because the entry is dereferenced below.
            ASSERT_NE(entry, nullptr) << name;
            const auto sheet = WindowSheets::byName(name, tile);
            ASSERT_TRUE(sheet) << name;
            EXPECT_EQ(sheet->width(), entry->width) << name << " " << tile;
            EXPECT_EQ(sheet->height(), entry->height) << name << " " << tile;
            // A blank sheet of the right size would pass the two checks above.
            EXPECT_GT(covered(*sheet, 0, 0, sheet->width(), sheet->height()), 0) << name;
        }
    }
    // The contact sheet test relies on this empty result to skip pictures that are not window
    // sheets.
    EXPECT_FALSE(WindowSheets::byName("interface/unknown.png", 32));
}

TEST(WindowSheets, SlotSocketsAreDistinctAndEverythingElseIsEmpty) {
    for (int tile : {32, 48}) {
        const Sheet panel = WindowSheets::equipmentSlots(tile);
        // Slots 2 and 3 are not listed, so a visible pixel there counts as stray unless it lies in
        // a listed box or the switch.
        const int used[] = {0, 1, 4, 5, 6, 7, 8};
        for (int slot : used) {
            const auto b = WindowSheets::slotBox(slot, tile);
            EXPECT_GT(covered(panel, b.x, b.y, b.w, b.h), b.w * b.h / 2) << slot << " " << tile;
        }
        // The two hands and the three small sockets each show their own glyph.
        EXPECT_GT(
            differing(panel, WindowSheets::slotBox(0, tile), panel, WindowSheets::slotBox(1, tile)),
            20);
        // The a < b test compares each pair once: 6-7, 6-8 and 7-8.
        for (int a : {6, 7, 8}) {
            for (int b : {6, 7, 8}) {
                if (a < b) {
                    EXPECT_GT(differing(panel, WindowSheets::slotBox(a, tile), panel,
                                        WindowSheets::slotBox(b, tile)),
                              10)
                        << a << " " << b << " " << tile;
                }
            }
        }
        const auto toggle = WindowSheets::switchBox(tile);
        EXPECT_GT(covered(panel, toggle.x, toggle.y, toggle.w, toggle.h), 10) << tile;
        // Nothing outside the sockets and the switch, and the indicator's place stays clear.
        int stray = 0;
        for (int y = 0; y < panel.height(); ++y) {
            for (int x = 0; x < panel.width(); ++x) {
                bool known = inside(toggle, x, y);
                for (int slot : used) {
                    known = known || inside(WindowSheets::slotBox(slot, tile), x, y);
                }
                stray += !known && alphaOf(panel.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << tile;
        // The indicator is drawn over its place, which only the hand socket's rim may touch.
        const auto ind = WindowSheets::indicatorBox(tile);
        // The stray count accepts pixels in the switch or any listed socket. Here only sockets 0
        // and 4 are excused, so a switch or other socket reaching into this box fails.
        int underIndicator = 0;
        for (int y = ind.y; y < ind.y + ind.h; ++y) {
            for (int x = ind.x; x < ind.x + ind.w; ++x) {
                const bool socket = inside(WindowSheets::slotBox(0, tile), x, y) ||
                                    inside(WindowSheets::slotBox(4, tile), x, y);
                underIndicator += !socket && alphaOf(panel.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(underIndicator, 0) << tile;
    }
}

TEST(WindowSheets, TheTwoWeaponSetHalvesDiffer) {
    for (int tile : {32, 48}) {
        const Sheet sets = WindowSheets::weaponSlots(tile);
        // Each half is compared without its last row: at tile 48, rows 0 to 13 against 15 to 28,
        // leaving out row 14.
        const int half = tile == 48 ? 15 : 10;
        const WindowSheets::Box first{0, 0, sets.width(), half - 1};
        const WindowSheets::Box second{0, half, sets.width(), half - 1};
        // Both halves must show something, as a blank half would also differ from a drawn one.
        EXPECT_GT(covered(sets, 0, 0, sets.width(), half - 1), 0);
        EXPECT_GT(covered(sets, 0, half, sets.width(), half - 1), 0);
        EXPECT_GT(differing(sets, first, sets, second), 4) << tile;
    }
}

TEST(WindowSheets, TheDollarSignIsGoldOnClear) {
    for (int tile : {32, 48}) {
        const Sheet sign = WindowSheets::dollarSign(tile);
        int gold = 0;
        for (int y = 0; y < sign.height(); ++y) {
            for (int x = 0; x < sign.width(); ++x) {
                const auto p = sign.pixel(x, y);
                // Red sits in bits 16 to 23 and blue in the lowest eight. The blue limit keeps
                // white and light grey from counting as gold.
                gold += alphaOf(p) == 255 && ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 120;
            }
        }
        EXPECT_GT(gold, sign.width()) << tile;
        EXPECT_EQ(alphaOf(sign.pixel(0, 0)), 0) << tile;
    }
}

TEST(WindowSheets, TheTownInfoIconsAreLegibleAndTellApart) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet coins = WindowSheets::goldCoinsIcon(tile);
        const Sheet blades = WindowSheets::encounterIcon(tile);
        const int n = tile == 48 ? 28 : 19;
        EXPECT_EQ(coins.width(), n);
        EXPECT_EQ(coins.height(), n);
        EXPECT_EQ(blades.width(), n);
        int gold = 0;
        int steel = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const auto c = coins.pixel(x, y);
                gold += alphaOf(c) == 255 && ((c >> 16) & 0xFF) > 200 && (c & 0xFF) < 120;
                const auto b = blades.pixel(x, y);
                // Blue above 200 rules out the gold test's blue below 120, so no colour can count
                // as both.
                steel += alphaOf(b) == 255 && (b & 0xFF) > 200 && ((b >> 8) & 0xFF) > 200;
            }
        }
        EXPECT_GT(gold, n * 2) << "a pile of coins";
        EXPECT_GT(steel, n) << "bright blades";
        EXPECT_EQ(alphaOf(coins.pixel(0, 0)), 0);
        EXPECT_EQ(alphaOf(blades.pixel(n / 2, 0)), 0);
        // The brace lists are boxes covering the whole icon. At tile 48 more than 112 of the 784
        // pixels must differ.
        EXPECT_GT(differing(coins, {0, 0, n, n}, blades, {0, 0, n, n}), n * 4);
    }
}

TEST(WindowSheets, TheContactSheetShowsEachWholeAtBothSizes) {
    std::vector<ContactSheet::Placement> placements;
    const Sheet picture = ContactSheet::render(&placements);
    // A multiset keeps duplicates, so a sheet placed twice fails the count of one at the end.
    std::multiset<std::string> shown;
    for (const ContactSheet::Placement& p : placements) {
        // The search starts after the seven characters of "images/" and finds the slash behind the
        // size folder. Without such a slash, npos + 1 wraps to 0 and the whole path is kept.
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const auto sheet = WindowSheets::byName(name, tile);
        if (!sheet) {
            continue;
        }
        SCOPED_TRACE(p.path);
        shown.insert(p.path);
        ASSERT_LE(p.x + p.width, picture.width());
        ASSERT_LE(p.y + p.height, picture.height());
        int wrong = 0;
        for (int y = 0; y < sheet->height(); ++y) {
            for (int x = 0; x < sheet->width(); ++x) {
                const auto s = sheet->pixel(x, y);
                // Only opaque pixels are compared, since translucent ones may blend with the
                // background.
                wrong += alphaOf(s) == 255 && s != picture.pixel(p.x + x, p.y + y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // Goes through the expected names, because the loop above cannot notice a sheet that was never
    // placed.
    for (const std::string& name : WindowSheets::names()) {
        for (int tile : {32, 48}) {
            EXPECT_EQ(shown.count(folderOf(tile) + name), 1u) << tile << " " << name;
        }
    }
}

} // namespace
} // namespace quarn
