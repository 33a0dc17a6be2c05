#pragma once

namespace quarn {

// Items that form stacks of pieces (arrows, coins).
class Stackable {
public:
    virtual ~Stackable() = default;

    virtual int getItemCount() const = 0;
    virtual int getStackSize() const = 0;
    // Stores the count held within the kind's bounds.
    virtual void setItemCount(int count) = 0;

protected:
    Stackable() = default;
    Stackable(const Stackable&) = default;
    Stackable& operator=(const Stackable&) = default;
};

} // namespace quarn
