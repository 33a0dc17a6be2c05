#pragma once

#include "gfx/animations/ActionListener.h"
#include "screens/GainOverlay.h"

#include <array>
#include <memory>

namespace quarn {

class Animation;
class ButtonAnimation;
class ValueFieldAnimation;

// The overlay that lets the player spend an earned ability point: a window slides up from the
// bottom edge with the hero's four base abilities, exactly one of which may be raised by one
// within the rule of three, and Accept applies it. It cannot be dismissed without choosing.
class AbilityGainScreen : public GainOverlay, public ActionListener {
public:
    static constexpr const char* START_SOUND = "sounds/interface/startGainAbility.wav";
    static constexpr const char* STOP_SOUND = "sounds/interface/stopGainAbility.wav";

    AbilityGainScreen(int width, int height);
    ~AbilityGainScreen() override;
    AbilityGainScreen(const AbilityGainScreen&) = delete;
    AbilityGainScreen& operator=(const AbilityGainScreen&) = delete;

    // Loads the hero's four base abilities and lets each be raised as the rule of three allows.
    void setAbilities(int strength, int agility, int stamina, int charisma);
    // Opening slides the window in; closing fades it out, then hides the root.
    void setVisible(bool visible);

    void actionPerformed(ActionEvent& event) override;

    // For the overlay's tests.
    const std::shared_ptr<ValueFieldAnimation>& getField(int ability) const {
        return fields.at(std::size_t(ability));
    }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }

private:
    // Strength, agility, stamina and charisma, in that order.
    std::array<std::shared_ptr<ValueFieldAnimation>, 4> fields;
    std::shared_ptr<ButtonAnimation> acceptButton;

    // The points still to spend: the hero's creation total and ability choices against the sum
    // of the four fields.
    int countRemaining() const;
    // Sets every field's range by the rule of three applied to the given values.
    void applyRuleOfThree(const std::array<int, 4>& values);
    std::array<int, 4> minimumValues() const;
    int indexOf(const Animation* source) const;
    // The next field that can move, walking the ring from the start (exclusive) in a direction;
    // -1 when none can.
    int nextAdjustable(int start, bool forward) const;
    void traverse(const Animation* source, bool forward);
    void accept();
    void fieldStepped();
};

} // namespace quarn
