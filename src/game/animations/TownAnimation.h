#pragma once

#include "animations/InventoryHost.h"
#include "gfx/Animation.h"
#include "gfx/MutatorListener.h"
#include "gfx/mutators/LocationMutator.h"

#include <memory>

namespace quarn {

class InventoryAnimation;
class ItemArrayAnimation;

// The town between dungeon trips: one full-window node the game screen builds once. So far it
// holds the merchant's grid and its own inventory window, placed for the window's size, and
// slides the inventory in and out; the services, frames and keys grow here.
class TownAnimation : public Animation, public InventoryHost, public MutatorListener {
public:
    static constexpr int SLIDE_TIME = 150;
    static constexpr const char* SHOW_WINDOW_SOUND = "sounds/interface/showWindow.wav";
    static constexpr const char* HIDE_WINDOW_SOUND = "sounds/interface/hideWindow.wav";

    TownAnimation(int width, int height);
    ~TownAnimation() override;

    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<TownAnimation> create(int width = 960, int height = 600);
    // A fresh dungeon for the hero: a new first level shown in the dungeon view, the friends
    // brought along without their quarrels, and the reset used up. Nothing without a hero.
    virtual void resetDungeon();

    // Opens the town inventory in a mode, switches its mode, or closes it (mode 0).
    void toggleInventory(int mode) override;
    int getInventoryMode() const override;
    void clearMouseCursors() override;
    bool isInventoryVisible() const { return inventoryVisible; }

    const std::shared_ptr<ItemArrayAnimation>& getTradeAnimation() const { return tradeAnimation; }
    const std::shared_ptr<InventoryAnimation>& getInventoryAnimation() const {
        return inventoryAnimation;
    }
    // Where the inventory rests while it is shown.
    int getInventoryRestX() const;
    int getInventoryRestY() const;

    std::shared_ptr<MouseCursor> getCursor() override;
    void handleMutatorEvent(MutatorEvent& event) override;
    void update(Graphics&) override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    int screenHeightOffset;
    int minimumWindowWidth;
    int horizontalWindowOffset;
    int verticalWindowOffset;
    int fullFrameLeft;
    std::shared_ptr<ItemArrayAnimation> tradeAnimation;
    std::shared_ptr<InventoryAnimation> inventoryAnimation;
    std::unique_ptr<LocationMutator> inventoryMover;
    bool inventoryVisible = false;
};

} // namespace quarn
