#include "animations/TownAnimation.h"

#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/MouseCursor.h"
#include "gfx/MutatorEvent.h"
#include "gfx/Sequencer.h"
#include "sfx/SoundManager.h"

namespace quarn {

TownAnimation::TownAnimation(int width, int height) : Animation("TownAnimation") {
    const bool high = ImageDefines::isHighResolution();
    screenHeightOffset = high ? (height - 900) / 2 : (height - 600) / 2;
    minimumWindowWidth = high ? 1440 : 960;
    horizontalWindowOffset = high ? 13 : 4;
    verticalWindowOffset = (high ? 145 : 104) + screenHeightOffset;
    fullFrameLeft = high ? width / 2 - 431 : width / 2 - 298;
    Animation::setBounds(0, 0, width, height);
    setFocusable(true);

    tradeAnimation = std::make_shared<ItemArrayAnimation>(14, 3, false, "Buy item:");
    tradeAnimation->setLocation(fullFrameLeft + 8,
                                height - tradeAnimation->getHeight() - verticalWindowOffset);
    tradeAnimation->setPivot(0.5, 0);
    tradeAnimation->setDragEnabled(true);
    addChild(tradeAnimation);

    inventoryAnimation = std::make_shared<InventoryAnimation>(7, 7);
    inventoryAnimation->setLocation(width, getInventoryRestY());
    inventoryAnimation->setVisible(true);
    addChild(inventoryAnimation);
    inventoryMover = std::make_unique<LocationMutator>(inventoryAnimation.get(), this);
}

TownAnimation::~TownAnimation() = default;

std::shared_ptr<TownAnimation> TownAnimation::create(int width, int height) {
    auto view = std::make_shared<TownAnimation>(width, height);
    Singletons::townAnimation = view;
    return view;
}

int TownAnimation::getInventoryRestX() const {
    return getWidth() / 2 + minimumWindowWidth / 2 - inventoryAnimation->getWidth() -
           horizontalWindowOffset;
}

int TownAnimation::getInventoryRestY() const {
    return getHeight() - inventoryAnimation->getHeight() - verticalWindowOffset;
}

int TownAnimation::getInventoryMode() const {
    return inventoryAnimation->getMode();
}

void TownAnimation::clearMouseCursors() {
    tradeAnimation->clearMouseCursor();
    inventoryAnimation->clearMouseCursor();
}

std::shared_ptr<MouseCursor> TownAnimation::getCursor() {
    if (!gfx) {
        return nullptr;
    }
    const auto& shown = gfx->getMouseCursor();
    return shown && shown != gfx->getDefaultCursor() ? shown : nullptr;
}

void TownAnimation::toggleInventory(int mode) {
    if (mode == 0 && !inventoryVisible) {
        return;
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
        const bool sameToggle = mode == current && (mode == InventoryAnimation::TOWN_EQUIP ||
                                                    mode == InventoryAnimation::TOWN_DISCARD);
        const bool keepOpen = mode != 0 && !sameToggle &&
                              !(mode == InventoryAnimation::TOWN_EQUIP &&
                                current == InventoryAnimation::TOWN_UNEQUIP);
        if (keepOpen) {
            inventoryAnimation->setMode(mode);
        } else {
            inventoryAnimation->setMode(0);
            SoundManager::playManagedSound(HIDE_WINDOW_SOUND);
            inventoryMover->addKeyFrame(
                LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, getWidth(), restY));
            inventoryVisible = false;
            inventoryMover->start();
            if (tips) {
                tips->hide();
            }
        }
    } else {
        SoundManager::playManagedSound(SHOW_WINDOW_SOUND);
        inventoryMover->addKeyFrame(
            LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, restX, restY));
        inventoryAnimation->setMode(mode);
        inventoryVisible = true;
        inventoryMover->start();
        if (tips) {
            tips->setItem(mode == InventoryAnimation::TOWN_BUY ? tradeAnimation->getItem()
                                                               : inventoryAnimation->getItem());
            tips->show();
        }
    }
    if (mode == InventoryAnimation::TOWN_BUY) {
        inventoryAnimation->setOpacity(0.4);
        tradeAnimation->setOpacity(1.0);
        if (tips) {
            tips->setItem(tradeAnimation->getItem());
        }
    } else if (mode == InventoryAnimation::TOWN_SELL) {
        inventoryAnimation->setOpacity(1.0);
        tradeAnimation->setOpacity(0.4);
        if (tips) {
            tips->setItem(inventoryAnimation->getItem());
        }
    } else {
        inventoryAnimation->setOpacity(1.0);
        tradeAnimation->setOpacity(1.0);
    }
}

void TownAnimation::handleMutatorEvent(MutatorEvent& event) {
    if (event.getSource() == inventoryMover.get() && event.getID() == MutatorEvent::MUTATOR_ENDED &&
        inventoryAnimation->getX() == getWidth()) {
        inventoryAnimation->setVisible(false);
    }
}

} // namespace quarn
