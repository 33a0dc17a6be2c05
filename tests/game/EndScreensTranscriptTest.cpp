#include "SessionTestSupport.h"

#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "creatures/Creature.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/Stackable.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "logic/Result.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "screens/DeathScreen.h"
#include "screens/GameScreen.h"
#include "screens/HeroScreen.h"
#include "screens/KingScreen.h"
#include "screens/TermsScreen.h"
#include "support/game/StoredText.h"
#include "util/BitDefines.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quarn {
namespace {

using test::SessionTest;

class EndScreensTranscript : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Random::setSeed(7);
    }

    // Compares the text with the stored file of that name, or writes it anew when asked.
    static void expectStored(const std::string& name, const std::string& text) {
        test::expectStoredText(text, name);
    }
    void press(int code) {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(code);
    }
    // A key pressed on the window goes to whatever holds the focus.
    void key(int code) {
        KeyEvent pressed(KeyEvent::KEY_PRESSED, 0, 0, code,
                         code == KeyEvent::VK_ENTER ? U'\n' : KeyEvent::CHAR_UNDEFINED);
        app->getSequencer()->dispatchKeyEvent(pressed);
        KeyEvent released(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        app->getSequencer()->dispatchKeyEvent(released);
    }
    // One frame of the render loop: the movers tick and the game view looks at the hero.
    void frame() { app->getSequencer()->drawFrame(); }
    // The time passes and the render loop draws the next frame.
    void frameAfter(ManualClock& clock, std::int64_t ms) {
        clock.advance(ms);
        frame();
    }
    std::shared_ptr<Animation> focus() const { return app->getSequencer()->getFocusOwner(); }

    // A new account accepts the terms; the hero screen follows.
    void newAccount() {
        logIn("ann", "pw", true);
        ASSERT_TRUE(eventually([&] { return app->getTermsScreen()->isVisible(); }));
        press(ButtonDefines::ACCEPT_TERMS_BUTTON);
        ASSERT_TRUE(eventually([&] { return app->getHeroScreen()->isVisible(); }));
    }
    // Names the hero on the hero screen, spends the points the same way every time and
    // accepts; the game shows the hero on a first level.
    void createHero(const std::string& name, bool female) {
        {
            std::lock_guard lock(Sequencer::sceneLock());
            const auto& screen = *app->getHeroScreen();
            screen.getNameField()->setText(name);
            screen.getMaleBox()->setChecked(!female);
            screen.getFemaleBox()->setChecked(female);
            for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
                screen.getAbilityField(i)->setValue(7);
            }
        }
        press(ButtonDefines::CREATE_HERO_BUTTON);
        ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); })) << boxText();
        std::lock_guard lock(Sequencer::sceneLock());
        ASSERT_TRUE(Singletons::player && Singletons::player->getArea());
        EXPECT_EQ(Singletons::player->getUnmodifiedName(), name);
    }
    // What a hero carries into the end: a pile of coins picked up from the floor (the reports
    // count it but never list it), gold already spent and the turns the quest took.
    static void giveHoard(const std::shared_ptr<Player>& hero, int coins) {
        auto pile = Item::createItem("Gold Coin");
        ASSERT_TRUE(pile);
        dynamic_cast<Stackable&>(*pile).setItemCount(coins);
        const Location here{hero->getX(), hero->getY()};
        hero->getArea()->addItem(pile, here.x, here.y);
        ASSERT_TRUE(Actions::lootItem(hero->getArea(), hero, pile, here, false));
        hero->setStatistic(Statistics::GOLD_SPENT, 25);
        hero->setStatistic(Statistics::TURNS_PLAYED, 42);
    }
    std::string herodata() { return "users/ann.herodata"; }
    KeyConfig savedProfile() {
        XMLTree saved(file("users/ann.confdata"));
        EXPECT_TRUE(Singletons::verifyChecksum(saved));
        return KeyConfig(saved.getRoot());
    }
};

// An orc strikes the hero down in the game; the death is seen in the next frame, saved, and
// Enter on the face of death loads the dead hero back onto the death screen. Laying him to rest
// buries him, the account's own scores follow, and the journey goes on to a new hero.
TEST_F(EndScreensTranscript, ADeadHeroIsBuriedScoredAndFollowedByTheNextHero) {
    ManualClock clock;
    start();
    newAccount();
    createHero("Conan", false);
    {
        std::lock_guard lock(Sequencer::sceneLock());
        const auto hero = Singletons::player;
        const auto area = hero->getArea();
        giveHoard(hero, 17);
        for (int i = 0; i < 4; ++i) {
            hero->setTalentKnown(BitDefines::BITS[i], true);
        }
        auto orc = Creature::createNamedCreature(std::string("Orc grunt"));
        ASSERT_TRUE(orc);
        const auto at = area->getRandomAdjacentLocation(hero->getX(), hero->getY());
        ASSERT_TRUE(at);
        area->addCreature(orc, at->x, at->y);
        // The blow falls while the hero looks through his pack beside the loot at his feet.
        const auto& view = Singletons::gameAnimation;
        area->addItem(Item::createItem("Gold Coin"), hero->getX(), hero->getY());
        view->showLootAnimation(hero->getX(), hero->getY());
        view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
        ASSERT_TRUE(view->isInventoryVisible());
        ASSERT_TRUE(view->isLootWindowVisible());
        auto blow = std::make_shared<Result>();
        blow->setPhysicalDamage(hero->getHealth() + 1000);
        Damage::applyDamageEffects(area, orc, hero, blow);
        ASSERT_LE(hero->getHealth(), 0);
        EXPECT_EQ(hero->getCauseOfDeath(), std::string("He was killed by an orc grunt."));
    }
    std::string epitaph;
    int shownScore = 0;
    {
        std::lock_guard lock(Sequencer::sceneLock());
        frame();
        XMLTree saved(file(herodata()));
        EXPECT_TRUE(Singletons::verifyChecksum(saved));
        EXPECT_LE(saved.getRoot()->getIntAttribute("health"), 0)
            << "the frame that sees the death saves it";
        const auto& view = Singletons::gameAnimation;
        EXPECT_TRUE(view->isDialogueVisible()) << "Death has his say";
        EXPECT_FALSE(view->isInventoryVisible()) << "over the pack put away";
        EXPECT_FALSE(view->isLootWindowVisible());
        EXPECT_FALSE(Singletons::lootTips->getItem());
        key(KeyEvent::VK_ENTER);
    }
    ASSERT_TRUE(eventually([&] { return app->getDeathScreen()->isVisible(); })) << boxText();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        auto& death = *app->getDeathScreen();
        EXPECT_FALSE(app->getGameScreen()->isVisible());
        EXPECT_EQ(focus(), death.getDeleteButton());
        epitaph = death.getTextArea()->getText().value_or("");
        shownScore = death.getScore();
        EXPECT_NE(epitaph.find("\nSCORE: " + std::to_string(shownScore) + "\n"), std::string::npos);
        // The epitaph's score is the one the high scores keep, whatever the hero's own count
        // says by the time he is buried.
        Singletons::player->setStatistic(Statistics::GOLD_SPENT, 1025);
        ASSERT_NE(Singletons::player->getScore(), shownScore);
        key(KeyEvent::VK_ENTER); // "Rest in peace"
        EXPECT_FALSE(death.getDeleteButton()->isEnabled());
    }
    expectStored("epitaph.txt", epitaph);

    const std::string buried = "Conan is now properly buried at the shrine of the forgotten heroes "
                               "and he should not haunt us anymore.";
    // The box wraps its text; its words in one line.
    const auto boxWords = [&] {
        std::string words = boxText();
        std::replace(words.begin(), words.end(), '\n', ' ');
        return words;
    };
    ASSERT_TRUE(eventually([&] { return app->getMessageBox()->isVisible(); }));
    ASSERT_EQ(boxWords(), buried);
    EXPECT_FALSE(exists(herodata())) << "the dead hero is gone from the account";
    {
        const KeyConfig profile = savedProfile();
        ASSERT_EQ(profile.getHighscores(), 1);
        EXPECT_EQ(profile.getHighscore(0),
                  KeyConfig::formatHighscore(0, std::string("Conan"), shownScore, false, false));
    }
    {
        std::lock_guard lock(Sequencer::sceneLock());
        EXPECT_FALSE(Singletons::player);
        key(KeyEvent::VK_ENTER); // the box's OK
        auto& death = *app->getDeathScreen();
        EXPECT_FALSE(app->getMessageBox()->isVisible());
        EXPECT_TRUE(death.isEnabled());
        EXPECT_FALSE(death.getTextArea()->isVisible());
        EXPECT_TRUE(death.getHighscoreArea()->isVisible());
        EXPECT_EQ(death.getHighscoreArea()->getText(), Singletons::keyConfig->getHighscore(0));
        EXPECT_FALSE(death.getDeleteButton()->isVisible());
        EXPECT_EQ(focus(), death.getOnwardButton());
        key(KeyEvent::VK_ENTER); // "Journey onward"
        EXPECT_FALSE(death.isVisible());
        EXPECT_TRUE(app->getHeroScreen()->isVisible());
        EXPECT_TRUE(app->getHeroScreen()->isEnabled());
        EXPECT_EQ(app->playing, std::set<int>{Client::HERO_MUSIC});
    }
    // The next hero of the same session starts on a level of his own.
    createHero("Kull", false);
    XMLTree next(file(herodata()));
    EXPECT_TRUE(Singletons::verifyChecksum(next));
    EXPECT_EQ(savedProfile().getHighscores(), 1);
}

// A heroine picks up the crown in the game: the victory sequence runs on the clock, the story
// and the statistics tell of her, the test of kings gives its verdict and the new game
// retires her with a crowned score.
TEST_F(EndScreensTranscript, ACrownedHeroineTakesTheTestOfKings) {
    ManualClock clock;
    std::filesystem::create_directories(dir / "data/dialogues");
    std::filesystem::copy_file(std::filesystem::path(QUARN_CLIENT_DIR) / KingScreen::TEST_OF_KINGS,
                               dir / KingScreen::TEST_OF_KINGS);
    start();
    newAccount();
    createHero("Ann", true);
    auto& king = *app->getKingScreen();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        const auto hero = Singletons::player;
        giveHoard(hero, 9);
        hero->setSpellKnown(BitDefines::BITS[0], true);
        hero->setPotionKnown(BitDefines::BITS[1], true);
        auto crown = Item::createItem("Crown", true);
        ASSERT_TRUE(crown);
        hero->getArea()->addItem(crown, hero->getX(), hero->getY());
        ASSERT_TRUE(Actions::lootItem(hero->getArea(), hero, crown,
                                      Location{hero->getX(), hero->getY()}, true));
        EXPECT_TRUE(hero->isGameOver());
        EXPECT_TRUE(king.isVisible());
        EXPECT_FALSE(app->getGameScreen()->isVisible());
    }
    {
        XMLTree saved(file(herodata()));
        EXPECT_TRUE(Singletons::verifyChecksum(saved));
    }
    std::string story;
    std::string summary;
    {
        std::lock_guard lock(Sequencer::sceneLock());
        story = king.getTextArea()->getText().value_or("");
        frame();
        EXPECT_EQ(king.getLogoutButton()->getY(), 800);
        // Before 20 s nothing has risen, and Tab keeps the focus where it is.
        frameAfter(clock, KingScreen::BUTTON_DELAY - 1);
        EXPECT_EQ(king.getLogoutButton()->getY(), 800);
        frameAfter(clock, 1 + KingScreen::BUTTON_RISE);
        EXPECT_EQ(king.getLogoutButton()->getY(), 760);
        EXPECT_EQ(focus(), king.getLogoutButton());
        key(KeyEvent::VK_TAB);
        EXPECT_EQ(focus(), king.getLogoutButton()) << "Start a new game is not yet usable";
        frameAfter(clock, KingScreen::FRAME_DROP);
        EXPECT_EQ(king.getTextAreaFrame()->getY(), 800 - 510);
        // The ruler's dialogue waits 25 s below the window, then rises with the test.
        const auto& dialogue = king.getDialogueAnimation();
        frameAfter(clock, KingScreen::DIALOGUE_DELAY - KingScreen::FRAME_DROP - 1);
        EXPECT_EQ(dialogue->getY(), 800);
        for (int step : {1, 300, 100, 50, 50}) {
            frameAfter(clock, step);
        }
        EXPECT_EQ(dialogue->getY(), 800 - dialogue->getHeight() - 50);
        EXPECT_EQ(focus(), dialogue);
        EXPECT_FALSE(king.getNewGameButton()->isEnabled());
        // Fair and gentle answers, then ready: a fair and gentle ruler is a kind one.
        for (int answer : {2, 3, 2}) {
            key(KeyEvent::VK_0 + answer);
        }
        EXPECT_FALSE(Singletons::player->isVerdictShown());
        key(KeyEvent::VK_0 + 4); // no fourth answer
        EXPECT_FALSE(Singletons::player->isVerdictShown());
        key(KeyEvent::VK_0 + 1);
        EXPECT_TRUE(Singletons::player->isVerdictShown());
        std::string verdict;
        for (const auto& line : dialogue->getTextArea()->getLines()) {
            verdict += (verdict.empty() ? "" : " ") + line;
        }
        EXPECT_NE(verdict.find("You are hereby known as Queen Ann the Kind."), std::string::npos)
            << verdict;
        EXPECT_TRUE(king.getNewGameButton()->isEnabled());
        EXPECT_EQ(focus(), king.getNewGameButton());
        frameAfter(clock, KingScreen::BOX_SLIDE);
        EXPECT_EQ(focus(), king.getShowStatsBox());
        key(KeyEvent::VK_SPACE);
        EXPECT_TRUE(king.getShowStatsBox()->isChecked());
        summary = king.getTextArea()->getText().value_or("");
        key(KeyEvent::VK_SPACE);
        EXPECT_EQ(king.getTextArea()->getText(), story) << "unchecked, the story is back";
    }
    expectStored("king-story.txt", story);
    expectStored("king-summary.txt", summary);
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->requestFocus(king.getNewGameButton());
        key(KeyEvent::VK_ENTER); // "Start a new game"
    }
    ASSERT_TRUE(eventually([&] { return app->getHeroScreen()->isVisible(); })) << boxText();
    EXPECT_FALSE(king.isVisible());
    EXPECT_FALSE(exists(herodata())) << "the crowned heroine is retired";
    const KeyConfig profile = savedProfile();
    ASSERT_EQ(profile.getHighscores(), 1);
    EXPECT_EQ(profile.getHighscore(0),
              KeyConfig::formatHighscore(0, std::string("Ann"), 1000000000, true, false));
}

} // namespace
} // namespace quarn
