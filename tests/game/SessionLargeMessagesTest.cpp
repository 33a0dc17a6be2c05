#include "SessionTestSupport.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "dungeons/Area.h"
#include "net/Protocol.h"
#include "screens/GameScreen.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <iostream>

namespace quarn {
namespace {

using test::acceptedProfile;
using test::LoopbackGameServer;
using test::SessionTest;

// How many coded characters a message takes on the wire, headers not counted.
std::size_t codedLength(const std::string& message) {
    return XMLTree::addEntities(message).size();
}

int areasIn(const std::shared_ptr<XMLNode>& hero) {
    int count = 0;
    for (const auto& child : hero->children()) {
        count += child->getName() == "area";
    }
    return count;
}

class SessionLargeMessagesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        start(peer.port());
    }
    // A living hero at the bottom of a dungeon of generated levels, as its save writes it.
    std::string heroOfLevels(int count) {
        std::lock_guard lock(Sequencer::sceneLock());
        std::vector<std::shared_ptr<Area>> levels;
        for (int i = 0; i < count; ++i) {
            levels.push_back(Area::createArea(2));
            if (i > 0) {
                levels[i - 1]->setNextArea(levels[i]);
                levels[i]->setPrevArea(levels[i - 1]);
            }
        }
        auto hero = std::make_shared<Player>(0);
        hero->setName(std::string("Conan"));
        hero->setIdentifier(std::string("h1d"));
        const auto cell = levels.back()->getRandomNonBlockingLocation();
        levels.back()->addCreature(hero, cell->x, cell->y);
        XMLTree tree(*hero->toXMLTree());
        Singletons::createChecksum(tree);
        for (auto& level : levels) {
            level->setNextArea(nullptr);
            level->setPrevArea(nullptr);
        }
        return tree.toString();
    }

    LoopbackGameServer peer;
};

TEST_F(SessionLargeMessagesTest, AHeroOfAHundredLevelsRoundTripsOnline) {
    const std::string hero = heroOfLevels(100);
    const std::size_t loaded = codedLength("<msg id=\"heroload\">\n" + hero + "</msg>");
    std::cout << "A hero of 100 levels: " << hero.size() << " characters, " << loaded
              << " coded in its heroload reply, message buffer " << Client::MESSAGE_BUFFER_SIZE
              << "\n";
    // The buffer holds it with room to spare for a richer dungeon.
    EXPECT_LT(loaded * 7 / 5, std::size_t(Client::MESSAGE_BUFFER_SIZE));

    peer.changeScript([&](auto& s) {
        s.profile = acceptedProfile();
        s.hero = hero;
    });
    logIn("ann", "pw");
    ASSERT_TRUE(eventually([&] { return app->getGameScreen()->isVisible(); }, 120000));
    {
        std::lock_guard lock(Sequencer::sceneLock());
        ASSERT_TRUE(Singletons::player);
        EXPECT_EQ(Singletons::player->getArea()->countAreas(), 100);
        EXPECT_EQ(Singletons::player->getArea()->getAreaIndex(), 99);
    }
    app->HeroSave(false);
    ASSERT_TRUE(peer.waitForMessages("herosave", 1, 120000));
    const auto saved = peer.lastMessage("herosave")->getChild();
    ASSERT_TRUE(saved);
    XMLTree back(XMLNode::copy(saved));
    EXPECT_TRUE(Singletons::verifyChecksum(back));
    EXPECT_EQ(areasIn(back.getRoot()), 100);
    EXPECT_TRUE(app->hasSession());
}

TEST_F(SessionLargeMessagesTest, AReplyOverTheBufferEndsTheSessionAsALostConnection) {
    peer.changeScript([](auto& s) { s.silent = {"sesinit"}; });
    logIn("ann", "pw");
    ASSERT_TRUE(peer.waitForMessages("sesinit"));
    // One coded character over the buffer; the client would wait for it for ever.
    const std::string head = "<msg id=\"sesinit\" sesid=\"";
    const std::string tail = "\"/>";
    const std::size_t room = std::size_t(Client::MESSAGE_BUFFER_SIZE) - codedLength(head + tail);
    peer.send(head + std::string(room + 1, 'a') + tail);
    // The socket reads a few kilobytes per pause, so the whole buffer takes some 25 s to arrive.
    ASSERT_TRUE(sessionEnded(120000));
    EXPECT_TRUE(peer.waitForHangUp());
    ASSERT_TRUE(boxSays("Disconnected by the server.")) << boxText();
    pressOkay();
    EXPECT_TRUE(app->getLoginScreen()->isVisible());
}

} // namespace
} // namespace quarn
