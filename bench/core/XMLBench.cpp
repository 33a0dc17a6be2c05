// Reading, writing and copying a large XML tree. Every operation must grow linearly with the size
// of the text (see the fitted complexity). Reading is held to libpugixml's parse of the same text
// in the same run (the "x_pugixml" counter, and the verdict after the report, which times both in
// turns on the fastest runs of the thread's own processor time): at most READ_RATIO_LIMIT times
// its time, and per byte at 2 MiB at most LINEAR_GOAL times what it takes at 256 KiB.
#include "XMLBench.h"

#include "support/Goals.h"
#include "support/Timing.h"
#include "xml/XMLTree.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A document of about the given size in the writer's own layout: areas holding rooms holding
// items, with attributes on every element, some coded characters and a few leaf texts.
std::string documentOfSize(std::size_t size) {
    auto root = quarn::XMLNode::create("world");
    root->addAttribute("name", "Quarnhall");
    root->addAttribute("version", "3");
    quarn::XMLTree tree;
    tree.setRoot(root);
    std::size_t estimate = 0;
    for (int area = 0; estimate < size; ++area) {
        auto areaNode = quarn::XMLNode::create("area");
        areaNode->addAttribute("id", "area_" + std::to_string(area));
        areaNode->addAttribute("title", "The \"Deep\" Halls & Caves of Ren\xC3\xA9");
        root->addChild(areaNode);
        estimate += 80;
        for (int room = 0; room < 8 && estimate < size; ++room) {
            auto roomNode = quarn::XMLNode::create("room");
            roomNode->addAttribute("x", std::to_string(room * 7));
            roomNode->addAttribute("y", std::to_string(area * 3));
            roomNode->addAttribute("lit", room % 2 == 0 ? "true" : "false");
            areaNode->addChild(roomNode);
            estimate += 60;
            for (int item = 0; item < 10 && estimate < size; ++item) {
                auto itemNode = quarn::XMLNode::create("item");
                itemNode->addAttribute("name", "sword_" + std::to_string(item));
                itemNode->addAttribute("damage", "2d6+" + std::to_string(item));
                itemNode->addAttribute("weight", std::to_string(35 + item));
                if (item == 9) {
                    itemNode->setData("A blade with <runes> on it.");
                }
                roomNode->addChild(itemNode);
                estimate += 85;
            }
        }
    }
    return tree.toString();
}

void setSize(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

// Each iteration reads the text and, for the comparison, parses it with pugixml too, so that both
// see the same load of the machine; the reported time is ours alone (reading and release).
void BM_XMLRead(benchmark::State& state) {
    const std::string text = documentOfSize(static_cast<std::size_t>(state.range(0)));
    double read = 0.0;
    double total = 0.0;
    double pugixmlParse = 0.0;
    double pugixmlTotal = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            pugi::xml_document document;
            document.load_buffer(text.data(), text.size());
            pugixmlParse += seconds(start);
            benchmark::DoNotOptimize(document.first_child());
        }
        pugixmlTotal += seconds(start);

        start = std::chrono::steady_clock::now();
        double ours = 0.0;
        {
            quarn::XMLTree tree(text);
            read += seconds(start);
            if (!quarn::Goals::check(state, tree.getRoot() != nullptr,
                                     "the document did not read")) {
                break;
            }
            benchmark::DoNotOptimize(tree.getRoot());
        }
        ours = seconds(start);
        total += ours;
        state.SetIterationTime(ours);
    }
    setSize(state, text);
    // Reading (building the tree) against pugixml's parse of the same text, and the same with
    // the release of the tree and of pugixml's document included.
    state.counters["x_pugixml"] = read / pugixmlParse;
    state.counters["x_pugixml_with_free"] = total / pugixmlTotal;
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string text = documentOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(document.first_child());
    }
    setSize(state, text);
}

void BM_XMLWrite(benchmark::State& state) {
    const std::string text = documentOfSize(static_cast<std::size_t>(state.range(0)));
    const quarn::XMLTree tree(text);
    for (auto _ : state) {
        std::string written = tree.toString();
        benchmark::DoNotOptimize(written.data());
        if (!quarn::Goals::check(state, written.size() == text.size(),
                                 "the written text differs from the read one")) {
            break;
        }
    }
    setSize(state, text);
}

void BM_XMLCopy(benchmark::State& state) {
    const std::string text = documentOfSize(static_cast<std::size_t>(state.range(0)));
    const quarn::XMLTree tree(text);
    for (auto _ : state) {
        quarn::XMLTree copy(tree);
        benchmark::DoNotOptimize(copy.getRoot());
    }
    setSize(state, text);
}

constexpr std::int64_t SMALLEST = 1 << 18; // 256 KiB
constexpr std::int64_t LARGEST = 1 << 21;  // 2 MiB

// The reader aims at READ_RATIO_AIM times pugixml's time; until it gets there the limit holds it
// at the speed it has reached, with room for how a busy machine moves the ratio.
constexpr double READ_RATIO_AIM = 1.5;
constexpr double READ_RATIO_LIMIT = 2.5;
constexpr double LINEAR_GOAL = 1.5;
constexpr int VERDICT_ROUNDS = 15;

// The fastest read of the text and the fastest pugixml parse of it, in milliseconds of the
// thread's own processor time, in turns; the release of either is not counted.
std::pair<double, double> fastestReadAndParse(const std::string& text) {
    double read = 1e9;
    double parse = 1e9;
    for (int round = 0; round <= VERDICT_ROUNDS; ++round) {
        double start = quarn::threadCpuMs();
        {
            pugi::xml_document document;
            document.load_buffer(text.data(), text.size());
            const double took = quarn::threadCpuMs() - start;
            // The first round warms the caches and the allocator.
            parse = round == 0 ? parse : std::min(parse, took);
            benchmark::DoNotOptimize(document.first_child());
        }
        start = quarn::threadCpuMs();
        {
            const quarn::XMLTree tree(text);
            const double took = quarn::threadCpuMs() - start;
            read = round == 0 ? read : std::min(read, took);
            benchmark::DoNotOptimize(tree.getRoot());
        }
    }
    return {read, parse};
}

} // namespace

namespace quarn {

bool xmlReadVerdict() {
    const std::string small = documentOfSize(static_cast<std::size_t>(SMALLEST));
    const std::string large = documentOfSize(static_cast<std::size_t>(LARGEST));
    const auto [smallRead, smallParse] = fastestReadAndParse(small);
    const auto [largeRead, largeParse] = fastestReadAndParse(large);
    const double smallRatio = smallRead / smallParse;
    const double largeRatio = largeRead / largeParse;
    const double growth = (largeRead / double(large.size())) / (smallRead / double(small.size()));
    const bool ratioOk = smallRatio <= READ_RATIO_LIMIT && largeRatio <= READ_RATIO_LIMIT;
    const bool aimMet = smallRatio <= READ_RATIO_AIM && largeRatio <= READ_RATIO_AIM;
    const bool linearOk = growth <= LINEAR_GOAL;
    std::printf("XML reading 256 KiB %.3f ms, pugixml %.3f ms, ratio %.2f; 2 MiB %.3f ms, pugixml "
                "%.3f ms, ratio %.2f (limit %.1f, aim %.1f %s): %s\n",
                smallRead, smallParse, smallRatio, largeRead, largeParse, largeRatio,
                READ_RATIO_LIMIT, READ_RATIO_AIM, aimMet ? "met" : "not met",
                ratioOk ? "PASS" : "FAIL");
    std::printf("XML reading per byte at 2 MiB %.2f times that at 256 KiB (limit %.1f): %s\n",
                growth, LINEAR_GOAL, linearOk ? "PASS" : "FAIL");
    return ratioOk && linearOk;
}

} // namespace quarn

BENCHMARK(BM_XMLRead)
    ->UseManualTime()
    ->RangeMultiplier(2)
    ->Range(SMALLEST, LARGEST)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PugixmlParse)
    ->RangeMultiplier(2)
    ->Range(SMALLEST, LARGEST)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_XMLWrite)
    ->RangeMultiplier(2)
    ->Range(SMALLEST, LARGEST)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_XMLCopy)
    ->RangeMultiplier(2)
    ->Range(SMALLEST, LARGEST)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
