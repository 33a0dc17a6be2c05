#pragma once

namespace quarn {

// The table of amulets effects a hero can learn.
class Amulets {
public:
    Amulets() = delete;

    static constexpr int ENTRIES = 22;
};

} // namespace quarn
