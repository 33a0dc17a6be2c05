#pragma once

#include <optional>
#include <string>

namespace quarn {

// A creature that can belong to another: summoned, tamed or bred. The owner is named by its
// creature id; none for no owner.
class Familiar {
public:
    virtual ~Familiar() = default;

    virtual std::optional<std::string> getOwner() const = 0;
    // None and the text "null" clear the owner.
    virtual void setOwner(const std::optional<std::string>& id) = 0;

protected:
    Familiar() = default;
    Familiar(const Familiar&) = default;
    Familiar& operator=(const Familiar&) = default;
};

} // namespace quarn
