/*
 * Exercises buying and selling between the hero's backpack and the merchants' stocks, one stock
 * per category. Tests place wares straight into a stock, the pack or an equipment slot, open the
 * trade window, and act by Enter, by a mouse drag or by a drop event. The inventory mode decides
 * the direction of an Enter: TOWN_BUY acts on the merchants' grid and TOWN_SELL on the backpack.
 * Outcomes are checked by who holds the item, the gold, the mode and the exact log lines, so the
 * log is emptied just before the action under test.
 */
#include "game/animations/TownFixture.h"

#include "animations/ItemArrayAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Statistics.h"
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;
// TRADABLE marks an item as the merchants' own. It also affects the price: a shop ware costs its
// full base cost, while the hero gets far less for his own goods. Buying clears the flag and
// selling sets it.
constexpr int SHOP = Item::TRADABLE + Item::IDENTIFIED;
constexpr int OWNED = Item::IDENTIFIED;

class TownTrade : public TownTest {
protected:
    void openTrade() {
        pressButton(town->widgets().tradeButton);
        settle();
    }
    // Fills every free backpack cell with a worthless stone.
    void fillPack() {
        // Only vacant cells are filled, so gold or wares placed earlier stay where they are.
        // Anything that needs a cell must therefore be added before this call.
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                if (pack()->isVacantLocation(x, y, 1, 1)) {
                    pack()->setItem(ware<Tool>("stone", 0, 0), x, y);
                }
            }
        }
    }
    void enter() { actionKey(KeyDefines::ENTER); }
    // Selling with Enter on the inventory's cell (0, 0).
    void sellFirstCell() {
        // Tab is pressed only when the mode is not yet TOWN_SELL, so a test may sell several times
        // in a row without toggling the mode away.
        if (town->getInventoryMode() != Inv::TOWN_SELL) {
            key(KeyEvent::VK_TAB);
        }
        town->getInventoryAnimation()->setCursorLocation(0, 0);
        enter();
    }
    // Hands the drop event straight to the town instead of moving the mouse. This works for worn
    // items too, which lie in no backpack cell that could be dragged from.
    void dragToGrid(const std::shared_ptr<Item>& thing) {
        if (town->getInventoryMode() != Inv::TOWN_SELL) {
            key(KeyEvent::VK_TAB);
        }
        MouseInterfaceEvent event(MouseInterfaceEvent::ITEM_D_N_D, thing,
                                  town->getInventoryAnimation(), town->getTradeAnimation());
        town->handleMouseInterfaceEvent(event);
    }
};

TEST_F(TownTrade, BuyingTakesThePriceOrRefusesWithNothingChanged) {
    struct Case {
        const char* what;
        int baseCost;
        // Added to the price to get the hero's gold: for a price of 30, 0 gives exactly 30 coins,
        // -1 gives 29 and 20 gives 50.
        int goldOverPrice;
        bool fullPack;
        const char* line;
        bool bought;
    };
    const Case cases[] = {
        {"exact gold leaves none", 30, 0, false, "You buy the sword for 30 gold coins.", true},
        {"one coin short", 30, -1, false, "You can't afford to buy the sword.", false},
        {"a full backpack refuses first", 30, 20, true,
         "You don't have enough free space for the sword.", false},
        {"a price of one", 1, 0, false, "You buy the sword for a gold coin.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        auto sword = ware<Weapon>("sword", c.baseCost, SHOP);
        stock(Player::WEAPONS)->setItem(sword, 0, 0);
        const int price = sword->getTradeCost();
        // Makes sure a shop ware costs its base cost, since the expected lines spell out the
        // price.
        ASSERT_EQ(price, c.baseCost);
        if (price + c.goldOverPrice > 0) {
            pack()->addGoldCoins(price + c.goldOverPrice);
        }
        // The gold goes in before the stones because coins need a cell of their own; a pack
        // already full would have no room for them.
        if (c.fullPack) {
            fillPack();
        }
        const int goldBefore = pack()->getCombinedGoldCoins();
        openTrade();
        // The window opens on the weapons with the cursor on cell (0, 0), so Enter buys the sword
        // without any further movement.
        ASSERT_EQ(town->getTradeAnimation()->getItem(), sword);
        combatLog->takePlainLines();
        enter();
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(pack()->contains(sword), c.bought);
        EXPECT_EQ(stock(Player::WEAPONS)->contains(sword), !c.bought);
        if (c.bought) {
            // Both successful cases start with exactly the price, so nothing may be left.
            EXPECT_EQ(pack()->getCombinedGoldCoins(), 0);
            EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), price);
            EXPECT_FALSE(sword->isTradable());
            EXPECT_EQ(town->widgets().goldCoinsLabel->getText(), "0");
        } else {
            EXPECT_EQ(pack()->getCombinedGoldCoins(), goldBefore);
            EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), 0);
        }
        // Buying with Enter stays in buying mode whether or not it succeeds, unlike a drag, which
        // ends in selling mode.
        EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_BUY);
    }
}

TEST_F(TownTrade, BuyingByDragPlacesTheItemWhereItWasDropped) {
    auto sword = ware<Weapon>("sword", 10, SHOP);
    stock(Player::WEAPONS)->setItem(sword, 3, 1);
    pack()->addGoldCoins(10);
    openTrade();
    const auto& grid = *town->getTradeAnimation();
    const auto& inv = *town->getInventoryAnimation();
    // Picks the sword up from stock cell (3, 1) and drops it on backpack cell (4, 5); the purchase
    // must keep that target rather than use the first free cell.
    dragTo(cellX(grid, 3), cellY(grid, 1), cellX(inv, 4), cellY(inv, 5));
    EXPECT_TRUE(pack()->contains(sword));
    EXPECT_EQ(pack()->getItemX(sword), 4);
    EXPECT_EQ(pack()->getItemY(sword), 5);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_SELL);
    // An empty cursor shows that the sword was really put down and is not still held by the mouse.
    EXPECT_FALSE(town->getCursor());
}

TEST_F(TownTrade, BuyingByDragOntoATakenCellIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        int count;
        // The line is built from the item after its count is set, because one piece is named with
        // an article and a pile as "those" plus its plural name.
        std::function<std::string(const Item&)> line;
    };
    const Case cases[] = {
        {"one piece", 1,
         [](const Item& i) {
             return "You can't place " + i.getTheName(false).value_or("") + " there.";
         }},
        {"a pile", 12,
         [](const Item& i) {
             return "You can't place those " + i.getLowerCaseName().value_or("") + " there.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        auto arrows = ware<Arrow>("arrow", 2, SHOP + Item::STACKABLE);
        arrows->setItemCount(c.count);
        stock(Player::ARROWS)->setItem(arrows, 0, 0);
        pack()->addGoldCoins(100);
        auto stone = ware<Tool>("stone", 0, 0);
        // The stone occupies the very cell the arrows are dropped on, while the rest of the pack
        // has room.
        pack()->setItem(stone, 4, 5);
        openTrade();
        town->widgets().tradeField->setIndex(Player::ARROWS);
        // Setting the index alone only moves the selector; the press is what makes the grid switch
        // to the arrows.
        pressButton(town->widgets().tradeField);
        combatLog->takePlainLines();
        const auto& grid = *town->getTradeAnimation();
        const auto& inv = *town->getInventoryAnimation();
        dragTo(cellX(grid, 0), cellY(grid, 0), cellX(inv, 4), cellY(inv, 5));
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line(*arrows)});
        EXPECT_TRUE(stock(Player::ARROWS)->contains(arrows));
        EXPECT_FALSE(pack()->contains(arrows));
    }
}

TEST_F(TownTrade, SellingRefusesWithItsLineAndChangesNothing) {
    struct Case {
        const char* what;
        // A factory rather than a finished item, so that each ware is made after its case has
        // built its own town.
        std::function<std::shared_ptr<Item>()> make;
        // An empty value means the refusal must leave no line in the log at all.
        std::optional<std::string> line;
    };
    // All but the coins and the worthless potion have a base cost of 40, so their refusal comes
    // from their kind or flags and not from a lack of value.
    const Case cases[] = {
        {"unidentified", [&] { return ware<Potion>("potion", 40, 0); },
         "The merchants are not interested in unidentified items."},
        {"a tool", [&] { return ware<Tool>("pick", 40, OWNED); },
         "The merchants are not interested in that."},
        {"coins",
         [&] {
             auto pile = ware<Coin>("gold coin", 1, OWNED);
             pile->setItemCount(10);
             return pile;
         },
         "The merchants are not interested in that."},
        {"worthless", [&] { return ware<Potion>("potion", 0, OWNED); },
         "The merchants are not interested to buy that."},
        {"static, silently", [&] { return ware<Potion>("potion", 40, OWNED + Item::STATIC); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        auto thing = c.make();
        pack()->setItem(thing, 0, 0);
        // Compared with itself later rather than with zero, because the coins case puts money into
        // the pack.
        const int goldBefore = pack()->getCombinedGoldCoins();
        openTrade();
        combatLog->takePlainLines();
        sellFirstCell();
        const auto lines = combatLog->takePlainLines();
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{*c.line});
        } else {
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_TRUE(pack()->contains(thing));
        EXPECT_EQ(pack()->getCombinedGoldCoins(), goldBefore);
    }
}

TEST_F(TownTrade, SellingPaysTheHeroAndStocksTheMerchant) {
    auto potion = ware<Potion>("potion", 100, OWNED);
    pack()->setItem(potion, 0, 0);
    // Price and name are taken before the sale: afterwards the potion is TRADABLE and would be
    // valued as a shop ware.
    const int price = potion->getTradeCost();
    const std::string name = potion->getTheName(false).value_or("");
    // A price of one is worded "a gold coin", so the plural line expected below needs more than
    // that.
    ASSERT_GT(price, 1);
    openTrade();
    combatLog->takePlainLines();
    sellFirstCell();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You sell " + name + " and receive " +
                                       std::to_string(price) + " gold coins."});
    EXPECT_FALSE(pack()->contains(potion));
    EXPECT_TRUE(stock(Player::ARCANE)->contains(potion));
    EXPECT_TRUE(potion->isTradable()) << "buying it back costs the full price";
    EXPECT_EQ(pack()->getCombinedGoldCoins(), price);
    EXPECT_EQ(town->widgets().goldCoinsLabel->getText(), std::to_string(price));

    // A pile of arrows is priced as a whole and named without an article.
    auto arrows = ware<Arrow>("arrow", 10, OWNED + Item::STACKABLE);
    arrows->setItemCount(20);
    const int pilePrice = arrows->getTradeCost();
    // The count is lowered to one just to compare prices, then restored to 20 so that the whole
    // pile is sold.
    arrows->setItemCount(1);
    const int onePrice = arrows->getTradeCost();
    arrows->setItemCount(20);
    ASSERT_GT(pilePrice, onePrice);
    // Cell (3, 3) keeps clear of the coins the first sale has put into the pack.
    pack()->setItem(arrows, 3, 3);
    town->getInventoryAnimation()->setCursorLocation(3, 3);
    // The window is still in selling mode from the first sale, so Enter alone sells the pile.
    enter();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You sell " + arrows->getLowerCaseName().value_or("") +
                                       " and receive " + std::to_string(pilePrice) +
                                       " gold coins."});
    EXPECT_EQ(pack()->getCombinedGoldCoins(), price + pilePrice);
}

TEST_F(TownTrade, APriceOfOneReadsAGoldCoin) {
    auto potion = ware<Potion>("potion", 4, OWNED);
    // An owned potion with a base cost of 4 brings in a single coin, the smallest price that still
    // makes a sale.
    ASSERT_EQ(potion->getTradeCost(), 1);
    const std::string name = potion->getTheName(false).value_or("");
    pack()->setItem(potion, 0, 0);
    openTrade();
    combatLog->takePlainLines();
    sellFirstCell();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You sell " + name + " and receive a gold coin."});
}

// Filling all TOWN_WIDTH by TOWN_HEIGHT cells of the potion's own category is enough; room in the
// other stocks does not help.
TEST_F(TownTrade, AFullStockTurnsTheSaleDown) {
    for (int y = 0; y < Player::TOWN_HEIGHT; ++y) {
        for (int x = 0; x < Player::TOWN_WIDTH; ++x) {
            stock(Player::ARCANE)->setItem(ware<Potion>("potion", 10, SHOP), x, y);
        }
    }
    auto potion = ware<Potion>("potion", 100, OWNED);
    pack()->setItem(potion, 0, 0);
    openTrade();
    combatLog->takePlainLines();
    sellFirstCell();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The merchants are not interested in that at the moment."});
    EXPECT_TRUE(pack()->contains(potion));
}

TEST_F(TownTrade, WornItems) {
    // The town-bound amulet is refused while worn; another worn item leaves the body.
    auto necro = ware<Amulet>("amulet", 100, OWNED);
    necro->setEffect(Amulets::NECROMANCY);
    hero->getEquipment()->setItem(Equipment::AMULET, necro);
    auto ring = ware<Ring>("ring", 100, OWNED);
    hero->getEquipment()->setItem(Equipment::RING_1, ring);
    openTrade();
    combatLog->takePlainLines();
    dragToGrid(necro);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The amulet can't be sold while it is equipped."});
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::AMULET), necro);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_BUY) << "a refused drag hands back to buying";

    // A worn item frees no cells: with a full backpack there is no room for the coins.
    fillPack();
    // The refused amulet put the mode back to buying, so the helper presses Tab again before this
    // drop.
    dragToGrid(ring);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You don't have enough free space to carry all the gold."});
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::RING_1), ring);
    EXPECT_FALSE(stock(Player::JEWELRY)->contains(ring));

    // Throws out the stones so the coins have somewhere to go; the ring is on the body and is not
    // affected.
    pack()->removeAllItems();
    dragToGrid(ring);
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::RING_1), nullptr);
    EXPECT_TRUE(stock(Player::JEWELRY)->contains(ring));
    EXPECT_GT(pack()->getCombinedGoldCoins(), 0);
}

TEST_F(TownTrade, AWornItemBoundToItsSlotIsNotSoldButTheSameItemFromThePackIs) {
    // DISPELLABLE is what binds the ring to its slot while it is worn.
    auto ring = ware<Ring>("ring", 100, OWNED + Item::DISPELLABLE);
    hero->getEquipment()->setItem(Equipment::RING_1, ring);
    openTrade();
    combatLog->takePlainLines();
    dragToGrid(ring);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't unequip that, it's magically bound to you!"});
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::RING_1), ring);
    EXPECT_FALSE(stock(Player::JEWELRY)->contains(ring));
    EXPECT_EQ(pack()->getCombinedGoldCoins(), 0);
    EXPECT_TRUE(ring->isInspected()) << "the player has learnt that it is bound";
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_BUY) << "a refused drag hands back to buying";

    // Off the body the binding holds nothing: the same ring in the pack sells.
    hero->getEquipment()->removeItem(Equipment::RING_1);
    pack()->setItem(ring, 0, 0);
    combatLog->takePlainLines();
    sellFirstCell();
    EXPECT_TRUE(stock(Player::JEWELRY)->contains(ring));
    EXPECT_GT(pack()->getCombinedGoldCoins(), 0);
}

// The threshold lies at 49 cells times 50 coins, or 2450: a sale for 49 ends at 2449 and misses
// it, a sale for 50 reaches it exactly.
TEST_F(TownTrade, ASaleReachingTheMisersSumCompletesItsChallenge) {
    // 48 piles of 50 and one potion fill the backpack; the potion's cell takes its price.
    struct Case {
        int price;
        bool completes;
    };
    for (const Case c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.price);
        makeTown(960, 600);
        // Cleared for each case, so a completed challenge can only come from the sale made here.
        keyConfig->setChallenge(RewardDefines::THE_SCROOGE, false);
        std::shared_ptr<Potion> potion;
        // Searches for a base cost that yields the wanted selling price, which spares the test
        // from knowing the price formula. If no base below 1000 fits, the assertion after the loop
        // stops the test.
        for (int base = 1; base < 1000 && !potion; ++base) {
            auto probe = ware<Potion>("potion", base, OWNED);
            if (probe->getTradeCost() == c.price) {
                potion = probe;
            }
        }
        ASSERT_TRUE(potion);
        // The potion goes in first to be sure of cell (0, 0); the 48 piles then take the other 48
        // cells.
        pack()->setItem(potion, 0, 0);
        ASSERT_TRUE(pack()->addGoldCoins(2400));
        openTrade();
        sellFirstCell();
        EXPECT_EQ(pack()->getCombinedGoldCoins(), 2400 + c.price);
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::THE_SCROOGE), c.completes);
    }
}

TEST_F(TownTrade, CategoryTitlesAndTheGridFollowTheSelector) {
    // Titles count from one while the index counts from zero, and an index outside 0 to 6 has no
    // title.
    EXPECT_EQ(TownAnimation::getCategoryString(0), "Weapons (1 / 7)");
    EXPECT_EQ(TownAnimation::getCategoryString(4), "Jewelry (5 / 7)");
    EXPECT_EQ(TownAnimation::getCategoryString(7), std::nullopt);
    EXPECT_EQ(TownAnimation::getCategoryString(-1), std::nullopt);
    auto potion = ware<Potion>("potion", 10, SHOP);
    stock(Player::ARCANE)->setItem(potion, 2, 2);
    openTrade();
    EXPECT_EQ(town->getTradeAnimation()->getItemArray()->getItemCount(), 0);
    // The selector starts at index 0 and each key press moves it one category on, so ARCANE
    // presses reach the potions.
    for (int i = 0; i < Player::ARCANE; ++i) {
        key(KeyEvent::VK_ADD);
    }
    EXPECT_EQ(town->widgets().tradeField->getTitle(), "Arcane (6 / 7)");
    EXPECT_EQ(town->getTradeAnimation()->getItem(2, 2), potion);

    // A stock the hero no longer holds counts as none.
    hero->getTownItems()[Player::ARCANE].reset();
    // The test's own reference is dropped as well, so that it does not keep the potion alive after
    // its stock is gone.
    potion.reset();
    // Stepping to the next category and back makes the grid load the arcane stock again, now that
    // it is missing.
    key(KeyEvent::VK_ADD);
    key(KeyEvent::VK_SUBTRACT);
    EXPECT_EQ(town->getTradeAnimation()->getItemArray()->getItemCount(), 0);
}

} // namespace
} // namespace quarn::test
