/*
 * Stores log lines raw behind one mutex; colour codes are stripped only when plain lines are asked
 * for.
 */
#include "support/game/CombatLogRecorder.h"

#include "gfx/animations/LabelAnimation.h"

namespace quarn::test {

void CombatLogRecorder::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void CombatLogRecorder::reprintln(const std::optional<std::string>& line) {
    std::lock_guard lock(mutex_);
    // Calling back() on an empty vector is undefined, so nothing is replaced then.
    if (!lines_.empty()) {
        lines_.back() = line.value_or("");
    }
}

std::vector<std::string> CombatLogRecorder::getLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CombatLogRecorder::getPlainLines() const {
    std::vector<std::string> plain;
    // getLines() returns a copy, so the conversion runs without holding the mutex.
    for (const auto& line : getLines()) {
        plain.push_back(LabelAnimation::getShadowString(line));
    }
    return plain;
}

std::vector<std::string> CombatLogRecorder::takePlainLines() {
    auto plain = getPlainLines();
    std::lock_guard lock(mutex_);
    lines_.clear();
    return plain;
}

} // namespace quarn::test
