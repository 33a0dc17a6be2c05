#include "support/FrameBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace quarn {

namespace {
constexpr int FRAMES = 60;
}

bool FrameComparison::meets(double ratioLimit, double frameLimitMs) const {
    return ratio <= ratioLimit && subject.median < frameLimitMs;
}

void runBenchmarks(const char* program, int& argc, char** argv) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    std::fprintf(stderr,
                 "%s: built for debugging, so its times are not the program's; "
                 "scripts/bench builds and runs it optimised\n",
                 program);
#else
    (void)program;
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

FrameTiming measureFrames(const std::function<void()>& frame) {
    std::vector<double> times;
    for (int i = 0; i < FRAMES; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return {times[FRAMES / 2], times[0]};
}

FrameComparison compareFrames(const std::function<void()>& subject,
                              const std::function<void()>& reference) {
    FrameTiming s = measureFrames(subject);
    FrameTiming r = measureFrames(reference);
    return {s, r, s.median / r.median};
}

} // namespace quarn
