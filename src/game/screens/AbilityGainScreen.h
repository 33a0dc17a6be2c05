#pragma once

#include "gfx/MutatorListener.h"
#include "gfx/animations/ActionListener.h"

#include <array>
#include <memory>

namespace quarn {

class ButtonAnimation;
class LayerAnimation;
class LocationMutator;
class OpacityMutator;
class ValueFieldAnimation;
class WindowAnimation;

// The overlay of the game screen in which the hero spends an ability increase: a window slides
// up from the bottom edge with the four base abilities, exactly one may be raised by a point
// within the rule of three, and Accept gives it to the hero. It cannot be put away without a
// choice; its root covers the whole window so that clicks and focus stay in it.
class AbilityGainScreen : public ActionListener, public MutatorListener {
public:
    static constexpr const char* START_SOUND = "sounds/interface/startGainAbility.wav";
    static constexpr const char* STOP_SOUND = "sounds/interface/stopGainAbility.wav";
    static constexpr int FIELDS = 4;
    static constexpr int FADE_TIME = 500;

    // Built for the game window's size; the root starts hidden.
    AbilityGainScreen(int width, int height);
    ~AbilityGainScreen() override;
    AbilityGainScreen(const AbilityGainScreen&) = delete;
    AbilityGainScreen& operator=(const AbilityGainScreen&) = delete;

    // The hero's four base abilities, each field's range set by the rule of three.
    void setAbilities(int strength, int agility, int stamina, int charisma);
    // Opening slides the window in with its cues; closing fades it out, disabled.
    void setVisible(bool flag);
    bool isVisible() const;
    bool isEnabled() const;
    const std::shared_ptr<LayerAnimation>& getScreenRoot() const { return screenRoot; }
    const std::shared_ptr<WindowAnimation>& getWindow() const { return windowAnimation; }
    // 0 strength, 1 agility, 2 stamina, 3 charisma.
    const std::shared_ptr<ValueFieldAnimation>& getField(int index) const;
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }
    int getWindowOffset() const { return windowOffset; }
    int getNudgeOffset() const { return nudgeOffset; }

    void actionPerformed(ActionEvent& event) override;
    void handleMutatorEvent(MutatorEvent& event) override;

private:
    // The points still to spend: the hero's base score and choices less the four values.
    int countRemaining() const;
    void applyRuleOfThree(const std::array<int, FIELDS>& values);
    int fieldIndex(const Animation* source) const;
    // The next field that can move, from `from` in the direction, the other three in ring
    // order; -1 for none.
    int nextAdjustable(int from, int step) const;
    void focus(const std::shared_ptr<Animation>& node) const;
    static void setTreeEnabled(Animation& node, bool flag);
    void accept();

    std::shared_ptr<LayerAnimation> screenRoot;
    std::shared_ptr<WindowAnimation> windowAnimation;
    std::unique_ptr<LocationMutator> locationMutator;
    std::unique_ptr<OpacityMutator> opacityMutator;
    std::array<std::shared_ptr<ValueFieldAnimation>, FIELDS> fields;
    std::shared_ptr<ButtonAnimation> acceptButton;
    int windowWidth;
    int windowHeight;
    int windowOffset;
    int nudgeOffset;
};

} // namespace quarn
