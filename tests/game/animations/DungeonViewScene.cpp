#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/ShootAnimation.h"
#include "animations/TargetingCursor.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Door.h"
#include "dungeons/Light.h"
#include "dungeons/Torch.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ReferenceFrame.h"
#include "support/game/StoredText.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::expectFrame;
using test::expectStoredText;
using test::shootNextFrame;
using test::stackFrames;

// The hero's room and the corridor beyond a door (made closed below, on the "'"). "~" the
// overlay's floor, "^" a visible trap; the torch hangs on the north wall above (6, 1), items and
// creatures are placed below.
const std::vector<std::string> kPicture = {
    "####################", //
    "#~~~~.......#......#", //
    "#~~~~.......#......#", //
    "#...........'......#", //
    "#.....^.....#......#", //
    "#...........#......#", //
    "#...........########", //
    "#...........#",        //
    "#############",        //
};

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The real view, drawing everything, that also writes down what the rules asked it to show
// and which input reached its handlers.
class SceneView : public GameAnimation {
public:
    SceneView(int w, int h) : GameAnimation(w, h) {}
    using GameAnimation::showCombatText;
    void showCombatText(const std::string& text, int x, int y, int duration) override {
        notes.push_back("text \"" + text + "\" over " + cell(x, y) + " for " +
                        std::to_string(duration) + " ms");
        GameAnimation::showCombatText(text, x, y, duration);
    }
    using GameAnimation::showEffect;
    void showEffect(int effect, int x, int y, int delay, bool mute) override {
        notes.push_back("effect " + std::to_string(effect) + " on " + cell(x, y) +
                        (mute ? " without sound" : ""));
        GameAnimation::showEffect(effect, x, y, delay, mute);
    }
    void showSpellEffect(int spell, int x, int y, bool alternative) override {
        notes.push_back("spell effect " + std::to_string(spell) + " on " + cell(x, y) +
                        (alternative ? " exploding" : ""));
        GameAnimation::showSpellEffect(spell, x, y, alternative);
    }
    void showBloodSpatter(int x, int y) override {
        notes.push_back("blood spatter on " + cell(x, y));
        GameAnimation::showBloodSpatter(x, y);
    }
    void showTileExplosion(int x, int y, int imageIndex) override {
        notes.push_back("burst " + std::to_string(imageIndex) + " on " + cell(x, y));
        GameAnimation::showTileExplosion(x, y, imageIndex);
    }
    void startMoveAnimation() override {
        notes.push_back("move animation");
        GameAnimation::startMoveAnimation();
    }
    void startThrowAnimation() override {
        notes.push_back("throw animation");
        GameAnimation::startThrowAnimation();
    }
    void startShootAnimation() override {
        notes.push_back("shoot animation");
        GameAnimation::startShootAnimation();
    }
    std::vector<std::string> notes;
};

class DungeonViewScene : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The game folder the build assembled: its lists, pictures and effects.
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        for (const char* part : {"data", "images", "effects"}) {
            std::filesystem::create_directory_symlink(game / part, dir / part);
        }
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        Random::setSeed(20261219);
        forgetLastSoundVariants();
    }
    void TearDown() override {
        view.reset();
        surface.reset();
        unloadGameFolderPictures();
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    void build(int tile, int width, int height) {
        ImageDefines::setTileSize(tile);
        surface = std::make_unique<Sequencer>(width, height);
        auto root = std::make_shared<LayerAnimation>(0, 0, width, height, "root");
        root->setVisible(true);
        surface->setRoot(root);
        view = std::make_shared<SceneView>(width, height);
        Singletons::gameAnimation = view;
        root->addChild(view);

        level = test::levelOf(kPicture);
        level->removeTile(12, 3);
        level->addTile(std::make_shared<Door>(0), 12, 3);
        auto torch = std::make_shared<Torch>(Torch::SOUTH);
        torch->setLightRadius(Torch::LIT_RADIUS);
        level->addTile(torch, 6, 0);
        level->addTile(torch->getLight(), torch->getLight()->getX(), torch->getLight()->getY());
        for (const auto& [name, x, y] :
             {std::tuple{"Arrow", 8, 5}, std::tuple{"Dagger", 9, 5}, std::tuple{"Arrow", 9, 5}}) {
            level->addItem(Item::createItem(name), x, y);
        }
        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(8, 8, 10, 6);
        // Seasoned enough to walk the whole scene through the rat's bites.
        hero->setLevel(8);
        hero->setLightRadius(5);
        hero->setHealth(hero->getMaxHealth());
        if (talents != 0) {
            hero->setTalentKnown(talents, true);
        }
        hero->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Bow"));
        auto quiver = std::dynamic_pointer_cast<Arrow>(Item::createItem("Arrow"));
        ASSERT_TRUE(quiver);
        quiver->setItemCount(10);
        hero->getEquipment()->setItem(Equipment::PRI_OH, quiver);
        level->addCreature(hero, 4, 4);
        hero->setArea(level);
        Singletons::player = hero;
        // A rat and a snail in the hero's room, a wolf, a snake and a spider beyond the door.
        for (const auto& [name, x, y] :
             {std::tuple{"Giant rat", 9, 5}, std::tuple{"Giant snail", 2, 7},
              std::tuple{"Dire wolf", 17, 2}, std::tuple{"Snake", 15, 5},
              std::tuple{"Spider", 17, 5}}) {
            auto c = Creature::createNamedCreature(std::string(name));
            ASSERT_TRUE(c) << name;
            level->addCreature(c, x, y);
            if (std::string(name) == "Giant rat") {
                rat = c;
            }
        }
        view->setArea(level);
        view->initAnimation();
        view->setVisible(true);
        // The wait state takes one frame to ask for the player's command.
        playTurn();
        combatLog->takePlainLines();
        output->take();
        view->notes.clear();
    }

    // One frame of the window, 20 ms after the last.
    void frame() {
        clock.advance(20);
        surface->drawFrame();
        surface->takeFrame();
        const State* now = view->getStateMachine().getState();
        if (now != lastState) {
            lastState = now;
            view->notes.push_back(std::string("turn ") + (now ? now->getName() : "none"));
        }
    }
    // The next frame, copied: the surface hands over the buffer it draws the frame after in.
    std::shared_ptr<Image> shot() { return shootNextFrame(*surface, clock); }
    bool waitingForInput() {
        return view->getStateMachine().getState() == view->getWaitForInputState() &&
               view->getWaitForInputState()->getState() == WaitForInputState::READY;
    }
    // Frames until the hero may act again; each turn is bounded.
    void playTurn(const std::function<void()>& during = {}) {
        for (int i = 0; i < 400 && !(i > 0 && waitingForInput() && !view->isWaitingForAnimation());
             ++i) {
            frame();
            if (during) {
                during();
            }
        }
        EXPECT_TRUE(waitingForInput()) << "the turn did not come back to the hero";
    }

    // Runs one command and writes down everything it caused.
    void record(const std::string& title, const std::function<void()>& command,
                const std::function<void()>& during = {}) {
        command();
        playTurn(during);
        text += "== " + title + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        for (const auto& note : view->notes) {
            text += "view: " + note + "\n";
        }
        view->notes.clear();
        text += "hero at " + cell(hero->getX(), hero->getY()) + ", health " +
                std::to_string(hero->getHealth()) + "\n";
    }

    // A key of the player's bindings, pressed (and released), as the window hands it on.
    void key(int id, int action) {
        KeyEvent event(id, 0, 0, keyConfig->getKeyCode(action), KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(event);
    }
    void press(int action) {
        key(KeyEvent::KEY_PRESSED, action);
        key(KeyEvent::KEY_RELEASED, action);
    }
    void pressCode(int code) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(event);
    }

    // The scene, with two frames kept: arrows in flight and the zoomed view at the end.
    std::shared_ptr<Image> play() {
        record("step east", [&] { press(KeyDefines::MOVE_E); });
        record("rest", [&] { press(KeyDefines::REST); });
        record("search", [&] { press(KeyDefines::SEARCH); });
        std::shared_ptr<Image> inFlight;
        bool keyPressed = false;
        record(
            "shoot at the nearest foe",
            [&] {
                press(KeyDefines::ATTACK);
                press(KeyDefines::ENTER);
                inFlight = shot();
            },
            [&] {
                // A key pressed while a creature's animation plays is held for the hero's turn.
                if (!keyPressed && view->isWaitingForAnimation() &&
                    view->getStateMachine().getState() == view->getCreatureLoopState()) {
                    keyPressed = true;
                    view->notes.push_back("east pressed during a creature's animation");
                    press(KeyDefines::MOVE_E);
                }
            });
        record("step north-east", [&] { press(KeyDefines::MOVE_NE); });
        // On to the door, which is east of the hero's row 3.
        for (int i = 0; i < 8 && hero->getX() < 11; ++i) {
            record("step east", [&] { press(KeyDefines::MOVE_E); });
        }
        record("use the door", [&] {
            key(KeyEvent::KEY_PRESSED, KeyDefines::CTRL);
            press(KeyDefines::MOVE_E);
            key(KeyEvent::KEY_RELEASED, KeyDefines::CTRL);
        });
        record("look one cell west", [&] {
            press(KeyDefines::LOOK);
            press(KeyDefines::MOVE_W);
            press(KeyDefines::ENTER);
        });
        record("jump south", [&] {
            press(KeyDefines::JUMP);
            press(KeyDefines::MOVE_S);
        });
        key(KeyEvent::KEY_PRESSED, KeyDefines::CTRL);
        for (int i = 0; i < 4; ++i) {
            pressCode(KeyEvent::VK_ADD);
        }
        key(KeyEvent::KEY_RELEASED, KeyDefines::CTRL);
        text += "== zoom in four times\nscale " + std::to_string(view->getScaleX()) + "\n";
        frame();
        auto zoomed = shot();
        return stackFrames({inFlight, zoomed});
    }

    // Quick Shot from the talent list: the step east is free, the shooting cursor opens at once
    // on the nearest creature in reach, Enter shoots; then plain shots until the rat is dead.
    // Returns the frame with the cursor open after the step.
    std::shared_ptr<Image> playQuickShot() {
        record("open the talent list and use quick shot", [&] {
            press(KeyDefines::EXERT);
            press(KeyDefines::ENTER);
        });
        record("step east", [&] { press(KeyDefines::MOVE_E); });
        text += std::string("cursor ") + (view->isCursorVisible() ? "shown" : "hidden") + " on " +
                cell(view->getTargetingCursor()->getAbsoluteX(),
                     view->getTargetingCursor()->getAbsoluteY()) +
                "\n";
        auto aimed = shot();
        record("shoot", [&] { press(KeyDefines::ENTER); });
        for (int i = 0; i < 6 && !rat->isDead(); ++i) {
            record("shoot again", [&] {
                press(KeyDefines::ATTACK);
                press(KeyDefines::ENTER);
            });
        }
        text += std::string("the rat is ") + (rat->isDead() ? "dead" : "alive") + "\n";
        return aimed;
    }

    void expectText() { expectStoredText(text, "dungeon-view.txt"); }

    ManualClock clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<SceneView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Creature> rat;
    const State* lastState = nullptr;
    // The talents the hero knows from the start.
    int talents = 0;
    std::string text;
};

TEST_F(DungeonViewScene, PlaysAtTheNormalLayout) {
    build(32, 960, 600);
    auto frames = play();
    expectText();
    expectFrame(*frames, "dungeon-view-32.png");
}

TEST_F(DungeonViewScene, QuickShotShootsAfterTheFreeStepAndTheKillIsTold) {
    talents = Talents::QUICK_SHOT;
    build(32, 960, 600);
    auto aimed = playQuickShot();
    expectStoredText(text, "dungeon-view-quick-shot.txt");
    expectFrame(*aimed, "dungeon-view-quick-shot-32.png");
}

TEST_F(DungeonViewScene, PlaysTheSameAtTheHighLayout) {
    build(48, 1440, 900);
    auto frames = play();
    expectText();
    expectFrame(*frames, "dungeon-view-48.png");
}

} // namespace
} // namespace quarn
