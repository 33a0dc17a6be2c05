#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class Damage;

// A map feature that holds and hurts whoever stands on it. A creature that can be caught is held
// while its snare difficulty is not 2; leaving takes a check against it.
class Snareable {
public:
    virtual ~Snareable() = default;

    // The difficulty of getting out; 2 means the creature is not held at all.
    virtual int getSnareDifficulty(const std::shared_ptr<Creature>& creature) = 0;
    virtual void setSnareDifficulty(int difficulty) = 0;
    // Whether a levitating creature is caught.
    virtual bool canSnareFloaters() = 0;
    // Whether an ethereal creature is caught.
    virtual bool canDamageEthereals() = 0;
    // A pit: the creature's weight adds to the difficulty of getting out.
    virtual bool requiresClimbCheck() = 0;
    // Water: entering puts out burning and does no harm; items dropped there sink.
    virtual bool requiresSwimCheck() = 0;
    // Dealt on entering and on the critical failures of leaving and resting; none for no harm.
    virtual std::shared_ptr<Damage> getSnareDamage() = 0;
    virtual std::optional<std::string> onMoveOutSuccess() = 0;
    virtual std::optional<std::string> onMoveOutFailure() = 0;
    virtual std::optional<std::string> onMoveOutCriticalFailure() = 0;
    virtual std::optional<std::string> onMoveOutFatigue() = 0;
    virtual std::optional<std::string> onMoveOutCauseOfDeath() = 0;
    virtual std::optional<std::string> onRestSuccess() = 0;
    virtual std::optional<std::string> onRestFailure() = 0;
    virtual std::optional<std::string> onRestCriticalFailure() = 0;
    virtual std::optional<std::string> onRestCauseOfDeath() = 0;

protected:
    Snareable() = default;
    Snareable(const Snareable&) = default;
    Snareable& operator=(const Snareable&) = default;
};

} // namespace quarn
