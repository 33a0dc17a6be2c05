#pragma once

namespace quarn {

// The table of potions effects a hero can learn.
class Potions {
public:
    Potions() = delete;

    static constexpr int ENTRIES = 24;
};

} // namespace quarn
