/*
 * Checks what follows a hero's death: the epitaph and its score, the written report, and the
 * high-score lists on the death screen and on the screen of their own. The hero reaches the death
 * screen through Singletons::player, local scores come from keyConfig, and a server list is
 * imitated by an XML tree. Events are passed straight to the screens, and the outcome is read from
 * the codes and focus requests that the client has collected.
 */
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "screens/DeathScreen.h"
#include "screens/HeroReport.h"
#include "screens/HighscoreScreen.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

class EndScreens : public test::GameTest {
protected:
    // The tile size is global and one test raises it to 48, so it is put back for the tests that
    // run afterwards.
    void TearDown() override {
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }
    // Replaces the current player, which is where the epitaph looks for its hero. The pointer
    // returned is the same hero, so later changes to it show in the text.
    std::shared_ptr<Player> makeHero(const char* name, bool female) {
        auto hero = Player::create();
        hero->setName(name);
        hero->setFemale(female);
        Singletons::player = hero;
        return hero;
    }
    // Calls the screen itself and not the widget, so a disabled button does not hold the event
    // back; the screen has to refuse it. Without a command it is a plain press, with one it is a
    // move of the focus or Escape.
    static void send(ActionListener& to, Animation* source,
                     std::optional<std::string> command = std::nullopt) {
        ActionEvent event(source, ActionEvent::ACTION_PERFORMED, std::move(command));
        to.actionPerformed(event);
    }
    static KeyEvent press(int code) {
        return KeyEvent(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
    }
    std::shared_ptr<Animation> lastFocus() const {
        // Calling back on an empty vector is undefined, so null stands for no request yet.
        return client->focusRequests.empty() ? nullptr : client->focusRequests.back();
    }
    // Builds highscorelist, then list, then one entry per row. A row needs four strings in the
    // order name, value, female, level20, as they are read by index. No rows still give a list
    // node, only an empty one.
    static std::shared_ptr<XMLTree> list(const std::vector<std::vector<const char*>>& entries) {
        auto root = XMLNode::create("highscorelist");
        auto items = XMLNode::create("list");
        root->addChild(items);
        for (const auto& e : entries) {
            auto entry = XMLNode::create("entry");
            entry->addAttribute("name", e[0]);
            entry->addAttribute("value", e[1]);
            entry->addAttribute("female", e[2]);
            entry->addAttribute("level20", e[3]);
            items->addChild(entry);
        }
        auto tree = std::make_shared<XMLTree>();
        tree->setRoot(root);
        return tree;
    }
};

// ---- the epitaph ----

TEST_F(EndScreens, TheEpitaphNamesTheTalentAndTheHoard) {
    struct Case {
        int talents;
        const char* phrase;
    };
    // The phrase grows with the number of talents up to seven; a count of eight reads as zero
    // again.
    const std::vector<Case> cases = {{0, "zero talent."},
                                     {1, "negligible talent."},
                                     {4, "equitable talent."},
                                     {7, "extraordinary talent."},
                                     {8, "zero talent."}};
    DeathScreen screen(960, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talents);
        // A new hero for each row, so the talents of the row before are not counted again.
        auto hero = makeHero("Bran", false);
        for (int i = 0; i < c.talents; ++i) {
            // Each talent is one bit, so a count of 4 sets the bits 1, 2, 4 and 8.
            hero->setTalentKnown(1 << i, true);
        }
        hero->setCauseOfDeath(std::string("He was eaten by a grue."));
        hero->setStatistic(Statistics::GOLD_SPENT, 40);
        hero->setStatistic(Statistics::TURNS_PLAYED, 1234);
        const std::string text = screen.createSummaryString().value_or("");
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins so. The expected part ends before the amount of gold, which is
        // not checked here.
        EXPECT_EQ(text.rfind("Here lies Bran, a man of " + std::string(c.phrase) +
                                 "\n\nHe was eaten by a grue. He managed to hoard a total of ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(" gold coins during those 1234 turns his adventure lasted.\n"),
                  std::string::npos);
        // Read after the summary has been written, because writing it is what settles the score;
        // the two have to agree.
        EXPECT_NE(text.find("\nSCORE: " + std::to_string(screen.getScore()) + "\n"),
                  std::string::npos);
    }
}

TEST_F(EndScreens, AHeroineWithoutACauseDiedOfNobodyKnowsWhat) {
    DeathScreen screen(960, 600);
    makeHero("Ann", true);
    const std::string text = screen.createSummaryString().value_or("");
    // No cause of death was set, so the stock sentence takes its place, with the pronoun following
    // the hero's sex.
    EXPECT_NE(text.find("Here lies Ann, a woman of zero talent.\n\nShe died of, well, nobody "
                        "really knows why. She managed to hoard a total of "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" turns her adventure lasted."), std::string::npos);

    // Without a hero the epitaph is empty and the last score stays.
    const int last = screen.getScore();
    // Takes the hero away after a summary was made, so there is a score that could be lost.
    Singletons::player.reset();
    EXPECT_FALSE(screen.createSummaryString());
    EXPECT_EQ(screen.getScore(), last);
}

TEST_F(EndScreens, TheReportIdentifiesTheGearAndListsOnlyWhatTheHeroKnew) {
    auto hero = makeHero("Bran", false);
    auto sword = Item::createItem("Dagger");
    ASSERT_TRUE(sword);
    // Set by hand so that the check after the report shows a change made by the report.
    sword->setIdentified(false);
    hero->getEquipment()->setItem(Equipment::PRI_MH, sword);
    // Writing is not a pure read: it identifies the gear worn by the hero. The name of the dagger
    // is therefore fetched only after this call.
    const std::string first = HeroReport::write(*hero);
    EXPECT_TRUE(sword->isIdentified());
    EXPECT_EQ(first.rfind("\nABILITIES:\n- Str: ", 0), 0u);
    EXPECT_NE(first.find("\nRESISTANCES:\n- Ph: "), std::string::npos);
    EXPECT_NE(first.find("\nEQUIPMENT:\n- " + sword->getName().value_or("?") + "\n"),
              std::string::npos);
    EXPECT_NE(first.find("\nINVENTORY:\n"), std::string::npos);
    // A section with nothing to tell is left out together with its heading, so a new hero has none
    // of these three.
    EXPECT_EQ(first.find("SPELLS:"), std::string::npos);
    EXPECT_EQ(first.find("TALENTS:"), std::string::npos);
    EXPECT_EQ(first.find("KNOWLEDGE:"), std::string::npos);
    // A second report must be the same as the first, although the first one changed the dagger.
    EXPECT_EQ(HeroReport::write(*hero), first);

    hero->setTalentKnown(Talents::DUAL_WIELD, true);
    EXPECT_NE(HeroReport::write(*hero).find(
                  "\nTALENTS:\n- " + Talents::getName(Talents::DUAL_WIELD).value_or("?") + "\n"),
              std::string::npos);
}

TEST_F(EndScreens, TheHighscoreListGrowsByWholeLinesWithTheWindow) {
    struct Case {
        int w, h, listHeight;
    };
    // The list grows in steps of one line: 43 more pixels of window add 22 to 264, since a second
    // line would need 44. At tile size 48 the height is one and a half times 264, which is 396.
    for (const Case c : {Case{960, 600, 264}, Case{960, 643, 286}, Case{1440, 900, 396}}) {
        SCOPED_TRACE(c.h);
        // Has to come before the screens are built, as they take their sizes from it.
        ImageDefines::setTileSize(c.h >= 900 ? 48 : 32);
        DeathScreen death(c.w, c.h);
        HighscoreScreen scores(c.w, c.h);
        EXPECT_EQ(death.getHighscoreArea()->getHeight(), c.listHeight);
        EXPECT_EQ(scores.getHighscoreArea()->getHeight(), c.listHeight);
    }
}

TEST_F(EndScreens, RestInPeaceThenTheScoresAndOnward) {
    DeathScreen screen(960, 600);
    makeHero("Bran", false);
    keyConfig->addHighscore(std::string("Bran"), 120, false);
    screen.setVisible(true);
    EXPECT_EQ(lastFocus(), screen.getDeleteButton());
    EXPECT_TRUE(screen.getTextArea()->isVisible());
    EXPECT_FALSE(screen.getOnwardButton()->isVisible());

    // Tab from Logout goes to the visible one of the two right-hand buttons.
    send(screen, screen.getLogoutButton().get(), Animation::FOCUS_TRAVERSE_FORWARD);
    EXPECT_EQ(lastFocus(), screen.getDeleteButton());
    send(screen, screen.getTextArea().get(), Animation::FOCUS_TRAVERSE_BACKWARD);
    EXPECT_EQ(lastFocus(), screen.getLogoutButton());

    send(screen, screen.getDeleteButton().get());
    // The second press reaches the screen as well and must not send another code.
    send(screen, screen.getDeleteButton().get());
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::DELETE_HERO_BUTTON});

    // Swaps the epitaph for the list and the delete button for the onward button, and moves the
    // focus along, since the button that had it is now hidden.
    screen.showHighscores();
    EXPECT_TRUE(screen.areHighscoresShown());
    EXPECT_FALSE(screen.getTextArea()->isVisible());
    EXPECT_TRUE(screen.getHighscoreArea()->isVisible());
    EXPECT_NE(screen.getHighscoreArea()->getText().value_or("").find("Bran"), std::string::npos);
    EXPECT_EQ(lastFocus(), screen.getOnwardButton());
    // The same step as before the swap, which now has to find the other button.
    send(screen, screen.getLogoutButton().get(), Animation::FOCUS_TRAVERSE_FORWARD);
    EXPECT_EQ(lastFocus(), screen.getOnwardButton());
    send(screen, screen.getOnwardButton().get());
    // Only the last code is compared, because the one from the deletion is still in the list.
    EXPECT_EQ(client->codes.back(), ButtonDefines::JOURNEY_ONWARD_BUTTON);

    // Showing again starts with the epitaph.
    screen.setVisible(false);
    screen.setVisible(true);
    EXPECT_FALSE(screen.areHighscoresShown());
    // The deletion above had used the button up; a new showing makes it available again.
    EXPECT_TRUE(screen.getDeleteButton()->isEnabled());
}

TEST_F(EndScreens, ScrollKeysMoveTheTextThatIsShown) {
    DeathScreen screen(960, 600);
    auto hero = makeHero("Bran", false);
    // Many talents and forty scores make both texts longer than their areas. A short text would
    // leave nothing to scroll, and the viewport would stay at 0.
    for (int i = 0; i < 24; ++i) {
        hero->setTalentKnown(1 << i, true);
    }
    for (int i = 0; i < 40; ++i) {
        keyConfig->addHighscore("Hero" + std::to_string(i), 1000 - i, false);
    }
    screen.setVisible(true);
    KeyEvent down = press(KeyEvent::VK_PAGE_DOWN);
    screen.handleKeyEvent(down, screen.getDeleteButton().get());
    EXPECT_GT(screen.getTextArea()->getViewportY(), 0);
    // The hidden list must not scroll along with the epitaph.
    EXPECT_EQ(screen.getHighscoreArea()->getViewportY(), 0);

    screen.showHighscores();
    KeyEvent again = press(KeyEvent::VK_PAGE_DOWN);
    // The key goes to the screen with a button as its source, so scrolling works without the focus
    // being in the text.
    screen.handleKeyEvent(again, screen.getOnwardButton().get());
    EXPECT_GT(screen.getHighscoreArea()->getViewportY(), 0);
}

// ---- the high-score list ----

TEST_F(EndScreens, TheServerListIsFormattedAndItsTimeNoted) {
    HighscoreScreen screen(960, 600);
    screen.setVisible(true);
    EXPECT_EQ(screen.getHighscoreArea()->getText(), std::string(HighscoreScreen::LOADING_TEXT));
    EXPECT_EQ(lastFocus(), screen.getReturnButton());

    // The screen is not given this clock, yet the time it notes below is the one set here.
    ManualClock clock(50'000);
    screen.showHighscores(list({{"Ann", "1000000000", "true", "true"},
                                {"Bran", "x", "false", "false"},
                                {"Cid", "300", "false", "false"}}));
    EXPECT_EQ(screen.getUpdateTime(), 50'000);
    const std::string text = screen.getHighscoreArea()->getText().value_or("");
    // The first line carries a title where the points would stand, after 21 dots that fill up the
    // space behind the name.
    EXPECT_EQ(text.rfind("01. Ann " + std::string(21, '.') + " * The Queen *\n", 0), 0u) << text;
    // "x" is not a number, so this entry is left out. It still uses up its rank, which is why Cid
    // is third and not second.
    EXPECT_EQ(text.find("Bran"), std::string::npos);
    EXPECT_NE(text.find("03. Cid "), std::string::npos);

    // A later showing keeps the list.
    screen.setVisible(false);
    screen.setVisible(true);
    EXPECT_EQ(screen.getHighscoreArea()->getText().value_or(""), text);
}

TEST_F(EndScreens, AMissingOrEmptyListSaysSoAndStillCounts) {
    HighscoreScreen screen(960, 600);
    ManualClock clock(70'000);
    auto bare = std::make_shared<XMLTree>();
    bare->setRoot(XMLNode::create("highscorelist"));
    // Three ways of having no scores: no tree, a root without a list node, and a list node without
    // entries.
    for (const auto& tree : {std::shared_ptr<XMLTree>(), bare, list({})}) {
        screen.showHighscores(tree);
        EXPECT_EQ(screen.getHighscoreArea()->getText(),
                  std::string(HighscoreScreen::UNAVAILABLE_TEXT));
        // The time is noted even then, so an answer without scores counts as an answer.
        EXPECT_EQ(screen.getUpdateTime(), 70'000);
    }
}

TEST_F(EndScreens, AHugeListIsReadOnlyToItsLastShownRank) {
    HighscoreScreen screen(960, 600);
    std::vector<std::vector<const char*>> many(100000, {"Dee", "5", "false", "false"});
    screen.showHighscores(list(many));
    // Reading ends at rank 99, so the number of lines does not grow with a list of 100000 entries.
    EXPECT_EQ(screen.getHighscoreArea()->getLines().size(), 99u);
}

TEST_F(EndScreens, OfflineTheAccountsOwnScoresShowAndEveryWayOutLeaves) {
    HighscoreScreen screen(960, 600);
    keyConfig->addHighscore(std::string("Ann"), 500, true);
    screen.showOfflineHighscores();
    EXPECT_NE(screen.getHighscoreArea()->getText().value_or("").find("01. Ann "),
              std::string::npos);
    // The account's own scores do not count as an answer from the server: no time is noted and no
    // tree is kept.
    EXPECT_EQ(screen.getUpdateTime(), 0);
    EXPECT_FALSE(screen.getHighscores());

    send(screen, screen.getReturnButton().get());
    send(screen, screen.getReturnButton().get(), Animation::FOCUS_TRAVERSE_ESCAPE);
    KeyEvent f2 = press(113);
    screen.handleKeyEvent(f2, screen.getReturnButton().get());
    // The codes were not cleared in between, so the three stand for the press, Escape and the key,
    // each leaving once.
    EXPECT_EQ(client->codes,
              (std::vector<int>{ButtonDefines::MENU_BUTTON, ButtonDefines::MENU_BUTTON,
                                ButtonDefines::MENU_BUTTON}));
}

} // namespace
} // namespace quarn
