#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "logic/Actions.h"
#include "platform/Thread.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace quarn {
namespace {

// The render thread draws the level and runs the view's turn loop while this thread, the game's
// other side (a window or the dispatcher), kills, swaps and charms on the same level under the
// scene lock, as every thread but the render thread must. Run under ThreadSanitizer this shows
// that the two meet only through the scene lock and the one-creature-lock-at-a-time rule.
class LevelDrawnWhilePlayed : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        for (const char* part : {"data", "images", "effects"}) {
            std::filesystem::create_directory_symlink(game / part, dir / part);
        }
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        Random::setSeed(20261228);
        ImageDefines::setTileSize(32);
    }
    void TearDown() override {
        if (surface) {
            surface->stopAndJoin();
        }
        view.reset();
        surface.reset();
        unloadGameFolderPictures();
        GameTest::TearDown();
    }

    std::shared_ptr<Creature> named(const char* name, int x, int y) {
        auto c = Creature::createNamedCreature(std::string(name));
        if (c) {
            level->addCreature(c, x, y);
        }
        return c;
    }

    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<GameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(LevelDrawnWhilePlayed, KillsSwapsAndCharmsWhileTheRenderThreadDraws) {
    constexpr int width = 640;
    constexpr int height = 480;
    std::shared_ptr<Creature> friendly;
    {
        std::lock_guard<std::recursive_mutex> scene(Sequencer::sceneLock());
        surface = std::make_unique<Sequencer>(width, height);
        auto root = std::make_shared<LayerAnimation>(0, 0, width, height, "root");
        root->setVisible(true);
        surface->setRoot(root);
        view = std::make_shared<GameAnimation>(width, height);
        Singletons::gameAnimation = view;
        root->addChild(view);
        level = test::levelOf({"##############", //
                               "#............#", //
                               "#............#", //
                               "#............#", //
                               "#............#", //
                               "#............#", //
                               "##############"});
        hero = Player::create();
        hero->setName("Hero");
        hero->setLevel(8);
        hero->setHealth(hero->getMaxHealth());
        Singletons::player = hero;
        level->addCreature(hero, 3, 3);
        hero->setArea(level);
        friendly = named("Giant snail", 4, 3);
        ASSERT_TRUE(friendly);
        hero->addFriend(friendly, false);
        view->setArea(level);
        view->initAnimation();
        view->setVisible(true);
    }
    std::atomic<int> frames{0};
    surface->setFrameReadyHandler([&frames] { ++frames; });
    surface->setSleepTime(1);
    surface->start();

    constexpr int rounds = 12;
    int killed = 0;
    int swaps = 0;
    int charmed = 0;
    for (int round = 0; round < rounds; ++round) {
        const int drawnBefore = frames.load();
        {
            std::lock_guard<std::recursive_mutex> scene(Sequencer::sceneLock());
            // A kill: the victim's death hands the hero the experience and the account its
            // rewards.
            auto rat = named("Giant rat", 8, 1 + round % 5);
            ASSERT_TRUE(rat);
            rat->adjustHealth(-1000, hero->getID());
            killed += rat->isDead() ? 1 : 0;
            Actions::die(level, rat);
            // A swap with the friend beside the hero, who stands east or west of it in turn.
            hero->adjustEnergy(9);
            const int side = friendly->getX() - hero->getX();
            const int heroWas = hero->getX();
            Actions::move(level, hero, side, 0, 0, false);
            swaps += hero->getX() == heroWas + side && friendly->getX() == heroWas ? 1 : 0;
            // A charm: the snake takes the hero for a friend for a while, then forgets it.
            auto snake = named("Snake", 10, 1 + round % 5);
            ASSERT_TRUE(snake);
            snake->getEffects()->addStatusEffect(Effects::CHARMED, 3, 1, hero->getID());
            snake->addFriend(hero, true);
            charmed += snake->isCharmed() && hero->isFriend(snake) ? 1 : 0;
            snake->removeAllFriends(level);
            snake->adjustHealth(-1000, friendly->getID());
            Actions::die(level, snake);
            // The hero enters the level again, which points every creature on it back to it.
            hero->setArea(level);
        }
        // The render thread draws at least one frame of what this round left.
        for (int wait = 0; wait < 2000 && frames.load() < drawnBefore + 2; ++wait) {
            Thread::sleep(1);
        }
        ASSERT_GE(frames.load(), drawnBefore + 2) << "the render thread stopped drawing";
    }
    surface->stopAndJoin();

    EXPECT_EQ(killed, rounds);
    EXPECT_EQ(swaps, rounds);
    EXPECT_EQ(charmed, rounds);
    EXPECT_GT(hero->getExperience(), 0);
    EXPECT_TRUE(hero->isFriend(friendly));
    EXPECT_FALSE(hero->isDead());
}

} // namespace
} // namespace quarn
