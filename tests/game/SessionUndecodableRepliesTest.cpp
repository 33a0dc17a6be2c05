#include "SessionTestSupport.h"

#include "screens/GameScreen.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::acceptedProfile;
using test::LoopbackGameServer;
using test::SessionTest;

// Coded bytes framed as they are, in chunks of 126 behind their headers: the peer's own send
// would code them once more.
std::string framed(const std::string& coded) {
    std::string bytes;
    for (std::size_t at = 0; at < coded.size(); at += 126) {
        const std::size_t n = std::min<std::size_t>(126, coded.size() - at);
        bytes += static_cast<char>(at + n == coded.size() ? n : 127);
        bytes.append(coded, at, n);
    }
    return bytes;
}

// Two well-framed replies the client cannot decode.
struct Undecodable {
    const char* what;
    std::string (*coded)(const std::string& id);
};
const Undecodable UNDECODABLE[] = {
    {"a reference past every code point",
     [](const std::string& id) {
         return XMLTree::addEntities("<msg id=\"" + id + "\" sesid=\"") + "&#2147483648;" +
                XMLTree::addEntities("\"/>");
     }},
    {"a frame that is no message",
     [](const std::string& id) { return XMLTree::addEntities("<hello id=\"" + id + "\"/>"); }},
};

class SessionUndecodableRepliesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        start(peer.port());
    }

    LoopbackGameServer peer;
};

TEST_F(SessionUndecodableRepliesTest, EveryAwaitedReplyThatCannotBeDecodedEndsTheSession) {
    // Each request the client waits on, asked in its place in the session.
    const struct {
        const char* id;
        bool newAccount;
        bool inPlay; // asked from the game, once the hero has entered it
    } requests[] = {
        {"sesinit", false, false},      {"seslogin", false, false}, {"usercreate", true, false},
        {"confdataload", false, false}, {"heroload", false, false}, {"herosave", false, true},
    };
    for (const auto& request : requests) {
        for (const Undecodable& reply : UNDECODABLE) {
            SCOPED_TRACE(std::string(request.id) + ", " + reply.what);
            const auto ids = peer.receivedIds();
            const auto earlier = std::size_t(std::count(ids.begin(), ids.end(), request.id));
            peer.changeScript([&](auto& s) {
                s.silent = {request.id};
                s.profile = acceptedProfile();
                s.hero = test::stampedHero("Conan");
            });
            logIn("ann", "pw", request.newAccount);
            if (request.inPlay) {
                ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); }, 60000));
                app->HeroSave(false);
            }
            ASSERT_TRUE(peer.waitForMessages(request.id, earlier + 1, 20000));
            peer.sendRaw(framed(reply.coded(request.id)));

            // As for a reply over the buffer: the answer will never come, the line is lost.
            ASSERT_TRUE(sessionEnded()) << "the client still waits";
            EXPECT_TRUE(peer.waitForHangUp());
            ASSERT_TRUE(boxSays("Disconnected by the server.")) << boxText();
            {
                std::lock_guard lock(Sequencer::sceneLock());
                pressOkay();
                EXPECT_TRUE(app->getLoginScreen()->isVisible());
                EXPECT_TRUE(app->getLoginScreen()->isEnabled());
            }
        }
    }
}

} // namespace
} // namespace quarn
