#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class Damage;

// A map feature used from the next cell: the rules roll an agility check against the use
// difficulty and print the outcome's line. The outcome operations are called only for the hero
// and run before the rules change the tile, so they describe the state before the use.
class Usable {
public:
    virtual ~Usable() = default;

    // The difficulty of the agility check for this user: 2 always succeeds, 16 always fails and
    // tells the rules and the creature decisions that it cannot be done.
    virtual int getUseDifficulty(const std::shared_ptr<Creature>& user) = 0;
    // Stores the difficulty where the kind keeps one; does nothing elsewhere.
    virtual void setUseDifficulty(int difficulty) = 0;
    // Dealt to the user on a critical failure; none for no harm.
    virtual std::shared_ptr<Damage> getUseDamage() = 0;
    // The combat-log lines of the outcomes; none for no line.
    virtual std::optional<std::string> onUseSuccess() = 0;
    virtual std::optional<std::string> onUseFailure() = 0;
    virtual std::optional<std::string> onUseCriticalFailure() = 0;
    // Recorded when the use damage leaves the hero dead; starts with the hero's pronoun.
    virtual std::optional<std::string> onUseCauseOfDeath() = 0;

protected:
    Usable() = default;
    Usable(const Usable&) = default;
    Usable& operator=(const Usable&) = default;
};

} // namespace quarn
