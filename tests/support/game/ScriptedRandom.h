#pragma once

#include "util/Random.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn::test {

// One planned draw of a script: a double in [0, 1), or the value that makes a die show a face.
struct Draw {
    Draw(double r); // NOLINT(google-explicit-constructor): a script lists plain doubles too
    Draw(double r, std::string text) : value(r), what(std::move(text)) {}

    double value;
    std::string what;
};

// A die of the rules ("D6"): `D6.shows(4)` is the draw with which Dice rolls a 4 on it.
struct Die {
    int size;
    Draw shows(int face) const;
};

inline constexpr Die D2{2};
inline constexpr Die D3{3};
inline constexpr Die D6{6};

// Answers the program's uniform draws from a script for the lifetime of the object, then gives
// the seeded source back. A draw past the end of the script fails the running test at once and
// names the draw; draws left over when the script goes out of scope fail it too.
//
//     ScriptedRandom script{D6.shows(4), D6.shows(2), 0.999};
class ScriptedRandom {
public:
    ScriptedRandom(std::initializer_list<Draw> draws);
    explicit ScriptedRandom(std::vector<Draw> draws);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Appends further draws to the script.
    void add(std::initializer_list<Draw> draws);
    // How many draws were taken so far, over-draws included.
    int drawn() const;
    // How many scripted draws are still waiting.
    int remaining() const;

private:
    class Source;
    std::shared_ptr<Source> source_;
};

} // namespace quarn::test
