#pragma once

#include <optional>
#include <string>

namespace quarn {

// A map feature that reacts to a boulder falling onto its cell.
class Crushable {
public:
    virtual ~Crushable() = default;

    // The line when the boulder affects the tile ("The boulder lands on " when a creature stood
    // there, else "A boulder falls down on "); none when it lands as on an empty cell.
    virtual std::optional<std::string> onCrush(bool hit) = 0;
    // With removal: whether a boulder stays on the cell; without: whether the tile breaks.
    virtual bool breakOnCrush() = 0;
    virtual bool removeOnCrush() = 0;
    virtual bool triggerOnCrush() = 0;

protected:
    Crushable() = default;
    Crushable(const Crushable&) = default;
    Crushable& operator=(const Crushable&) = default;
};

} // namespace quarn
