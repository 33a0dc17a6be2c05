#pragma once

#include "animations/CombatLogAnimation.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// Stands in the registry's combat-log slot and keeps every line the rules write, as written
// (colour codes and all) and as the player reads it. A null line is kept as an empty one. It
// draws nothing and needs no window.
class CombatLogRecorder : public CombatLogAnimation {
public:
    using CombatLogAnimation::CombatLogAnimation;

    // A recorder at the log's usual place; it is never drawn.
    static std::shared_ptr<CombatLogRecorder> make() {
        return std::make_shared<CombatLogRecorder>(0, 0, 640);
    }

    // A missing line is kept as an empty one, as the log shows it.
    void println(const std::optional<std::string>& line) override { record(line.value_or("")); }
    // The newest line is replaced; an empty record stays empty, as the log does.
    void reprintln(const std::optional<std::string>& line) override;

    // Every line as written, colour codes included.
    std::vector<std::string> getLines() const;
    // Every line as shown: the colour codes taken out.
    std::vector<std::string> getPlainLines() const;
    // The shown lines so far; the record starts again empty.
    std::vector<std::string> takePlainLines();

private:
    void record(const std::string& line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace quarn::test
