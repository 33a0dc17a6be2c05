#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quarn {

// The combat log of the game screen: one line of colour-coded text per call.
class CombatLogAnimation {
public:
    virtual ~CombatLogAnimation() = default;

    virtual void println(const std::string& line);
    std::vector<std::string> getLines() const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace quarn
