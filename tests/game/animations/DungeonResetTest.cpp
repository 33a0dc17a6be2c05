/*
 * Runs the town view's dungeon reset once with the real level generator and twice with one that
 * yields nothing, and compares the hero, the level shown, the enemy lists and the reset flags
 * afterwards. A successful reset must change all of these together; a failed one must leave them
 * as they were. The reset takes its hero from Singletons::player, so each test sets that up before
 * the call that matters.
 */
#include "animations/TownAnimation.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class DungeonReset : public test::GameTest {};

TEST_F(DungeonReset, TheHeroAndItsFriendsStartAFreshDungeonWithoutTheirQuarrels) {
    TownAnimation town(960, 600);
    town.resetDungeon(); // no hero: nothing to do

    auto view = installDungeonView();
    auto old = test::levelOf({".......", ".......", "......."});
    auto hero = Player::create();
    old->addCreature(hero, 3, 1);
    hero->setArea(old);
    Singletons::player = hero;
    auto pal = test::TestCreature::make("Pal");
    old->addCreature(pal, 4, 1);
    pal->addFriend(hero, false);
    auto foe = test::TestCreature::make("Foe");
    old->addCreature(foe, 0, 0);
    // The quarrel runs both ways and the friend has one of its own, so the zero counts below cover
    // a follower's list as well as the hero's.
    foe->addEnemy(hero);
    hero->addEnemy(foe);
    pal->addEnemy(foe);
    hero->setResetDungeon(true);
    hero->setDungeonCleared(true);

    town.resetDungeon();
    // Read from the hero after the reset, because the new level is known only through him; old is
    // kept for comparison.
    const auto level = hero->getArea();
    ASSERT_TRUE(level);
    EXPECT_NE(level, old);
    const auto up = level->getEntranceUp();
    ASSERT_TRUE(up);
    EXPECT_TRUE(hero->isAt(up->x, up->y)) << "on the way up of the new level";
    EXPECT_EQ(level->getCreature(up->x, up->y), hero);
    EXPECT_EQ(view->getArea(), level) << "the view shows it";
    EXPECT_EQ(level->getCreature(pal->getID()), pal) << "the friend came along";
    EXPECT_EQ(hero->getEnemyCount(), 0);
    EXPECT_EQ(pal->getEnemyCount(), 0);
    EXPECT_FALSE(hero->canResetDungeon());
    EXPECT_FALSE(hero->isDungeonCleared());
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You tell your friends to head out to the new dungeon..."})
        << "nobody got lost";
}

// A generator that never gives a level with a way up.
class BarrenTown : public TownAnimation {
public:
    using TownAnimation::TownAnimation;

protected:
    // Clears the entrance as well as returning null, so the caller gets neither a level nor a
    // place to put the hero.
    std::shared_ptr<Area> makeResetLevel(std::optional<Location>& entrance) override {
        entrance.reset();
        return nullptr;
    }
};

TEST_F(DungeonReset, AResetThatCannotMakeALevelTellsThePlayerAndChangesNothing) {
    BarrenTown town(960, 600);
    auto view = installDungeonView();
    auto old = test::levelOf({".......", ".......", "......."});
    auto hero = Player::create();
    old->addCreature(hero, 3, 1);
    hero->setArea(old);
    // The view needs the old level from the start, as each failed attempt is checked for still
    // showing it.
    view->setArea(old);
    Singletons::player = hero;
    auto foe = test::TestCreature::make("Foe");
    old->addCreature(foe, 0, 0);
    hero->addEnemy(foe);
    hero->setResetDungeon(true);
    hero->setDungeonCleared(true);
    // Empties the recorded cues, so the first attempt is compared with its own sound alone.
    output->take();

    // A second try fails the same way: nothing has been used up by the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        town.resetDungeon();
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{
                      "Something went wrong while resetting the dungeon; it stays as it was."});
        EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});
        EXPECT_EQ(hero->getArea(), old);
        EXPECT_TRUE(hero->isAt(3, 1));
        EXPECT_EQ(view->getArea(), old);
        EXPECT_EQ(hero->getEnemyCount(), 1) << "no quarrel ended by a reset that did not happen";
        EXPECT_TRUE(hero->canResetDungeon()) << "the reset is still offered";
        EXPECT_TRUE(hero->isDungeonCleared());
    }
}

} // namespace
} // namespace quarn
