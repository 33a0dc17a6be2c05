#pragma once

namespace quarn {

// The table of enchants effects a hero can learn.
class Enchants {
public:
    Enchants() = delete;

    static constexpr int ENTRIES = 30;
};

} // namespace quarn
