/*
 * Runs the registered benchmarks and times frames for the separate verdict. Each measurement
 * collects 60 thread times, which are reduced to a median and a minimum; a comparison alternates
 * its two kinds of frame and divides their minima.
 */
#include "support/FrameBench.h"

#include "support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quarn {

namespace {
constexpr int FRAMES = 60;
}

bool FrameComparison::meets(double ratioLimit, double frameLimitMs) const {
    return ratio <= ratioLimit && subject.fastest < frameLimitMs;
}

namespace {

// Needs at least one time. For 60 sorted times the median is entry 30, the upper of the two middle
// ones.
FrameTiming timingOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

} // namespace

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
        times.push_back(cpuMsOf(frame));
    }
    return timingOf(std::move(times));
}

FrameComparison compareFrames(const std::function<void()>& subject,
                              const std::function<void()>& reference) {
    std::vector<double> subjectTimes;
    std::vector<double> referenceTimes;
    for (int i = 0; i < FRAMES; ++i) {
        subjectTimes.push_back(cpuMsOf(subject));
        referenceTimes.push_back(cpuMsOf(reference));
    }
    const FrameTiming s = timingOf(std::move(subjectTimes));
    const FrameTiming r = timingOf(std::move(referenceTimes));
    return {s, r, s.fastest / r.fastest};
}

} // namespace quarn
