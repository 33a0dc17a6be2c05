#include "SessionTestSupport.h"

#include "platform/Clock.h"
#include "screens/HeroScreen.h"
#include "screens/TermsScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quarn {
namespace {

using test::LoopbackGameServer;
using test::SessionTest;

// The stored transcript of a session; QUARN_WRITE_TRANSCRIPTS=1 writes it anew.
std::string transcriptPath() {
    return std::string(QUARN_TEST_DATA) + "/session-online.txt";
}

class SessionTranscript : public SessionTest {};

TEST_F(SessionTranscript, OnlineAccountCreationTermsAndHeroLoad) {
    ManualClock clock;
    LoopbackGameServer peer;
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
    ASSERT_TRUE(sessionEnded());
    ASSERT_TRUE(peer.waitForHangUp());
    EXPECT_FALSE(app->getMessageBox()->isVisible());

    std::string transcript;
    for (const auto& message : peer.received()) {
        transcript += message + "\n";
    }
    if (std::getenv("QUARN_WRITE_TRANSCRIPTS")) {
        std::ofstream(transcriptPath(), std::ios::binary) << transcript;
    }
    std::ifstream in(transcriptPath(), std::ios::binary);
    std::stringstream stored;
    stored << in.rdbuf();
    EXPECT_EQ(transcript, stored.str());
}

} // namespace
} // namespace quarn
