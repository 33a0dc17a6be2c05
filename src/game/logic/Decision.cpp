/*
 * Builds and prints one candidate action. Both shorter constructors end in the longest, whose
 * setters keep the action a valid index into ACTION_NAMES and the chance in range.
 */
#include "logic/Decision.h"

#include "equipment/Item.h"

namespace quarn {

Decision::Decision(int code, int percent) : Decision(code, 0, 0, percent, nullptr) {}

Decision::Decision(int code, int x, int y, int percent) : Decision(code, x, y, percent, nullptr) {}

Decision::Decision(int code, int x, int y, int percent, std::shared_ptr<Item> optional)
    : dx(x), dy(y), item(std::move(optional)) {
    // A code of 29 or -1 is ignored, leaving the member's default, CONFUSED.
    setAction(code);
    setChance(percent);
}

void Decision::setAction(int code) {
    if (code >= 0 && code < ACTIONS) {
        action = code;
    }
}

void Decision::setChance(int percent) {
    // A chance of 0 becomes 1 and 150 becomes 100.
    chance = percent < MIN_CHANCE ? MIN_CHANCE : percent > MAX_CHANCE ? MAX_CHANCE : percent;
}

std::string Decision::toString() const {
    const auto itemText = item ? item->toString() : std::nullopt;
    return std::string("Decision (action=") + ACTION_NAMES[static_cast<std::size_t>(action)] +
           ", dx=" + std::to_string(dx) + ", dy=" + std::to_string(dy) +
           ", chance=" + std::to_string(chance) + ", item=" + itemText.value_or("null") + ")";
}

} // namespace quarn
