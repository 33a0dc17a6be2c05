#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "screens/GameScreen.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"
#include "support/FullDisk.h"
#include "util/Debugger.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace quarn {
namespace {

using test::SessionTest;

std::string record(const std::string& name, const std::string& password) {
    return "<user username=\"" + name + "\" password=\"" +
           SecureHash::createHash(password).value() + "\"/>\n";
}

// A profile that has accepted the terms and owns a heirloom and a high score.
std::string ownedProfile() {
    KeyConfig profile;
    profile.setTermsOfUse(std::string(Client::TERMS_OF_USE));
    profile.setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    profile.addHighscore(std::string("Conan"), 500, false);
    XMLTree tree(*profile.toXMLTree());
    Singletons::createChecksum(tree);
    return tree.toString();
}

// The ways a saved file is found damaged.
struct Damage {
    const char* what;
    std::string (*apply)(const std::string& good);
};
const Damage DAMAGES[] = {
    {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"one byte changed",
     [](const std::string& good) {
         std::string text = good;
         const auto at = text.find("=\"") + 2;
         text[at] = text[at] == 'x' ? 'y' : 'x';
         return text;
     }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"not XML", [](const std::string&) { return std::string("this is no saved file\n"); }},
};

class SessionDamagedFilesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        start();
    }
    // A fresh account folder: ann's record, her profile and maybe her hero, and another
    // account's files that nothing here may touch.
    void freshAccount(const std::optional<std::string>& hero) {
        std::filesystem::remove_all(dir / "users");
        dir.put("users/ann.userdata", record("ann", "pw"));
        dir.put("users/ann.confdata", ownedProfile());
        if (hero) {
            dir.put("users/ann.herodata", *hero);
        }
        dir.put("users/bob.userdata", record("bob", "pw"));
        dir.put("users/bob.confdata", "bob's own\n");
    }
    // Every file of "users" but the named file and its companions (and the profile's, which
    // play itself changes: a tutorial page shown is recorded).
    std::map<std::string, std::string> othersThan(const std::string& name,
                                                  bool withProfile = true) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "users")) {
            const std::string file = entry.path().filename().string();
            if (!file.starts_with(name) && (withProfile || !file.starts_with("ann.confdata"))) {
                files[file] = dir.read("users/" + file);
            }
        }
        return files;
    }
    void logOut() {
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
        }
        ASSERT_TRUE(sessionEnded());
        ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    }
    bool shows(const std::shared_ptr<ScreenInterface>& screen) {
        return eventually([&] { return screen->isVisible(); });
    }
    // The box's Okay gives the screen behind it back to the player.
    void closeNotice(const std::shared_ptr<ScreenInterface>& behind) {
        {
            std::lock_guard lock(Sequencer::sceneLock());
            EXPECT_FALSE(behind->isEnabled()) << "dimmed while the box shows";
            pressOkay();
            EXPECT_FALSE(app->getMessageBox()->isVisible());
            EXPECT_TRUE(behind->isVisible());
            EXPECT_TRUE(behind->isEnabled());
        }
    }
    // The box shows the text, which it may have wrapped onto several lines.
    bool boxReads(const std::string& text) {
        return eventually([&] {
            return app->getMessageBox()->isVisible() &&
                   readsAs(app->getMessageBox()->getText().value_or(""), text);
        });
    }
    // The box's lines read as one text: a line ends at a blank of the text, or inside a word
    // too long for a line (a path), where the text goes on without one.
    static bool readsAs(const std::string& lines, const std::string& text) {
        std::size_t at = 0;
        for (char c : lines) {
            if (c == '\n') {
                at += at < text.size() && text[at] == ' ' ? 1 : 0;
            } else if (at < text.size() && text[at] == c) {
                ++at;
            } else {
                return false;
            }
        }
        return at == text.size();
    }
    static bool verifies(const std::string& text) {
        XMLTree tree(text);
        return tree.getRoot() && Singletons::verifyChecksum(tree);
    }
    static std::string fullPath(const std::string& relative) {
        return Debugger::getFullPath(relative);
    }
};

TEST_F(SessionDamagedFilesTest, ADamagedProfileIsKeptAsideAndRestoredFromItsLastGoodCopy) {
    const std::string good = ownedProfile();
    for (const Damage& damage : DAMAGES) {
        for (const bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(damage.what) + (withCopy ? ", with a good copy" : ""));
            freshAccount(std::nullopt);
            if (withCopy) {
                // A log-in that reads the profile keeps its copy.
                logIn("ann", "pw");
                ASSERT_TRUE(shows(app->getHeroScreen()));
                ASSERT_TRUE(verifies(file("users/ann.confdata.bak")));
                logOut();
            }
            dir.put("users/ann.confdata.damaged", "an earlier damage");
            const auto others = othersThan("ann.confdata");
            const std::string damaged = damage.apply(good);
            dir.put("users/ann.confdata", damaged);

            logIn("ann", "pw");
            const std::string kept = fullPath("users/ann.confdata.damaged");
            if (withCopy) {
                // The restored profile has accepted the terms: on to the hero, here its creation.
                ASSERT_TRUE(shows(app->getHeroScreen()));
                ASSERT_TRUE(boxReads("Your profile was damaged and has been restored from a good "
                                     "copy. The damaged file is " +
                                     kept + "."))
                    << boxText();
                EXPECT_EQ(file("users/ann.confdata"), good);
                std::lock_guard lock(Sequencer::sceneLock());
                EXPECT_TRUE(Singletons::keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS));
            } else {
                ASSERT_TRUE(shows(app->getTermsScreen()));
                ASSERT_TRUE(
                    boxReads("Your profile was damaged and has been reset. The damaged file is " +
                             kept + "."))
                    << boxText();
                ASSERT_TRUE(eventually([&] { return verifies(file("users/ann.confdata")); }));
                XMLTree reset(file("users/ann.confdata"));
                EXPECT_FALSE(KeyConfig(reset.getRoot()).getHeirloom(RewardDefines::CANIS_WOOFUS));
            }
            EXPECT_EQ(file("users/ann.confdata.damaged"), damaged) << "a later damage replaces";
            EXPECT_EQ(othersThan("ann.confdata"), others);
            EXPECT_FALSE(exists("users/ann.herodata"));
            closeNotice(withCopy ? std::static_pointer_cast<ScreenInterface>(app->getHeroScreen())
                                 : app->getTermsScreen());
            logOut();
        }
    }
    // Told once: the next log-in reads the profile again and says nothing.
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getTermsScreen()));
    EXPECT_FALSE(app->getMessageBox()->isVisible());
}

TEST_F(SessionDamagedFilesTest, ADamagedHeroIsKeptAsideAndTheLastGoodOneOfferedBackFirst) {
    const std::string good = test::stampedHero("Conan");
    for (const Damage& damage : DAMAGES) {
        for (const bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(damage.what) + (withCopy ? ", with a good copy" : ""));
            freshAccount(good);
            if (withCopy) {
                logIn("ann", "pw");
                ASSERT_TRUE(shows(app->getGameScreen()));
                ASSERT_TRUE(eventually([&] { return verifies(file("users/ann.herodata.bak")); }));
                logOut();
            }
            const auto others = othersThan("ann.herodata", false);
            const std::string damaged = damage.apply(file("users/ann.herodata"));
            dir.put("users/ann.herodata", damaged);

            logIn("ann", "pw");
            const std::string kept = fullPath("users/ann.herodata.damaged");
            if (withCopy) {
                ASSERT_TRUE(shows(app->getGameScreen()));
                ASSERT_TRUE(boxReads("Your saved hero could not be read and was restored from a "
                                     "good copy. The damaged file is " +
                                     kept + "."))
                    << boxText();
                std::lock_guard lock(Sequencer::sceneLock());
                ASSERT_TRUE(Singletons::player);
                EXPECT_EQ(Singletons::player->getName(), std::string("Conan"));
                EXPECT_TRUE(verifies(file("users/ann.herodata")));
            } else {
                // Nothing of the hero is left to read: on to creating a new one, which the old
                // file no longer stands in the way of.
                ASSERT_TRUE(shows(app->getHeroScreen()));
                ASSERT_TRUE(boxReads("Your saved hero could not be read. The damaged file is " +
                                     kept + "."))
                    << boxText();
                EXPECT_FALSE(exists("users/ann.herodata"));
            }
            EXPECT_EQ(file("users/ann.herodata.damaged"), damaged);
            EXPECT_EQ(othersThan("ann.herodata", false), others);
            XMLTree profile(file("users/ann.confdata"));
            ASSERT_TRUE(profile.getRoot());
            EXPECT_TRUE(KeyConfig(profile.getRoot()).getHeirloom(RewardDefines::CANIS_WOOFUS));
            EXPECT_TRUE(app->hasSession());
            closeNotice(withCopy ? std::static_pointer_cast<ScreenInterface>(app->getGameScreen())
                                 : app->getHeroScreen());
            logOut();
        }
    }
}

TEST_F(SessionDamagedFilesTest, AGoodCopyThatCannotBeWrittenBackServesTheSessionAndStaysGood) {
    const std::string copyIs = " The good copy is used for now and stays in ";
    // The profile: its copy has accepted the terms, so the player goes on to the hero.
    freshAccount(std::nullopt);
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getHeroScreen()));
    const std::string goodProfile = file("users/ann.confdata.bak");
    ASSERT_TRUE(verifies(goodProfile));
    logOut();
    const std::string damagedProfile = DAMAGES[1].apply(goodProfile);
    dir.put("users/ann.confdata", damagedProfile);
    {
        test::FullDisk full;
        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getHeroScreen()));
        ASSERT_TRUE(boxReads("Your profile was damaged and its good copy could not be written in "
                             "its place (the disk may be full)." +
                             copyIs + fullPath("users/ann.confdata.bak") +
                             ". The damaged file is " + fullPath("users/ann.confdata.damaged") +
                             "."))
            << boxText();
    }
    {
        std::lock_guard lock(Sequencer::sceneLock());
        EXPECT_TRUE(Singletons::keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS));
    }
    EXPECT_EQ(file("users/ann.confdata.bak"), goodProfile);
    EXPECT_EQ(file("users/ann.confdata"), damagedProfile) << "nothing was saved in its place";
    EXPECT_EQ(file("users/ann.confdata.damaged"), damagedProfile);
    closeNotice(app->getHeroScreen());
    logOut();
    // With room again the next log-in puts the copy in place: no default ever took it.
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getHeroScreen()));
    ASSERT_TRUE(boxReads("Your profile was damaged and has been restored from a good copy. The "
                         "damaged file is " +
                         fullPath("users/ann.confdata.damaged") + "."))
        << boxText();
    EXPECT_EQ(file("users/ann.confdata"), goodProfile);
    EXPECT_EQ(file("users/ann.confdata.bak"), goodProfile);
    closeNotice(app->getHeroScreen());
    logOut();

    // The hero: played on from its copy, and saved from the session once there is room.
    freshAccount(test::stampedHero("Conan"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    ASSERT_TRUE(eventually([&] { return verifies(file("users/ann.herodata.bak")); }));
    const std::string goodHero = file("users/ann.herodata.bak");
    logOut();
    dir.put("users/ann.herodata", DAMAGES[1].apply(goodHero));
    {
        test::FullDisk full;
        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getGameScreen()));
        ASSERT_TRUE(boxReads("Your saved hero could not be read and its good copy could not be "
                             "written in its place (the disk may be full)." +
                             copyIs + fullPath("users/ann.herodata.bak") +
                             ". The damaged file is " + fullPath("users/ann.herodata.damaged") +
                             "."))
            << boxText();
    }
    {
        std::lock_guard lock(Sequencer::sceneLock());
        ASSERT_TRUE(Singletons::player);
        EXPECT_EQ(Singletons::player->getName(), std::string("Conan"));
    }
    EXPECT_EQ(file("users/ann.herodata.bak"), goodHero);
    closeNotice(app->getGameScreen());
    app->HeroSave(true);
    EXPECT_TRUE(verifies(file("users/ann.herodata")));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    logOut();
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    ASSERT_TRUE(eventually([&] { return verifies(file("users/ann.herodata.bak")); }));
    XMLTree copy(file("users/ann.herodata.bak"));
    EXPECT_EQ(copy.getRoot()->getAttribute("name"), std::string("Conan"));
}

TEST_F(SessionDamagedFilesTest, AHeroFileThatCannotBeReadIsAFileSystemErrorWithoutASecondBox) {
    freshAccount(std::nullopt);
    std::filesystem::create_directories(dir / "users/ann.herodata");
    logIn("ann", "pw");
    ASSERT_TRUE(boxSays("Hero loading failed due to a file system error.")) << boxText();
    pressOkay();
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "users/ann.herodata"));
    EXPECT_FALSE(exists("users/ann.herodata.damaged"));
}

TEST_F(SessionDamagedFilesTest, DeletingTheAccountTakesTheCopiesWithIt) {
    freshAccount(test::stampedHero("Conan"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    ASSERT_TRUE(eventually([&] { return exists("users/ann.herodata.bak"); }));
    ASSERT_TRUE(exists("users/ann.confdata.bak"));
    dir.put("users/ann.confdata.damaged", "kept");
    app->UserDelete();
    ASSERT_TRUE(boxSays("Account deleted successfully."));
    for (const char* gone :
         {"users/ann.userdata", "users/ann.confdata", "users/ann.herodata",
          "users/ann.confdata.bak", "users/ann.herodata.bak", "users/ann.confdata.damaged"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("users/bob.confdata"));
}

} // namespace
} // namespace quarn
