#pragma once

#include "logic/Dice.h"

#include <climits>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The creature operations the status effects and the equipment call back into. Each call goes
// to the creature's own member when the creature offers it; until then it does the least that
// keeps the record sound (health changes saturate, nothing is made immune, no shared owner is
// known). The creature's turn, vitals and derived values take these over as they arrive; this
// class then only forwards.
class CreatureCalls {
public:
    CreatureCalls() = delete;

    template <typename C>
    static void adjustHealth(C& c, int amount, const std::optional<std::string>& cause) {
        if constexpr (requires { c.adjustHealth(amount, cause); }) {
            c.adjustHealth(amount, cause);
        } else {
            long long sum = static_cast<long long>(c.getHealth()) + amount;
            c.setHealth(static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
        }
    }

    // No upper bound until the creature derives one.
    template <typename C>
    static int getMaxHealth(const C& c) {
        if constexpr (requires { c.getMaxHealth(); }) {
            return c.getMaxHealth();
        } else {
            return INT_MAX;
        }
    }

    template <typename C>
    static void killInstantly(C& c, const std::optional<std::string>& cause) {
        if constexpr (requires { c.killInstantly(cause); }) {
            c.killInstantly(cause);
        } else if (c.getHealth() > 0) {
            c.setHealth(0);
        }
    }

    template <typename C>
    static void redrawImage(C& c) {
        if constexpr (requires { c.redrawImage(); }) {
            c.redrawImage();
        } else {
            c.setRedraw(true);
        }
    }

    // The creature's whole critical-failure modifier; until it derives one, what the status
    // effects give (listGives).
    template <typename C>
    static int getCriticalFailureModifier(const C& c, int listGives) {
        if constexpr (requires { c.getCriticalFailureModifier(); }) {
            return c.getCriticalFailureModifier();
        } else {
            return listGives;
        }
    }

    template <typename C>
    static void adjustEnergy(C& c, int amount) {
        if constexpr (requires { c.adjustEnergy(amount); }) {
            c.adjustEnergy(amount);
        }
    }

    template <typename C>
    static void setHunger(C& c, int value) {
        if constexpr (requires { c.setHunger(value); }) {
            c.setHunger(value);
        }
    }

    template <typename C>
    static void setThirst(C& c, int value) {
        if constexpr (requires { c.setThirst(value); }) {
            c.setThirst(value);
        }
    }

    // The creature's owner for the sound cues; none while the creature cannot name one.
    template <typename C>
    static std::shared_ptr<C> shared(C& c) {
        if constexpr (requires { c.shared_from_this(); }) {
            return c.weak_from_this().lock();
        } else {
            return nullptr;
        }
    }

    template <typename C>
    static std::weak_ptr<C> weak(C& c) {
        if constexpr (requires { c.weak_from_this(); }) {
            return c.weak_from_this();
        } else {
            return {};
        }
    }

    template <typename C, typename D = Dice>
    static bool staminaFails(const C& c, int difficulty) {
        if constexpr (requires { D::staminaCheck(c, difficulty); }) {
            return D::isFailure(D::staminaCheck(c, difficulty));
        } else {
            return Dice::roll("2D6") > difficulty;
        }
    }

// The immunity and vulnerability tests; false until the creature answers them.
#define QUARN_CREATURE_TEST(NAME)                                                                  \
    template <typename C>                                                                          \
    static bool NAME(const C& c) {                                                                 \
        if constexpr (requires { c.NAME(); }) {                                                    \
            return c.NAME();                                                                       \
        } else {                                                                                   \
            return false;                                                                          \
        }                                                                                          \
    }
    QUARN_CREATURE_TEST(isImmuneToFire)
    QUARN_CREATURE_TEST(isImmuneToFrost)
    QUARN_CREATURE_TEST(isImmuneToShock)
    QUARN_CREATURE_TEST(isImmuneToCurse)
    QUARN_CREATURE_TEST(isImmuneToPoison)
    QUARN_CREATURE_TEST(isImmuneToDisease)
    QUARN_CREATURE_TEST(isImmuneToBlind)
    QUARN_CREATURE_TEST(isImmuneToCharm)
    QUARN_CREATURE_TEST(isImmuneToConfusion)
    QUARN_CREATURE_TEST(isImmuneToDeafen)
    QUARN_CREATURE_TEST(isImmuneToEnergyDrain)
    QUARN_CREATURE_TEST(isImmuneToFear)
    QUARN_CREATURE_TEST(isImmuneToHealthDrain)
    QUARN_CREATURE_TEST(isImmuneToParalysis)
    QUARN_CREATURE_TEST(isImmuneToPolymorph)
    QUARN_CREATURE_TEST(isImmuneToSilence)
    QUARN_CREATURE_TEST(isImmuneToSleep)
    QUARN_CREATURE_TEST(isImmuneToSlow)
    QUARN_CREATURE_TEST(isImmuneToStun)
    QUARN_CREATURE_TEST(isVulnerableToFire)
#undef QUARN_CREATURE_TEST

    template <typename P>
    static void setCauseOfDeath(P& hero, const std::string& cause) {
        if constexpr (requires { hero.setCauseOfDeath(cause); }) {
            hero.setCauseOfDeath(cause);
        }
    }

    // A random free cell of the level; none while the level cannot choose one.
    template <typename A>
    static auto getRandomLocation(const A& level)
        -> decltype(level.getRandomAdjacentLocation(0, 0)) {
        if constexpr (requires { level.getRandomLocation(); }) {
            return level.getRandomLocation();
        } else {
            return std::nullopt;
        }
    }

    template <typename P>
    static auto getShirt(const P& hero) {
        if constexpr (requires { hero.getShirt(); }) {
            return hero.getShirt();
        } else {
            return std::shared_ptr<class Armour>();
        }
    }
};

} // namespace quarn
