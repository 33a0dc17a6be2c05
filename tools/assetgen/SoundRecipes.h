#pragma once

#include "SoundSynth.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarn {

// One sound effect the game plays by path: its length and how it is synthesised.
struct SoundRecipe {
    std::string path;
    int lengthMs = 0;
    std::function<void(SoundSynth&)> build;
};

// The game's sound effects: interface clicks, actions, creature steps, voices, status
// effects and spells, each built from its own recipe so that no two sound alike.
class SoundRecipes {
public:
    static const std::vector<SoundRecipe>& all();
    // The recipe for a path; none when the game names no such sound.
    static const SoundRecipe* find(const std::string& path);
    // The 16-bit samples of a recipe at SoundSynth::RATE.
    static std::vector<std::int16_t> render(const SoundRecipe& recipe);
};

} // namespace quarn
