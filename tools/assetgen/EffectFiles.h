#pragma once

#include "xml/XMLTree.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// One timed straight segment of an emitter's particles.
struct EffectMutation {
    int distance = 0;
    std::optional<int> direction;
    int duration = 0;
    int spread = 0;
};

// A spawn point of a number of particles of one colour, started after a delay.
struct EffectEmitter {
    int x = 16;
    int y = 16;
    int sx = 0;
    int sy = 0;
    int particles = 0;
    int time = 0;
    std::string color; // eight hexadecimal digits: red, green, blue, alpha
    std::vector<EffectMutation> mutations;

    int length() const;
};

struct Effect {
    int width = 32;
    int height = 32;
    std::vector<EffectEmitter> emitters;

    int length() const;
    int particles() const;
};

// The particle effects of the dungeon view, "effects/effect0.xml" to "effects/effect116.xml":
// nine spell kinds in twelve colour variants (file = kind times 12 + variant), eight blood
// spatters, one per direction, and a white three-point burst.
class EffectFiles {
public:
    static constexpr int COUNT = 117;
    static constexpr int KINDS = 9;
    static constexpr int VARIANTS = 12;
    static constexpr int FIRST_BLOOD = 108;
    static constexpr int WHITE_BURST = 116;

    static std::string path(int number);
    // The effect of a file number 0..116.
    static Effect effect(int number);
    // The effect as an element tree: an "anim" root with "emitter" children, each with its
    // "mutation" children.
    static XMLTree tree(const Effect& effect);
    // The tree in the engine's XML text form, as the file holds it.
    static std::string text(const Effect& effect);
};

} // namespace quarn
