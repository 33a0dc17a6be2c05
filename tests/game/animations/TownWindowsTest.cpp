/*
 * Checks the town window's two grids apart from any trading: where they are placed, how the
 * inventory slides in and out, and how a held item is dropped. Time comes from a ManualClock, so a
 * slide moves only when a test advances the clock and then updates the inventory's mutators. Mode
 * 0 means the inventory is closed, and it then rests just outside the right edge.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "gfx/MouseCursor.h"
#include "gfx/Mutator.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;

// Adds a way to finish slides to the item window fixture, as no frame loop runs here to update the
// mutators.
class TownWindows : public ItemWindowTest {
protected:
    // Runs the inventory's slide to its end.
    static void slide(TownAnimation& town, ManualClock& clock) {
        // One millisecond past SLIDE_TIME makes sure the slide has ended and not merely come close
        // to its final position.
        clock.advance(TownAnimation::SLIDE_TIME + 1);
        for (int i = 0; i < town.getInventoryAnimation()->getMutators(); ++i) {
            town.getInventoryAnimation()->getMutator(i)->update(Clock::millis());
        }
    }
};

TEST_F(TownWindows, TheGridsArePlacedForTheWindowSize) {
    struct Case {
        int tile, w, h;
        int tradeX, tradeY, restX, restY;
    };
    // The first two cases show that the grids stay centred: 64 pixels more width moves both by 32
    // (190 to 222, 692 to 724), and 100 more height moves both by 50 (344 to 394, 14 to 64). The
    // third also changes the tile size.
    const Case cases[] = {{32, 960, 600, 190, 344, 692, 14},
                          {32, 1024, 700, 222, 394, 724, 64},
                          {48, 1440, 900, 297, 535, 1041, 45}};
    for (const Case& c : cases) {
        // The tile size has to be set before the town is built, because the grids are placed
        // during construction.
        ImageDefines::setTileSize(c.tile);
        TownAnimation town(c.w, c.h);
        const auto& trade = town.getTradeAnimation();
        EXPECT_EQ(trade->getTitle(), "Buy item:");
        EXPECT_EQ(trade->getHrzTiles(), 14);
        EXPECT_TRUE(trade->isDragEnabled());
        EXPECT_EQ(trade->getX(), c.tradeX) << c.w;
        EXPECT_EQ(trade->getY(), c.tradeY) << c.w;
        EXPECT_EQ(trade->getPivotX(), 0.5);
        EXPECT_EQ(trade->getPivotY(), 0.0);
        const auto& inv = town.getInventoryAnimation();
        EXPECT_EQ(inv->getX(), c.w) << "outside the right edge until opened";
        EXPECT_EQ(inv->getY(), c.restY) << c.w;
        EXPECT_EQ(town.getInventoryRestX(), c.restX) << c.w;
        EXPECT_TRUE(inv->isVisible());
        EXPECT_EQ(town.getInventoryMode(), 0);
    }
}

TEST_F(TownWindows, OpeningSwitchingAndClosingTheInventory) {
    ManualClock clock;
    // The hero is never passed to the town, yet the inventory must show his item array, so he has
    // to exist before it is opened.
    auto hero = Player::create();
    auto town = TownAnimation::create(960, 600);
    Singletons::lootTips = std::make_shared<LootTipAnimation>(800, 500, 4);
    const auto& inv = town->getInventoryAnimation();
    town->toggleInventory(Inv::TOWN_BUY);
    EXPECT_EQ(inv->getItemArray(), hero->getItemArray());
    EXPECT_TRUE(town->isInventoryVisible());
    slide(*town, clock);
    EXPECT_EQ(inv->getX(), town->getInventoryRestX());
    // The grid that is not in use is dimmed to 0.4; switching to selling swaps the two opacities.
    EXPECT_EQ(inv->getOpacity(), 0.4);
    EXPECT_EQ(town->getTradeAnimation()->getOpacity(), 1.0);
    EXPECT_EQ(inv->getTitle(), "Sell item:");

    town->toggleInventory(Inv::TOWN_SELL);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_SELL);
    EXPECT_EQ(inv->getOpacity(), 1.0);
    EXPECT_EQ(town->getTradeAnimation()->getOpacity(), 0.4);
    EXPECT_TRUE(inv->isDragEnabled());

    // The same equip key twice closes it.
    town->toggleInventory(Inv::TOWN_EQUIP);
    town->toggleInventory(Inv::TOWN_EQUIP);
    // The mode and the visible state change at once, while the animation itself is hidden only
    // when its slide out has ended.
    EXPECT_FALSE(town->isInventoryVisible());
    EXPECT_EQ(town->getInventoryMode(), 0);
    slide(*town, clock);
    EXPECT_EQ(inv->getX(), 960);
    EXPECT_FALSE(inv->isVisible());
    town->toggleInventory(0); // closing a closed inventory changes nothing
    EXPECT_FALSE(inv->isVisible());
}

TEST_F(TownWindows, ClosingWhileItOpensSlidesBackFromWhereItWas) {
    ManualClock clock;
    auto town = TownAnimation::create(960, 600);
    const auto& inv = town->getInventoryAnimation();
    town->toggleInventory(Inv::TOWN_EQUIP);
    // 75 milliseconds stops the slide partway, strictly between the window edge at 960 and the
    // resting position.
    clock.advance(75);
    inv->getMutator(0)->update(Clock::millis());
    const int halfway = inv->getX();
    EXPECT_LT(halfway, 960);
    EXPECT_GT(halfway, town->getInventoryRestX());
    town->toggleInventory(0);
    inv->getMutator(0)->update(Clock::millis());
    // No time has passed since closing, so the way back must begin at the present position;
    // starting from the resting position would make the window jump.
    EXPECT_EQ(inv->getX(), halfway);
    slide(*town, clock);
    EXPECT_EQ(inv->getX(), 960);
    EXPECT_FALSE(inv->isVisible());
}

TEST_F(TownWindows, ClearMouseCursorsDropsWhatEitherGridHolds) {
    auto town = TownAnimation::create(960, 600);
    show(town);
    // The trade grid is shown and enabled by hand because this test does not open the trade
    // window, and the press has to reach the grid.
    town->getTradeAnimation()->setVisible(true);
    town->getTradeAnimation()->setEnabled(true);
    auto potion = item<Potion>("potion", 1, 1);
    const auto& trade = town->getTradeAnimation();
    trade->setItem(potion, 0, 0);
    press(cellX(*trade, 0), cellY(*trade, 0));
    ASSERT_TRUE(town->getCursor());
    EXPECT_EQ(trade->getMousePressItem(), potion);
    town->clearMouseCursors();
    EXPECT_FALSE(town->getCursor());
    // The grid must forget the pressed item along with the cursor, or it would still count the
    // potion as held.
    EXPECT_FALSE(trade->getMousePressItem());
}

} // namespace
} // namespace quarn::test
