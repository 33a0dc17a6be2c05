/*
 * Joins a HUD window and a creature listener in one object, so the gauge that is drawn is also the
 * one told about changes to the hero. The resistance number given at construction selects the
 * icon, the values read and the heritage that can be unlocked.
 */
#pragma once

#include "animations/HeroListening.h"
#include "creatures/CreatureEvent.h"
#include "gfx/animations/WindowAnimation.h"

#include <memory>

namespace quarn {

class ImageAnimation;
class LabelAnimation;

// One of the six resistance gauges of the HUD: the hero's resistance against critical hits
// (head) and regular hits (body). Reaching a threshold the first time unlocks a heritage.
class ResistanceAnimation : public WindowAnimation, public CreatureListener {
public:
    // These numbers index ICONS, so the two must keep the same order. It differs from the left to
    // right order named in TOOLTIP_TEXT.
    static constexpr int PHYSICAL = 0;
    static constexpr int DISEASE = 1;
    static constexpr int POISON = 2;
    static constexpr int FIRE = 3;
    static constexpr int FROST = 4;
    static constexpr int SHOCK = 5;

    static constexpr const char* ICONS[6] = {
        "interface/physicalResistance.png", "interface/diseaseResistance.png",
        "interface/poisonResistance.png",   "interface/fireResistance.png",
        "interface/frostResistance.png",    "interface/shockResistance.png"};

    static constexpr const char* TOOLTIP_TEXT =
        "These are the six resistances from left to right: Physical, Fire, Frost, Shock, Poison "
        "and Disease. The left value indicates resistance against critical hits (head) and the "
        "right value indicates resistance against regular hits (body). Besides having different "
        "hit location, critical hits will also confuse you. The duration of the confusion effect "
        "may be halved by using a closed helmet or by becoming completely immune through other "
        "means.";

    ResistanceAnimation(int resistance, int x, int y);
    ~ResistanceAnimation() override;

    static int getWindowWidth();
    static int getWindowHeight();

    int getResistance() const { return resistance; }
    const std::shared_ptr<LabelAnimation>& getValueLabel() const { return value; }
    // Null when the gauge was built with a number outside 0 to 5.
    const std::shared_ptr<ImageAnimation>& getIcon() const { return image; }

    // Numbers set from outside last only until the next refresh writes the hero's own.
    void setValue(int head, int body);
    void setVisible(bool visible) override;
    void handleCreatureEvent(const CreatureEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;

private:
    void refresh();

    int resistance;
    std::shared_ptr<ImageAnimation> image;
    // The widest the value may set: its label's width.
    int valueRoom = 0;
    std::shared_ptr<LabelAnimation> value;
    // Declared last, so it is destroyed first, while the label and the icon still exist.
    HeroListening listening{this};
};

} // namespace quarn
