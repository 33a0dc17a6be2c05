/*
 * Covers the hero's state word with its nine found-hero bits, the random choice among heroes not
 * yet found, the statistics counters and a few smaller properties. Changes to the hero may unlock
 * heritages, which the tests read from the shared profile, and they count the announcing lines in
 * the combat log to see that an unlock is told once. Scripted random draws make the random choice
 * predictable. The fixture makes a new hero for each test after the base set-up.
 */
#include "support/game/GameTest.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/RewardDefines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

// Compared with whole log lines, so it has to match the announced wording exactly or the count
// stays at zero.
const std::string HERITAGE_LINE = "You have unlocked a new heritage!";

class PlayerHeroesTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
    }

    // The profile can only show that a heritage is unlocked; counting the lines also shows whether
    // it was announced more than once.
    int heritageLines() const {
        int n = 0;
        for (const auto& line : combatLog->getPlainLines()) {
            n += line == HERITAGE_LINE ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<Player> hero;
};

TEST_F(PlayerHeroesTest, FoundHeroesAreBitsTwentyOneToTwentyNineOfTheStateWord) {
    const int found[] = {Player::FOUND_DODADA, Player::FOUND_DIDUD,  Player::FOUND_DAVOD,
                         Player::FOUND_RIVOD,  Player::FOUND_REREVE, Player::FOUND_ZEREZ,
                         Player::FOUND_ZUDURO, Player::FOUND_DORUZ,  Player::FOUND_DIDEVE};
    // With FIRST_HERO at 21 the first value is 1 << 21 = 2097152 and the ninth is 1 << 29.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(found[i], 1 << (Player::FIRST_HERO + i));
    }
    EXPECT_EQ(Player::FOUND_DODADA, 2097152);
    // The sum of bits 21 to 29, that is 2^30 - 2^21 = 1073741824 - 2097152.
    EXPECT_EQ(Player::HERO_MASK, 1071644672);

    hero->setHeroFound(Player::FOUND_DAVOD, true);
    EXPECT_TRUE(hero->hasFoundDavod());
    EXPECT_FALSE(hero->hasFoundDidud());
    // Compares the whole word: a hero from create() starts without the bits that Player(h) is
    // given, so the one found hero is all there is.
    EXPECT_EQ(hero->getChallenges(), Player::FOUND_DAVOD);
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 1);
    // Only a single bit counts.
    hero->setHeroFound(Player::FOUND_RIVOD | Player::FOUND_ZEREZ, true);
    // Neither a mask of two bits nor zero names a single hero, so both calls leave the count at 1.
    hero->setHeroFound(0, true);
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 1);
    hero->setHeroFound(Player::FOUND_DAVOD, false);
    EXPECT_FALSE(hero->hasFoundDavod());
    // The found bits and the other state bits keep out of each other's way.
    hero->setChallenge(Player::RESET_DUNGEON, true);
    hero->setHeroFound(Player::FOUND_DIDEVE, true);
    EXPECT_TRUE(hero->canResetDungeon());
    EXPECT_FALSE(hero->isDungeonCleared());
    EXPECT_TRUE(hero->hasFoundDideve());
}

TEST_F(PlayerHeroesTest, TheNinthHeroFoundUnlocksTheHeroesHeritageOnce) {
    // Stops one short of LAST_HERO, leaving eight heroes found. Each is set twice, so a count of
    // calls instead of bits would reach nine too early.
    for (int bit = Player::FIRST_HERO; bit < Player::LAST_HERO; ++bit) {
        hero->setHeroFound(1 << bit, true);
        hero->setHeroFound(1 << bit, true);
    }
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::HEROES_OF_ZORAZARI));
    EXPECT_EQ(heritageLines(), 0);
    hero->setHeroFound(Player::FOUND_DIDEVE, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::HEROES_OF_ZORAZARI));
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 9);
    // With all nine bits set, finding heroes again must not bring a second announcement.
    hero->setHeroFound(Player::FOUND_DIDEVE, true);
    hero->setHeroFound(Player::FOUND_DODADA, true);
    EXPECT_EQ(heritageLines(), 1);
}

// The found indices and the expected result count from 0 at FIRST_HERO; the draw is the random
// number, from 0 up to but not including 1.
struct UnfoundCase {
    const char* what;
    std::vector<int> foundIndices;
    double draw;
    int expected;
};

// The draw picks a place among the heroes left, in ascending order. In the last case 1 and 8 are
// left, 0.6 * 2 = 1.2 gives place 1, and so the result is 8. With none found, 0.5 * 9 = 4.5 gives
// hero 4.
TEST_F(PlayerHeroesTest, ARandomUnfoundHeroIsPickedAmongThoseLeft) {
    const std::vector<UnfoundCase> cases = {
        {"none found, first", {}, 0.0, 0},
        {"none found, last", {}, 0.999, 8},
        {"none found, middle", {}, 0.5, 4},
        {"skips the found", {0, 1, 2}, 0.0, 3},
        {"the last one left", {0, 1, 2, 3, 4, 5, 6, 7}, 0.999, 8},
        {"the second of the gaps", {0, 2, 3, 4, 5, 6, 7}, 0.6, 8},
    };
    for (const UnfoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        hero = Player::create();
        for (int index : c.foundIndices) {
            hero->setHeroFound(1 << (Player::FIRST_HERO + index), true);
        }
        // Created after the hero, so that the draws made during creation do not use up the
        // scripted one.
        ScriptedRandom script{c.draw};
        EXPECT_EQ(hero->getRandomUnfoundHero(), c.expected);
    }
    for (int bit = Player::FIRST_HERO; bit <= Player::LAST_HERO; ++bit) {
        hero->setHeroFound(1 << bit, true);
    }
    // With all nine found the answer is -1, and the empty script offers no draw because there is
    // nothing to choose from.
    ScriptedRandom none{};
    EXPECT_EQ(hero->getRandomUnfoundHero(), -1);
}

TEST_F(PlayerHeroesTest, TheThirdReflexSaveAndTheThirdFoundTrapUnlockTheirHeritages) {
    hero->incStatistic(Statistics::REFLEX_SAVES);
    hero->incStatistic(Statistics::REFLEX_SAVES);
    hero->incStatistic(Statistics::TRAPS_FOUND, 5); // the adding form unlocks nothing
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::LIGHTNING_REFLEXES));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::ARCANE_GIMMICKRY));
    hero->incStatistic(Statistics::REFLEX_SAVES);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::LIGHTNING_REFLEXES));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::ARCANE_GIMMICKRY));
    // The counter goes from 5 to 6 here, so the heritage comes from a single step taken past the
    // threshold and not just at the count of three.
    hero->incStatistic(Statistics::TRAPS_FOUND);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::ARCANE_GIMMICKRY));
    // A fourth save raises the counter but adds no line, leaving one announcement for each of the
    // two heritages.
    hero->incStatistic(Statistics::REFLEX_SAVES);
    EXPECT_EQ(heritageLines(), 2);
    EXPECT_EQ(hero->getStatistic(Statistics::REFLEX_SAVES), 4);
    EXPECT_EQ(hero->getStatistic(Statistics::TRAPS_FOUND), 6);

    // Other counters unlock nothing however high they go.
    hero->setStatistic(Statistics::GOLD_SPENT, 2);
    hero->incStatistic(Statistics::GOLD_SPENT);
    hero->incStatistic(Statistics::GRAVES_CREATED);
    hero->incStatistic(Statistics::GRAVES_CREATED);
    hero->incStatistic(Statistics::GRAVES_CREATED);
    EXPECT_EQ(keyConfig->getHeritages(),
              RewardDefines::LIGHTNING_REFLEXES | RewardDefines::ARCANE_GIMMICKRY);
}

TEST_F(PlayerHeroesTest, CountersIgnoreBadIdsAndTravelWithACopy) {
    hero->setStatistic(Statistics::GRAVES_CREATED, 42);
    // Ids -1 and 8 are out of range: writing to them does nothing and reading them gives -1, so -1
    // is not a count.
    hero->setStatistic(8, 7);
    hero->incStatistic(-1);
    hero->incStatistic(8, 3);
    // Amounts of zero or less are ignored, so the adding form cannot lower a counter and 42 stays.
    hero->incStatistic(Statistics::GRAVES_CREATED, 0);
    hero->incStatistic(Statistics::GRAVES_CREATED, -4);
    EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), 42);
    EXPECT_EQ(hero->getStatistic(8), -1);
    EXPECT_EQ(hero->getStatistic(-1), -1);

    // The copy takes the counters as they stand and then keeps its own; setting its value to 0
    // must not reach the original.
    const auto copy = std::dynamic_pointer_cast<Player>(hero->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getStatistic(Statistics::GRAVES_CREATED), 42);
    copy->setStatistic(Statistics::GRAVES_CREATED, 0);
    EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), 42);
}

TEST_F(PlayerHeroesTest, TheTextNullLeavesTheHeroAlive) {
    hero->setCauseOfDeath(std::string("He died of boredom."));
    EXPECT_EQ(hero->getCauseOfDeath(), "He died of boredom.");
    // The four letters "null" count as no cause of death, just like an empty optional, and they
    // also clear a cause set earlier.
    hero->setCauseOfDeath(std::string("null"));
    EXPECT_EQ(hero->getCauseOfDeath(), std::nullopt);
    hero->setCauseOfDeath(std::string("He died."));
    hero->setCauseOfDeath(std::nullopt);
    EXPECT_EQ(hero->getCauseOfDeath(), std::nullopt);
}

TEST_F(PlayerHeroesTest, TheShirtOfBaseColourZeroIsBlack) {
    EXPECT_EQ(hero->getBaseColor(), 0);
    EXPECT_TRUE(hero->isBlackShirt());
}

} // namespace
} // namespace quarn
