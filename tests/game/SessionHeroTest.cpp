/*
 * Runs the client through the hero's part of a session: load, save, snapshot, the ruler's mark and
 * the way out. The first tests play offline on files in a test folder, the later ones against a
 * loopback server whose replies are scripted. A test lays down the files or the script, logs in as
 * ann, waits for a screen and then looks at the state the program shares through Singletons. That
 * state is mostly read under the scene lock, which is let go before each wait so that the program
 * can move on.
 */
#include "SessionTestSupport.h"

#include "support/LogCapture.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "platform/Clock.h"
#include "screens/DeathScreen.h"
#include "screens/GameScreen.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>

namespace quarn {
namespace {

using test::acceptedProfile;
using test::LoopbackGameServer;
using test::SessionTest;

// Gives the record as one line of XML. The name is pasted in unescaped, so callers pass plain
// names without quotes or markup.
std::string record(const std::string& name, const std::string& password) {
    return "<user username=\"" + name + "\" password=\"" +
           SecureHash::createHash(password).value() + "\"/>\n";
}

// A hero's element with the given name, health ("" leaves it out) and extra attributes,
// stamped with its checksum unless told otherwise.
std::string heroText(const std::string& name, const std::string& health, bool stamped = true,
                     const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    // The element comes from a real Player, so it has the shape the game itself writes. The
    // identifier h1d also names the snapshot file, temp/h1d.xml, that later tests use.
    Player hero;
    hero.setName(name);
    hero.setIdentifier("h1d");
    XMLTree tree(*hero.toXMLTree());
    const auto root = tree.getRoot();
    // Taken off first, so that an empty health leaves the element with none at all and not with
    // the new Player's own value.
    root->removeAttribute("health");
    if (!health.empty()) {
        root->addAttribute("health", health);
    }
    if (stamped) {
        Singletons::createChecksum(tree);
    }
    // Added after the stamp, so the checksum is made without them. A stamped hero with a king mark
    // still passes as honest, which the online table below relies on.
    for (const auto& [key, value] : extra) {
        root->addAttribute(key, value);
    }
    return tree.toString();
}

// What a test waits to see. BOX is the message box, which can show along with one of the screens.
enum Shown { GAME, DEATH, CREATION, BOX };

class SessionHeroTest : public SessionTest {
protected:
    // Polls until the wanted window is visible and gives false when the wait runs out. It says
    // nothing of the other windows, so a test that needs one hidden has to check that itself.
    bool reached(Shown shown) {
        return eventually([&] {
            switch (shown) {
            case GAME:
                return app->getGameScreen()->isVisible();
            case DEATH:
                return app->getDeathScreen()->isVisible();
            case CREATION:
                return app->getHeroScreen()->isVisible();
            case BOX:
                return app->getMessageBox()->isVisible();
            }
            return false;
        });
    }
    // Offline, ann's hero Conan in play.
    void playOffline() {
        // Started without a port, the client plays offline. The three files must be there before
        // the log-in, which reads them.
        start();
        dir.put("users/ann.userdata", record("ann", "pw"));
        dir.put("users/ann.confdata", acceptedProfile());
        dir.put("users/ann.herodata", heroText("Conan", "30"));
        logIn("ann", "pw");
        // A failed assertion here returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(reached(GAME));
    }
    // Empty when there is no hero, and also when the hero has no name. The tests give their heroes
    // names, so they read empty as no hero.
    std::optional<std::string> heroName() {
        std::lock_guard lock(Sequencer::sceneLock());
        return Singletons::player ? Singletons::player->getName() : std::nullopt;
    }
    // Returns a copy made under the lock, so the caller can look through it after the lock is
    // gone.
    std::vector<std::string> logLines() {
        std::lock_guard lock(Sequencer::sceneLock());
        return Singletons::combatLog->getLines();
    }
};

TEST_F(SessionHeroTest, OfflineHeroFilesChooseTheNextScreen) {
    struct Case {
        const char* what;
        std::optional<std::string> file; // the hero file; none: no file (a folder for BOX)
        Shown shown;
        std::string box;
    };
    std::string damaged = heroText("Conan", "30");
    // Turns Conan into Cunan. The length and the XML stay intact, so only the checksum can give
    // the change away.
    damaged[damaged.find("Conan") + 1] = 'u';
    const std::vector<Case> cases = {
        {"hero", heroText("Conan", "30"), GAME, ""},
        {"no hero", std::nullopt, CREATION, ""},
        // A damaged save is kept aside and the player told; with no good copy, on to creation.
        {"one byte changed", damaged, CREATION, "Your saved hero could not be read."},
        {"no health left", heroText("Conan", "0"), DEATH, ""},
        {"health missing", heroText("Conan", ""), DEATH, ""},
        {"no checksum", "<hero/>\n", CREATION, "Your saved hero could not be read."},
        // A file system that refuses the file is no damage of the save.
        {"unreadable", std::nullopt, BOX, "Hero loading failed due to a file system error."},
    };
    // One client serves all the rows, so each row has to end its session before the next one logs
    // in.
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.put("users/ann.userdata", record("ann", "pw"));
        dir.put("users/ann.confdata", acceptedProfile());
        std::filesystem::remove_all(dir / "users/ann.herodata");
        // A good copy left by an earlier row could stand in for a damaged or missing file and lead
        // to the wrong screen.
        std::filesystem::remove(dir / "users/ann.herodata.bak");
        if (c.file) {
            dir.put("users/ann.herodata", *c.file);
        } else if (c.shown == BOX) {
            // A folder under the file's name exists but cannot be read as a file, which makes the
            // load fail even for a user with every permission.
            std::filesystem::create_directory(dir / "users/ann.herodata");
        }
        logIn("ann", "pw");
        ASSERT_TRUE(reached(c.shown));
        // Only after a refused read may the login screen still show, since that load led to no
        // other screen.
        EXPECT_FALSE(app->getLoginScreen()->isVisible() && c.shown != BOX);
        if (c.shown == BOX) {
            EXPECT_EQ(boxText(), c.box);
            pressOkay(); // ends the session; offline no server said anything
            ASSERT_TRUE(sessionEnded());
            ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
            EXPECT_FALSE(app->getMessageBox()->isVisible()) << boxText();
            std::filesystem::remove(dir / "users/ann.herodata");
            continue;
        }
        if (!c.box.empty()) {
            // The creation screen and the box are waited for separately, as both must show. The
            // text is compared by its start only, so the message may go on after it.
            ASSERT_TRUE(reached(BOX));
            EXPECT_TRUE(boxText().starts_with(c.box)) << boxText();
            pressOkay();
        }
        // The death rows count too: a hero without health is still loaded and keeps its name.
        if (c.shown != CREATION) {
            EXPECT_EQ(heroName(), std::string("Conan"));
        }
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON); // the plain log-out
        }
        ASSERT_TRUE(sessionEnded());
        EXPECT_FALSE(heroName()) << "the end of the session drops the hero";
    }
}

TEST_F(SessionHeroTest, TheOfflineLoadsPauseLeavesTheSceneFreeAndStillComesFirst) {
    start();
    dir.put("users/ann.userdata", record("ann", "pw"));
    dir.put("users/ann.confdata", acceptedProfile());
    logIn("ann", "pw");
    ASSERT_TRUE(reached(CREATION));
    // The log-in found no hero and went to creation. Only now is there a file for the second load
    // to find.
    dir.put("users/ann.herodata", heroText("Conan", "30"));
    // Asked as the windows ask, holding the scene lock: the caller is not kept for the pause,
    // so neither is the render thread that waits for the lock.
    using Steady = std::chrono::steady_clock;
    // Taken before the request, so the time measured covers the whole pause. The test sets only a
    // lower bound for it, and a slow machine cannot break that.
    const auto asked = Steady::now();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->HeroLoad();
        EXPECT_TRUE(app->getHeroScreen()->isVisible()) << "nothing answered yet";
    }
    // The pause runs after the call, on its own: the scene is free again at once and the reply
    // has not come yet.
    {
        std::lock_guard lock(Sequencer::sceneLock());
        EXPECT_TRUE(app->getHeroScreen()->isVisible()) << "the pause is not over yet";
    }
    ASSERT_TRUE(reached(GAME));
    EXPECT_GE(Steady::now() - asked, std::chrono::milliseconds(100)) << "the pause is kept";
    EXPECT_EQ(heroName(), std::string("Conan"));
}

TEST_F(SessionHeroTest, OfflineRepliesComeInTheOrderOfTheirRequests) {
    ASSERT_NO_FATAL_FAILURE(playOffline());
    // Opened once the game shows, because the log-in's own hero load among the lines would spoil
    // the expected order.
    test::LogCapture log(dir / "order.log");
    {
        // As the windows ask, under the scene lock, a load's pause before its reply, the other
        // requests answered at once.
        std::lock_guard lock(Sequencer::sceneLock());
        // Slow and quick requests alternate. If the quick replies overtook the loads, both saves
        // would come first, only two ids would be left from the first load on, and the wait for
        // four would fail.
        app->HeroLoad();
        app->ConfDataSave();
        app->HeroLoad();
        app->ConfDataSave();
    }
    // Reads the log afresh on each call and gives the ids in the order of their lines.
    const auto handled = [&] {
        std::vector<std::string> ids;
        for (const auto& line : log.lines()) {
            for (const std::string id : {"heroload", "confdatasave"}) {
                if (line.ends_with("Client.handleSocketEvent: message " + id)) {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    };
    // From the first load on: the game itself may have saved the profile just before.
    const auto fromLoad = [&] {
        auto ids = handled();
        // From confdatasave, heroload, confdatasave this drops the first id. With no heroload yet,
        // find gives the end and the whole list is erased, so the wait goes on.
        ids.erase(ids.begin(), std::find(ids.begin(), ids.end(), "heroload"));
        // Cuts off later saves of the game. The minimum matters: resizing two ids straight to 4
        // would add two empty strings and end the wait too early.
        ids.resize(std::min<std::size_t>(ids.size(), 4));
        return ids;
    };
    ASSERT_TRUE(eventually([&] { return fromLoad().size() == 4; })) << fromLoad().size();
    EXPECT_EQ(fromLoad(),
              (std::vector<std::string>{"heroload", "confdatasave", "heroload", "confdatasave"}));
    EXPECT_TRUE(reached(GAME));
    EXPECT_EQ(heroName(), std::string("Conan"));
}

TEST_F(SessionHeroTest, OfflineSavesAnswerOnlyWhenAsked) {
    ASSERT_NO_FATAL_FAILURE(playOffline());

    // Without acknowledgement nothing comes back; the file holds the new state.
    {
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::player->setName(std::string("Conan"));
        Singletons::player->setName(std::string("Kull"));
    }
    app->HeroSave(true);
    app->HeroCrown(); // offline: nothing is sent and nothing comes back
    app->TempDataSave();
    {
        // Read right after the calls, without a wait: an offline save has written its file by the
        // time it returns.
        XMLTree saved(file("users/ann.herodata"));
        ASSERT_TRUE(Singletons::verifyChecksum(saved));
        // The player in memory is written out and stamped in the same way, so the two texts match
        // only if the file holds the current state, Kull included.
        XMLTree again(*Singletons::player->toXMLTree());
        Singletons::createChecksum(again);
        EXPECT_EQ(saved.toString(), again.toString());
    }
    EXPECT_FALSE(app->getMessageBox()->isVisible());
    EXPECT_TRUE(app->getGameScreen()->isVisible());

    // A file gone while its good copy is there is the hero still: the save puts it back.
    std::filesystem::remove(dir / "users/ann.herodata");
    // playOffline puts down no such copy, so the client made this one itself.
    ASSERT_TRUE(exists("users/ann.herodata.bak"));
    app->HeroSave(true);
    {
        XMLTree restored(file("users/ann.herodata"));
        EXPECT_TRUE(restored.getRoot() && Singletons::verifyChecksum(restored));
    }
    EXPECT_FALSE(app->getMessageBox()->isVisible());

    // A save whose file and copy went missing reports it, with or without acknowledgement.
    for (const bool ignoreAck : {true, false}) {
        SCOPED_TRACE(ignoreAck);
        // Both have to go, in each round: with the copy left, the save would bring the hero back
        // as it did above.
        std::filesystem::remove(dir / "users/ann.herodata");
        std::filesystem::remove(dir / "users/ann.herodata.bak");
        app->HeroSave(ignoreAck);
        ASSERT_TRUE(boxSays("Hero saving failed due to missing hero data."));
        std::lock_guard lock(Sequencer::sceneLock());
        // Hidden again so that the second round has to raise its own box. The lock is taken only
        // after the wait for the text.
        app->getMessageBox()->setVisible(false);
    }
    EXPECT_FALSE(exists("users/ann.herodata")) << "a save never creates the hero file";
}

TEST_F(SessionHeroTest, ClosingTheWindowSavesTheHeroFirst) {
    start();
    dir.put("users/ann.userdata", record("ann", "pw"));
    dir.put("users/ann.confdata", acceptedProfile());
    dir.put("users/ann.herodata", heroText("Conan", "30"));
    logIn("ann", "pw");
    ASSERT_TRUE(reached(GAME));
    {
        std::lock_guard lock(Sequencer::sceneLock());
        // Changed in memory only, so Kull can reach the file only through the save on closing.
        Singletons::player->setName(std::string("Kull"));
        app->windowClosing();
        app->windowClosing(); // a second close waits for the same save
    }
    // The shutdown is requested only after the save is done, so the file can be read from here on.
    ASSERT_TRUE(eventually([&] { return app->isShutdownRequested(); }));
    EXPECT_FALSE(heroName());
    XMLTree saved(file("users/ann.herodata"));
    ASSERT_TRUE(Singletons::verifyChecksum(saved));
    Player back;
    back.fromXMLNode(saved.getRoot());
    EXPECT_EQ(back.getName(), std::string("Kull"));
}

// The same helpers with a server behind the client. SetUp has already started it, so these tests
// go straight to the log-in.
class SessionHeroOnlineTest : public SessionHeroTest {
protected:
    void SetUp() override {
        SessionHeroTest::SetUp();
        // The peer is built with the fixture, before SetUp asks for its port. The accepted profile
        // has to be in the script before any log-in, or the hero would not come next.
        peer.changeScript([](auto& s) { s.profile = acceptedProfile(); });
        start(peer.port());
    }
    LoopbackGameServer peer;
};

TEST_F(SessionHeroOnlineTest, TheServersMarksOnTheHero) {
    struct Case {
        const char* what;
        std::string hero;
        Shown shown;
        std::string name;
        std::string crier; // the last combat-log line, empty for none
        bool femaleRuler;
    };
    // A ruler's mark leaves the hero as he is and adds the crier's line; with both marks the king
    // wins, so Arthur is hailed and the ruler is not female. A hero without a checksum is renamed
    // and loses his health. A tempdata mark without a snapshot file leaves the server's hero in
    // play.
    const std::vector<Case> cases = {
        {"king", heroText("Conan", "30", true, {{"king", "Arthur"}}), GAME, "Conan",
         "Town crier:$7 All hail Arthur!", false},
        {"queen", heroText("Conan", "30", true, {{"queen", "Maud"}}), GAME, "Conan",
         "Town crier:$7 All hail Maud!", true},
        {"both", heroText("Conan", "30", true, {{"king", "Arthur"}, {"queen", "Maud"}}), GAME,
         "Conan", "Town crier:$7 All hail Arthur!", false},
        // The mark takes the health, but the screen follows the health the element gave.
        {"cheater", heroText("Conan", "30", false), GAME, "Evil Cheater", "", false},
        // A damaged health counts as none left.
        {"cheater with a damaged health", heroText("Conan", "e", false), DEATH, "Evil Cheater", "",
         false},
        {"snapshot missing", heroText("Conan", "30", true, {{"tempdata", "true"}}), GAME, "Conan",
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        peer.changeScript([&](auto& s) { s.hero = c.hero; });
        logIn("ann", "pw");
        ASSERT_TRUE(reached(c.shown));
        EXPECT_EQ(heroName(), c.name);
        const auto lines = logLines();
        if (!c.crier.empty()) {
            // Stops the test here when the log is empty, since back() on an empty vector is
            // undefined.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), c.crier);
            std::lock_guard lock(Sequencer::sceneLock());
            EXPECT_EQ(Singletons::king->isFemale(), c.femaleRuler);
        }
        if (c.name == "Evil Cheater") {
            std::lock_guard lock(Sequencer::sceneLock());
            EXPECT_LE(Singletons::player->getHealth(), 0);
            EXPECT_EQ(Singletons::player->getCauseOfDeath(),
                      std::string("He died of severe anxiety caused by trying to cheat the game."));
        }
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
        }
        ASSERT_TRUE(sessionEnded());
        // The next row logs in to the same peer, so the server's side of the old connection must
        // be over too.
        ASSERT_TRUE(peer.waitForHangUp());
        std::lock_guard lock(Sequencer::sceneLock());
        EXPECT_FALSE(Singletons::king) << "the ruler ends with the session";
        // Otherwise this row's crier could pass for the next one's.
        Singletons::combatLog->clear();
    }
}

TEST_F(SessionHeroOnlineTest, AVerifiedSnapshotReplacesTheServersHero) {
    XMLTree snapshot(heroText("Snap", "30", false));
    ASSERT_TRUE(Singletons::writeData("temp/h1d.xml", snapshot));
    // The mark sends the client to the temp folder for the file named after the hero's identifier.
    // The two heroes differ in name, which shows below which one is in play.
    peer.changeScript([](auto& s) { s.hero = heroText("Conan", "30", true, {{"tempdata", "1"}}); });
    logIn("ann", "pw");
    ASSERT_TRUE(reached(GAME));
    EXPECT_EQ(heroName(), std::string("Snap"));
}

TEST_F(SessionHeroOnlineTest, ATakeOverWithAHeroSavesItBeforeTheBox) {
    peer.changeScript([](auto& s) {
        s.hero = heroText("Conan", "30");
        // The peer takes the save but does not answer it, so the test can look at the client while
        // it waits and then send the reply itself.
        s.silent = {"herosave"};
    });
    logIn("ann", "pw");
    ASSERT_TRUE(reached(GAME));
    peer.send("<msg id=\"sesexit\"/>");
    ASSERT_TRUE(peer.waitForMessages("herosave"));
    // This save asks for an answer, because the rest of the exit hangs on it.
    EXPECT_EQ(peer.lastMessage("herosave")->getAttribute("ignoreack"), std::string("false"));
    EXPECT_FALSE(app->getMessageBox()->isVisible()) << "no box before the save's answer";
    peer.send("<msg id=\"herosave\"/>");
    ASSERT_TRUE(boxSays("Disconnected by the server due to another session."));
    ASSERT_TRUE(peer.waitForMessages("seslogout"));
    ASSERT_TRUE(sessionEnded());
    EXPECT_FALSE(heroName());
    EXPECT_FALSE(app->isSessionExiting());
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
}

TEST_F(SessionHeroOnlineTest, ADropDuringAClosingSaveStillEndsTheProgramOnOkay) {
    peer.changeScript([](auto& s) {
        s.hero = heroText("Conan", "30");
        // With no answer the closing stays stuck in its save, which is the moment the connection
        // is dropped.
        s.silent = {"herosave"};
    });
    logIn("ann", "pw");
    ASSERT_TRUE(reached(GAME));
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->windowClosing();
    }
    ASSERT_TRUE(peer.waitForMessages("herosave"));
    peer.drop();
    ASSERT_TRUE(boxSays("Disconnected by the server."));
    ASSERT_TRUE(sessionEnded());
    EXPECT_FALSE(heroName());
    // The session is over but the program stays up, so the player can read why. The wish to close
    // is kept and carried out by okay.
    EXPECT_FALSE(app->isShutdownRequested());
    pressOkay();
    EXPECT_TRUE(app->isShutdownRequested());
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

TEST_F(SessionHeroOnlineTest, ASnapshotIsRegisteredAndDroppedWhenRefused) {
    peer.changeScript([](auto& s) {
        s.hero = heroText("Conan", "30");
        // Left unanswered so that the snapshot can be looked at before the refusal is sent.
        s.silent = {"tempdatasave"};
    });
    logIn("ann", "pw");
    ASSERT_TRUE(reached(GAME));
    app->TempDataSave();
    ASSERT_TRUE(peer.waitForMessages("tempdatasave"));
    // The file is written before the message goes out, so it is there once the server has the
    // request.
    XMLTree snapshot(file("temp/h1d.xml"));
    ASSERT_TRUE(Singletons::verifyChecksum(snapshot));
    const auto body = peer.lastMessage("tempdatasave")->getChild();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getName(), "temp");
    // The server gets the same checksum that the local file carries, which ties its entry to this
    // very snapshot.
    EXPECT_EQ(body->getAttribute("checksum"), snapshot.getRoot()->getAttribute("checksum"));
    // A refusal deletes the snapshot and shows nothing.
    peer.send("<msg id=\"tempdatasave\" error=\"Full.\"/>");
    ASSERT_TRUE(eventually([&] { return !exists("temp/h1d.xml"); }));
    EXPECT_FALSE(app->getMessageBox()->isVisible());
    // Losing a snapshot costs the player nothing else: the session goes on.
    EXPECT_TRUE(app->hasSession());
}

} // namespace
} // namespace quarn
