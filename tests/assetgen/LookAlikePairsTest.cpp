// Pictures that players named wrong when they saw them side by side: each pair must differ in
// outline, and the things that differ in size must show it on the floor.

#include "ArtFamilies.h"
#include "ItemSheets.h"
#include "ShapeMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using test::ShapeMask;

constexpr int TILES[] = {32, 48};

bool opaque(std::uint32_t argb) {
    return (argb >> 24) > 127;
}

// The first frame of an item picture, the floor picture when thumb is set. Weapons carry a
// whole and a worn frame side by side; the first is the whole one.
Sheet itemPicture(const std::string& file, bool thumb, int tile) {
    const std::size_t slash = file.find('/');
    const std::string name =
        thumb ? file.substr(0, slash + 1) + "thumbs/" + file.substr(slash + 1) : file;
    const std::optional<Sheet> sheet = ItemSheets::byName(name, tile);
    EXPECT_TRUE(sheet) << name;
    if (!sheet) {
        return Sheet(1, 1);
    }
    const int tilesWide = file == "weapons/staff.png" ? 2 : 1;
    return ArtFamilies::cut(*sheet, 0, 0, thumb ? tile : tilesWide * tile, sheet->height());
}

Sheet creaturePicture(const std::string& name, int tile) {
    for (ArtFamilies::Picture& p : ArtFamilies::creatures(tile)) {
        if (p.name == name) {
            return std::move(p.sheet);
        }
    }
    ADD_FAILURE() << "no creature " << name;
    return Sheet(1, 1);
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    int longest() const { return std::max(width(), height()); }
};

Box paintedBox(const Sheet& sheet) {
    Box b{sheet.width(), sheet.height(), -1, -1};
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (opaque(sheet.pixel(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

int paintedCount(const Sheet& sheet) {
    int count = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            count += opaque(sheet.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The widest opaque run across the rows from..to (fractions of the painted height, from the
// top).
int widestRun(const Sheet& sheet, double from, double to) {
    const Box b = paintedBox(sheet);
    int widest = 0;
    for (int y = b.top + int(from * b.height()); y <= b.top + int(to * b.height()); ++y) {
        int run = 0;
        for (int x = 0; x < sheet.width(); ++x) {
            run = opaque(sheet.pixel(x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

// The separate opaque runs along the row at that fraction of the painted height.
int runsAcross(const Sheet& sheet, double at) {
    const Box b = paintedBox(sheet);
    const int y = b.top + int(at * (b.height() - 1));
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < sheet.width(); ++x) {
        const bool covered = opaque(sheet.pixel(x, y));
        runs += covered && !inside ? 1 : 0;
        inside = covered;
    }
    return runs;
}

TEST(LookAlikePairs, EachPairDiffersInOutline) {
    struct Case {
        const char* a;
        const char* b;
        bool items;
        double limit;
    };
    const Case cases[] = {
        {"wands/wand0.png", "weapons/staff.png", true, 0.6},
        {"wands/wand7.png", "weapons/staff.png", true, 0.6},
        {"weapons/dagger.png", "weapons/sword.png", true, 0.7},
        {"weapons/mace.png", "weapons/staff.png", true, 0.7},
        {"weapons/mace.png", "weapons/club.png", true, 0.7},
        {"whelp", "drake", false, 0.7},
        {"whelp", "daemons", false, 0.5},
        {"whelp", "bat", false, 0.5},
        // One body drawn in three coats and sizes comes out near 0.6 here; each hound has its
        // own ears, tail and build.
        {"dog", "wolf", false, 0.53},
        {"wolf", "dreadWolf", false, 0.53},
        {"dog", "dreadWolf", false, 0.53},
    };
    for (int tile : TILES) {
        for (const Case& c : cases) {
            for (bool thumb : {false, true}) {
                if (!c.items && thumb) {
                    continue;
                }
                SCOPED_TRACE(std::string(c.a) + " / " + c.b + " at " + std::to_string(tile) +
                             (thumb ? " on the floor" : ""));
                const Sheet a =
                    c.items ? itemPicture(c.a, thumb, tile) : creaturePicture(c.a, tile);
                const Sheet b =
                    c.items ? itemPicture(c.b, thumb, tile) : creaturePicture(c.b, tile);
                const double likeness = ShapeMask(a, opaque).likeness(ShapeMask(b, opaque));
                EXPECT_LT(likeness, c.limit);
            }
        }
    }
}

TEST(LookAlikePairs, TheFloorPicturesShowWhichIsShortAndWhichStout) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        // A dagger lies clearly shorter than a sword, a wand shorter and slimmer than a staff.
        const Sheet dagger = itemPicture("weapons/dagger.png", true, tile);
        const Sheet sword = itemPicture("weapons/sword.png", true, tile);
        EXPECT_LE(paintedBox(dagger).longest(), 0.75 * paintedBox(sword).longest());
        for (const char* wand : {"wands/wand0.png", "wands/wand12.png"}) {
            SCOPED_TRACE(wand);
            const Sheet slim = itemPicture(wand, true, tile);
            const Sheet staff = itemPicture("weapons/staff.png", true, tile);
            EXPECT_LE(paintedBox(slim).longest(), 0.8 * paintedBox(staff).longest());
            EXPECT_GE(paintedCount(staff), 2 * paintedCount(slim)) << "the staff is the stout one";
        }
    }
}

TEST(LookAlikePairs, AMaceIsAHeavyHeadOnAShortHaft) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        // Standing upright in its own picture: the head is the top of it.
        const Sheet mace = itemPicture("weapons/mace.png", false, tile);
        const int head = widestRun(mace, 0.0, 0.3);
        const int haft = widestRun(mace, 0.6, 0.7);
        EXPECT_GE(head, 3 * haft);
        // The head takes a good share of the length, not a knob at the end of a rod.
        int headRows = 0;
        const Box b = paintedBox(mace);
        for (int y = b.top; y <= b.bottom; ++y) {
            int run = 0, widest = 0;
            for (int x = 0; x < mace.width(); ++x) {
                run = opaque(mace.pixel(x, y)) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
            headRows += widest >= 2 * haft ? 1 : 0;
        }
        EXPECT_GE(headRows, b.height() / 4);
    }
}

TEST(LookAlikePairs, TheWhelpAndTheHoundsStandOnFourLegs) {
    for (int tile : TILES) {
        for (const char* name : {"whelp", "drake", "dog", "wolf", "dreadWolf"}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(tile));
            const Sheet beast = creaturePicture(name, tile);
            const Box b = paintedBox(beast);
            EXPECT_GT(b.width(), b.height()) << "seen from the side";
            EXPECT_GE(runsAcross(beast, 0.94), 4) << "legs at the foot";
        }
    }
}

} // namespace
} // namespace quarn
