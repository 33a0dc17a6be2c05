// The game windows over the dungeon view: where the talent window, the spell book, the hotkey
// bar and the loot window sit for the view's size, how they slide or scale in and out, which
// of them may be open together, and what the loot window shows.

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Browsable.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/MutatorEvent.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/ScaleMutator.h"

namespace quarn {

namespace {

// Without a key configuration no page counts as seen, so the follow-up pages stay away.
bool tutorialSeen(int page) {
    return Singletons::keyConfig && Singletons::keyConfig->getTutorial(page);
}

} // namespace

// Needs lootAnimation and inventoryAnimation to exist already, as it scales the first and listens
// to both. The view must have its final height, since the places are worked out from it here.
void GameAnimation::buildGameWindows() {
    const int h = getHeight();
    talentWindow = std::make_shared<TalentWindowAnimation>();
    castWindow = std::make_shared<CastWindowAnimation>();
    actionBar = std::make_shared<ActionBarAnimation>();
    // The lists wait just beyond the left edge, unclickable until they open.
    for (const auto& list : {std::static_pointer_cast<Animation>(talentWindow),
                             std::static_pointer_cast<Animation>(castWindow)}) {
        // Minus its own width puts the right edge at x 0: a list 300 wide starts at -300.
        // handleMutatorEvent tests for this same position to tell that a list has finished
        // closing.
        list->setLocation(-list->getWidth(), h - list->getHeight() - getVerticalWindowOffset());
        list->setClickable(false);
    }
    actionBar->setLocation(0, h - actionBar->getHeight() - getActionBarBottomOffset());
    actionBar->setVisible(true);
    // The movers get plain pointers, which do not keep a window alive. Whoever replaces a window
    // must give it a new mover too.
    talentWindowMover = std::make_unique<LocationMutator>(talentWindow.get(), this);
    castWindowMover = std::make_unique<LocationMutator>(castWindow.get(), this);
    actionBarMover = std::make_unique<LocationMutator>(actionBar.get(), this);
    lootScaler = std::make_unique<ScaleMutator>(lootAnimation.get(), this);
    talentWindow->addMouseInterfaceListener(this);
    castWindow->addMouseInterfaceListener(this);
    actionBar->addMouseInterfaceListener(this);
    lootAnimation->addMouseInterfaceListener(this);
    inventoryAnimation->addMouseInterfaceListener(this);
}

// Left edge of a centred area of the minimum window width, plus an offset. In a view 1280 wide
// with a minimum of 1000 this is 640 - 500 = 140 plus the offset.
int GameAnimation::getListWindowRestX() const {
    return getWidth() / 2 - getMinimumWindowWidth() / 2 + getHorizontalWindowOffset();
}

int GameAnimation::getListWindowRestY() const {
    return getHeight() - talentWindow->getHeight() - getVerticalWindowOffset();
}

// Starts from the same centred edge as getListWindowRestX but adds the bar's own offset. With no
// list open the bar rests at x 0.
int GameAnimation::getActionBarShiftedX() const {
    return getWidth() / 2 - getMinimumWindowWidth() / 2 + getActionBarLeftOffset();
}

// The old key frame must go before the new one is added, or the window would replay the earlier
// motion. Callers pass the current x as the start, so a window reversed halfway turns back without
// a jump.
void GameAnimation::slide(LocationMutator& mover, int fromX, int fromY, int toX, int toY) {
    mover.stop();
    mover.clearKeyFrames();
    mover.addKeyFrame(LocationKeyFrame(SLIDE_TIME, fromX, fromY, toX, toY));
    mover.start();
}

void GameAnimation::tipItem(const std::shared_ptr<Item>& item) {
    if (const auto& tips = Singletons::lootTips) {
        tips->setItem(item);
    }
}

void GameAnimation::hideTip() {
    if (const auto& tips = Singletons::lootTips) {
        tips->hide();
    }
}

// Opening closes the spell book or the inventory first, so the two lists never share their place.
// The loot window goes in both directions. Closing the book through its own toggle cannot come
// back here, because that toggle looks at the talent window only when it opens.
void GameAnimation::toggleTalentWindow() {
    if (lootWindowVisible) {
        hideLootAnimation();
        hideTip();
    }
    if (!talentWindowVisible) {
        if (castWindowVisible) {
            toggleCastWindow(true);
        } else if (inventoryVisible) {
            toggleInventory(0);
        }
    }
    const int y = getListWindowRestY();
    SoundDefines::playManagedSound(talentWindowVisible ? HIDE_WINDOW_SOUND : SHOW_WINDOW_SOUND);
    // A closed list was hidden at the end of its slide, so it has to be shown again before it
    // moves.
    talentWindow->setVisible(true);
    if (talentWindowVisible) {
        // Clicks are cut off as soon as the closing starts, while the window is still in sight on
        // its way out.
        talentWindow->setClickable(false);
        talentWindowVisible = false;
        slide(*talentWindowMover, talentWindow->getX(), y, -talentWindow->getWidth(), y);
        hideActionBar();
        return;
    }
    talentWindow->setClickable(true);
    talentWindowVisible = true;
    slide(*talentWindowMover, talentWindow->getX(), y, getListWindowRestX(), y);
    showActionBar();
    // The second page follows only when the first has been seen.
    if (tutorialSeen(TutorialDefines::USE_TALENTS_1)) {
        showTutorial(TutorialDefines::USE_TALENTS_2);
    }
}

// Works like toggleTalentWindow, with one addition: cancelChannel drops the wand the hero is
// channeling through. Pass false when the channeling should outlast the toggle, as when a spell
// was just chosen for it.
void GameAnimation::toggleCastWindow(bool cancelChannel) {
    const auto& hero = Singletons::player;
    if (cancelChannel && hero && hero->isChanneling()) {
        if (Singletons::combatLog) {
            Singletons::combatLog->println("Action cancelled.");
        }
        hero->setChanneler(nullptr);
    }
    if (lootWindowVisible) {
        hideLootAnimation();
        hideTip();
    }
    if (!castWindowVisible) {
        if (talentWindowVisible) {
            toggleTalentWindow();
        } else if (inventoryVisible) {
            toggleInventory(0);
        }
    }
    // Computed from the book's own height, as getListWindowRestY measures the talent window.
    const int y = getHeight() - castWindow->getHeight() - getVerticalWindowOffset();
    SoundDefines::playManagedSound(castWindowVisible ? HIDE_WINDOW_SOUND : SHOW_WINDOW_SOUND);
    castWindow->setVisible(true);
    if (castWindowVisible) {
        castWindow->setClickable(false);
        castWindowVisible = false;
        slide(*castWindowMover, castWindow->getX(), y, -castWindow->getWidth(), y);
        hideActionBar();
        return;
    }
    castWindow->setClickable(true);
    castWindowVisible = true;
    slide(*castWindowMover, castWindow->getX(), y, getListWindowRestX(), y);
    showActionBar();
    if (tutorialSeen(TutorialDefines::CAST_SPELLS_1)) {
        showTutorial(TutorialDefines::CAST_SPELLS_2);
    }
}

void GameAnimation::showActionBar() {
    slide(*actionBarMover, actionBar->getX(), actionBar->getY(), getActionBarShiftedX(),
          actionBar->getY());
}

void GameAnimation::hideActionBar() {
    slide(*actionBarMover, actionBar->getX(), actionBar->getY(), 0, actionBar->getY());
}

// Scales towards 1.0 to open or 0.0 to close. Closing a full window runs from 1.0 to 0.0.
// Reversing at 0.4 continues from 0.4. Opening a window already at full size starts again from
// 0.0.
void GameAnimation::runLootScale(double target) {
    const double now = lootAnimation->getScaleX();
    // A scaling under way turns back from where it stands; a finished one starts over.
    const double from = now < 1.0 ? now : 1.0 - target;
    lootScaler->stop();
    lootScaler->clearKeyFrames();
    lootScaler->addKeyFrame(ScaleKeyFrame(SLIDE_TIME, from, target));
    lootScaler->start();
}

void GameAnimation::showLootAnimation() {
    SoundDefines::playManagedSound(SHOW_WINDOW_SOUND);
    // Identifying is the one inventory mode that gives way to the loot window.
    if (inventoryVisible && getInventoryMode() == InventoryAnimation::IDENTIFY_ITEM) {
        toggleInventory(0);
    }
    lootWindowVisible = true;
    runLootScale(1.0);
}

void GameAnimation::hideLootAnimation() {
    SoundDefines::playManagedSound(HIDE_WINDOW_SOUND);
    lootWindowVisible = false;
    // Forgets the remembered tile, so the next refresh without a location shows what lies under
    // the hero.
    lootLocation.reset();
    runLootScale(0.0);
    const int mode = getInventoryMode();
    // Trading needs both windows, so an inventory open for buying or selling closes along with the
    // loot window.
    if (inventoryVisible &&
        (mode == InventoryAnimation::BUY_ITEM || mode == InventoryAnimation::SELL_ITEM)) {
        toggleInventory(0);
    }
}

// The location comes first because refreshLootAnimation reads it, and the window is filled before
// it starts to grow.
void GameAnimation::showLootAnimation(int x, int y) {
    lootLocation = Location{x, y};
    refreshLootAnimation();
    showLootAnimation();
    tipItem(lootAnimation->getItem());
    if (!inventoryVisible) {
        if (const auto& tips = Singletons::lootTips) {
            tips->show();
        }
    }
}

// While both windows are open, only the selling mode gives the focus to the inventory.
bool GameAnimation::isLootWindowFocused() const {
    return lootWindowVisible &&
           (!inventoryVisible || getInventoryMode() != InventoryAnimation::SELL_ITEM);
}

void GameAnimation::fillLootWindow(const std::vector<std::shared_ptr<Item>>& items, bool fromLast) {
    const int count = int(items.size());
    for (int n = 0; n < count; ++n) {
        const int i = fromLast ? count - 1 - n : n;
        lootAnimation->addItem(items[std::size_t(i)]);
        // A heap larger than the first row would leave gaps: sort as it grows.
        if (fromLast ? i < count - 6 : i > 5) {
            lootAnimation->sortItems();
        }
    }
}

void GameAnimation::refreshLootAnimation() {
    // The window's own grid places by temporary positions: where the items lie in their real
    // container stays as it is.
    lootAnimation->removeAllItems();
    const auto& hero = Singletons::player;
    // For a remembered tile the sources have an order: a creature with merchandise, then a
    // container that holds something, then the items on the ground. An empty container therefore
    // shows what lies on its tile.
    if (lootLocation && area) {
        const auto [x, y] = *lootLocation;
        const auto trader = area->getCreature(x, y);
        const auto tile = area->getTile(x, y);
        auto* storage = dynamic_cast<Browsable*>(tile.get());
        if (trader && trader->getMerchandise()) {
            const auto& stock = trader->getMerchandise();
            for (int i = 0; i < stock->getItemCount(); ++i) {
                const auto item = stock->getItem(i);
                // Items are first tried at the cells they have in the stock; one that would
                // overlap another there is not shown.
                if (item && lootAnimation->isVacantLocation(item->getX(), item->getY(),
                                                            item->getWidth(), item->getHeight())) {
                    lootAnimation->setItem(item, item->getX(), item->getY());
                }
            }
            // A sale refreshes this window while the inventory is in selling mode. Without the
            // test, it would be switched to buying under the player's hands.
            if (getInventoryMode() != InventoryAnimation::SELL_ITEM) {
                toggleInventory(InventoryAnimation::BUY_ITEM);
            }
        } else if (storage && storage->getItemCount() > 0) {
            // A copy: filling never changes the container, but keep its list out of reach.
            const std::vector<std::shared_ptr<Item>> items = storage->getItems();
            fillLootWindow(items, true);
        } else {
            fillLootWindow(area->getItems(x, y), true);
        }
    } else if (!lootLocation && area && hero) {
        fillLootWindow(area->getItems(hero->getX(), hero->getY()), false);
    }
    lootAnimation->sortItems();
    lootAnimation->setVisible(true);
    lootAnimation->setRepaint();
}

// Hides a window when its closing motion has ended. The end of an opening arrives here as well, so
// the position or scale tells the two apart: the inventory leaves at the right edge, the lists at
// the left, and the loot window shrinks to 0.0.
void GameAnimation::handleMutatorEvent(MutatorEvent& event) {
    handleDialogueMutatorEvent(event);
    // A stopped motion (a reversal) is not an end.
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    const Mutator* source = event.getSource();
    if (source == inventoryMover.get() && inventoryAnimation->getX() == getWidth()) {
        inventoryAnimation->setVisible(false);
    } else if (source == lootScaler.get() && lootAnimation->getScaleX() == 0.0) {
        lootAnimation->setVisible(false);
    } else if (source == talentWindowMover.get() &&
               talentWindow->getX() == -talentWindow->getWidth()) {
        talentWindow->setVisible(false);
    } else if (source == castWindowMover.get() && castWindow->getX() == -castWindow->getWidth()) {
        castWindow->setVisible(false);
    }
}

} // namespace quarn
