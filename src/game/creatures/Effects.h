#pragma once

namespace quarn {

// The status-effect kinds a creature can carry.
class Effects {
public:
    Effects() = delete;

    static constexpr int BLINDED = 46;
    static constexpr int DEAFENED = 50;
    static constexpr int INVISIBLE = 57;
    static constexpr int LEVITATED = 58;
    static constexpr int ON_FIRE = 60;
    static constexpr int POLYMORPHED = 62;
    static constexpr int ENTRIES = 73;
};

} // namespace quarn
