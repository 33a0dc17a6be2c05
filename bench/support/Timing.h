#pragma once

// Timing that holds on a shared machine. The work under test runs on one thread, so its cost is
// the thread's own processor time: time other programs held the processor does not count. What
// a busy machine still changes (shared caches, a busy sibling core) moves every figure taken in
// the same moments alike, so figures that are compared are taken in turns, and each is the
// fastest of several runs: the run that met the least disturbance.

#include <functional>
#include <vector>

namespace quarn {

// The calling thread's processor time in milliseconds.
double threadCpuMs();

// The thread time of one run of the body.
double cpuMsOf(const std::function<void()>& body);

// The fastest of the given number of runs of the body, after one run that is not counted (it
// may pay for loading data or warming caches).
double fastestMs(int runs, const std::function<void()>& body);

// The fastest of the given number of runs of each body; the bodies take turns (one run of each,
// then the next round), so that all of them meet the same load of the machine.
std::vector<double> fastestInTurnsMs(int runs, const std::vector<std::function<void()>>& bodies);

// A long run timed in blocks: each run calls the body for blocks 0 to blocks - 1 in order, and
// each block's figure is its fastest over the runs. Their sum stands for the whole run: a long
// run never gets through a busy machine as undisturbed as a short one does, but each of its
// blocks has as good a chance as a short run, so the sum compares fairly with a short run's
// fastest, and anything that grows as the run goes on still shows in the later blocks.
std::vector<double> fastestBlocksMs(int runs, int blocks, const std::function<void(int)>& body);

} // namespace quarn
