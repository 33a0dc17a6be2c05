/*
 * Builds particle effects in memory from a file number and turns them into XML. A number is first
 * sorted into one of three groups (spell, blood spatter, white burst). A spell number then splits
 * into a kind, which picks the shape, and a variant, which picks the palette. The shape builders
 * leave the colour of their emitters empty, and spellEffect fills it in afterwards, so shape and
 * colour can be changed apart from each other. No step uses chance, so a number gives the same
 * effect on each run.
 */
#include "EffectFiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn {

namespace {

using Palette = std::vector<std::string>;

// Six shades per colour variant; variants 10 (earth) and 11 (magic) mix hues.
const Palette& palette(int variant) {
    // Built on the first call and kept, so the returned reference stays valid. The index is not
    // checked: variant must be 0 to 11. Each row needs its six entries, because the mixed swirl
    // reads entry 5 directly.
    static const std::vector<Palette> palettes = {
        {"ff3f3fff", "df1f1fff", "bf0000ff", "ff7f5fff", "af0000ff", "9f0000ff"},
        {"3fff3fff", "1fdf1fff", "00bf00ff", "7fff5fff", "00af00ff", "009f00ff"},
        {"afcfffff", "8fafffff", "cfdfffff", "9fbfefff", "bfd7ffff", "7f9fefff"},
        {"ff9f1fff", "ff7f00ff", "efaf3fff", "df6f00ff", "ffbf5fff", "cf5f00ff"},
        {"ffffafff", "ffef8fff", "ffffcfff", "efdf7fff", "ffff9fff", "dfcf6fff"},
        {"ff3fffff", "df1fdfff", "bf00bfff", "ff7fffff", "af00afff", "9f009fff"},
        {"5f5f5fff", "4f4f4fff", "6f6f6fff", "3f3f3fff", "7f7f7fff", "474747ff"},
        {"ffffffff", "dfdfdfff", "bfbfbfff", "efefefff", "cfcfcfff", "afafafff"},
        {"3fffffff", "1fdfdfff", "00bfbfff", "7fffffff", "00afafff", "009f9fff"},
        {"1fbf9fff", "009f7fff", "3fcfafff", "008f6fff", "5fdfbfff", "007f5fff"},
        {"ff9f1fff", "ffff3fff", "3fbf1fff", "df7f00ff", "dfdf1fff", "1f9f1fff"},
        {"ff3f3fff", "3fff3fff", "3f7fffff", "ffff3fff", "ff3fffff", "3fffffff"},
    };
    return palettes[static_cast<std::size_t>(variant)];
}

// Directions are compass degrees with y growing downward: 0 is up, 90 right, 180 down. Spread is
// the angle the particles fan out over.
EffectMutation move(int distance, int direction, int duration, int spread) {
    return EffectMutation{distance, direction, duration, spread};
}

// Leaves the direction unset, which tree() writes as a missing attribute, and lets the full circle
// of spread decide where particles go.
EffectMutation scatter(int distance, int duration) {
    return EffectMutation{distance, std::nullopt, duration, 360};
}

// Keeps the particles where they are; the time still counts in EffectEmitter::length().
EffectMutation hold(int duration) {
    return EffectMutation{0, std::nullopt, duration, 0};
}

// One size serves both axes. The colour stays empty here, so each caller has to set it before the
// effect is written.
EffectEmitter emitter(int x, int y, int s, int particles, int time,
                      std::vector<EffectMutation> mutations) {
    EffectEmitter e;
    e.x = x;
    e.y = y;
    e.sx = s;
    e.sy = s;
    e.particles = particles;
    e.time = time;
    e.mutations = std::move(mutations);
    return e;
}

// Twelve points on a ring drawing in to the centre, one after the other.
std::vector<EffectEmitter> dispel() {
    std::vector<EffectEmitter> out;
    for (int i = 0; i < 12; ++i) {
        // Sine for x and minus cosine for y start the ring at the top and run clockwise: i = 0
        // gives (16, 2), i = 3 gives (30, 16).
        const double a = i * 30.0 * std::numbers::pi / 180.0;
        const int x = 16 + static_cast<int>(std::lround(14 * std::sin(a)));
        const int y = 16 - static_cast<int>(std::lround(14 * std::cos(a)));
        // Adding 180 turns the heading back to the centre: the point at the right, i = 3, moves
        // towards 270. Two moves of 6 cover 12 of the 14 pixels of the radius before the particles
        // scatter.
        out.push_back(
            emitter(x, y, 1, i % 2 == 0 ? 7 : 8, i * 50,
                    {hold(100), move(6, (i * 30 + 180) % 360, 400, 30),
                     move(6, (i * 30 + 180) % 360, 400, 20), scatter(4, 300), hold(125)}));
    }
    return out;
}

// Sparks rising from the floor.
std::vector<EffectEmitter> buffRise() {
    std::vector<EffectEmitter> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(
            emitter(4 + 6 * i, 28, 2, 56, i * 25,
                    {move(10, 0, 350, 40), move(10, 0, 350, 20), scatter(4, 200), hold(100)}));
    }
    return out;
}

// A fountain: up from the middle, then falling apart.
std::vector<EffectEmitter> buffFountain() {
    std::vector<EffectEmitter> out;
    const int counts[] = {40, 50, 60, 60, 70};
    for (int i = 0; i < 5; ++i) {
        out.push_back(emitter(16, 20, 1, counts[i], i * 50,
                              {move(16, 0, 400, 90), move(8, 180, 400, 360), hold(100)}));
    }
    return out;
}

// Rings bursting out of the centre one after another, settling slightly downward.
std::vector<EffectEmitter> burst() {
    std::vector<EffectEmitter> out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(
            emitter(16, 16, 1, 25, i * 50,
                    {scatter(14, 300), scatter(6, 600), move(4, 180, 200, 0), hold(100)}));
    }
    return out;
}

// Four clouds circling round the middle.
std::vector<EffectEmitter> swirl() {
    std::vector<EffectEmitter> out;
    const int corners[][2] = {{10, 10}, {22, 10}, {22, 22}, {10, 22}};
    for (int i = 0; i < 4; ++i) {
        const int start = i * 90;
        // The four legs are equally long and a quarter turn apart, so each cloud runs round a
        // square and ends at the corner it began from. The first goes right, down, left and up.
        out.push_back(
            emitter(corners[i][0], corners[i][1], 2, 35, i * 50,
                    {move(8, (start + 90) % 360, 150, 20), move(8, (start + 180) % 360, 150, 20),
                     move(8, (start + 270) % 360, 150, 20), move(8, start, 150, 20), hold(100)}));
    }
    return out;
}

std::vector<EffectMutation> blastMutations() {
    return {move(6, 0, 200, 360), scatter(24, 500), hold(25)};
}

// One, two or three waves of a blast from the centre; the first is the classic single blast.
std::vector<EffectEmitter> blast(int waves) {
    // Rows are chosen by waves - 1, so waves must be 1 to 3. The zeros only fill up the rows and
    // are not reached by the loop.
    const int counts[3][3] = {{60, 0, 0}, {80, 60, 0}, {100, 80, 60}};
    const int times[3][3] = {{0, 0, 0}, {0, 75, 0}, {0, 50, 100}};
    std::vector<EffectEmitter> out;
    for (int w = 0; w < waves; ++w) {
        std::vector<EffectMutation> mutations = blastMutations();
        if (waves == 2 && w == 1) {
            // The second of two waves flies less far and lasts 700 instead of 725; started at 75,
            // it ends at 775.
            mutations = {move(4, 0, 150, 360), scatter(16, 500), hold(50)};
        }
        out.push_back(emitter(16, 16, 1, counts[waves - 1][w], times[waves - 1][w], mutations));
    }
    return out;
}

// Thirty fragments flung out in many directions, in waves.
std::vector<EffectEmitter> explode() {
    std::vector<EffectEmitter> out;
    const int counts[] = {67, 87, 107};
    for (int i = 0; i < 30; ++i) {
        const int direction = (i * 37 % 36) * 10;
        // Three fragments share each start time, so ten waves leave from 0 to 450, and every wave
        // holds 67 + 87 + 107 particles.
        out.push_back(
            emitter(16, 16, 3, counts[i % 3], (i / 3) * 50,
                    {move(10, direction, 300, 60), move(12, direction, 500, 360), hold(125)}));
    }
    return out;
}

// Builds the uncoloured shape first, then colours it by one of two ways: mixed blasts are split
// into colours and returned early, while the others get one shade per emitter.
Effect spellEffect(int kind, int variant) {
    Effect effect;
    switch (kind) {
    case 0:
        effect.emitters = dispel();
        break;
    case 1:
        effect.emitters = buffRise();
        break;
    case 2:
        effect.emitters = buffFountain();
        break;
    case 3:
        effect.emitters = burst();
        break;
    case 4:
        effect.emitters = swirl();
        break;
    case 5:
    case 6:
    case 7:
        // Kinds 5, 6 and 7 become one, two and three waves.
        effect.emitters = blast(kind - 4);
        break;
    default:
        effect.emitters = explode();
        break;
    }
    const Palette& colours = palette(variant);
    const bool mixed = variant >= 10;
    if (mixed && kind >= 5 && kind <= 7) {
        // The mixed variants split every wave of a blast into five colours.
        std::vector<EffectEmitter> split;
        for (const EffectEmitter& e : effect.emitters) {
            for (int part = 0; part < 5; ++part) {
                EffectEmitter piece = e;
                // The division drops any remainder, so the wave counts in blast() should stay
                // multiples of five. Today 60, 80 and 100 give pieces of 12, 16 and 20.
                piece.particles = e.particles / 5;
                piece.color = colours[static_cast<std::size_t>(part)];
                split.push_back(piece);
            }
        }
        effect.emitters = split;
        return effect;
    }
    for (std::size_t i = 0; i < effect.emitters.size(); ++i) {
        // The kind shifts the starting shade, so kinds of the same variant do not all begin with
        // the first one. A swirl, kind 4, takes shades 4, 5, 0 and 1.
        effect.emitters[i].color = colours[(i + static_cast<std::size_t>(kind)) % colours.size()];
    }
    if (mixed && kind == 4) {
        // A mixed swirl gathers a fifth cloud in the middle as the others come round.
        EffectEmitter core =
            emitter(16, 16, 1, 30, 225, {scatter(6, 300), move(4, 0, 300, 90), hold(100)});
        core.color = colours[5];
        effect.emitters.push_back(core);
    }
    return effect;
}

Effect bloodSpatter(int direction) {
    static const char* reds[] = {"ff0000ff", "ef0000ff", "df0000ff",
                                 "cf0000ff", "bf0000ff", "af0000ff"};
    // Directions 0 north-west, then clockwise to 7 west, as compass degrees.
    const int degrees = (315 + 45 * direction) % 360;
    Effect effect;
    for (int k = 0; k < 6; ++k) {
        // Later jets start 25 later, fly 2 pixels further and are darker, from 10 pixels for the
        // first to 20 for the last. All then sink by 3.
        EffectEmitter e =
            emitter(16, 16, 2, 25, k * 25,
                    {move(10 + 2 * k, degrees, 250, 40), move(3, 180, 300, 20), hold(375)});
        e.color = reds[k];
        effect.emitters.push_back(e);
    }
    return effect;
}

Effect whiteBurst() {
    const int points[][2] = {{16, 8}, {9, 20}, {23, 20}};
    const char* whites[] = {"ffffffff", "ffffffdf", "ffffffbf"};
    Effect effect;
    for (int i = 0; i < 3; ++i) {
        EffectEmitter e = emitter(points[i][0], points[i][1], 1, 30, i * 25,
                                  {scatter(8, 300), scatter(2, 200), hold(25)});
        e.color = whites[i];
        effect.emitters.push_back(e);
    }
    return effect;
}

} // namespace

// Mutations run one after another, so their durations add up. The start delay is not included, and
// an emitter without mutations gives 0.
int EffectEmitter::length() const {
    int sum = 0;
    for (const EffectMutation& m : mutations) {
        sum += m.duration;
    }
    return sum;
}

// Emitters run side by side, so the latest end counts, not the sum: one starting at 50 and lasting
// 700 ends at 750. An effect without emitters gives 0.
int Effect::length() const {
    int longest = 0;
    for (const EffectEmitter& e : emitters) {
        longest = std::max(longest, e.time + e.length());
    }
    return longest;
}

int Effect::particles() const {
    int sum = 0;
    for (const EffectEmitter& e : emitters) {
        sum += e.particles;
    }
    return sum;
}

std::string EffectFiles::path(int number) {
    return "effects/effect" + std::to_string(number) + ".xml";
}

// The limits are tested from the highest down, so the order matters. Number 50 is kind 4, variant
// 2; number 110 is blood direction 2. Anything above 116 also gives the white burst, but a
// negative number would index outside the palette.
Effect EffectFiles::effect(int number) {
    if (number >= WHITE_BURST) {
        return whiteBurst();
    }
    if (number >= FIRST_BLOOD) {
        return bloodSpatter(number - FIRST_BLOOD);
    }
    return spellEffect(number / VARIANTS, number % VARIANTS);
}

XMLTree EffectFiles::tree(const Effect& effect) {
    auto number = [](const XMLNode::Ptr& node, const char* name, int value) {
        node->addAttribute(name, std::to_string(value));
    };
    XMLNode::Ptr root = XMLNode::create("anim");
    number(root, "width", effect.width);
    number(root, "height", effect.height);
    for (const EffectEmitter& e : effect.emitters) {
        XMLNode::Ptr emitter = XMLNode::create("emitter");
        number(emitter, "x", e.x);
        number(emitter, "y", e.y);
        number(emitter, "sx", e.sx);
        number(emitter, "sy", e.sy);
        number(emitter, "particles", e.particles);
        number(emitter, "time", e.time);
        emitter->addAttribute("color", e.color);
        for (const EffectMutation& m : e.mutations) {
            XMLNode::Ptr mutation = XMLNode::create("mutation");
            number(mutation, "distance", m.distance);
            // Direction 0 is a real heading, so an unset one is left out and not written as 0.
            if (m.direction) {
                number(mutation, "direction", *m.direction);
            }
            number(mutation, "duration", m.duration);
            number(mutation, "spread", m.spread);
            emitter->addChild(mutation);
        }
        root->addChild(emitter);
    }
    XMLTree tree;
    tree.setRoot(root);
    return tree;
}

std::string EffectFiles::text(const Effect& effect) {
    return tree(effect).toString();
}

} // namespace quarn
