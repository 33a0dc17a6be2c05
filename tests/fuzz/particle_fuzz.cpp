// Links: quarn_game
//
// The particle effect files "effects/effect<n>.xml" that the dungeon view's particle layer plays.
// Any text is either refused, leaving an empty effect that never starts, or gives an effect that
// starts, draws at any moment of its run without failing and has ended once its length passed.
#include "gfx/animations/ParticleAnimation.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& input) {
    std::fprintf(stderr, "particle_fuzz: %s\n--- input ---\n%s\n", what, input.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quarn::ManualClock clock;
    auto node = std::make_shared<quarn::ParticleAnimation>();
    node->setDropShadow(true);
    const bool read = node->setData(quarn::XMLTree::create(text));
    const std::int64_t length = node->getLength();
    if (!read && (length != 0 || node->countEmitters() != 0)) {
        fail("a refused effect kept emitters", text);
    }
    node->start(1, 0);
    if (length <= 0) {
        if (node->isRunning()) {
            fail("an empty effect started", text);
        }
        return 0;
    }
    if (!node->isRunning()) {
        fail("an effect with a length did not start", text);
    }
    auto target = quarn::Image::create(48, 48);
    quarn::Graphics g(target);
    for (std::int64_t at : {std::int64_t(0), std::int64_t(1), length / 3, length / 2, length - 1}) {
        // An effect one millisecond long has ended at its first millisecond.
        if (at >= length) {
            continue;
        }
        clock.set(1'000'000 + at);
        node->update(g);
        if (!node->isRunning()) {
            fail("the effect ended before its length", text);
        }
    }
    clock.set(1'000'000 + length);
    node->update(g);
    if (node->isRunning()) {
        fail("the effect ran past its length", text);
    }
    return 0;
}
