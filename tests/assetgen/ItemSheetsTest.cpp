/*
 * Works out from the shipped item lists and a table of appearances which item pictures are needed
 * and how large, then holds the painter, the manifest and the written files to that. The expected
 * map is built per tile size and compared in both directions, so a missing picture and a surplus
 * one both fail. Further tests cut strips into frames and compare raw pixels to show that stacks
 * grow, worn weapons change and appearances differ. The last test follows the contact sheet's
 * placements back to the painted sheets and compares them pixel by pixel.
 */
#include "ItemSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "ContactSheet.h"
#include "platform/Image.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

constexpr int TILES[] = {32, 48};
// The property bits the pictures depend on.
constexpr int DAMAGABLE = 256;

struct Expected {
    int width;
    int height;
};

// What the item views cut from each picture path, read from the shipped item lists: a large
// frame is the item's cells times the tile, a thumbnail frame one tile; stacks are strips of
// frames, damageable items show two halves.
std::map<std::string, Expected> expectedPictures(int tile) {
    // Keyed by the row's element name; the first number is the frames of the large strip, the
    // second those of the thumbnail strip. A coin of 1 by 1 cell at tile 32 thus expects 1600 by
    // 32 and a thumbnail of 320 by 32.
    const std::map<std::string, std::pair<int, int>> stackFrames = {{"arrow", {10, 5}},
                                                                    {"coin", {50, 10}}};
    // Keyed by picture path, so rows that share a picture share one entry and the last one read
    // sets its size.
    std::map<std::string, Expected> out;
    // The shipped lists, kept beside the game's tests.
    const std::filesystem::path lists =
        (std::filesystem::path(QUARN_TEST_DATA) / ".." / ".." / "game" / "data" / "item-lists")
            .lexically_normal();
    for (const auto& file : std::filesystem::directory_iterator(lists)) {
        const XMLTree tree(test::readText(file.path()));
        EXPECT_TRUE(tree.getRoot()) << file.path();
        // A list that cannot be parsed is reported above and skipped, so the other lists still add
        // their pictures.
        if (!tree.getRoot()) {
            continue;
        }
        for (const auto& row : tree.getRoot()->children()) {
            const auto image = row->getAttribute("image");
            // Rows without an image attribute name no picture and add nothing.
            if (!image) {
                continue;
            }
            const int w = row->getIntAttribute("width");
            const int h = row->getIntAttribute("height");
            const auto stack = stackFrames.find(row->getName());
            const int large = stack == stackFrames.end() ? 1 : stack->second.first;
            const int small = stack == stackFrames.end() ? 1 : stack->second.second;
            // A damageable item doubles the width of its large picture but not of its thumbnail.
            const int halves = (row->getIntAttribute("properties") & DAMAGABLE) != 0 ? 2 : 1;
            // A damageable item of 2 by 3 cells at tile 32, not a stack, expects 2 * 32 * 1 * 2 =
            // 128 by 96.
            out[*image] = {w * tile * large * halves, h * tile};
            // A row with an image but no thumb lands under "?", so the gap shows up as a failed
            // lookup instead of being dropped.
            out[row->getAttribute("thumb").value_or("?")] = {tile * small, tile};
        }
    }
    // The pictures of the hero's appearance tables, every masked index of each kind.
    struct Magic {
        // Folder and file build the path, count is the number of appearances numbered from 0, and
        // w and h are in cells, not pixels.
        const char* folder;
        const char* file;
        int count;
        int w;
        int h;
    };
    const Magic kinds[] = {{"amulets", "amulet", 22, 1, 1}, {"rings", "ring", 22, 1, 1},
                           {"scrolls", "scroll", 20, 1, 2}, {"potions", "potion", 24, 1, 2},
                           {"wands", "wand", 22, 1, 2},     {"tomes", "tome", 30, 2, 2}};
    for (const Magic& k : kinds) {
        for (int m = 0; m < k.count; ++m) {
            const std::string name = k.file + std::to_string(m) + ".png";
            out[std::string(k.folder) + "/" + name] = {k.w * tile, k.h * tile};
            if (std::string(k.folder) == "tomes") {
                // Integer division rounds down to a multiple of five: tome 13 gives 10, so its
                // thumbnail is tome10-14.png. Five tomes write the same entry, and 30 tomes share
                // six thumbnails.
                const int first = m / 5 * 5;
                out["tomes/thumbs/tome" + std::to_string(first) + "-" + std::to_string(first + 4) +
                    ".png"] = {tile, tile};
            } else {
                out[std::string(k.folder) + "/thumbs/" + name] = {tile, tile};
            }
        }
    }
    return out;
}

Sheet sheetOf(const std::string& name, int tile) {
    std::optional<Sheet> sheet = ItemSheets::byName(name, tile);
    EXPECT_TRUE(sheet.has_value()) << name;
    // After the recorded failure a 1 by 1 sheet stands in, so callers can go on without testing
    // for an empty result.
    return sheet ? std::move(*sheet) : Sheet(1, 1);
}

// The pixels of one frame of a strip, for comparing frames.
std::vector<std::uint32_t> frame(const Sheet& sheet, int frames, int k) {
    // The strip width must be a multiple of frames. Frame k, counted from 0, covers columns k * w
    // up to but not including (k + 1) * w, and its pixels are collected row by row.
    const int w = sheet.width() / frames;
    std::vector<std::uint32_t> out;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = k * w; x < (k + 1) * w; ++x) {
            out.push_back(sheet.pixel(x, y));
        }
    }
    return out;
}

int opaquePixels(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels) {
        // Half-transparent edge pixels, at alpha 128 or below, are left out of the count.
        n += alphaOf(p) > 128 ? 1 : 0;
    }
    return n;
}

TEST(ItemSheets, EveryPictureTheListsAndAppearancesNameHasItsSizeAndIsWritten) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        const std::map<std::string, Expected> expected = expectedPictures(tile);
        // Guards against a pass with little checked: if the lists were empty or not read, the loop
        // below would have few names to test.
        ASSERT_GT(expected.size(), 300U);
        for (const auto& [name, size] : expected) {
            SCOPED_TRACE(name);
            const AssetEntry* entry = AssetManifest::find(folder + name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->width, size.width);
            EXPECT_EQ(entry->height, size.height);
            const Sheet sheet = sheetOf(name, tile);
            EXPECT_EQ(sheet.width(), size.width);
            EXPECT_EQ(sheet.height(), size.height);
            const std::shared_ptr<Image> png =
                Image::load((test::clientDir() / folder / name).string());
            ASSERT_NE(png, nullptr);
            EXPECT_EQ(png->getWidth(), size.width);
            EXPECT_EQ(png->getHeight(), size.height);
        }
        // Nothing beyond what the game names.
        for (const std::string& name : ItemSheets::names()) {
            // The reverse direction: the loop above proves that each expected name is painted,
            // this one that no other name is offered.
            EXPECT_TRUE(expected.count(name)) << name;
        }
    }
    // Three near misses: a name without its extension, a widget picture, and a thumbnail for a
    // single tome, which exists just for groups of five.
    EXPECT_FALSE(ItemSheets::byName("weapons/sword", 32));
    EXPECT_FALSE(ItemSheets::byName("interface/defaultButton.png", 32));
    EXPECT_FALSE(ItemSheets::byName("tomes/thumbs/tome0.png", 32));
}

TEST(ItemSheets, StacksGrowFrameByFrameAndWornWeaponsLookWorn) {
    struct Strip {
        const char* name;
        int frames;
    };
    // Frame counts for coins and arrows match those used for the expected sizes. The weapons have
    // two frames, the halves of a damageable item.
    const Strip strips[] = {{"coins/goldCoins.png", 50},    {"coins/thumbs/goldCoins.png", 10},
                            {"arrows/arrows.png", 10},      {"arrows/thumbs/arrows.png", 5},
                            {"arrows/bolts1.png", 10},      {"arrows/thumbs/sticks.png", 5},
                            {"weapons/sword.png", 2},       {"weapons/crossbow.png", 2},
                            {"weapons/throwingStar.png", 2}};
    for (int tile : TILES) {
        for (const Strip& s : strips) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(tile));
            const Sheet sheet = sheetOf(s.name, tile);
            // Empty at first, so the first frame has nothing to equal. Each later frame is
            // compared with its neighbour, not with all earlier ones.
            std::vector<std::uint32_t> previous;
            for (int k = 0; k < s.frames; ++k) {
                const std::vector<std::uint32_t> pixels = frame(sheet, s.frames, k);
                // Every frame shows something of its own, and no frame repeats the one before.
                EXPECT_GT(opaquePixels(pixels), tile * tile / 40) << "frame " << k;
                EXPECT_NE(pixels, previous) << "frame " << k;
                previous = pixels;
            }
        }
    }
    // A single arrow is much less than a full quiver.
    const Sheet arrows = sheetOf("arrows/arrows.png", 32);
    // Frame 9 is the last of ten and frame 0 the first; the full one needs more than three times
    // the opaque pixels.
    EXPECT_GT(opaquePixels(frame(arrows, 10, 9)), 3 * opaquePixels(frame(arrows, 10, 0)));
}

TEST(ItemSheets, EachAppearanceOfAKindLooksDifferent) {
    struct Kind {
        const char* prefix;
        int count;
    };
    const Kind kinds[] = {
        {"amulets/amulet", 22},        {"rings/ring", 22},           {"scrolls/scroll", 20},
        {"potions/potion", 24},        {"wands/wand", 22},           {"tomes/tome", 30},
        {"amulets/thumbs/amulet", 22}, {"potions/thumbs/potion", 24}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefix);
        std::set<std::vector<std::uint32_t>> seen;
        for (int i = 0; i < k.count; ++i) {
            const Sheet sheet = sheetOf(k.prefix + std::to_string(i) + ".png", 32);
            // One frame at index 0 means the whole sheet. The insert reports false when the same
            // pixels are already in the set, so a repeat fails at the index of the second one.
            EXPECT_TRUE(seen.insert(frame(sheet, 1, 0)).second) << i;
        }
    }
    std::set<std::vector<std::uint32_t>> schools;
    // Steps through the six groups 0-4, 5-9 and so on to 25-29.
    for (int first = 0; first < 30; first += 5) {
        const Sheet sheet = sheetOf("tomes/thumbs/tome" + std::to_string(first) + "-" +
                                        std::to_string(first + 4) + ".png",
                                    32);
        EXPECT_TRUE(schools.insert(frame(sheet, 1, 0)).second) << first;
    }
}

TEST(ItemSheets, TheContactSheetShowsEveryItemPictureWholeAtBothSizes) {
    std::vector<ContactSheet::Placement> placements;
    const Sheet picture = ContactSheet::render(&placements);
    // A multiset keeps repeats, so a picture placed twice is counted as 2 and fails the check for
    // exactly one at the end.
    std::multiset<std::string> shown;
    for (const ContactSheet::Placement& p : placements) {
        // Searching from index 7 skips the slash after "images", so images/32x32/rings/ring0.png
        // finds the one at 12 and leaves rings/ring0.png.
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const std::optional<Sheet> sheet = ItemSheets::byName(name, tile);
        // Placements whose name ItemSheets does not paint belong to other pictures and are passed
        // over.
        if (p.path.empty() || !sheet) {
            continue;
        }
        SCOPED_TRACE(p.path);
        shown.insert(p.path);
        // These are fatal because the comparison below reads the contact sheet at these positions.
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.width, picture.width());
        ASSERT_LE(p.y + p.height, picture.height());
        EXPECT_EQ(sheet->width(), p.width);
        EXPECT_EQ(sheet->height(), p.height);
        int wrong = 0;
        for (int y = 0; y < sheet->height(); ++y) {
            for (int x = 0; x < sheet->width(); ++x) {
                const std::uint32_t s = sheet->pixel(x, y);
                // Just fully opaque pixels are compared, as they must arrive unchanged;
                // translucent ones may be mixed with what lies beneath.
                if (alphaOf(s) == 255 && s != picture.pixel(p.x + x, p.y + y)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    for (int tile : TILES) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        for (const std::string& name : ItemSheets::names()) {
            EXPECT_EQ(shown.count(folder + name), 1U) << folder + name;
        }
    }
}

} // namespace
} // namespace quarn
