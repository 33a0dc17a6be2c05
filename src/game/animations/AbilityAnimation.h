#pragma once

#include "animations/HeroListening.h"
#include "creatures/CreatureEvent.h"
#include "gfx/animations/WindowAnimation.h"

#include <memory>
#include <string>

namespace quarn {

class LabelAnimation;
class MouseCursor;

// One of the four ability gauges of the HUD: the hero's modified and base value, or the
// modifier while the pointer rests on it, with the ability explained in the shared tool tip.
class AbilityAnimation : public WindowAnimation, public CreatureListener {
public:
    static constexpr const char* STRENGTH_TEXT =
        "Strength measures your physical power. Strength modifier applies to melee to-hit rolls, "
        "melee damage rolls, thrown weapon damage rolls, block modifier, break checks, snare "
        "checks, climb checks, and intimidation checks.";
    static constexpr const char* AGILITY_TEXT =
        "Agility measures your reflexes and balance. Agility modifier applies to ranged to-hit "
        "rolls, ranged damage rolls, thrown weapon to-hit rolls, melee to-hit and damage rolls "
        "with small and medium weapons (when used two-handedly), dodge modifier, parry "
        "modifier, disarm trap checks, pick lock checks, sneak checks and jump checks.";
    static constexpr const char* STAMINA_TEXT =
        "Stamina measures your physical endurance. Stamina modifier applies to spell to-hit "
        "rolls with destructive and or offensive spells, mental checks, search checks, health "
        "points, energy points, as well as health and energy regeneration checks.";
    static constexpr const char* CHARISMA_TEXT =
        "Charisma measures your force of personality. Charisma modifier applies to spell to-hit "
        "rolls with restorative and or defensive spells, persuasion checks, merchant prices, and "
        "may open special conversation options with NPC's.";

    AbilityAnimation(int ability, int x, int y);
    ~AbilityAnimation() override;

    static int getWindowWidth();
    static int getWindowHeight();
    // "+4", "-2", "+0": how far a value lies from 7.
    static std::string getModifierText(int value);

    int getAbility() const { return ability; }
    const std::shared_ptr<LabelAnimation>& getValueLabel() const { return value; }
    bool isMouseOver() const { return mouseOver; }

    void setValue(int modified, int base);
    void setVisible(bool visible) override;
    void handleCreatureEvent(const CreatureEvent& event) override;
    std::shared_ptr<MouseCursor> getCursor() override;
    void handleMouseEvent(MouseEvent& event) override;

private:
    void refresh();
    void showValue(const std::string& text);

    int ability;
    std::shared_ptr<LabelAnimation> value;
    // The widest the value may set: between the caption's text and the label's right edge.
    int valueRoom = 0;
    bool mouseOver = false;
    HeroListening listening{this};
};

} // namespace quarn
