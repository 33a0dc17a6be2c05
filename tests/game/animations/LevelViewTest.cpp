/*
 * Checks what a level view draws, pixel by pixel, using sprite sheets whose frames are painted in
 * colours that encode sheet and frame number. The fixture writes these sheets as image files and
 * drops loaded pictures, so it has to run before a view draws. A test then builds a level, hands
 * it to a TestView, draws a frame and compares pixels of the map buffer, the fog buffer or the
 * finished frame with the colours it expects. The hero member is replaced whenever a room is
 * built, so it belongs to the level built last.
 */
#include "animations/AreaAnimation.h"
#include "animations/GameAnimation.h"

#include "creatures/Boss.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Decal.h"
#include "dungeons/Gate.h"
#include "equipment/Arrow.h"
#include "equipment/Weapon.h"
#include "gfx/ImageManager.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr int TW = 32;

// Every frame of the test sheets is painted in a colour that names its sheet and frame, over a
// part of the cell that tells the layers apart where they are drawn over each other: wall and
// feature frames cover the cell (feature frames a centred square, see FEATURE_INSETS), floor
// frames its top-left corner, fog frames its bottom-right corner, light frames its top-right.
enum Sheet : std::uint32_t { TILES = 1, OVERLAY = 2, FLOOR = 3, FOG = 4, LIGHT = 5, THING = 6 };

// The sheet number goes into the red byte and the frame number into green and blue, with full
// alpha: code(TILES, 296) is 0xFF010128. A frame number has to stay below 65536, or it would spill
// into the sheet's byte.
std::uint32_t code(Sheet sheet, int frame) {
    return 0xFF000000u | std::uint32_t(sheet) << 16 | std::uint32_t(frame);
}

// Where the pictures of the frames a cell stacks are told apart: the decal, blood and boulder
// frames are squares of decreasing size.
const std::map<int, int> FEATURE_INSETS = {{296, 2}, {63, 6}, {123, 12}, {57, 12}};

// A rectangle in pixels, relative to the top left of the cell or picture it is painted in.
struct Region {
    int x, y, w, h;
};

// The insets apply to sheets other than floor, fog and light, and go by frame number alone. Frame
// 296 gives {2, 2, 28, 28} and frame 123 gives {12, 12, 8, 8}; a frame without an inset fills the
// cell.
Region regionOf(Sheet sheet, int frame) {
    switch (sheet) {
    case FLOOR:
        return {0, 0, 8, 8};
    case FOG:
        return {24, 24, 8, 8};
    case LIGHT:
        return {24, 0, 8, 8};
    default:
        if (auto inset = FEATURE_INSETS.find(frame); inset != FEATURE_INSETS.end()) {
            return {inset->second, inset->second, TW - 2 * inset->second, TW - 2 * inset->second};
        }
        return {0, 0, TW, TW};
    }
}

void writePng(const std::filesystem::path& file, const Image& image) {
    std::filesystem::create_directories(file.parent_path());
    // The assertion returns from this helper only: the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(image.savePng(file.string()));
}

// Frames run left to right and then down, and the part of a cell outside its region stays
// unpainted, so layers drawn earlier show through there.
std::shared_ptr<Image> sheetImage(Sheet sheet, int columns, int rows) {
    auto image = Image::create(columns * TW, rows * TW);
    Graphics g(image);
    g.setComposite(Graphics::Composite::Source);
    for (int frame = 0; frame < columns * rows; ++frame) {
        Region r = regionOf(sheet, frame);
        std::uint32_t c = code(sheet, frame);
        g.setColor(Color(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)));
        // With 16 columns frame 47 lands in column 15 of row 2, so its cell starts at pixel (480,
        // 64).
        g.fillRect((frame % columns) * TW + r.x, (frame / columns) * TW + r.y, r.w, r.h);
    }
    return image;
}

// A painted picture of one colour and size.
std::shared_ptr<Image> painted(int width, int height, std::uint32_t colour,
                               Region part = {0, 0, -1, -1}) {
    auto image = Image::create(width, height);
    Graphics g(image);
    // Source stores the colour with its alpha as it is, so a half transparent picture such as
    // 0x80FF0000 is saved unblended and mixes only when it is drawn on something.
    g.setComposite(Graphics::Composite::Source);
    g.setColor(Color(std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour),
                     std::uint8_t(colour >> 24)));
    // A negative width or height stands for the whole picture, which is what the default part asks
    // for.
    g.fillRect(part.x, part.y, part.w < 0 ? width : part.w, part.h < 0 ? height : part.h);
    return image;
}

// A creature whose picture is a block of one colour.
class PaintedCreature : public test::TestCreature {
public:
    PaintedCreature(std::uint32_t paint, int pictureWidth, int pictureHeight)
        : colour(paint), width(pictureWidth), height(pictureHeight) {}
    void redrawImage() override {
        // The reference matters: assigning through it replaces the picture the creature holds,
        // where a copy would leave that picture unpainted.
        auto& picture = ensureImage(width, height);
        picture = painted(width, height, colour);
    }
    std::uint32_t colour;
    int width, height;
};

// A boss whose picture spans its full size in cells, in one colour that may be half transparent.
// At 5 by 5 cells the block is 160 pixels wide and high.
class PaintedBoss : public Boss {
public:
    explicit PaintedBoss(std::uint32_t paint) : Boss("Dedodu"), colour(paint) {}
    void redrawImage() override {
        auto& picture = ensureImage(getWidth() * TW, getHeight() * TW);
        picture = painted(getWidth() * TW, getHeight() * TW, colour);
    }
    std::uint32_t colour;
};

// The level view with its buffers in reach, as the map editor and the game view extend it.
class TestView : public AreaAnimation {
public:
    TestView(int width, int height) : AreaAnimation(width, height, "TestView") {}
    std::vector<std::shared_ptr<Animation>> getChildAnimations() override { return {}; }
    void initAnimation() override {}
    void exitAnimation() override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // The two buffers are read in different coordinates: the map buffer by level cell, wherever
    // the view is centred, the fog buffer by pixel of the node.
    const std::shared_ptr<Image>& map() const { return mapBuffer; }
    const std::shared_ptr<Image>& fog() const { return fogBuffer; }
    // Something asks for a repaint while the frame draws, as the turn loop's rules may.
    std::function<void()> duringRender;

protected:
    // The hook runs after the base class has drawn the cells it was given, so a repaint requested
    // there comes too late for this frame and has to be kept for the next one.
    void render(Graphics& g, const CellRect& cells) override {
        AreaAnimation::render(g, cells);
        if (duringRender) {
            duringRender();
        }
    }
};

// Names that are written anew for several tests or cases, and so have to be unloaded in between.
// Pictures under "items/" are missing here because each of those names is used by one test only,
// with the same content each time.
const char* const SHEET_FILES[] = {AreaAnimation::TILESET,  AreaAnimation::OVERSET,
                                   AreaAnimation::FLOORSET, AreaAnimation::FOGSET,
                                   AreaAnimation::LIGHTSET, "custom/tiles.png"};

// Gives each test its own painted sheets, builders for levels with a hero in them, and helpers
// that draw a frame and read it back.
class LevelViewTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(TW);
        // Pictures still loaded from an earlier test would otherwise be used in place of the files
        // written next.
        forgetPictures();
        SetUpSheets();
    }
    void SetUpSheets() {
        // The sheets have to hold the highest frame a test can ask for. Wall frames reach 47 + 192
        // = 239 and the decal is 296, within 16 x 19 = 304; fog frames reach 46 + 192 = 238,
        // within 256.
        writeSheet(AreaAnimation::TILESET, sheetImage(TILES, 16, 19));
        writeSheet(AreaAnimation::OVERSET, sheetImage(OVERLAY, 16, 19));
        writeSheet(AreaAnimation::FLOORSET, sheetImage(FLOOR, 16, 5));
        writeSheet(AreaAnimation::FOGSET, sheetImage(FOG, 16, 16));
        writeSheet(AreaAnimation::LIGHTSET, sheetImage(LIGHT, 6, 1));
    }
    void TearDown() override {
        forgetPictures();
        GameTest::TearDown();
    }
    void forgetPictures() {
        for (const char* name : SHEET_FILES) {
            ImageManager::unloadManagedImage(*ImageDefines::getImagePath(std::string(name)));
        }
    }
    std::filesystem::path imageFile(const std::string& name) const {
        return dir / *ImageDefines::getImagePath(name);
    }
    void writeSheet(const std::string& name, const std::shared_ptr<Image>& image) {
        writePng(imageFile(name), *image);
    }

    // A one-room level of open floor with a rock border, explored and lit all over by the hero
    // standing at its centre.
    std::shared_ptr<Area> litRoom() {
        std::vector<std::string> rows(31, std::string(31, '.'));
        rows.front() = rows.back() = std::string(31, '#');
        for (auto& row : rows) {
            row.front() = row.back() = '#';
        }
        // The corners are about 21 cells from the centre, so a light radius of 40 reaches the
        // whole room.
        return heroIn(test::levelOf(rows), 15, 15, 40);
    }
    // Puts a new hero into the level and marks all its cells as explored. Tests that need
    // unexplored or unlit cells take that back afterwards, through setKnown or a smaller light
    // radius.
    std::shared_ptr<Area> heroIn(const std::shared_ptr<Area>& level, int x, int y, int light) {
        hero = Player::create();
        hero->setLightRadius(light);
        level->addCreature(hero, x, y);
        hero->setArea(level);
        for (int cy = 0; cy < level->getTotalHeight(); ++cy) {
            for (int cx = 0; cx < level->getTotalWidth(); ++cx) {
                level->setKnown(cx, cy, true);
            }
        }
        return level;
    }

    // One frame of the view into a frame image, as the render loop draws it.
    std::shared_ptr<Image> frame(AreaAnimation& view, std::uint32_t background = 0) {
        auto out = Image::create(view.getWidth(), view.getHeight());
        // Drawing through a deferred Graphics reaches the image at the flush, so that has to come
        // before a pixel of the result is read.
        Graphics g = Graphics::deferred(out);
        // A background of 0 leaves the new image as it is; another value is laid down first, so
        // that the darkening by half transparent panes can be measured against it.
        if (background) {
            g.setComposite(Graphics::Composite::Source);
            g.setColor(Color(std::uint8_t(background >> 16), std::uint8_t(background >> 8),
                             std::uint8_t(background), std::uint8_t(background >> 24)));
            g.fillRect(0, 0, out->getWidth(), out->getHeight());
            // Back to blending, since with Source the view's transparent pixels would wipe out the
            // background.
            g.setComposite(Graphics::Composite::SourceOver);
        }
        view.update(g);
        g.flush();
        return out;
    }

    // The map buffer's pixel at an offset within a cell.
    static std::uint32_t cellPixel(const TestView& view, int x, int y, int ox, int oy) {
        // Cell (3, 2) with offset (16, 0) is pixel (112, 64) of the map buffer.
        return view.map()->getRGB(x * TW + ox, y * TW + oy);
    }

    std::shared_ptr<Player> hero;
};

// Where each layer of a cell is read: the wall frame on its top edge, floor, fog and light in
// their corners, the stacked features in the middle.
constexpr int WALL_X = 16, WALL_Y = 0;

TEST_F(LevelViewTest, TheCentreCellSitsInTheMiddleAndTheMarginsAreDarkenedOnce) {
    TestView view(960, 600);
    view.setArea(litRoom());
    view.setCenterLocation(15, 15);
    // The centre cell's left edge is at (960 - 32) / 2 = 464, and 15 cells before it is 464 - 480
    // = -16. Vertically (600 - 32) / 2 = 284, and 284 - 480 = -196.
    EXPECT_EQ(view.getDisplayX(), -16);
    EXPECT_EQ(view.getDisplayY(), -196);
    frame(view);
    // The level covers the node: nothing of the fog buffer is darkened.
    for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 599}, {959, 599}, {480, 300}}) {
        EXPECT_EQ(view.fog()->getRGB(x, y) >> 24, 0u) << x << "," << y;
    }
    // The centre cell's wall frame is in the middle of the node.
    auto out = frame(view);
    // Column and row 15 are both odd, which adds 64 and 128 to the open floor frame 47.
    EXPECT_EQ(out->getRGB(464 + 16, 284 + 1), code(TILES, 47 + 64 + 128));

    // At the corner the level leaves a margin on the left and at the top; where the two strips
    // meet the pixel is darkened once, like the rest of the margin.
    view.setCenterLocation(0, 0);
    view.repaintAll(false);
    frame(view);
    for (auto [x, y] : {std::pair{10, 10}, {10, 500}, {700, 10}, {463, 283}}) {
        // The margins are 464 pixels wide and 284 high, so (10, 10) lies in both strips and (463,
        // 283) is the last pixel before the level. Laying two half black panes over each other
        // would give an alpha of about 0xBF instead of 0x7F.
        EXPECT_EQ(view.fog()->getRGB(x, y), 0x7F000000u) << x << "," << y;
    }
    EXPECT_EQ(view.fog()->getRGB(500, 300) >> 24, 0u);
}

// The region asked for starts one cell before the first visible one, at the left and at the top,
// and is then cut to the level.
TEST_F(LevelViewTest, RepaintingTheVisibleCellsKeepsToTheLevel) {
    struct Case {
        int cx, cy;
        AreaAnimation::CellRect cells;
    };
    // Centred on cell 30 the level starts at 464 - 960 = -496, so column 15 is the first in sight
    // and the region starts at 14, 17 columns up to 30. Centred on cell 0, 496 pixels are left for
    // the level, which is 15.5 cells and so 16 columns.
    const Case cases[] = {
        {0, 0, {0, 0, 16, 10}},
        {15, 15, {0, 5, 31, 20}},
        {30, 30, {14, 20, 17, 11}},
        {-5, 99, {0, 20, 16, 11}}, // the centre is kept inside the level first
    };
    for (const Case& c : cases) {
        TestView view(960, 600);
        view.setArea(litRoom());
        // Handing over the level leaves a request waiting, and requests add up. Drawing a frame
        // clears it, so that the one compared below comes from repaintAll alone.
        frame(view);
        view.setCenterLocation(c.cx, c.cy);
        view.repaintAll(false);
        EXPECT_EQ(view.getRepaint(), c.cells) << c.cx << "," << c.cy;
    }
}

TEST_F(LevelViewTest, RequestsBeforeAFrameAreAllDrawnAndOnesDuringItWaitForTheNext) {
    TestView view(960, 600);
    auto level = litRoom();
    view.setArea(level);
    frame(view);
    EXPECT_EQ(view.getRepaint(), std::nullopt);

    // Two changes, each with its own request, before the next frame: both are drawn.
    auto first = std::make_shared<PaintedCreature>(0xFF00FF00u, TW, TW);
    auto second = std::make_shared<PaintedCreature>(0xFF0000FFu, TW, TW);
    level->addCreature(first, 3, 3);
    view.setRepaint(AreaAnimation::CellRect{3, 3, 1, 1});
    level->addCreature(second, 20, 12);
    // If this request replaced the earlier one instead of joining it, the first creature at (3, 3)
    // would not be drawn.
    view.setRepaint(AreaAnimation::CellRect{20, 12, 1, 1});
    view.duringRender = [&view] { view.setRepaint(AreaAnimation::CellRect{7, 8, 2, 1}); };
    frame(view);
    EXPECT_EQ(cellPixel(view, 3, 3, 5, 5), 0xFF00FF00u);
    // Comparing for equality shows that the waiting region holds only the late request, without
    // the cells already drawn.
    EXPECT_EQ(cellPixel(view, 20, 12, 5, 5), 0xFF0000FFu);
    // What was asked while the frame drew is still waiting.
    EXPECT_EQ(view.getRepaint(), (AreaAnimation::CellRect{7, 8, 2, 1}));
    // The hook would ask again in the next frame too, and the view would never run out of
    // requests.
    view.duringRender = nullptr;
    frame(view);
    EXPECT_EQ(view.getRepaint(), std::nullopt);
}

// Walks the whole level and derives the expected layers of a cell from what the level reports
// about it, so the test follows the choice of frames without repeating how the level makes it.
TEST_F(LevelViewTest, GroundFramesGoByParityOverlayAndFog) {
    auto level = test::levelOf({
        "######======###################",
        "#.....~~~~~~..................#",
        "#.....~~~~~~..................#",
        "#.....~~~~~~..................#",
        "#.....~~~~~~..................#",
        "#.............................#",
        "###############################",
    });
    heroIn(level, 2, 2, 40);
    auto weapon = std::make_shared<Weapon>();
    weapon->setSmallImagePath(std::string("items/dot.png"));
    writePng(imageFile("items/dot.png"), *painted(TW, TW, code(THING, 1)));
    TestView view(960, 600);
    view.setArea(level);
    // The east part of the level is unexplored: the cells next to the explored part are the
    // fog's border.
    for (int y = 0; y < level->getTotalHeight(); ++y) {
        for (int x = 20; x < level->getTotalWidth(); ++x) {
            level->setKnown(x, y, false);
        }
    }
    // This frame has to come after the cells were set to unexplored, because the map buffer keeps
    // what was last drawn.
    frame(view);

    // Open floor (47) in the four parities of a 2 x 2 block.
    EXPECT_EQ(cellPixel(view, 2, 4, WALL_X, WALL_Y), code(TILES, 47));
    EXPECT_EQ(cellPixel(view, 3, 4, WALL_X, WALL_Y), code(TILES, 47 + 64));
    EXPECT_EQ(cellPixel(view, 2, 5, WALL_X, WALL_Y), code(TILES, 47 + 128));
    EXPECT_EQ(cellPixel(view, 3, 5, WALL_X, WALL_Y), code(TILES, 47 + 192));

    int borders = 0, transitions = 0, overlays = 0, fogBorders = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 31; ++x) {
            const int parity = (x % 2) * 64 + (y % 2) * 128;
            const int wall = level->getWallTile(x, y), over = level->getOverlayTile(x, y);
            const int fog = level->getFogOfWarTile(x, y);
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            // Fog values 1 to 46 mark an unexplored cell on the border of the explored part. Such
            // a cell is drawn like an explored one, with a fog frame on top, so it goes on to the
            // checks below.
            if (!level->isKnown(x, y) && !(fog >= 1 && fog <= 46)) {
                // Unexplored and away from the border: nothing, or the dark pane of rock.
                EXPECT_EQ(cellPixel(view, x, y, WALL_X, WALL_Y),
                          wall == Area::VOID_TILE ? 0x7F000000u : 0u)
                    << at;
                continue;
            }
            if (wall == Area::VOID_TILE) {
                EXPECT_EQ(cellPixel(view, x, y, WALL_X, WALL_Y), 0x7F000000u) << at;
            } else if (over > 47) {
                // Above 47 the floor frame takes the place of the wall frame: the cell's corner
                // shows it and the top edge stays empty.
                ++transitions;
                EXPECT_EQ(cellPixel(view, x, y, 2, 2), code(FLOOR, over)) << at;
                EXPECT_EQ(cellPixel(view, x, y, WALL_X, WALL_Y), 0u) << at;
            } else {
                Sheet sheet = level->isOverlay(x, y) ? OVERLAY : TILES;
                overlays += sheet == OVERLAY;
                // The parity is added to the wall and fog frames but not to the floor frame
                // checked next.
                EXPECT_EQ(cellPixel(view, x, y, WALL_X, WALL_Y), code(sheet, wall + parity)) << at;
                if (over > 0) {
                    ++borders;
                    EXPECT_EQ(cellPixel(view, x, y, 2, 2), code(FLOOR, over)) << at;
                }
            }
            if (!level->isKnown(x, y)) {
                ++fogBorders;
                EXPECT_EQ(cellPixel(view, x, y, 28, 28), code(FOG, fog + parity)) << at;
            }
        }
    }
    // The checks above depend on which cells the level happens to contain, so without these counts
    // a kind that never occurs would pass unnoticed.
    EXPECT_GT(borders, 0);
    EXPECT_GT(transitions, 0);
    EXPECT_GT(overlays, 0);
    EXPECT_GT(fogBorders, 0);

    // An item on a border cell of the fog is not drawn; on an explored cell it is.
    level->addItem(weapon, 20, 3);
    // The copy has the same picture path, so both items would show the same colour and only the
    // cell decides whether it appears.
    auto other = std::make_shared<Weapon>(*weapon);
    level->addItem(other, 19, 3);
    // The items were added after the last frame and the map buffer does not show them until their
    // cells are drawn again.
    view.repaintAll(true);
    frame(view);
    ASSERT_FALSE(level->isKnown(20, 3));
    EXPECT_NE(cellPixel(view, 20, 3, 16, 16), code(THING, 1));
    EXPECT_EQ(cellPixel(view, 19, 3, 16, 16), code(THING, 1));
}

TEST_F(LevelViewTest, TheSymbolAndTheBloodShowUnderABoulderOrAnOpenGate) {
    struct Case {
        std::string name;
        // A function rather than a tile, so that each run places a new one in its own level.
        std::function<std::shared_ptr<Tile>()> feature;
        int frame;
        bool hidesCreature;
    };
    const std::vector<Case> cases = {
        {"boulder", [] { return std::make_shared<Boulder>(); }, 123, true},
        {"open gate", [] { return std::make_shared<Gate>(false); }, 57, false},
    };
    for (const Case& c : cases) {
        for (bool editable : {false, true}) {
            auto level = litRoom();
            auto blood = std::make_shared<Blood>();
            blood->setSubType(0);
            level->addTile(std::make_shared<Decal>(0), 6, 6);
            level->addTile(blood, 6, 6);
            level->addTile(c.feature(), 6, 6);
            auto underneath = std::make_shared<PaintedCreature>(0xFFFFFF00u, TW, TW);
            // The creature's picture fills the cell, so wherever it is drawn it covers the
            // features and only its own colour can be checked.
            level->addCreature(underneath, 6, 6);
            TestView view(960, 600);
            view.setEditable(editable);
            view.setArea(level);
            frame(view);
            const std::string name = c.name + (editable ? " in the editor" : "");
            if (c.hidesCreature && !editable) {
                // The nested squares let one cell show its whole stack: 3 is inside the decal
                // (from 2) but outside the blood (from 6), 8 is inside the blood but outside the
                // boulder (from 12), and 1 is outside all three, where the floor shows.
                EXPECT_EQ(cellPixel(view, 6, 6, 3, 16), code(TILES, 296)) << name;
                EXPECT_EQ(cellPixel(view, 6, 6, 8, 16), code(TILES, 63)) << name;
                EXPECT_EQ(cellPixel(view, 6, 6, 16, 16), code(TILES, c.frame)) << name;
                EXPECT_EQ(cellPixel(view, 6, 6, 1, 16), code(TILES, 47)) << name;
            } else {
                // Whatever stands there is drawn over the features.
                EXPECT_EQ(cellPixel(view, 6, 6, 16, 16), 0xFFFFFF00u) << name;
            }
        }
    }
    // On other cells decals and blood are not drawn beneath the top feature: it is drawn alone.
    auto level = litRoom();
    level->addTile(std::make_shared<Decal>(0), 8, 8);
    TestView view(960, 600);
    view.setArea(level);
    frame(view);
    EXPECT_EQ(cellPixel(view, 8, 8, 3, 16), code(TILES, 296));
}

TEST_F(LevelViewTest, TheBossIsDrawnOnceFromItsCornerWhenItsCellIsLit) {
    // The ground of a cell with the half transparent body over it once: a body drawn twice, or
    // again over itself when part of it is repainted, would show darker.
    auto body = [](int x, int y) {
        auto ground = painted(1, 1, code(TILES, 47 + (x % 2) * 64 + (y % 2) * 128));
        Graphics once(ground);
        once.drawImage(*painted(1, 1, 0x80FF0000u), 0, 0);
        return ground->getRGB(0, 0);
    };
    // The body covers cells 8 to 12 both ways.
    const std::pair<int, int> cells[] = {{8, 8}, {12, 12}, {10, 9}, {12, 8}};

    struct Case {
        std::string name;
        bool moving;
        bool dark;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"standing", false, false, true},
        {"moving", true, false, false},
        {"on an unlit cell", false, true, false},
    };
    for (const Case& c : cases) {
        auto level = litRoom();
        auto boss = std::make_shared<PaintedBoss>(0x80FF0000u);
        level->addCreature(boss, 10, 10);
        level->checkAndSetBoss();
        boss->setMoving(c.moving);
        // Both lights have to shrink, the boss's own and the hero's, for the boss's cell to fall
        // dark; the assertion below confirms that it did.
        if (c.dark) {
            boss->setLightRadius(0);
            hero->setLightRadius(1);
        }
        TestView view(960, 600);
        view.setArea(level);
        frame(view);
        ASSERT_EQ(level->getShadowTile(10, 10) == 1, c.dark) << c.name;
        for (auto [x, y] : cells) {
            // Comparing two truths covers both outcomes: the blended colour has to appear when the
            // boss is drawn and must not when it is left out.
            EXPECT_EQ(cellPixel(view, x, y, 16, 16) == body(x, y), c.drawn) << c.name << " " << x;
        }
        // The body spans pixels 256 to 415 across. These two reads are at 255 and 416, directly
        // beside it, and have to show plain floor.
        EXPECT_EQ(cellPixel(view, 7, 8, 31, 16), code(TILES, 47 + 64)) << c.name;
        EXPECT_EQ(cellPixel(view, 13, 8, 0, 16), code(TILES, 47 + 64)) << c.name;
    }

    // Repaints that reach part of the body, or pass beside it, leave it drawn once.
    auto level = litRoom();
    auto boss = std::make_shared<PaintedBoss>(0x80FF0000u);
    level->addCreature(boss, 10, 10);
    level->checkAndSetBoss();
    TestView view(960, 600);
    view.setArea(level);
    frame(view);
    // The first region meets the body in cell (12, 12) only, the second misses it, and the third,
    // cells 5 to 8, meets it in (8, 8). Blending the whole body again for a part of it would
    // darken the cells outside the region.
    for (auto cellsAsked : {AreaAnimation::CellRect{12, 12, 3, 3}, {20, 20, 3, 3}, {5, 5, 4, 4}}) {
        view.setRepaint(cellsAsked);
        frame(view);
        for (auto [x, y] : cells) {
            EXPECT_EQ(cellPixel(view, x, y, 16, 16), body(x, y))
                << cellsAsked.x << ": " << x << "," << y;
        }
    }
}

// Offsets are in steps of 8 pixels from the centre, listed in the order the items were added.
TEST_F(LevelViewTest, ItemsOnACellArePlacedByTheirCountAndTheTenthIsNotDrawn) {
    struct Case {
        int count;
        std::vector<std::pair<int, int>> at;
    };
    const std::vector<Case> cases = {
        {1, {{0, 0}}},
        {2, {{-1, 0}, {1, 0}}},
        {3, {{0, -1}, {-1, 1}, {1, 1}}},
        {5, {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}}},
        {7, {{-1, -1}, {1, -1}, {0, -1}, {-1, 1}, {1, 1}, {0, 1}, {0, 0}}},
        {8, {{-1, -1}, {1, -1}, {0, -1}, {-1, 1}, {1, 1}, {0, 1}, {-1, 0}, {1, 0}}},
        {10, {{-1, -1}, {1, -1}, {0, -1}, {-1, 1}, {1, 1}, {0, 1}, {-1, 0}, {1, 0}, {0, 0}}},
    };
    for (int i = 0; i < 10; ++i) {
        // A dot in the middle of the picture.
        writePng(imageFile("items/item" + std::to_string(i) + ".png"),
                 *painted(TW, TW, code(THING, i), {14, 14, 4, 4}));
    }
    for (const Case& c : cases) {
        auto level = litRoom();
        for (int i = 0; i < c.count; ++i) {
            auto item = std::make_shared<Weapon>();
            item->setSmallImagePath("items/item" + std::to_string(i) + ".png");
            level->addItem(item, 9, 9);
        }
        TestView view(960, 600);
        view.setArea(level);
        frame(view);
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            auto [a, b] = c.at[i];
            // Offset 15 lies inside a dot that starts at 14. With two items the dots are read at 7
            // and 23 across.
            EXPECT_EQ(cellPixel(view, 9, 9, 15 + a * 8, 15 + b * 8), code(THING, int(i)))
                << c.count << " items, entry " << i;
        }
        // The list for ten items has nine places. The tenth has a picture file like the others, so
        // its colour must be absent because the item is skipped; the search covers the cell and
        // its eight neighbours.
        if (c.count == 10) {
            for (int y = 0; y < 3 * TW; ++y) {
                for (int x = 0; x < 3 * TW; ++x) {
                    ASSERT_NE(view.map()->getRGB(8 * TW + x, 8 * TW + y), code(THING, 9));
                }
            }
        }
    }
}

TEST_F(LevelViewTest, AStackShowsThePictureOfItsCountAsFarAsTheStripGoes) {
    struct Case {
        int count;
        int pictures;
        int shown;
    };
    // Five arrows on a strip of three show the last picture, 2, and two on a single picture show
    // 0. The picture is not simply the count less one: twelve on a strip of ten show picture 4. A
    // count of 0 shows the first picture.
    const Case cases[] = {{5, 3, 2}, {1, 3, 0}, {0, 3, 0}, {12, 10, 4}, {2, 1, 0}};
    for (const Case& c : cases) {
        auto strip = Image::create(c.pictures * TW, TW);
        for (int k = 0; k < c.pictures; ++k) {
            Graphics g(strip);
            g.drawImage(*painted(TW, TW, code(THING, 100 + k)), k * TW, 0);
        }
        const std::string name = "items/strip" + std::to_string(c.pictures) + ".png";
        writePng(imageFile(name), *strip);
        auto level = litRoom();
        auto arrows = std::make_shared<Arrow>();
        arrows->setStackable(true);
        arrows->setSmallImagePath(name);
        arrows->setItemCount(c.count);
        level->addStack(arrows, 4, 4);
        TestView view(960, 600);
        view.setArea(level);
        frame(view);
        ASSERT_TRUE(arrows->isStackable());
        EXPECT_EQ(cellPixel(view, 4, 4, 16, 16), code(THING, 100 + c.shown))
            << c.count << " on " << c.pictures;
        // The strip is wider than a cell, so drawing more than the chosen picture would spill into
        // the next one.
        EXPECT_EQ(cellPixel(view, 5, 4, 16, 16), code(TILES, 47 + 64)) << "nothing beyond";
    }
}

// Each case runs once in play and once in the editor, where boulders and unexplored cells no
// longer hide a creature but being hidden or moving still does.
TEST_F(LevelViewTest, CreaturesTheHeroCannotSeeAreNotDrawnInPlay) {
    struct Case {
        std::string name;
        std::function<void(Area&, Creature&)> setUp;
        bool inPlay;
        bool inEditor;
    };
    const std::vector<Case> cases = {
        {"standing in the light", [](Area&, Creature&) {}, true, true},
        {"hidden", [](Area&, Creature& c) { c.setHidden(true); }, false, false},
        {"moving", [](Area&, Creature& c) { c.setMoving(true); }, false, false},
        {"under a boulder",
         [](Area& level, Creature&) { level.addTile(std::make_shared<Boulder>(), 12, 14); }, false,
         true},
        {"on an unexplored cell", [](Area& level, Creature&) { level.setKnown(12, 14, false); },
         false, true},
    };
    for (const Case& c : cases) {
        for (bool editable : {false, true}) {
            auto level = litRoom();
            // Taller than a cell: it stands on the cell's bottom and reaches into the one above.
            auto creature = std::make_shared<PaintedCreature>(0xFF00FFFFu, TW, TW + 8);
            level->addCreature(creature, 12, 14);
            TestView view(960, 600);
            view.setEditable(editable);
            view.setArea(level);
            // The change is made after the view has its level but before its first frame, so no
            // repaint needs to be asked for.
            c.setUp(*level, *creature);
            frame(view);
            const bool drawn = editable ? c.inEditor : c.inPlay;
            const std::string name = c.name + (editable ? " in the editor" : "");
            // The picture is 40 pixels high and stands on the cell's bottom, so its top 8 pixels
            // cover offsets 24 to 31 of the cell above: 28 is covered there and 20 is not.
            EXPECT_EQ(cellPixel(view, 12, 14, 4, 28) == 0xFF00FFFFu, drawn) << name;
            EXPECT_EQ(cellPixel(view, 12, 13, 4, 28) == 0xFF00FFFFu, drawn) << name;
            EXPECT_NE(cellPixel(view, 12, 13, 4, 20), 0xFF00FFFFu) << name;
        }
    }
    // An unlit cell hides its creature in play.
    auto level = litRoom();
    hero->setLightRadius(1);
    auto creature = std::make_shared<PaintedCreature>(0xFF00FFFFu, TW, TW);
    level->addCreature(creature, 2, 2);
    TestView view(960, 600);
    view.setArea(level);
    frame(view);
    ASSERT_EQ(level->getShadowTile(2, 2), 1);
    EXPECT_NE(cellPixel(view, 2, 2, 4, 28), 0xFF00FFFFu);
    // No repaint is requested here, so switching to the editor has to bring one about by itself.
    view.setEditable(true);
    frame(view);
    EXPECT_EQ(cellPixel(view, 2, 2, 4, 28), 0xFF00FFFFu);
}

TEST_F(LevelViewTest, ABlindedHeroSeesOneDarkPaneWithoutLight) {
    auto level = litRoom();
    hero->setLightRadius(3); // the lit region has an edge with light frames
    TestView view(960, 600);
    view.setArea(level);
    view.setCenterLocation(0, 0);
    const std::uint32_t white = 0xFFFFFFFFu;
    auto seeing = frame(view, white);
    // Black with an alpha of 127 leaves 128 of 255, which is 0x80; a second pane over it would
    // leave about 0x40.
    const std::uint32_t once = 0xFF808080u; // white under black at half strength
    EXPECT_EQ(seeing->getRGB(10, 10), once);
    int lightFrames = 0;
    for (int y = 0; y < 600; y += 4) {
        for (int x = 464; x < 960; x += 4) {
            // The red byte holds the sheet number, so this finds light frames whatever their frame
            // number. Steps of 4 cannot miss their 8 pixel squares.
            lightFrames += (seeing->getRGB(x, y) >> 16 & 0xFF) == LIGHT;
        }
    }
    EXPECT_GT(lightFrames, 0);

    hero->addStatusEffect(Effects::BLINDED);
    ASSERT_TRUE(hero->isBlinded());
    view.repaintAll(true);
    auto blind = frame(view, white);
    for (int y = 0; y < 600; y += 4) {
        for (int x = 0; x < 960; x += 4) {
            // Level and margin have to come out alike: no floor, no light frame and no seam where
            // the margin's darkening meets the pane.
            ASSERT_EQ(blind->getRGB(x, y), once) << x << "," << y;
        }
    }
    // The editor sees the level whatever the hero's eyes.
    view.setEditable(true);
    auto editor = frame(view, white);
    // This is cell (1, 1), one cell in from the level's corner at (464, 284); column and row are
    // odd, hence frame 239.
    EXPECT_EQ(editor->getRGB(464 + 32 + 16, 284 + 32 + 1), code(TILES, 47 + 64 + 128));
}

TEST_F(LevelViewTest, WithoutALevelTheNodeIsOneDarkPane) {
    TestView view(40, 30);
    auto out = frame(view, 0xFFFFFFFFu);
    EXPECT_EQ(out->getRGB(0, 0), 0xFF808080u);
    EXPECT_EQ(out->getRGB(39, 29), 0xFF808080u);
    EXPECT_EQ(view.getTotalWidth(), 0);
    // Without a level there is no cell to centre on, so the request leaves the centre at 0.
    view.setCenterLocation(5, 5);
    EXPECT_EQ(view.getCenterX(), 0);
}

TEST_F(LevelViewTest, ZoomGoesByEighthsFromOneToOneAndAHalf) {
    TestView view(960, 600);
    std::vector<double> scales;
    for (int i = 0; i < 5; ++i) {
        view.zoomIn();
        scales.push_back(view.getScaleX());
    }
    // Eighths are exact in binary, so the scales can be compared without a tolerance. The fifth
    // step stays at the limit, and zooming out starts from there with 1.375.
    EXPECT_EQ(scales, (std::vector<double>{1.125, 1.25, 1.375, 1.5, 1.5}));
    EXPECT_EQ(view.getScaleY(), 1.5);
    scales.clear();
    for (int i = 0; i < 5; ++i) {
        view.zoomOut();
        scales.push_back(view.getScaleX());
    }
    EXPECT_EQ(scales, (std::vector<double>{1.375, 1.25, 1.125, 1.0, 1.0}));
    EXPECT_EQ(view.getPivotX(), 0.5);
    EXPECT_EQ(view.getPivotY(), 0.5);
}

TEST_F(LevelViewTest, LevelSheetNamesStayInTheImageFolder) {
    // This sheet has the default one's layout but another sheet number, so the colour of a cell
    // tells which of the two was used.
    writeSheet("custom/tiles.png", sheetImage(THING, 16, 19));
    struct Case {
        std::optional<std::string> name;
        Sheet shown;
        int errorLines;
    };
    // Some refused names, such as "custom//tiles.png" and "custom/../custom/tiles.png", would lead
    // to the sheet that exists. The name is judged as it is spelled, and a refused one falls back
    // to the default sheet with one line in the log.
    const std::vector<Case> cases = {
        {std::nullopt, TILES, 0},
        {"custom/tiles.png", THING, 0},
        {"custom/missing.png", TILES, 1},
        {"../x.png", TILES, 1},
        {"/x.png", TILES, 1},
        {"custom\\tiles.png", TILES, 1},
        {"custom//tiles.png", TILES, 1},
        {"custom/../custom/tiles.png", TILES, 1},
        {"custom/tiles.gif", TILES, 1},
        {"", TILES, 1},
    };
    for (const Case& c : cases) {
        // The names come with the level, from a save or a map.
        auto tree = litRoom()->toXMLTree();
        // The log keeps growing over the cases, so its earlier length is cut off later to count
        // only the lines of this one.
        const std::string before = logText();
        if (c.name) {
            tree->getRoot()->setOrAddAttribute("tileset", c.name);
        }
        auto level = std::make_shared<Area>(tree->getRoot());
        // The level is built anew from its saved form, so its cells are marked as explored again
        // before they are read.
        for (int y = 0; y < level->getTotalHeight(); ++y) {
            for (int x = 0; x < level->getTotalWidth(); ++x) {
                level->setKnown(x, y, true);
            }
        }
        TestView view(960, 600);
        view.setArea(level);
        frame(view);
        const std::string label = c.name.value_or("none");
        EXPECT_EQ(cellPixel(view, 3, 2, WALL_X, WALL_Y), code(c.shown, 47 + 64)) << label;
        const std::string log = logText().substr(before.size());
        EXPECT_EQ(count(log, "refused") + count(log, "cannot be read"), c.errorLines) << label;
    }
}

// A default sheet that is missing or cut short leaves its frames out and says so once; the rest
// of the level is drawn.
TEST_F(LevelViewTest, AMissingOrDamagedSheetLeavesOnlyItsFramesOut) {
    struct Case {
        std::string name;
        const char* sheet;
        bool truncated;
    };
    const std::vector<Case> cases = {
        {"tile sheet cut short", AreaAnimation::TILESET, true},
        {"tile sheet missing", AreaAnimation::TILESET, false},
        {"floor sheet cut short", AreaAnimation::FLOORSET, true},
        {"light sheet missing", AreaAnimation::LIGHTSET, false},
    };
    for (const Case& c : cases) {
        // Both steps are needed between cases: the files damaged by the last case are written
        // again, and the pictures already loaded are dropped so that the new files are read.
        forgetPictures();
        SetUpSheets();
        const auto file = imageFile(c.sheet);
        if (c.truncated) {
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        } else {
            std::filesystem::remove(file);
        }
        const std::string before = logText();
        auto level = litRoom();
        TestView view(960, 600);
        view.setArea(level);
        frame(view);
        // The second frame shows that the message is not repeated whenever the view draws.
        frame(view);
        const std::string log = logText().substr(before.size());
        EXPECT_EQ(count(log, "AreaAnimation"), 1) << c.name;
        EXPECT_NE(log.find(std::string("AreaAnimation: the sheet ") + c.sheet), std::string::npos)
            << c.name;
        // The comparison goes through std::string because two plain character pointers would
        // compare addresses instead of text.
        const bool tiles = c.sheet == std::string(AreaAnimation::TILESET);
        // Frame 111 is in row 6 of the tile sheet's 19. With the sheet cut short or missing its
        // pixel stays empty; damage to the floor or light sheet leaves it as usual.
        EXPECT_EQ(cellPixel(view, 3, 2, WALL_X, WALL_Y), tiles ? 0u : code(TILES, 47 + 64))
            << c.name;
    }
}

// The larger node keeps the same proportions: (1440 - 48) / 2 - 15 * 48 = -24 and (900 - 48) / 2 -
// 15 * 48 = -294. Both nodes are 30 cells wide and 18.75 high, so the visible region is the same
// too.
TEST_F(LevelViewTest, TheCentreCellAtBothCellSizes) {
    struct Case {
        int tile, width, height;
        int dx, dy;
    };
    const Case cases[] = {{32, 960, 600, -16, -196}, {48, 1440, 900, -24, -294}};
    for (const Case& c : cases) {
        // The size has to be set before the view and its level are made, as their pixel positions
        // depend on it.
        ImageDefines::setTileSize(c.tile);
        TestView view(c.width, c.height);
        view.setArea(litRoom());
        view.setCenterLocation(15, 15);
        EXPECT_EQ(view.getDisplayX(), c.dx) << c.tile;
        EXPECT_EQ(view.getDisplayY(), c.dy) << c.tile;
        view.setCenterLocation(0, 0);
        frame(view);
        view.repaintAll(false);
        EXPECT_EQ(view.getRepaint(), (AreaAnimation::CellRect{0, 0, 16, 10})) << c.tile;
    }
    // The tile size is shared by the whole program, so it is put back for whatever runs next.
    ImageDefines::setTileSize(TW);
}

} // namespace
} // namespace quarn
