#pragma once

#include "dungeons/Location.h"

#include <optional>

namespace quarn {

// A map feature that acts on another cell or on itself when used, entered or broken. The action
// word is a set of the bits below. The CLOSED group acts on the target's IMPASSABLE flag (a gate
// turns that into opening and closing); within a group only the first set bit of SET, UNSET,
// TOGGLE counts.
class Triggerable {
public:
    static constexpr int SET_CLOSED = 1;
    static constexpr int SET_LOCKED = 2;
    static constexpr int SET_TRAPPED = 4;
    static constexpr int SET_HIDDEN = 8;
    static constexpr int UNSET_CLOSED = 16;
    static constexpr int UNSET_LOCKED = 32;
    static constexpr int UNSET_TRAPPED = 64;
    static constexpr int UNSET_HIDDEN = 128;
    static constexpr int TOGGLE_CLOSED = 256;
    static constexpr int TOGGLE_LOCKED = 512;
    static constexpr int TOGGLE_TRAPPED = 1024;
    static constexpr int TOGGLE_HIDDEN = 2048;
    static constexpr int REMOVE_ON_BREAK = 4096;
    static constexpr int REMOVE_ON_ENTRY = 8192;
    static constexpr int REMOVE_ON_USE = 16384;
    static constexpr int CRUSH_ON_BREAK = 32768;
    static constexpr int CRUSH_ON_ENTRY = 65536;
    static constexpr int CRUSH_ON_USE = 131072;
    static constexpr int ALARM_ON_BREAK = 262144;
    static constexpr int ALARM_ON_ENTRY = 524288;
    static constexpr int ALARM_ON_USE = 1048576;

    virtual ~Triggerable() = default;

    virtual int getTriggerAction() = 0;
    // The cell the target actions work on; none without one.
    virtual std::optional<Location> getTriggerTarget() = 0;
    virtual void setTriggerAction(int action) = 0;
    virtual void setTriggerTarget(const std::optional<Location>& target) = 0;

protected:
    Triggerable() = default;
    Triggerable(const Triggerable&) = default;
    Triggerable& operator=(const Triggerable&) = default;
};

} // namespace quarn
