// The seven creature lists: built from their rows, written with their checksum, then read back
// and verified, as the first use of the creature model does on an empty base path. The goal is
// 15 ms for all seven, checked on the fastest of several runs of the thread's own processor time;
// lists of ten times the rows must stay within 11 times that (linear in the rows), the two sizes
// measured in turns. A run above its goal ends with an error in the report.

#include "creatures/CreatureList.h"
#include "defines/Singletons.h"
#include "support/Goals.h"
#include "support/Timing.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr double GOAL_MS = 15.0;
constexpr double TENFOLD_RATIO = 11.0;
constexpr int RUNS = 10;

class ScratchFolder {
public:
    ScratchFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_creature_lists_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "data");
        Debugger::setBasePath(dir.string());
    }
    ~ScratchFolder() {
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

private:
    std::filesystem::path dir;
};

// Builds, writes, reads and verifies the seven lists once; `times` copies of every row.
void buildWriteReadVerify(int times) {
    for (const auto& kind : CreatureList::kinds()) {
        auto tree = kind.builtIn();
        if (times > 1) {
            const auto root = tree->getRoot();
            const int rows = root->countChildren();
            for (int copy = 1; copy < times; ++copy) {
                for (int i = 0; i < rows; ++i) {
                    root->addChild(XMLNode::copy(root->getChild(i)));
                }
            }
        }
        if (!Singletons::writeData(kind.path, *tree)) {
            throw std::runtime_error(std::string("could not write ") + kind.path);
        }
        auto read = Singletons::readData(kind.path);
        if (!read || read->getRoot()->countChildren() != tree->getRoot()->countChildren()) {
            throw std::runtime_error(std::string("could not read back ") + kind.path);
        }
        benchmark::DoNotOptimize(read);
    }
}

template <typename Body>
double timedLoop(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    std::int64_t runs = 0;
    for (auto _ : state) {
        body();
        ++runs;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           double(std::max<std::int64_t>(runs, 1));
}

void BM_CreatureLists(benchmark::State& state) {
    ScratchFolder folder;
    const double ms = timedLoop(state, [] { buildWriteReadVerify(1); });
    const double fastest = fastestMs(RUNS, [] { buildWriteReadVerify(1); });
    state.counters["goal_ms"] = GOAL_MS;
    state.counters["mean_ms"] = ms;
    state.counters["fastest_cpu_ms"] = fastest;
    Goals::check(state, fastest <= GOAL_MS, "above the goal of " + std::to_string(GOAL_MS) + " ms");
}
BENCHMARK(BM_CreatureLists)->Unit(benchmark::kMillisecond);

void BM_CreatureListsTenTimesTheRows(benchmark::State& state) {
    ScratchFolder folder;
    const double ms = timedLoop(state, [] { buildWriteReadVerify(10); });
    const auto fastest = fastestInTurnsMs(
        RUNS / 2, {[] { buildWriteReadVerify(1); }, [] { buildWriteReadVerify(10); }});
    const double ratio = fastest[1] / fastest[0];
    state.counters["mean_ms"] = ms;
    state.counters["single_cpu_ms"] = fastest[0];
    state.counters["tenfold_cpu_ms"] = fastest[1];
    state.counters["ratio"] = ratio;
    Goals::check(state, ratio <= TENFOLD_RATIO,
                 "above " + std::to_string(TENFOLD_RATIO) + " times the seven lists");
}
BENCHMARK(BM_CreatureListsTenTimesTheRows)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn
