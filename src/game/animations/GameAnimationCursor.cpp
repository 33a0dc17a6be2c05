// The dungeon view's targeting cursor: opening it for the wielded weapon, confirming it with the
// rule of its kind, turning it to an item of the pack, and where it stands against the health
// bar.

#include "animations/GameAnimation.h"

#include "animations/CastAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/InventoryAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/TargetingCursor.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "gfx/animations/ImageAnimation.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Magic.h"
#include "states/ProcessInputState.h"

#include <cstdlib>
#include <string>

namespace quarn {

namespace {

using combatlog::refuse;
using combatlog::say;

// Whether the rule filled the flight record of that animation for this action.
bool isPrepared(const std::shared_ptr<Animation>& animation) {
    // A source is the mark of a filled record. The casts try one kind after another, and a
    // matching kind answers at once, so an animation whose source is null counts as unprepared.
    if (auto move = std::dynamic_pointer_cast<MoveAnimation>(animation)) {
        return move->getSource() != nullptr;
    }
    if (auto cast = std::dynamic_pointer_cast<CastAnimation>(animation)) {
        return cast->getSource() != nullptr;
    }
    if (auto thrown = std::dynamic_pointer_cast<ThrowAnimation>(animation)) {
        return thrown->getSource() != nullptr;
    }
    if (auto shot = std::dynamic_pointer_cast<ShootAnimation>(animation)) {
        return shot->getSource() != nullptr;
    }
    // A null pointer fails all four casts and ends here too, so startOrSkip treats it as nothing
    // to play.
    return false;
}

// Gives only the wording for the prompt in showAttackCursor: MULTI_SHOT reads "Select a target to
// shoot multi shot at", and a talent without its own case reads plain "shoot".
const char* shotVerb(int talent) {
    switch (talent) {
    case Talents::AIMED_SHOT:
        return "shoot aimed shot";
    case Talents::MULTI_SHOT:
        return "shoot multi shot";
    case Talents::STEADY_SHOT:
        return "shoot steady shot";
    default:
        return "shoot";
    }
}

} // namespace

// Made on first use and kept from then on. Code that reads the cursor member directly must have
// called this first or have checked isCursorVisible.
const std::shared_ptr<TargetingCursor>& GameAnimation::getTargetingCursor() {
    if (!cursor) {
        cursor = std::make_shared<TargetingCursor>(this);
        // Below everything else the view draws over the level.
        if (cursor->getImage()) {
            addChild(cursor->getImage(), 0);
        }
    }
    return cursor;
}

// Asking does not create the cursor. A true answer also proves that the pointer is set, which the
// callers rely on when they dereference it.
bool GameAnimation::isCursorVisible() const {
    return cursor && cursor->isVisible();
}

void GameAnimation::clearCursor() {
    // The getter comes first because it makes the cursor if there is none; the next line then uses
    // the member unchecked.
    getTargetingCursor()->clearData();
    cursor->clearLastTarget();
}

bool GameAnimation::isCursorUnderHealthBar() const {
    // Only the nine columns from -4 to 4 around the middle of the view count.
    if (!isCursorVisible() || std::abs(cursor->getLocationX()) >= 5) {
        return false;
    }
    // Cells are counted from the middle of the view, negative upwards. With a height of 480 and
    // tiles 32 high, say, cell -4 gives 240 - 128 = 112, which is under the limit of 120, while
    // cell -3 gives 144 and is not.
    const int row = getHeight() / 2 + cursor->getLocationY() * ImageDefines::TILE_HEIGHT;
    return row < (ImageDefines::isHighResolution() ? 180 : 120);
}

// Call this only after the rule has run, since the rule fills the record tested here. A rule may
// succeed without leaving a flight to show; the input request is then skipped instead of an
// animation being started.
void GameAnimation::startOrSkip(const std::shared_ptr<Animation>& prepared,
                                void (GameAnimation::*start)()) {
    if (isPrepared(prepared)) {
        (this->*start)();
    } else if (auto* requests = getInputRequests()) {
        requests->skip();
    }
}

void GameAnimation::finishCursorAction() {
    // A copy of the pointer, so the hero outlives the whole action even if a rule replaces the
    // singleton.
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !isCursorVisible()) {
        return;
    }
    const auto& c = *cursor;
    const int x = c.getAbsoluteX();
    const int y = c.getAbsoluteY();
    // Remembered before the rule runs, so a refused target is kept as well; clearCursor is what
    // forgets it.
    cursor->setLastTarget(Target(area, x, y));
    const bool ownCell = x == hero->getX() && y == hero->getY();
    auto* requests = getInputRequests();
    // For actions that have no flight to play.
    const auto skip = [requests] {
        if (requests) {
            requests->skip();
        }
    };
    // In the cases below the rule acts first and its result decides what follows. Where it returns
    // false, no animation is started and no request is skipped.
    switch (c.getType()) {
    case ATTACK_CURSOR:
        if (ownCell) {
            refuse("You can't attack yourself.");
        } else if (Actions::attackAt(area, hero, x, y, c.getTalent())) {
            skip();
        } else {
            refuse("You can't attack empty spaces.");
        }
        break;
    case CHARGE_CURSOR:
        if (Actions::chargeAt(area, hero, x, y)) {
            repaintHeroColumn();
            startOrSkip(moveAnimation, &GameAnimation::startChargeAnimation);
        }
        break;
    case SHOOT_CURSOR:
        if (Actions::shootAt(area, hero, x, y, c.getTalent())) {
            repaintHeroColumn();
            // The first shot speaks for all of them: a rule that fills only later entries of the
            // array would have its flight skipped.
            startOrSkip(shootAnimations[0], &GameAnimation::startShootAnimation);
        }
        break;
    case THROW_CURSOR:
        // Thrown at the hero's own feet, the item is simply laid down.
        if (ownCell) {
            dropItem(c.getItem());
        } else if (Actions::throwAt(area, hero, x, y, c.getItem(), c.getTalent())) {
            repaintHeroColumn();
            startOrSkip(throwAnimation, &GameAnimation::startThrowAnimation);
        } else {
            repaintHeroColumn();
        }
        break;
    case CAST_CURSOR:
        // A spell aimed at the hero's own cell is cast on the hero, as from the cast window.
        if (ownCell) {
            selfCastSpell(false);
        } else if (Actions::castSpellAt(area, hero, x, y, c.getSpell())) {
            startOrSkip(castAnimation, &GameAnimation::startCastAnimation);
        }
        break;
    case LOOK_CURSOR:
        // The look has no result to test, so the skip follows in every case.
        Actions::lookAt(area, x, y);
        skip();
        break;
    case SCROLL_CURSOR: {
        auto scroll = std::dynamic_pointer_cast<Scroll>(c.getItem());
        if (ownCell) {
            if (Actions::selfCastScroll(area, hero, scroll)) {
                skip();
            }
        } else if (Actions::castScrollAt(area, hero, scroll, x, y)) {
            startOrSkip(castAnimation, &GameAnimation::startCastAnimation);
        }
        break;
    }
    case AMULET_CURSOR: {
        auto amulet = std::dynamic_pointer_cast<Amulet>(c.getItem());
        // The cast window still shows the arcane tab, so its spell goes to the hero.
        if (ownCell) {
            selfCastSpell(false);
        } else if (Actions::castAmuletAt(area, hero, amulet, x, y)) {
            startOrSkip(castAnimation, &GameAnimation::startCastAnimation);
        }
        break;
    }
    case WAND_CURSOR: {
        auto wand = std::dynamic_pointer_cast<Wand>(c.getItem());
        // The hero's own cell gets no separate path here; the rule receives it like any other
        // target.
        if (Actions::zapWandAt(area, hero, wand, x, y)) {
            startOrSkip(castAnimation, &GameAnimation::startCastAnimation);
        }
        break;
    }
    case FOCUS_CURSOR:
        if (Actions::focusAt(area, hero, x, y)) {
            skip();
        }
        break;
    default:
        break;
    }
    // Must stay last, because the cases read talent, spell and item through the cursor. It also
    // runs after a refusal, so the player has to open the cursor again to retry.
    cursor->clearData();
}

void GameAnimation::showAttackCursor(int talent) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    // The hero's attack radius selects the kind of cursor. The radius constants serve as case
    // labels, so they must keep different values.
    switch (hero->getAttackRadius(true)) {
    case Actions::MAX_ATTACK_RADIUS:
        say("Select a target to attack at and press $7[Enter]$0:");
        getTargetingCursor()->setData(ATTACK_CURSOR, 0, 0, Actions::MAX_ATTACK_RADIUS, talent, 0,
                                      nullptr);
        break;
    case Actions::MAX_SHOOT_RADIUS: {
        // Without equipment, or with something other than a weapon in the main hand, this is null;
        // the rearming check is then passed over and the cursor opens.
        auto weapon = std::dynamic_pointer_cast<Weapon>(
            hero->getEquipment() ? hero->getEquipment()->getMainHandItem() : nullptr);
        if (weapon && weapon->isSlowed()) {
            refuse("You can't shoot with that before rearming.");
            break;
        }
        say(std::string("Select a target to ") + shotVerb(talent) + " at and press $7[Enter]$0:");
        getTargetingCursor()->setData(SHOOT_CURSOR, 0, 0, Actions::MAX_SHOOT_RADIUS, talent, 0,
                                      nullptr);
        break;
    }
    case Actions::MAX_THROW_RADIUS:
        throwItem(hero->getEquipment() ? hero->getEquipment()->getMainHandItem() : nullptr);
        break;
    default:
        break;
    }
}

void GameAnimation::deadlyThrow(const std::shared_ptr<Item>& item) {
    const auto* weapon = dynamic_cast<const Weapon*>(item.get());
    // The cast above is harmless for a null item, as it just yields null. Being throwable is not
    // enough: the item must also be a weapon of the thrown kind.
    if (!item || !item->isThrowable() || !weapon || !weapon->isThrown()) {
        refuse("You can't use deadly throw with that.");
        return;
    }
    // Item and talent wait in the cursor until finishCursorAction hands both to throwAt.
    getTargetingCursor()->setData(THROW_CURSOR, 0, 0, Actions::MAX_THROW_RADIUS,
                                  Talents::DEADLY_THROW, 0, item);
    SoundDefines::playDefaultClickSound();
    say("Select a target to throw " + item->getPrefixedName(false).value_or("item") +
        " at and press $7[Enter]$0:");
    toggleInventory(0);
}

// True means that the choice has moved to the inventory; on false the cursor is left as it was.
bool GameAnimation::turnCursorToItemTarget() {
    if (!isCursorVisible()) {
        return false;
    }
    bool forItems = false;
    if (cursor->getType() == CAST_CURSOR) {
        const int spell = cursor->getSpell();
        forItems = spell == Spells::DISPEL_MAGIC || spell == Spells::REMOVE_CURSE ||
                   spell == Spells::RELEASE_SOUL;
    } else if (cursor->getType() == SCROLL_CURSOR) {
        const auto scroll = std::dynamic_pointer_cast<Scroll>(cursor->getItem());
        forItems = scroll && (scroll->getEffect() == Scrolls::BLESSING ||
                              scroll->getEffect() == Scrolls::DISPEL);
    }
    if (!forItems) {
        return false;
    }
    // The cursor keeps its spell or scroll for the item picked in the inventory.
    toggleInventory(InventoryAnimation::SELECT_ITEM);
    // Hidden, not cleared: finishCursorAction now returns early, while castSpellOrItemAtItem can
    // still read the spell or scroll.
    cursor->setVisible(false);
    return true;
}

void GameAnimation::castSpellOrItemAtItem(const std::shared_ptr<Item>& item) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !item) {
        return;
    }
    const auto& target = getTargetingCursor();
    // Holds its own share of the item, so it stays valid after the cursor's data is cleared.
    const std::shared_ptr<Item> held = target->getItem();
    if (const auto scroll = std::dynamic_pointer_cast<Scroll>(held)) {
        // Compares the objects, not their kind, so a second scroll of the same effect is a valid
        // target. This refusal ends no turn.
        if (scroll == item) {
            refuse("You can't cast a scroll on itself, nice try though!");
        } else {
            Magic::handleScrollHitOnItem(hero, scroll, item);
            if (const auto& pack = hero->getItemArray()) {
                // The scroll is used up once its effect has been handled; the amulet below is not
                // removed here.
                pack->removeItem(scroll);
            }
            endHeroTurn();
        }
    } else if (const auto amulet = std::dynamic_pointer_cast<Amulet>(held)) {
        Magic::handleAmuletHitOnItem(area, hero, amulet, item);
        endHeroTurn();
    } else if (!held && target->getSpell() > 0) {
        // Reached only when the cursor holds no item. Here the rule decides whether the turn is
        // spent, whereas a scroll or amulet that gets used always ends it.
        if (Actions::selfCastOnItem(hero, item, target->getSpell())) {
            endHeroTurn();
        }
    }
    // Done after a refusal too, so the same cursor data cannot serve a second pick.
    target->clearData();
    toggleInventory(0);
}

} // namespace quarn
