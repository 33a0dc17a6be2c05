#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/RewardDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "platform/InputEvent.h"
#include "screens/DeathScreen.h"
#include "screens/GameScreen.h"
#include "screens/HeroScreen.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/RetireScreen.h"
#include "screens/TermsScreen.h"
#include "support/FullDisk.h"
#include "util/Debugger.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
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

    void press(int code) {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(code);
    }
    static void type(const std::shared_ptr<Animation>& node, int code, char32_t typed = 0) {
        std::lock_guard lock(Sequencer::sceneLock());
        KeyEvent event(typed ? KeyEvent::KEY_TYPED : KeyEvent::KEY_PRESSED, 0, 0, code,
                       typed ? typed : KeyEvent::CHAR_UNDEFINED);
        node->processKeyEvent(event);
    }
    // A key pressed on the window goes to whatever holds the focus.
    void key(int code) {
        std::lock_guard lock(Sequencer::sceneLock());
        KeyEvent pressed(KeyEvent::KEY_PRESSED, 0, 0, code,
                         code == KeyEvent::VK_ENTER ? U'\n' : KeyEvent::CHAR_UNDEFINED);
        app->getSequencer()->dispatchKeyEvent(pressed);
        KeyEvent released(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        app->getSequencer()->dispatchKeyEvent(released);
    }
    // Four bytes in the middle of the file overwritten where they stand, as a failing disk or
    // a stray write leaves it.
    void overwriteFourBytes(const std::string& name) {
        const std::string before = file(name);
        ASSERT_GT(before.size(), 8u);
        const std::size_t at = before.size() / 2;
        std::string four = before.substr(at, 4);
        for (char& c : four) {
            c = c == 'X' ? 'Y' : 'X';
        }
        std::fstream out(dir / name, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(at));
        out.write(four.data(), 4);
        out.close();
        ASSERT_NE(file(name), before);
        ASSERT_EQ(file(name).size(), before.size());
    }
    // The time of a file's last change, as a notice names the save a copy holds.
    std::string savedOn(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
        std::tm local{};
        ::localtime_r(&info.st_mtim.tv_sec, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d at %H:%M", &local);
        return std::string(", as it was saved on ") + text;
    }
    std::int64_t modifiedAt(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
        return std::int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1000000;
    }
    // The hero's progress since the log-in, saved when the player logs out from the menu.
    void saveProgressAndLogOut(int turns) {
        {
            std::lock_guard lock(Sequencer::sceneLock());
            ASSERT_TRUE(Singletons::player);
            Singletons::player->setStatistic(Statistics::TURNS_PLAYED, turns);
        }
        press(ButtonDefines::MENU_BUTTON);
        ASSERT_TRUE(shows(app->getMenuScreen()));
        press(ButtonDefines::LOGOUT_BUTTON);
        ASSERT_TRUE(sessionEnded());
        ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    }
    int turnsPlayed() {
        std::lock_guard lock(Sequencer::sceneLock());
        return Singletons::player ? Singletons::player->getStatistic(Statistics::TURNS_PLAYED) : -1;
    }
};

constexpr int MOVE_N = 24; // the options screen's positions of "Move N" and "Move S"
constexpr int MOVE_S = 25;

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
                                     "copy" +
                                     savedOn("users/ann.confdata.bak") + ". The damaged file is " +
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
                                     "good copy" +
                                     savedOn("users/ann.herodata.bak") + ". The damaged file is " +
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
    const auto copyIs = [&](const std::string& copy) {
        return " The good copy" + savedOn(copy) + ", is used for now and stays in " +
               fullPath(copy);
    };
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
                             copyIs("users/ann.confdata.bak") + ". The damaged file is " +
                             fullPath("users/ann.confdata.damaged") + "."))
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
    ASSERT_TRUE(boxReads("Your profile was damaged and has been restored from a good copy" +
                         savedOn("users/ann.confdata.bak") + ". The damaged file is " +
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
                             copyIs("users/ann.herodata.bak") + ". The damaged file is " +
                             fullPath("users/ann.herodata.damaged") + "."))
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

// What the session saved is what a damage costs nothing of: a death's high score and two key
// bindings, saved after the log-in, come back from the good copy when four bytes of the profile
// are overwritten, and the notice says which save the copy holds.
TEST_F(SessionDamagedFilesTest, ADamagedProfileComesBackWithWhatTheSessionSaved) {
    freshAccount(test::stampedHero("Conan"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    press(ButtonDefines::MENU_BUTTON);
    press(ButtonDefines::OPTIONS_BUTTON);
    const auto options = app->getOptionsScreen();
    ASSERT_TRUE(options->isVisible());
    type(options->getKeyButton(MOVE_N), 'K');
    type(options->getKeyButton(MOVE_S), 'J');
    press(ButtonDefines::MENU_BUTTON); // leaves the options with a save
    ASSERT_TRUE(shows(app->getMenuScreen()));
    // The hero retires: the save and the reload lead to the death screen, and his burial
    // enters his score in the profile's high scores, which are saved.
    press(ButtonDefines::RETIRE_BUTTON);
    const auto retire = app->getRetireScreen();
    ASSERT_TRUE(retire->isVisible());
    for (const char c : std::string("RETIRE")) {
        type(retire->getConfirmField(), KeyEvent::VK_UNDEFINED, char32_t(c));
    }
    type(retire->getConfirmField(), KeyEvent::VK_ENTER, 0);
    ASSERT_TRUE(shows(app->getDeathScreen()));
    key(KeyEvent::VK_ENTER); // "Rest in peace"
    ASSERT_TRUE(eventually([&] { return app->getMessageBox()->isVisible(); }));
    std::optional<std::string> score;
    int moveN = 0;
    int moveS = 0;
    {
        std::lock_guard lock(Sequencer::sceneLock());
        const auto& profile = *Singletons::keyConfig;
        ASSERT_EQ(profile.getHighscores(), 2) << "the owned score and the new one";
        score =
            profile.getHighscore(0) == KeyConfig(XMLTree(ownedProfile()).getRoot()).getHighscore(0)
                ? profile.getHighscore(1)
                : profile.getHighscore(0);
        moveN = profile.getPrimaryKeyCode(KeyDefines::MOVE_N);
        moveS = profile.getPrimaryKeyCode(KeyDefines::MOVE_S);
        pressOkay();
    }
    ASSERT_EQ(moveN, 'K');
    ASSERT_EQ(moveS, 'J');
    ASSERT_TRUE(score && score->find("Conan") != std::string::npos) << score.value_or("none");
    const std::string saved = file("users/ann.confdata");
    ASSERT_TRUE(verifies(saved));
    EXPECT_EQ(file("users/ann.confdata.bak"), saved) << "the copy holds the session's last save";
    EXPECT_EQ(modifiedAt("users/ann.confdata.bak"), modifiedAt("users/ann.confdata"))
        << "and the time of that save";
    press(ButtonDefines::LOGOUT_BUTTON);
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));

    overwriteFourBytes("users/ann.confdata");
    const std::string damaged = file("users/ann.confdata");
    logIn("ann", "pw");
    // The buried hero stays buried: on to a new one.
    ASSERT_TRUE(shows(app->getHeroScreen()));
    ASSERT_TRUE(boxReads("Your profile was damaged and has been restored from a good copy" +
                         savedOn("users/ann.confdata.bak") + ". The damaged file is " +
                         fullPath("users/ann.confdata.damaged") + "."))
        << boxText();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        const auto& profile = *Singletons::keyConfig;
        EXPECT_EQ(profile.getPrimaryKeyCode(KeyDefines::MOVE_N), 'K');
        EXPECT_EQ(profile.getPrimaryKeyCode(KeyDefines::MOVE_S), 'J');
        ASSERT_EQ(profile.getHighscores(), 2);
        EXPECT_TRUE(profile.getHighscore(0) == score || profile.getHighscore(1) == score);
        EXPECT_TRUE(profile.getHeirloom(RewardDefines::CANIS_WOOFUS));
    }
    EXPECT_EQ(file("users/ann.confdata"), saved);
    EXPECT_EQ(file("users/ann.confdata.damaged"), damaged);
    EXPECT_FALSE(exists("users/ann.herodata"));
    EXPECT_FALSE(exists("users/ann.herodata.bak"));
}

// The hero's progress saved at the log-out comes back from the good copy after four bytes of
// the hero file are overwritten; each later save, also one after a restore, is the next copy.
TEST_F(SessionDamagedFilesTest, ADamagedHeroComesBackWithTheLastSaveThatReadBackWhole) {
    freshAccount(test::stampedHero("Conan"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    saveProgressAndLogOut(4242);
    const std::string first = file("users/ann.herodata");
    EXPECT_EQ(file("users/ann.herodata.bak"), first);
    EXPECT_EQ(modifiedAt("users/ann.herodata.bak"), modifiedAt("users/ann.herodata"));

    overwriteFourBytes("users/ann.herodata");
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    ASSERT_TRUE(boxReads("Your saved hero could not be read and was restored from a good copy" +
                         savedOn("users/ann.herodata.bak") + ". The damaged file is " +
                         fullPath("users/ann.herodata.damaged") + "."))
        << boxText();
    EXPECT_EQ(turnsPlayed(), 4242);
    EXPECT_EQ(file("users/ann.herodata"), first);
    closeNotice(app->getGameScreen());

    // Saved again after the restore, then read at a log-in and saved once more: the copy
    // follows every save, never the one it was restored from.
    saveProgressAndLogOut(4343);
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    EXPECT_EQ(turnsPlayed(), 4343);
    saveProgressAndLogOut(4444);
    EXPECT_EQ(file("users/ann.herodata.bak"), file("users/ann.herodata"));
    overwriteFourBytes("users/ann.herodata");
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    ASSERT_TRUE(boxReads("Your saved hero could not be read and was restored from a good copy" +
                         savedOn("users/ann.herodata.bak") + ". The damaged file is " +
                         fullPath("users/ann.herodata.damaged") + "."))
        << boxText();
    EXPECT_EQ(turnsPlayed(), 4444);
}

// A file that is gone while its good copy is there comes back from the copy with a word, and
// no default or new hero takes its place; with neither, a first run starts afresh in silence.
TEST_F(SessionDamagedFilesTest, AMissingFileComesBackFromItsGoodCopy) {
    struct Case {
        const char* what;
        const char* name;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"profile", "users/ann.confdata", "Your profile was missing and has been restored"},
        {"hero", "users/ann.herodata", "Your saved hero was missing and was restored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string copy = std::string(c.name) + ".bak";
        freshAccount(test::stampedHero("Conan"));
        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getGameScreen()));
        saveProgressAndLogOut(77);
        const std::string good = file(c.name);
        ASSERT_EQ(file(copy), good);
        const std::int64_t copyTime = modifiedAt(copy);
        std::filesystem::remove(dir / c.name);

        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getGameScreen())) << "neither a new profile nor a new hero";
        ASSERT_TRUE(boxReads(c.notice + " from a good copy" + savedOn(copy) + ".")) << boxText();
        EXPECT_EQ(turnsPlayed(), 77);
        {
            std::lock_guard lock(Sequencer::sceneLock());
            EXPECT_TRUE(Singletons::keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS));
        }
        EXPECT_EQ(file(c.name), good);
        EXPECT_EQ(file(copy), good) << "no default was saved over the good copy";
        EXPECT_EQ(modifiedAt(copy), copyTime);
        EXPECT_FALSE(exists(std::string(c.name) + ".damaged"));
        closeNotice(app->getGameScreen());
        logOut();
        // Told once.
        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getGameScreen()));
        EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
        logOut();
    }

    // A first run: no profile, no hero, no copies. The new profile is saved and is its own
    // copy from then on; nothing is said.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "users")) {
        std::filesystem::remove(entry.path());
    }
    logIn("ann", "pw", true);
    ASSERT_TRUE(shows(app->getTermsScreen()));
    ASSERT_TRUE(eventually([&] { return verifies(file("users/ann.confdata")); }));
    EXPECT_EQ(file("users/ann.confdata.bak"), file("users/ann.confdata"));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    press(ButtonDefines::ACCEPT_TERMS_BUTTON);
    ASSERT_TRUE(shows(app->getHeroScreen()));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    EXPECT_FALSE(exists("users/ann.herodata"));
    EXPECT_FALSE(exists("users/ann.herodata.bak"));
}

// A missing hero whose copy cannot be written in its place is played from the copy, and the
// session's saves go to the file once there is room.
TEST_F(SessionDamagedFilesTest, AMissingHeroWhoseCopyCannotBeWrittenBackIsPlayedAndSaved) {
    freshAccount(test::stampedHero("Conan"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    saveProgressAndLogOut(55);
    const std::string good = file("users/ann.herodata");
    std::filesystem::remove(dir / "users/ann.herodata");
    {
        test::FullDisk full;
        logIn("ann", "pw");
        ASSERT_TRUE(shows(app->getGameScreen()));
        ASSERT_TRUE(boxReads("Your saved hero was missing and its good copy could not be written "
                             "in its place (the disk may be full). The good copy" +
                             savedOn("users/ann.herodata.bak") + ", is used for now and stays in " +
                             fullPath("users/ann.herodata.bak") + "."))
            << boxText();
    }
    EXPECT_EQ(turnsPlayed(), 55);
    EXPECT_FALSE(exists("users/ann.herodata"));
    EXPECT_EQ(file("users/ann.herodata.bak"), good);
    closeNotice(app->getGameScreen());
    saveProgressAndLogOut(56);
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
    ASSERT_TRUE(verifies(file("users/ann.herodata")));
    EXPECT_EQ(file("users/ann.herodata.bak"), file("users/ann.herodata"));
    logIn("ann", "pw");
    ASSERT_TRUE(shows(app->getGameScreen()));
    EXPECT_EQ(turnsPlayed(), 56);
}

} // namespace
} // namespace quarn
