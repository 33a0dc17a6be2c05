/*
 * Checks the bits a hero carries for the town, the final phase, the end of the game and the
 * encounters, and the notices sent when the town bit changes. Heroes are made directly as locals,
 * and the rules on single bits and on encounters are run as tables with a new hero for each case.
 * Listeners are registered by pointer and called while setInTown runs. The last test needs the
 * registry fixture, because completing the legend is recorded in the shared KeyConfig and
 * announced to the client.
 */
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/RewardDefines.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace quarn {
namespace {

// Records notices in the order they arrive. Entries at the same index in the two lists belong to
// the same notice.
struct EventLog : CreatureListener {
    void handleCreatureEvent(const CreatureEvent& event) override {
        events.emplace_back(event.getID(), event.getOldValue());
        sources.push_back(event.getSource());
    }
    std::vector<std::pair<int, int>> events;
    std::vector<const Creature*> sources;
};

TEST(PlayerStateTest, TownFlagAnnouncesOnlyChanges) {
    Player hero;
    EventLog log;
    hero.addCreatureListener(&log);
    hero.addCreatureListener(&log); // a second registration is ignored
    EXPECT_FALSE(hero.isInTown());

    hero.setInTown(false); // no change, no notice
    hero.setInTown(true);
    hero.setInTown(true);
    EXPECT_TRUE(hero.isInTown());
    hero.setInTown(false);
    EXPECT_FALSE(hero.isInTown());

    // Four calls give two notices, since only the change to true and the change back count. Had
    // the second registration been taken, each notice would appear twice.
    const std::vector<std::pair<int, int>> expected = {{CreatureEvent::TOWN_ENTERED, 0},
                                                       {CreatureEvent::TOWN_EXITED, 0}};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(log.sources, (std::vector<const Creature*>{&hero, &hero}));

    hero.removeCreatureListener(&log);
    // A real change again, so the count staying at 2 is due to the removal alone.
    hero.setInTown(true);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST(PlayerStateTest, ListenerAddedDuringDeliveryHearsTheSameNotice) {
    Player hero;
    EventLog late;
    // Registers another listener from within a delivery, so the hero's list grows while it is
    // being walked. The delivery has to survive that and still reach the newcomer, exactly once.
    struct Adder : CreatureListener {
        Player* hero = nullptr;
        CreatureListener* other = nullptr;
        void handleCreatureEvent(const CreatureEvent&) override {
            hero->addCreatureListener(other);
        }
    } adder;
    adder.hero = &hero;
    adder.other = &late;
    hero.addCreatureListener(&adder);
    hero.setInTown(true);
    ASSERT_EQ(late.events.size(), 1u);
    EXPECT_EQ(late.events[0].first, CreatureEvent::TOWN_ENTERED);
}

TEST(PlayerStateTest, StateBitsTakeSingleBitsOnly) {
    struct Case {
        int value;
        bool finalFour;
        bool gameOver;
        bool inTown;
    };
    // Two bits at once are refused as a whole: FINAL_PHASE_4 with GAME_OVER sets neither of them.
    // The sixth value is the smallest int, written as a difference because 2147483648 does not fit
    // an int. FINAL_PHASE_3 is another phase and must not make any of the three questions true.
    const Case cases[] = {
        {Player::FINAL_PHASE_4, true, false, false},
        {Player::GAME_OVER, false, true, false},
        {Player::IS_IN_TOWN, false, false, true},
        {Player::FINAL_PHASE_4 | Player::GAME_OVER, false, false, false}, // two bits
        {0, false, false, false},
        {-2147483647 - 1, false, false, false},
        {Player::FINAL_PHASE_3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Player hero;
        hero.setChallenge(c.value, true);
        EXPECT_EQ(hero.isFinalPhaseFour(), c.finalFour);
        EXPECT_EQ(hero.isGameOver(), c.gameOver);
        EXPECT_EQ(hero.isInTown(), c.inTown);
        // Clearing takes the same value as setting; for a refused value there is nothing to clear.
        hero.setChallenge(c.value, false);
        EXPECT_FALSE(hero.isFinalPhaseFour() || hero.isGameOver() || hero.isInTown());
    }
}

TEST(PlayerStateTest, EncounterInProgressFollowsSpawnedAndKilledBits) {
    struct Case {
        std::vector<int> set;
        bool inProgress;
    };
    // An encounter is in progress while some spawned bit lacks its killed bit. A killed paladin
    // does not hide a ranger who is still about, so that case is true. A morphed or killed bit
    // without a spawned one does not count.
    const Case cases[] = {
        {{}, false},
        {{Player::PRINCE_SPAWNED}, true},
        {{Player::PRINCE_SPAWNED, Player::PRINCE_KILLED}, false},
        {{Player::PRINCE_MORPHED}, false},
        {{Player::RANDOM_SPAWNED}, true},
        {{Player::DEDODU_SPAWNED}, true},
        {{Player::DEDODU_SPAWNED, Player::DEDODU_KILLED}, false},
        {{Player::PALADIN_SPAWNED, Player::PALADIN_KILLED, Player::RANGER_SPAWNED}, true},
        {{Player::ICE_QUEEN_KILLED}, false},
    };
    for (const auto& c : cases) {
        Player hero;
        for (int bit : c.set) {
            hero.setEncounter(bit, true);
        }
        EXPECT_EQ(hero.encounterInProgress(), c.inProgress) << "case of " << c.set.size();
    }
}

class PlayerRewardTest : public test::RegistryTest {};

TEST_F(PlayerRewardTest, KillingAllNineNamedEncountersCompletesTheLegendOnce) {
    // A new KeyConfig has the legend still open, and the hero grants it there.
    Singletons::keyConfig = std::make_shared<KeyConfig>();
    Player hero;
    // Eight of the nine, so that the legend must still be open after the loop and the paladin's
    // death decides it.
    const int killed[] = {Player::PRINCE_KILLED,      Player::ASSASSIN_KILLED,
                          Player::BEARTAMER_KILLED,   Player::ICE_QUEEN_KILLED,
                          Player::ARCHMAGE_KILLED,    Player::TRICKSTER_KILLED,
                          Player::SWORDMASTER_KILLED, Player::RANGER_KILLED};
    for (int bit : killed) {
        hero.setEncounter(bit, true);
    }
    EXPECT_FALSE(Singletons::keyConfig->getChallenge(RewardDefines::THE_LEGEND));
    hero.setEncounter(Player::PALADIN_KILLED, true);
    EXPECT_TRUE(Singletons::keyConfig->getChallenge(RewardDefines::THE_LEGEND));
    // Setting the same bit again must not announce the reward a second time, hence the count of
    // exactly one.
    hero.setEncounter(Player::PALADIN_KILLED, true);
    EXPECT_EQ(
        std::count(client->codes.begin(), client->codes.end(), ButtonDefines::REWARD_GAINED_EVENT),
        1);
}

} // namespace
} // namespace quarn
