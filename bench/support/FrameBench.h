#pragma once

// What the frame benchmarks share: the Google Benchmark report, then one more measurement of two
// kinds of frame against each other for the verdict on the frame goals.

#include <functional>

namespace quarn {

// The median and the fastest of many frames, in milliseconds of the drawing thread's own
// processor time (see support/Timing.h): on a shared machine the fastest shows what the work
// itself costs, and it is what the goals are checked on; the median is reported beside it.
struct FrameTiming {
    double median, fastest;
};

// A frame of the kind under test against a frame of the kind it is held to, the two drawn in
// turns so that both meet the same load of the machine.
struct FrameComparison {
    FrameTiming subject, reference;
    double ratio; // of the fastest frames, subject over reference

    // Whether the subject costs at most ratioLimit times the reference and its fastest frame
    // takes under frameLimitMs milliseconds.
    bool meets(double ratioLimit, double frameLimitMs) const;
};

// Warns when the program was built for debugging (its times then say nothing), then runs the
// registered Google Benchmark cases.
void runBenchmarks(const char* program, int& argc, char** argv);

FrameTiming measureFrames(const std::function<void()>& frame);

FrameComparison compareFrames(const std::function<void()>& subject,
                              const std::function<void()>& reference);

} // namespace quarn
