/*
 * Runs the client through whole sessions, one offline and one against a loopback peer, and
 * compares what they leave behind with stored texts. Each test starts the application, logs in,
 * then waits for a screen before pressing the button that leads to the next. The session works on
 * its own thread, hence the waits, and fields are filled and buttons pressed under the scene lock.
 */
#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"
#include "support/game/StoredText.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quarn {
namespace {

using test::LoopbackGameServer;
using test::SessionTest;

class SessionTranscript : public SessionTest {
protected:
    // Compares the text with the stored file of that name, or writes it anew when asked.
    void expectStored(const std::string& name, const std::string& text) {
        test::expectStoredText(text, name);
    }
    // Holds the scene lock for the one press only, so that it is free again for the polling of the
    // eventually() that follows.
    void press(int code) {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(code);
    }
};

// Two runs share one user folder: the first creates the account, accepts the terms and makes a
// hero, the second must find all of it again.
TEST_F(SessionTranscript, OfflineProfileTermsHeroAndTheNextRun) {
    ManualClock clock;
    start();
    logIn("ann", "pw", true);
    ASSERT_TRUE(eventually([&] { return app->getTermsScreen()->isVisible(); }));
    press(ButtonDefines::ACCEPT_TERMS_BUTTON);
    ASSERT_TRUE(eventually([&] { return app->getHeroScreen()->isVisible(); }));
    {
        // The block ends the lock before press(), which takes it itself.
        std::lock_guard lock(Sequencer::sceneLock());
        const auto& screen = *app->getHeroScreen();
        screen.getNameField()->setText("Conan");
        for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
            screen.getAbilityField(i)->setValue(7);
        }
    }
    press(ButtonDefines::CREATE_HERO_BUTTON);
    ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); })) << boxText();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        ASSERT_TRUE(Singletons::player);
        EXPECT_EQ(Singletons::player->getUnmodifiedName(), std::string("Conan"));
        EXPECT_TRUE(Singletons::player->getArea()) << "the hero stands on a first level";
        app->windowClosing();
    }
    // The files are read only after the application is shut down and destroyed, so a save still
    // under way cannot be compared half done.
    ASSERT_TRUE(eventually([&] { return app->isShutdownRequested(); }));
    app->shutDown();
    app.reset();

    expectStored("session-offline.userdata", file("users/ann.userdata"));
    expectStored("session-offline.confdata", file("users/ann.confdata"));
    // The hero is held to its checksum, not to a stored text, so a change in its content does not
    // fail here.
    XMLTree hero(file("users/ann.herodata"));
    EXPECT_TRUE(Singletons::verifyChecksum(hero));

    // The next run goes straight to the game with the same hero.
    start();
    logIn("ann", "pw");
    ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); }));
    // Held to the end of the test body, and so released before TearDown() destroys the
    // application.
    std::lock_guard lock(Sequencer::sceneLock());
    ASSERT_TRUE(Singletons::player);
    EXPECT_EQ(Singletons::player->getUnmodifiedName(), std::string("Conan"));
    EXPECT_FALSE(app->getTermsScreen()->isVisible());
}

TEST_F(SessionTranscript, OnlineAccountCreationTermsAndHeroLoad) {
    ManualClock clock;
    LoopbackGameServer peer;
    // With a fixed session id, the transcript stays the same from run to run wherever that id
    // turns up in a message.
    peer.changeScript([](auto& s) { s.sesid = "0123456789"; });
    start(peer.port());
    logIn("ann", "pw", true);
    ASSERT_TRUE(eventually([&] { return app->getTermsScreen()->isVisible(); }));
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::ACCEPT_TERMS_BUTTON);
    }
    ASSERT_TRUE(eventually([&] { return app->getHeroScreen()->isVisible(); }));
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::LOGOUT_BUTTON);
    }
    // Waits for both ends to finish before received() is read, so the transcript reaches up to the
    // logout.
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(peer.waitForHangUp());
    EXPECT_FALSE(app->getMessageBox()->isVisible());

    std::string transcript;
    for (const auto& message : peer.received()) {
        transcript += message + "\n";
    }
    expectStored("session-online.txt", transcript);
}

} // namespace
} // namespace quarn
