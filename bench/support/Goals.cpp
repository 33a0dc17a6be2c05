/*
 * A missed goal puts an error on its benchmark case and raises one shared count, which decides
 * between exit status 0 and 1.
 */
#include "support/Goals.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace quarn {

namespace {
std::atomic<int> missed{0};
}

bool Goals::check(benchmark::State& state, bool met, const std::string& message) {
    if (!met) {
        state.SkipWithError(message.c_str());
    }
    return check(met);
}

bool Goals::check(bool met) {
    if (!met) {
        missed.fetch_add(1);
    }
    return met;
}

int Goals::exitStatus() {
    return missed.load() == 0 ? 0 : 1;
}

} // namespace quarn
