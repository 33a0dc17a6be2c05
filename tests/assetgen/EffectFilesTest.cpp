#include "EffectFiles.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <set>
#include <sstream>
#include <string>

// The effect files are read here with a general XML reader; once the engine's particle
// reader exists these checks should load them through it instead.

namespace quarn {
namespace {

struct Loaded {
    pugi::xml_document doc;
    bool ok = false;
};

std::unique_ptr<Loaded> loadEffect(int n) {
    auto l = std::make_unique<Loaded>();
    const std::string text = test::readText(test::clientDir() / EffectFiles::path(n));
    l->ok = static_cast<bool>(l->doc.load_string(text.c_str()));
    return l;
}

int intAttr(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_int(-2147483647 - 1);
}

struct Summary {
    int emitters = 0;
    int particles = 0;
    int length = 0;
};

Summary summarise(const pugi::xml_node& root) {
    Summary s;
    for (const pugi::xml_node& e : root.children()) {
        ++s.emitters;
        s.particles += intAttr(e, "particles");
        int sum = 0;
        for (const pugi::xml_node& m : e.children()) {
            sum += intAttr(m, "duration");
        }
        s.length = std::max(s.length, intAttr(e, "time") + sum);
    }
    return s;
}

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
            const auto loaded = loadEffect(n);
            ASSERT_TRUE(loaded->ok);
            const pugi::xml_node root = loaded->doc.document_element();
            EXPECT_STREQ(root.name(), "anim");
            EXPECT_EQ(intAttr(root, "width"), 32);
            EXPECT_EQ(intAttr(root, "height"), 32);
            EXPECT_TRUE(root.attribute("bgcolor").empty());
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
    int mutations = 0;
    int directed = 0;
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        SCOPED_TRACE(EffectFiles::path(n));
        const auto loaded = loadEffect(n);
        ASSERT_TRUE(loaded->ok);
        for (const pugi::xml_node& e : loaded->doc.document_element().children()) {
            EXPECT_STREQ(e.name(), "emitter");
            for (const char* a : {"x", "y", "sx", "sy", "particles", "time", "color"}) {
                EXPECT_FALSE(e.attribute(a).empty()) << a;
            }
            EXPECT_TRUE(isColour(e.attribute("color").value()));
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
            for (const pugi::xml_node& m : e.children()) {
                EXPECT_STREQ(m.name(), "mutation");
                ++mutations;
                for (const char* a : {"distance", "duration", "spread"}) {
                    EXPECT_FALSE(m.attribute(a).empty()) << a;
                }
                EXPECT_GE(intAttr(m, "distance"), 0);
                EXPECT_LE(intAttr(m, "distance"), 36);
                EXPECT_GE(intAttr(m, "duration"), 25);
                EXPECT_LE(intAttr(m, "duration"), 600);
                EXPECT_GE(intAttr(m, "spread"), 0);
                EXPECT_LE(intAttr(m, "spread"), 360);
                if (!m.attribute("direction").empty()) {
                    ++directed;
                    EXPECT_GE(intAttr(m, "direction"), 0);
                    EXPECT_LE(intAttr(m, "direction"), 350);
                }
            }
        }
    }
    // About two thirds of the mutations give a direction.
    EXPECT_GT(directed * 100, mutations * 50);
    EXPECT_LT(directed * 100, mutations * 85);
}

TEST(EffectFiles, SingleBlastIsTheClassicRedBurst) {
    const auto loaded = loadEffect(60);
    ASSERT_TRUE(loaded->ok);
    const pugi::xml_node root = loaded->doc.document_element();
    ASSERT_EQ(summarise(root).emitters, 1);
    const pugi::xml_node e = root.first_child();
    EXPECT_EQ(intAttr(e, "x"), 16);
    EXPECT_EQ(intAttr(e, "y"), 16);
    EXPECT_EQ(intAttr(e, "sx"), 1);
    EXPECT_EQ(intAttr(e, "sy"), 1);
    EXPECT_EQ(intAttr(e, "particles"), 60);
    EXPECT_EQ(intAttr(e, "time"), 0);
    EXPECT_STREQ(e.attribute("color").value(), "9f0000ff");
    struct M {
        int distance;
        int direction; // -1: none given
        int duration;
        int spread;
    };
    const M expected[] = {{6, 0, 200, 360}, {24, -1, 500, 360}, {0, -1, 25, 0}};
    int i = 0;
    for (const pugi::xml_node& m : e.children()) {
        ASSERT_LT(i, 3);
        SCOPED_TRACE(i);
        EXPECT_EQ(intAttr(m, "distance"), expected[i].distance);
        EXPECT_EQ(m.attribute("direction").empty(), expected[i].direction < 0);
        if (expected[i].direction >= 0) {
            EXPECT_EQ(intAttr(m, "direction"), expected[i].direction);
        }
        EXPECT_EQ(intAttr(m, "duration"), expected[i].duration);
        EXPECT_EQ(intAttr(m, "spread"), expected[i].spread);
        ++i;
    }
    EXPECT_EQ(i, 3);
}

// The file with every emitter's colour blanked, to compare the shapes of two variants.
std::string withoutColours(int n) {
    auto loaded = loadEffect(n);
    for (pugi::xml_node e : loaded->doc.document_element().children()) {
        e.remove_attribute("color");
    }
    std::ostringstream out;
    loaded->doc.save(out);
    return out.str();
}

std::set<std::string> coloursOf(int n) {
    std::set<std::string> out;
    const auto loaded = loadEffect(n);
    for (const pugi::xml_node& e : loaded->doc.document_element().children()) {
        out.insert(e.attribute("color").value());
    }
    return out;
}

TEST(EffectFiles, ColourVariantsShareTheirShapeAndDifferInColour) {
    for (int kind = 0; kind < 9; ++kind) {
        SCOPED_TRACE(kind);
        const std::string shape = withoutColours(kind * 12);
        const bool extraEmitters = kind >= 4 && kind <= 7;
        for (int variant = 1; variant < 12; ++variant) {
            if (!(extraEmitters && variant >= 10)) {
                EXPECT_EQ(withoutColours(kind * 12 + variant), shape) << "variant " << variant;
            }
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
        const auto loaded = loadEffect(108 + d);
        std::set<std::string> colours;
        std::set<int> firstDirections;
        for (const pugi::xml_node& e : loaded->doc.document_element().children()) {
            colours.insert(e.attribute("color").value());
            firstDirections.insert(intAttr(e.first_child(), "direction"));
        }
        EXPECT_EQ(colours, reds);
        ASSERT_EQ(firstDirections.size(), 1u) << "all drops of a spatter fly the same way";
        directions.insert(*firstDirections.begin());
        if (d == 1) {
            EXPECT_EQ(*firstDirections.begin(), 0) << "north is up";
        }
        if (d == 3) {
            EXPECT_EQ(*firstDirections.begin(), 90) << "east is right";
        }
    }
    EXPECT_EQ(directions.size(), 8u);
    EXPECT_EQ(coloursOf(116), (std::set<std::string>{"ffffffff", "ffffffdf", "ffffffbf"}));
}

} // namespace
} // namespace quarn
