#pragma once

// The scene of the dungeon view's commands and of the map editor, both driven end to end on an
// offscreen surface through the events the window system hands on. One fixture serves both
// halves: the view's script is in ViewCommandsSceneTest.cpp, the editor's in
// EditorSceneTest.cpp.

#include "game/animations/EditorFixture.h"

#include "animations/GameAnimation.h"
#include "animations/events/MouseInterfaceListener.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/Scroll.h"
#include "gfx/Sequencer.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "support/game/GameTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// The real view, which also writes down the mouse events that reached it from the surface and
// the animations it started.
class CommandSceneView : public GameAnimation {
public:
    using GameAnimation::GameAnimation;
    void handleMouseEvent(MouseEvent& event) override;
    void startMoveAnimation() override;
    void startCastAnimation() override;
    std::vector<std::string> notes;
};

// Writes down every gesture the game windows report, after the view has acted on it.
class WindowEventLog : public MouseInterfaceListener {
public:
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override;
    const Animation* loot = nullptr;
    const Animation* inventory = nullptr;
    const Animation* bar = nullptr;
    const Animation* dialogue = nullptr;
    std::vector<std::string> lines;
};

class ViewCommandsScene : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void frame();

    // ---- the map editor (EditorSceneTest.cpp)
    void build(int tile, int width, int height);
    int px(int x) const;
    int py(int y) const;
    void mouseAt(int id, int button, int x, int y, int modifiers = 0);
    void mouse(int id, int button, int x, int y, int modifiers = 0);
    void drag(int button, int x0, int y0, int x1, int y1, int modifiers = 0);
    void click(int x, int y, int button = MouseEvent::BUTTON1);
    void key(int code, int id = KeyEvent::KEY_PRESSED, int modifiers = 0);
    void pick(int index);
    void panTo(int y);
    std::string paintCheckAndSave();
    void expectStoredMap(const std::string& text);

    // ---- the dungeon view (ViewCommandsSceneTest.cpp)
    void buildView(int tile, int width, int height);
    bool waitingForInput();
    void playTurn();
    // The pointer at a pixel offset from the hero's centre.
    void pointer(int id, int button, int ox, int oy, int modifiers = 0);
    static int cells(int n);
    void clickCell(int button, int ox, int oy, int modifiers = 0);
    void wheelAt(int x);
    // A key as the window system sends it, by its code or by the action bound to it.
    void keyCode(int code, int id = KeyEvent::KEY_PRESSED, int modifiers = 0);
    void action(int action, int id = KeyEvent::KEY_PRESSED, int modifiers = 0);
    // Press on one window point, drag through the middle to another, let go there.
    void dragPoints(int x0, int y0, int x1, int y1);
    int gridX(const ItemArrayAnimation& grid, int cx) const;
    int gridY(const ItemArrayAnimation& grid, int cy) const;
    std::string where(const std::shared_ptr<Item>& item) const;
    void record(const std::string& title, const std::function<void()>& command, int frames = 0,
                bool showDelay = false);
    void play();
    std::shared_ptr<Image> shot();
    void expectText();
    // The spell book's tab, row and selected spell, written down.
    void describeBook();
    // Whether the hotkey bar's slot looks different in the second frame.
    bool slotDrawnAnew(const Image& before, const Image& after, int slot) const;

    ManualClock clock;
    int tw = 32;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<EditorShell> shell;
    std::shared_ptr<EditorAnimation> editor;

    std::shared_ptr<Animation> root;
    std::shared_ptr<CommandSceneView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Creature> merchant;
    std::shared_ptr<Item> dagger, potion, wares, ring, helm, cap;
    std::shared_ptr<Scroll> amnesia;
    WindowEventLog events;
    std::shared_ptr<Image> picture;
    std::shared_ptr<Image> bookPicture;
    std::string transcript;
};

} // namespace quarn::test
