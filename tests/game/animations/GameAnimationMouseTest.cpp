/*
 * Sends mouse events to the game view and checks the request, cursor, window or key event each
 * leads to. A position is first turned into an offset from the hero at the view's centre, and from
 * that come the cell, the step, the repeat delay or the column. The left button walks, rests and
 * confirms, the right one uses and cancels, and the wheel and middle button stand in for keys. As
 * with keys, the hero must be awaited again before a further request can be made.
 */
#include "ViewInputFixture.h"

#include "animations/CastWindowAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Illusion.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/RewardDefines.h"
#include "dungeons/Entrance.h"
#include "equipment/Coin.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/AI.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/game/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

constexpr const char* CANT_USE = "sounds/actions/cantUse.wav";
constexpr int CX = 480; // the centre of the 960 x 600 view, where the hero is drawn
constexpr int CY = 300;

// Takes plain view pixels; the helpers of the fixture add the centre to their offsets before they
// call it.
MouseEvent mouse(int id, int button, int x, int y, int modifiers = 0) {
    return MouseEvent(id, 0, modifiers, x, y, 1, false, button);
}

// Adds a surface of the view's own size to the input fixture, since the repeat delay and the
// picture of a carried item are read from and set on it, and helpers that aim by the offset from
// the hero.
class GameAnimationMouseTest : public test::ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        surface = std::make_unique<Sequencer>(960, 600);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp(), so the surface is gone before the fixture it
        // was built on.
        surface.reset();
        // The flag is static and outlives the test; left set by a hurried animation, it would
        // reach whichever test runs next.
        AI::skipAllAnimations = false;
        ViewInputTest::TearDown();
    }
    // A press and a release of the button at the pixel offset from the hero's centre.
    void click(int button, int ox, int oy) {
        press(button, ox, oy);
        release(button, ox, oy);
    }
    // The id can be changed to send a drag or the repeat of a held button through the same path as
    // a press.
    void press(int button, int ox, int oy, int id = MouseEvent::MOUSE_PRESSED) {
        MouseEvent event = mouse(id, button, CX + ox, CY + oy);
        view->handleMouseEvent(event);
    }
    void release(int button, int ox, int oy) {
        MouseEvent event = mouse(MouseEvent::MOUSE_RELEASED, button, CX + ox, CY + oy);
        view->handleMouseEvent(event);
    }
    void wheel(int x) {
        MouseEvent event(MouseEvent::MOUSE_WHEEL, 0, 0, x, CY, 0, false, 0, 1);
        view->handleMouseEvent(event);
    }
    // The hero's command is awaited again.
    void nextTurn() {
        // Unlike a bare change of state this also lets the wait proceed, so the next event can
        // make a request at once, and a single frame is enough to replay a held click.
        view->setWaitingForAnimation(false);
        view->getStateMachine().setState(wait);
        wait->proceed();
    }
    void frame() {
        auto out = Image::create(64, 48);
        Graphics g = Graphics::deferred(out);
        view->update(g);
        g.flush();
    }
    std::unique_ptr<Sequencer> surface;
};

// Cells are 32 pixels wide with the hero in the middle of one, so offsets up to 16 are the hero's
// own cell. Farther out the click gives one step in its direction: straight when one offset is at
// least twice the other, diagonal otherwise. For (-40, -100), 100 >= 80 makes it north; for (-300,
// 200), 300 < 400 keeps it south-west.
TEST_F(GameAnimationMouseTest, LeftClicksAroundTheHeroRestUseAndStepOneCell) {
    struct Case {
        int ox, oy;
        bool ctrl;
        int request, dx, dy;
    };
    const Case cases[] = {
        {0, 0, false, ProcessInputState::REST, 0, 0},
        {15, -15, false, ProcessInputState::REST, 0, 0}, // still the hero's own cell
        {32, 0, true, ProcessInputState::USE, 1, 0},
        {64, 0, false, ProcessInputState::MOVE, 1, 0},      // two cells away: one step
        {100, 40, false, ProcessInputState::MOVE, 1, 0},    // 100 >= 2 x 40 snaps to the row
        {100, 60, false, ProcessInputState::MOVE, 1, 1},    // between the slopes stays diagonal
        {-40, -100, false, ProcessInputState::MOVE, 0, -1}, // snaps to the column
        {-300, 200, false, ProcessInputState::MOVE, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ox << ", " << c.oy);
        if (c.ctrl) {
            key(17);
        }
        click(MouseEvent::BUTTON1, c.ox, c.oy);
        if (c.ctrl) {
            up(17);
        }
        EXPECT_EQ(request(), c.request);
        // Resting has no direction, so the process state's offsets are not compared for it.
        if (c.request != ProcessInputState::REST) {
            EXPECT_EQ(process->getX(), c.dx);
            EXPECT_EQ(process->getY(), c.dy);
        }
        // The release in click() must clear the held flag, or the repeats that follow would go on
        // walking.
        EXPECT_FALSE(view->isLeftPressed());
        nextTurn();
    }
}

// A held button arrives as repeated tick events. They walk only while the view remembers a press
// of its own, so the test tries a tick before any press, during one, after the release and with a
// window open.
TEST_F(GameAnimationMouseTest, OnlyAHeldLeftButtonRepeatsItsStep) {
    // A repeat without a press over the level (the press went to a window) moves nothing.
    press(MouseEvent::BUTTON1, 64, 0, Sequencer::MOUSE_TICKED);
    EXPECT_EQ(request(), ProcessInputState::IDLE);

    press(MouseEvent::BUTTON1, 64, 0);
    EXPECT_TRUE(view->isLeftPressed());
    EXPECT_EQ(request(), ProcessInputState::MOVE);
    // The button stays down across the turn: the flag belongs to the press and not to the request,
    // so the next tick steps again.
    nextTurn();
    press(MouseEvent::BUTTON1, 64, 0, Sequencer::MOUSE_TICKED);
    EXPECT_EQ(request(), ProcessInputState::MOVE);
    nextTurn();
    release(MouseEvent::BUTTON1, 64, 0);
    press(MouseEvent::BUTTON1, 64, 0, Sequencer::MOUSE_TICKED);
    EXPECT_EQ(request(), ProcessInputState::IDLE);

    // An open window keeps the held button from walking.
    view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
    // With the window open even a fresh press over the level makes no request, and so neither does
    // its repeat.
    press(MouseEvent::BUTTON1, 64, 0);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    press(MouseEvent::BUTTON1, 64, 0, Sequencer::MOUSE_TICKED);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationMouseTest, AClickConfirmsTheCursorAndHoldingOnMovesNothing) {
    cursor().setData(GameAnimation::LOOK_CURSOR, 0, 0, 8, 0, 0, nullptr);
    MouseEvent moved = mouse(MouseEvent::MOUSE_MOVED, 0, CX + 64, CY - 96);
    view->handleMouseEvent(moved);
    // The pointer picks the cell: 64 / 32 = 2 to the east and -96 / 32 = 3 to the north, counted
    // from the hero.
    EXPECT_EQ(cursor().getLocationX(), 2);
    EXPECT_EQ(cursor().getLocationY(), -3);
    combatLog->takePlainLines();

    press(MouseEvent::BUTTON1, 64, -96);
    EXPECT_FALSE(view->isCursorVisible());
    // The press was used up by the cursor and is not remembered as held. Otherwise the ticks of a
    // button not yet let go would walk the hero towards the cell just looked at.
    EXPECT_FALSE(view->isLeftPressed());
    EXPECT_EQ(request(), ProcessInputState::SKIP); // looking takes the turn
    nextTurn();
    press(MouseEvent::BUTTON1, 64, -96, Sequencer::MOUSE_TICKED);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

// The farther the pointer, the quicker the steps follow each other. The values fit 333 less half
// the straight distance, the half rounded down: 100 gives 333 - 50 = 283, and (400, 400) is about
// 565.7 away, so 333 - 282 = 51. On the hero's own cell, up to 16 pixels off, it is a fixed 166.
TEST_F(GameAnimationMouseTest, TheRepeatDelayShrinksWithTheDistanceFromTheHero) {
    struct Case {
        int ox, oy, delay;
    };
    const Case cases[] = {
        {0, 0, 166},    {16, -16, 166}, {17, 0, 325}, {100, 0, 283},
        {0, -400, 133}, {400, 400, 51}, {566, 0, 50}, {-480, 300, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ox << ", " << c.oy);
        // Puts the starting value back, so that a delay left by the case before cannot pass for a
        // new one.
        surface->setMouseTickDelay(Sequencer::DEFAULT_MOUSE_TICK_DELAY);
        press(MouseEvent::BUTTON3, c.ox, c.oy, MouseEvent::MOUSE_DRAGGED);
        EXPECT_EQ(surface->getMouseTickDelay(), c.delay);
        // A press must agree with the drag before it: it may not put the delay back to the
        // default.
        press(MouseEvent::BUTTON2, c.ox, c.oy);
        EXPECT_EQ(surface->getMouseTickDelay(), c.delay);
    }
}

// The right button's meaning hangs on what is open: it enters the stairs below the hero, uses a
// neighbouring cell, confirms travelling or cancels a cursor. The left button must not answer the
// travel prompt, not even on the hero's cell.
TEST_F(GameAnimationMouseTest, RightClicksTakeTheStairsUseCellsAndCancelTheCursor) {
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 10, 10);
    click(MouseEvent::BUTTON3, 0, 0);
    EXPECT_EQ(request(), ProcessInputState::ENTER);
    nextTurn();
    click(MouseEvent::BUTTON3, -32, 32);
    EXPECT_EQ(request(), ProcessInputState::USE);
    EXPECT_EQ(process->getX(), -1);
    EXPECT_EQ(process->getY(), 1);
    nextTurn();

    // With the travel prompt open only the hero's own cell answers it.
    level->setKnown(0, 0, 30);
    key(84); // travel
    ASSERT_TRUE(view->isWaitingForTravel());
    // One click misses the cell and the other has the wrong button, so each lacks one half of the
    // right answer, and neither may rest or use anything instead.
    click(MouseEvent::BUTTON3, 32, 0);
    click(MouseEvent::BUTTON1, 0, 0);
    EXPECT_TRUE(view->isWaitingForTravel());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    click(MouseEvent::BUTTON3, 0, 0);
    EXPECT_FALSE(view->isWaitingForTravel());
    EXPECT_EQ(request(), ProcessInputState::TRAVEL);
    nextTurn();

    // Cancelling the cursor never opens the game menu.
    cursor().setData(GameAnimation::LOOK_CURSOR, 0, 0, 8, 0, 0, nullptr);
    combatLog->takePlainLines();
    click(MouseEvent::BUTTON3, 0, 0);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"Action cancelled."});
    EXPECT_TRUE(client->codes.empty());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

// A right click neither hurries the creatures nor is held for later. The frame after the turn
// comes round shows that nothing was kept to replay.
TEST_F(GameAnimationMouseTest, NoRightClickActsDuringTheCreaturesTurn) {
    view->getStateMachine().setState(loop);
    view->setWaitingForAnimation(true);
    click(MouseEvent::BUTTON3, 0, 0);
    click(MouseEvent::BUTTON3, 32, 0);
    EXPECT_FALSE(AI::skipAllAnimations);
    nextTurn();
    frame();
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationMouseTest, ALeftClickDuringTheCreaturesAnimationHurriesItAndIsReplayed) {
    view->getStateMachine().setState(loop);
    view->setWaitingForAnimation(true);
    click(MouseEvent::BUTTON1, 0, 0); // on the hero: nothing to hurry
    EXPECT_FALSE(AI::skipAllAnimations);
    // The cell south of the hero. This click both sets the hurry and is kept, while the click
    // north of the hero two lines below would give y = -1 if it had replaced the first.
    click(MouseEvent::BUTTON1, 0, 32);
    EXPECT_TRUE(AI::skipAllAnimations);
    click(MouseEvent::BUTTON1, 0, -32); // only the first is held
    nextTurn();
    frame();
    EXPECT_EQ(request(), ProcessInputState::MOVE);
    EXPECT_EQ(process->getY(), 1);
}

// Follows a dragged item through its life: the picture stays while the pointer is within the view,
// goes back to the default once it leaves, and on release over the level the item changes hands
// from the pack to the ground.
TEST_F(GameAnimationMouseTest, ACarriedItemKeepsItsPictureUntilItLeavesTheViewOrIsLetGo) {
    EXPECT_EQ(view->getCursor(), nullptr);
    auto coin = std::make_shared<Coin>();
    hero->getItemArray()->addItem(coin);
    view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
    // Called a second time below because leaving the view ends the first drag. The picture has no
    // image; it is the object it carries that the view looks for on release.
    const auto carry = [&] {
        auto picture = std::make_shared<MouseCursor>(nullptr, 0, 0);
        picture->setDragObject(std::shared_ptr<Item>(coin));
        surface->setMouseCursor(picture);
        return picture;
    };
    auto picture = carry();
    EXPECT_EQ(view->getCursor(), picture);
    press(MouseEvent::BUTTON1, 40, 0, MouseEvent::MOUSE_DRAGGED);
    EXPECT_EQ(surface->getMouseCursor(), picture);
    // Lands at x = 480 - 481 = -1, the first pixel outside the left edge.
    press(MouseEvent::BUTTON1, -CX - 1, 0, MouseEvent::MOUSE_DRAGGED);
    EXPECT_EQ(surface->getMouseCursor(), surface->getDefaultCursor());
    EXPECT_EQ(view->getCursor(), nullptr);

    // Let go over the level, the hero's item is dropped at the hero's feet, not where the
    // pointer is, and that takes the turn.
    carry();
    release(MouseEvent::BUTTON1, 64, 0);
    EXPECT_EQ(surface->getMouseCursor(), surface->getDefaultCursor());
    EXPECT_FALSE(hero->getItemArray()->contains(coin));
    // The pointer was two cells east, at (12, 10), so an empty cell there and the coin at (10, 10)
    // tell the two places apart.
    EXPECT_TRUE(level->getItems(12, 10).empty());
    EXPECT_EQ(level->getItems(10, 10), std::vector<std::shared_ptr<Item>>{coin});
    EXPECT_EQ(request(), ProcessInputState::SKIP);
}

// The view whose key handling records the key events the mouse stands in for.
class KeyRecordingView : public GameAnimation {
public:
    using GameAnimation::GameAnimation;
    // Noted down before it is passed on, so the record holds the event as the mouse code made it.
    // The real handling still runs, so windows open as they would for a key.
    void handleKeyEvent(KeyEvent& event) override {
        keys.push_back({event.getID(), event.getKeyCode(), event.getKeyChar()});
        GameAnimation::handleKeyEvent(event);
    }
    struct Key {
        int id;
        int code;
        char32_t ch;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
};

// The wheel and middle button send the key for a window chosen by the pointer's column, or an
// Escape when a window is already open. The middle band is 15 tiles wide around the centre: at 960
// and tile 32 it is 480 +- 240, so 240 to 719; at 1200 it starts at 600 - 240 = 360; at 1440 and
// tile 48 it is 720 +- 360.
TEST_F(GameAnimationMouseTest, TheWheelOpensTheWindowsByThePointersColumn) {
    struct Case {
        int tile, width, height, x;
        int id, action; // the key event sent; action -1 for an Escape
        std::function<void(GameAnimation&)> before;
    };
    const int pressed = KeyEvent::KEY_PRESSED;
    const auto castOpen = [](GameAnimation& v) { v.toggleCastWindow(true); };
    const Case cases[] = {
        {32, 960, 600, 0, pressed, KeyDefines::EXERT, nullptr},
        {32, 960, 600, 239, pressed, KeyDefines::EXERT, nullptr},
        {32, 960, 600, 240, pressed, KeyDefines::ALT, nullptr},
        {32, 960, 600, 719, pressed, KeyDefines::ALT, nullptr},
        {32, 960, 600, 720, pressed, KeyDefines::EQUIP, nullptr},
        {32, 960, 600, 480, pressed, -1, castOpen},
        {48, 1440, 900, 359, pressed, KeyDefines::EXERT, nullptr},
        {48, 1440, 900, 360, pressed, KeyDefines::ALT, nullptr},
        {48, 1440, 900, 1080, pressed, KeyDefines::EQUIP, nullptr},
        {32, 1200, 800, 359, pressed, KeyDefines::EXERT, nullptr},
        {32, 1200, 800, 360, pressed, KeyDefines::ALT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px wide, x " << c.x);
        ImageDefines::setTileSize(c.tile);
        // A new view for each case, since the window opened by the one before would turn the next
        // wheel step into an Escape.
        auto v = std::make_shared<KeyRecordingView>(c.width, c.height);
        if (c.before) {
            c.before(*v);
        }
        MouseEvent event(MouseEvent::MOUSE_WHEEL, 0, 0, c.x, c.height / 2, 0, false, 0, -1);
        v->handleMouseEvent(event);
        const int code = c.action < 0 ? KeyEvent::VK_ESCAPE : keyConfig->getKeyCode(c.action);
        // The key carries no character, which keeps an Escape made by the mouse from ever opening
        // the game menu.
        EXPECT_EQ(v->keys,
                  (std::vector<KeyRecordingView::Key>{{c.id, code, KeyEvent::CHAR_UNDEFINED}}));
        // The middle button acts like a wheel step, on its release only.
        v->keys.clear();
        MouseEvent down(MouseEvent::MOUSE_PRESSED, 0, 0, c.x, 10, 1, false, MouseEvent::BUTTON2);
        v->handleMouseEvent(down);
        EXPECT_TRUE(v->keys.empty());
        MouseEvent up(MouseEvent::MOUSE_RELEASED, 0, 0, c.x, 10, 1, false, MouseEvent::BUTTON2);
        v->handleMouseEvent(up);
        // Just the number of events is checked: the wheel step above has already changed which
        // windows are open, so the key need not be the same one.
        EXPECT_EQ(v->keys.size(), 1u);
    }
}

// A spell or scroll that can also be used on an item trades its cursor for the backpack, opened to
// select one. The cursor is hidden but keeps its type and its spell or scroll, as the choice still
// has to know what is being used.
TEST_F(GameAnimationMouseTest, TheWheelTurnsAnItemCursorToAnItemTargetAndCancelsAnyOther) {
    cursor().setData(GameAnimation::CAST_CURSOR, 0, 0, 8, 0, Spells::DISPEL_MAGIC, nullptr);
    wheel(CX);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_EQ(cursor().getType(), GameAnimation::CAST_CURSOR);
    EXPECT_EQ(cursor().getSpell(), Spells::DISPEL_MAGIC);
    EXPECT_TRUE(view->isInventoryVisible());
    EXPECT_EQ(view->getInventoryMode(), InventoryAnimation::SELECT_ITEM);
    // The window is closed and the kept data cleared by hand, because hiding the cursor left both
    // behind for the next step.
    view->toggleInventory(0);
    cursor().clearData();

    auto blessing = std::make_shared<Scroll>();
    blessing->setEffect(Scrolls::BLESSING);
    cursor().setData(GameAnimation::SCROLL_CURSOR, 0, 0, 8, 0, 0, blessing);
    // Far left, where the wheel would otherwise open the talents: a shown cursor goes before the
    // pointer's column.
    wheel(10);
    EXPECT_EQ(view->getInventoryMode(), InventoryAnimation::SELECT_ITEM);
    EXPECT_EQ(cursor().getItem(), blessing);
    view->toggleInventory(0);
    cursor().clearData();

    combatLog->takePlainLines();
    // This spell takes no item as its target, so the wheel gives the action up: the type goes back
    // to 0, no backpack opens, and the menu stays shut.
    cursor().setData(GameAnimation::CAST_CURSOR, 0, 0, 8, 0, Spells::FLAMING_ORB, nullptr);
    wheel(CX);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_EQ(cursor().getType(), 0);
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"Action cancelled."});
    EXPECT_TRUE(client->codes.empty());
}

} // namespace
} // namespace quarn
