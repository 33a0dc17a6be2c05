#pragma once

#include "animations/CombatLogAnimation.h"
#include "gfx/animations/LabelAnimation.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::scenario {

// The registry's combat log for a run: it draws nothing and keeps the lines as the player reads
// them (colour codes taken out) until the transcript takes them.
class TranscriptLog : public CombatLogAnimation {
public:
    TranscriptLog() : CombatLogAnimation(0, 0, 640) {}

    void println(const std::optional<std::string>& line) override {
        lines.push_back(LabelAnimation::getShadowString(line.value_or("")));
    }

    std::vector<std::string> take() { return std::exchange(lines, {}); }

private:
    std::vector<std::string> lines;
};

} // namespace quarn::scenario
