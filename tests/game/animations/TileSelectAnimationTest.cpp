/*
 * Checks the palette from which a dungeon tile is picked: its size for two tile sizes, which
 * presses pick a cell, and what its table of models holds. A cell number counts along rows of
 * seven, and a press on the grid and setTile both lead to such a number, but only the press tells
 * the listeners. Numbers 0 and 1 are the floor and overlay brushes, which have no model, so
 * getTile is null for both and the tests ask for the brush by its own query.
 */
#include "animations/TileSelectAnimation.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "animations/events/MouseInterfaceListener.h"
#include "defines/ImageDefines.h"
#include "dungeons/Extra.h"
#include "dungeons/Tile.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quarn {
namespace {

// Keeps the sources as shared pointers, so that a test can compare an event's source with the
// palette it pressed.
struct PickRecorder : MouseInterfaceListener {
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        ids.push_back(event.getID());
        sources.push_back(event.getSource());
    }
    std::vector<int> ids;
    std::vector<std::shared_ptr<Animation>> sources;
};

class TileSelectAnimationTest : public test::GameTest {
protected:
    // The tile size is a static setting that outlives a test, so the 48 pixels of the layout test
    // must not reach the next one.
    void TearDown() override {
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }
    static void press(TileSelectAnimation& palette, int x, int y, int button = MouseEvent::BUTTON1,
                      int id = MouseEvent::MOUSE_PRESSED) {
        MouseEvent event(id, 0, 0, x, y, 1, false, button);
        palette.handleMouseEvent(event);
    }
};

TEST_F(TileSelectAnimationTest, HasTheLayoutOfItsTileSize) {
    struct Case {
        // The grid has 7 by 3 cells of tile + 1 pixels and a closing outline. For 32: 2 * 16 + 7 *
        // 33 + 1 = 264 wide and 36 + 3 * 33 + 1 + 16 = 152 high. For 48: 42 + 7 * 49 + 1 = 386 and
        // 51 + 3 * 49 + 1 + 21 = 220.
        int tile, width, height, margin, top;
    } cases[] = {{32, 264, 152, 16, 36}, {48, 386, 220, 21, 51}};
    for (const Case& c : cases) {
        ImageDefines::setTileSize(c.tile);
        // Held by a shared pointer because the presses raise events that hand out the palette
        // itself as their source.
        const auto shared = std::make_shared<TileSelectAnimation>();
        TileSelectAnimation& palette = *shared;
        EXPECT_EQ(palette.getWidth(), c.width) << c.tile;
        EXPECT_EQ(palette.getHeight(), c.height) << c.tile;
        EXPECT_EQ(TileSelectAnimation::getWindowMargin(), c.margin) << c.tile;
        EXPECT_EQ(TileSelectAnimation::getCombinedHeight(), c.top) << c.tile;
        EXPECT_EQ(palette.getName(), "TileSelectAnimation");
        EXPECT_EQ(palette.getTitle(), "Select tile:");
        // The grid starts at (margin, top): its first pixel picks the first cell, the pixel
        // before it nothing.
        PickRecorder picks;
        palette.addMouseInterfaceListener(&picks);
        // Moves away from the floor, which a fresh palette has selected; otherwise the last check
        // would pass without a pick.
        palette.setTile(5);
        press(palette, c.margin - 1, c.top);
        press(palette, c.margin, c.top - 1);
        EXPECT_TRUE(picks.ids.empty()) << c.tile;
        press(palette, c.margin, c.top);
        EXPECT_EQ(picks.ids.size(), 1U) << c.tile;
        EXPECT_TRUE(palette.isFloorSelected()) << c.tile;
    }
}

TEST_F(TileSelectAnimationTest, AFreshPaletteIsTheFloorBrushAndPicksByLeftPress) {
    auto palette = std::make_shared<TileSelectAnimation>();
    EXPECT_TRUE(palette->isFloorSelected());
    EXPECT_FALSE(palette->isOverlaySelected());
    EXPECT_EQ(palette->getTile(), nullptr);

    PickRecorder picks;
    palette->addMouseInterfaceListener(&picks);
    palette->addMouseInterfaceListener(&picks);
    const int margin = 16, top = 36, pitch = 33;
    // The second cell of the first row, anywhere inside it.
    press(*palette, margin + pitch + 20, top + 5);
    EXPECT_TRUE(palette->isOverlaySelected());
    EXPECT_EQ(palette->getTile(), nullptr);
    ASSERT_EQ(picks.ids, std::vector<int>{MouseInterfaceEvent::TILE_SELECTED})
        << "one event, even for a listener added twice";
    EXPECT_EQ(picks.sources[0], palette);

    // What does not pick: the grid's right and bottom outline, other buttons, releases, drags
    // and the title.
    struct Miss {
        const char* what;
        int x, y, button, id;
    } misses[] = {
        {"right outline", margin + 7 * pitch, top + 5, MouseEvent::BUTTON1,
         MouseEvent::MOUSE_PRESSED},
        {"bottom outline", margin + 5, top + 3 * pitch, MouseEvent::BUTTON1,
         MouseEvent::MOUSE_PRESSED},
        {"right button", margin + 5, top + 5, MouseEvent::BUTTON3, MouseEvent::MOUSE_PRESSED},
        {"middle button", margin + 5, top + 5, MouseEvent::BUTTON2, MouseEvent::MOUSE_PRESSED},
        {"release", margin + 5, top + 5, MouseEvent::BUTTON1, MouseEvent::MOUSE_RELEASED},
        {"drag", margin + 5, top + 5, MouseEvent::BUTTON1, MouseEvent::MOUSE_DRAGGED},
        {"title", margin + 40, 14, MouseEvent::BUTTON1, MouseEvent::MOUSE_PRESSED},
    };
    // Five of the misses would be on the floor cell or beside the title if they counted, so an
    // unchanged overlay brush shows that they did not. The outlines are at x = 16 + 231 = 247 and
    // y = 36 + 99 = 135, one pixel past the last cells.
    for (const Miss& m : misses) {
        press(*palette, m.x, m.y, m.button, m.id);
        EXPECT_EQ(picks.ids.size(), 1U) << m.what;
        EXPECT_TRUE(palette->isOverlaySelected()) << m.what;
    }
    // The window is not dragged either.
    EXPECT_EQ(palette->getX(), 0);
    EXPECT_EQ(palette->getY(), 0);

    // The last cell of the grid picks the spawn pit.
    press(*palette, margin + 6 * pitch + 1, top + 2 * pitch + 1);
    // The press at (215, 103) is in column 6 of row 2, which is number 2 * 7 + 6 = 20, the end of
    // the table.
    ASSERT_TRUE(palette->getTile());
    EXPECT_EQ(palette->getTile()->getType(), "spawner");
    EXPECT_EQ(picks.ids.size(), 2U);

    // One removal is enough for a listener that was added twice, and removing null is allowed and
    // changes nothing.
    palette->removeMouseInterfaceListener(&picks);
    palette->removeMouseInterfaceListener(nullptr);
    press(*palette, margin + 5, top + 5);
    EXPECT_EQ(picks.ids.size(), 2U);
}

TEST_F(TileSelectAnimationTest, SetTileTakesOnlyTheTableAndSendsNothing) {
    TileSelectAnimation palette;
    PickRecorder picks;
    palette.addMouseInterfaceListener(&picks);
    palette.setTile(13);
    // 21 is the first number past the table. A number outside is ignored and not clamped, so the
    // selection stays at 13, which is column 6 of row 1.
    for (int outside : {21, -1, 1000}) {
        palette.setTile(outside);
        EXPECT_EQ(palette.getSelectedTile(), Location(6, 1)) << outside;
    }
    palette.setTile(8);
    EXPECT_EQ(palette.getSelectedTile(), Location(1, 1));
    const auto exit = std::dynamic_pointer_cast<Extra>(palette.getTile());
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->getSubType(), Extra::RANDOM_EXIT_UP);
    EXPECT_TRUE(picks.ids.empty());
    // The models are shared: every palette hands out the same one, never a copy.
    TileSelectAnimation other;
    other.setTile(8);
    // Compares the pointers, so an equal copy would fail. Changing a model through one palette
    // would therefore show in the others.
    EXPECT_EQ(other.getTile(), palette.getTile());
}

TEST_F(TileSelectAnimationTest, TheTableHoldsTheBrushesAndNineteenFeatures) {
    const auto& tiles = TileSelectAnimation::tiles();
    EXPECT_EQ(tiles[0], nullptr);
    EXPECT_EQ(tiles[1], nullptr);
    // Starts with the model at number 2, after the two brushes, so kinds[8], the gate, is number
    // 10 in the table.
    const char* kinds[] = {"extra", "blood",   "shroom",  "torch",   "pillar",  "extra", "extra",
                           "extra", "gate",    "lever",   "grave",   "boulder", "extra", "extra",
                           "extra", "trigger", "trigger", "trigger", "spawner"};
    for (int i = 2; i < TileSelectAnimation::TILE_COUNT; ++i) {
        ASSERT_TRUE(tiles[std::size_t(i)]) << i;
        EXPECT_EQ(tiles[std::size_t(i)]->getType(), kinds[i - 2]) << i;
    }
    // The gate model is built impassable (the editor places it open).
    EXPECT_TRUE(tiles[10]->isImpassable());
}

} // namespace
} // namespace quarn
