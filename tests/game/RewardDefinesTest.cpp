/*
 * Checks that the reward lists and texts follow the player's progress, and that tutorial pages
 * lead on to the right next page. The reward functions take no profile or hero: the tests change
 * shared state, a fresh KeyConfig in Singletons::keyConfig or the created hero, and then ask
 * again. The tutorial test needs none of that and runs without the fixture.
 */
#include "support/game/GameTest.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/RewardDefines.h"
#include "defines/TutorialDefines.h"
#include "knowledge/Rings.h"

namespace quarn {
namespace {

class RewardDefinesTest : public test::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        profile = std::make_shared<KeyConfig>();
        // The fixture and the registry share one object, so a challenge set through profile is
        // what RewardDefines sees.
        Singletons::keyConfig = profile;
    }
    std::shared_ptr<KeyConfig> profile;
};

TEST_F(RewardDefinesTest, CloakChoicesFollowTheCompletedChallenges) {
    struct Case {
        int challenges;
        std::vector<int> styles;
        std::optional<std::vector<int>> colors;
    };
    using R = RewardDefines;
    // Style 0 is in every row. UNDEAD_PARTY brings styles but no colour, and then the colours are
    // nullopt, not an empty list.
    const Case cases[] = {
        {0, {0}, std::nullopt},
        {R::UNDEAD_PARTY, {0, 2, 3, 4, 5}, std::nullopt},
        {R::BAD_ROMANCE, {0, 1}, std::vector<int>{R::GRAY_CLOAK}},
        {R::BAD_ROMANCE | R::UNDEAD_PARTY | R::FULLY_BUFFED | R::THE_RED_MIST,
         {0, 1, 2, 3, 4, 5},
         std::vector<int>{R::GRAY_CLOAK, R::RED_CLOAK, R::WHITE_CLOAK}},
    };
    for (const Case& c : cases) {
        // One profile serves all rows, so this must replace the earlier mask: after UNDEAD_PARTY
        // the BAD_ROMANCE row expects {0, 1}, without styles 2 to 5.
        profile->setChallenges(c.challenges);
        EXPECT_EQ(RewardDefines::getCloakStyles(), c.styles) << c.challenges;
        EXPECT_EQ(RewardDefines::getCloakColors(), c.colors) << c.challenges;
    }
}

TEST_F(RewardDefinesTest, TitlesComeFromCompletedTitleChallengesOnly) {
    EXPECT_EQ(RewardDefines::getTitleRewards(), std::vector<std::string>{"Select Title"});
    // Bits 0, 8 and 21 each bring a title; BAD_ROMANCE, which unlocks a cloak, adds none.
    profile->setChallenges(1 | 256 | (1 << 21) | RewardDefines::BAD_ROMANCE);
    EXPECT_EQ(
        RewardDefines::getTitleRewards(),
        (std::vector<std::string>{"Select Title", "the Alchemist", "the Insane", "the Wizard"}));
}

TEST_F(RewardDefinesTest, DescriptionsCountTheHerosProgress) {
    auto hero = Player::create();
    for (int bit = Player::FIRST_HERO; bit <= Player::LAST_HERO; ++bit) {
        // The loop counts bit positions, both ends included, while the FOUND constants are masks,
        // hence the shift.
        if ((1 << bit) != Player::FOUND_RIVOD && (1 << bit) != Player::FOUND_DIDEVE) {
            hero->setHeroFound(1 << bit, true);
        }
    }
    EXPECT_EQ(RewardDefines::getHeritageDesc(14),
              std::string(RewardDefines::HERITAGE_DESCS[14]) +
                  "\n- Rivod from Wharf Manor\n- Dideve the Tall One");
    hero->setHeroFound(Player::FOUND_RIVOD, true);
    hero->setHeroFound(Player::FOUND_DIDEVE, true);
    EXPECT_EQ(RewardDefines::getHeritageDesc(14),
              "This heritage can be unlocked by visiting the Heroes of Zorazari:");

    hero->setRingKnown(Rings::ACCURACY | Rings::ADORNMENT | Rings::BRUTALITY, true);
    EXPECT_EQ(RewardDefines::getHeritageDesc(25), std::string(RewardDefines::HERITAGE_DESCS[25]) +
                                                      "\n\nCurrently known: 3 / " +
                                                      std::to_string(Rings::ENTRIES));
    EXPECT_EQ(RewardDefines::getHeritageDesc(3), RewardDefines::HERITAGE_DESCS[3]);

    // The gold spent counts one for one.
    hero->incStatistic(Statistics::GOLD_SPENT, 9001 - hero->getScore());
    ASSERT_EQ(hero->getScore(), 9001);
    EXPECT_EQ(RewardDefines::getHeirloomDesc(8),
              std::string(RewardDefines::HEIRLOOM_DESCS[8]) + "9001");

    for (int killed : {Player::ASSASSIN_KILLED, Player::BEARTAMER_KILLED, Player::ICE_QUEEN_KILLED,
                       Player::ARCHMAGE_KILLED, Player::TRICKSTER_KILLED,
                       Player::SWORDMASTER_KILLED, Player::PALADIN_KILLED}) {
        hero->setEncounter(killed, true);
    }
    // Only the two not yet killed are listed, each closed by a line break. The fixed text ends
    // with one itself, so the list starts on its own line.
    EXPECT_EQ(RewardDefines::getChallengeDesc(10), std::string(RewardDefines::CHALLENGE_DESCS[10]) +
                                                       "- Prince Morvek\n- Ranger Satyr'Dae\n");
    hero->setEncounter(Player::PRINCE_KILLED, true);
    hero->setEncounter(Player::RANGER_KILLED, true);
    EXPECT_EQ(RewardDefines::getChallengeDesc(10), RewardDefines::CHALLENGE_DESCS[10]);
    EXPECT_EQ(RewardDefines::getChallengeDesc(10).back(), '\n');
}

TEST(TutorialDefinesTest, FollowUpPagesChainAsListed) {
    // Pages are single bits and a follow-up is the next bit up, as 64 leads to 128. Pages 4 and
    // 131072 end their chains, and -1 and 0 give 0 as well.
    const std::pair<int, int> cases[] = {
        {1, 2},      {2, 4},  {4, 0}, {64, 128}, {512, 1024}, {65536, 131072}, {2097152, 4194304},
        {131072, 0}, {-1, 0}, {0, 0}};
    for (const auto& [page, next] : cases) {
        EXPECT_EQ(TutorialDefines::getNextTutorial(page), next) << page;
    }
    EXPECT_EQ(std::string(TutorialDefines::DESCS[29]).substr(0, 5), "Yikes");
}

} // namespace
} // namespace quarn
