/*
 * Runs the session without a server, so that each request is answered from the account files in
 * the test's directory. The tests seed or damage those files, log in through the login screen,
 * wait for the resulting screen or box, and then compare the files with the expected text. One
 * application serves several log-ins in a row, which makes the ending of a session part of what is
 * tested: logOut() and expectRefused() both wait for the end before the next log-in. Shared state
 * such as Singletons::keyConfig lives on between these sessions and is touched under the scene
 * lock.
 */
#include "SessionTestSupport.h"

#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"
#include "util/SecureHash.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarn {
namespace {

using test::SessionTest;

// Unwraps the optional result, so a hash that could not be made throws here instead of giving an
// empty digest.
std::string digest(const std::string& text) {
    return SecureHash::createHash(text).value();
}

// Must match the application's own output to the byte, with its attribute order and final newline,
// because tests compare whole files with it. It also seeds accounts that were never created
// through a log-in.
std::string record(const std::string& name, const std::string& password) {
    return "<user username=\"" + name + "\" password=\"" + digest(password) + "\"/>\n";
}

class SessionOfflineTest : public SessionTest {
protected:
    // Starting without a port is what makes these sessions offline; the online fixture passes its
    // peer's port.
    void SetUp() override {
        SessionTest::SetUp();
        start();
    }
    // Ends the session the way the terms' rejection does: an expected end, no box.
    void logOut() {
        {
            // The inner block gives the lock back before the waits below, which depend on the
            // application making progress.
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
        }
        ASSERT_TRUE(sessionEnded());
        ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    }
    bool onTerms() {
        return eventually([&] { return app->getTermsScreen()->isVisible(); });
    }
    bool onHeroCreation() {
        return eventually([&] { return app->getHeroScreen()->isVisible(); });
    }
    // The refusal box of a log-in: the session has ended behind it, and its OK leads back to
    // an enabled login screen.
    void expectRefused(const std::string& text) {
        // The order matters: the session has to be over before OK is pressed, since the checks
        // after it expect the press alone to bring back the enabled login screen.
        ASSERT_TRUE(boxSays(text)) << boxText();
        ASSERT_TRUE(sessionEnded());
        EXPECT_FALSE(app->getLoginScreen()->isEnabled()); // dimmed behind the box
        pressOkay();
        EXPECT_TRUE(app->getLoginScreen()->isVisible());
        EXPECT_TRUE(app->getLoginScreen()->isEnabled());
        EXPECT_EQ(app->playing, std::set<int>{Client::LOGIN_MUSIC});
    }
};

// Takes one account through its whole life in a single application, so each part relies on the
// files that the parts before it left behind.
TEST_F(SessionOfflineTest, AccountRecordsAcrossCreationLogInPasswordChangeAndDeletion) {
    struct Step {
        const char* what;
        std::string name;
        std::string password;
        bool create;
        std::string refusal; // empty: the log-in gets through to the terms
    };
    // The rows build on each other: the first creates the record that the next three meet.
    // "Secret" differs from "secret" only in its first letter's case, which is enough for a
    // refusal, and "bob" has no record at all.
    const std::vector<Step> steps = {
        {"new profile", "ann", "secret", true, ""},
        {"same name again", "ann", "other", true, "User creation failed due to an existing user."},
        {"plain log-in", "ann", "secret", false, ""},
        {"wrong password", "ann", "Secret", false,
         "User verification failed due to a wrong password."},
        {"no record", "bob", "secret", false,
         "User verification failed due to an invalid user id."},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        logIn(step.name, step.password, step.create);
        if (step.refusal.empty()) {
            ASSERT_TRUE(onTerms());
            logOut();
        } else {
            expectRefused(step.refusal);
        }
        // Holds after every row, refused or not. After the second row, for instance, the file
        // still has the digest of "secret" and not of "other", so a failed creation overwrites
        // nothing.
        EXPECT_EQ(file("users/ann.userdata"), record("ann", "secret"));
    }
    EXPECT_FALSE(exists("users/bob.userdata"));
    // The mask keeps just the permission bits for owner, group and others. The file must come out
    // as 0600 and its folder as 0700, so no other user can read the digests.
    const auto mode = std::filesystem::status(dir / "users/ann.userdata").permissions();
    EXPECT_EQ(mode & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto folder = std::filesystem::status(dir / "users").permissions();
    EXPECT_EQ(folder & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    // A changed password logs in; the old one is refused.
    logIn("ann", "secret");
    ASSERT_TRUE(onTerms());
    app->getChangePasswordScreen()->setFields("fresh", "fresh");
    app->UserChangePass();
    ASSERT_TRUE(boxSays("Password changed successfully."));
    EXPECT_EQ(file("users/ann.userdata"), record("ann", "fresh"));
    pressOkay();
    logOut();
    logIn("ann", "secret");
    expectRefused("User verification failed due to a wrong password.");
    logIn("ann", "fresh");
    ASSERT_TRUE(onTerms());

    // Deletion takes the three account files and leaves snapshots and maps.
    dir.put("users/ann.herodata", "<hero/>\n");
    dir.put("temp/7.xml", "<hero/>\n");
    dir.put("maps/mine.qhm", "map");
    // The log-in wrote this profile itself. Checking that it exists first gives meaning to the
    // check below that it is gone.
    ASSERT_TRUE(exists("users/ann.confdata"));
    app->UserDelete();
    ASSERT_TRUE(boxSays("Account deleted successfully."));
    for (const char* gone : {"users/ann.userdata", "users/ann.confdata", "users/ann.herodata"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("temp/7.xml"));
    EXPECT_TRUE(exists("maps/mine.qhm"));
    pressOkay(); // ends the session: an end the player asked for shows no box
    ASSERT_TRUE(sessionEnded());
    EXPECT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    EXPECT_FALSE(app->getMessageBox()->isVisible());

    // A second deletion finds no record; the same name starts afresh.
    logIn("ann", "new", true);
    ASSERT_TRUE(onTerms());
    EXPECT_EQ(file("users/ann.userdata"), record("ann", "new"));
    EXPECT_FALSE(exists("users/ann.herodata"));
    // Takes the record away while its session is running, so the deletion that follows has nothing
    // to find. remove() returns false for a missing file, so the assertion also confirms that the
    // record was there.
    ASSERT_TRUE(std::filesystem::remove(dir / "users/ann.userdata"));
    app->UserDelete();
    ASSERT_TRUE(boxSays("User deletion failed due to missing user data."));
}

TEST_F(SessionOfflineTest, AnEmptyPasswordIsDigestedAsTheBlankPassword) {
    logIn("ann", "", true);
    ASSERT_TRUE(onTerms());
    // The stored digest is that of the blank password's constant, not that of an empty string.
    EXPECT_EQ(file("users/ann.userdata"), record("ann", LoginScreen::BLANK_PASSWORD));
}

TEST_F(SessionOfflineTest, DamagedRecordsAndForeignNamesEndCleanly) {
    // A record that is not a user element ends the session as a failed message.
    dir.put("users/ann.userdata", "<hero username=\"ann\" password=\"x\"/>\n");
    logIn("ann", "secret");
    ASSERT_TRUE(boxSays("Disconnected by the server."));
    ASSERT_TRUE(sessionEnded());
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());

    // A name that is not letters and digits names no file, whatever reaches the requests.
    {
        // Fills in the fields and calls connect() directly in place of logIn(), so that the name
        // arrives unchanged at each request issued below.
        std::lock_guard lock(Sequencer::sceneLock());
        app->getLoginScreen()->getUsernameField()->setText("../x");
        app->getLoginScreen()->getNewAccountBox()->setChecked(true);
        app->connect();
    }
    ASSERT_TRUE(eventually([&] { return app->hasSession(); }));
    app->UserCreate();
    app->SesLogin(std::nullopt);
    app->ConfDataSave();
    app->ConfDataLoad();
    app->UserDelete();
    app->disconnect();
    ASSERT_TRUE(sessionEnded());
    // If the name were joined into a path, "users/../x.userdata" would resolve to "x.userdata" in
    // the test's directory, one level above the users folder. The walk below also covers the
    // subfolders.
    EXPECT_FALSE(exists("x.userdata"));
    EXPECT_FALSE(exists("x.confdata"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string().find("x.userdata"), std::string::npos);
    }
}

TEST_F(SessionOfflineTest, TheFirstLogInSavesTheDefaultProfileAndShowsTheTerms) {
    logIn("ann", "secret", true);
    ASSERT_TRUE(onTerms());
    ASSERT_TRUE(eventually([&] { return exists("users/ann.confdata"); }));
    XMLTree saved(file("users/ann.confdata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    XMLTree fresh(*KeyConfig().toXMLTree());
    ASSERT_TRUE(Singletons::createChecksum(fresh));
    // Comparing the whole text, checksum included, shows that the saved profile differs from a
    // newly built one in nothing.
    EXPECT_EQ(saved.toString(), fresh.toString());
    EXPECT_FALSE(app->getMessageBox()->isVisible());
}

TEST_F(SessionOfflineTest, TheAcceptedTermsChooseBetweenTermsAndHero) {
    struct Case {
        std::optional<std::string> terms;
        bool toTerms;
    };
    // Having accepted no terms or the older "1.05" leads to the terms screen; "1.06" goes on to
    // the hero.
    for (const Case& c : {Case{std::nullopt, true}, Case{"1.05", true}, Case{"1.06", false}}) {
        SCOPED_TRACE(c.terms.value_or("none"));
        // Both files are written anew for each case, so a profile left by the case before cannot
        // decide where this log-in leads.
        dir.put("users/ann.userdata", record("ann", "pw"));
        KeyConfig profile;
        profile.setTermsOfUse(c.terms);
        XMLTree tree(*profile.toXMLTree());
        ASSERT_TRUE(Singletons::writeData("users/ann.confdata", tree));
        logIn("ann", "pw");
        if (c.toTerms) {
            ASSERT_TRUE(onTerms());
        } else {
            // No hero file: the hero load leads to hero creation, past the terms.
            ASSERT_TRUE(onHeroCreation());
            EXPECT_FALSE(app->getTermsScreen()->isVisible());
            EXPECT_EQ(app->playing, std::set<int>{Client::HERO_MUSIC});
        }
        EXPECT_FALSE(app->getLoginScreen()->isVisible());
        logOut();
    }
}

TEST_F(SessionOfflineTest, AcceptingTheTermsRecordsThemAndGoesOnToTheHero) {
    logIn("ann", "pw", true);
    ASSERT_TRUE(onTerms());
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::ACCEPT_TERMS_BUTTON);
    }
    ASSERT_TRUE(onHeroCreation());
    XMLTree saved(file("users/ann.confdata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    // Reads the acceptance back from the file rather than from memory, since the second log-in
    // depends on what was saved.
    EXPECT_EQ(KeyConfig(saved.getRoot()).getTermsOfUse(), std::string(Client::TERMS_OF_USE));
    logOut();
    // The next log-in goes past the terms.
    logIn("ann", "pw");
    ASSERT_TRUE(onHeroCreation());
}

// The profile gets an heirloom as well as accepted terms, so that a reset can be told from a
// repair: after a reset both are gone.
TEST_F(SessionOfflineTest, AnAlteredProfileIsKeptAsideAndReplacedWithAWord) {
    dir.put("users/ann.userdata", record("ann", "pw"));
    KeyConfig profile;
    profile.setTermsOfUse(std::string("1.06"));
    profile.setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    XMLTree tree(*profile.toXMLTree());
    ASSERT_TRUE(Singletons::writeData("users/ann.confdata", tree));
    std::string text = file("users/ann.confdata");
    const auto at = text.find("1.06");
    ASSERT_NE(at, std::string::npos);
    // Index at + 3 is the last digit, so "1.06" becomes "1.07". The length and the XML stay
    // intact, which leaves the checksum as the thing that gives the change away.
    text[at + 3] = '7';
    dir.put("users/ann.confdata", text);

    logIn("ann", "pw");
    ASSERT_TRUE(onTerms()); // the session's fresh profile has accepted nothing
    EXPECT_TRUE(boxText().starts_with("Your profile was damaged and has been reset.")) << boxText();
    // The copy set aside has to equal the altered text exactly, so nothing of the player's old
    // profile is lost.
    EXPECT_EQ(file("users/ann.confdata.damaged"), text);
    // The box can show before the replacement is on disk, so this waits until the file parses to a
    // root element.
    ASSERT_TRUE(
        eventually([&] { return XMLTree(file("users/ann.confdata")).getRoot() != nullptr; }));
    XMLTree saved(file("users/ann.confdata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    EXPECT_FALSE(KeyConfig(saved.getRoot()).getHeirloom(RewardDefines::CANIS_WOOFUS));
}

// Both accounts log in to the same application, where Singletons::keyConfig is shared. Anything of
// ann's left in it would show up in bob's first saved profile.
TEST_F(SessionOfflineTest, AnAccountWithoutProfileNeverTakesOverThePreviousAccounts) {
    logIn("ann", "pw", true);
    ASSERT_TRUE(onTerms());
    {
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
        Singletons::keyConfig->addHighscore(std::string("Conan"), 500, false);
    }
    app->ConfDataSave();
    // ann's file already exists from her first log-in, so waiting for it to exist would prove
    // nothing; the wait looks for the heirloom inside it.
    ASSERT_TRUE(eventually([&] {
        XMLTree saved(file("users/ann.confdata"));
        return saved.getRoot() &&
               KeyConfig(saved.getRoot()).getHeirloom(RewardDefines::CANIS_WOOFUS);
    }));
    logOut();

    logIn("bob", "pw", true);
    ASSERT_TRUE(onTerms());
    ASSERT_TRUE(eventually([&] { return exists("users/bob.confdata"); }));
    XMLTree saved(file("users/bob.confdata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    const KeyConfig bob(saved.getRoot());
    EXPECT_FALSE(bob.getHeirloom(RewardDefines::CANIS_WOOFUS));
    // Slot 0 must hold the same entry as in a default profile, not the 500 points recorded for
    // ann.
    EXPECT_EQ(bob.getHighscore(0), KeyConfig().getHighscore(0));
    std::lock_guard lock(Sequencer::sceneLock());
    EXPECT_FALSE(Singletons::keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS));
}

} // namespace
} // namespace quarn
