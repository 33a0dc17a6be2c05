#pragma once

// The goals a benchmark program checks. Each goal missed is reported on the case it belongs to
// (or printed by the program's own verdict) and makes the program's exit status 1, so that
// scripts/bench fails on any of them.

#include <string>

namespace benchmark {
class State;
}

namespace quarn {

class Goals {
public:
    Goals() = delete;

    // Records the outcome of one goal of a benchmark case; a missed goal ends the case with the
    // message as its error. Returns met.
    static bool check(benchmark::State& state, bool met, const std::string& message);
    // Records the outcome of a goal that the program prints itself.
    static bool check(bool met);
    // 0 when every goal checked so far was met, 1 otherwise.
    static int exitStatus();
};

} // namespace quarn
