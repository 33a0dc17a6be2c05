#pragma once

#include <optional>
#include <string>

namespace quarn {

// Something a creature can carry. Only the shown name is here so far.
class Item {
public:
    Item() = default;
    explicit Item(std::optional<std::string> shownName) : name(std::move(shownName)) {}
    virtual ~Item() = default;

    // The name shown for the item; may be none.
    virtual std::optional<std::string> getName() const { return name; }
    void setName(std::optional<std::string> shownName) { name = std::move(shownName); }
    // The text form: the stored name.
    std::optional<std::string> toString() const { return name; }

private:
    std::optional<std::string> name;
};

} // namespace quarn
