/*
 * Checks the tiles that mostly serve as scenery: which picture each kind shows, whether it blocks,
 * what the hero reads on looking and entering, and that copies and saved text keep all of it. The
 * table tests build a tile from a number, query it, then pass it to expectRoundTrip, which writes
 * it, reads it back and compares the two. Blood pools differ in drawing their look at random and
 * in wording the entry line by the state of the shared hero, so their tests use the game fixture
 * and scripted draws.
 */
#include "dungeons/Blood.h"
#include "dungeons/Decal.h"
#include "dungeons/Extra.h"
#include "dungeons/Pillar.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A picture of -1 means that the tile shows nothing.
struct ImageCase {
    int subType;
    int image;
};

// The text form stands in for equality here: two tiles count as the same when they write the same
// text.
std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// Written, read back through the kind table, written again: the same kind and the same text.
void expectRoundTrip(const Tile& tile) {
    const std::string once = written(tile);
    // The temporary tree lives until the end of this statement, so its root stays valid while the
    // tile is built from it.
    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    // A failed assertion leaves only this helper, not the calling test, but it keeps the lines
    // below from using a null pointer.
    ASSERT_NE(back, nullptr) << once;
    EXPECT_EQ(back->getType(), tile.getType());
    EXPECT_EQ(written(*back), once);
    EXPECT_EQ(back->getImageIndex(), tile.getImageIndex());
    EXPECT_EQ(back->isImpassable(), tile.isImpassable());
}

// The numbers outside the four facings matter most here. 4 and 15 show nothing, and values beyond
// the range act like its ends: -2 shows the picture of NORTH, 99 shows nothing, as 15 does.
TEST(DecorationTest, PillarFacesTheFloorAndBlocks) {
    const std::vector<ImageCase> cases = {{Pillar::NORTH, 281},
                                          {Pillar::SOUTH, 283},
                                          {Pillar::EAST, 285},
                                          {Pillar::WEST, 287},
                                          {4, -1},
                                          {15, -1},
                                          {-2, 281},
                                          {99, -1}};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.subType);
        Pillar pillar(c.subType);
        EXPECT_EQ(pillar.getImageIndex(), c.image);
        EXPECT_TRUE(pillar.isImpassable());
        EXPECT_EQ(pillar.getName(), "pillar");
        EXPECT_EQ(pillar.onLook(), "You see a pillar.");
        EXPECT_EQ(pillar.onEntry(), std::nullopt);
        expectRoundTrip(pillar);
    }
}

// The eight parts take consecutive pictures from 296 to 303. The unused numbers 8 and 14 show -1,
// while DEDODU shows 0, and so does 40, which lies past the range.
TEST(DecorationTest, DecalShowsItsPartOfTheRing) {
    const std::vector<ImageCase> cases = {{Decal::SYMBOL_NW, 296},
                                          {Decal::SYMBOL_N, 297},
                                          {Decal::SYMBOL_NE, 298},
                                          {Decal::SYMBOL_W, 299},
                                          {Decal::SYMBOL_E, 300},
                                          {Decal::SYMBOL_SW, 301},
                                          {Decal::SYMBOL_S, 302},
                                          {Decal::SYMBOL_SE, 303},
                                          {8, -1},
                                          {14, -1},
                                          {Decal::DEDODU, 0},
                                          {40, 0}};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.subType);
        Decal decal(c.subType);
        EXPECT_EQ(decal.getImageIndex(), c.image);
        EXPECT_FALSE(decal.isImpassable());
        EXPECT_EQ(decal.getPrefixedName(false), "a magical symbol");
        EXPECT_EQ(decal.onLook(), "You see a magical symbol.");
        EXPECT_EQ(decal.onEntry(), std::nullopt);
        expectRoundTrip(decal);
    }
    // A symbol cell given its part later shows that part.
    Decal unplaced(Decal::DEDODU);
    // The picture follows the current number and is not fixed at construction: it turns from 0 to
    // 303 here.
    unplaced.setSubType(Decal::SYMBOL_SE);
    EXPECT_EQ(unplaced.getImageIndex(), 303);
}

struct MarkerCase {
    int subType;
    int image;
    bool blocks;
};

// Only the storage and trainer markers block. The look and entry lines are empty for each row, so
// the hero is told nothing about a marker.
TEST(DecorationTest, ExtraMarkerBlocksByItsKindAlone) {
    const std::vector<MarkerCase> cases = {{Extra::PLAYER_SPAWN, 288, false},
                                           {Extra::RANDOM_SPAWN, 289, false},
                                           {Extra::RANDOM_DOOR, 290, false},
                                           {Extra::RANDOM_STORAGE, 291, true},
                                           {Extra::RANDOM_TRAINER, 292, true},
                                           {Extra::RANDOM_TRAP, 293, false},
                                           {Extra::RANDOM_EXIT_UP, 294, false},
                                           {Extra::RANDOM_EXIT_DN, 295, false},
                                           {8, -1, false},
                                           {15, -1, false}};
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.subType);
        Extra marker(c.subType);
        EXPECT_EQ(marker.getImageIndex(), c.image);
        EXPECT_EQ(marker.isImpassable(), c.blocks);
        // The flag says the opposite; the marker still decides.
        marker.setImpassable(!c.blocks);
        EXPECT_EQ(marker.isImpassable(), c.blocks);
        EXPECT_EQ(marker.onLook(), std::nullopt);
        EXPECT_EQ(marker.onEntry(), std::nullopt);
        // Runs after the flag was set against the kind, so the marker read back must also go by
        // its kind to pass.
        expectRoundTrip(marker);
    }
}

// Name and blocking come from the constructors that take a kind. A tile read from an element gets
// neither unless the element says so.
TEST(DecorationTest, ReadFromAnElementWithoutKindDefaults) {
    const auto pillar =
        Tile::createSubClass(XMLTree("<pillar x=\"3\" y=\"4\" status=\"8\"/>").getRoot());
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->getName(), std::nullopt);
    EXPECT_FALSE(pillar->isImpassable()) << "only the status word of the element counts";
    // The number sits above the two lowest bits of the status: 8 >> 2 = 2, which shows the same
    // picture as Pillar::EAST.
    EXPECT_EQ(pillar->getImageIndex(), 285);
    EXPECT_EQ(pillar->getX(), 3);
    EXPECT_EQ(pillar->getY(), 4);
    EXPECT_NE(dynamic_cast<Pillar*>(pillar.get()), nullptr);

    const auto decal = Tile::createSubClass(XMLTree("<decal/>").getRoot());
    ASSERT_NE(decal, nullptr);
    // Without a status the number is 0, which shows the first part of the ring.
    EXPECT_EQ(decal->getImageIndex(), 296);
    EXPECT_NE(dynamic_cast<Decal*>(decal.get()), nullptr);
    EXPECT_NE(dynamic_cast<Extra*>(Tile::createSubClass(XMLTree("<extra/>").getRoot()).get()),
              nullptr);
}

TEST(DecorationTest, CopiesAreTheirOwnTiles) {
    Pillar pillar(Pillar::WEST);
    pillar.setLocation(9, 2);
    const auto copy = pillar.duplicate();
    ASSERT_NE(dynamic_cast<Pillar*>(copy.get()), nullptr);
    EXPECT_EQ(written(*copy), written(pillar));
    // Changing the copy must not reach the original, which still shows the picture of WEST
    // afterwards.
    copy->setSubType(Pillar::NORTH);
    EXPECT_EQ(pillar.getImageIndex(), 287);

    Extra marker(Extra::RANDOM_TRAINER);
    const auto markerCopy = marker.duplicate();
    EXPECT_TRUE(markerCopy->isImpassable());
    EXPECT_EQ(markerCopy->getImageIndex(), 292);
}

class BloodTest : public test::GameTest {};

// Four draws spread over the range give the four looks: 0.3 falls in the second quarter and shows
// 127, 0.99 in the last and shows 255.
TEST_F(BloodTest, EachPoolDrawsItsLookOnceAndCopiesKeepIt) {
    test::ScriptedRandom script{0.0, 0.3, 0.6, 0.99};
    const int images[] = {63, 127, 191, 255};
    std::vector<std::shared_ptr<Tile>> pools;
    for (const int image : images) {
        Blood pool;
        EXPECT_EQ(pool.getImageIndex(), image);
        EXPECT_EQ(pool.getName(), "blood pool");
        EXPECT_FALSE(pool.isImpassable());
        // Neither the copy nor the element form draws again.
        pools.push_back(pool.duplicate());
        EXPECT_EQ(pools.back()->getImageIndex(), image);
        expectRoundTrip(pool);
    }
    // Exactly one draw per pool was used. A draw by a copy or a pool read back would have taken a
    // value meant for a later pool.
    EXPECT_EQ(script.remaining(), 0);
}

// The shift puts the look where the status keeps it, so 9 is written as 36. Such a pool still
// loads but shows -1 instead of some other picture.
TEST_F(BloodTest, ALookTheSheetDoesNotHaveShowsNothing) {
    for (const int look : {4, 9, 15}) {
        const auto pool = Tile::createSubClass(
            XMLTree("<blood x=\"1\" y=\"1\" status=\"" + std::to_string(look << 2) + "\"/>")
                .getRoot());
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->getImageIndex(), -1) << look;
    }
}

struct StepCase {
    bool levitated;
    bool blinded;
    std::optional<std::string> line;
};

// Blindness hides what is stepped on, and levitation removes the feel of it. With both, nothing is
// noticed and there is no line. Looking at the pool gives the same text throughout.
TEST_F(BloodTest, TheEntryLineFollowsTheHerosState) {
    const std::vector<StepCase> cases = {
        {false, false, "You step on a blood pool."},
        {false, true, "You step on something icky."},
        {true, false, "You float over a blood pool."},
        {true, true, std::nullopt},
    };
    // A single draw is enough, since one pool serves all rows and its look has no part in the
    // text.
    test::ScriptedRandom script{0.5};
    Blood pool;
    const auto hero = Player::create();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.levitated ? "levitated" : "walking") +
                     (c.blinded ? ", blinded" : ""));
        // The same hero goes through all rows, so both effects are removed first. Otherwise the
        // blindness of the second row would still be there in the third.
        hero->removeStatusEffect(Effects::LEVITATED);
        hero->removeStatusEffect(Effects::BLINDED);
        if (c.levitated) {
            hero->addStatusEffect(Effects::LEVITATED);
        }
        if (c.blinded) {
            hero->addStatusEffect(Effects::BLINDED);
        }
        EXPECT_EQ(pool.onEntry(), c.line);
        EXPECT_EQ(pool.onLook(), "You see a blood pool.");
    }
    // onEntry takes no creature and reads the shared player. Without one it falls back to the line
    // of a walking, seeing hero.
    Singletons::player.reset();
    EXPECT_EQ(pool.onEntry(), "You step on a blood pool.");
}

} // namespace
} // namespace quarn
