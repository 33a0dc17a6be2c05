#pragma once

#include <memory>

namespace quarn {

class Item;

// Raw food that a cooking fire turns into another item.
class Cookable {
public:
    virtual ~Cookable() = default;

    virtual bool isCookable() const = 0;
    // A new cooked item that keeps the raw one's blessing or curse and what the hero knows of
    // it; none when the item cannot be cooked. The raw item is left as it is.
    virtual std::shared_ptr<Item> getCookedItem() const = 0;

protected:
    Cookable() = default;
    Cookable(const Cookable&) = default;
    Cookable& operator=(const Cookable&) = default;
};

} // namespace quarn
