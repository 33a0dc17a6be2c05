// scenario: plays a scripted scenario (see ScenarioScript.h) and prints its transcript: each
// hero command and the combat log lines it caused.
//
//   scenario --seed N [--turns T [--skip-animations]] SCRIPT
//
// With --turns the turn states play T turns of the whole level, and the level is checked after
// every one (see ScenarioRunner.h); a failed check ends the run with exit status 1 and its text
// on the error output.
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
    std::fprintf(stderr, "usage: scenario --seed N [--turns T [--skip-animations]] SCRIPT\n");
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
    quarn::scenario::ScenarioRunner::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                return usage();
            }
        } else if (word == "--turns" && i + 1 < argc) {
            char* end = nullptr;
            const long turns = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || turns < 1 || turns > quarn::scenario::ScenarioRunner::MAX_TURNS) {
                return usage();
            }
            options.turns = int(turns);
        } else if (word == "--skip-animations") {
            options.skipAnimations = true;
        } else if (path.empty() && !word.starts_with("--")) {
            path = word;
        } else {
            return usage();
        }
    }
    if (!seed || path.empty() || (options.skipAnimations && !options.turns)) {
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
    // The debug log writes to the standard output, which carries the transcript: it goes to the
    // error output instead (a fresh game folder logs the item lists it writes).
    std::ostream transcript(std::cout.rdbuf());
    std::cout.rdbuf(std::cerr.rdbuf());
    quarn::Debugger::setDebugLevel(quarn::Debugger::ERROR);
    quarn::Random::setSeed(*seed);
    std::string error;
    bool played = false;
    {
        quarn::scenario::ScenarioRunner runner(std::move(*script), options);
        played = runner.run(transcript, error);
    }
    transcript.flush();
    std::cout.rdbuf(transcript.rdbuf());
    if (!played) {
        std::fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
