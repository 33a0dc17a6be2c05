// What the town does to one item of the hero's: equipping, taking off and discarding, and the
// three paid crafts of the guilds. A craft takes gold only when it is carried out in full.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Stackable.h"
#include "equipment/Weapon.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Magic.h"

namespace quarn {

namespace {

using combatlog::refuse;
using combatlog::say;

// Picks between plural and singular wording in the refusals. A stack holding a single item counts
// as one item, so it gets the singular line.
bool isStackOfMany(const Item& item) {
    const auto* stack = dynamic_cast<const Stackable*>(&item);
    return item.isStackable() && stack && stack->getItemCount() > 1;
}

// Rings and amulets are not gear here, so repairItem tells the player they can't be repaired and
// enchantItem announces them by name.
bool isGear(const Item& item) {
    return dynamic_cast<const Weapon*>(&item) || dynamic_cast<const Armour*>(&item) ||
           dynamic_cast<const Shield*>(&item);
}

// The three name helpers turn a missing name into an empty string, so a message can always be put
// together.
std::string theName(const Item& item, bool capital) {
    return item.getTheName(capital).value_or("");
}

std::string lowerName(const Item& item) {
    return item.getLowerCaseName().value_or("");
}

std::string prefixedName(const Item& item) {
    return item.getPrefixedName(false).value_or("");
}

} // namespace

// Answers two questions about necromancy amulets and familiar rings. With worn false it asks
// whether the item may be put on, and such an item is always barred. With worn true it asks
// whether the item is locked in place, which holds only while it sits in its slot; the same ring
// lying in the pack gives false and may be discarded.
bool TownAnimation::cantBeEquippedInTown(const std::shared_ptr<Item>& item, bool worn) const {
    // An empty slot passes as unrestricted, which lets equipItem hand over a null replaced item
    // without a check of its own.
    if (!item) {
        return false;
    }
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto equipment = hero ? hero->getEquipment() : nullptr;
    // Effects are bit sets, so an amulet combining necromancy with other effects is caught too.
    if (const auto* amulet = dynamic_cast<const Amulet*>(item.get());
        amulet && (amulet->getEffect() & Amulets::NECROMANCY) != 0) {
        return !worn || (equipment && equipment->getItem(Equipment::AMULET) == item);
    }
    if (const auto* ring = dynamic_cast<const Ring*>(item.get());
        ring && (ring->getEffect() & Rings::FAMILIAR) != 0) {
        return !worn || (equipment && (equipment->getItem(Equipment::RING_1) == item ||
                                       equipment->getItem(Equipment::RING_2) == item));
    }
    return false;
}

// Returns true only on the call that actually gives the warning. Once the flag is set, later calls
// return false whatever the item is.
bool TownAnimation::showSixthSenseWarning(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return false;
    }
    // A curse counts only while it is still hidden: identifying or inspecting the item silences
    // it. A dispellable item is suspicious regardless of that.
    const bool suspicious = (item->isCursed() && !item->isIdentified() && !item->isInspected()) ||
                            item->isDispellable();
    if (!suspicious || !hero->isTalentKnown(Talents::SIXTH_SENSE) || sixthSenseWarningShown) {
        return false;
    }
    say("You have a bad feeling about " + theName(*item, false) + ".");
    SoundDefines::playGainCurseSound(hero);
    sixthSenseWarningShown = true;
    return true;
}

// Putting on jewellery can push out what is already worn, so both the item leaving the slot and
// the one entering it must be allowed in town.
void TownAnimation::equipItem(const std::shared_ptr<Item>& item, bool offHand) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    const auto& equipment = hero->getEquipment();
    // Stays null for weapons, armour and shields, as the town restrictions concern amulets and
    // rings alone.
    std::shared_ptr<Item> replaced;
    if (equipment && dynamic_cast<const Amulet*>(item.get())) {
        replaced = equipment->getItem(Equipment::AMULET);
    } else if (equipment && dynamic_cast<const Ring*>(item.get())) {
        // Must name the slot the ring will go to, chosen by offHand; looking at the other hand
        // would block or allow the wrong swap.
        replaced = equipment->getItem(offHand ? Equipment::RING_2 : Equipment::RING_1);
    }
    if (cantBeEquippedInTown(replaced, true)) {
        refuse(theName(*replaced, true) + " can't be unequipped while in town.");
        return;
    }
    if (cantBeEquippedInTown(item, false)) {
        refuse(theName(*item, true) + " can't be equipped while in town.");
        return;
    }
    // The tip and the labels are refreshed only when the action reports success, a pattern shared
    // with unequipping and discarding.
    if (Actions::equipItem(nullptr, hero, item, offHand)) {
        tipOnInventory();
        updateInfoLabels();
    }
}

void TownAnimation::unequipItem(const std::shared_ptr<Item>& item, bool keepCell) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    if (cantBeEquippedInTown(item, true)) {
        refuse(theName(*item, true) + " can't be unequipped while in town.");
        return;
    }
    if (Actions::unequipItem(nullptr, hero, item, keepCell)) {
        tipOnInventory();
        updateInfoLabels();
    }
}

void TownAnimation::discardItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    // Done ahead of every check, so the cursor is cleared even when the discard is refused.
    inventoryAnimation->clearMouseCursor();
    if (!hero || !item) {
        return;
    }
    // Passing true limits the ban to an item in its slot, so a familiar ring carried in the pack
    // can still be thrown away.
    if (cantBeEquippedInTown(item, true)) {
        refuse(theName(*item, true) + " can't be discarded while it is equipped.");
        return;
    }
    if (Actions::dropItem(nullptr, hero, item)) {
        tipOnInventory();
        updateInfoLabels();
    }
}

// Takes the price of a craft and records it, or returns false with neither the statistic nor the
// sound. It reads the hero without a check, so callers must have made sure there is one, and it
// must run before the item is altered.
bool TownAnimation::payCraft(int cost) {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& pack = hero->getItemArray();
    if (!pack || !pack->removeGoldCoins(cost)) {
        return false;
    }
    hero->incStatistic(Statistics::GOLD_SPENT, cost);
    SoundDefines::playUseCoinsSound();
    return true;
}

// Belongs after the item has been changed, since the redrawn inventory and the refreshed tip show
// its state at this moment.
void TownAnimation::finishCraft() {
    // The crafted item and the coins paid for it look different now, whichever way it was asked.
    inventoryAnimation->setRepaint();
    if (Singletons::lootTips) {
        Singletons::lootTips->refresh();
    }
    updateInfoLabels();
}

void TownAnimation::repairItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    // Read once before the repair and reused in the message. A cost of zero or less means there is
    // nothing to repair, and the branch below works out which reason to give.
    const int cost = item->getRepairCost();
    if (cost <= 0) {
        // The stack test comes before the gear test, so several stacked weapons would get the
        // plural line. Whatever is neither a stack of many nor gear is reported as not repairable
        // at all.
        if (isStackOfMany(*item)) {
            refuse("Those " + lowerName(*item) + " are already in mint condition.");
        } else if (isGear(*item)) {
            refuse(theName(*item, true) + " is already in perfect condition.");
        } else {
            refuse("You can't repair " + prefixedName(*item) + ".");
        }
        return;
    }
    if (!payCraft(cost)) {
        refuse("You can't afford to repair " + theName(*item, false) + ".");
        return;
    }
    // A broken item is mended too, or its full price could be taken again for nothing.
    item->setDamaged(false);
    item->setBroken(false);
    say(theName(*item, true) + " is repaired for " + std::to_string(cost) + " gold coins.");
    finishCraft();
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT);
    }
}

void TownAnimation::identifyItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    const int cost = item->getIdentifyCost();
    if (cost <= 0) {
        refuse(isStackOfMany(*item) ? "Those " + lowerName(*item) + " are already identified."
                                    : theName(*item, true) + " is already identified.");
        return;
    }
    if (!payCraft(cost)) {
        refuse("You can't afford to identify " + theName(*item, false) + ".");
        return;
    }
    // Taken before identification changes what the item is called; the message needs both the old
    // name and the new one.
    const std::string before = lowerName(*item);
    Magic::identifyItem(hero, item);
    say("You pay " + std::to_string(cost) + " gold coins and your " + before +
        " is identified as " + prefixedName(*item) + ".");
    // Follows the message and precedes the request to save, the same closing order as in the other
    // two crafts.
    finishCraft();
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT);
    }
}

void TownAnimation::enchantItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    const int cost = item->getEnchantCost();
    // Here a cost of zero or less marks an item that can't be enchanted, and it is turned away
    // before any gold moves.
    if (cost <= 0) {
        refuse(isStackOfMany(*item) ? "Those " + lowerName(*item) + " cannot be enchanted."
                                    : theName(*item, true) + " cannot be enchanted.");
        return;
    }
    if (!payCraft(cost)) {
        refuse("You can't afford to enchant " + theName(*item, false) + ".");
        return;
    }
    Magic::applyRandomEnchant(item);
    // An item the hero already knew is identified again, so its new enchantment is known as well.
    // An unidentified item stays that way, and the enchantment doesn't give it away.
    if (item->isIdentified()) {
        Magic::identifyItem(hero, item);
    }
    // Gear is announced by the name it has after the enchantment, so this must follow both calls
    // above; other items keep to a plain line with the price.
    say(isGear(*item)
            ? "You pay " + std::to_string(cost) + " gold coins and the item is enchanted to " +
                  prefixedName(*item) + "."
            : theName(*item, true) + " is enchanted for " + std::to_string(cost) + " gold coins.");
    finishCraft();
    // Raised for every successful enchantment, with no test of whether the item is worn or lies in
    // the pack.
    hero->processCreatureEvent(CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, hero.get(), 0));
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT);
    }
}

} // namespace quarn
