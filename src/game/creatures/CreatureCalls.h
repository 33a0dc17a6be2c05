#pragma once

#include <optional>

namespace quarn {

// The one creature-rule call whose callee the level does not offer yet: a random free cell of
// the whole level. Until the level can choose one it answers none.
class CreatureCalls {
public:
    CreatureCalls() = delete;

    template <typename A>
    static auto getRandomLocation(const A& level)
        -> decltype(level.getRandomAdjacentLocation(0, 0)) {
        if constexpr (requires { level.getRandomLocation(); }) {
            return level.getRandomLocation();
        } else {
            return std::nullopt;
        }
    }
};

} // namespace quarn
