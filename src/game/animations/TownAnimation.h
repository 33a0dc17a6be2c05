#pragma once

#include "animations/InventoryHost.h"
#include "animations/events/MouseInterfaceListener.h"
#include "creatures/Player.h"
#include "dungeons/Location.h"
#include "gfx/Animation.h"
#include "gfx/InputListener.h"
#include "gfx/MutatorListener.h"
#include "gfx/animations/ActionListener.h"
#include "gfx/animations/TextListener.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/ScaleMutator.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Area;
class ButtonAnimation;
class CheckBoxAnimation;
class Effect;
class EffectAnimation;
class Item;
class ItemArray;
class InventoryAnimation;
class ItemArrayAnimation;
class LabelAnimation;
class LayerAnimation;
class SelectionFieldAnimation;
class TextFieldAnimation;
class WindowAnimation;

// The town between dungeon trips: one full-window node the game screen builds once. A column
// of nine service buttons opens one service frame at a time; the merchant's grid and the
// town's own inventory window slide in for the item services, and a small line shows the
// hero's gold and the chance of a random encounter. The town owns its widgets and listens to
// them; it outlives them, so they hold it as a plain pointer.
class TownAnimation : public Animation,
                      public InventoryHost,
                      public MutatorListener,
                      public ActionListener,
                      public TextListener,
                      public InputListener,
                      public MouseInterfaceListener {
public:
    static constexpr int SLIDE_TIME = 150;
    static constexpr const char* SHOW_WINDOW_SOUND = "sounds/interface/showWindow.wav";
    static constexpr const char* HIDE_WINDOW_SOUND = "sounds/interface/hideWindow.wav";
    static constexpr const char* RESET_FAILED_LINE =
        "Something went wrong while resetting the dungeon; it stays as it was.";
    static constexpr int CURSED_ITEMS = 3;
    static constexpr int DEBUFF_ICONS = 8;
    static constexpr int CATEGORY_COUNT = 7;
    static constexpr std::array<const char*, CATEGORY_COUNT> CATEGORIES = {
        "Weapons", "Armours", "Shields", "Arrows", "Jewelry", "Arcane", "Rations"};

    using Stocks = std::array<std::weak_ptr<ItemArray>, Player::TOWN_ITEMS>;

    TownAnimation(int width, int height);
    ~TownAnimation() override;

    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<TownAnimation> create(int width = 960, int height = 600);
    // A fresh dungeon for the hero: a new first level shown in the dungeon view, the friends
    // brought along without their quarrels, and the reset used up. Nothing without a hero.
    // When no level can be made the player is told and nothing changes: the reset stays
    // offered.
    virtual void resetDungeon();

    // Puts the combat history away and lights the dimmed column again, as releasing Shift does.
    void endHistory();

    // Shows the town for the current hero (offers, reset permission, focus, info line); hiding
    // keeps the open service, the inventory and the merchant grid as they are.
    void setVisible(bool visible) override;
    // The hero's seven stocks; the hero keeps them, the town only looks at them.
    void setMerchandise(const std::array<std::shared_ptr<ItemArray>, Player::TOWN_ITEMS>& stocks);
    const Stocks& getMerchandise() const { return merchandise; }

    // Opens the town inventory in a mode, switches its mode, or closes it (mode 0).
    void toggleInventory(int mode) override;
    int getInventoryMode() const override;
    void clearMouseCursors() override;
    bool isInventoryVisible() const { return inventoryVisible; }
    bool isTradeWindowVisible() const { return tradeWindowVisible; }
    // The merchant grid is the active one: shown, and the inventory not selling.
    bool isTradeWindowFocused() const;

    const std::shared_ptr<ItemArrayAnimation>& getTradeAnimation() const { return tradeAnimation; }
    const std::shared_ptr<InventoryAnimation>& getInventoryAnimation() const {
        return inventoryAnimation;
    }
    // Where the inventory rests while it is shown.
    int getInventoryRestX() const;
    int getInventoryRestY() const;

    // The widgets, by the names the town gives them, for the game screen and tests.
    struct Widgets {
        std::shared_ptr<WindowAnimation> buttonFrame, tradeFrame, repairFrame, identifyFrame,
            enchantFrame, dispelFrame, cureFrame, restFrame, resetFrame, questFrame, challengeFrame;
        std::shared_ptr<ButtonAnimation> tradeButton, repairButton, identifyButton, enchantButton,
            dispelButton, cureButton, restButton, resetButton, enterButton;
        std::shared_ptr<ButtonAnimation> feastAndRest, resetDungeon, questButton, challengeButton;
        std::shared_ptr<CheckBoxAnimation> questCheckBox, challengeCheckBox;
        std::shared_ptr<TextFieldAnimation> resetQuery;
        std::shared_ptr<SelectionFieldAnimation> tradeField;
        std::shared_ptr<LayerAnimation> infoIconLayer;
        std::shared_ptr<LabelAnimation> goldCoinsLabel, encounterLabel;
        std::array<std::shared_ptr<LayerAnimation>, DEBUFF_ICONS> dispelLayers, cureLayers;
        std::array<std::shared_ptr<EffectAnimation>, DEBUFF_ICONS> dispelIcons, cureIcons;
        std::array<std::shared_ptr<LabelAnimation>, DEBUFF_ICONS> dispelDescs, cureDescs;
        std::array<std::shared_ptr<ButtonAnimation>, DEBUFF_ICONS> dispelButtons, cureButtons;
    };
    const Widgets& widgets() const { return w; }
    // The nine service buttons in column order.
    std::array<std::shared_ptr<ButtonAnimation>, 9> serviceButtons() const;
    // The service frame that is open, or none.
    std::shared_ptr<WindowAnimation> getOpenFrame() const;

    std::shared_ptr<MouseCursor> getCursor() override;
    void handleMutatorEvent(MutatorEvent& event) override;
    void update(Graphics&) override {}
    // The town draws nothing itself: its children show it.
    bool changesByItself() const override { return false; }
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

    void actionPerformed(ActionEvent& event) override;
    void textValueChanged(TextEvent& event) override;
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent& event, Animation* node) override;
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override;

    // The selector's title for a category: "Weapons (1 / 7)"; none outside 0..6.
    static std::optional<std::string> getCategoryString(int index);
    std::optional<std::string> getCategoryString() const;

protected:
    // The new first level of a reset and its way up, or none when the generator gives no level
    // with a way up in a bounded number of tries.
    virtual std::shared_ptr<Area> makeResetLevel(std::optional<Location>& entrance);

private:
    // ---- building (TownAnimation.cpp)
    void buildButtonFrame(int width, int height);
    void buildServiceFrames();
    void buildShrineRows(const std::shared_ptr<WindowAnimation>& frame, bool dispel);
    void buildFootControls();
    void buildInfoLine(int width, int height);
    std::shared_ptr<WindowAnimation> makeFrame(int x, int y, int width, int height);
    void addText(const std::shared_ptr<WindowAnimation>& frame, const std::string& text, int x,
                 int y, int width, int height);
    std::shared_ptr<ButtonAnimation> createButton(const std::string& text, int row, bool visible);

    // ---- frames and focus (TownAnimation.cpp)
    void setActiveButton(const std::shared_ptr<ButtonAnimation>& button);
    bool hideAllFrames();
    void closeFrame();
    void updateInfoLabels();
    void focus(const std::shared_ptr<Animation>& node);
    void focusSelf();
    bool questOffered(const Player& hero) const;

    // ---- input (TownAnimationInput.cpp)
    void openService(Animation* source);
    void traverse(Animation* source, bool forward);
    std::shared_ptr<Animation> nextFocus(Animation* source, bool forward) const;
    std::shared_ptr<Animation> rowFocus(bool dispel, int row, bool forward) const;
    bool handleFixedKey(KeyEvent& event, bool onNode);
    void handleNodeAction(KeyEvent& event, int action);
    void handleWidgetAction(KeyEvent& event, int action, Animation* node);
    void handleEnter();
    void handleMove(int action);
    void scrollLog(int action);
    void swapWeapons();
    void toggleItemInventory(int action);
    void sortBackpack();
    void toggleConsole(bool silenceTest);
    void changeCategory(int step);
    void handleInventoryGesture(MouseInterfaceEvent& event);
    void handleDragAndDrop(MouseInterfaceEvent& event);
    void handleMiddleButtonPressed(MouseEvent& event);
    void dropOnBackground();
    static bool itemHangsOnPointer();

    // ---- trade (TownAnimationTrade.cpp)
    std::shared_ptr<ItemArray> getStock(int category) const;
    std::shared_ptr<ItemArray> selectedStock() const;
    static int getCategory(const Item& item);
    void refreshTradeAnimation();
    void showTradeAnimation();
    void hideTradeAnimation();
    bool payFor(const std::shared_ptr<Item>& item, int x, int y);
    void buyItem(const std::shared_ptr<Item>& item);
    void dragAndBuyItem(const std::shared_ptr<Item>& item);
    void sellItem(const std::shared_ptr<Item>& item) { sellItem(item, false); }
    void sellItem(const std::shared_ptr<Item>& item, bool dragged);
    // Worn by the hero and magically bound to its slot.
    static bool isBoundToHero(const std::shared_ptr<Item>& item);
    bool refuseSale(const std::shared_ptr<Item>& item, const std::shared_ptr<ItemArray>& stock);
    void endRefusedSale(bool dragged);
    void printYouBuyString(const std::shared_ptr<Item>& item, int price);
    void printYouCantAffordString(const std::shared_ptr<Item>& item);
    void printDontHaveSpaceString(const std::shared_ptr<Item>& item);
    void printCantPlaceThereString(const std::shared_ptr<Item>& item);
    void tipOnGrid();
    void tipOnInventory();

    // ---- item services (TownAnimationServices.cpp)
    bool cantBeEquippedInTown(const std::shared_ptr<Item>& item, bool worn) const;
    bool showSixthSenseWarning(const std::shared_ptr<Item>& item);
    void equipItem(const std::shared_ptr<Item>& item, bool offHand);
    void unequipItem(const std::shared_ptr<Item>& item) { unequipItem(item, false); }
    void unequipItem(const std::shared_ptr<Item>& item, bool keepCell);
    void discardItem(const std::shared_ptr<Item>& item);
    void repairItem(const std::shared_ptr<Item>& item);
    void identifyItem(const std::shared_ptr<Item>& item);
    void enchantItem(const std::shared_ptr<Item>& item);
    bool payCraft(int cost);
    void finishCraft();

    // ---- shrines (TownAnimationShrines.cpp)
    void showDispelFrame() { showShrineFrame(true); }
    void showCureFrame() { showShrineFrame(false); }
    void dispelEffect(int row) { removeShrineEffect(true, row); }
    void cureEffect(int row) { removeShrineEffect(false, row); }
    void showShrineFrame(bool dispel);
    void removeShrineEffect(bool dispel, int row);
    void dispelItem(const std::shared_ptr<Item>& item, int row);
    void afterDonation(bool dispel, int row);
    bool donate(int price);
    std::vector<std::shared_ptr<Item>> boundItems() const;
    std::vector<std::shared_ptr<Effect>> shrineEffects(bool dispel) const;
    static int getDispelCost(const std::shared_ptr<Item>& item);
    static int getCureCost(const std::shared_ptr<Effect>& effect);

    // ---- the inn and the ways down (TownAnimationReset.cpp)
    static int getRestCost();
    void enterDungeon();
    void feastAndRest();
    void acceptQuest();
    void challengeKing();
    static std::shared_ptr<Area> loadFixedLevel(const char* path,
                                                std::optional<Location>& entrance);

    int screenHeightOffset;
    int minimumWindowWidth;
    int buttonLeft;
    int buttonTop;
    int buttonWidth;
    int buttonOffset;
    int horizontalWindowOffset;
    int verticalWindowOffset;
    int fullFrameLeft;
    int fullFrameTop;
    int fullFrameWidth;
    int fullFrameHeight;
    int halfFrameWidth;
    int halfFrameHeight;
    int questFrameOffset;

    Widgets w;
    Stocks merchandise;
    std::shared_ptr<ItemArrayAnimation> tradeAnimation;
    std::unique_ptr<ScaleMutator> tradeScaler;
    bool tradeWindowVisible = false;
    std::shared_ptr<InventoryAnimation> inventoryAnimation;
    std::unique_ptr<LocationMutator> inventoryMover;
    bool inventoryVisible = false;
    bool sixthSenseWarningShown = false;
    std::weak_ptr<Animation> lastFocusOwner;
    bool altPressed = false;
    bool ctrlPressed = false;
    bool shiftPressed = false;
};

} // namespace quarn
