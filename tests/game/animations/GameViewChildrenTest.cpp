#include "animations/ActionBarAnimation.h"
#include "animations/CastAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatTextAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/TargetingCursor.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "dungeons/Area.h"
#include "gfx/animations/ImageAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ViewFrame.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class GameViewChildrenTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        view = installDungeonView();
        level = test::levelOf({
            "#######", //
            "#.....#", //
            "#.....#", //
            "#######", //
        });
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 3, 2);
        hero->setArea(level);
        Singletons::player = hero;
        Singletons::lootTips = std::make_shared<LootTipAnimation>();
    }

    // A game of a hero before the fixture's own, beside it on the level.
    void enterPlayWith(const std::shared_ptr<Player>& before) {
        before->setAbilities(7, 7, 7, 7);
        before->setHealth(before->getMaxHealth());
        level->addCreature(before, 2, 1);
        before->setArea(level);
        Singletons::player = before;
        view->setArea(level);
        view->initAnimation();
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(GameViewChildrenTest, TheActionsDrawAboveTheLevelInTheirOrder) {
    auto layer = view->getParticleEffects();
    auto marker = view->getTargetingCursor()->getImage();
    std::vector<std::shared_ptr<Animation>> expected = {marker, view->getMoveAnimation(), layer,
                                                        view->getCastAnimation(),
                                                        view->getThrowAnimation()};
    for (int i = 0; i < GameAnimation::SHOOT_ANIMATIONS; ++i) {
        expected.push_back(view->getShootAnimation(i));
    }
    ASSERT_EQ(view->countChildren(), int(expected.size()));
    for (int i = 0; i < view->countChildren(); ++i) {
        EXPECT_EQ(view->getChild(i), expected[std::size_t(i)]) << i;
    }
    // The texts are drawn after the layer's particles, so above them.
    EXPECT_EQ(layer->getLastChild(), view->getCombatText(GameAnimation::COMBAT_TEXT_ANIMS - 1));
}

TEST_F(GameViewChildrenTest, EnteringPlayWaitsForTheHeroListensToItAndRepaintsAll) {
    view->setArea(level);
    test::drawPendingRepaint(*view);
    AI::skipAllAnimations = true;
    view->initAnimation();
    EXPECT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());
    EXPECT_FALSE(AI::skipAllAnimations) << "the wait state was entered";
    EXPECT_EQ(view->getRepaint(),
              (AreaAnimation::CellRect{0, 0, level->getTotalWidth(), level->getTotalHeight()}));
    EXPECT_EQ(view->getCenterX(), 3);
    EXPECT_EQ(view->getCenterY(), 2);
    // Entering again runs the wait state's entry once more.
    AI::skipAllAnimations = true;
    view->initAnimation();
    EXPECT_FALSE(AI::skipAllAnimations);

    // The hero's changes reach the view, once however often play was entered.
    hero->setHealth(hero->getHealth() - 2);
    ASSERT_EQ(view->combatTexts.size(), 1u);
    EXPECT_EQ(view->combatTexts[0].text, "$1-2");

    // Leaving ends the texts and forgets the centre; the loop keeps its state.
    view->exitAnimation();
    EXPECT_EQ(view->getCenterX(), 0);
    EXPECT_EQ(view->getCenterY(), 0);
    EXPECT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());

    // Without a hero, entering is leaving.
    view->setCenterLocation(2, 2);
    Singletons::player.reset();
    view->initAnimation();
    EXPECT_EQ(view->getCenterX(), 0);
}

// A game entered after another starts the windows afresh for its hero: nothing of the last
// game's book tab, rows, bar or backpack is kept, and no prompt of it is still open.
TEST_F(GameViewChildrenTest, EnteringPlayStartsTheWindowsAfreshForTheHero) {
    auto before = Player::create();
    for (int spell : {Spells::CURE_DISEASE, Spells::CURE_POISON, Spells::AMPLIFY_MAGIC,
                      Spells::ELECTRIC_ORB, Spells::BANISH_DAEMON, Spells::BESTOW_CURSE}) {
        before->setSpellKnown(spell, true);
    }
    before->setTalentKnown(Talents::HEROIC_CHARGE, true);
    before->setTalentKnown(Talents::DARK_VISION, true);
    before->setHotkey(0, Spells::ELECTRIC_ORB, 0);
    enterPlayWith(before);
    auto& book = *view->getCastWindow();
    auto& list = *view->getTalentWindow();
    auto& bar = *view->getActionBar();
    auto& inventory = *view->getInventoryAnimation();
    for (int tab = 0; tab < 3; ++tab) {
        book.setSpell(tab, 1);
    }
    book.setSchool(2);
    list.setTalent(1);
    inventory.setItemArray(before->getItemArray());
    inventory.setCursorLocation(3, 4);
    view->getWaitForInputState()->proceed();
    KeyEvent jump(KeyEvent::KEY_PRESSED, 0, 0, keyConfig->getKeyCode(KeyDefines::JUMP),
                  KeyEvent::CHAR_UNDEFINED);
    view->handleKeyEvent(jump);
    ASSERT_TRUE(view->isWaitingForJump());
    bar.setRepaint(false);

    // The hero dies; the next one knows one spell of each of the first two schools.
    before->setHealth(0);
    hero->setSpellKnown(Spells::CURE_POISON, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setTalentKnown(Talents::AIMED_SHOT, true);
    Singletons::player = hero;
    view->initAnimation();
    EXPECT_EQ(book.getSchool(), 0);
    for (int tab = 0; tab < CastWindowAnimation::TABS; ++tab) {
        EXPECT_EQ(book.getIndex(tab), 0) << "tab " << tab;
    }
    EXPECT_EQ(book.getSpell(), Spells::CURE_POISON);
    EXPECT_EQ(list.getTalent(), Talents::AIMED_SHOT);
    EXPECT_TRUE(bar.isRepaint()) << "the last hero's hotkeys are drawn over";
    EXPECT_EQ(inventory.getItemArray(), hero->getItemArray());
    EXPECT_EQ(inventory.getCursorX(), 0);
    EXPECT_EQ(inventory.getCursorY(), 0);
    EXPECT_FALSE(view->isWaitingForJump());
    EXPECT_FALSE(view->isWaitingForTravel());

    // The bar listens to the hero in play, no longer to the one before.
    bar.setRepaint(false);
    before->setHealth(3);
    EXPECT_FALSE(bar.isRepaint());
    hero->setHealth(hero->getHealth() - 1);
    EXPECT_TRUE(bar.isRepaint());
}

// A series of searches, a trap warning or a knock-back that the last hero's death cut short
// belongs to that game: the next hero is asked for its first action, is warned at its first
// trap and stays where it stands when the first animation of its game ends.
TEST_F(GameViewChildrenTest, EnteringPlayGoesOnWithNothingTheLastGameLeftHalfDone) {
    auto before = Player::create();
    enterPlayWith(before);
    keyConfig->setSearches(3);
    auto* wait = view->getWaitForInputState();
    auto* requests = view->getProcessInputState();
    wait->proceed();
    ASSERT_EQ(wait->getState(), WaitForInputState::READY);
    requests->search();
    requests->proceed();
    ASSERT_EQ(requests->getSearches(), 2) << "one search of three made";
    Actions::trapWarningShown = true;
    Damage::knockBackLocation = Location(1, 1);

    // The hero dies in the creatures' turn; the next one comes into play.
    before->setHealth(0);
    Singletons::player = hero;
    view->initAnimation();
    EXPECT_EQ(requests->getSearches(), 0);
    EXPECT_FALSE(Actions::trapWarningShown);
    EXPECT_FALSE(Damage::knockBackLocation);
    wait->proceed();
    EXPECT_EQ(view->getStateMachine().getState(), wait);
    EXPECT_EQ(wait->getState(), WaitForInputState::READY) << "no search is forced on the hero";
    Actions::trapWarningShown = false;
    Damage::knockBackLocation.reset();
}

TEST_F(GameViewChildrenTest, ShowingTakesTheFocusAndBothWaysCloseTheLootTips) {
    view->setArea(level);
    view->setCenterLocation(1, 1);
    test::drawPendingRepaint(*view);
    Singletons::lootTips->setVisible(true);
    view->setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(Singletons::lootTips->isVisible());
    ASSERT_EQ(client->focusRequests.size(), 1u);
    EXPECT_EQ(client->focusRequests[0], view);
    EXPECT_EQ(view->getCenterX(), 3) << "centred on the hero";
    EXPECT_EQ(view->getRepaint(),
              (AreaAnimation::CellRect{0, 0, level->getTotalWidth(), level->getTotalHeight()}));
    EXPECT_TRUE(view->getParticleEffects()->isVisible());

    Singletons::lootTips->setVisible(true);
    view->setVisible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(Singletons::lootTips->isVisible());
    EXPECT_EQ(client->focusRequests.size(), 1u);
}

TEST_F(GameViewChildrenTest, AViewThatGoesStopsListeningToTheHeroAndItsAnimations) {
    view->setArea(level);
    view->initAnimation();
    auto move = std::static_pointer_cast<MoveAnimation>(view->getMoveAnimation());
    Singletons::gameAnimation.reset();
    view.reset();
    // Neither the hero's next change nor the kept animation's end reaches a view that is gone.
    hero->setHealth(hero->getHealth() - 1);
    move->setData(hero, nullptr, 3, 2, 4, 2);
    move->animate(0, 0, 32, 0, 200);
    move->stop();
    EXPECT_FALSE(move->isRunning());
}

} // namespace
} // namespace quarn
