#pragma once

namespace quarn {

// The table of rings effects a hero can learn.
class Rings {
public:
    Rings() = delete;

    static constexpr int ENTRIES = 22;
};

} // namespace quarn
