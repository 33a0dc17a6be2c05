// Reading, writing and copying a large XML tree. Every operation must grow linearly with the size
// of the text (see the fitted complexity), and reading must stay within three times the time
// libpugixml takes to parse the same text in the same run (see the "x_pugixml" counter).
#include "xml/XMLTree.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace {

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

// The median time of a few pugixml parses of the text, in seconds.
double pugixmlSeconds(const std::string& text) {
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        pugi::xml_document document;
        const auto start = std::chrono::steady_clock::now();
        document.load_buffer(text.data(), text.size());
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(document.first_child());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void setSize(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void BM_XMLRead(benchmark::State& state) {
    const std::string text = documentOfSize(static_cast<std::size_t>(state.range(0)));
    const double pugixml = pugixmlSeconds(text);
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        quarn::XMLTree tree(text);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!tree.getRoot()) {
            state.SkipWithError("the document did not read");
            break;
        }
        benchmark::DoNotOptimize(tree.getRoot());
    }
    setSize(state, text);
    // Our read time (without the tree's destruction) against pugixml's parse of the same text.
    state.counters["x_pugixml"] = ours / static_cast<double>(state.iterations()) / pugixml;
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
        if (written.size() != text.size()) {
            state.SkipWithError("the written text differs from the read one");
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

} // namespace

BENCHMARK(BM_XMLRead)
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
