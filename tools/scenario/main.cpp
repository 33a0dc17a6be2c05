// scenario: plays a scripted scenario (see ScenarioScript.h) and prints its transcript: each
// hero command and the combat log lines it caused.
//
//   scenario --seed N SCRIPT
//
// Relative paths (the creature and item lists) start at the working folder, which is the game
// folder when the tests run it.
#include "ScenarioRunner.h"
#include "ScenarioScript.h"

#include "util/Debugger.h"
#include "util/Random.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// A script is a page of text; anything far longer is not one.
constexpr std::streamsize kMaxScriptBytes = 1 << 20;

int usage() {
    std::fprintf(stderr, "usage: scenario --seed N SCRIPT\n");
    return 2;
}

std::optional<std::string> readScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(std::size_t(kMaxScriptBytes) + 1, '\0');
    in.read(text.data(), kMaxScriptBytes + 1);
    if (in.bad() || in.gcount() > kMaxScriptBytes) {
        return std::nullopt;
    }
    text.resize(std::size_t(in.gcount()));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<unsigned long long> seed;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                return usage();
            }
        } else if (path.empty() && !word.starts_with("--")) {
            path = word;
        } else {
            return usage();
        }
    }
    if (!seed || path.empty()) {
        return usage();
    }
    auto text = readScript(path);
    if (!text) {
        std::fprintf(stderr, "%s: cannot be read (or is longer than 1 MiB)\n", path.c_str());
        return 1;
    }
    auto [script, fault] = quarn::scenario::ScenarioScript::parse(*text);
    if (!script) {
        std::fprintf(stderr, "%s:%s\n", path.c_str(), fault->toString().c_str());
        return 1;
    }
    quarn::Debugger::setDebugLevel(quarn::Debugger::ERROR);
    quarn::Random::setSeed(*seed);
    std::string error;
    bool played = false;
    {
        quarn::scenario::ScenarioRunner runner(std::move(*script));
        played = runner.run(std::cout, error);
    }
    std::cout.flush();
    if (!played) {
        std::fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
