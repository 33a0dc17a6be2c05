#include "animations/CombatLogAnimation.h"

namespace quarn {

void CombatLogAnimation::println(const std::string& line) {
    std::lock_guard<std::mutex> guard(mutex);
    lines.push_back(line);
}

std::vector<std::string> CombatLogAnimation::getLines() const {
    std::lock_guard<std::mutex> guard(mutex);
    return lines;
}

} // namespace quarn
