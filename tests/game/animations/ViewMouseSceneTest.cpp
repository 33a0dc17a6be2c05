/*
 * Plays a fixed script of mouse and key input against the real game view in a small room, and
 * compares a text record of the outcome with a stored reference. Mouse events enter through the
 * surface and keys go straight to the view; drawn frames then carry the clock and the hero's turn
 * forward. After a step the record gathers log lines, cues, the view's notes and the hero's
 * position. Both layouts share one reference, so the same input must mean the same at either
 * scale. A scene is built, then played, then compared.
 */
#include "animations/CastWindowAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/TargetingCursor.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Spells.h"
#include "platform/Clock.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

// An empty lit room; the hero starts in its middle.
const std::vector<std::string> kRoom = {
    "###############", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "###############", //
};

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The real view, which also writes down the mouse events that reached it from the surface.
class MouseSceneView : public GameAnimation {
public:
    using GameAnimation::GameAnimation;
    void handleMouseEvent(MouseEvent& event) override {
        // The note is written before the base class handles the event, so a repeat stands in the
        // record ahead of any move it sets off.
        if (event.getID() == Sequencer::MOUSE_TICKED) {
            notes.push_back("repeat of the held button");
        }
        GameAnimation::handleMouseEvent(event);
    }
    void startMoveAnimation() override {
        notes.push_back("move animation");
        GameAnimation::startMoveAnimation();
    }
    void startCastAnimation() override {
        notes.push_back("cast animation");
        GameAnimation::startCastAnimation();
    }
    std::vector<std::string> notes;
};

class ViewMouseScene : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        // The view is built later from folders under the test's own directory, so the game's
        // folders are linked there first. If the check above fails, SetUp ends before any link is
        // made.
        for (const char* part : {"data", "images", "effects"}) {
            std::filesystem::create_directory_symlink(game / part, dir / part);
        }
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        // The reference holds the outcome of one whole run, so the random sequence has to start at
        // the same point in both tests.
        Random::setSeed(20261219);
        forgetLastSoundVariants();
    }
    void TearDown() override {
        view.reset();
        surface.reset();
        unloadGameFolderPictures();
        // The tile size is static and outlives the fixture; without this the 48 of the high layout
        // would carry over into a later test in the same process.
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    // The tile size comes first, before the surface and the view exist. The view hangs under a
    // visible root, which is how frames and mouse events from the surface reach it, and the hero
    // stands in the level before the view receives that level.
    void build(int tile, int width, int height) {
        ImageDefines::setTileSize(tile);
        surface = std::make_unique<Sequencer>(width, height);
        auto root = std::make_shared<LayerAnimation>(0, 0, width, height, "root");
        root->setVisible(true);
        surface->setRoot(root);
        view = std::make_shared<MouseSceneView>(width, height);
        Singletons::gameAnimation = view;
        root->addChild(view);
        level = test::levelOf(kRoom);
        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(8, 8, 10, 6);
        hero->setLevel(8);
        hero->setLightRadius(5);
        hero->setHealth(hero->getMaxHealth());
        hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
        level->addCreature(hero, 7, 5);
        hero->setArea(level);
        Singletons::player = hero;
        view->setArea(level);
        level->fillShadows(7, 5, 30);
        view->initAnimation();
        view->setVisible(true);
        // One turn is played up to the first prompt, and its log lines, cues and notes are thrown
        // away, so the first recorded step starts empty.
        playTurn();
        combatLog->takePlainLines();
        output->take();
        view->notes.clear();
    }

    // A frame stands for 20 ms, so 50 frames make one second. The clock moves before the drawing,
    // which therefore sees the new time.
    void frame() {
        clock.advance(20);
        surface->drawFrame();
        surface->takeFrame();
    }
    // Two levels must agree: the view's state machine has to be in its input state, and that state
    // itself has to be ready.
    bool waitingForInput() {
        return view->getStateMachine().getState() == view->getWaitForInputState() &&
               view->getWaitForInputState()->getState() == WaitForInputState::READY;
    }
    // At least one frame is drawn, because right after a command the view can still look ready
    // from the turn before. The loop gives up after 400 frames, 8 seconds on the manual clock, and
    // the check below then reports the hang.
    void playTurn() {
        for (int i = 0; i < 400 && !(i > 0 && waitingForInput() && !view->isWaitingForAnimation());
             ++i) {
            frame();
        }
        EXPECT_TRUE(waitingForInput()) << "the turn did not come back to the hero";
    }
    // The pointer as the window hands it on, at a pixel offset from the hero's centre.
    void mouse(int id, int button, int px, int py) {
        MouseEvent event(id, Clock::millis(), 0, surface->getWidth() / 2 + px,
                         surface->getHeight() / 2 + py, 1, false, button);
        surface->dispatchMouseEvent(event);
    }
    // The pixel offset of a cell offset.
    static int cells(int n) { return n * ImageDefines::TILE_WIDTH; }
    // No frame is drawn between press and release, so the clock stands still and the button is not
    // held.
    void click(int button, int dx, int dy) {
        mouse(MouseEvent::MOUSE_PRESSED, button, dx, dy);
        mouse(MouseEvent::MOUSE_RELEASED, button, dx, dy);
    }
    void key(int action) {
        // The key code is looked up from the action, so the script does not depend on which key
        // the action is bound to.
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, keyConfig->getKeyCode(action),
                       KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(event);
    }

    // Runs the command, then the frames it needs (a whole turn, or `frames` frames for a held
    // button), and writes down what came of it.
    void record(const std::string& title, const std::function<void()>& command, int frames = 0,
                bool showDelay = false) {
        // The command may leave notes of its own in view->notes; they are printed under this
        // step's title further down.
        command();
        if (frames > 0) {
            for (int i = 0; i < frames; ++i) {
                frame();
            }
        } else {
            playTurn();
        }
        text += "== " + title + "\n";
        // Taking the log lines and cues empties them, as the clear below does for the notes, so a
        // step does not show what an earlier one left.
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
        text += "hero at " + cell(hero->getX(), hero->getY()) + ", cursor " +
                (view->isCursorVisible() ? "shown" : "hidden") + "\n";
        if (showDelay) {
            text += "repeat delay " + std::to_string(surface->getMouseTickDelay()) + " ms\n";
        }
    }

    void play() {
        // The distance is given in cells, so it is 64 px with tiles of 32 and 96 px with tiles of
        // 48. The holds further down use fixed pixels instead, to get the same repeat delay in
        // both layouts.
        record("left click two cells east", [&] { click(MouseEvent::BUTTON1, cells(2), 0); });
        // 164 px away in either layout: a repeat every 333 - 164 / 2 ms, each step waiting for
        // the hero's turn; the direction keeps to the diagonal between the two slopes.
        record(
            "hold the left button south-west for a second",
            [&] { mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, -100, 130); }, 50, true);
        record(
            "release it",
            [&] { mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, -100, 130); }, 20);
        record(
            "hold the left button on the hero for half a second",
            [&] { mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 0, 0); }, 25, true);
        record(
            "release it", [&] { mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 0, 0); },
            20);
        record(
            "bind electric orb to hotkey 3",
            [&] {
                // The hotkey has to be pressed while the window is open and the spell selected;
                // the second toggle closes the window, so that the next press of the key uses the
                // spell.
                view->toggleCastWindow(true);
                view->getCastWindow()->selectSpell(Spells::ELECTRIC_ORB);
                key(KeyDefines::HOTKEY_3);
                view->toggleCastWindow(true);
            },
            10);
        record(
            "use hotkey 3, cancel with a right click",
            [&] {
                key(KeyDefines::HOTKEY_3);
                click(MouseEvent::BUTTON3, 0, 0);
            },
            5);
        // The hero reaches a cell next to him with his spells.
        record(
            "use hotkey 3, aim with the pointer, confirm with a left click and hold it",
            [&] {
                key(KeyDefines::HOTKEY_3);
                // One cell east and one north of the hero. The cursor's cell is noted before the
                // press, so it precedes the cast in the record. The button then stays down for 40
                // frames, or 800 ms, until the next step releases it.
                mouse(MouseEvent::MOUSE_MOVED, 0, cells(1), cells(-1));
                const auto& aim = view->getTargetingCursor();
                view->notes.push_back("cursor at " +
                                      cell(aim->getAbsoluteX(), aim->getAbsoluteY()));
                mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, cells(1), cells(-1));
            },
            40);
        record(
            "release it",
            [&] { mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, cells(1), cells(-1)); },
            10);
    }

    // A file that cannot be opened gives an empty string, so a lost reference shows up as a failed
    // comparison.
    static std::string readFile(const std::string& name) {
        std::ifstream in(name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void expectText() {
        const std::string reference = std::string(QUARN_TEST_DATA) + "/view-mouse.txt";
        if (std::getenv("QUARN_UPDATE_REFERENCES")) {
            // The unnamed stream is closed at the end of this statement, so the read below sees
            // the new text. In this mode a test compares with what it has just written; only a run
            // without the variable compares the two layouts.
            std::ofstream(reference) << text;
        }
        EXPECT_EQ(text, readFile(reference));
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ManualClock clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<MouseSceneView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::string text;
};

// The window is 960 / 32 = 30 tiles wide and 600 / 32 = 18.75 high. The high layout gives the same
// numbers, 1440 / 48 and 900 / 48, so both show the same part of the room.
TEST_F(ViewMouseScene, PlaysAtTheNormalLayout) {
    build(32, 960, 600);
    play();
    expectText();
}

TEST_F(ViewMouseScene, PlaysTheSameAtTheHighLayout) {
    build(48, 1440, 900);
    play();
    expectText();
}

} // namespace
} // namespace quarn
