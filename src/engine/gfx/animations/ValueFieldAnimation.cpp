/*
 * Holds an integer and its limits, from which the inherited arrow field takes its caption and
 * learns which arrows may step.
 */
#include "gfx/animations/ValueFieldAnimation.h"

namespace quarn {

const std::shared_ptr<Font> ValueFieldAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);

ValueFieldAnimation::ValueFieldAnimation(const std::string& path, int x, int y, int width,
                                         ActionListener* listener, std::string name)
    : ArrowFieldAnimation(path, x, y, width, listener, std::move(name), DEFAULT_FONT,
                          DEFAULT_COLOR) {
    setRange(-1, 1);
}

// A value of 5 in the range -1 to 1 stays 5, and only the left arrow can then move it.
void ValueFieldAnimation::setValue(int value) {
    changeLook(value_, value);
}

void ValueFieldAnimation::setRange(int min, int max) {
    if (min <= max) {
        minValue_ = min;
        maxValue_ = max;
    }
    // A new limit can turn an arrow on or off while the value stays the same.
    lookChanged();
}

} // namespace quarn
