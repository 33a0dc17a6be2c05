#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Damage;

// A map feature pushed when a creature walks into it: a strength check against the push
// difficulty; on success the tile has already moved when onPushSuccess runs.
class Moveable {
public:
    virtual ~Moveable() = default;

    virtual int getPushDifficulty() = 0;
    virtual void setPushDifficulty(int difficulty) = 0;
    // Dealt to the pusher on a critical failure; none for no harm.
    virtual std::shared_ptr<Damage> getPushDamage() = 0;
    virtual std::optional<std::string> onPushSuccess() = 0;
    virtual std::optional<std::string> onPushFailure() = 0;
    virtual std::optional<std::string> onPushCriticalFailure() = 0;
    virtual std::optional<std::string> onPushCauseOfDeath() = 0;

protected:
    Moveable() = default;
    Moveable(const Moveable&) = default;
    Moveable& operator=(const Moveable&) = default;
};

} // namespace quarn
