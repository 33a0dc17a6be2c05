/*
 * Checks the particle effect files value by value against tables and ranges. loadEffect parses
 * effect n from the client folder, small helpers list nodes and read attributes, and summarise
 * reduces a tree to three totals that are compared with KINDS and the manifest. The effect number
 * carries meaning: below 108, n / 12 is the kind and n % 12 the colour variant, 108 to 115 are
 * eight directions, and 116 stands alone. The tests load their trees afresh, so taking colours out
 * of one in memory does not reach another test.
 */
#include "EffectFiles.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

// The effect files are read here with the engine's XML reader, to check their form value by
// value; ParticleReaderTest loads them through the particle effects themselves.

namespace quarn {
namespace {

using Node = XMLNode::Ptr;

XMLTree loadEffect(int n) {
    return XMLTree(test::readText(test::clientDir() / EffectFiles::path(n)));
}

std::vector<Node> childrenOf(const Node& node) {
    // Collects the nodes in a vector so that the tests can use range loops. node is dereferenced
    // at once and must not be null.
    std::vector<Node> out;
    for (int i = 0; i < node->countChildren(); ++i) {
        out.push_back(node->getChild(i));
    }
    return out;
}

int intAttr(const Node& node, const char* name) {
    return node->getIntAttribute(name);
}

// Looks at presence, not value, which is how the tests tell a direction of 0 from no direction at
// all.
bool has(const Node& node, const char* name) {
    return node->getAttribute(name).has_value();
}

// A missing attribute reads as empty text, which isColour then rejects by its length.
std::string text(const Node& node, const char* name) {
    return node->getAttribute(name).value_or("");
}

struct Summary {
    int emitters = 0;
    int particles = 0;
    int length = 0;
};

Summary summarise(const Node& root) {
    Summary s;
    for (const Node& e : childrenOf(root)) {
        ++s.emitters;
        s.particles += intAttr(e, "particles");
        int sum = 0;
        for (const Node& m : childrenOf(e)) {
            sum += intAttr(m, "duration");
        }
        // Emitters run side by side while the mutations of one follow each other, so the length is
        // the latest end, not a total. Effect 60 starts at 0 and lasts 200 + 500 + 25 = 725, the
        // value in its row of KINDS.
        s.length = std::max(s.length, intAttr(e, "time") + sum);
    }
    return s;
}

// first and last are both inclusive, and the rows join without a gap from 0 to 116.
struct KindRow {
    int first;
    int last;
    int emitters;
    int particles;
    int length;
    // The mixed-colour variants 10 and 11 of the swirl and blast kinds differ.
    int mixedEmitters;
    int mixedParticles;
    int mixedLength;
};

// The mixed columns depart from the plain ones in the rows starting at 48, 60, 72 and 84. These
// are kinds 4 to 7, the ones ColourVariantsShareTheirShapeAndDifferInColour treats as having extra
// emitters, so the two places must change together. The last two rows have no mixed variants and
// repeat their plain values.
const KindRow KINDS[] = {
    {0, 11, 12, 90, 1875, 12, 90, 1875},       {12, 23, 5, 280, 1100, 5, 280, 1100},
    {24, 35, 5, 280, 1100, 5, 280, 1100},      {36, 47, 6, 150, 1450, 6, 150, 1450},
    {48, 59, 4, 140, 850, 5, 170, 925},        {60, 71, 1, 60, 725, 5, 60, 725},
    {72, 83, 2, 140, 775, 10, 140, 775},       {84, 95, 3, 240, 825, 15, 240, 825},
    {96, 107, 30, 2610, 1375, 30, 2610, 1375}, {108, 115, 6, 150, 1050, 6, 150, 1050},
    {116, 116, 3, 90, 575, 3, 90, 575},
};

TEST(EffectFiles, EveryFileHasTheEmittersParticlesAndLengthOfItsKind) {
    for (const KindRow& k : KINDS) {
        for (int n = k.first; n <= k.last; ++n) {
            SCOPED_TRACE(EffectFiles::path(n));
            const XMLTree loaded = loadEffect(n);
            const Node root = loaded.getRoot();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getName(), "anim");
            EXPECT_EQ(intAttr(root, "width"), 32);
            EXPECT_EQ(intAttr(root, "height"), 32);
            EXPECT_FALSE(has(root, "bgcolor"));
            // In the row 60 to 71 this picks 70 and 71, whose remainders are 10 and 11. From 108
            // on the remainder no longer names a colour variant.
            const bool mixed = n < 108 && n % 12 >= 10;
            const Summary s = summarise(root);
            EXPECT_EQ(s.emitters, mixed ? k.mixedEmitters : k.emitters);
            EXPECT_EQ(s.particles, mixed ? k.mixedParticles : k.particles);
            EXPECT_EQ(s.length, mixed ? k.mixedLength : k.length);
            const AssetEntry* entry = AssetManifest::find(EffectFiles::path(n));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->lengthMs, s.length);
        }
    }
}

bool isColour(const std::string& text) {
    return text.size() == 8 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

TEST(EffectFiles, EveryValueLiesInTheRangeTheReaderExpects) {
    // Both counters run across the whole set of files, as the share checked at the end is no rule
    // for a single effect.
    int mutations = 0;
    int directed = 0;
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        SCOPED_TRACE(EffectFiles::path(n));
        const XMLTree loaded = loadEffect(n);
        ASSERT_NE(loaded.getRoot(), nullptr);
        for (const Node& e : childrenOf(loaded.getRoot())) {
            EXPECT_EQ(e->getName(), "emitter");
            for (const char* a : {"x", "y", "sx", "sy", "particles", "time", "color"}) {
                EXPECT_TRUE(has(e, a)) << a;
            }
            EXPECT_TRUE(isColour(text(e, "color")));
            // Emitters may lie outside the 32 by 32 field by up to half its width, hence -16 to
            // 48.
            EXPECT_GE(intAttr(e, "x"), -16);
            EXPECT_LE(intAttr(e, "x"), 48);
            EXPECT_GE(intAttr(e, "y"), -16);
            EXPECT_LE(intAttr(e, "y"), 48);
            EXPECT_GE(intAttr(e, "sx"), 0);
            EXPECT_LE(intAttr(e, "sx"), 3);
            EXPECT_GE(intAttr(e, "sy"), 0);
            EXPECT_LE(intAttr(e, "sy"), 4);
            EXPECT_GE(intAttr(e, "particles"), 5);
            EXPECT_LE(intAttr(e, "particles"), 200);
            EXPECT_GE(intAttr(e, "time"), 0);
            EXPECT_LE(intAttr(e, "time"), 650);
            for (const Node& m : childrenOf(e)) {
                EXPECT_EQ(m->getName(), "mutation");
                ++mutations;
                for (const char* a : {"distance", "duration", "spread"}) {
                    EXPECT_TRUE(has(m, a)) << a;
                }
                EXPECT_GE(intAttr(m, "distance"), 0);
                EXPECT_LE(intAttr(m, "distance"), 36);
                EXPECT_GE(intAttr(m, "duration"), 25);
                EXPECT_LE(intAttr(m, "duration"), 600);
                EXPECT_GE(intAttr(m, "spread"), 0);
                EXPECT_LE(intAttr(m, "spread"), 360);
                // direction is optional, so its range is checked only where it is given.
                if (has(m, "direction")) {
                    ++directed;
                    EXPECT_GE(intAttr(m, "direction"), 0);
                    EXPECT_LE(intAttr(m, "direction"), 350);
                }
            }
        }
    }
    // About two thirds of the mutations give a direction.
    EXPECT_GT(directed * 100, mutations * 50);
    // Multiplying across avoids integer division: the share must lie strictly between 50 and 85
    // percent. With 300 mutations, 151 to 254 directed ones pass.
    EXPECT_LT(directed * 100, mutations * 85);
}

TEST(EffectFiles, SingleBlastIsTheClassicRedBurst) {
    const XMLTree loaded = loadEffect(60);
    const Node root = loaded.getRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(summarise(root).emitters, 1);
    const Node e = root->getChild();
    EXPECT_EQ(intAttr(e, "x"), 16);
    EXPECT_EQ(intAttr(e, "y"), 16);
    EXPECT_EQ(intAttr(e, "sx"), 1);
    EXPECT_EQ(intAttr(e, "sy"), 1);
    EXPECT_EQ(intAttr(e, "particles"), 60);
    EXPECT_EQ(intAttr(e, "time"), 0);
    EXPECT_EQ(text(e, "color"), "9f0000ff");
    struct M {
        int distance;
        int direction; // -1: none given
        int duration;
        int spread;
    };
    // One row for each mutation, in file order. The second and third must have no direction
    // attribute, which differs from having one of 0 as in the first.
    const M expected[] = {{6, 0, 200, 360}, {24, -1, 500, 360}, {0, -1, 25, 0}};
    int i = 0;
    for (const Node& m : childrenOf(e)) {
        // Keeps a file with too many mutations from reading past the end of expected; the check
        // after the loop catches one with too few.
        ASSERT_LT(i, 3);
        SCOPED_TRACE(i);
        EXPECT_EQ(intAttr(m, "distance"), expected[i].distance);
        EXPECT_EQ(has(m, "direction"), expected[i].direction >= 0);
        if (expected[i].direction >= 0) {
            EXPECT_EQ(intAttr(m, "direction"), expected[i].direction);
        }
        EXPECT_EQ(intAttr(m, "duration"), expected[i].duration);
        EXPECT_EQ(intAttr(m, "spread"), expected[i].spread);
        ++i;
    }
    EXPECT_EQ(i, 3);
}

// The file with every emitter's colour taken out, to compare the shapes of two variants.
std::string withoutColours(int n) {
    const XMLTree loaded = loadEffect(n);
    // The nodes are handles into the loaded tree, so the removal shows in toString below, while
    // the file on disk stays as it is.
    for (const Node& e : childrenOf(loaded.getRoot())) {
        e->removeAttribute("color");
    }
    return loaded.toString();
}

std::set<std::string> coloursOf(int n) {
    // Repeated colours collapse, so the size is the number of different colours, not of emitters.
    std::set<std::string> out;
    const XMLTree loaded = loadEffect(n);
    for (const Node& e : childrenOf(loaded.getRoot())) {
        out.insert(text(e, "color"));
    }
    return out;
}

TEST(EffectFiles, ColourVariantsShareTheirShapeAndDifferInColour) {
    for (int kind = 0; kind < 9; ++kind) {
        SCOPED_TRACE(kind);
        const std::string shape = withoutColours(kind * 12);
        // Variants 10 and 11 of these kinds have more emitters than variant 0, so their text
        // cannot match: effect 70 has five emitters where effect 60 has one. Their colours are
        // still compared.
        const bool extraEmitters = kind >= 4 && kind <= 7;
        for (int variant = 1; variant < 12; ++variant) {
            if (!(extraEmitters && variant >= 10)) {
                EXPECT_EQ(withoutColours(kind * 12 + variant), shape) << "variant " << variant;
            }
            // The two sets must not be equal, though they may share some colours.
            EXPECT_NE(coloursOf(kind * 12 + variant), coloursOf(kind * 12))
                << "variant " << variant;
        }
        // The mixed variants use several hues.
        EXPECT_GE(coloursOf(kind * 12 + 10).size(), 3u);
        EXPECT_GE(coloursOf(kind * 12 + 11).size(), 3u);
    }
}

TEST(EffectFiles, BloodSpattersFlyOneWayEachInSixReds) {
    const std::set<std::string> reds = {"ff0000ff", "ef0000ff", "df0000ff",
                                        "cf0000ff", "bf0000ff", "af0000ff"};
    std::set<int> directions;
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        const XMLTree loaded = loadEffect(108 + d);
        std::set<std::string> colours;
        std::set<int> firstDirections;
        for (const Node& e : childrenOf(loaded.getRoot())) {
            colours.insert(text(e, "color"));
            // Takes the first mutation of each emitter; later mutations are not looked at.
            firstDirections.insert(intAttr(e->getChild(), "direction"));
        }
        // KINDS gives these effects six emitters, so six different reds mean that each red is used
        // exactly once.
        EXPECT_EQ(colours, reds);
        // Must come before the dereferences of begin() below, which need a set that is not empty.
        ASSERT_EQ(firstDirections.size(), 1u) << "all drops of a spatter fly the same way";
        directions.insert(*firstDirections.begin());
        if (d == 1) {
            EXPECT_EQ(*firstDirections.begin(), 0) << "north is up";
        }
        if (d == 3) {
            EXPECT_EQ(*firstDirections.begin(), 90) << "east is right";
        }
    }
    // Eight different values from eight effects, so no two spatters share a direction.
    EXPECT_EQ(directions.size(), 8u);
    EXPECT_EQ(coloursOf(116), (std::set<std::string>{"ffffffff", "ffffffdf", "ffffffbf"}));
}

// The files are the engine writer's own text form: reading one and writing it back gives the
// same bytes, and the file is what the generator's tree writes.
TEST(EffectFiles, FilesAreTheWritersTextForm) {
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        SCOPED_TRACE(EffectFiles::path(n));
        const std::string file = test::readText(test::clientDir() / EffectFiles::path(n));
        EXPECT_EQ(XMLTree(file).toString(), file);
        // Fails when the generator has changed and the files in the client folder were not written
        // again, even if they still pass the round trip above.
        EXPECT_EQ(EffectFiles::text(EffectFiles::effect(n)), file);
    }
}

} // namespace
} // namespace quarn
