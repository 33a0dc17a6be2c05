#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include "support/game/StoredText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quarn {
namespace {

using test::acceptedProfile;
using test::LoopbackGameServer;
using test::SessionTest;

std::string heroText() {
    Player hero;
    hero.setName("Conan");
    hero.setIdentifier("h1d");
    XMLTree tree(*hero.toXMLTree());
    tree.getRoot()->removeAttribute("health");
    tree.getRoot()->addAttribute("health", "30");
    Singletons::createChecksum(tree);
    return tree.toString();
}

class EndScreensTranscriptOnline : public SessionTest {
protected:
    // Compares the text with the stored file of that name, or writes it anew when asked.
    void expectStored(const std::string& name, const std::string& text) {
        test::expectStoredText(text, name);
    }
    void say(const std::string& text) {
        std::lock_guard lock(Sequencer::sceneLock());
        app->Broadcast(text);
    }
};

// A session in play types a scripted run of console lines; what reached the server is the
// stored transcript: chat coded for the wire, the profile saved by "/search", the map requests
// of "/edit test", and nothing for the commands that stay on this machine or a refused line.
TEST_F(EndScreensTranscriptOnline, ConsoleCommandsChatAndEditTestReachThePeer) {
    ManualClock clock;
    LoopbackGameServer peer;
    peer.changeScript([](auto& s) {
        s.profile = acceptedProfile();
        s.hero = heroText();
    });
    start(peer.port());
    logIn("ann", "pw");
    ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); })) << boxText();
    // Everything the log-in sent has arrived once the peer has a request sent after it.
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->HighscoreList();
    }
    ASSERT_TRUE(peer.waitForMessages("highscorelist"));
    const auto earlier = peer.receivedIds();
    const std::size_t before = earlier.size();
    const auto earlierMaps = std::size_t(std::count(earlier.begin(), earlier.end(), "mapdataload"));

    say("/help");
    say("Hello <all> & welcome");
    clock.advance(1000);
    say("too soon");
    clock.advance(2500);
    say("/Dog");
    say("/dog");
    say("/search 3");
    say("/edit test 20261219T190000M001");
    say("/edit test 2026-12-19");
    clock.advance(2500);
    say("I adore jam");
    say("/edit test ");
    ASSERT_TRUE(peer.waitForMessages("mapdataload", earlierMaps + 2));
    const auto all = peer.received();
    std::string transcript;
    for (auto it = all.begin() + std::ptrdiff_t(before); it != all.end(); ++it) {
        transcript += *it + "\n";
    }
    expectStored("console-online.txt", transcript);
}

} // namespace
} // namespace quarn
