// The commands that keys, clicks and windows share: starting a talent, using a backpack item and
// casting the spell book's spell at a target or on the hero.

#include "animations/GameAnimation.h"

#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/TargetingCursor.h"
#include "creatures/Dialogue.h"
#include "creatures/Illusion.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Tome.h"
#include "equipment/Wand.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "states/ProcessInputState.h"

#include <string>

namespace quarn {

namespace {

using combatlog::refuse;
using combatlog::say;

// Clears the tip once its item may have been used up or the window it came from has closed.
void emptyLootTip() {
    if (const auto& tips = Singletons::lootTips) {
        tips->setItem(nullptr);
    }
}

// Returns the line to print, or null when nothing hinders the hero. The first match wins: a hero
// both blinded and confused reads about the blindness. The texts are literals, so the pointer
// stays valid after the return.
const char* talentHindrance(const Player& hero) {
    if (hero.isBlinded()) {
        return "You can't use talents while blinded.";
    }
    if (hero.isConfused()) {
        return "You can't use talents while confused.";
    }
    if (hero.isPolymorphed()) {
        return "You can't use talents while polymorphed.";
    }
    return nullptr;
}

// Polymorph and silence stop a cast only for a hero without the silent cast talent.
const char* castHindrance(const Player& hero) {
    if (hero.isBlinded()) {
        return "You can't cast spells while blinded.";
    }
    if (hero.isConfused()) {
        return "You can't cast spells while confused.";
    }
    if (hero.isPolymorphed() && !hero.isTalentKnown(Talents::SILENT_CAST)) {
        return "You can't cast spells while polymorphed.";
    }
    return nullptr;
}

} // namespace

// The talent's use radius decides what follows: above 1 it needs a target or a special step, at
// exactly 1 a direction, and below 1 only SILENT_MOVE can be started. No turn is ended here. The
// method prepares a cursor or a request, and the player's next input completes it.
void GameAnimation::useTalent(int talent, bool fromWindow) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (talent == 0 || !hero) {
        return;
    }
    if (const char* why = talentHindrance(*hero)) {
        refuse(why);
        // The window's own flag is checked because the toggle would open a window that is already
        // closed.
        if (fromWindow && talentWindowVisible) {
            toggleTalentWindow();
        }
        return;
    }
    if (hero->getEnergy() <= 0) {
        // The window stays open for when the hero has rested.
        refuse("You are too tired to use talents at the moment.");
        return;
    }
    // This may be null, so each use below tests it first.
    auto* requests = getInputRequests();
    const int radius = Talents::getUseRadius(hero, talent);
    // Does nothing for a talent started without the window, so a window open for another reason is
    // left alone.
    const auto closeWindow = [this, fromWindow] {
        if (fromWindow && talentWindowVisible) {
            toggleTalentWindow();
        }
    };
    if (radius > 1) {
        SoundDefines::playDefaultClickSound();
        switch (talent) {
        case Talents::DEADLY_THROW:
            // Opening the inventory closes the talent window.
            say("Select a thrown weapon for deadly throw:");
            // Returns rather than breaks, since the shared closeWindow call after the switch has
            // nothing left to close here.
            toggleInventory(InventoryAnimation::DEADLY_THROW);
            return;
        case Talents::QUICK_SHOT:
            say("Start quick shot by moving:");
            if (requests) {
                // Leaves the talent with the input state, which needs a direction from the player
                // before anything happens. No cursor is involved, unlike the other talents of this
                // range.
                requests->setTalent(Talents::QUICK_SHOT);
            }
            break;
        case Talents::HEROIC_CHARGE:
            // Checked before the cursor is set up, so a snared hero gets no target to choose. The
            // break still leads to closeWindow.
            if (Actions::isSnared(area, hero)) {
                refuse("You can't charge while snared.");
                break;
            }
            say("Select a target to charge at and press $7[Enter]$0:");
            getTargetingCursor()->setData(CHARGE_CURSOR, 0, 0, radius, talent, 0, nullptr);
            break;
        default:
            showAttackCursor(talent);
            break;
        }
        closeWindow();
    } else if (radius == 1) {
        SoundDefines::playDefaultClickSound();
        if (requests) {
            requests->setTalent(talent);
        }
        say("Select a direction to use " + Talents::getLowerCaseName(talent).value_or("") + " at:");
        closeWindow();
    } else if (talent == Talents::SILENT_MOVE) {
        SoundDefines::playDefaultClickSound();
        say("Select a direction to move silently at:");
        if (requests) {
            requests->setTalent(Talents::SILENT_MOVE);
        }
        // Reached with a radius below 1. Both branches only explain the refusal, and they leave
        // the talent window open for another choice.
        closeWindow();
    } else if (Talents::isActiveTalent(talent)) {
        refuse("You can't use that talent at the moment.");
    } else {
        refuse("You can't use passive talents.");
    }
}

// Scrolls and wands go to their own methods, which decide for themselves whether a turn passes.
// Everything else is used on the spot and takes the turn, even when Actions::useItem returns
// false.
void GameAnimation::useItem(const std::shared_ptr<Item>& item) {
    if (!item || !Singletons::player) {
        return;
    }
    if (std::dynamic_pointer_cast<Scroll>(item)) {
        readScroll(item);
    } else if (std::dynamic_pointer_cast<Wand>(item)) {
        zapWand(item);
    } else {
        const std::shared_ptr<Player> hero = Singletons::player;
        // A true result empties the tip, as the item is no longer there to describe. Otherwise the
        // tip is redrawn, because the item may have changed.
        if (Actions::useItem(area, hero, item)) {
            emptyLootTip();
        } else if (const auto& tips = Singletons::lootTips) {
            tips->refresh();
        }
        if (std::dynamic_pointer_cast<Tome>(item)) {
            // It may have taught a spell.
            getCastWindow()->setRepaint(true);
        }
        // Mode 0 closes the inventory.
        toggleInventory(0);
        // A potion may change how the hero looks.
        repaintHeroColumn();
        // A coin flip or one bite of a stack leaves the item but still takes the turn.
        if (auto* requests = getInputRequests()) {
            requests->skip();
        }
    }
}

// Expects a Scroll and a living Singletons::player; useItem has checked both. Only a scroll that
// the hero casts on himself can end the turn here. The other kinds set up the targeting cursor
// with the scroll and wait for the player's choice.
void GameAnimation::readScroll(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto scroll = std::dynamic_pointer_cast<Scroll>(item);
    if (!hero->isTalentKnown(Talents::LITERACY_COMMON)) {
        refuse("You can't seem to figure out what to do with the scroll.");
        return;
    }
    const int effect = scroll->getEffect();
    const std::string name = scroll->getLowerCaseName().value_or("scroll");
    // The kinds are tried in this order, so an effect that can go at any target is aimed with the
    // cursor even if a later test would also accept it.
    if (Scrolls::canBeCastOnMapTilesOnly(effect) || Scrolls::canBeCastOnAnyTarget(effect)) {
        getTargetingCursor()->setData(SCROLL_CURSOR, 0, 0, Actions::MAX_CAST_RADIUS, 0, 0, scroll);
        SoundDefines::playDefaultClickSound();
        say(std::string(Scrolls::canBeCastOnAnyTarget(effect) ? "Select a target or item to cast a "
                                                              : "Select a target to cast a ") +
            name + " at and press $7[Enter]$0:");
        toggleInventory(0);
        emptyLootTip();
    } else if (Scrolls::mustBeAutoSelfCast(effect)) {
        // The turn is spent only if the cast took place, but the inventory closes either way.
        if (Actions::selfCastScroll(area, hero, scroll)) {
            if (auto* requests = getInputRequests()) {
                requests->skip();
            }
        }
        toggleInventory(0);
        emptyLootTip();
    } else if (Scrolls::mustBeAutoItemCast(effect)) {
        SoundDefines::playDefaultClickSound();
        // The cursor stays hidden; it only remembers the scroll for the item picked next.
        getTargetingCursor()->setData(SCROLL_CURSOR, 0, 0, 0, 0, 0, scroll);
        cursor->setVisible(false);
        say("Select an item to cast a " + name + " on and press $7[Enter]$0:");
        toggleInventory(InventoryAnimation::SELECT_ITEM);
    }
}

// Follows the same three ways as readScroll, but two wands cast on the hero are handled by name:
// one opens the spell book, the other a dialogue. Like readScroll, it relies on useItem for a
// valid hero and a Wand.
void GameAnimation::zapWand(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto wand = std::dynamic_pointer_cast<Wand>(item);
    const auto& keys = Singletons::keyConfig;
    // The heritage replaces literacy for wands; readScroll makes no such exception. Without a key
    // configuration, literacy alone counts.
    if (!hero->isTalentKnown(Talents::LITERACY_COMMON) &&
        !(keys && keys->getHeritage(RewardDefines::BLISSFUL_IGNORANCE))) {
        refuse("You can't seem to figure out what to do with the wand.");
        return;
    }
    // Tested before the effect is looked at, so an empty wand opens neither a cursor nor a window.
    if (wand->getCharges() <= 0) {
        refuse("You can't zap with a depleted wand.");
        return;
    }
    SoundDefines::playDefaultClickSound();
    const int effect = wand->getEffect();
    const std::string name = wand->getLowerCaseName().value_or("wand");
    if (Wands::canBeCastOnMapTilesOnly(effect) || Wands::canBeCastOnAnyTarget(effect)) {
        getTargetingCursor()->setData(WAND_CURSOR, 0, 0, Actions::MAX_CAST_RADIUS, 0, 0, wand);
        say(std::string(Wands::canBeCastOnAnyTarget(effect) ? "Select a target or item to zap a "
                                                            : "Select a target to zap a ") +
            name + " at and press $7[Enter]$0:");
        toggleInventory(0);
        emptyLootTip();
    } else if (Wands::mustBeAutoSelfCast(effect)) {
        if (effect == Wands::CHANNELING) {
            // With no known spell there would be nothing to choose in the book, so it is not
            // opened.
            if (hero->getKnownSpells().getKnown() > 0) {
                say("Select a spell to channel through the wand.");
                hero->setChanneler(wand);
                // The argument has to be false. With true, toggleCastWindow would clear the
                // channeler set just above and print that the action was cancelled.
                toggleCastWindow(false);
            } else {
                refuse("You can't seem to be able to use that at the moment.");
            }
        } else if (effect == Wands::WISHING) {
            say("As you begin to handle " + wand->getTheName(false).value_or("the wand") +
                " you are interrupted.");
            hero->setWandKnown(effect, true);
            toggleInventory(0);
            emptyLootTip();
            const auto& genie = Illusion::EVIL_GENIE();
            if (const auto& pack = genie->getItemArray()) {
                // Emptied first, so that the genie carries this wand and nothing from an earlier
                // meeting.
                pack->removeAllItems();
                pack->addItem(wand, false);
            }
            // Three finished wishes outrank a wish still marked by the challenge; a hero with
            // neither gets the introduction. The entry must be set before showDialogue opens the
            // conversation.
            const char* entry = hero->hasWishedThrice()                 ? "three_wishes"
                                : hero->getChallenge(Player::WISH_MASK) ? "wait_for_wish"
                                                                        : "intro";
            if (const auto& talk = genie->getDialogue()) {
                talk->setEntry(std::string(entry));
            }
            // The genie's answers decide what the wand does and whether a turn passes.
            showDialogue(genie);
        }
    } else if (Wands::mustBeAutoItemCast(effect)) {
        // A cast radius of 0 goes with the hidden cursor: the target is picked in the inventory,
        // not on the map.
        getTargetingCursor()->setData(WAND_CURSOR, 0, 0, 0, 0, 0, wand);
        cursor->setVisible(false);
        say("Select an item to zap a " + name + " on and press $7[Enter]$0:");
        toggleInventory(InventoryAnimation::SELECT_ITEM);
    }
}

// Aims the spell selected in the book and leaves the cast itself to the cursor, except for an
// amulet spell that works on the hero at once. The arcane tab draws on the worn amulet, the other
// tabs on the hero's own spells.
void GameAnimation::castSpellAt(bool fromWindow) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    if (const char* why = castHindrance(*hero)) {
        refuse(why);
        if (fromWindow && castWindowVisible) {
            // Passing true also gives up a channeling in progress, since a hindered hero cannot go
            // on with it.
            toggleCastWindow(true);
        }
        return;
    }
    const auto& book = getCastWindow();
    if (book->getSchool() == CastWindowAnimation::ARCANE_TAB) {
        // Returns with the book still open, so the player can turn to another school and keep the
        // wand ready.
        if (hero->isChanneling()) {
            refuse("You can't channel arcane spells through the wand.");
            return;
        }
        const int effect = book->getArcaneSpell();
        // Null without equipment, with an empty slot, or with something in the slot that is not an
        // Amulet; the test below covers all three.
        const auto amulet = std::dynamic_pointer_cast<Amulet>(
            hero->getEquipment() ? hero->getEquipment()->getItem(Equipment::AMULET) : nullptr);
        // An empty tab casts nothing: the book closes below, as it does over an empty school.
        if (effect > 0 && amulet) {
            const std::string name = Amulets::getLowerCaseSpellName(effect).value_or("");
            // The cooldown comes before the choice of target, so a spell that is not ready never
            // shows a cursor. The refusal then falls through to the closing of the book.
            if (amulet->getCooldown() > 0) {
                refuse("The spell is on a cooldown with " + std::to_string(amulet->getCooldown()) +
                       " turns remaining.");
            } else if (Amulets::canBeCastOnMapTilesOnly(effect) ||
                       Amulets::canBeCastOnAnyTarget(effect)) {
                getTargetingCursor()->setData(AMULET_CURSOR, 0, 0, Actions::MAX_CAST_RADIUS, 0, 0,
                                              amulet);
                say(std::string(Amulets::canBeCastOnAnyTarget(effect)
                                    ? "Select a target or item to cast "
                                    : "Select a target to cast ") +
                    name + " at and press $7[Enter]$0:");
                SoundDefines::playDefaultClickSound();
            } else if (Amulets::mustBeAutoSelfCast(effect)) {
                // The turn ends only when the cast succeeded. This is the one branch of the method
                // that can end it.
                if (Actions::selfCastAmulet(area, hero, amulet)) {
                    if (auto* requests = getInputRequests()) {
                        requests->skip();
                    }
                }
            } else if (Amulets::mustBeAutoItemCast(effect)) {
                SoundDefines::playDefaultClickSound();
                getTargetingCursor()->setData(AMULET_CURSOR, 0, 0, 0, 0, 0, amulet);
                cursor->setVisible(false);
                say("Select an item to cast " + name + " on and press $7[Enter]$0:");
                // Opening the inventory closes the spell book.
                toggleInventory(InventoryAnimation::SELECT_ITEM);
                return;
            }
        }
    } else if (const int spell = book->getSpell(); spell > 0) {
        if (Spells::canBeCastOnMapTilesOnly(spell) || Spells::canBeCastOnAnyTarget(spell)) {
            const auto& pack = hero->getItemArray();
            // A hero without a pack counts as having no gem. Checking here spares the player from
            // choosing a target in vain.
            if (spell == Spells::RELEASE_SOUL && !(pack && pack->contains("Soul Gem"))) {
                refuse("You can't cast release soul without a soul gem.");
            } else {
                getTargetingCursor()->setData(CAST_CURSOR, 0, 0, hero->getCastRadius(), 0, spell,
                                              nullptr);
                say(std::string(Spells::canBeCastOnAnyTarget(spell)
                                    ? "Select a target or item to cast "
                                    : "Select a target to cast ") +
                    Spells::getLowerCaseName(spell).value_or("") + " at and press $7[Enter]$0:");
                SoundDefines::playDefaultClickSound();
            }
        }
    }
    // False keeps the channeling wand set, because the player still has to choose the target for
    // the spell.
    if (fromWindow && castWindowVisible) {
        toggleCastWindow(false);
    }
}

// Casts on the hero at once, without a cursor. The book's tab picks the source as in castSpellAt,
// and both sources report success through the same flag, so the turn is ended in one place.
void GameAnimation::selfCastSpell(bool fromWindow) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    if (const char* why = castHindrance(*hero)) {
        refuse(why);
        if (fromWindow && castWindowVisible) {
            toggleCastWindow(true);
        }
        return;
    }
    auto* requests = getInputRequests();
    const auto& book = getCastWindow();
    bool cast = false;
    if (book->getSchool() == CastWindowAnimation::ARCANE_TAB) {
        const auto amulet = std::dynamic_pointer_cast<Amulet>(
            hero->getEquipment() ? hero->getEquipment()->getItem(Equipment::AMULET) : nullptr);
        // The amulet is asked to cast only when a spell is selected and an amulet is worn;
        // otherwise the flag stays false and no turn passes.
        cast = book->getArcaneSpell() > 0 && amulet && Actions::selfCastAmulet(area, hero, amulet);
    } else if (const int spell = book->getSpell(); spell > 0) {
        cast = Actions::selfCast(area, hero, spell);
    }
    // A failed cast costs no turn, yet the book closes below all the same.
    if (cast && requests) {
        requests->skip();
    }
    if (fromWindow && castWindowVisible) {
        toggleCastWindow(false);
    }
}

} // namespace quarn
