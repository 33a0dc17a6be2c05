// The scrolls read on an item of the reader's pack: blessing, dispel, enchanting, identify and
// recharging.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "gfx/Sequencer.h"
#include "knowledge/Scrolls.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <memory>
#include <mutex>
#include <string>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::text;

namespace {

// Taken from the reader's belongings and named as destroyed; the debug line when the reader
// does not hold it.
void destroyItem(const char* where, const std::shared_ptr<Creature>& reader,
                 const std::shared_ptr<Scroll>& scroll, const std::shared_ptr<Item>& item) {
    // The destroyed line prints only after removeItem reports success, so an item the reader does
    // not hold is never named as destroyed.
    if (reader->removeItem(item)) {
        Magic::printItemIsDestroyedBy(reader, item, scroll);
        return;
    }
    Debugger::println(std::string("Magic.") + where + " failed to remove " +
                          text(item->toString()) + " from " + reader->toString(),
                      Debugger::ERROR);
}

// Asked only in the last step of a blessing. Curses and damage are lifted from other kinds of item
// as well, but only these three can become blessed by that route.
bool takesBlessing(const Item& item) {
    return dynamic_cast<const Weapon*>(&item) || dynamic_cast<const Armour*>(&item) ||
           dynamic_cast<const Shield*>(&item);
}

// The divine light, then whole, clean and blessed.
void hallow(const std::shared_ptr<Creature>& reader, const std::shared_ptr<Item>& item) {
    // Printed before the flags change, so the item is named in its old state. The curse is cleared
    // before the blessing is set, so the item does not end up with both flags.
    Magic::printRadiatesDivineLight(reader, item);
    item->setDamaged(false);
    item->setCursed(false);
    item->setBlessed(true);
}

} // namespace

// Entry point for a scroll read on an item: it announces the reading, shows the effect, then
// passes the same three objects to the one handler that matches the scroll's effect.
void Magic::handleScrollHitOnItem(const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll,
                                  const std::shared_ptr<Item>& item) {
    if (!reader || !scroll || !item) {
        return;
    }
    // Held until the method returns, so the handler and learnScroll run under the scene lock as
    // well.
    std::lock_guard scene(Sequencer::sceneLock());
    if (isHero(reader)) {
        say("You cast " + text(scroll->getTheName(false)) + " on " +
            text(item->getPrefixedName(false)) + ".");
    }
    // Drawn on the reader's own cell, since the item lies in the pack and has no place on the
    // level.
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showScrollEffect(scroll, reader->getX(), reader->getY());
    }
    switch (scroll->getEffect()) {
    case Scrolls::BLESSING:
        handleBlessingScroll(reader, scroll, item);
        break;
    case Scrolls::DISPEL:
        handleDispelScroll(reader, scroll, item);
        break;
    case Scrolls::ENCHANTING:
        handleEnchantingScroll(reader, scroll, item);
        break;
    case Scrolls::IDENTIFY:
        handleIdentifyScroll(reader, scroll, item);
        break;
    case Scrolls::RECHARGING:
        handleRechargingScroll(reader, scroll, item);
        break;
    default:
        Debugger::println("Magic.handleScrollHitOnItem is trying to handle " +
                              text(scroll->getPrefixedName(false)) + " even when it shouldn't!",
                          Debugger::ERROR);
        break;
    }
    // Reached from each case, including the default and readings that had no effect. It runs after
    // the handler, so the handler's lines are printed before the scroll is learned.
    learnScroll(reader, scroll);
}

// The tests form an ordered chain and one reading does one step. A cursed, damaged sword that is
// neither dispellable nor decursable needs three scrolls: the first lifts the curse, the second
// repairs it, the third blesses it.
void Magic::handleBlessingScroll(const std::shared_ptr<Creature>& reader,
                                 const std::shared_ptr<Scroll>& scroll,
                                 const std::shared_ptr<Item>& item) {
    if (!reader || !scroll || !item) {
        return;
    }
    if (item->isDispellable() || item->isDecursable()) {
        destroyItem("handleBlessingScroll", reader, scroll, item);
    } else if (item->isCursed()) {
        item->setCursed(false);
        // Both flags are set before the line is printed, so the item is named as uncursed and
        // identified.
        item->setIdentified(true);
        printItemIsNoLongerCursed(reader, item);
    } else if (item->isDamaged()) {
        // Named while still damaged.
        printShinesAndRepairsItself(reader, item);
        item->setDamaged(false);
    } else if (!item->isBlessed() && takesBlessing(*item)) {
        printRadiatesDivineLight(reader, item);
        item->setBlessed(true);
    } else {
        printScrollHasNoEffect(reader, item, scroll);
    }
}

// Destroys dispellable items and strips a blessing from others. Unlike the blessing scroll it does
// not destroy an item that is merely decursable, and it leaves curses and damage alone.
void Magic::handleDispelScroll(const std::shared_ptr<Creature>& reader,
                               const std::shared_ptr<Scroll>& scroll,
                               const std::shared_ptr<Item>& item) {
    if (!reader || !scroll || !item) {
        return;
    }
    if (item->isDispellable()) {
        destroyItem("handleDispelScroll", reader, scroll, item);
    } else if (item->isBlessed()) {
        item->setBlessed(false);
        item->setIdentified(true);
        printItemIsNoLongerBlessed(reader, item);
    } else {
        printScrollHasNoEffect(reader, item, scroll);
    }
}

void Magic::handleEnchantingScroll(const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll,
                                   const std::shared_ptr<Item>& item) {
    if (!reader || !scroll || !item) {
        return;
    }
    // The raw pointer views the object that item owns, so it stays valid for the whole call. A
    // cost of zero or less marks an item that cannot be enchanted, even if its type is
    // Enchantable.
    auto* enchantable = dynamic_cast<Enchantable*>(item.get());
    if (!enchantable || item->getEnchantCost() <= 0) {
        printScrollHasNoEffect(reader, item, scroll);
        return;
    }
    // Tested before the blessed branch and returns, so a cursed scroll never reaches enchantItem.
    // The enchantment drops to 0 whatever it was.
    if (scroll->isCursed()) {
        say(text(item->getTheName(true)) + " glows black for a moment.");
        item->setBlessed(false);
        item->setCursed(true);
        enchantable->setEnchant(0);
        return;
    }
    // An item already blessed skips hallow, and with it the repair that hallow brings.
    if (scroll->isBlessed() && !item->isBlessed()) {
        hallow(reader, item);
    }
    enchantItem(reader, item, scroll->isBlessed());
}

void Magic::handleIdentifyScroll(const std::shared_ptr<Creature>& reader,
                                 const std::shared_ptr<Scroll>& scroll,
                                 const std::shared_ptr<Item>& item) {
    if (item->isIdentified()) {
        printScrollHasNoEffect(reader, item, scroll);
        return;
    }
    // Copied before identifyItem runs, because the message needs the old name next to the new one.
    const std::string before = text(item->getTheName(false));
    identifyItem(reader, item);
    if (isHero(reader)) {
        say("You have identified " + before + " as " + text(item->getPrefixedName(false)) + ".");
    }
}

void Magic::handleRechargingScroll(const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll,
                                   const std::shared_ptr<Item>& item) {
    if (!reader || !scroll || !item) {
        return;
    }
    // Comes before the wand test, so a cursed scroll shatters whatever item it is read on, not
    // just wands.
    if (scroll->isCursed()) {
        // removeItem must stay on the left: with isHero first, other readers would keep the item.
        // The item can still be named afterwards because the caller's pointer keeps it alive.
        if (reader->removeItem(item) && isHero(reader)) {
            say(text(item->getTheName(true)) + " shimmers brightly before shattering to pieces.");
        }
        return;
    }
    const auto wand = std::dynamic_pointer_cast<Wand>(item);
    if (!wand) {
        printScrollHasNoEffect(reader, item, scroll);
        return;
    }
    if (scroll->isBlessed() && !wand->isBlessed()) {
        hallow(reader, wand);
    }
    // At least one step of recharging is passed on: mastery 0 gives 1, mastery 3 gives 3.
    wand->recharge(reader, scroll->getMastery() > 0 ? scroll->getMastery() : 1);
}

} // namespace quarn
