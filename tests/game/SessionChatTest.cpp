/*
 * Plays a logged-in client against a loopback game server and checks what crosses the line for
 * chat, map transfers and high scores. The fixture brings the peer's hero into play; each test
 * then acts on the application under the scene lock and looks at the messages the peer received,
 * the combat log or the stored files. Messages arrive in the order they were sent, so a later one
 * that has arrived proves that an earlier one was held back and is not just late.
 */
#include "SessionTestSupport.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "screens/HighscoreScreen.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::acceptedProfile;
using test::SessionTest;
using Texts = std::vector<std::optional<std::string>>;

std::string heroText(const std::string& name) {
    Player hero;
    hero.setName(name);
    hero.setIdentifier("h1d");
    XMLTree tree(*hero.toXMLTree());
    tree.getRoot()->removeAttribute("health");
    tree.getRoot()->addAttribute("health", "30");
    // The checksum is made last, because it has to match the tree with the changed health.
    Singletons::createChecksum(tree);
    return tree.toString();
}

// A hero of the peer's in play, and the console's text handed to the application as the screen
// flow does.
class SessionChatTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The script has to be in place before the log-in, which fetches the profile and the hero.
        peer.changeScript([](auto& s) {
            s.profile = acceptedProfile();
            s.hero = heroText("Conan");
        });
        start(peer.port());
        logIn("ann", "pw");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // hero in play.
        ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); }));
    }
    void say(const std::string& text) {
        // Held for this call only, so that the waits that follow leave the scene free to move on.
        std::lock_guard lock(Sequencer::sceneLock());
        app->Broadcast(text);
    }
    // The attribute of every message with the id that the peer received, in order.
    Texts attributeOf(const std::string& id, const std::string& name) {
        // A message without the attribute still adds an entry, nullopt, so the size of the result
        // counts the messages with that id.
        Texts values;
        for (const auto& text : peer.received()) {
            XMLTree tree(text);
            if (tree.getRoot() && tree.getRoot()->getAttribute("id") == id) {
                values.push_back(tree.getRoot()->getAttribute(name));
            }
        }
        return values;
    }
    // The map requests the peer has had so far, after one of the test's own went through (the
    // messages keep their order on the line, so every earlier request has arrived).
    std::size_t mapRequestsSoFar() {
        const auto marked = [&] {
            const auto ids = attributeOf("mapdataload", "mapid");
            return std::size_t(std::count(ids.begin(), ids.end(), std::optional<std::string>("0")));
        };
        // Markers of earlier calls stay in the peer's list, so the wait is for one more than now,
        // not for the first.
        const std::size_t markers = marked();
        {
            std::lock_guard lock(Sequencer::sceneLock());
            app->MapDataLoad(std::string("0"));
        }
        EXPECT_TRUE(eventually([&] { return marked() > markers; }));
        // The marker itself is counted, so the result is also the index of the next request in the
        // list.
        return attributeOf("mapdataload", "mapid").size();
    }
    bool logShows(const std::string& line) {
        return eventually([&] {
            const auto lines = Singletons::combatLog->getLines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }

    // The waits between chat lines and between high score requests are measured on this clock, so
    // the tests advance it instead of sleeping.
    ManualClock clock;
    test::LoopbackGameServer peer;
};

TEST_F(SessionChatTest, ChatTravelsCodedAndComesBackUnchanged) {
    // The text holds an entity already: coded once, "&amp;" becomes "&amp;amp;", and one decoding
    // too many would turn it into a bare "&".
    const std::string text = "a < b & \"c\" &amp; d";
    say(text);
    ASSERT_TRUE(peer.waitForMessages("broadcast"));
    const auto sent = peer.lastMessage("broadcast");
    // The peer's reader decodes the element once; the value is the text coded once more.
    ASSERT_TRUE(sent->getAttribute("message"));
    EXPECT_EQ(XMLTree::parseEntities(*sent->getAttribute("message")), text);
    EXPECT_EQ(sent->getAttribute("language"), std::string("0"));
    EXPECT_EQ(sent->getAttribute("level"), std::string("1"));
    // A hero without a title sends no such attribute, not an empty one.
    EXPECT_FALSE(sent->getAttribute("title"));

    // The relay hands it on as it came.
    peer.send("<msg id=\"broadcast\" message=\"" +
              XMLTree::addEntities(*sent->getAttribute("message")) + "\" source=\"Bob\"/>");
    EXPECT_TRUE(logShows("$3Bob:$7 " + text));
}

TEST_F(SessionChatTest, ChatWaitsTwoSecondsBetweenLines) {
    say("one");
    clock.advance(1500);
    say("two");
    clock.advance(1000);
    // This is 2500 ms after "one" but only 1000 ms after the refused "two", so a refused line does
    // not start the wait again.
    say("three");
    ASSERT_TRUE(peer.waitForMessages("broadcast", 2));
    EXPECT_EQ(attributeOf("broadcast", "message"), (Texts{"one", "three"}));
    std::lock_guard lock(Sequencer::sceneLock());
    const auto lines = Singletons::combatLog->getLines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "$5Server:$1 You have to wait two seconds before sending another message."),
        1);
}

TEST_F(SessionChatTest, OnlyTheCommandsStayOnThisMachine) {
    // Commands match by exact case and without a trailing blank, so "/Dog" and "/dog " go out as
    // chat, as do unknown words. "/editx" stays here although no blank follows "/edit".
    for (const std::string text : {"/dog", "/Dog", "/dog ", "/score", "/nosuchword", "/search",
                                   "/help", "I adore jam", "/editx", "end"}) {
        // Longer than the two-second wait, so a line missing at the peer was taken as a command
        // and not refused for coming too soon.
        clock.advance(2500);
        say(text);
    }
    ASSERT_TRUE(eventually([&] {
        const auto sent = attributeOf("broadcast", "message");
        return !sent.empty() && sent.back() == std::string("end");
    }));
    EXPECT_EQ(attributeOf("broadcast", "message"),
              (Texts{"/Dog", "/dog ", "/nosuchword", "/search", "I adore jam", "end"}));
}

TEST_F(SessionChatTest, MapRequestsCarryOnlyWellFormedIds) {
    const std::size_t asked = mapRequestsSoFar();
    // The id with an X for the T and the one with dashes are dropped; the empty and the short one
    // are still sent. The clock stands still here, as commands are not held to the chat wait.
    for (const std::string id : {"20261219T190000M001", "20261219X190000M001",
                                 "2026-12-19T190000M001", "", "20261219T1900"}) {
        say("/edit test " + id);
    }
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::DOWNLOAD_MAP_BUTTON); // a random map, the last one
    }
    // Three of the five ids pass, and the random map makes four.
    ASSERT_TRUE(peer.waitForMessages("mapdataload", asked + 4));
    const auto ids = attributeOf("mapdataload", "mapid");
    // Skips the requests made before the test's own. The random map carries no mapid at all,
    // unlike the empty id.
    EXPECT_EQ(Texts(ids.begin() + std::ptrdiff_t(asked), ids.end()),
              (Texts{"20261219T190000M001", "", "20261219T1900", std::nullopt}));
}

TEST_F(SessionChatTest, AHeroUploadsOneMapEvenWhenTheFirstIsRefused) {
    XMLTree map(XMLNode::create("map"));
    map.getRoot()->addAttribute("width", "31");
    ASSERT_TRUE(Singletons::writeData("maps/20261219T190000M001.qhm", map));
    // Whether or not the map is sent, the load request behind it is, so its arrival shows that the
    // upload has been decided. Each call adds one to the expected count of requests.
    const auto upload = [&] {
        std::lock_guard lock(Sequencer::sceneLock());
        app->MapDataSave(std::string("maps/20261219T190000M001.qhm"));
        app->MapDataLoad(std::nullopt); // a marker behind it
    };
    peer.changeScript([](auto& s) {
        s.replies["mapdatasave"] = R"(<msg id="mapdatasave" error="Map uploads are closed."/>)";
    });
    {
        std::lock_guard lock(Sequencer::sceneLock());
        // Levels 10 and 11 are the two sides of the limit.
        Singletons::player->setLevel(10);
    }
    const std::size_t asked = mapRequestsSoFar();
    upload();
    ASSERT_TRUE(peer.waitForMessages("mapdataload", asked + 1));
    EXPECT_FALSE(peer.lastMessage("mapdatasave")) << "level 10 uploads nothing";

    {
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::player->setLevel(11);
    }
    upload();
    ASSERT_TRUE(peer.waitForMessages("mapdataload", asked + 2));
    ASSERT_TRUE(peer.lastMessage("mapdatasave"));
    XMLTree body(peer.lastMessage("mapdatasave")->getChild());
    EXPECT_TRUE(Singletons::verifyChecksum(body)) << "the map travels with its checksum";
    EXPECT_TRUE(boxSays("Map uploads are closed."));
    pressOkay();

    upload();
    ASSERT_TRUE(peer.waitForMessages("mapdataload", asked + 3));
    EXPECT_EQ(attributeOf("mapdatasave", "id").size(), 1u) << "the refusal used the upload up";
    std::lock_guard lock(Sequencer::sceneLock());
    // The statistic counts the map sent, although the server refused it.
    EXPECT_EQ(Singletons::player->getStatistic(Statistics::MAPS_UPLOADED), 1);
}

TEST_F(SessionChatTest, AMapFromTheServerBecomesTheNextLevel) {
    XMLTree map(XMLNode::create("map"));
    map.getRoot()->addAttribute("width", "31");
    Singletons::createChecksum(map);
    // Added after the checksum, which does not cover it: the client has to take the name off again
    // before the stored map verifies.
    map.getRoot()->addAttribute("file", "20261219T190000M002.qhm");
    peer.send("<msg id=\"mapdataload\">" + map.toString() + "</msg>");
    ASSERT_TRUE(eventually([&] {
        return Singletons::player->getNextArea() == std::string("20261219T190000M002.qhm");
    }));
    // Read as soon as the next area is set, so the client must have written the file before that.
    XMLTree stored(file("maps/20261219T190000M002.qhm"));
    EXPECT_TRUE(Singletons::verifyChecksum(stored));
    EXPECT_FALSE(stored.getRoot()->getAttribute("file"));
}

TEST_F(SessionChatTest, HighscoresAreAskedForOnceInTenSeconds) {
    peer.changeScript([](auto& s) {
        s.replies["highscorelist"] = R"(<msg id="highscorelist"><list>)"
                                     R"(<e name="Ann" value="7" female="true" level20="false"/>)"
                                     R"(</list></msg>)";
    });
    const auto open = [&] {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::HIGHSCORES_BUTTON);
    };
    const auto back = [&] {
        std::lock_guard lock(Sequencer::sceneLock());
        app->buttonPressed(ButtonDefines::MENU_BUTTON);
    };
    open();
    ASSERT_TRUE(peer.waitForMessages("highscorelist"));
    // The wait counts from a list that has arrived, so the clock may not move before this one is
    // in.
    ASSERT_TRUE(eventually([&] { return app->getHighscoreScreen()->getUpdateTime() > 0; }));
    back();
    clock.advance(5000);
    open();
    back();
    // Makes 10001 ms since the list came, just past the limit. The opening at 5000 ms asked for
    // nothing and did not put the next request off.
    clock.advance(5001);
    open();
    ASSERT_TRUE(peer.waitForMessages("highscorelist", 2));
    EXPECT_EQ(attributeOf("highscorelist", "id").size(), 2u);
}

} // namespace
} // namespace quarn
