#pragma once

#include <memory>

namespace quarn {

// A long-lived view of the game screen, reachable through the registry.
class ConsoleAnimation {
public:
    virtual ~ConsoleAnimation() = default;
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<ConsoleAnimation> create();
};

} // namespace quarn
