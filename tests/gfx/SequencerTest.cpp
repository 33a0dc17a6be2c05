/*
 * Checks how a Sequencer draws a node tree, routes mouse, key and focus events, swaps cursors and
 * decides when a frame is needed. Most tests call drawFrame and the dispatch methods directly on a
 * Scene, whose nodes write what reaches them to a shared log, so the order of calls can be
 * compared as text. A ManualClock makes time-dependent results exact. The tests that start the
 * render loop run it on a second thread and use the scene lock and atomic counters to work with
 * it.
 */
#include "gfx/Sequencer.h"

#include "GfxTestSupport.h"
#include "gfx/ImageManager.h"
#include "gfx/mutators/LocationKeyFrame.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace quarn {
namespace {

using test::makeNode;
using test::RecordingNode;

// The event carries the current clock time, so under a ManualClock a press is stamped with the
// time the test has set.
MouseEvent mouse(int id, int x, int y, int button = MouseEvent::NOBUTTON) {
    return MouseEvent(id, Clock::millis(), 0, x, y, 1, false, button);
}

// A surface with a 200 x 200 root that receives no input itself.
struct Scene {
    Scene() : surface(200, 200) {
        root = makeNode("root", &log, 0, 0, 200, 200);
        surface.setRoot(root);
    }
    // Coordinates are relative to the parent, and no parent means the root. Children are appended,
    // so a later node is drawn over an earlier one and wins the hit test. Nodes are clickable but
    // not enabled, which matters to the cursor tests.
    std::shared_ptr<RecordingNode> add(const std::string& name, int x, int y, int w, int h,
                                       const std::shared_ptr<Animation>& parent = nullptr) {
        auto n = makeNode(name, &log, x, y, w, h);
        n->setClickable(true);
        (parent ? parent : std::static_pointer_cast<Animation>(root))->addChild(n);
        return n;
    }
    // Declared first, so the log exists before the root gets its address and outlives both the
    // surface and the root.
    std::vector<std::string> log;
    Sequencer surface;
    std::shared_ptr<RecordingNode> root;
};

TEST(SequencerTest, WalkDrawsInOrderAndSkipsInvisibleSubtrees) {
    Scene s;
    auto a = s.add("a", 0, 0, 10, 10);
    s.add("a1", 0, 0, 10, 10, a);
    auto hidden = s.add("h", 0, 0, 10, 10);
    auto h1 = s.add("h1", 0, 0, 10, 10, hidden);
    s.add("b", 0, 0, 10, 10);
    auto empty = s.add("e", 0, 0, 0, 10);
    s.add("e1", 0, 0, 10, 10, empty);
    hidden->setVisible(false);

    ManualClock clock;
    LocationMutator m(h1.get(), nullptr);
    m.addKeyFrame(LocationKeyFrame(100, 0, 0, 100, 0));
    m.start();
    // Halfway through its 100 ms the slide would have put h1 at x 50 if it had ticked.
    clock.advance(50);
    s.surface.drawFrame();
    // A node without area is not drawn, but its children are.
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"draw root", "draw a", "draw a1", "draw b", "draw e1"}));
    EXPECT_EQ(h1->getX(), 0); // mutators under an invisible parent do not tick
}

TEST(SequencerTest, ContextsCarryTranslationPivotRotationScaleAndOpacity) {
    Scene s;
    auto parent = s.add("p", 10, 20, 40, 40);
    parent->setOpacity(0.5);
    auto child = s.add("c", 5, 5, 20, 10, parent);
    child->setAngle(90);
    child->setPivot(0.5);
    child->setScale(2);
    child->setOpacity(0.5);
    s.surface.drawFrame();

    // The parent only shifts, so its origin is its own position. Opacities multiply on the way
    // down: 0.5 times 0.5 gives 0.25 for the child.
    Graphics::Transform p = parent->lastTransform;
    EXPECT_DOUBLE_EQ(p.x0, 10);
    EXPECT_DOUBLE_EQ(p.y0, 20);
    EXPECT_DOUBLE_EQ(parent->lastAlpha, 0.5);
    EXPECT_DOUBLE_EQ(child->lastAlpha, 0.25);
    // The child's centre (10,5 in its frame) stays where the pivot puts it: 10+5+10, 20+5+5.
    Graphics::Transform t = child->lastTransform;
    // Applies the matrix as drawing does. For the child x becomes 35 - 2y and y becomes 10 + 2x,
    // which takes the centre (10,5) to (25,30).
    auto map = [&t](double x, double y) {
        return std::pair<double, double>(t.xx * x + t.xy * y + t.x0, t.yx * x + t.yy * y + t.y0);
    };
    auto centre = map(10, 5);
    EXPECT_NEAR(centre.first, 25, 1e-9);
    EXPECT_NEAR(centre.second, 30, 1e-9);
    // Its top-left corner, 10 left and 5 up of the centre, doubled and turned a quarter
    // clockwise: 10 right and 20 up of the centre.
    auto corner = map(0, 0);
    EXPECT_NEAR(corner.first, 25 + 10, 1e-9);
    EXPECT_NEAR(corner.second, 30 - 20, 1e-9);
}

TEST(SequencerTest, FramePixelsShowFillTreeAndCursorInOrder) {
    Scene s;
    s.surface.setFillColor(Color(0, 0, 255));
    auto red = s.add("r", 10, 10, 20, 20);
    // The callback draws in the node's own frame, so its square covers 10 to 29 on the surface in
    // both directions.
    red->onUpdate = [](Graphics& g) {
        g.setColor(Color(255, 0, 0));
        g.fillRect(0, 0, 20, 20);
    };
    auto cursorImage = test::solid(4, 4, 0xFF00FF00);
    auto cursor = std::make_shared<MouseCursor>(cursorImage, 0, 0);
    s.surface.setDefaultCursor(cursor);
    // With an image cursor set, the system's pointer has to be hidden or both would show.
    EXPECT_TRUE(s.surface.isSystemCursorBlank());
    s.surface.drawFrame();
    auto frame = s.surface.takeFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(s.surface.takeFrame()); // handed over once
    EXPECT_EQ(frame->getRGB(0, 0), 0xFF0000FFu);
    EXPECT_EQ(frame->getRGB(15, 15), 0xFFFF0000u);
    EXPECT_EQ(frame->getRGB(12, 12), 0xFFFF0000u); // no cursor until the pointer moves

    // The pointer position places the 4 x 4 cursor, which then covers 12 to 15 and leaves (16,16)
    // red. The change shows only in a newly drawn frame.
    MouseEvent move = mouse(MouseEvent::MOUSE_MOVED, 12, 12);
    s.surface.dispatchMouseEvent(move);
    s.surface.drawFrame();
    frame = s.surface.takeFrame();
    EXPECT_EQ(frame->getRGB(12, 12), 0xFF00FF00u); // the cursor lies on top
    EXPECT_EQ(frame->getRGB(16, 16), 0xFFFF0000u);
}

TEST(SequencerTest, HitTestTakesTheLastCandidateAndIgnoresRotationAndScale) {
    Scene s;
    // Bounds include their far edge: a reaches from 0 to 100 and from 0 to 50, so x 100 still
    // belongs to it, while y 51 is outside.
    auto a = s.add("a", 0, 0, 100, 50);
    auto b = s.add("b", 100, 0, 100, 50);
    EXPECT_EQ(s.surface.hitTest(100, 10), b); // both contain x 100; b is later
    // Swapping makes a the later child, and the same point now finds it.
    s.root->swapChildren(a, b);
    EXPECT_EQ(s.surface.hitTest(100, 10), a);
    EXPECT_EQ(s.surface.hitTest(50, 51), nullptr);

    // Angle and scale change where the child is drawn, but the hit test adds up plain offsets: 0 +
    // 80 and 100 + 80. Being neither clickable nor a target itself, the parent still lets its
    // child be found.
    auto turned = s.add("t", 0, 100, 100, 100);
    turned->setClickable(false);
    turned->setAngle(45);
    turned->setScale(0.1);
    auto inside = s.add("i", 80, 80, 10, 10, turned); // absolute 80..90, 180..190
    EXPECT_EQ(s.surface.hitTest(85, 185), inside);

    // Added after the other nodes, so x would win at (85,185) if its parent were visible.
    auto hiddenParent = s.add("hp", 0, 0, 200, 200);
    hiddenParent->setClickable(false);
    hiddenParent->setVisible(false);
    s.add("x", 0, 0, 200, 200, hiddenParent);
    EXPECT_EQ(s.surface.hitTest(85, 185), inside); // nothing under an invisible parent

    // Being focusable is enough to be hit, even if the node is neither clickable nor enabled.
    auto disabledFocusable = s.add("d", 150, 150, 10, 10);
    disabledFocusable->setClickable(false);
    disabledFocusable->setFocusable(true);
    EXPECT_EQ(s.surface.hitTest(155, 155), disabledFocusable);
}

TEST(SequencerTest, PressMovesFocusAfterThePressAndReleaseFallsBackToTheOwner) {
    Scene s;
    auto a = s.add("a", 0, 0, 50, 50);
    auto b = s.add("b", 100, 100, 50, 50);
    a->setFocusable(true);
    b->setFocusable(true);
    // Gives a the focus first, so that the press below has an owner to take it from. The log is
    // then cleared to hold only what the press causes.
    s.surface.requestFocus(a);
    s.log.clear();

    MouseEvent press = mouse(MouseEvent::MOUSE_PRESSED, 110, 120, MouseEvent::BUTTON1);
    s.surface.dispatchMouseEvent(press);
    // The node sees the press before any focus moves; then the old owner hears of its loss (1005)
    // and the new one of its gain (1004). The press arrives in b's frame: 110 - 100 and 120 - 100.
    EXPECT_EQ(s.log, (std::vector<std::string>{"b mouse 501", "a focus 1005", "b focus 1004"}));
    EXPECT_EQ(b->lastMouse.x, 10);
    EXPECT_EQ(b->lastMouse.y, 20);
    EXPECT_EQ(s.surface.getFocusOwner(), b);

    s.log.clear();
    // The point (60,70) lies in neither node, so the release goes to the focus owner. Its
    // coordinates are still relative to b and turn negative: 60 - 100 gives -40.
    MouseEvent release = mouse(MouseEvent::MOUSE_RELEASED, 60, 70, MouseEvent::BUTTON1);
    s.surface.dispatchMouseEvent(release);
    EXPECT_EQ(s.log, (std::vector<std::string>{"b mouse 502"}));
    EXPECT_EQ(b->lastMouse.x, -40);
    EXPECT_EQ(b->lastMouse.y, -30);

    // A clickable, not focusable node takes the press but not the focus.
    auto c = s.add("c", 0, 150, 20, 20);
    s.log.clear();
    MouseEvent pressC = mouse(MouseEvent::MOUSE_PRESSED, 5, 155, MouseEvent::BUTTON1);
    s.surface.dispatchMouseEvent(pressC);
    EXPECT_EQ(s.log, (std::vector<std::string>{"c mouse 501"}));
    EXPECT_EQ(s.surface.getFocusOwner(), b);

    // Keys go to the focus owner only.
    s.log.clear();
    KeyEvent key(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_A, U'a');
    s.surface.dispatchKeyEvent(key);
    EXPECT_EQ(s.log, (std::vector<std::string>{"b key 401"}));
    // Without an owner a key has no receiver and is dropped.
    s.surface.requestFocus(nullptr);
    s.log.clear();
    s.surface.dispatchKeyEvent(key);
    EXPECT_TRUE(s.log.empty());
}

TEST(SequencerTest, RequestFocusNotifiesEvenTheSameNodeAndHonoursTheRedirect) {
    Scene s;
    auto a = s.add("a", 0, 0, 10, 10);
    auto b = s.add("b", 0, 0, 10, 10);
    s.surface.requestFocus(a);
    s.log.clear();
    // Asking for the focus again is not skipped: the owner loses it and gains it back.
    s.surface.requestFocus(a);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a focus 1005", "a focus 1004"}));

    s.log.clear();
    // The redirect takes effect inside the next request. Node a first loses and regains the focus
    // as before, then loses it at once to b. Node b becomes the owner without a gained event of
    // its own, which is why the log has no line for it.
    s.surface.forwardFocusTo(b);
    s.surface.requestFocus(a);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a focus 1005", "a focus 1004", "a focus 1005"}));
    EXPECT_EQ(s.surface.getFocusOwner(), b);

    s.log.clear();
    // A focus event given to the surface itself is passed on to the current owner, here b.
    FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
    s.surface.dispatchFocusEvent(lost);
    EXPECT_EQ(s.log, (std::vector<std::string>{"b focus 1005"}));
}

TEST(SequencerTest, MovingBetweenNodesDeliversMoveEnteredThenExited) {
    Scene s;
    auto a = s.add("a", 0, 0, 50, 50);
    auto b = s.add("b", 100, 0, 50, 50);
    MouseEvent toA = mouse(MouseEvent::MOUSE_MOVED, 10, 10);
    s.surface.dispatchMouseEvent(toA);
    s.log.clear();
    MouseEvent toB = mouse(MouseEvent::MOUSE_MOVED, 120, 30);
    s.surface.dispatchMouseEvent(toB);
    // The order is fixed: moved (503) and entered (504) go to the new node before the old one gets
    // exited (505). All come from one event, shifted once into b's frame, so a sees x 120 - 100.
    EXPECT_EQ(s.log, (std::vector<std::string>{"b mouse 503", "b mouse 504", "a mouse 505"}));
    EXPECT_EQ(a->lastMouse.x, 20); // in b's frame, not translated again
    EXPECT_EQ(s.surface.getMouseOver(), b);

    s.log.clear();
    // Only the root lies at this point, and it takes no input, so the pointer is over no node.
    MouseEvent away = mouse(MouseEvent::MOUSE_MOVED, 190, 190);
    s.surface.dispatchMouseEvent(away);
    EXPECT_EQ(s.log, (std::vector<std::string>{"b mouse 505"}));
    EXPECT_EQ(b->lastMouse.x, 190); // surface coordinates when nothing was hit
    EXPECT_EQ(s.surface.getMouseOver(), nullptr);
}

TEST(SequencerTest, CursorFollowsTheHoveredNodeOnlyWhileItIsEnabled) {
    Scene s;
    auto node = s.add("n", 0, 0, 50, 50);
    auto own = std::make_shared<MouseCursor>(test::solid(2, 2, 0xFFFFFFFF), 0, 0);
    auto fallback = std::make_shared<MouseCursor>(test::solid(2, 2, 0xFF000000), 0, 0);
    node->setCursor(own);
    s.surface.setDefaultCursor(fallback);
    // Setting a default does not make it the current cursor; that waits for the first pointer
    // event.
    EXPECT_EQ(s.surface.getMouseCursor(), nullptr);

    MouseEvent over = mouse(MouseEvent::MOUSE_MOVED, 10, 12);
    s.surface.dispatchMouseEvent(over);
    EXPECT_EQ(s.surface.getMouseCursor(), fallback); // disabled: the default
    // The node's own cursor is expected once the node is enabled and a further move has reached
    // it. The move also carries the cursor along to (11,13).
    node->setEnabled(true);
    MouseEvent again = mouse(MouseEvent::MOUSE_MOVED, 11, 13);
    s.surface.dispatchMouseEvent(again);
    EXPECT_EQ(s.surface.getMouseCursor(), own);
    EXPECT_EQ(own->getX(), 11);
    EXPECT_EQ(own->getY(), 13);

    // Keeps the events as text. It is registered after the first cursor changes, so only the one
    // caused by leaving is counted.
    struct Watcher : MouseCursorListener {
        void handleMouseCursorEvent(MouseCursorEvent& e) override {
            events.push_back(e.toString());
        }
        std::vector<std::string> events;
    } watcher;
    s.surface.addMouseCursorListener(&watcher);
    MouseEvent leave = mouse(MouseEvent::MOUSE_EXITED, 11, 13);
    s.surface.dispatchMouseEvent(leave);
    EXPECT_EQ(s.surface.getMouseCursor(), fallback);
    EXPECT_EQ(fallback->getX(), 11); // the default stays where the pointer left
    ASSERT_EQ(watcher.events.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // cursors' own text open.
    EXPECT_EQ(watcher.events[0].rfind("MouseCursorEvent (id=CURSOR_CHANGED, oldCursor=", 0), 0u);
    s.surface.setMouseCursor(fallback);
    EXPECT_EQ(watcher.events.size(), 1u); // no change, no event

    // Taking the default away gives the system's pointer back.
    s.surface.setDefaultCursor(nullptr);
    EXPECT_FALSE(s.surface.isSystemCursorBlank());
}

// A cursor that carries a drag object and is swapped away by the pointer, onto a node that shows
// another cursor, cannot come back: its source hears of it once, and only then.
TEST(SequencerTest, ADragCursorSwappedAwayByThePointerTellsItsSourceOnce) {
    Scene s;
    auto source = s.add("source", 0, 0, 50, 50);
    auto other = s.add("other", 100, 0, 50, 50);
    source->setEnabled(true);
    other->setEnabled(true);
    auto fallback = std::make_shared<MouseCursor>(test::solid(2, 2, 0xFF000000), 0, 0);
    s.surface.setDefaultCursor(fallback);
    int lost = 0;
    // Makes a fresh drag cursor, gives it an object and a handler that counts losses, and installs
    // it twice: as the source's cursor and as the current one. Hovering over the source therefore
    // keeps it.
    const auto carried = [&] {
        auto drag = std::make_shared<MouseCursor>(test::solid(2, 2, 0xFFFFFFFF), 0, 0);
        drag->setDragObject(std::string("dagger"));
        drag->setDragLostHandler([&lost] { ++lost; });
        source->setCursor(drag);
        s.surface.setMouseCursor(drag);
        return drag;
    };
    const auto drag = [&](int x) {
        MouseEvent event = mouse(MouseEvent::MOUSE_DRAGGED, x, 10, MouseEvent::BUTTON1);
        s.surface.dispatchMouseEvent(event);
    };

    auto first = carried();
    drag(20);
    EXPECT_EQ(lost, 0) << "the source shows the drag's own cursor";
    EXPECT_EQ(s.surface.getMouseCursor(), first);
    // The other node has no cursor of its own, so the default replaces the drag cursor, and that
    // swap is what counts as losing the drag.
    drag(120);
    EXPECT_EQ(lost, 1) << "the other node's cursor took its place";
    EXPECT_EQ(s.surface.getMouseCursor(), fallback);
    // Back over the source its cursor is shown again, and leaving swaps it away a second time, but
    // the handler was already told and must not run again.
    drag(20);
    drag(120);
    EXPECT_EQ(lost, 1) << "told once";

    // Ended by the program, or swapped away without a drag object, nothing is told.
    carried();
    s.surface.setMouseCursor(nullptr);
    auto plain = carried();
    // An empty std::any removes the object while the handler was already set, so the object
    // decides whether a swap is reported.
    plain->setDragObject(std::any());
    drag(120);
    EXPECT_EQ(s.surface.getMouseCursor(), fallback);
    EXPECT_EQ(lost, 1);
}

TEST(SequencerTest, HeldButtonsRepeatAtTheIntervalOnTheRenderTick) {
    ManualClock clock;
    Scene s;
    auto n = s.add("n", 50, 50, 50, 50);
    MouseEvent press = mouse(MouseEvent::MOUSE_PRESSED, 60, 70, MouseEvent::BUTTON1);
    s.surface.dispatchMouseEvent(press);
    // The manual clock has not moved since the press, so this equals the event's own time.
    std::int64_t pressed = clock.now();
    std::vector<std::int64_t> ticks;
    // Steps of 5 ms meet each multiple of 335 exactly, and 1200 ends before the fourth one at
    // 1340.
    for (int t = 0; t <= 1200; t += 5) {
        clock.set(pressed + t);
        if (t == 500) {
            // A second button neither restarts the interval nor ticks before it ends.
            MouseEvent right = mouse(MouseEvent::MOUSE_PRESSED, 60, 70, MouseEvent::BUTTON3);
            s.surface.dispatchMouseEvent(right);
        }
        s.surface.drawFrame();
    }
    // The node also recorded the presses, so the ticks are picked out by id. They repeat the
    // position of the press in the node's frame: 60 - 50 and 70 - 50.
    for (const auto& m : n->mouse) {
        if (m.id == Sequencer::MOUSE_TICKED) {
            ticks.push_back(m.when - pressed);
            EXPECT_EQ(m.x, 10);
            EXPECT_EQ(m.y, 20);
        }
    }
    // 335 (left), then left and right at 670 and 1005.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{335, 670, 670, 1005, 1005}));
    std::vector<int> buttons;
    for (const auto& m : n->mouse) {
        if (m.id == Sequencer::MOUSE_TICKED) {
            buttons.push_back(m.button);
        }
    }
    // At a shared tick the left button comes before the right. Button 3, pressed at 500, waits for
    // 670 instead of counting its own 335 ms.
    EXPECT_EQ(buttons, (std::vector<int>{1, 1, 3, 1, 3}));

    // A delay below the minimum is raised to it.
    s.surface.setMouseTickDelay(10);
    EXPECT_EQ(s.surface.getMouseTickDelay(), Sequencer::MINIMUM_MOUSE_TICK_DELAY);
}

TEST(SequencerTest, MoveTopMostRelinksAtTheNextFrame) {
    Scene s;
    auto a = s.add("a", 0, 0, 10, 10);
    s.add("b", 0, 0, 10, 10);
    // The request is only noted here: a stays the first child until a frame is drawn. Relinking at
    // once could disturb a walk over the children.
    s.surface.moveTopMost(a);
    // A node without a parent has nothing to be moved in, and asking for it must leave the tree
    // alone.
    s.surface.moveTopMost(std::make_shared<RecordingNode>("orphan", nullptr));
    EXPECT_EQ(s.root->getChild(), a);
    s.log.clear();
    // The relinking comes before the walk, so this same frame already draws a last.
    s.surface.drawFrame();
    EXPECT_EQ(s.root->getLastChild(), a);
    EXPECT_EQ(s.log, (std::vector<std::string>{"draw root", "draw b", "draw a"}));
}

// A scene of still nodes: a root with a child a and an invisible child h.
struct StillScene : Scene {
    StillScene() {
        // A node with changing set asks for a new frame again and again, so it is cleared on each
        // node to let the scene come to rest.
        root->changing = false;
        a = add("a", 10, 10, 20, 20);
        a->changing = false;
        hidden = add("h", 0, 0, 20, 20);
        hidden->setVisible(false);
        hidden->changing = false;
        // The first frame is always drawn; after it the scene is at rest.
        EXPECT_TRUE(surface.drawFrameIfChanged());
        EXPECT_FALSE(surface.drawFrameIfChanged());
    }
    std::shared_ptr<RecordingNode> a;
    std::shared_ptr<RecordingNode> hidden;
};

TEST(SequencerTest, AFrameIsDrawnOnlyAfterSomethingOnScreenChanged) {
    struct Case {
        const char* name;
        std::function<void(StillScene&)> change;
        bool drawn;
    };
    // Setters count only when the value really differs: 360 degrees equals the initial 0, and an
    // opacity of 2 leaves it at its full value. A setter called on an invisible node still earns a
    // frame, whereas a node that changes by itself counts only while it is visible.
    const Case cases[] = {
        {"nothing", [](StillScene&) {}, false},
        {"a move", [](StillScene& s) { s.a->setX(11); }, true},
        {"a move to where the node is", [](StillScene& s) { s.a->setLocation(10, 10); }, false},
        {"a size", [](StillScene& s) { s.a->setSize(5, 5); }, true},
        {"an angle", [](StillScene& s) { s.a->setAngle(90); }, true},
        {"the same angle", [](StillScene& s) { s.a->setAngle(360); }, false},
        {"a scale", [](StillScene& s) { s.a->setScale(2); }, true},
        {"a pivot", [](StillScene& s) { s.a->setPivot(0.5); }, true},
        {"an opacity", [](StillScene& s) { s.a->setOpacity(0.5); }, true},
        {"an opacity out of range", [](StillScene& s) { s.a->setOpacity(2); }, false},
        {"hidden", [](StillScene& s) { s.a->setVisible(false); }, true},
        {"shown deep", [](StillScene& s) { s.root->setVisible(true, true); }, true},
        {"enabled", [](StillScene& s) { s.a->setEnabled(true); }, true},
        {"a new child", [](StillScene& s) { s.add("n", 0, 0, 5, 5)->changing = false; }, true},
        {"a removed child", [](StillScene& s) { s.root->removeChild(s.a); }, true},
        {"swapped children", [](StillScene& s) { s.root->swapChildren(0, 1); }, true},
        {"moved to the top", [](StillScene& s) { s.surface.moveTopMost(s.a); }, true},
        {"a change inside an invisible node", [](StillScene& s) { s.hidden->setX(3); }, true},
        {"a node's own mark", [](StillScene&) { Animation::markSceneChanged(); }, true},
        {"a fill colour", [](StillScene& s) { s.surface.setFillColor(Color(1, 2, 3)); }, true},
        {"a key",
         [](StillScene& s) {
             KeyEvent key(KeyEvent::KEY_PRESSED, Clock::millis(), 0, 65, 'A');
             s.surface.dispatchKeyEvent(key);
         },
         true},
        {"a pointer move",
         [](StillScene& s) {
             // The point lies inside a, but input earns a frame on its own: a handler may have
             // changed something the surface cannot see.
             MouseEvent moved = mouse(MouseEvent::MOUSE_MOVED, 15, 15);
             s.surface.dispatchMouseEvent(moved);
         },
         true},
        {"a focus change", [](StillScene& s) { s.surface.requestFocus(s.a); }, true},
        {"a node that changes by itself", [](StillScene& s) { s.a->changing = true; }, true},
        {"a hidden node that changes by itself", [](StillScene& s) { s.hidden->changing = true; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, at rest after its constructor, keeps one change from earning a
        // frame for the next.
        StillScene s;
        c.change(s);
        // The counter is compared as well as the returned value, so the answer must agree with
        // what was really drawn.
        const std::int64_t before = s.surface.getFramesDrawn();
        EXPECT_EQ(s.surface.drawFrameIfChanged(), c.drawn);
        EXPECT_EQ(s.surface.getFramesDrawn(), before + (c.drawn ? 1 : 0));
        // One change earns one frame, unless the node keeps changing.
        EXPECT_EQ(s.surface.drawFrameIfChanged(), s.a->changing && s.a->isVisible());
    }
}

TEST(SequencerTest, ARunningMutatorKeepsDrawingUntilItEnds) {
    ManualClock clock;
    StillScene s;
    LocationMutator slide(s.a.get(), nullptr);
    slide.addKeyFrame(LocationKeyFrame(100, 0, 0, 100, 0));
    slide.start();
    std::vector<int> xs;
    // The first round advances by 0, so the frames fall at 0, 50, 100 and 150 ms and give x 0, 50,
    // 100 and 100. The last one is still drawn although the position no longer moves; after it the
    // mutator has ended and the scene rests.
    for (int t = 0; t <= 150; t += 50) {
        clock.advance(t == 0 ? 0 : 50);
        EXPECT_TRUE(s.surface.drawFrameIfChanged()) << "at " << t << " ms";
        xs.push_back(s.a->getX());
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 50, 100, 100}));
    EXPECT_FALSE(slide.isRunning());
    EXPECT_FALSE(s.surface.drawFrameIfChanged());
    // A mutator of a node that is not drawn does not tick, so it does not keep the scene busy.
    s.a->setVisible(false);
    slide.start();
    EXPECT_TRUE(s.surface.drawFrameIfChanged()); // the start and the hiding
    EXPECT_FALSE(s.surface.drawFrameIfChanged());
}

TEST(SequencerTest, TheRenderLoopRestsWhileNothingChangesAndWakesForAChange) {
    StillScene s;
    // Written by the render thread and read by the test, hence atomic. The callback is set before
    // start(), while no other thread touches the node.
    std::atomic<int> frames{0};
    s.a->onUpdate = [&frames](Graphics&) { ++frames; };
    s.surface.setSleepTime(1);
    s.surface.start();
    // Polls for up to ten seconds, so a slow machine does not fail the test, and reports whether
    // the count was reached.
    const auto waitFor = [&frames](int wanted) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (frames < wanted && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames >= wanted;
    };
    // The loop's first frame is drawn whatever happened before it.
    ASSERT_TRUE(waitFor(1));
    // With a sleep of 1 ms the loop gets many rounds in this time, and each would raise the count
    // if rest were not respected.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frames, 1) << "a scene at rest is not drawn again";
    {
        // The render thread may be walking the tree, so the move needs the lock. The inner block
        // releases it before the wait; otherwise no frame could be drawn.
        std::lock_guard<std::recursive_mutex> lock(Sequencer::sceneLock());
        s.a->setX(12);
    }
    EXPECT_TRUE(waitFor(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The thread is joined before the last check, so the count is final.
    s.surface.stopAndJoin();
    EXPECT_EQ(frames, 2);
}

TEST(SequencerTest, TextFormListsTheWholeTreeIndented) {
    Scene s;
    auto a = s.add("a", 1, 2, 3, 4);
    s.add("a1", 0, 0, 5, 5, a);
    auto hidden = s.add("h", 0, 0, 1, 1);
    hidden->setVisible(false);
    // Each level adds two spaces, starting with the root. Bounds are x, y, width and height
    // relative to the parent, and invisible nodes are listed too.
    EXPECT_EQ(s.surface.toString(), "Sequencer list:\n"
                                    "  root [0,0,200,200]\n"
                                    "    a [1,2,3,4]\n"
                                    "      a1 [0,0,5,5]\n"
                                    "    h [0,0,1,1]\n");
    // A surface without a root prints just the heading.
    Sequencer empty(10, 10);
    EXPECT_EQ(empty.toString(), "Sequencer list:\n");
}

TEST(SequencerTest, FailingNodeStopsTheRenderLoopForGood) {
    Scene s;
    auto bad = s.add("bad", 0, 0, 10, 10);
    std::atomic<int> draws{0};
    bad->onUpdate = [&draws](Graphics&) {
        // Two frames succeed before the third throws, so the loop is known to have been running. A
        // fourth draw would show that it went on after the failure.
        if (++draws == 3) {
            throw std::runtime_error("broken node");
        }
    };
    // The game's default level shows the failure.
    auto logFile = std::filesystem::temp_directory_path() / "quarn_render_failure.log";
    Debugger::setDebugLevel(Debugger::ERROR);
    Debugger::setOutputStream(logFile.string());
    s.surface.setSleepTime(1);
    s.surface.start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the third draw has happened and the loop reports its end, both read under the
    // lock. If that never comes, the wait runs out and the checks below fail.
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::recursive_mutex> lock(Sequencer::sceneLock());
            if (draws >= 3 && !s.surface.isRunning()) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The render thread is joined before the log is closed, so it cannot write to a closed stream,
    // and the file is complete when it is read.
    s.surface.stopAndJoin();
    Debugger::closeOutputStream();
    Debugger::setDebugLevel(Debugger::SILENT);
    EXPECT_FALSE(s.surface.isRunning());
    EXPECT_EQ(draws, 3);
    std::ifstream in(logFile);
    std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file goes before the checks, so it is removed even when they fail; the text read from it
    // is shown in the message.
    std::filesystem::remove(logFile);
    EXPECT_NE(logged.find("Sequencer.run: a frame failed"), std::string::npos) << logged;
    EXPECT_NE(logged.find("broken node"), std::string::npos) << logged;
}

// Runs `body` on a thread of its own and tells whether it returned within the time. A body
// that deadlocked on the scene lock cannot be undone, so the process ends with the report.
bool returnsWithin(const std::function<void()>& body, std::chrono::milliseconds limit) {
    // The thread uses this promise and the body by reference, so this function must not return
    // while it is still running.
    std::promise<void> finished;
    auto done = finished.get_future();
    std::thread runner([&body, &finished] {
        body();
        finished.set_value();
    });
    if (done.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "deadlocked: the render thread could not be stopped\n");
        std::fflush(stderr);
        // Ends the process without running destructors. Normal unwinding would destroy a
        // std::thread that is still joinable, which calls std::terminate.
        std::_Exit(1);
    }
    // The future is ready a moment before the thread has left its lambda, so the join is needed
    // before the promise goes away. The result is therefore true, or the process has ended.
    runner.join();
    return true;
}

// The application may stop the surface at any moment after starting it, also while it holds
// the scene lock (a window closed as soon as it was shown).
TEST(SequencerTest, StopAndJoinReturnsHoweverSoonAfterStartAndUnderTheSceneLock) {
    struct Case {
        const char* name;
        bool lockHeld;
        bool afterAFrame;
    };
    const Case cases[] = {
        {"right after start", false, false},
        {"right after start, under the scene lock", true, false},
        {"while frames are drawn, under the scene lock", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether stop meets the new thread before, during or after its first steps depends on
        // timing, so each case is tried twenty times with a new scene.
        for (int round = 0; round < 20; ++round) {
            Scene s;
            std::atomic<int> frames{0};
            s.root->onUpdate = [&frames](Graphics&) { ++frames; };
            EXPECT_TRUE(returnsWithin(
                [&] {
                    // The lock starts out unlocked and is taken at one of two points below. It
                    // lives in the body because a mutex must be released by the thread that locked
                    // it.
                    std::unique_lock<std::recursive_mutex> held(Sequencer::sceneLock(),
                                                                std::defer_lock);
                    if (!c.afterAFrame && c.lockHeld) {
                        held.lock();
                    }
                    s.surface.start();
                    // The wait for a frame comes before the lock is taken; holding it here would
                    // keep the render thread from drawing that frame.
                    while (c.afterAFrame && frames == 0) {
                        std::this_thread::yield();
                    }
                    if (c.afterAFrame && c.lockHeld) {
                        held.lock();
                    }
                    // In the locked cases the lock is still held here and is released only when
                    // the body ends, so the call must get the render thread to finish even though
                    // this thread owns the lock.
                    s.surface.stopAndJoin();
                },
                std::chrono::seconds(5)));
            EXPECT_FALSE(s.surface.isRunning());
            // A thread that was still drawing would raise the count during the short sleep.
            const int drawn = frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_EQ(frames, drawn) << "no frame after stopAndJoin";
        }
    }
}

TEST(SequencerTest, FirstSurfacePublishesItselfAndSleepTimeRestartsTheAverage) {
    ManualClock clock;
    Sequencer first(10, 10);
    // The first surface stores its address here. A second one must leave it alone, both while it
    // lives and when it is destroyed, which is why the value is also compared inside the block.
    Sequencer* published = Animation::gfx;
    EXPECT_EQ(published, &first);
    {
        Sequencer second(10, 10);
        EXPECT_EQ(Animation::gfx, published);
    }
    first.setSleepTime(5);
    for (int i = 0; i < 10; ++i) {
        first.drawFrame();
    }
    // Ten frames in 500 ms make 10 * 1000 / 500 = 20 per second.
    clock.advance(500);
    EXPECT_EQ(first.getFramesPerSecond(), 20);
    first.setSleepTime(30);
    EXPECT_EQ(first.getSleepTime(), 30);
    // Changing the sleep time starts a new count, and with no frames yet the rate is 0, although
    // no time has passed either.
    EXPECT_EQ(first.getFramesPerSecond(), 0);
    first.drawFrame();
    // One frame in 0 ms would divide by zero; the largest int is returned instead.
    EXPECT_EQ(first.getFramesPerSecond(), 2147483647); // no time has passed yet
}

} // namespace
} // namespace quarn
