#pragma once

#include "gfx/MutatorListener.h"
#include "gfx/animations/ActionListener.h"

#include <array>
#include <memory>

namespace quarn {

class Animation;
class ButtonAnimation;
class LayerAnimation;
class LocationMutator;
class OpacityMutator;
class ValueFieldAnimation;
class WindowAnimation;

// The overlay that lets the player spend an earned ability point: a window slides up from the
// bottom edge with the hero's four base abilities, exactly one of which may be raised by one
// within the rule of three, and Accept applies it. It cannot be dismissed without choosing; its
// root covers the whole window so that clicks and focus beside the window stay in it.
class AbilityGainScreen : public ActionListener, public MutatorListener {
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
    bool isVisible() const;
    bool isEnabled() const;
    const std::shared_ptr<LayerAnimation>& getScreenRoot() const { return screenRoot; }

    void actionPerformed(ActionEvent& event) override;
    void handleMutatorEvent(MutatorEvent& event) override;

    // For the overlay's tests.
    const std::shared_ptr<ValueFieldAnimation>& getField(int ability) const {
        return fields.at(std::size_t(ability));
    }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    const std::shared_ptr<WindowAnimation>& getWindow() const { return windowAnimation; }
    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }
    int getWindowOffset() const { return windowOffset; }
    int getNudgeOffset() const { return nudgeOffset; }

private:
    std::shared_ptr<LayerAnimation> screenRoot;
    std::shared_ptr<WindowAnimation> windowAnimation;
    std::unique_ptr<LocationMutator> locationMutator;
    std::unique_ptr<OpacityMutator> opacityMutator;
    // Strength, agility, stamina and charisma, in that order.
    std::array<std::shared_ptr<ValueFieldAnimation>, 4> fields;
    std::shared_ptr<ButtonAnimation> acceptButton;
    int windowWidth;
    int windowHeight;
    int windowOffset;
    int nudgeOffset;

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
