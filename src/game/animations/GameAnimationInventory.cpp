// The view's two item windows: the loot grid under the level and the hero's inventory, which
// slides in from the right edge, and the inventory's mode, which tells what a pick means.

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/WindowSlide.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "gfx/MutatorEvent.h"
#include "gfx/mutators/LocationMutator.h"

namespace quarn {

namespace {

bool tradeMode(int mode) {
    return mode == InventoryAnimation::BUY_ITEM || mode == InventoryAnimation::SELL_ITEM;
}

} // namespace

void GameAnimation::buildItemWindows() {
    const int h = getHeight();
    // The loot grid places items apart from where their own container keeps them, and grows
    // from its top centre when it opens.
    lootAnimation = std::make_shared<ItemArrayAnimation>(12, 3, true, STR_LOOT_ITEM);
    lootAnimation->setLocation((getWidth() - lootAnimation->getWidth()) / 2,
                               h - lootAnimation->getHeight() - getVerticalWindowOffset());
    lootAnimation->setDragEnabled(true);
    lootAnimation->setPivot(0.5, 0.0);
    lootAnimation->setScale(0.0);

    // The inventory rests just beyond the right edge, shown, until it slides in.
    inventoryAnimation = std::make_shared<InventoryAnimation>(7, 7);
    inventoryAnimation->setLocation(getWidth(), getInventoryRestY());
    inventoryAnimation->setVisible(true);
    inventoryMover = std::make_unique<LocationMutator>(inventoryAnimation.get(), this);
}

std::vector<std::shared_ptr<Animation>> GameAnimation::getChildAnimations() {
    // In drawing order: the dialogue window over every other window.
    return {talentWindow,  castWindow,         actionBar,
            lootAnimation, inventoryAnimation, dialogueAnimation};
}

int GameAnimation::getInventoryRestX() const {
    return getWidth() / 2 + getMinimumWindowWidth() / 2 - inventoryAnimation->getWidth() -
           getHorizontalWindowOffset();
}

int GameAnimation::getInventoryRestY() const {
    return getHeight() - inventoryAnimation->getHeight() - getVerticalWindowOffset();
}

int GameAnimation::getInventoryMode() const {
    return inventoryAnimation->getMode();
}

void GameAnimation::clearMouseCursors() {
    lootAnimation->clearMouseCursor();
    inventoryAnimation->clearMouseCursor();
}

void GameAnimation::toggleInventory(int mode) {
    // Closing a closed inventory would replay the sound and the slide.
    if (mode == 0 && !inventoryVisible) {
        return;
    }
    // Leaving a trade for another use of the inventory ends the trade; mode 0 leaves the
    // merchant's window up.
    if (tradeMode(inventoryAnimation->getMode()) && mode != 0 && !tradeMode(mode)) {
        hideLootAnimation();
    }
    if (mode != 0) {
        if (talentWindowVisible) {
            toggleTalentWindow();
        } else if (castWindowVisible) {
            toggleCastWindow(true);
        }
    }
    if (const auto& hero = Singletons::player; hero && hero->getItemArray()) {
        inventoryAnimation->setItemArray(hero->getItemArray());
    }
    const int restX = getInventoryRestX();
    const int restY = getInventoryRestY();
    inventoryMover->stop();
    inventoryMover->clearKeyFrames();
    inventoryAnimation->setVisible(true);
    const auto& tips = Singletons::lootTips;
    if (inventoryVisible) {
        const int current = inventoryAnimation->getMode();
        const bool repeat = mode == current && (mode == InventoryAnimation::EQUIP_ITEM ||
                                                mode == InventoryAnimation::DROP_ITEM ||
                                                mode == InventoryAnimation::THROW_ITEM);
        if (mode == 0 || repeat ||
            (mode == InventoryAnimation::EQUIP_ITEM &&
             current == InventoryAnimation::UNEQUIP_ITEM)) {
            SoundDefines::playManagedSound(HIDE_WINDOW_SOUND);
            inventoryAnimation->setMode(0);
            inventoryMover->addKeyFrame(
                LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, getWidth(), restY));
            inventoryVisible = false;
            inventoryMover->start();
            if (tips) {
                if (lootWindowVisible) {
                    tips->setItem(lootAnimation->getItem());
                } else {
                    tips->hide();
                }
            }
        } else {
            // Handing the focus between the trade windows is silent; Tab plays its own cue.
            if (!tradeMode(mode)) {
                SoundDefines::playDefaultClickSound();
            }
            inventoryAnimation->setMode(mode);
            // The slide was stopped above: one still under way goes on from where the window
            // stands, or the window would stay half beyond the edge.
            WindowSlide::carryOn(*inventoryMover, *inventoryAnimation, restX, restY, SLIDE_TIME);
        }
    } else {
        SoundDefines::playManagedSound(SHOW_WINDOW_SOUND);
        inventoryMover->addKeyFrame(
            LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, restX, restY));
        inventoryAnimation->setMode(mode);
        inventoryVisible = true;
        inventoryMover->start();
        if (tips) {
            if (!lootWindowVisible || lootAnimation->getScaleX() < 1.0) {
                tips->setItem(inventoryAnimation->getItem());
                tips->show();
            } else {
                tips->setItem(lootAnimation->getItem());
            }
        }
        if (mode == InventoryAnimation::EQUIP_ITEM) {
            showTutorial(TutorialDefines::EQUIP_BUTTONS_2);
        }
    }
    // The side of a trade without the focus is dimmed.
    if (mode == InventoryAnimation::BUY_ITEM) {
        inventoryAnimation->setOpacity(0.4);
        lootAnimation->setOpacity(1.0);
        lootAnimation->setTitle(STR_BUY_ITEM);
        if (tips) {
            tips->setItem(lootAnimation->getItem());
        }
    } else if (mode == InventoryAnimation::SELL_ITEM) {
        inventoryAnimation->setOpacity(1.0);
        lootAnimation->setOpacity(0.4);
        lootAnimation->setTitle(STR_BUY_ITEM);
        if (tips) {
            tips->setItem(inventoryAnimation->getItem());
        }
    } else {
        inventoryAnimation->setOpacity(1.0);
        lootAnimation->setOpacity(1.0);
        lootAnimation->setTitle(STR_LOOT_ITEM);
    }
}

} // namespace quarn
