#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn::test {

// A plain creature kind for the rules' tests: a medium humanoid named "Test creature" (or the
// given name) of the kind "human", with no list row behind it.
class TestCreature : public Creature {
public:
    explicit TestCreature(std::optional<std::string> listedName = std::string("Test creature"))
        : Creature(std::string("human")) {
        setName(std::move(listedName));
        setMedium(true);
        setHumanoid(true);
    }
    TestCreature(const TestCreature&) = default;

    static std::shared_ptr<TestCreature> make(const std::string& listedName = "Test creature") {
        return std::make_shared<TestCreature>(listedName);
    }

    std::shared_ptr<Creature> duplicate() const override {
        return std::make_shared<TestCreature>(*this);
    }

    // What a killer gains: 10 unless a test says otherwise.
    int getKillExperience() const override { return killExperience; }
    int getBaseAbilityScore() const override { return 28; }

    using Creature::isInstanceOf;

    int killExperience = 10;
};

} // namespace quarn::test
