/*
 * Samples the drawn dungeon sheets pixel by pixel and checks that each tested frame number shows
 * what the number stands for. sheetOf fetches a sheet, a Frame views one cell of it, and the tests
 * probe points or count pixels through that view. The wall, edge and fog tests turn a shape number
 * into a neighbour mask with shapeMasks, so the ascending order of that list ties the tests to the
 * sheets. Many thresholds are fractions of the tile's width or area, which lets one rule serve
 * both tile sizes. The first test also compares the sheets with the manifest and the image files.
 */
#include "DungeonSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

// Edge lengths in pixels. Each test runs for both, so a sample point is given as a fraction of the
// tile and has to land on a telling pixel at either size.
constexpr int TILES[] = {32, 48};
constexpr const char* TILESET = "interface/defaultTileset.png";
constexpr const char* OVERSET = "interface/dungeonTileset.png";
constexpr const char* FLOORSET = "interface/dungeonFloorset.png";
constexpr const char* FOGSET = "interface/defaultFogset.png";
constexpr const char* LIGHTSET = "interface/defaultLightset.png";

// Neighbour weights of the wall masks.
constexpr int NW = 1, N = 2, NE = 4, W = 8, E = 16, SW = 32, S = 64, SE = 128;

// The 47 shapes: the masks in which no diagonal stands beside a straight neighbour, ascending.
std::vector<int> shapeMasks() {
    // The position in this list is the shape number: 0 is mask 0, 1 is NW alone (1), 2 is N alone
    // (2) and 3 is NE alone (4), since mask 3 is dropped. The last, 46, is mask 165, the four
    // corners 1 + 4 + 32 + 128. Changing a weight or the loop order renumbers the shapes, and the
    // tests would then look at the wrong frames.
    std::vector<int> masks;
    for (int m = 0; m < 256; ++m) {
        // A straight side takes its two corners with it, so a diagonal bit beside it makes no new
        // shape. Mask 6 (N and NE) falls out because ne is true; mask 34 (N and SW) stays, as SW
        // touches neither S nor W there.
        const bool nw = (m & NW) && (m & (N | W));
        const bool ne = (m & NE) && (m & (N | E));
        const bool sw = (m & SW) && (m & (S | W));
        const bool se = (m & SE) && (m & (S | E));
        if (!nw && !ne && !sw && !se) {
            masks.push_back(m);
        }
    }
    return masks;
}

// ASSERT_TRUE works only in functions returning void, so a missing sheet is recorded with
// EXPECT_TRUE and replaced by a 1 by 1 sheet. That keeps the empty optional from being
// dereferenced; the test has already failed by then.
Sheet sheetOf(const char* name, int tile) {
    std::optional<Sheet> sheet = DungeonSheets::byName(name, tile);
    EXPECT_TRUE(sheet.has_value()) << name;
    return sheet ? std::move(*sheet) : Sheet(1, 1);
}

// One frame of a sheet of 16-frame rows (or of a single row for the light sheet).
struct Frame {
    // Held by reference, so the sheet must outlive the Frame. The tests keep it in a local
    // variable for that reason and do not build a Frame straight from the result of sheetOf.
    const Sheet& sheet;
    int tile;
    int index;
    int columns = 16;

    // u and v run from 0 up to but not including 1; a value of 1 would read the neighbouring
    // frame. With tile 32, index 49 and the point (0.5, 0.07), x is 1 * 32 + 16 = 48 and y is 3 *
    // 32 + 2 = 98, as the cast truncates.
    std::uint32_t at(double u, double v) const {
        const int x = (index % columns) * tile + static_cast<int>(u * tile);
        const int y = (index / columns) * tile + static_cast<int>(v * tile);
        return sheet.pixel(x, y);
    }
    std::uint32_t pixel(int x, int y) const {
        return sheet.pixel((index % columns) * tile + x, (index / columns) * tile + y);
    }
    // Any alpha above 0 counts, so a result of 0 means fully clear and even one faint stray pixel
    // fails the checks for empty frames.
    int covered() const {
        int count = 0;
        for (int y = 0; y < tile; ++y) {
            for (int x = 0; x < tile; ++x) {
                count += alphaOf(pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        return count;
    }
    bool opaque() const {
        for (int y = 0; y < tile; ++y) {
            for (int x = 0; x < tile; ++x) {
                if (alphaOf(pixel(x, y)) != 255) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Shift 24 gives alpha, 16 red, 8 green and 0 blue, each from 0 to 255. The signed result lets
// callers subtract two channels without wrapping below zero.
int channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Pixels that differ by more than the step in some channel.
int differingPixels(const Frame& a, const Frame& b, int step = 24) {
    // Both frames need the same tile size, because the size of a bounds the loops for both.
    int count = 0;
    for (int y = 0; y < a.tile; ++y) {
        for (int x = 0; x < a.tile; ++x) {
            const std::uint32_t p = a.pixel(x, y);
            const std::uint32_t q = b.pixel(x, y);
            // Alpha is compared too, at shift 24, so a solid pixel differs from a clear one even
            // where their colours agree. The break counts a pixel once, however many channels
            // differ.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(channel(p, shift) - channel(q, shift)) > step) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// The sum of the three colour gaps, 0 to 765, with alpha left out. A pixel of (100, 90, 80)
// against (90, 95, 80) gives 10 + 5 + 0 = 15.
int distance(std::uint32_t p, std::array<int, 3> rgb) {
    return std::abs(channel(p, 16) - rgb[0]) + std::abs(channel(p, 8) - rgb[1]) +
           std::abs(channel(p, 0) - rgb[2]);
}

// The right and lower bounds are exclusive: from 0.4 to 0.9 at tile 32 the area is pixels 12 to 27
// each way, 256 in all. It must hold at least one pixel, because n is the divisor at the end.
std::array<int, 3> meanColour(const Frame& f, double u0, double v0, double u1, double v1) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = static_cast<int>(v0 * f.tile); y < static_cast<int>(v1 * f.tile); ++y) {
        for (int x = static_cast<int>(u0 * f.tile); x < static_cast<int>(u1 * f.tile); ++x) {
            const std::uint32_t p = f.pixel(x, y);
            sum[0] += channel(p, 16);
            sum[1] += channel(p, 8);
            sum[2] += channel(p, 0);
            ++n;
        }
    }
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
            static_cast<int>(sum[2] / n)};
}

std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

// Counted in frames, not pixels. The wall sheets' 16 by 19 makes 304 frames, four blocks of 64 and
// three more rows of 16; the floor sheet's 80 are 48 shape frames and 8 pieces of 4.
struct Layout {
    const char* name;
    int columns;
    int rows;
};

TEST(DungeonSheets, SheetsHaveTheirSizeAndGridAtBothTileSizes) {
    const Layout layouts[] = {{TILESET, 16, 19},
                              {OVERSET, 16, 19},
                              {FLOORSET, 16, 5},
                              {FOGSET, 16, 16},
                              {LIGHTSET, 6, 1}};
    for (const Layout& l : layouts) {
        for (const int tile : TILES) {
            SCOPED_TRACE(folderOf(tile) + l.name);
            const Sheet sheet = sheetOf(l.name, tile);
            EXPECT_EQ(sheet.width(), l.columns * tile);
            EXPECT_EQ(sheet.height(), l.rows * tile);

            const AssetEntry* entry = AssetManifest::find(folderOf(tile) + l.name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->kind, AssetKind::Image);
            EXPECT_EQ(entry->width, l.columns * tile);
            EXPECT_EQ(entry->height, l.rows * tile);
            EXPECT_EQ(entry->columns, l.columns);
            EXPECT_EQ(entry->rows, l.rows);

            // The base path is shared state. It is reset straight after the load and before the
            // ASSERT, since a failing ASSERT leaves the test at once and the path would stay set
            // for the tests after it.
            Debugger::setBasePath(test::clientDir().string());
            const std::shared_ptr<Image> file = ImageManager::loadImage(folderOf(tile) + l.name);
            Debugger::setBasePath("");
            ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
            EXPECT_EQ(file->getWidth(), l.columns * tile);
            EXPECT_EQ(file->getHeight(), l.rows * tile);
        }
    }
    // A name that is no dungeon sheet gives an empty optional, the same signal sheetOf uses to
    // notice a wrong name.
    EXPECT_FALSE(DungeonSheets::byName("interface/defaultButton.png", 32).has_value());
}

// Rock and floor told apart by colour: the floor is the mean of the floor frame, the rock the
// mean of the body of the shape that has only a floor corner in the north-west.
struct Ground {
    std::array<int, 3> floor;
    std::array<int, 3> rock;

    // The nearer mean wins, so the grain of the stone need not match either colour exactly. A tie
    // counts as rock.
    bool isFloor(std::uint32_t p) const { return distance(p, floor) < distance(p, rock); }
};

TEST(DungeonSheets, WallShapesShowFloorOnExactlyTheSidesOfTheirMask) {
    const std::vector<int> masks = shapeMasks();
    // Ends the test if the count is off, because masks is indexed with shapes up to 46 below.
    ASSERT_EQ(masks.size(), 47U);
    struct Probe {
        double u;
        double v;
        bool (*floor)(int mask);
    };
    // A side point depends on one bit, a corner point on three, as an open side takes its corners
    // with it. For shape 2, mask N, the upper point and both upper corners must be floor and the
    // other five points rock. The lambdas capture nothing, which lets them convert to the plain
    // function pointer in Probe.
    const Probe probes[] = {
        {0.5, 0.07, [](int m) { return (m & N) != 0; }},
        {0.5, 0.93, [](int m) { return (m & S) != 0; }},
        {0.07, 0.5, [](int m) { return (m & W) != 0; }},
        {0.93, 0.5, [](int m) { return (m & E) != 0; }},
        {0.05, 0.05, [](int m) { return (m & (NW | N | W)) != 0; }},
        {0.95, 0.05, [](int m) { return (m & (NE | N | E)) != 0; }},
        {0.05, 0.95, [](int m) { return (m & (SW | S | W)) != 0; }},
        {0.95, 0.95, [](int m) { return (m & (SE | S | E)) != 0; }},
    };
    for (const char* name : {TILESET, OVERSET}) {
        for (const int tile : TILES) {
            const Sheet sheet = sheetOf(name, tile);
            for (int parity = 0; parity < 4; ++parity) {
                SCOPED_TRACE(folderOf(tile) + name + " block " + std::to_string(parity));
                const int base = parity * DungeonSheets::BLOCK;
                const Ground ground{meanColour({sheet, tile, base + 47}, 0, 0, 1, 1),
                                    meanColour({sheet, tile, base + 1}, 0.4, 0.4, 0.9, 0.9)};
                // isFloor only picks the nearer of two colours and says little when they lie close
                // together, so weak contrast ends the test before any probe runs.
                ASSERT_GT(std::abs(ground.floor[0] - ground.rock[0]) +
                              std::abs(ground.floor[1] - ground.rock[1]) +
                              std::abs(ground.floor[2] - ground.rock[2]),
                          60)
                    << "floor and rock look alike";
                for (int shape = 0; shape <= 47; ++shape) {
                    EXPECT_TRUE(Frame({sheet, tile, base + shape}).opaque()) << shape;
                }
                // Both ends are left out: shape 0 carries the unknown mark instead of open sides,
                // and 47 is plain floor, for which masks has no entry.
                for (int shape = 1; shape < 47; ++shape) {
                    const Frame frame{sheet, tile, base + shape};
                    for (const Probe& probe : probes) {
                        EXPECT_EQ(ground.isFloor(frame.at(probe.u, probe.v)),
                                  probe.floor(masks[static_cast<std::size_t>(shape)]))
                            << "shape " << shape << " at " << probe.u << ", " << probe.v;
                    }
                    EXPECT_FALSE(ground.isFloor(frame.at(0.5, 0.5)))
                        << "shape " << shape << " is rock in the middle";
                }
                EXPECT_GT(differingPixels({sheet, tile, base}, {sheet, tile, base + 47}),
                          tile * tile / 4)
                    << "the unknown mark looks like floor";
            }
            // Neighbouring cells of one shape differ: each parity block draws its own stone
            // (a subtle difference of texture, not of shape).
            for (const int shape : {11, 23, 47}) {
                for (int a = 0; a < 4; ++a) {
                    for (int b = a + 1; b < 4; ++b) {
                        // The finer step of 10 picks up faint texture that the default of 24 would
                        // pass over. More than tile / 2 pixels must differ, so at least 17 at tile
                        // 32.
                        EXPECT_GT(differingPixels({sheet, tile, a * 64 + shape},
                                                  {sheet, tile, b * 64 + shape}, 10),
                                  tile / 2)
                            << name << " shape " << shape << " blocks " << a << " and " << b;
                    }
                }
            }
        }
    }
}

// The map-feature frames of the wall sheets: each block's fourth row and rows 16 to 18.
std::vector<int> featureRowFrames() {
    // Gives 112 frames: 16 from each block (48 to 63, 112 to 127, 176 to 191, 240 to 255) and 48
    // from the last three rows.
    std::vector<int> frames;
    for (int block = 0; block < 4; ++block) {
        for (int i = 48; i < 64; ++i) {
            frames.push_back(block * 64 + i);
        }
    }
    for (int i = 256; i < 304; ++i) {
        frames.push_back(i);
    }
    return frames;
}

// Ladders, stairs, the four blood looks, the dark pit, torches and pillars for the four
// directions, the eight editor markers and the eight parts of the floor symbol; doors, gates,
// levers, mushrooms, traps, tripwires, the boulder, containers, signs, graves and trainers.
std::set<int> namedFeatureFrames() {
    // The groups interleave but share no number, which matters because a set would swallow a
    // duplicate silently: 273, a broken door, lies between the unlit torches 272 and 274. In total
    // 111 of the 112 frames of featureRowFrames are named, and 270 is left over.
    std::set<int> frames = {60, 61, 124, 125, 63, 127, 191, 255, 271};
    for (int direction = 0; direction < 4; ++direction) {
        frames.insert(272 + 2 * direction); // unlit torch
        frames.insert(280 + 2 * direction); // lit torch
        frames.insert(281 + 2 * direction); // pillar
    }
    for (int look = 0; look < 4; ++look) {
        frames.insert(48 + 2 * look);  // closed door
        frames.insert(49 + 2 * look);  // open door
        frames.insert(273 + 2 * look); // broken door
        frames.insert(62 + 64 * look); // mushroom patch
    }
    for (int i = 56; i < 60; ++i) {
        frames.insert(i); // gate closed and open, lever whole and broken
    }
    for (int i = 112; i < 124; ++i) {
        frames.insert(i); // traps, their hidden looks, tripwires, boulder
    }
    // The last kind, 6, ends at 189 and 269, just below the mushroom patch 190 and the unnamed
    // frame 270.
    for (int kind = 0; kind < 7; ++kind) {
        frames.insert(176 + 2 * kind); // full container
        frames.insert(177 + 2 * kind); // broken
        frames.insert(256 + 2 * kind); // with items
        frames.insert(257 + 2 * kind); // empty
    }
    for (int i = 240; i < 254; ++i) {
        frames.insert(i); // sign, grave and the five trainers, each whole and spent
    }
    for (int i = 288; i < 304; ++i) {
        frames.insert(i); // markers, then the symbol's parts
    }
    return frames;
}

TEST(DungeonSheets, NamedFeatureFramesAreDrawnAndDistinctAndTheOthersEmpty) {
    const std::set<int> named = namedFeatureFrames();
    for (const char* name : {TILESET, OVERSET}) {
        for (const int tile : TILES) {
            SCOPED_TRACE(folderOf(tile) + name);
            const Sheet sheet = sheetOf(name, tile);
            for (const int index : featureRowFrames()) {
                const int covered = Frame{sheet, tile, index}.covered();
                if (named.count(index) > 0) {
                    // A twentieth of the cell, so more than 51 pixels at tile 32 and more than 115
                    // at tile 48.
                    EXPECT_GT(covered, tile * tile / 20) << "frame " << index << " is not drawn";
                } else {
                    // Frame 270 is the one that gets here. Drawing something new in it means
                    // naming it in namedFeatureFrames as well.
                    EXPECT_EQ(covered, 0) << "frame " << index << " should be empty";
                }
            }
            // b starts behind a, so each pair is compared once and no frame with itself. The 111
            // names make 6105 pairs for each sheet and size.
            for (auto a = named.begin(); a != named.end(); ++a) {
                for (auto b = std::next(a); b != named.end(); ++b) {
                    EXPECT_GT(differingPixels({sheet, tile, *a}, {sheet, tile, *b}),
                              tile * tile / 40)
                        << "frames " << *a << " and " << *b << " look alike";
                }
            }
        }
    }
}

TEST(DungeonSheets, TheOverlaySheetIsAnotherStoneWithTheSameFeatures) {
    for (const int tile : TILES) {
        SCOPED_TRACE(tile);
        const Sheet level = sheetOf(TILESET, tile);
        const Sheet overlay = sheetOf(OVERSET, tile);
        // More than half of the cell must differ, over 512 pixels at tile 32, by more than the
        // default step.
        for (const int shape : {1, 21, 33, 47}) {
            EXPECT_GT(differingPixels({level, tile, shape}, {overlay, tile, shape}),
                      tile * tile / 2)
                << "shape " << shape;
        }
        for (const int index : namedFeatureFrames()) {
            // A count of 0 still allows a gap of up to 24 in a channel, the default step of
            // differingPixels; it does not demand equal bytes.
            EXPECT_EQ(differingPixels({level, tile, index}, {overlay, tile, index}), 0)
                << "frame " << index;
        }
    }
}

// One straight neighbour's bit with a point at the middle of that edge. 0.04 and 0.96 give pixels
// 1 and 30 at tile 32, and 1 and 46 at tile 48, so the point lies one pixel in from the border.
struct Side {
    int bit;
    double u;
    double v;
};

const Side SIDES[] = {{N, 0.5, 0.04}, {S, 0.5, 0.96}, {W, 0.04, 0.5}, {E, 0.96, 0.5}};

TEST(DungeonSheets, OverlayEdgesReachInFromTheirSidesAndLeaveTheRestClear) {
    const std::vector<int> masks = shapeMasks();
    for (const int tile : TILES) {
        SCOPED_TRACE(tile);
        const Sheet sheet = sheetOf(FLOORSET, tile);
        EXPECT_EQ(Frame({sheet, tile, 0}).covered(), 0);
        EXPECT_EQ(Frame({sheet, tile, 47}).covered(), 0);
        for (int shape = 1; shape < 47; ++shape) {
            const Frame frame{sheet, tile, shape};
            const int mask = masks[static_cast<std::size_t>(shape)];
            for (const Side& side : SIDES) {
                if ((mask & side.bit) != 0) {
                    EXPECT_GT(alphaOf(frame.at(side.u, side.v)), 128) << "shape " << shape;
                } else {
                    // A corner bit does not open a side. For shape 46, the four corners alone,
                    // these four points must all be clear, and what is drawn in the corners is
                    // noticed only by the covered() check below.
                    EXPECT_EQ(alphaOf(frame.at(side.u, side.v)), 0) << "shape " << shape;
                }
            }
            EXPECT_EQ(alphaOf(frame.at(0.5, 0.5)), 0) << "shape " << shape;
            EXPECT_GT(frame.covered(), 0) << "shape " << shape;
        }
    }
}

// Redder than blue: the overlay region's sandstone against the level's granite.
int warmth(std::uint32_t p) {
    // Equal red and blue give 0, and (120, 100, 80) gives 40. Alpha and green play no part.
    return channel(p, 16) - channel(p, 0);
}

TEST(DungeonSheets, TransitionPiecesTurnIntoTheRegionsStoneOnItsSide) {
    // In the order of the pieces 48, 52 ... 76: a point of the rock near the region's side and
    // one near the far side.
    struct Piece {
        // Points are fractions of the tile. The order of the array is the frame order, as piece i
        // starts at 48 + 4 * i: SE_TO_NE, i = 2, has frames 56 to 59, and the last piece ends at
        // 79, the sheet's last frame.
        const char* name;
        double regionU, regionV, farU, farV;
    };
    const Piece pieces[] = {
        {"NE_TO_NW", 0.93, 0.4, 0.07, 0.4}, {"NW_TO_NE", 0.07, 0.4, 0.93, 0.4},
        {"SE_TO_NE", 0.6, 0.93, 0.6, 0.07}, {"NE_TO_SE", 0.6, 0.07, 0.6, 0.93},
        {"SE_TO_SW", 0.93, 0.6, 0.07, 0.6}, {"SW_TO_SE", 0.07, 0.6, 0.93, 0.6},
        {"SW_TO_NW", 0.4, 0.93, 0.4, 0.07}, {"NW_TO_SW", 0.4, 0.07, 0.4, 0.93},
    };
    for (const int tile : TILES) {
        const Sheet sheet = sheetOf(FLOORSET, tile);
        std::vector<Frame> frames;
        for (int i = 0; i < 8; ++i) {
            for (int parity = 0; parity < 4; ++parity) {
                SCOPED_TRACE(std::string(pieces[i].name) + " parity " + std::to_string(parity));
                const Frame frame{sheet, tile, 48 + 4 * i + parity};
                EXPECT_TRUE(frame.opaque());
                // Two points of the same frame are compared instead of fixed colours, so the
                // stones may change shade as long as the region's side stays warmer by more than
                // 20.
                EXPECT_GT(warmth(frame.at(pieces[i].regionU, pieces[i].regionV)),
                          warmth(frame.at(pieces[i].farU, pieces[i].farV)) + 20);
                // The copies still refer to sheet, which is declared before the vector and
                // therefore outlives it.
                frames.push_back(frame);
            }
        }
        // An index here is 4 * piece + parity, so dividing by 4 gives the piece: 3 and 4 are
        // neighbours in the list but belong to pieces 0 and 1.
        for (std::size_t a = 0; a < frames.size(); ++a) {
            for (std::size_t b = a + 1; b < frames.size(); ++b) {
                // The four parities of one piece differ in texture, the pieces in shape.
                const bool samePiece = a / 4 == b / 4;
                EXPECT_GT(differingPixels(frames[a], frames[b], samePiece ? 10 : 24),
                          samePiece ? tile / 2 : tile * tile / 20)
                    << "pieces " << 48 + a << " and " << 48 + b;
            }
        }
    }
}

TEST(DungeonSheets, FogThinsTowardTheExploredSides) {
    const std::vector<int> masks = shapeMasks();
    for (const int tile : TILES) {
        SCOPED_TRACE(tile);
        const Sheet sheet = sheetOf(FOGSET, tile);
        for (int parity = 0; parity < 4; ++parity) {
            const int base = parity * 64;
            EXPECT_EQ(Frame({sheet, tile, base}).covered(), 0);
            // These numbers have no mask in a block, so a stray drawing there would belong to no
            // shape.
            for (int unused = 47; unused < 64; ++unused) {
                EXPECT_EQ(Frame({sheet, tile, base + unused}).covered(), 0) << unused;
            }
            for (int shape = 1; shape < 47; ++shape) {
                const Frame frame{sheet, tile, base + shape};
                const int mask = masks[static_cast<std::size_t>(shape)];
                for (const Side& side : SIDES) {
                    const int alpha = alphaOf(frame.at(side.u, side.v));
                    if ((mask & side.bit) != 0) {
                        // A set bit means an explored neighbour here, where the wall sheets read
                        // it as floor. The limits leave a gap: an alpha from 64 to 200 fails on
                        // either kind of side.
                        EXPECT_LT(alpha, 64) << "shape " << shape << " explored side";
                    } else {
                        EXPECT_GT(alpha, 200) << "shape " << shape << " side in the fog";
                    }
                }
                // Fog is darkness only.
                const std::uint32_t deep = frame.at(0.5, 0.5);
                // The mask cuts off the alpha byte, so red, green and blue must be 0 while the
                // density is left open.
                EXPECT_EQ(deep & 0xFFFFFFu, 0u) << "shape " << shape;
            }
        }
        // 192 is the start of block 3, compared here with block 0. A single pixel that is off by
        // more than 4 in a channel is enough.
        for (int shape : {2, 33, 46}) {
            EXPECT_GT(differingPixels({sheet, tile, shape}, {sheet, tile, 192 + shape}, 4), 0)
                << "the parity blocks draw the edge apart";
        }
    }
}

TEST(DungeonSheets, LightFramesDarkenTheirSidesOnly) {
    struct Corner {
        int frame;
        double darkU, darkV;
    };
    // Dark N+W, N+E, W+S, E+S.
    const Corner corners[] = {{2, 0.03, 0.03}, {3, 0.97, 0.03}, {4, 0.03, 0.97}, {5, 0.97, 0.97}};
    for (const int tile : TILES) {
        SCOPED_TRACE(tile);
        const Sheet sheet = sheetOf(LIGHTSET, tile);
        EXPECT_EQ(Frame({sheet, tile, 0, 6}).covered(), 0) << "lit is clear";
        const Frame dark{sheet, tile, 1, 6};
        const int darkAlpha = alphaOf(dark.pixel(0, 0));
        EXPECT_GT(darkAlpha, 100);
        EXPECT_LT(darkAlpha, 255) << "the remembered level still shows through";
        for (int y = 0; y < tile; ++y) {
            for (int x = 0; x < tile; ++x) {
                // ASSERT stops at the first uneven pixel, where EXPECT could report up to tile *
                // tile failures.
                ASSERT_EQ(dark.pixel(x, y), dark.pixel(0, 0));
            }
        }
        // The mirrored point lies in the opposite corner: frame 2 is dark at (0.03, 0.03) and must
        // be fully clear at (0.97, 0.97). The dark end may not be denser than the evenly dark
        // frame 1.
        for (const Corner& c : corners) {
            const Frame frame{sheet, tile, c.frame, 6};
            EXPECT_GT(alphaOf(frame.at(c.darkU, c.darkV)), 100) << c.frame;
            EXPECT_EQ(alphaOf(frame.at(1 - c.darkU, 1 - c.darkV)), 0) << c.frame;
            EXPECT_LE(alphaOf(frame.at(c.darkU, c.darkV)), darkAlpha) << c.frame;
        }
        for (int a = 2; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b) {
                EXPECT_GT(differingPixels({sheet, tile, a, 6}, {sheet, tile, b, 6}), tile);
            }
        }
    }
}

} // namespace
} // namespace quarn
