/*
 * Checks values a creature works out from its own state: the light it sheds, whether it can be
 * seen, its challenge bits and its level, and what survives a copy. The tests set up a creature
 * through its setters, with no area around it, and read the derived value back. The experience
 * test builds on running totals, so its calls must stay in order, and its second half also reads
 * keyConfig and combatLog to see what the hero's gains unlocked.
 */
#include "support/game/GameTest.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

class CreatureLevelMembersTest : public test::GameTest {};

struct LightCase {
    const char* what;
    bool hero;
    int health;
    bool huge, invisible, onFire;
    int light;
};

TEST_F(CreatureLevelMembersTest, LightRadiusOfTheLivingTheDeadAndTheHero) {
    // With the base radius of 2, fire adds 1, so 2 becomes 3. Death or invisibility brings a plain
    // creature down to 0 even while it burns, unless the dead one is huge. The hero is exempt from
    // both: dead and on fire he still gives 2 + 1 = 3.
    const std::vector<LightCase> cases = {
        {"alive", false, 5, false, false, false, 2},
        {"alive, on fire", false, 5, false, false, true, 3},
        {"dead", false, 0, false, false, true, 0},
        {"dead and huge", false, 0, true, false, false, 2},
        {"invisible", false, 5, false, true, false, 0},
        {"invisible hero", true, 5, false, true, false, 2},
        {"dead hero on fire", true, 0, false, false, true, 3},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Creature> creature =
            c.hero ? std::make_shared<Player>() : std::make_shared<Creature>();
        creature->setLightRadius(2);
        creature->setHealth(c.health);
        // HUGE is a bit position, so it is shifted into a mask before it goes to setProperties.
        creature->setProperties(c.huge ? 1 << Creature::HUGE : 0);
        if (c.invisible) {
            creature->addStatusEffect(Effects::INVISIBLE);
        }
        if (c.onFire) {
            creature->addStatusEffect(Effects::ON_FIRE);
        }
        EXPECT_EQ(creature->getLightRadius(), c.light);
    }
}

TEST_F(CreatureLevelMembersTest, HiddenOrInvisibleCreaturesAreInvisible) {
    Creature c;
    EXPECT_FALSE(c.isInvisible());
    c.setHidden(true);
    EXPECT_TRUE(c.isInvisible());
    EXPECT_TRUE(c.isHidden());
    c.setHidden(false);
    c.addStatusEffect(Effects::INVISIBLE);
    EXPECT_TRUE(c.isInvisible());
    EXPECT_FALSE(c.isHidden());
    EXPECT_FALSE(c.isLevitated());
    c.addStatusEffect(Effects::LEVITATED);
    EXPECT_TRUE(c.isLevitated());
}

TEST_F(CreatureLevelMembersTest, CopiesKeepTheirKindAndState) {
    auto hero = std::make_shared<Player>();
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    hero->setHealth(7);
    auto copy = hero->duplicate();
    // duplicate is called through the copied object's own type, and the cast proves that a Player
    // came out. It is an ASSERT because the next line dereferences the result.
    ASSERT_NE(std::dynamic_pointer_cast<Player>(copy), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<Player>(copy)->isFinalPhaseOne());
    EXPECT_EQ(copy->getHealth(), 7);
    EXPECT_NE(std::dynamic_pointer_cast<King>(std::make_shared<King>()->duplicate()), nullptr);
    Boss plain;
    EXPECT_TRUE(plain.isLocatedOver(0, 0));
    EXPECT_FALSE(plain.isLocatedOver(1, 0)) << "a boss without a body of its own is 1 x 1";
}

TEST_F(CreatureLevelMembersTest, ChallengeBitsTakeSingleBitsOnly) {
    Player hero;
    // None of these is a single bit: 0 has no bit, -1 has all of them, 3 is 2 + 1, and 1024 | 1 is
    // 1025. Each call must leave the challenges at 0.
    for (int bad : {0, -1, 3, 1024 | 1}) {
        hero.setChallenge(bad, true);
    }
    EXPECT_EQ(hero.getChallenges(), 0);
    hero.setChallenge(Player::FINAL_PHASE_1, true);
    hero.setChallenge(16, true);
    // Clearing 16 must leave the bit set before it alone.
    hero.setChallenge(16, false);
    EXPECT_EQ(hero.getChallenges(), Player::FINAL_PHASE_1);
}

TEST_F(CreatureLevelMembersTest, ExperienceRaisesTheLevelAndTheHeroUnlocksHeritages) {
    Creature c;
    // The totals at which a level is reached here fit 5 * n * (n - 1): 10 for level 2, 210 for
    // level 7 and 1900 for level 20.
    c.gainExperience(9);
    EXPECT_EQ(c.getLevel(), 1);
    c.gainExperience(1);
    EXPECT_EQ(c.getLevel(), 2);
    c.gainExperience(200);
    EXPECT_EQ(c.getLevel(), 7) << "210 reaches level 7";
    c.gainExperience(-5);
    EXPECT_EQ(c.getLevel(), 7) << "a loss never lowers the level";
    // Experience stops at 1900, the total for level 20, however large the gain.
    c.gainExperience(5000);
    EXPECT_EQ(c.getExperience(), 1900);
    EXPECT_EQ(c.getLevel(), 20);
    c.gainExperience(-5000);
    EXPECT_EQ(c.getLevel(), 20) << "a loss is no gain at all";
    EXPECT_EQ(c.getExperience(), 1900);

    auto hero = Player::create();
    // 209 is one point short of level 7, so the next single point must bring the first heritage.
    hero->gainExperience(209);
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::POTION_OF_ANTIDOTE));
    hero->gainExperience(1);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_OF_ANTIDOTE));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::POTION_OF_HEALING));
    // 211 crosses no threshold. The count of two messages at the end shows that such a gain does
    // not announce the first heritage again.
    hero->gainExperience(1);
    hero->gainExperience(1000);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_OF_HEALING));
    std::vector<std::string> unlocked = combatLog->getPlainLines();
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "You have unlocked a new heritage!"), 2);
}

} // namespace
} // namespace quarn
