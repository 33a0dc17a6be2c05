/*
 * Plays an offline account through the in-game menu, with the account's files already on disk
 * before the application starts. Each test logs in, sends button presses and key events, waits for
 * the screens to change, then checks the saved files, the screens and the shared Singletons. The
 * helpers hold the scene lock for one event only, so no wait between events runs with it held.
 * Direct reads of shared state take the same lock.
 */
#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "screens/DeathScreen.h"
#include "screens/GameScreen.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/RetireScreen.h"
#include "util/SecureHash.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Serves only for lookups on the options screen; a KeyConfig is asked with KeyDefines::MOVE_N
// instead.
constexpr int MOVE_N = 24; // the options screen's position of "Move N"

// An offline account with accepted terms and a hero in play, as the in-game menu meets it.
class SessionMenuTest : public test::SessionTest {
protected:
    // The accepted terms take the log-in past the terms screen, and the hero file takes it past
    // hero creation, which is why enterGame() can wait for the game screen directly.
    void SetUp() override {
        SessionTest::SetUp();
        dir.put("users/ann.userdata", "<user username=\"ann\" password=\"" +
                                          SecureHash::createHash("pw").value() + "\"/>\n");
        KeyConfig profile;
        profile.setTermsOfUse(std::string(Client::TERMS_OF_USE));
        XMLTree tree(*profile.toXMLTree());
        // The checksum must be in the tree before it becomes text: a profile that fails
        // verification is replaced by a fresh one with no accepted terms, and the log-in would
        // stop at the terms.
        Singletons::createChecksum(tree);
        dir.put("users/ann.confdata", tree.toString());
        Player hero;
        hero.setName("Conan");
        hero.setIdentifier("h1d");
        XMLTree heroTree(*hero.toXMLTree());
        Singletons::createChecksum(heroTree);
        dir.put("users/ann.herodata", heroTree.toString());
    }

    void enterGame() {
        start();
        logIn("ann", "pw");
        ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); }));
    }
    void press(int code) {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(code);
    }
    // The last argument selects the kind of event. Left at 0, as for 'K', it makes a KEY_PRESSED
    // with an undefined character; a letter such as 'R' makes a KEY_TYPED that carries it.
    static void key(const std::shared_ptr<Animation>& node, int code, char32_t typed = 0) {
        std::lock_guard lock(Sequencer::sceneLock());
        KeyEvent event(typed ? KeyEvent::KEY_TYPED : KeyEvent::KEY_PRESSED, 0, 0, code,
                       typed ? typed : KeyEvent::CHAR_UNDEFINED);
        node->processKeyEvent(event);
    }
};

TEST_F(SessionMenuTest, AKeyBoundInTheOptionsSurvivesARestart) {
    enterGame();
    press(ButtonDefines::MENU_BUTTON);
    press(ButtonDefines::OPTIONS_BUTTON);
    const auto options = app->getOptionsScreen();
    ASSERT_TRUE(options->isVisible());
    key(options->getKeyButton(MOVE_N), 'K');
    press(ButtonDefines::MENU_BUTTON);
    // The save is under way: the screen waits, dimmed, for its reply, then the menu shows.
    ASSERT_TRUE(eventually([&] { return app->getMenuScreen()->isVisible(); }));
    EXPECT_FALSE(options->isVisible());
    XMLTree saved(file("users/ann.confdata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    EXPECT_EQ(KeyConfig(saved.getRoot()).getPrimaryKeyCode(KeyDefines::MOVE_N), 'K');
    // Unchanged options leave without a save.
    press(ButtonDefines::OPTIONS_BUTTON);
    press(ButtonDefines::MENU_BUTTON);
    EXPECT_TRUE(eventually([&] { return app->getMenuScreen()->isVisible(); }));

    // Destroys the first application while its files stay, so the next log-in reads the profile
    // saved above.
    app.reset();
    enterGame();
    press(ButtonDefines::MENU_BUTTON);
    press(ButtonDefines::OPTIONS_BUTTON);
    std::lock_guard lock(Sequencer::sceneLock());
    EXPECT_EQ(Singletons::keyConfig->getPrimaryKeyCode(KeyDefines::MOVE_N), 'K');
    EXPECT_EQ(app->getOptionsScreen()->getPrimaryKey(MOVE_N)->getText(), std::string("K"));
}

TEST_F(SessionMenuTest, RetiringLeadsThroughTheSaveAndTheReloadToTheDeathScreen) {
    enterGame();
    press(ButtonDefines::MENU_BUTTON);
    press(ButtonDefines::RETIRE_BUTTON);
    const auto retire = app->getRetireScreen();
    ASSERT_TRUE(retire->isVisible());
    for (const char c : std::string("RETIRE")) {
        key(retire->getConfirmField(), KeyEvent::VK_UNDEFINED, char32_t(c));
    }
    // Enter goes in as a pressed key, not a typed one, and confirms the word entered letter by
    // letter.
    key(retire->getConfirmField(), KeyEvent::VK_ENTER, 0);
    ASSERT_TRUE(eventually([&] { return app->getDeathScreen()->isVisible(); }));
    std::lock_guard lock(Sequencer::sceneLock());
    EXPECT_FALSE(retire->isVisible());
    ASSERT_TRUE(Singletons::player);
    EXPECT_EQ(Singletons::player->getHealth(), 0);
    EXPECT_EQ(Singletons::player->getCauseOfDeath(),
              std::string("He died of old age several years after retiring from adventuring."));
    EXPECT_EQ(app->playing, std::set<int>{Client::DEATH_MUSIC});
}

} // namespace
} // namespace quarn
