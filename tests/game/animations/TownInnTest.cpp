/*
 * Works the town's inn, dungeon entrance, reset, quest and final challenge by pressing their
 * widgets. Each test prepares the hero, his level or a map file on disk, presses a button, and
 * then reads the outcome from the hero, the combat log and the codes the client received. Taking
 * the log lines empties the log, while the codes pile up until cleared, so loops that build a new
 * town per case also clear the codes.
 */
#include "game/animations/TownFixture.h"

#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarn::test {
namespace {

class TownInn : public TownTest {
protected:
    // The first press opens the inn's frame, the second buys the stay. A stay costs 50 gold coins,
    // so callers that expect success add them first.
    void rest() {
        pressButton(town->widgets().restButton);
        pressButton(town->widgets().feastAndRest);
    }
    // The hero on a small level of the dungeon, as it stands after travelling up.
    void onLevel() {
        // The hero stands in the middle of a 7 by 3 floor, at (3, 1). That leaves (4, 1) and the
        // whole rows 0 and 2 free for the friends the tests place around him.
        auto view = installDungeonView();
        level = levelOf({".......", ".......", "......."});
        level->addCreature(hero, 3, 1);
        hero->setArea(level);
        view->setArea(level);
    }
    // Saves a generated level as a fixed map under the given path. It returns void because the
    // ASSERT macros leave the function with a plain return.
    void writeFixedLevel(const std::string& path) {
        std::filesystem::create_directories(dir / "data/dungeons");
        std::shared_ptr<Area> made;
        // A generated level may lack the entrance up that the map needs, so up to 20 are tried and
        // the first that has one is kept.
        for (int i = 0; i < 20 && !(made && made->getEntranceUp()); ++i) {
            made = Area::createArea(2, false);
        }
        ASSERT_TRUE(made && made->getEntranceUp());
        ASSERT_TRUE(made->saveCustomArea(path, false));
    }

    // Null until onLevel() has run.
    std::shared_ptr<Area> level;
};

TEST_F(TownInn, RestingHealsFeedsRestocksAndAllowsTheReset) {
    pack()->addGoldCoins(50);
    hero->setHunger(10);
    hero->setThirst(10);
    // Half of the health is taken away first, so that reaching the maximum again proves the
    // healing.
    hero->adjustHealth(-(hero->getHealth() / 2));
    rest();
    EXPECT_EQ(combatLog->takePlainLines().back(),
              "You feast and rest in the inn as time passes by.");
    EXPECT_EQ(pack()->getCombinedGoldCoins(), 0);
    EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), 50);
    EXPECT_EQ(hero->getHunger(), 1799);
    EXPECT_EQ(hero->getThirst(), 1799);
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth());
    EXPECT_TRUE(hero->canResetDungeon());
    EXPECT_TRUE(town->widgets().resetButton->isEnabled());
    EXPECT_EQ(hero->getEncounterModifier(), 1);
    EXPECT_GT(hero->getTownItems()[0]->getItemCount(), 0) << "the merchants restocked";
    // The town holds its stocks weakly and the hero owns them. After the restocking the town's
    // entry must still lock to the hero's current stock, or it would offer wares he no longer has.
    EXPECT_EQ(town->getMerchandise()[0].lock(), hero->getTownItems()[0]);
    EXPECT_EQ(town->getOpenFrame(), nullptr);
    // Closing the frame gives the focus back to the button that opened it.
    EXPECT_EQ(lastFocus(), town->widgets().restButton);

    // The sixth stay and every later one keep the modifier at 5.
    for (int stay = 2; stay <= 7; ++stay) {
        // Each stay uses up exactly the coins added here, so the purse is empty again when the
        // loop ends. The modifier runs 2, 3, 4, 5, 5, 5.
        pack()->addGoldCoins(50);
        rest();
        EXPECT_EQ(hero->getEncounterModifier(), std::min(stay, 5)) << stay;
    }
    rest();
    EXPECT_EQ(combatLog->takePlainLines().back(), "You can't afford to feast and rest in the inn.");
    // Seven paid stays make 7 * 50 = 350; the refused eighth adds nothing.
    EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), 350);
}

TEST_F(TownInn, TheResetWordMustBeExactAndTheResetSettlesTheEncounters) {
    struct Case {
        const char* what;
        int encounters;
        bool withFriend;
        int expectedEncounters;
        // True when the reset sends the finish-action code exactly once and drops the encounter
        // modifier to 0; otherwise the modifier stays at 3.
        bool finishesAction;
        const char* line;
    };
    const int prince = Player::PRINCE_SPAWNED;
    const int boss = Player::DEDODU_SPAWNED;
    // The flags tell a spawned creature from a killed one. A prince who only spawned has his flag
    // cleared, whereas the boss keeps his and gains the killed flag. The row with a friend also
    // expects the other farewell line.
    const Case cases[] = {
        {"no encounter", 0, false, 0, false, "You prepare yourself for the new challenge ahead..."},
        {"a live unique may come again", prince, true, 0, true,
         "You tell your friends to head out to the new dungeon..."},
        {"a live quest boss fails the quest", boss, false, boss + Player::DEDODU_KILLED, true,
         "You prepare yourself for the new challenge ahead..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        client->codes.clear();
        onLevel();
        if (c.withFriend) {
            auto pal = TestCreature::make("Pal");
            hero->getArea()->addCreature(pal, 4, 1);
            pal->addFriend(hero, false);
        }
        // Doubling the bit visits each flag up to DEDODU_KILLED and sets or clears it, so a row
        // starts with exactly its own encounters whatever the new hero carried.
        for (int bit = 1; bit <= Player::DEDODU_KILLED; bit <<= 1) {
            hero->setEncounter(bit, (c.encounters & bit) != 0);
        }
        hero->setEncounterModifier(3);
        hero->setResetDungeon(true);
        town->setVisible(true);
        pressButton(town->widgets().resetButton);
        const auto& query = town->widgets().resetQuery;
        query->setText(std::string("reset"));
        pressButton(query); // Enter in the field does nothing until the word is right
        EXPECT_TRUE(hero->canResetDungeon());
        query->setText(std::string("RESET"));
        // Empties the log so that the last line read below comes from the reset itself.
        combatLog->takePlainLines();
        pressButton(query);
        EXPECT_FALSE(hero->canResetDungeon());
        EXPECT_FALSE(town->widgets().resetButton->isEnabled());
        EXPECT_EQ(town->getOpenFrame(), nullptr);
        // The mask keeps the DEDODU_KILLED bit and all bits below it, the same range the loop
        // above prepared. For a top bit of 8 it would be 8 * 2 - 1 = 15.
        EXPECT_EQ(hero->getEncounters() & (Player::DEDODU_KILLED * 2 - 1), c.expectedEncounters);
        EXPECT_EQ(combatLog->takePlainLines().back(), c.line);
        const bool finished = std::count(client->codes.begin(), client->codes.end(),
                                         ButtonDefines::FINISH_ACTION_BUTTON) == 1;
        EXPECT_EQ(finished, c.finishesAction);
        EXPECT_EQ(hero->getEncounterModifier(), c.finishesAction ? 0 : 3);
        // The info line, shown again with the next service, reads the chance the reset left.
        pressButton(town->widgets().tradeButton);
        EXPECT_TRUE(town->widgets().infoIconLayer->isVisible());
        EXPECT_EQ(town->widgets().encounterLabel->getText(),
                  "~" + std::to_string(hero->getEncounterChance()) + "%");
    }
}

TEST_F(TownInn, EnteringTheDungeonSendsTheHeroDown) {
    // Opens the repair service first, so that entering the dungeon has an inventory window to
    // close.
    pressButton(town->widgets().repairButton);
    pressButton(town->widgets().enterButton);
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::ENTER_DUNGEON_BUTTON});
    EXPECT_EQ(combatLog->takePlainLines().back(),
              "You leave the town and enter the dungeon below.");
    EXPECT_EQ(town->getOpenFrame(), nullptr);
    EXPECT_FALSE(town->isInventoryVisible());
}

TEST_F(TownInn, TheQuestGoesDownOnlyByItsOwnMap) {
    onLevel();
    const auto before = hero->getArea();
    // The level is raised before the town is shown, as the offer of the quest is looked at after
    // showing it, here and at the end of the test.
    hero->setLevel(11);
    town->setVisible(true);

    // Missing, then damaged: nothing happens but one debug line.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        if (damaged) {
            std::filesystem::create_directories(dir / "data/dungeons");
            FileManager::writeFile("data/dungeons/dedodu.xml", "<map checksum=\"0\"/>");
        }
        pressButton(town->widgets().questButton);
        EXPECT_TRUE(client->codes.empty());
        EXPECT_EQ(hero->getArea(), before);
        EXPECT_FALSE(hero->dedoduSpawned());
        // The log text is not emptied between the rounds: the missing file leaves one line, the
        // damaged one adds a second.
        EXPECT_EQ(count(logText(), "dedodu.xml is missing or damaged"), damaged ? 2 : 1);
    }

    // Overwrites the damaged file under the same path, so the same button now finds a usable map.
    writeFixedLevel("data/dungeons/dedodu.xml");
    pressButton(town->widgets().questButton);
    // The order counts: the hero enters, the action starts, and only then is he saved.
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::ENTER_DUNGEON_BUTTON,
                                               ButtonDefines::START_ACTION_BUTTON,
                                               ButtonDefines::SAVE_HERO_BUTTON}));
    EXPECT_NE(hero->getArea(), before);
    EXPECT_TRUE(hero->dedoduSpawned());
    EXPECT_EQ(combatLog->takePlainLines().back(),
              "You accept the quest and head out to face the cultists in their lair.");
    town->setVisible(true);
    EXPECT_FALSE(town->widgets().questFrame->isVisible()) << "never offered again";
}

TEST_F(TownInn, TheChallengeCountsTheUndeadFriendsThatCameAlong) {
    struct Case {
        int undead;
        bool party;
    };
    // The two cases sit on either side of the limit: seven undead friends are one too few, eight
    // complete the challenge.
    for (const Case c : {Case{7, false}, Case{8, true}}) {
        SCOPED_TRACE(c.undead);
        makeTown(960, 600);
        client->codes.clear();
        // Cleared for each case, because only a newly completed challenge is announced and the
        // profile would otherwise carry over an earlier result.
        keyConfig->setChallenge(RewardDefines::UNDEAD_PARTY, false);
        onLevel();
        writeFixedLevel("data/dungeons/castle.xml");
        for (int i = 0; i < c.undead; ++i) {
            auto ghoul = TestCreature::make("Ghoul" + std::to_string(i));
            ghoul->setUndead(true);
            // Fills row 0 from left to right and goes on in row 2, leaving out the hero's row.
            // Ghoul 6 stands at (6, 0); ghoul 7 gets 7 % 7 = 0 and 7 / 7 = 1, so it stands at (0,
            // 2).
            hero->getArea()->addCreature(ghoul, i % 7, i / 7 == 0 ? 0 : 2);
            ghoul->addFriend(hero, false);
        }
        hero->setLevel(20);
        town->setVisible(true);
        pressButton(town->widgets().challengeButton);
        // The profile announces a newly completed challenge itself.
        std::vector<int> expected;
        // The announcement comes before the entry code, so the friends are counted while the hero
        // is still on his old level.
        if (c.party) {
            expected.push_back(ButtonDefines::REWARD_GAINED_EVENT);
        }
        expected.push_back(ButtonDefines::ENTER_DUNGEON_BUTTON);
        expected.push_back(ButtonDefines::SAVE_HERO_BUTTON);
        EXPECT_EQ(client->codes, expected);
        EXPECT_TRUE(hero->isFinalPhaseOne());
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::UNDEAD_PARTY), c.party);
    }
}

} // namespace
} // namespace quarn::test
