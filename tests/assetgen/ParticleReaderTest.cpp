#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "EffectFiles.h"
#include "gfx/animations/ParticleAnimation.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

struct Expected {
    int emitters;
    int length;
};

// What each kind of effect file must give the particle reader: emitters and length in ms,
// with the mixed-colour variants (10 and 11) of the swirl and blast kinds apart.
Expected expectedFor(int n) {
    static const Expected kinds[9][2] = {
        {{12, 1875}, {12, 1875}}, {{5, 1100}, {5, 1100}}, {{5, 1100}, {5, 1100}},
        {{6, 1450}, {6, 1450}},   {{4, 850}, {5, 925}},   {{1, 725}, {5, 725}},
        {{2, 775}, {10, 775}},    {{3, 825}, {15, 825}},  {{30, 1375}, {30, 1375}},
    };
    if (n == 116) {
        return {3, 575};
    }
    if (n >= 108) {
        return {6, 1050};
    }
    return kinds[n / 12][n % 12 >= 10 ? 1 : 0];
}

// The dungeon view's particle layer reads all 117 files once and loads them into its nodes.
TEST(EffectFiles, EveryFileLoadsThroughTheParticleReader) {
    Debugger::setBasePath(test::clientDir().string());
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        SCOPED_TRACE(EffectFiles::path(n));
        const std::shared_ptr<XMLTree> tree =
            ParticleAnimation::readEffectFile(EffectFiles::path(n));
        ASSERT_NE(tree, nullptr);
        ParticleAnimation node;
        ASSERT_TRUE(node.setData(tree));
        EXPECT_EQ(node.countEmitters(), expectedFor(n).emitters);
        EXPECT_EQ(node.getLength(), expectedFor(n).length);
        EXPECT_EQ(node.getWidth(), 32);
        EXPECT_EQ(node.getHeight(), 32);
    }
    Debugger::setBasePath("");
}

} // namespace
} // namespace quarn
