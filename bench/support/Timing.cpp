/*
 * Measures work by the calling thread's processor clock and keeps the minimum over repeated runs.
 * Work that a body hands to other threads is not counted.
 */
#include "support/Timing.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace quarn {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double cpuMsOf(const std::function<void()>& body) {
    const double start = threadCpuMs();
    body();
    return threadCpuMs() - start;
}

double fastestMs(int runs, const std::function<void()>& body) {
    // With a single body, taking turns is just repetition, including the uncounted first run.
    return fastestInTurnsMs(runs, {body}).front();
}

std::vector<double> fastestInTurnsMs(int runs, const std::vector<std::function<void()>>& bodies) {
    for (const auto& body : bodies) {
        body();
    }
    // Infinity lets the first counted time win; with zero runs it is what comes back.
    std::vector<double> fastest(bodies.size(), std::numeric_limits<double>::infinity());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            fastest[k] = std::min(fastest[k], cpuMsOf(bodies[k]));
        }
    }
    return fastest;
}

// Unlike fastestInTurnsMs, this makes no uncounted run first; a slow first pass drops out only if
// a later one is faster.
std::vector<double> fastestBlocksMs(int runs, int blocks, const std::function<void(int)>& body) {
    std::vector<double> fastest(static_cast<std::size_t>(blocks),
                                std::numeric_limits<double>::infinity());
    for (int run = 0; run < runs; ++run) {
        for (int block = 0; block < blocks; ++block) {
            auto& best = fastest[static_cast<std::size_t>(block)];
            best = std::min(best, cpuMsOf([&] { body(block); }));
        }
    }
    return fastest;
}

} // namespace quarn
