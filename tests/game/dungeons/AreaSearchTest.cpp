/*
 * Puts creatures, items and a mushroom patch on small open levels and checks which one the Area
 * searches return. The case table drives the creature searches: each row builds a fresh level,
 * turns its candidates into enemies, friends, corpses or charmed creatures, fixes the random
 * draws, runs one search and compares the result with the candidate it names. The later tests
 * cover items, the hero's target and the creatures in a block of cells, where the order of the
 * list matters as well.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "dungeons/Shroom.h"
#include "equipment/Item.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Draw;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A picture of nothing but open floor, so that distance and the candidates' state decide a search
// and no wall can.
std::vector<std::string> openRows(int w, int h) {
    return std::vector<std::string>(std::size_t(h), std::string(std::size_t(w), '.'));
}

class AreaSearch : public GameTest {};

// Each case puts candidates around a seeker on (0, 5) of an open level and asks one search;
// `found` is the index of the candidate expected, -1 for none.
TEST_F(AreaSearch, TheNearestCandidateWithinTheCircleIsFoundAndTiesAreDrawn) {
    // Hidden, Dead and the charmed and enslaved kinds are enemies of the seeker as well. When the
    // enemy search passes one over, the extra state is the reason and not a missing enmity.
    enum class Kind {
        Enemy,
        Hidden,
        Dead,
        CharmedBySeeker,
        EnslavedBySeeker,
        CharmedByOther,
        Stranger,
        Friend
    };
    enum class Ask { Enemy, EnemyWithin5, InvisibleEnemy, Dead, Creature, Friend };
    // Offsets count from the seeker on (0, 5), so dx must stay within 0 to 15 and dy within -5 to
    // 5 to land on the 16 by 11 level.
    struct Candidate {
        int dx;
        int dy;
        Kind kind;
    };
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        Ask ask;
        std::vector<Draw> draws;
        int found;
    };
    // In squared distances (12, 1) gives 145 against 144 for a reach of 12, and (5, 5) gives 50
    // against 25. A lone candidate exactly on the limit still needs a draw below 0.5, and so does
    // a later one that ties with the best so far, such as (0, 3) after (3, 0), both 9. A strictly
    // nearer one, (2, 1) with 5 after (4, 0) with 16, needs no draw.
    const Case cases[] = {
        {"alone at 12 wins its draw", {{12, 0, Kind::Enemy}}, Ask::Enemy, {0.49}, 0},
        {"alone at 12 loses its draw", {{12, 0, Kind::Enemy}}, Ask::Enemy, {0.5}, -1},
        {"12 across and 1 down is outside the circle", {{12, 1, Kind::Enemy}}, Ask::Enemy, {}, -1},
        {"the corner (r, r) of the square is outside",
         {{5, 5, Kind::Enemy}},
         Ask::EnemyWithin5,
         {},
         -1},
        {"a tie keeps the first on a lost draw",
         {{3, 0, Kind::Enemy}, {0, 3, Kind::Enemy}},
         Ask::Enemy,
         {0.5},
         0},
        {"a tie takes the second on a won draw",
         {{3, 0, Kind::Enemy}, {0, 3, Kind::Enemy}},
         Ask::Enemy,
         {0.2},
         1},
        {"a nearer later one wins without a draw",
         {{4, 0, Kind::Enemy}, {2, 1, Kind::Enemy}},
         Ask::Enemy,
         {},
         1},
        {"distance 0 is found", {{0, 0, Kind::Dead}}, Ask::Dead, {}, 0},
        {"a hidden enemy is left out",
         {{2, 0, Kind::Hidden}, {5, 0, Kind::Enemy}},
         Ask::Enemy,
         {},
         1},
        {"only the invisible search sees it",
         {{2, 0, Kind::Hidden}, {1, 0, Kind::Enemy}},
         Ask::InvisibleEnemy,
         {},
         0},
        {"the invisible search reaches 6 only",
         {{7, 0, Kind::Hidden}},
         Ask::InvisibleEnemy,
         {},
         -1},
        {"a corpse is no creature",
         {{1, 0, Kind::Dead}, {3, 0, Kind::Stranger}},
         Ask::Creature,
         {},
         1},
        {"charmed by the seeker is left out",
         {{1, 0, Kind::CharmedBySeeker}, {3, 0, Kind::Enemy}},
         Ask::Enemy,
         {},
         1},
        {"enslaved by the seeker is left out",
         {{1, 0, Kind::EnslavedBySeeker}, {3, 0, Kind::Enemy}},
         Ask::Enemy,
         {},
         1},
        {"charmed by another stays",
         {{1, 0, Kind::CharmedByOther}, {3, 0, Kind::Enemy}},
         Ask::Enemy,
         {},
         0},
        {"a stranger is no enemy", {{1, 0, Kind::Stranger}}, Ask::Enemy, {}, -1},
        {"a friend is found by the friend search",
         {{1, 0, Kind::Enemy}, {2, 0, Kind::Friend}},
         Ask::Friend,
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = test::levelOf(openRows(16, 11));
        auto seeker = TestCreature::make("Seeker");
        level->addCreature(seeker, 0, 5);
        // Stays off the level; its ID alone is needed, as the source of a charm that is not the
        // seeker's.
        auto other = TestCreature::make("Witch");
        // Keeps the candidates in table order, so that `found` can index them.
        std::vector<std::shared_ptr<Creature>> placed;
        for (const auto& candidate : c.candidates) {
            auto creature = TestCreature::make("Orc");
            level->addCreature(creature, candidate.dx, 5 + candidate.dy);
            switch (candidate.kind) {
            case Kind::Enemy:
                creature->addEnemy(seeker);
                break;
            case Kind::Hidden:
                creature->addEnemy(seeker);
                creature->setHidden(true);
                break;
            case Kind::Dead:
                creature->addEnemy(seeker);
                creature->setHealth(0);
                break;
            case Kind::CharmedBySeeker:
                creature->addEnemy(seeker);
                // The last argument names the source of the charm. With the seeker's ID the orc
                // drops out of the enemy search; with the witch's ID the same effect leaves it an
                // enemy.
                creature->getEffects()->addStatusEffect(Effects::CHARMED, 10, 0, seeker->getID());
                break;
            case Kind::EnslavedBySeeker:
                creature->addEnemy(seeker);
                creature->getEffects()->addMagicEffect(Effects::ENSLAVE_DAEMON, 10, 0,
                                                       seeker->getID());
                break;
            case Kind::CharmedByOther:
                creature->addEnemy(seeker);
                creature->getEffects()->addStatusEffect(Effects::CHARMED, 10, 0, other->getID());
                break;
            case Kind::Stranger:
                break;
            case Kind::Friend:
                creature->addFriend(seeker, false);
                break;
            }
            placed.push_back(creature);
        }
        std::shared_ptr<Creature> result;
        {
            // Made after the level is set up and gone before the result is checked, so the
            // scripted draws cover just the one search.
            ScriptedRandom script(c.draws);
            switch (c.ask) {
            case Ask::Enemy:
                result = level->getNearestEnemy(seeker);
                break;
            case Ask::EnemyWithin5:
                result = level->getNearestEnemy(seeker, 5);
                break;
            case Ask::InvisibleEnemy:
                result = level->getNearestInvisibleEnemy(seeker);
                break;
            case Ask::Dead:
                result = level->getNearestDeadCreature(seeker);
                break;
            case Ask::Creature:
                // The seeker stands at distance 0 from itself, yet the table expects the stranger
                // 3 cells away, so the search must leave out the seeker as well as the corpse.
                result = level->getNearestCreature(seeker);
                break;
            case Ask::Friend:
                result = level->getNearestFriend(seeker);
                break;
            }
        }
        if (c.found < 0) {
            // GoogleTest evaluates the streamed message only when the check fails, and then result
            // is not null, so the call through it is valid.
            EXPECT_FALSE(result) << result->getUnmodifiedName().value_or("null");
        } else {
            EXPECT_EQ(result, placed[std::size_t(c.found)]);
        }
    }
}

TEST_F(AreaSearch, ItemsWeaponsFoodAndMushroomsAreFoundByTheirKind) {
    auto level = test::levelOf(openRows(16, 11));
    auto seeker = TestCreature::make("Seeker");
    level->addCreature(seeker, 0, 5);
    const auto ration = Item::createItem("Food Ration", true);
    const auto sword = Item::createItem("Sword", true);
    const auto helm = Item::createItem("Royal Helm", true);
    ASSERT_TRUE(ration && sword && helm);
    // The helm lies nearest, at distance 0, but is neither food nor a melee weapon. The searches
    // by kind must pass it over to reach the ration at 4 and the sword at 6.
    level->addItem(helm, 0, 5);
    level->addItem(ration, 4, 5);
    level->addItem(sword, 6, 5);
    auto patch = std::make_shared<Shroom>();
    patch->setHidden(true);
    level->addTile(patch, 3, 7);

    EXPECT_EQ(level->getNearestItem(seeker), helm) << "on the seeker's own cell";
    EXPECT_EQ(level->getNearestFoodItem(seeker), ration);
    EXPECT_EQ(level->getNearestMeleeWeapon(seeker), sword);
    EXPECT_FALSE(level->getNearestMeleeWeapon(seeker, 5)) << "6 cells lie beyond 5";
    EXPECT_EQ(level->getNearestMushroom(seeker), patch) << "hidden ones too";
    EXPECT_FALSE(level->getNearestItem(nullptr));

    // The lit test: a darkened level hides them all.
    level->createShadows();
    // Checks the premise: the next search says something about light only if the ration's cell is
    // really dark. The lit check after fillShadows does the same for the opposite case.
    ASSERT_FALSE(level->isLit(4, 5));
    EXPECT_FALSE(level->getNearestFoodItem(seeker, 12, true));
    EXPECT_EQ(level->getNearestFoodItem(seeker, 12, false), ration);
    level->fillShadows(4, 5, 1);
    ASSERT_TRUE(level->isLit(4, 5));
    EXPECT_EQ(level->getNearestFoodItem(seeker, 12, true), ration);
}

TEST_F(AreaSearch, ThePlayerTargetIsTheNearestVisibleHostileAroundTheHero) {
    auto level = test::levelOf(openRows(16, 11));
    EXPECT_FALSE(level->getNearestPlayerTarget(8)) << "no hero";
    auto hero = Player::create();
    level->addCreature(hero, 8, 5);
    auto calm = TestCreature::make("Guard");
    auto hostile = TestCreature::make("Orc");
    hostile->setHostile(true);
    auto hiddenHostile = TestCreature::make("Rogue");
    hiddenHostile->setHostile(true);
    hiddenHostile->setHidden(true);
    // The guard and the rogue stand 1 cell from the hero, the orc 3 cells. The guard is not
    // hostile and the rogue is hidden, so a reach of 4 gives the orc and a reach of 2 gives
    // nobody.
    level->addCreature(calm, 9, 5);
    level->addCreature(hiddenHostile, 8, 6);
    level->addCreature(hostile, 11, 5);
    EXPECT_EQ(level->getNearestPlayerTarget(4), hostile);
    EXPECT_FALSE(level->getNearestPlayerTarget(2));
}

TEST_F(AreaSearch, BlockSearchesListTheVisibleNeighboursRowByRowOrNone) {
    auto level = test::levelOf(openRows(8, 8));
    auto centre = TestCreature::make("Centre");
    auto north = TestCreature::make("North");
    auto west = TestCreature::make("West");
    auto hidden = TestCreature::make("Hidden");
    auto far = TestCreature::make("Far");
    level->addCreature(centre, 3, 3);
    // West is added before north, yet the lists below begin with north: the order comes from the
    // cells, row 2 before row 3. For the same reason centre on (3, 3) follows west on (2, 3).
    level->addCreature(west, 2, 3);
    level->addCreature(north, 3, 2);
    level->addCreature(hidden, 4, 4);
    hidden->setHidden(true);
    level->addCreature(far, 5, 3);

    using List = std::vector<std::shared_ptr<Creature>>;
    // The parentheses around the list keep the macro from splitting it at the comma. The hidden
    // creature on (4, 4) is a neighbour too, but is not listed.
    EXPECT_EQ(level->getAdjacentCreatures(3, 3), (List{north, west}));
    EXPECT_EQ(level->getAdjacentCreatures(3, 3, true), (List{north, west, centre}));
    EXPECT_EQ(level->getCreaturesWithin(3, 3, 2), (List{north, west, far}));
    EXPECT_FALSE(level->getCreaturesWithin(3, 3, 0)) << "none, not an empty list";
    EXPECT_FALSE(level->getCreaturesWithin(3, 3, -4));
    EXPECT_FALSE(level->getAdjacentCreatures(7, 7)) << "no neighbours: none";
    EXPECT_FALSE(level->getAdjacentCreatures(-1, 3)) << "off the level";
}

} // namespace
} // namespace quarn
