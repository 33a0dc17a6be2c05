/*
 * Takes a freshly created hero through turns, levels and encounters and checks the progress kept
 * on it: save requests, blood turning into mushrooms, area pointers, encounter draws, the
 * encounter chance and the score. Where a result hangs on chance, a ScriptedRandom is in force for
 * that block with the draws listed in order, so how many draws are made and in which order is part
 * of the check. The turn counter and other statistics are set directly before a call to bring the
 * hero to the point of interest. Heroes added to a local level are taken off it again before the
 * test ends.
 */
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Shroom.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Ring.h"
#include "knowledge/Enchants.h"
#include "support/game/FakeGameAnimation.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::ScriptedRandom;

class PlayerProgressTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
    }

    std::shared_ptr<Player> hero;
};

TEST_F(PlayerProgressTest, TheApplicationIsAskedForSnapshotsAndEveryTwoHundredthTurnASave) {
    std::vector<int> asked;
    for (int turn = 1; turn <= 400; ++turn) {
        // Emptied before each turn, so that a code found afterwards belongs to this turn alone.
        client->codes.clear();
        hero->finishTurn(nullptr);
        if (!client->codes.empty()) {
            asked.push_back(turn);
            // On turns 200 and 400 the periods of 20 and 200 meet. The list must then hold the
            // save code alone: the save replaces the snapshot and does not come on top of it. Turn
            // 180 gives the snapshot code.
            const int expected = turn % 200 == 0 ? ButtonDefines::SAVE_HERO_BUTTON
                                                 : ButtonDefines::SAVE_TEMP_DATA_EVENT;
            EXPECT_EQ(client->codes, std::vector<int>{expected}) << turn;
        }
    }
    std::vector<int> everyTwentieth;
    for (int turn = 20; turn <= 400; turn += 20) {
        everyTwentieth.push_back(turn);
    }
    // Comparing the whole list shows both that no twentieth turn was missed and that no turn
    // between them asked for anything.
    EXPECT_EQ(asked, everyTwentieth);
    EXPECT_EQ(hero->getStatistic(Statistics::TURNS_PLAYED), 400);
    // One line is logged per turn even though no level is passed; the location then reads 0, 0.
    EXPECT_EQ(logLines("Player's current location is 0, 0.").size(), 400u);
}

TEST_F(PlayerProgressTest, EveryTenthTurnBloodMayTurnIntoMushrooms) {
    auto view = installDungeonView();
    auto level = std::make_shared<Area>(8, 8);
    level->addTile(std::make_shared<Blood>(), 1, 1);
    level->addTile(std::make_shared<Blood>(), 2, 2);
    level->addTile(std::make_shared<Blood>(), 3, 3);
    // The blood at (3, 3), first in the list, is covered by a newer tile: a won roll there
    // changes nothing.
    level->addTile(std::make_shared<Shroom>(), 3, 3);
    level->addCreature(hero, 5, 5);
    // Covering a blood tile does not take it off the count: three were laid and three are counted,
    // although a mushroom lies on top at (3, 3).
    ASSERT_EQ(level->getBloodCount(), 3);

    // The turn is counted before it is tested, so the statistic is set one short of the turn
    // wanted: 14 plays turn 15, which is not a tenth one.
    hero->setStatistic(Statistics::TURNS_PLAYED, 14);
    {
        ScriptedRandom none{};
        hero->finishTurn(level); // turn 15: no roll at all
    }
    // From 9 the next turn is the tenth. The totals rolled are 1 + 2 = 3, which loses, and twice 1
    // + 1 = 2, which wins.
    hero->setStatistic(Statistics::TURNS_PLAYED, 9);
    {
        // Three rolls of 2D6, one per blood tile: a lost one, then two won ones.
        ScriptedRandom rolls{D6.shows(1), D6.shows(2), D6.shows(1),
                             D6.shows(1), D6.shows(1), D6.shows(1)};
        hero->finishTurn(level);
    }
    // Both won rolls met the covered blood, which stays first in the list: nothing changed.
    EXPECT_EQ(level->getBloodCount(), 3);
    EXPECT_TRUE(view->bloodSpatters.empty());

    // Uncovered, the first blood in the list turns on a won roll and the next one follows.
    level->removeTile(level->getTile(3, 3));
    // Turn 20 rolls again, with totals of 2, 12 and 2, so the first and third win, and each win is
    // followed by one more draw of 0.0 for the look of the new patch. A missing or additional draw
    // would shift the dice that follow.
    hero->setStatistic(Statistics::TURNS_PLAYED, 19);
    {
        // A new patch draws its look.
        ScriptedRandom rolls{D6.shows(1), D6.shows(1), 0.0,         D6.shows(6),
                             D6.shows(6), D6.shows(1), D6.shows(1), 0.0};
        hero->finishTurn(level);
    }
    EXPECT_EQ(level->getBloodCount(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shroom>(level->getTile(3, 3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Shroom>(level->getTile(2, 2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Blood>(level->getTile(1, 1)));
    // The order matters: (3, 3) was first in the list and changes first, then (2, 2). The blood
    // laid first, at (1, 1), stands last and is left over.
    EXPECT_EQ(view->bloodSpatters, (std::vector<Location>{Location(3, 3), Location(2, 2)}));
    level->removeCreature(hero);
}

TEST_F(PlayerProgressTest, EnteringALevelPointsItsCreaturesAtIt) {
    auto level = std::make_shared<Area>(6, 6);
    auto other = std::make_shared<Area>(6, 6);
    auto orc = std::make_shared<test::TestCreature>();
    level->addCreature(orc, 1, 1);
    // The orc is pointed at the wrong level on purpose, so the check below passes only if adding
    // the hero sets it right.
    orc->setArea(other);
    level->addCreature(hero, 2, 2);
    EXPECT_EQ(hero->getArea(), level);
    EXPECT_EQ(orc->getArea(), level);
    // Taking the hero's own level away must leave the pointers of the other creatures as they are.
    hero->setArea(nullptr);
    EXPECT_EQ(orc->getArea(), level);

    // A second hero on the level is pointed at it as any creature is; it does not point the
    // others in turn, which would send the two back and forth for ever.
    auto twin = Player::create();
    level->addCreature(twin, 3, 3);
    hero->setArea(level);
    EXPECT_EQ(twin->getArea(), level);
    EXPECT_EQ(orc->getArea(), level);
    level->removeCreature(twin);
    level->removeCreature(hero);
}

TEST_F(PlayerProgressTest, TheNextEncounterIsHalfTheTimeANamedOneLeft) {
    struct Case {
        // The encounter bits set beforehand, the draws handed out in order, and the encounter
        // expected from them.
        int spawned;
        std::vector<test::Draw> draws;
        int encounter;
    };
    const int allNine =
        Player::PRINCE_SPAWNED | Player::ASSASSIN_SPAWNED | Player::BEARTAMER_SPAWNED |
        Player::ICE_QUEEN_SPAWNED | Player::ARCHMAGE_SPAWNED | Player::TRICKSTER_SPAWNED |
        Player::SWORDMASTER_SPAWNED | Player::RANGER_SPAWNED | Player::PALADIN_SPAWNED;
    // The first draw decides whether a named encounter comes: 0.49 gives the random one, 0.5
    // already a named one. The second draw picks among the named ones not yet spawned, 0.0 taking
    // the first and 0.999 the last. With the prince and the assassin gone, 0.0 therefore gives the
    // beartamer, and when the ranger alone is left even 0.999 gives the ranger.
    const Case cases[] = {
        {0, {0.49}, Player::RANDOM_ENCOUNTER},
        {0, {0.5, 0.0}, Player::THE_DARK_PRINCE},
        {0, {0.5, 0.999}, Player::DUZAZ_THE_PALADIN},
        {Player::PRINCE_SPAWNED | Player::ASSASSIN_SPAWNED, {0.7, 0.0}, Player::BEARTAMER_GARETH},
        {allNine & ~Player::RANGER_SPAWNED, {0.9, 0.999}, Player::RANGER_SATYR_DAE},
        // Dedodu and the random encounter do not count.
        {Player::DEDODU_SPAWNED | Player::RANDOM_SPAWNED, {0.5, 0.0}, Player::THE_DARK_PRINCE},
        // Nothing named is left: no draw at all.
        {allNine, {}, Player::RANDOM_ENCOUNTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawned);
        auto fresh = Player::create();
        // The mask is handed over one bit per call. The loop ends at bit 30, so 1 << bit stays a
        // positive int.
        for (int bit = 0; bit < 31; ++bit) {
            if (c.spawned & (1 << bit)) {
                fresh->setEncounter(1 << bit, true);
            }
        }
        ScriptedRandom script(c.draws);
        EXPECT_EQ(fresh->getRandomEncounter(), c.encounter);
    }
}

TEST_F(PlayerProgressTest, TheHeroesGhostsComeEachOnce) {
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(hero->getRandomUnspawnedHero(), Player::DODADA_SPAWNED);
    }
    hero->setEncounter(Player::DODADA_SPAWNED, true);
    hero->setEncounter(Player::DAVOD_SPAWNED, true);
    {
        // A spawned ghost leaves the choice: 0.0 gave DODADA_SPAWNED above, and with that one and
        // DAVOD_SPAWNED set the same draw gives DIDUD_SPAWNED.
        ScriptedRandom script{0.0, 0.2, 0.999};
        EXPECT_EQ(hero->getRandomUnspawnedHero(), Player::DIDUD_SPAWNED);
        EXPECT_EQ(hero->getRandomUnspawnedHero(), Player::RIVOD_SPAWNED);
        EXPECT_EQ(hero->getRandomUnspawnedHero(), Player::DIDEVE_SPAWNED);
    }
    // With bits 22 to 30 set no ghost is left, so the empty script below is enough and the answer
    // is 0, which is no encounter bit.
    for (int bit = 22; bit <= 30; ++bit) {
        hero->setEncounter(1 << bit, true);
    }
    ScriptedRandom none{};
    EXPECT_EQ(hero->getRandomUnspawnedHero(), 0);
    EXPECT_TRUE(hero->dideveSpawned());
}

TEST_F(PlayerProgressTest, FeastsCursesAndLuckSetTheEncounterChance) {
    // The modifier is held within 0 to 5: 9 is stored as 5, and INT_MIN as 0.
    const std::pair<int, int> clamps[] = {{9, 5}, {-1, 0}, {3, 3}, {INT_MIN, 0}, {5, 5}};
    for (const auto& [given, stored] : clamps) {
        hero->setEncounterModifier(given);
        EXPECT_EQ(hero->getEncounterModifier(), stored) << given;
    }
    hero->setEncounterModifier(0);
    // The chance of a hero with no feast, no cursed ring and no luck, against which the later
    // values are read.
    EXPECT_EQ(hero->getEncounterChance(), 3);

    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::make_shared<Ring>();
        ring->setCursed(true);
        ring->setIdentified(true);
        hero->setEquippedItem(slot, ring);
    }
    hero->setEncounterModifier(5);
    EXPECT_EQ(hero->getEncounterChance(), 83);

    for (auto [slot, name] :
         {std::pair{Equipment::HELMET, "Leather Helm"},
          std::pair{Equipment::ARMOUR, "Leather Armour"}, std::pair{Equipment::PRI_MH, "Sword"}}) {
        auto item = Item::createItem(name, true);
        ASSERT_TRUE(item) << name;
        // One luck enchant on each of three pieces gives the luck of 3 asserted below. Without
        // that assertion a piece that failed to count would show up only as a puzzling chance. The
        // luck brings the 83 of before down to 58.
        std::dynamic_pointer_cast<Enchantable>(item)->setEnchant(Enchants::SYMBOL_OF_LUCK);
        hero->setEquippedItem(slot, item);
    }
    ASSERT_EQ(hero->getEquipment()->getLuckModifier(), 3);
    EXPECT_EQ(hero->getEncounterChance(), 58);
    // An unidentified curse does not count.
    hero->getEquippedItem(Equipment::RING_1)->setIdentified(false);
    // The second ring is still an identified curse and the luck is still 3, yet with the feast
    // gone the chance is 3 again, as it was for the bare hero.
    hero->setEncounterModifier(0);
    EXPECT_EQ(hero->getEncounterChance(), 3);
}

TEST_F(PlayerProgressTest, TheScoreSumsTheGameAndWrapsAtThirtyTwoBits) {
    // Turns score by whole hundreds: 99 turns give 0 and 100 turns give 1.
    hero->setStatistic(Statistics::TURNS_PLAYED, 99);
    EXPECT_EQ(hero->getScore(), 0);
    hero->setStatistic(Statistics::TURNS_PLAYED, 100);
    EXPECT_EQ(hero->getScore(), 1);

    hero->setRingKnown(1 | 2, true);
    hero->setTomeKnown(1, true);    // tomes do not count
    hero->setEnchantKnown(4, true); // nor do enchants
    hero->setKnownSpells(1 | 2 | 4);
    hero->setKnownTalents(64 | 1073741824); // the seventh talent does not count
    hero->setStrength(9);
    hero->setAgility(1); // below 2 counts -5
    hero->setFireResistance(2);
    hero->setStatistic(Statistics::GOLD_SPENT, 1000);
    // In order: turns, gold spent, two known rings, three known spells, the one talent that
    // counts, strength and agility together, and fire resistance. That is 1 + 1000 + 20 + 75 + 100
    // - 150 + 100 = 1146.
    const int expected = 1 + 1000 + 10 * 2 + 25 * 3 + 100 * 1 + 50 * (2 - 5) + 25 * (2 * 2);
    EXPECT_EQ(hero->getScore(), expected);

    // Far past 32 bits the sum wraps as two's complement instead of overflowing.
    hero->setStatistic(Statistics::GOLD_SPENT, INT_MAX);
    // Summed in long long so that the test itself does not overflow: 2147483647 + 146 =
    // 2147483793. The cast through unsigned keeps the low 32 bits, which read as an int give
    // -2147483503.
    const long long wide = 1LL + INT_MAX + 10 * 2 + 25 * 3 + 100 + 50 * (2 - 5) + 25 * 4;
    EXPECT_EQ(hero->getScore(), static_cast<int>(static_cast<unsigned>(wide)));
    EXPECT_LT(hero->getScore(), 0);
}

} // namespace
} // namespace quarn
