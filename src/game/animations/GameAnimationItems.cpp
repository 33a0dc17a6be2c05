// The dungeon view's commands on single items: looting by pick and by drag, equipping,
// unequipping, dropping, throwing, paid identification, and the sixth sense that holds a risky
// pick back once. The rule actions do the work and write their own lines; the view keeps its
// windows in step and ends the hero's turn where an action took place.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TargetingCursor.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Browsable.h"
#include "dungeons/Tile.h"
#include "equipment/Consumable.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "equipment/Weapon.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Magic.h"

#include <string>

namespace quarn {

namespace {

using combatlog::say;

// Without a key configuration the answer is false, so lootItem then opens no tutorial page.
bool unseen(int page) {
    return Singletons::keyConfig && !Singletons::keyConfig->getTutorial(page);
}

// A stack that has shrunk to one counts as a single item; from a count of 2 on, identifyItem words
// its refusal in the plural.
bool isStack(const Item& item) {
    const auto* stack = dynamic_cast<const Stackable*>(&item);
    return stack && stack->getItemCount() > 1;
}

// Names are optional, and the fallback keeps a log sentence whole when an item or a speaker yields
// none.
std::string nameOf(const std::optional<std::string>& name) {
    return name.value_or("item");
}

} // namespace

// While the inventory is open in BUY_ITEM mode the pick is a purchase and skips the sixth sense.
// Otherwise it is looting: the first pick of a suspicious item may only warn, and a repeated pick
// goes through because the warning flag is then set.
void GameAnimation::selectLootItem(const std::shared_ptr<Item>& item) {
    if (inventoryVisible && getInventoryMode() == InventoryAnimation::BUY_ITEM) {
        buyItem(item);
    } else if (!showSixthSenseWarning(item)) {
        lootItem(item);
    }
}

// The inventory's mode decides what a pick does. The second flag reaches only equipItem, as its
// offhand argument, and fromMouse matters only when selling.
void GameAnimation::selectInventoryItem(const std::shared_ptr<Item>& item, bool second,
                                        bool fromMouse) {
    switch (getInventoryMode()) {
    case InventoryAnimation::EQUIP_ITEM:
        // A warning uses up this pick and leaves the item alone; picking again equips, throws or
        // uses it as long as the flag is still set.
        if (showSixthSenseWarning(item)) {
            break;
        }
        // The order of the tests settles items that fit several uses: a wieldable item that can
        // also be thrown is equipped, and a throwable consumable is used, not thrown.
        if (item->isWieldable() || item->isWearable()) {
            equipItem(item, second);
        } else if (item->isThrowable() && !dynamic_cast<const Consumable*>(item.get())) {
            throwItem(item);
        } else {
            useItem(item);
        }
        break;
    case InventoryAnimation::UNEQUIP_ITEM:
        unequipItem(item);
        break;
    case InventoryAnimation::DROP_ITEM:
        dropItem(item);
        break;
    case InventoryAnimation::THROW_ITEM:
        throwItem(item);
        break;
    case InventoryAnimation::SELL_ITEM:
        // A click sells only with Ctrl held, so that browsing the backpack sells nothing.
        if (!fromMouse || ctrlPressed) {
            sellItem(item);
        } else {
            say("You can sell the item by holding down the Ctrl-key.");
        }
        break;
    case InventoryAnimation::IDENTIFY_ITEM:
        identifyItem(item);
        break;
    case InventoryAnimation::DEADLY_THROW:
        deadlyThrow(item);
        break;
    case InventoryAnimation::SELECT_ITEM:
        castSpellOrItemAtItem(item);
        break;
    // BUY_ITEM has no case, so a pick in the backpack does nothing while the merchant's side has
    // the focus.
    default:
        break;
    }
}

// Nothing in the view changes and no turn ends unless the action reports success, so a refused
// pick costs the hero nothing.
void GameAnimation::lootItem(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    if (!item || !hero || !Actions::lootItem(area, hero, item, lootLocation)) {
        return;
    }
    setRepaint(CellRect{hero->getX(), hero->getY(), 1, 1});
    refreshLootAnimation();
    inventoryAnimation->setRepaint();
    endHeroTurn();
    if (lootLocation && area) {
        const auto tile = area->getTile(lootLocation->x, lootLocation->y);
        auto* storage = dynamic_cast<Browsable*>(tile.get());
        // An unbroken container is judged by its own item count, while a broken one or a plain
        // tile is judged by whether an item lies on the cell.
        const bool emptied = storage && !tile->isBroken()
                                 ? storage->getItemCount() == 0
                                 : !area->getTopItem(lootLocation->x, lootLocation->y);
        if (emptied) {
            hideLootAnimation();
            // Both windows share one tip, so an open inventory keeps it.
            if (!inventoryVisible) {
                hideTip();
            }
        }
    }
    const auto* weapon = dynamic_cast<const Weapon*>(item.get());
    // At most one page opens for each looted item. With the equip page already seen, a weapon that
    // is not thrown passes over the throw page and gets the drop page, if that is still unseen.
    if (unseen(TutorialDefines::EQUIP_BUTTONS_1)) {
        showTutorial(TutorialDefines::EQUIP_BUTTONS_1);
    } else if (unseen(TutorialDefines::THROW_BUTTONS) && weapon && weapon->isThrown()) {
        showTutorial(TutorialDefines::THROW_BUTTONS);
    } else if (unseen(TutorialDefines::DROP_BUTTONS)) {
        showTutorial(TutorialDefines::DROP_BUTTONS);
    }
}

// The pointer is cleared before any check, so a drag that fails leaves no item picture on it;
// handleKeyEvent ignores most keys while one is there.
void GameAnimation::dragAndLootItem(const std::shared_ptr<Item>& item) {
    lootAnimation->clearMouseCursor();
    const auto& hero = Singletons::player;
    if (!item || !hero) {
        return;
    }
    // With no loot location set, the hero's own cell is the source.
    const Location from = lootLocation.value_or(Location{hero->getX(), hero->getY()});
    const auto to = inventoryAnimation->getDragAndDropLocation();
    // No target cell, or a refused move, ends the drag without a turn.
    if (!to || !Actions::dragAndLootItem(area, hero, item, from, to->x, to->y)) {
        return;
    }
    inventoryAnimation->setCursorLocation(to->x, to->y);
    inventoryAnimation->setRepaint();
    repaintHeroColumn();
    if (lootWindowVisible) {
        refreshLootAnimation();
    }
    endHeroTurn();
}

void GameAnimation::equipItem(const std::shared_ptr<Item>& item, bool offhand) {
    const auto& hero = Singletons::player;
    if (!item || !hero || !Actions::equipItem(area, hero, item, offhand)) {
        return;
    }
    repaintHeroColumn();
    inventoryAnimation->setRepaint();
    // The action may have changed what lies under the inventory's cursor, so the tip is set from
    // the cursor again and not from the item passed in.
    tipItem(inventoryAnimation->getItem());
    endHeroTurn();
}

void GameAnimation::unequipItem(const std::shared_ptr<Item>& item, bool keepPlace) {
    const auto& hero = Singletons::player;
    if (!item || !hero || !Actions::unequipItem(area, hero, item, keepPlace)) {
        return;
    }
    repaintHeroColumn();
    inventoryAnimation->setRepaint();
    tipItem(inventoryAnimation->getItem());
    endHeroTurn();
}

void GameAnimation::dropItem(const std::shared_ptr<Item>& item) {
    inventoryAnimation->clearMouseCursor();
    const auto& hero = Singletons::player;
    if (!item || !hero || !Actions::dropItem(area, hero, item)) {
        return;
    }
    repaintHeroColumn();
    inventoryAnimation->setRepaint();
    tipItem(inventoryAnimation->getItem());
    // An open loot grid is rebuilt so that it can show the item just laid down.
    if (lootWindowVisible) {
        refreshLootAnimation();
    }
    endHeroTurn();
}

// This only arms the targeting cursor with the item and closes the windows. No turn ends here,
// because the target is still to be chosen.
void GameAnimation::throwItem(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    if (!item || !hero) {
        return;
    }
    // The binding holds only while the item is equipped; a dispellable item that is merely carried
    // passes this test.
    if (item->isDispellable() && hero->isEquipped(item)) {
        say("You can't throw that, it's magically bound to you!");
        SoundDefines::playCantUseSound();
        item->setInspected(true);
        return;
    }
    getTargetingCursor()->setData(THROW_CURSOR, 0, 0, 5, 0, 0, item);
    SoundDefines::playDefaultClickSound();
    say("Select a target to throw " + nameOf(item->getPrefixedName(false)) +
        " at and press $7[Enter]$0:");
    // Mode 0 returns at once if the inventory is already closed, so no check is needed here.
    toggleInventory(0);
    if (lootWindowVisible) {
        hideLootAnimation();
        hideTip();
    }
}

// The speaker of the dialogue sells the service. It is held weakly, so nothing happens once that
// creature is gone. Unlike the other item commands, this one ends no turn.
void GameAnimation::identifyItem(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    const auto speaker = dialogueSource.lock();
    if (!hero || !item || !speaker) {
        return;
    }
    const int fee = item->getIdentifyCost();
    // A fee of zero or less is taken to mean that there is nothing left to identify.
    if (fee <= 0) {
        say(isStack(*item)
                ? "Those " + nameOf(item->getLowerCaseName()) + " are already identified."
                : nameOf(item->getTheName(true)) + " is already identified.");
        SoundDefines::playCantUseSound();
        return;
    }
    const auto& pack = hero->getItemArray();
    // The test is also the payment: if it succeeds, the gold is already gone. A hero without a
    // pack gets the same refusal as one with too little gold.
    if (!pack || !pack->removeGoldCoins(fee)) {
        say("You can't afford to pay " + std::to_string(fee) + " gold coins to " +
            nameOf(speaker->getTheName(false)) + " for identifying " +
            nameOf(item->getTheName(false)) + ".");
        SoundDefines::playCantUseSound();
        return;
    }
    hero->incStatistic(Statistics::GOLD_SPENT, fee);
    SoundDefines::playUseCoinsSound();
    // The old name must be read before the identification, or the message could not name the item
    // both as it was and as it is now.
    const std::string before = nameOf(item->getLowerCaseName());
    Magic::identifyItem(hero, item);
    say(nameOf(speaker->getTheName(true)) + " takes " + std::to_string(fee) +
        " gold coins and identifies your " + before + " as " +
        nameOf(item->getPrefixedName(false)) + ".");
    inventoryAnimation->setRepaint();
    if (const auto& tips = Singletons::lootTips) {
        tips->refresh();
    }
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT);
    }
}

// True means that the pick was held back and the caller must stop. The flag makes the warning fire
// once: Enter leaves it set so that it can confirm the pick, while another handled key or the
// release of the Loot key clears it.
bool GameAnimation::showSixthSenseWarning(const std::shared_ptr<Item>& item) {
    const auto& hero = Singletons::player;
    if (!hero || !item || sixthSenseWarningShown || !hero->isTalentKnown(Talents::SIXTH_SENSE)) {
        return false;
    }
    // A cursed item warns only while it is neither identified nor inspected, but a dispellable one
    // warns regardless of both: a cursed, inspected ring passes silently unless it is dispellable
    // too.
    const bool suspicious = (item->isCursed() && !item->isIdentified() && !item->isInspected()) ||
                            item->isDispellable();
    if (!suspicious) {
        return false;
    }
    say("You have a bad feeling about " + nameOf(item->getTheName(false)) + ".");
    SoundDefines::playGainCurseSound(hero);
    sixthSenseWarningShown = true;
    return true;
}

} // namespace quarn
