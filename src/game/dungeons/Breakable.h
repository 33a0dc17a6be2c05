#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Damage;

// A map feature kicked when a creature walks into it: the rules roll a strength check against
// the break difficulty. On success the tile is already broken when onBreakSuccess runs.
class Breakable {
public:
    virtual ~Breakable() = default;

    virtual int getBreakDifficulty() = 0;
    // Stores the difficulty where the kind keeps one; does nothing elsewhere.
    virtual void setBreakDifficulty(int difficulty) = 0;
    // Dealt to the breaker on a critical failure; none for no harm.
    virtual std::shared_ptr<Damage> getBreakDamage() = 0;
    virtual std::optional<std::string> onBreakSuccess() = 0;
    virtual std::optional<std::string> onBreakFailure() = 0;
    virtual std::optional<std::string> onBreakCriticalFailure() = 0;
    virtual std::optional<std::string> onBreakCauseOfDeath() = 0;

protected:
    Breakable() = default;
    Breakable(const Breakable&) = default;
    Breakable& operator=(const Breakable&) = default;
};

} // namespace quarn
