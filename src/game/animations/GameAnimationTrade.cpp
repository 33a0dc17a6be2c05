// Trading with the merchant met last (the dialogue's speaker) through the loot window, which
// shows the merchant's stock, and the inventory. The inventory's mode tells which side has the
// focus: buying (5) or selling (6). No trade step takes a turn.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "logic/Actions.h"

#include <string>

namespace quarn {

namespace {

using combatlog::say;

// A Stackable holding a single piece counts as one item, and so does an item of another class, for
// which the cast gives null. The messages below use this to choose between "those 12 arrows" and a
// name with its article.
bool isStack(const Item& item) {
    const auto* stack = dynamic_cast<const Stackable*>(&item);
    return stack && stack->getItemCount() > 1;
}

// A name can be absent; the fallback word keeps the log line from having a gap.
std::string text(const std::optional<std::string>& name) {
    return name.value_or("item");
}

// "the sword", or "12 arrows" for a stack, which reads without an article.
std::string tradeName(const Item& item) {
    return isStack(item) ? text(item.getLowerCaseName()) : text(item.getTheName(false));
}

// Ends a sentence the caller has begun, hence the leading space and the full stop: a price of 1
// gives " for a gold coin." and 30 gives " for 30 gold coins.".
std::string priceText(int price) {
    return price == 1 ? " for a gold coin." : " for " + std::to_string(price) + " gold coins.";
}

} // namespace

// Looks for room before trying to pay, so a full pack is reported as such even when the gold is
// short as well. After a purchase or a refusal alike, the focus goes to the merchant's side.
void GameAnimation::buyItem(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    // lock() gives null once the speaker no longer exists. When it succeeds, the local pointer
    // keeps the merchant alive until the method returns.
    const auto merchant = dialogueSource.lock();
    if (!item || !hero || !merchant || !merchant->getMerchandise() || !hero->getItemArray()) {
        return;
    }
    const auto& stock = merchant->getMerchandise();
    const auto& pack = hero->getItemArray();
    // Read once, so the amount charged and the amount in the log line agree.
    const int price = item->getTradeCost();
    const auto cell = pack->getVacantLocation(item);
    if (!cell) {
        printDontHaveSpaceString(item);
    } else if (Actions::payAndTakeItem(hero, stock, item, price, cell->x, cell->y)) {
        printYouBuyString(item, price);
    } else {
        printYouCantAffordString(item);
    }
    // The window is refilled before its item is asked for, so the tip describes what the merchant
    // offers after the purchase.
    refreshLootAnimation();
    inventoryAnimation->setRepaint();
    toggleInventory(InventoryAnimation::BUY_ITEM);
    tipItem(lootAnimation->getItem());
}

// Buys into the cell the item was dropped on, where buyItem picks a vacant one itself. The focus
// ends on the inventory's side, where the drag ended.
void GameAnimation::dragAndBuyItem(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    const auto merchant = dialogueSource.lock();
    if (!item || !hero || !merchant || !merchant->getMerchandise() || !hero->getItemArray()) {
        return;
    }
    lootAnimation->clearMouseCursor();
    const auto& stock = merchant->getMerchandise();
    const int price = item->getTradeCost();
    const auto cell = inventoryAnimation->getDragAndDropLocation();
    // The drop may have hit no cell, so that is tested before the coordinates are read. The room
    // check covers the item's full width and height, not just the one cell.
    if (cell && inventoryAnimation->isVacantLocation(cell->x, cell->y, item->getWidth(),
                                                     item->getHeight())) {
        if (Actions::payAndTakeItem(hero, stock, item, price, cell->x, cell->y)) {
            printYouBuyString(item, price);
        } else {
            printYouCantAffordString(item);
        }
        inventoryAnimation->setCursorLocation(cell->x, cell->y);
    } else {
        printCantPlaceThereString(item);
    }
    refreshLootAnimation();
    inventoryAnimation->setRepaint();
    toggleInventory(InventoryAnimation::SELL_ITEM);
    tipItem(inventoryAnimation->getItem());
}

// Runs through the refusals before it touches the pack. Then the item leaves the pack, the gold
// comes in, and last the item joins the stock. With dragged set, the focus moves to the merchant's
// side after a sale and after a refusal.
void GameAnimation::sellItem(const std::shared_ptr<Item>& item, bool dragged) {
    inventoryAnimation->clearMouseCursor();
    const auto& hero = Singletons::player;
    const auto merchant = dialogueSource.lock();
    if (!item || !hero || !merchant || !merchant->getDialogue() || !merchant->getMerchandise() ||
        !hero->getItemArray()) {
        return;
    }
    const auto& stock = merchant->getMerchandise();
    const auto& pack = hero->getItemArray();
    const std::string who = text(merchant->getTheName(true));
    // Captures by reference, which is fine as long as the lambda is called within this method and
    // not stored.
    auto refuse = [&](const std::string& line) {
        say(line);
        if (dragged) {
            toggleInventory(InventoryAnimation::BUY_ITEM);
            tipItem(lootAnimation->getItem());
            inventoryAnimation->clearMouseCursor();
        }
        SoundDefines::playCantUseSound();
    };
    const int price = item->getTradeCost();
    if (Actions::isBoundAndWorn(*hero, item)) {
        // Selling takes a worn item off the body: the curse holds it as it holds off the hand.
        refuse(Actions::BOUND_UNEQUIP_LINE);
        item->setInspected(true);
        return;
    }
    if (!item->isIdentified()) {
        refuse(who + " is not interested in unidentified items.");
        return;
    }
    // Asked before anything moves, because the item must find a place in the stock once the gold
    // has been paid.
    if (!stock->getVacantLocation(item)) {
        refuse(who + " doesn't have free space for that at the moment.");
        return;
    }
    if (price <= 0) {
        refuse(who + (isStack(*item) ? " is not interested to buy those."
                                     : " is not interested to buy that."));
        return;
    }
    // Taking the item out first frees its cells for the gold. The result is false for an item that
    // is not in the pack, such as a worn one.
    const bool fromPack = pack->removeItem(item);
    if (!pack->addGoldCoins(price)) {
        // Undoes the removal. A worn item has not been touched yet, so there is nothing to put
        // back for it.
        if (fromPack) {
            pack->addItem(item, false);
        }
        refuse("You don't have enough free space to carry all the gold.");
        return;
    }
    SoundDefines::playLootCoinsSound();
    say("You sell " + tradeName(*item) + " to " + text(merchant->getTheName(false)) +
        (price == 1 ? " and receive a gold coin."
                    : " and receive " + std::to_string(price) + " gold coins."));
    if (!fromPack && hero->getEquipment()) {
        // A worn item leaves its slot.
        hero->getEquipment()->removeItem(item);
        hero->redrawImage();
        repaintHeroColumn();
    }
    stock->addItem(item);
    stock->sortItems();
    item->setTradable(true);
    refreshLootAnimation();
    inventoryAnimation->setRepaint();
    if (dragged) {
        toggleInventory(InventoryAnimation::BUY_ITEM);
        tipItem(lootAnimation->getItem());
        inventoryAnimation->clearMouseCursor();
    } else {
        tipItem(inventoryAnimation->getItem());
    }
    // Counted after the payment, so the coins just received can reach the threshold.
    if (pack->getCombinedGoldCoins() >= SCROOGE_THRESHOLD && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_SCROOGE, true);
    }
}

void GameAnimation::printYouBuyString(const std::shared_ptr<Item>& item, int price) {
    const auto merchant = dialogueSource.lock();
    if (!item || !merchant) {
        return;
    }
    say("You buy " + tradeName(*item) + " from " + text(merchant->getTheName(false)) +
        priceText(price));
}

void GameAnimation::printYouCantAffordString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    // A stack reads "those 12 arrows", a single item "the sword"; the two messages below follow
    // the same pattern.
    say(isStack(*item) ? "You can't afford to buy those " + text(item->getLowerCaseName()) + "."
                       : "You can't afford to buy " + text(item->getTheName(false)) + ".");
    SoundDefines::playCantUseSound();
}

void GameAnimation::printDontHaveSpaceString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    say(isStack(*item)
            ? "You don't have enough free space for those " + text(item->getLowerCaseName()) + "."
            : "You don't have enough free space for " + text(item->getTheName(false)) + ".");
    SoundDefines::playCantUseSound();
}

void GameAnimation::printCantPlaceThereString(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    say(isStack(*item) ? "You can't place those " + text(item->getLowerCaseName()) + " there."
                       : "You can't place " + text(item->getTheName(false)) + " there.");
    SoundDefines::playCantUseSound();
}

} // namespace quarn
