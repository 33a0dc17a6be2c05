#pragma once

#include <memory>
#include <vector>

namespace quarn {

class Item;

// A container whose contents the loot window shows (from the last entry to the first).
class Browsable {
public:
    virtual ~Browsable() = default;

    // The container's own ordered list, live: breaking the container empties it.
    virtual std::vector<std::shared_ptr<Item>>& getItems() = 0;
    // How many items the loot window and looting may see now; 0 hides the contents.
    virtual int getItemCount() = 0;
    // True when the container held the item and let it go.
    virtual bool removeItem(const std::shared_ptr<Item>& item) = 0;

protected:
    Browsable() = default;
    Browsable(const Browsable&) = default;
    Browsable& operator=(const Browsable&) = default;
};

} // namespace quarn
