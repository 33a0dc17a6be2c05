#pragma once

namespace quarn {

// The table of wands effects a hero can learn.
class Wands {
public:
    Wands() = delete;

    static constexpr int ENTRIES = 22;
};

} // namespace quarn
