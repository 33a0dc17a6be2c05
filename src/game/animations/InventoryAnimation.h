#pragma once

#include "animations/ItemArrayAnimation.h"
#include "gfx/animations/ImageAnimation.h"

#include <array>
#include <memory>
#include <optional>

namespace quarn {

class Equipment;
class Player;

// The hero's inventory window: the backpack grid below the equipment panel with the nine
// slots, the active weapon set and its switch. A mode tells the owning view what a pick means;
// slots are selected by mouse and keys; dropping an item on a slot asks to equip it, dragging
// an equipped item into the grid asks to take it off, dragging between the hands or the rings
// swaps them.
class InventoryAnimation : public ItemArrayAnimation {
public:
    static constexpr int MODES = 18;
    static constexpr int BASE_MODES = 8;
    static constexpr int UNDEFINED = 0;
    static constexpr int EQUIP_ITEM = 1;
    static constexpr int UNEQUIP_ITEM = 2;
    static constexpr int DROP_ITEM = 3;
    static constexpr int THROW_ITEM = 4;
    static constexpr int BUY_ITEM = 5;
    static constexpr int SELL_ITEM = 6;
    static constexpr int IDENTIFY_ITEM = 7;
    static constexpr int DEADLY_THROW = 8;
    static constexpr int SELECT_ITEM = 9;
    static constexpr int TOWN_EQUIP = 10;
    static constexpr int TOWN_UNEQUIP = 11;
    static constexpr int TOWN_DISCARD = 12;
    static constexpr int TOWN_BUY = 13;
    static constexpr int TOWN_SELL = 14;
    static constexpr int TOWN_REPAIR = 15;
    static constexpr int TOWN_IDENTIFY = 16;
    static constexpr int TOWN_ENCHANT = 17;

    static constexpr const char* PANEL_IMAGE = "interface/equipmentSlots.png";
    static constexpr const char* WEAPON_IMAGE = "interface/weaponSlots.png";
    static constexpr const char* HINT_IMAGE = "interface/mouseMenutip.png";

    // One slot's rectangle relative to the panel origin, and its size in cells.
    struct Slot {
        int x, y, w, h, cols, rows;
    };
    // Corners included.
    struct Box {
        int x1, y1, x2, y2;
        bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    };

    InventoryAnimation(int cols, int rows);

    // Modes 0 to 17; anything else is ignored.
    void setMode(int mode);
    // With a slot selected, EQUIP_ITEM reads UNEQUIP_ITEM and TOWN_EQUIP reads TOWN_UNEQUIP.
    int getMode() const;
    int getSelectedSlot() const { return selectedSlot; }
    bool isUnequipping() const { return unequip; }
    // With a slot selected, the hero's item there (the shirt for an empty body-armour slot).
    std::shared_ptr<Item> getItem() const override;
    using ItemArrayAnimation::getItem;
    // The hero's equipment or backpack holds this very item.
    bool contains(const std::shared_ptr<Item>& item) const override;
    void clearMouseCursor() override;
    void moveCursor(int dx, int dy) override;
    void handleMouseEvent(MouseEvent& event) override;
    void update(Graphics& g) override;
    // Draws state of its own in its frame: drawn in every frame while it is shown.
    bool changesByItself() const override { return true; }

    const Slot& getSlot(int slot) const { return coords[std::size_t(slot)]; }
    const Box& getSet(int row) const { return sets[std::size_t(row)]; }
    // The slot under a window position (the secondary hands while that set is active); -1.
    int getSlotAt(int x, int y) const;

protected:
    void paintContent(Graphics& g) override;

private:
    static std::shared_ptr<Player> hero();
    static std::shared_ptr<Equipment> equipment();
    static bool secondarySet();
    // The item a slot shows, with the shirt standing in for empty body armour.
    static std::shared_ptr<Item> slotItem(int slot);
    void refreshTitle();
    void selectSlot(int slot);
    void selectGrid();
    void showInTip(const std::shared_ptr<Item>& item);
    // Fires with the mode reading `reads` for the duration of the event.
    void fireAs(int reads, int id, const std::shared_ptr<Item>& item);
    void switchBuySell(MouseEvent& event, bool& handled);
    void handlePanelMouseEvent(MouseEvent& event);
    void pressOnPanel(MouseEvent& event);
    void releaseOnPanel(MouseEvent& event);
    void dropOnSlot(const std::shared_ptr<Item>& item);
    void dropEquipped(const std::shared_ptr<Item>& item);
    // The centre of the dragged picture, in window coordinates.
    std::optional<std::pair<int, int>> dragCentre() const;
    bool stepFromSlot(int dx, int dy);
    // Detects equipment changes made by others, so the panel is drawn again.
    std::size_t equipmentSignature() const;

    std::array<Slot, 9> coords{};
    std::array<Box, 5> sets{};
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> weapon;
    std::shared_ptr<ImageAnimation> hint;
    int selectedSlot = -1;
    int mode = UNDEFINED;
    bool unequip = false;
    std::size_t lastSignature = 0;
};

} // namespace quarn
