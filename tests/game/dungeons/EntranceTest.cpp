/*
 * Checks how an entrance answers from its kind number: which way it leads, what it looks like,
 * what the hero is told, what a falling boulder does to it and how it is saved. The entrance is
 * never handed the hero, yet its entry line changes with the hero's blindness, so the tests steer
 * that line through a shared hero. The saving test goes from object to text, back to an object,
 * and to a duplicate, comparing the text each time.
 */
#include "dungeons/Entrance.h"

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

using test::GameTest;

class EntranceTest : public GameTest {};

// One kind with its expected answers. There is no field for leading down, because the test takes
// it as the opposite of up; entry is the line for a hero who sees, bump the one for a blinded
// hero.
struct ExitCase {
    int kind;
    bool up;
    bool ladder;
    bool stairs;
    int image;
    const char* entry;
    const char* look;
    const char* bump;
};

// Kinds 4 and 5 lie outside the four named ones: 4 still leads up and 5 down, but they are neither
// ladder nor stairs, their image is -1 and their words are those of a ladder.
TEST_F(EntranceTest, KindsLeadByParityAndLookByPair) {
    const std::vector<ExitCase> cases = {
        {Entrance::LADDER_UP, true, true, false, 60, "You see a ladder leading up here.",
         "You see a ladder leading up.", "You bump into something that feels like a ladder."},
        {Entrance::LADDER_DOWN, false, true, false, 61, "You see a ladder leading down here.",
         "You see a ladder leading down.", "You bump into something that feels like a ladder."},
        {Entrance::STAIRS_UP, true, false, true, 124, "You see stairs leading up here.",
         "You see stairs leading up.", "You bump into something that feels like stairs."},
        {Entrance::STAIRS_DOWN, false, false, true, 125, "You see stairs leading down here.",
         "You see stairs leading down.", "You bump into something that feels like stairs."},
        {4, true, false, false, -1, "You see a ladder leading up here.",
         "You see a ladder leading up.", "You bump into something that feels like a ladder."},
        {5, false, false, false, -1, "You see a ladder leading down here.",
         "You see a ladder leading down.", "You bump into something that feels like a ladder."},
    };
    const auto hero = Player::create();
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Entrance exit(c.kind);
        EXPECT_EQ(exit.goingUp(), c.up);
        EXPECT_EQ(exit.goingDown(), !c.up);
        EXPECT_EQ(exit.isLadder(), c.ladder);
        EXPECT_EQ(exit.isStairs(), c.stairs);
        EXPECT_EQ(exit.getImageIndex(), c.image);
        EXPECT_EQ(exit.onLook(), c.look);
        // One hero serves all the cases, and each pass ends with him blinded, so his sight must be
        // restored before the seeing line is asked for.
        hero->removeStatusEffect(Effects::BLINDED);
        EXPECT_EQ(exit.onEntry(), c.entry);
        hero->addStatusEffect(Effects::BLINDED);
        EXPECT_EQ(exit.onEntry(), c.bump);
        EXPECT_EQ(exit.onLook(), c.look) << "looking does not ask whether the hero sees";
    }
}

TEST_F(EntranceTest, WithoutAHeroTheEntryLineIsTheSeeingOne) {
    Entrance exit(Entrance::STAIRS_DOWN);
    EXPECT_EQ(exit.onEntry(), "You see stairs leading down here.");
}

TEST_F(EntranceTest, ABoulderSealsOnlyAWayDown) {
    Entrance down(Entrance::LADDER_DOWN);
    EXPECT_EQ(down.onCrush(true), "The boulder lands on an entrance and seals it shut.");
    EXPECT_EQ(down.onCrush(false), "A boulder falls down on an entrance and seals it shut.");
    EXPECT_TRUE(down.removeOnCrush());
    EXPECT_FALSE(down.breakOnCrush());
    EXPECT_FALSE(down.triggerOnCrush());

    for (const int kind : {Entrance::LADDER_UP, Entrance::STAIRS_UP}) {
        Entrance up(kind);
        // No message is std::nullopt, not an empty string; the way up also stays in place, as the
        // next check shows.
        EXPECT_EQ(up.onCrush(true), std::nullopt);
        EXPECT_EQ(up.onCrush(false), std::nullopt);
        EXPECT_FALSE(up.removeOnCrush());
        EXPECT_FALSE(up.breakOnCrush());
        EXPECT_FALSE(up.triggerOnCrush());
    }
}

TEST_F(EntranceTest, ElementCarriesOnlyTheTileAttributes) {
    Entrance exit(Entrance::STAIRS_UP);
    exit.setLocation(14, 30);
    const std::string once = exit.toXMLTree()->toString();
    EXPECT_EQ(once, "<entrance name=\"entrance\" x=\"14\" y=\"30\" status=\"8\"/>\n");
    // The kind has no attribute of its own, so stairs leading up must come back from the name, the
    // position and status 8.
    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    auto* entrance = dynamic_cast<Entrance*>(back.get());
    ASSERT_NE(entrance, nullptr);
    EXPECT_TRUE(entrance->isStairs());
    EXPECT_TRUE(entrance->goingUp());
    EXPECT_EQ(entrance->toXMLTree()->toString(), once);

    const auto copy = exit.duplicate();
    ASSERT_NE(dynamic_cast<Entrance*>(copy.get()), nullptr);
    EXPECT_EQ(copy->toXMLTree()->toString(), once);
    EXPECT_EQ(copy->getPrefixedName(false), "an entrance");
}

} // namespace
} // namespace quarn
