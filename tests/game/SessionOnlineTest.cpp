/*
 * Runs the client against a scripted server on the loopback interface and checks both sides of the
 * conversation: the message ids and attributes the peer received, and the screens, boxes and music
 * the client shows. A test changes the peer's script, logs in, and waits for a message to arrive
 * before it acts, since the connection works alongside the test. The peer's record of ids spans
 * all connections of a test, so repeated log-ins count what came earlier. Time-outs and pings
 * follow a manual clock that moves only when a test advances it.
 */
#include "SessionTestSupport.h"

#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "net/ClientSocket.h"
#include "platform/Clock.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"
#include "support/LogCapture.h"
#include "support/LoopbackPort.h"
#include "util/SecureHash.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::LoopbackGameServer;
using test::SessionTest;
using Ids = std::vector<std::string>;

std::string digest(const std::string& text) {
    return SecureHash::createHash(text).value();
}

class SessionOnlineTest : public SessionTest {
protected:
    // The peer is already constructed and has its port here, as a member of the fixture.
    void SetUp() override {
        SessionTest::SetUp();
        start(peer.port());
    }
    void TearDown() override {
        // The application goes first: its connection ends before the peer does.
        SessionTest::TearDown();
    }
    // Logs in and waits until the peer has the connection and the session's first message.
    void connectSilently() {
        // With no answer to "sesinit" the log-in chain stops at its first message, so later checks
        // on ids and pings see nothing else mixed in.
        peer.changeScript([](auto& s) { s.silent = {"sesinit"}; });
        const auto ids = peer.receivedIds();
        // After two earlier connections the peer has recorded two of these, and the wait below
        // must ask for the third; asking for one would return at once.
        const auto earlier = std::size_t(std::count(ids.begin(), ids.end(), "sesinit"));
        logIn("ann", "pw");
        ASSERT_TRUE(peer.waitForMessages("sesinit", earlier + 1));
    }
    // Moves the manual clock past one ping interval and waits for the tick's effect.
    void tick(test::LoopbackGameServer& server, std::size_t pings) {
        // The count passed in is the total since the peer started, not the number this step adds:
        // the third tick of a test passes 3.
        clock.advance(Client::PING_INTERVAL);
        ASSERT_TRUE(server.waitForMessages("ping", pings));
    }
    bool onTerms() {
        return eventually([&] { return app->getTermsScreen()->isVisible(); });
    }

    // As members, the clock and the peer exist until after TearDown(), so the application can use
    // both while it shuts down.
    ManualClock clock;
    LoopbackGameServer peer;
};

TEST_F(SessionOnlineTest, TheLogInChainReachesTheTermsWithOneProfileSave) {
    logIn("ann", "pw");
    ASSERT_TRUE(onTerms());
    ASSERT_TRUE(peer.waitForMessages("confdatasave"));
    // The exact list rules out a repeated save as well as a wrong order.
    EXPECT_EQ(peer.receivedIds(), (Ids{"sesinit", "seslogin", "confdataload", "confdatasave"}));
    const auto login = peer.lastMessage("seslogin");
    EXPECT_EQ(login->getAttribute("username"), std::string("ann"));
    // The password is hashed twice: first alone, as an account stores it, then that digest
    // together with the session id the peer handed out.
    EXPECT_EQ(login->getAttribute("password"), SecureHash::createHash(digest("pw"), "5e55101d"));
    EXPECT_EQ(login->getAttribute("version"), std::string(Client::VERSION));
    // The profile travels with its checksum and is the default one.
    XMLTree body(peer.lastMessage("confdatasave")->getChild());
    EXPECT_TRUE(Singletons::verifyChecksum(body));
    XMLTree fresh(*KeyConfig().toXMLTree());
    Singletons::createChecksum(fresh);
    EXPECT_EQ(body.toString(), fresh.toString());
}

// Repeats the same account under two session ids. The digest sent for creation and password change
// must stay the same, while the one sent for the log-in must differ each time.
TEST_F(SessionOnlineTest, DigestsFollowTheSessionIdOnlyForTheLogIn) {
    std::vector<std::string> logins;
    std::vector<std::string> creations;
    for (const std::string sesid : {"aaaa", "bbbb"}) {
        SCOPED_TRACE(sesid);
        peer.changeScript([&](auto& s) { s.sesid = sesid; });
        // One digest is stored per pass, so the first pass waits for one "seslogin" and the second
        // for two, and lastMessage() cannot return the one from the pass before.
        const std::size_t seen = logins.size() + 1;
        logIn("ann", "pw", true);
        ASSERT_TRUE(onTerms());
        ASSERT_TRUE(peer.waitForMessages("seslogin", seen));
        creations.push_back(peer.lastMessage("usercreate")->getAttribute("password").value());
        logins.push_back(peer.lastMessage("seslogin")->getAttribute("password").value());
        EXPECT_EQ(logins.back(), SecureHash::createHash(digest("pw"), sesid));
        app->getChangePasswordScreen()->setFields("new", "new");
        app->UserChangePass();
        ASSERT_TRUE(boxSays("Password changed successfully."));
        pressOkay();
        EXPECT_EQ(peer.lastMessage("userchangepass")->getAttribute("password"), digest("new"));
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
        }
        ASSERT_TRUE(sessionEnded());
        ASSERT_TRUE(peer.waitForHangUp());
    }
    // Both creations carry the plain digest, whichever session id was in force.
    EXPECT_EQ(creations, (std::vector<std::string>{digest("pw"), digest("pw")}));
    EXPECT_NE(logins[0], logins[1]);
}

TEST_F(SessionOnlineTest, AnEmptyPasswordTravelsAsTheBlankPasswordsDigest) {
    logIn("ann", "", true);
    ASSERT_TRUE(peer.waitForMessages("usercreate"));
    EXPECT_EQ(peer.lastMessage("usercreate")->getAttribute("password"),
              digest(LoginScreen::BLANK_PASSWORD));
}

// Tries both ways in, the login button and a direct connect(). The unchanged socket and the single
// "sesinit" show that neither opened a second connection.
TEST_F(SessionOnlineTest, LogInWhileAConnectionObjectExistsDoesNothing) {
    connectSilently();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::LOGIN_BUTTON);
    }
    const auto first = app->getSocket();
    app->connect();
    EXPECT_EQ(app->getSocket(), first);
    EXPECT_EQ(peer.receivedIds(), Ids{"sesinit"});
}

TEST_F(SessionOnlineTest, UnknownIdsAreIgnoredAndKeepTheConnectionAlive) {
    connectSilently();
    peer.changeScript([](auto& s) { s.silent = {"sesinit", "ping"}; });
    // Every 50 s one tick pings and one unknown message comes; by the last tick the connection
    // is 150 s old but its last message only 50 s.
    std::size_t pings = 0;
    // The second id differs from the known "ping" only by its capital letter and carries an error
    // attribute; it must still count as unknown and raise no box.
    for (const char* text : {"<msg id=\"invented\"/>", "<msg id=\"Ping\" error=\"x\"/>"}) {
        clock.advance(50000);
        ASSERT_TRUE(peer.waitForMessages("ping", ++pings));
        // The clock stands still until the next advance, so the time of receipt can be compared
        // for equality instead of within a margin.
        const auto now = clock.now();
        peer.send(text);
        ASSERT_TRUE(eventually([&] { return app->getDataReceivedTime() == now; })) << text;
    }
    clock.advance(50000);
    ASSERT_TRUE(peer.waitForMessages("ping", ++pings));
    EXPECT_TRUE(app->hasSession());
    EXPECT_FALSE(app->getMessageBox()->isVisible());
}

// Each interval is advanced separately and its ping awaited, so the client acts at every step of
// the silence rather than at one big jump.
TEST_F(SessionOnlineTest, PingsEveryIntervalAndDropsAfterAMinuteOfSilence) {
    connectSilently();
    peer.changeScript([](auto& s) { s.silent = {"sesinit", "ping"}; });
    for (std::size_t pings = 1; pings <= 4; ++pings) {
        tick(peer, pings); // 15, 30, 45 and 60 s: not yet more than a minute
    }
    EXPECT_TRUE(app->hasSession());
    // The fifth interval brings the silence to 75 s, past the minute allowed.
    clock.advance(Client::PING_INTERVAL);
    ASSERT_TRUE(boxSays("Disconnected by the server."));
    ASSERT_TRUE(sessionEnded());
    EXPECT_TRUE(peer.waitForHangUp());
    // Four pings and no fifth: the tick that finds the silence too long drops the connection
    // without sending another.
    EXPECT_EQ(peer.receivedIds(), (Ids{"sesinit", "ping", "ping", "ping", "ping"}));
}

TEST_F(SessionOnlineTest, ANewConnectionGetsItsFullTimeOut) {
    logIn("ann", "pw");
    ASSERT_TRUE(onTerms());
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
    }
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(peer.waitForHangUp());
    // Lets 100 s pass with no session. If the new connection still counted from the last message
    // of the old one, its first tick would find far more than a minute of silence and drop it.
    clock.advance(100000);
    connectSilently();
    tick(peer, 1);
    EXPECT_TRUE(app->hasSession());
    EXPECT_FALSE(app->getMessageBox()->isVisible());
}

TEST_F(SessionOnlineTest, ThePingsRoundTripIsLogged) {
    connectSilently();
    peer.changeScript([](auto& s) { s.silent = {"sesinit", "ping"}; });
    test::LogCapture log(dir / "log.txt", Debugger::DEBUG);
    tick(peer, 1);
    // The ping left before this advance and the reply comes after it, so the round trip measures
    // exactly 37 ms.
    clock.advance(37);
    peer.send("<msg id=\"ping\"/>");
    ASSERT_TRUE(LoopbackGameServer::waitUntil([&] { return log.contains("Ping RTT: 37ms"); }));
}

// Covers failures at different depths: text that is not complete XML, XML without an id, and a
// byte that is no valid packet. All of them must end in the same way.
TEST_F(SessionOnlineTest, MessagesThatCannotBeReadEndTheSession) {
    struct Case {
        const char* what;
        std::string bytes;
        bool boxFirst;
    };
    const std::vector<Case> cases = {
        {"cut short", *Protocol::encode("<msg id=\"ping\""), false},
        {"no id", *Protocol::encode("<msg name=\"ping\"/>"), false},
        {"damaged packet", std::string(1, '\0'), false},
        {"cut short behind a box", *Protocol::encode("<msg id=ping/>"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectSilently();
        // A box that is already open keeps its text: the end of the session must not replace it,
        // as the expectation on boxText() shows.
        if (c.boxFirst) {
            app->showMessage("Something else.", ErrorDefines::LOGIN_ERROR);
        }
        // The bytes go out exactly as listed, since the well-formed cases are already encoded and
        // the damaged one must not be.
        peer.sendRaw(c.bytes);
        ASSERT_TRUE(sessionEnded());
        EXPECT_TRUE(peer.waitForHangUp());
        EXPECT_EQ(boxText(), c.boxFirst ? "Something else." : "Disconnected by the server.");
        EXPECT_FALSE(app->getLoginScreen()->isEnabled()); // dimmed behind the box
        pressOkay();
        EXPECT_TRUE(app->getLoginScreen()->isVisible());
        peer.changeScript([](auto& s) { s.silent.clear(); });
    }
}

TEST_F(SessionOnlineTest, ALogOutEndsWithoutABoxAndWithTheLoginMusic) {
    logIn("ann", "pw");
    ASSERT_TRUE(onTerms());
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
    }
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(eventually([&] { return app->getLoginScreen()->isVisible(); }));
    EXPECT_FALSE(app->getMessageBox()->isVisible());
    EXPECT_EQ(app->playing, std::set<int>{Client::LOGIN_MUSIC});
    // By the time the login screen shows, the mark of a wanted log-out has been taken back.
    EXPECT_FALSE(app->isLogoutPressed());
    EXPECT_TRUE(peer.waitForHangUp());
}

TEST_F(SessionOnlineTest, TheServersDropShowsOneBox) {
    logIn("ann", "pw");
    ASSERT_TRUE(onTerms());
    peer.drop();
    ASSERT_TRUE(boxSays("Disconnected by the server."));
    ASSERT_TRUE(sessionEnded());
    EXPECT_FALSE(app->getTermsScreen()->isVisible());
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
    EXPECT_EQ(app->playing, std::set<int>{Client::LOGIN_MUSIC});
}

TEST_F(SessionOnlineTest, ATakeOverWithoutAHeroShowsItsBoxAndLogsOut) {
    logIn("ann", "pw");
    ASSERT_TRUE(onTerms());
    // The peer sends this unasked, and the client answers with its own "seslogout" before the
    // connection ends.
    peer.send("<msg id=\"sesexit\"/>");
    ASSERT_TRUE(boxSays("Disconnected by the server due to another session."));
    ASSERT_TRUE(peer.waitForMessages("seslogout"));
    ASSERT_TRUE(sessionEnded());
    // Checked again after the end, because the end of a session otherwise brings up the general
    // disconnection text.
    EXPECT_EQ(boxText(), "Disconnected by the server due to another session.");
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
}

TEST_F(SessionOnlineTest, ARefusedLogInClosesTheConnectionSoThatTheNextLogInWorks) {
    // The first pass has the log-in refused, the second the creation. The script sets both errors
    // each time, and the request that the pass makes first meets its own.
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "usercreate" : "seslogin");
        peer.changeScript([](auto& s) {
            s.loginError = "No such account.";
            s.createError = "No such account.";
        });
        logIn("ann", "pw", create);
        ASSERT_TRUE(boxSays("No such account."));
        // The session ends by itself, before OK is pressed. A connection still present would make
        // the next log-in do nothing.
        ASSERT_TRUE(sessionEnded());
        EXPECT_TRUE(peer.waitForHangUp());
        EXPECT_EQ(boxText(), "No such account."); // no second box
        pressOkay();
        EXPECT_TRUE(app->getLoginScreen()->isVisible());
        peer.changeScript([](auto& s) {
            s.loginError.reset();
            s.createError.reset();
        });
        logIn("ann", "pw");
        ASSERT_TRUE(onTerms());
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->buttonPressed(ButtonDefines::REJECT_TERMS_BUTTON);
        }
        ASSERT_TRUE(sessionEnded());
        ASSERT_TRUE(peer.waitForHangUp());
    }
}

TEST_F(SessionOnlineTest, AHeroLoadWithoutHeroIsAnUnknownServerError) {
    // Accepted terms and a valid checksum bring the chain straight to the hero load, whose
    // scripted reply has no hero inside.
    peer.changeScript([](auto& s) {
        KeyConfig profile;
        profile.setTermsOfUse(std::string(Client::TERMS_OF_USE));
        XMLTree tree(*profile.toXMLTree());
        Singletons::createChecksum(tree);
        s.profile = tree.toString();
        s.replies["heroload"] = "<msg id=\"heroload\"/>";
    });
    logIn("ann", "pw");
    ASSERT_TRUE(boxSays("Unknown server error!"));
    EXPECT_FALSE(peer.lastMessage("confdatasave")); // a verified profile is not saved back
    // Its OK ends the session; the end shows the usual box, whose OK leads to the login.
    pressOkay();
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(boxSays("Disconnected by the server."));
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
}

TEST_F(SessionOnlineTest, AHeroLoadWithAnEmptyHeroShowsHeroCreation) {
    // The same profile as in the test above, but the peer gives its own reply to the hero load. An
    // empty hero means that none has been created yet, which is no error.
    peer.changeScript([](auto& s) {
        KeyConfig profile;
        profile.setTermsOfUse(std::string(Client::TERMS_OF_USE));
        XMLTree tree(*profile.toXMLTree());
        Singletons::createChecksum(tree);
        s.profile = tree.toString();
    });
    logIn("ann", "pw");
    ASSERT_TRUE(eventually([&] { return app->getHeroScreen()->isVisible(); }));
    EXPECT_EQ(app->playing, std::set<int>{Client::HERO_MUSIC});
}

TEST_F(SessionOnlineTest, ADropAtAnyStepOfTheLogInShowsOneBoxAndEndsTheSession) {
    for (const char* step : {"sesinit", "seslogin", "confdataload", "confdatasave"}) {
        SCOPED_TRACE(step);
        const auto ids = peer.receivedIds();
        // Counted afresh in each pass instead of worked out from the loop: a pass that drops at
        // "sesinit" may already have let a "seslogin" through, so the number of earlier ones is
        // not fixed.
        const auto earlier = std::size_t(std::count(ids.begin(), ids.end(), step));
        logIn("ann", "pw");
        ASSERT_TRUE(peer.waitForMessages(step, earlier + 1));
        peer.drop(); // replies of the earlier steps may still be on their way
        ASSERT_TRUE(boxSays("Disconnected by the server."));
        ASSERT_TRUE(sessionEnded());
        EXPECT_FALSE(app->getTermsScreen()->isVisible());
        pressOkay();
        EXPECT_TRUE(app->getLoginScreen()->isVisible());
        // One OK must be enough; a second report of the same drop would leave a box open here.
        EXPECT_FALSE(app->getMessageBox()->isVisible());
    }
}

TEST_F(SessionOnlineTest, EndingTheApplicationWhileConnectingLeavesNothingRunning) {
    logIn("ann", "pw");
    // Nothing is awaited after the log-in, so destruction can meet the connection at any stage of
    // its opening.
    app.reset(); // at once, while the connection opens
    EXPECT_TRUE(peer.waitForHangUp());
    // And once more while the log-in chain runs.
    start(peer.port());
    const auto ids = peer.receivedIds();
    const auto earlier = std::size_t(std::count(ids.begin(), ids.end(), "sesinit"));
    logIn("ann", "pw");
    ASSERT_TRUE(peer.waitForMessages("sesinit", earlier + 1));
    app.reset();
    EXPECT_TRUE(peer.waitForHangUp());
}

TEST_F(SessionOnlineTest, AConnectionThatCannotOpenShowsItsBox) {
    app.reset();
    // Renews the base state by calling the ClientTest functions directly. This fixture's own
    // SetUp() would start the application on the peer's port again, where a connection succeeds.
    ClientTest::TearDown();
    ClientTest::SetUp();
    start(test::freeLoopbackPort());
    logIn("ann", "pw");
    ASSERT_TRUE(boxSays("Unable to connect to the server."));
    ASSERT_TRUE(sessionEnded());
    // No socket object may remain after the failure, because connect() does nothing while one
    // exists and the player could not try again.
    EXPECT_FALSE(app->getSocket());
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
    EXPECT_TRUE(app->getLoginScreen()->isEnabled());
}

} // namespace
} // namespace quarn
