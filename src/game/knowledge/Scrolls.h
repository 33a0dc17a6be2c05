#pragma once

namespace quarn {

// The table of scrolls effects a hero can learn.
class Scrolls {
public:
    Scrolls() = delete;

    static constexpr int ENTRIES = 20;
};

} // namespace quarn
