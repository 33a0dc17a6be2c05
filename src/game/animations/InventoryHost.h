#pragma once

namespace quarn {

// A view that owns an inventory window: the window asks it to switch between buying and
// selling as the pointer crosses it, and the loot tip reads its mode to know which service
// price to show. The dungeon view and the town are the two hosts.
class InventoryHost {
public:
    virtual ~InventoryHost() = default;

    // Opens, switches or closes the host's inventory window in the given mode.
    virtual void toggleInventory(int mode) = 0;
    // The mode of the host's inventory window; 0 while it is closed.
    virtual int getInventoryMode() const = 0;
    // Makes every item window of the host let go of an item held on the pointer.
    virtual void clearMouseCursors() = 0;
};

} // namespace quarn
