/*
 * Checks the panel that describes an item: when it lays itself out, which price line it shows, how
 * it keeps its anchor and how it grows and shrinks. Setting an item or calling refresh works out
 * the texts and the size, which the tests read without drawing, while a drawn frame clears the
 * pending redraw. The price also depends on the mode of the town's inventory, which the tip picks
 * up without being handed the inventory.
 */
#include "support/game/GameTest.h"

#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "defines/ImageDefines.h"
#include "equipment/Armour.h"
#include "equipment/Coin.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"
#include "platform/Clock.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

class LootTip : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        // The anchor (700, 400) is the panel's bottom right corner, so a change of size moves its
        // left and top edges.
        tip = std::make_shared<LootTipAnimation>(700, 400, LootTipAnimation::PIVOT_SOUTH_EAST);
    }
    void render() {
        auto frame = Image::create(1000, 1000);
        Graphics g(frame);
        tip->update(g);
    }
    // Builds a new sword on each call. Two of them are equal in content but distinct as items, so
    // passing a second one to the tip counts as a change of item.
    static std::shared_ptr<Weapon> sword(bool identified) {
        auto w = std::make_shared<Weapon>();
        w->setName(std::string("Sword"));
        w->setDesc(std::string("A plain blade."));
        w->setBaseCost(40);
        w->setIdentified(identified);
        return w;
    }
    std::shared_ptr<LootTipAnimation> tip;
};

TEST_F(LootTip, TheSameItemLaysOutOnceAndRefreshLaysOutAgain) {
    auto blade = sword(true);
    tip->setItem(blade);
    render();
    EXPECT_FALSE(tip->isRedrawPending());
    // Setting the item already shown must not ask for another layout. A change inside the item, or
    // in the inventory mode, therefore needs refresh to show up.
    tip->setItem(blade);
    EXPECT_FALSE(tip->isRedrawPending());
    tip->refresh();
    EXPECT_TRUE(tip->isRedrawPending());
    render();
    tip->setItem(nullptr);
    EXPECT_TRUE(tip->isRedrawPending());
    // Without an item the panel turns transparent and falls back to 240 by 80, even before the
    // next frame is drawn.
    EXPECT_EQ(tip->getOpacity(), 0.0);
    EXPECT_EQ(tip->getWidth(), 240);
    EXPECT_EQ(tip->getHeight(), 80);
}

TEST_F(LootTip, PriceLineByIdentificationKindAndStaticFlag) {
    auto coins = std::make_shared<Coin>();
    coins->setName(std::string("Gold"));
    auto fixed = sword(true);
    fixed->setStatic(true);
    struct Case {
        const char* what;
        std::shared_ptr<Item> item;
        // An empty optional means that there is no price line, which differs from the "$?" of an
        // unidentified item.
        std::optional<std::string> price;
    };
    const Case cases[] = {
        {"unidentified", sword(false), "$?"},
        {"identified", sword(true), "$" + std::to_string(sword(true)->getTradeCost())},
        {"static", fixed, std::nullopt},
        {"coin", coins, std::nullopt},
    };
    for (const Case& c : cases) {
        tip->setItem(c.item);
        EXPECT_EQ(tip->getPriceLine(), c.price) << c.what;
    }
    tip->setItem(sword(false));
    EXPECT_EQ(tip->getStatusLines(), std::vector<std::string>{"Unidentified"});
}

TEST_F(LootTip, ServiceModesShowTheServicePriceOrNothing) {
    auto town = TownAnimation::create();
    auto inventory = town->getInventoryAnimation();
    inventory->setMode(InventoryAnimation::TOWN_REPAIR);
    const auto& m = tip; // the description sits at height - 48 - 8 - extra
    auto intact = sword(true);
    tip->setItem(intact);
    EXPECT_EQ(tip->getPriceLine(), std::nullopt);
    // The description starts 56 pixels above the bottom edge when there is no extra line.
    EXPECT_EQ(m->getTextArea()->getY(), tip->getHeight() - 48 - 8);
    const int plainHeight = tip->getHeight();

    auto worn = sword(true);
    worn->setDamaged(true);
    tip->setItem(worn);
    ASSERT_GT(worn->getRepairCost(), 0);
    EXPECT_EQ(tip->getPriceLine(), "Repair:$" + std::to_string(worn->getRepairCost()));
    // The repair line adds 16 pixels to the height and to the distance from the bottom, so the
    // description keeps its y: (h + 16) - 72 equals h - 56.
    EXPECT_EQ(tip->getTextArea()->getY(), tip->getHeight() - 48 - 8 - 16);
    EXPECT_EQ(tip->getHeight(), plainHeight + 16);

    inventory->setMode(InventoryAnimation::TOWN_IDENTIFY);
    auto unknown = sword(false);
    tip->setItem(unknown);
    EXPECT_EQ(tip->getPriceLine(), "Identify:$20");
    inventory->setMode(InventoryAnimation::TOWN_SELL);
    // The item is the same as before, so refresh is used to work out the price under the new mode.
    tip->refresh();
    EXPECT_EQ(tip->getPriceLine(), "$?");
}

TEST_F(LootTip, ALongNameWidensThePanelAndTheCornerStaysOnTheAnchor) {
    auto blade = sword(true);
    blade->setName(std::string("Sword of the Unending Lament of the Northern Marches"));
    tip->setItem(blade);
    EXPECT_GT(tip->getWidth(), 240);
    // The left edge gives way to the wider text: x is 700 minus the width.
    EXPECT_EQ(tip->getX() + tip->getWidth(), 700);
    EXPECT_EQ(tip->getY() + tip->getHeight(), 400);
    // A size given from outside is replaced by the content's.
    tip->setSize(10, 10);
    EXPECT_GT(tip->getWidth(), 240);
    tip->setPivot(LootTipAnimation::PIVOT_NORTH_WEST);
    EXPECT_EQ(tip->getX(), 700);
    EXPECT_EQ(tip->getY(), 400);
}

TEST_F(LootTip, HideDuringShowShrinksFromTheScaleReached) {
    ManualClock clock;
    tip->setItem(sword(true));
    tip->show();
    EXPECT_TRUE(tip->isVisible());
    Mutator* scaler = tip->getMutator(0);
    ASSERT_NE(scaler, nullptr);
    // Half the size after 75 ms means that growing takes about 150 ms.
    clock.advance(75);
    scaler->update(Clock::millis());
    const double reached = tip->getScaleX();
    EXPECT_NEAR(reached, 0.5, 0.02);
    tip->hide();
    // The item is let go at once, although the panel stays visible until it has shrunk.
    EXPECT_FALSE(tip->getItem());
    scaler->update(Clock::millis());
    EXPECT_NEAR(tip->getScaleX(), reached, 0.02) << "no jump back to full size";
    clock.advance(75);
    scaler->update(Clock::millis());
    EXPECT_TRUE(tip->isVisible()) << "still shrinking";
    EXPECT_LT(tip->getScaleX(), reached);
    // By now 175 ms have passed since hide, enough for the scale to reach zero and the panel to
    // become invisible.
    clock.advance(100);
    scaler->update(Clock::millis());
    EXPECT_EQ(tip->getScaleX(), 0.0);
    EXPECT_FALSE(tip->isVisible());
    // Showing again grows from nothing.
    tip->show();
    scaler->update(Clock::millis());
    EXPECT_LT(tip->getScaleX(), 0.1);
}

TEST_F(LootTip, RendersThePanelAndDescriptionArea) {
    auto blade = sword(true);
    tip->setItem(blade);
    auto frame = Image::create(tip->getWidth(), tip->getHeight());
    Graphics g(frame);
    tip->update(g);
    // The top byte is alpha: 191 of 255 leaves the panel about three quarters opaque.
    EXPECT_EQ(frame->getRGB(tip->getWidth() / 2, tip->getHeight() - 3) >> 24, 191u);
    // The mask drops alpha, so only the border's grey is compared.
    EXPECT_EQ(frame->getRGB(1, 1) & 0xFFFFFFu, 0x7F7F7Fu);
    EXPECT_EQ(tip->getTextArea()->getText(), "A plain blade.");
}

} // namespace
} // namespace quarn::test
