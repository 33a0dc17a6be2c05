// The Market Quarter: one merchant per category, buying from the hero's stocks and selling to
// them. Every refusal leaves stock, backpack, equipment and gold as they were.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Stackable.h"
#include "equipment/Tome.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/mutators/ScaleKeyFrame.h"
#include "logic/Actions.h"

namespace quarn {

namespace {

// The gold that completes the miser's challenge when a sale brings the backpack to it.
constexpr int SCROOGE_GOLD = 2450;

using combatlog::say;

// A stackable item with a count of 1 is worded as a single item, so both the flag and the count
// are asked.
bool isStackOfMany(const Item& item) {
    const auto* stack = dynamic_cast<const Stackable*>(&item);
    return item.isStackable() && stack && stack->getItemCount() > 1;
}

std::string theName(const Item& item) {
    return item.getTheName(false).value_or("");
}

std::string lowerName(const Item& item) {
    return item.getLowerCaseName().value_or("");
}

// The name a trade line uses: the lower-case name for a pile, else "the" and the name.
std::string tradeName(const Item& item) {
    return isStackOfMany(item) ? lowerName(item) : theName(item);
}

// Only exactly 1 takes the singular; 0 reads "0 gold coins".
std::string coins(int price) {
    return price == 1 ? "a gold coin" : std::to_string(price) + " gold coins";
}

} // namespace

// The index counts from 0 but the label from 1, so index 0 shows as "1 / " and the category count.
std::optional<std::string> TownAnimation::getCategoryString(int index) {
    if (index < 0 || index >= CATEGORY_COUNT) {
        return std::nullopt;
    }
    return std::string(CATEGORIES[index]) + " (" + std::to_string(index + 1) + " / " +
           std::to_string(CATEGORY_COUNT) + ")";
}

std::optional<std::string> TownAnimation::getCategoryString() const {
    return getCategoryString(w.tradeField->getIndex());
}

// Null has two causes: a category out of range, such as the -1 from getCategory, or a stock that
// no longer exists, since merchandise holds weak references. Callers have to test for it.
std::shared_ptr<ItemArray> TownAnimation::getStock(int category) const {
    if (category < 0 || category >= Player::TOWN_ITEMS) {
        return nullptr;
    }
    return merchandise[category].lock();
}

std::shared_ptr<ItemArray> TownAnimation::selectedStock() const {
    return getStock(w.tradeField->getIndex());
}

// The result is an index into merchandise, so the kinds grouped here decide which merchant
// receives a sold item.
int TownAnimation::getCategory(const Item& item) {
    const Item* p = &item;
    if (dynamic_cast<const Weapon*>(p)) {
        return Player::WEAPONS;
    }
    if (dynamic_cast<const Armour*>(p)) {
        return Player::ARMOURS;
    }
    if (dynamic_cast<const Shield*>(p)) {
        return Player::SHIELDS;
    }
    if (dynamic_cast<const Arrow*>(p)) {
        return Player::ARROWS;
    }
    if (dynamic_cast<const Amulet*>(p) || dynamic_cast<const Ring*>(p)) {
        return Player::JEWELRY;
    }
    if (dynamic_cast<const Potion*>(p) || dynamic_cast<const Scroll*>(p) ||
        dynamic_cast<const Wand*>(p) || dynamic_cast<const Tome*>(p)) {
        return Player::ARCANE;
    }
    if (dynamic_cast<const Food*>(p)) {
        return Player::RATIONS;
    }
    return -1; // tools and coins have no merchant
}

// The grid is emptied before the stock is looked up, so a category without a stock shows no
// leftovers from the one before.
void TownAnimation::refreshTradeAnimation() {
    tradeAnimation->removeAllItems();
    const auto stock = selectedStock();
    if (!stock) {
        return;
    }
    for (int i = 0; i < stock->getItemCount(); ++i) {
        tradeAnimation->addItem(stock->getItem(i), false);
    }
    tradeAnimation->setVisible(true);
}

// The flag flips when the scaling starts, not when it ends, so a second call during the opening
// doesn't restart it.
void TownAnimation::showTradeAnimation() {
    if (tradeWindowVisible) {
        return;
    }
    tradeWindowVisible = true;
    tradeScaler->stop();
    tradeScaler->clearKeyFrames();
    // A closing caught at 0.4 reopens from 0.4 without a jump. A scale of 1.0 or more means no
    // such closing is under way, and the window grows from 0.
    const double scale = tradeAnimation->getScaleX();
    tradeScaler->addKeyFrame(ScaleKeyFrame(SLIDE_TIME, scale < 1.0 ? scale : 0.0, 1.0));
    tradeScaler->start();
}

void TownAnimation::hideTradeAnimation() {
    if (!tradeWindowVisible) {
        return;
    }
    tradeWindowVisible = false;
    tradeScaler->stop();
    tradeScaler->clearKeyFrames();
    // The mirror of opening: a window caught half grown at 0.4 shrinks from there, and a full one
    // from 1.0.
    const double scale = tradeAnimation->getScaleX();
    tradeScaler->addKeyFrame(ScaleKeyFrame(SLIDE_TIME, scale < 1.0 ? scale : 1.0, 0.0));
    tradeScaler->start();
}

void TownAnimation::tipOnGrid() {
    if (Singletons::lootTips) {
        Singletons::lootTips->setItem(tradeAnimation->getItem());
    }
}

void TownAnimation::tipOnInventory() {
    if (Singletons::lootTips) {
        Singletons::lootTips->setItem(inventoryAnimation->getItem());
    }
}

// Shared by both ways of buying. The callers have already checked item, hero and stock, and have
// found a free cell, so a failed payment is reported as a lack of gold.
bool TownAnimation::payFor(const std::shared_ptr<Item>& item, int x, int y) {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto stock = selectedStock();
    const int price = item->getTradeCost();
    if (!Actions::payAndTakeItem(hero, stock, item, price, x, y)) {
        printYouCantAffordString(item);
        return false;
    }
    printYouBuyString(item, price);
    updateInfoLabels();
    return true;
}

// Buys without a drag: the backpack picks the cell. The grid, inventory and tip are refreshed
// after a refusal too.
void TownAnimation::buyItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!item || !hero || !selectedStock() || !hero->getItemArray()) {
        return;
    }
    const auto cell = hero->getItemArray()->getVacantLocation(item);
    if (!cell) {
        printDontHaveSpaceString(item);
    } else {
        payFor(item, cell->x, cell->y);
    }
    refreshTradeAnimation();
    toggleInventory(InventoryAnimation::TOWN_BUY);
    tipOnGrid();
}

// Buys by dropping the item on a cell the player chose, so that cell is tested for the item's full
// width and height instead of searching for another.
void TownAnimation::dragAndBuyItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!item || !hero || !selectedStock() || !hero->getItemArray()) {
        return;
    }
    tradeAnimation->clearMouseCursor();
    const auto cell = inventoryAnimation->getDragAndDropLocation();
    if (!cell || !inventoryAnimation->isVacantLocation(cell->x, cell->y, item->getWidth(),
                                                       item->getHeight())) {
        printCantPlaceThereString(item);
    } else {
        payFor(item, cell->x, cell->y);
        inventoryAnimation->setCursorLocation(cell->x, cell->y);
    }
    refreshTradeAnimation();
    // The drag ended over the backpack, so the inventory switches to selling and the tip follows
    // it; buyItem stays with the grid.
    toggleInventory(InventoryAnimation::TOWN_SELL);
    tipOnInventory();
}

bool TownAnimation::isBoundToHero(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    return hero && Actions::isBoundAndWorn(*hero, item);
}

// Says the first reason that applies and returns true, or returns false without a word if the sale
// may go on. The order matters: the null test guards the later use of stock, and an unidentified
// item is turned away before the bound test could give its curse away.
bool TownAnimation::refuseSale(const std::shared_ptr<Item>& item,
                               const std::shared_ptr<ItemArray>& stock) {
    if (!stock) {
        say("The merchants are not interested in that.");
    } else if (!item->isIdentified()) {
        say("The merchants are not interested in unidentified items.");
    } else if (isBoundToHero(item)) {
        // Selling takes a worn item off the body: the curse holds it as it holds off the hand.
        say(Actions::BOUND_UNEQUIP_LINE);
        item->setInspected(true);
    } else if (cantBeEquippedInTown(item, true)) {
        say(item->getTheName(true).value_or("") + " can't be sold while it is equipped.");
    } else if (!stock->getVacantLocation(item)) {
        say("The merchants are not interested in that at the moment.");
    } else if (item->getTradeCost() <= 0) {
        // An item priced at zero or less is refused, so sellItem goes on with a price of at least
        // 1.
        say(isStackOfMany(*item) ? "The merchants are not interested to buy those."
                                 : "The merchants are not interested to buy that.");
    } else {
        return false;
    }
    return true;
}

// Ends a refusal with the sound. After a drag it also puts the inventory back into buying mode and
// clears the dragged item from the cursor.
void TownAnimation::endRefusedSale(bool dragged) {
    if (dragged) {
        toggleInventory(InventoryAnimation::TOWN_BUY);
        tipOnGrid();
        inventoryAnimation->clearMouseCursor();
    }
    SoundDefines::playCantUseSound();
}

// Sells in an order that can be undone: all refusals first, then the gold, and only then does the
// item reach the merchant.
void TownAnimation::sellItem(const std::shared_ptr<Item>& item, bool dragged) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!item || item->isStatic() || !hero || !hero->getItemArray()) {
        return;
    }
    // With no merchant stock alive the call ends silently; with at least one, an item nobody wants
    // gets a spoken refusal.
    const bool anyStock = std::any_of(merchandise.begin(), merchandise.end(),
                                      [](const auto& stock) { return !stock.expired(); });
    if (!anyStock) {
        return;
    }
    // The item's own kind picks the merchant, not the category on show, so a sale can go to a
    // stock the grid isn't displaying.
    const auto stock = getStock(getCategory(*item));
    if (refuseSale(item, stock)) {
        endRefusedSale(dragged);
        return;
    }
    const auto& pack = hero->getItemArray();
    const int price = item->getTradeCost();
    // A backpack item leaves first, so its cells can take the coins.
    const bool fromPack = pack->contains(item);
    // The position has to be read before the removal, as it is needed to put the item back if the
    // gold doesn't fit.
    const int x = pack->getItemX(item);
    const int y = pack->getItemY(item);
    if (fromPack) {
        pack->removeItem(item);
    }
    // On failure a backpack item returns to its old cells. A worn item hasn't been touched yet, so
    // it needs no undoing.
    if (!pack->addGoldCoins(price)) {
        if (fromPack) {
            pack->setItem(item, x, y);
        }
        say("You don't have enough free space to carry all the gold.");
        endRefusedSale(dragged);
        return;
    }
    SoundDefines::playLootCoinsSound();
    say("You sell " + tradeName(*item) + " and receive " + coins(price) + ".");
    // Worn items come off only once the gold is in the backpack.
    if (!fromPack && hero->getEquipment()) {
        hero->getEquipment()->removeItem(item);
    }
    stock->addItem(item);
    // Sorting can move the stock's items, so the grid is rebuilt after it.
    stock->sortItems();
    item->setTradable(true);
    refreshTradeAnimation();
    tipOnInventory();
    // A dragged item was dropped on the merchant's side, so the view turns to buying; otherwise
    // the player is still in the backpack and goes on selling.
    if (dragged) {
        toggleInventory(InventoryAnimation::TOWN_BUY);
        tipOnGrid();
        inventoryAnimation->clearMouseCursor();
    } else {
        toggleInventory(InventoryAnimation::TOWN_SELL);
        tipOnInventory();
    }
    updateInfoLabels();
    // Tested after the coins are added and over the combined gold, so earlier savings count: 2400
    // held plus a sale for 50 reaches 2450.
    if (pack->getCombinedGoldCoins() >= SCROOGE_GOLD && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_SCROOGE, true);
    }
}

void TownAnimation::printYouBuyString(const std::shared_ptr<Item>& item, int price) {
    if (item) {
        say("You buy " + tradeName(*item) + " for " + coins(price) + ".");
    }
}

// A pile reads "those" with the lower-case name, a single item takes its "the" form. The two
// refusal lines below follow the same pattern, and each plays the refusal sound itself.
void TownAnimation::printYouCantAffordString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    say(isStackOfMany(*item) ? "You can't afford to buy those " + lowerName(*item) + "."
                             : "You can't afford to buy " + theName(*item) + ".");
    SoundDefines::playCantUseSound();
}

void TownAnimation::printDontHaveSpaceString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    say(isStackOfMany(*item)
            ? "You don't have enough free space for those " + lowerName(*item) + "."
            : "You don't have enough free space for " + theName(*item) + ".");
    SoundDefines::playCantUseSound();
}

void TownAnimation::printCantPlaceThereString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    say(isStackOfMany(*item) ? "You can't place those " + lowerName(*item) + " there."
                             : "You can't place " + theName(*item) + " there.");
    SoundDefines::playCantUseSound();
}

} // namespace quarn
