#include "creatures/Ability.h"

#include <algorithm>

namespace quarn {

std::string Ability::getName() const {
    return type_ >= 0 && type_ < ABILITIES ? NAMES[type_] : "null";
}

int Ability::modifierOf(int value) {
    // Compared before subtracting, so no stored score can overflow the difference.
    return std::clamp(value, 2, 12) - 7;
}

} // namespace quarn
