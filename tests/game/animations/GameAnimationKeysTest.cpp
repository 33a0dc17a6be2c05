/*
 * Sends key presses to the game view and checks what comes of them: a log line, a cue sound, a
 * window or prompt, a button code sent to the client, or a request left in the process state for
 * the turn loop. A press makes a request while the wait state is entered and has proceeded, so
 * tests that go on after a request put the machine back to wait and let it proceed first. Reading
 * the log or the sounds with a take call also empties them, which keeps the checks of successive
 * steps apart.
 */
#include "ViewInputFixture.h"

#include "animations/ConsoleAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Boss.h"
#include "creatures/Effects.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyDefines.h"
#include "dungeons/Entrance.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::D6;
using test::PlannedRandom;

constexpr const char* CANT_USE = "sounds/actions/cantUse.wav";

// Default bindings used below.
constexpr int KEY_ALT = 18, KEY_CTRL = 17, KEY_SHIFT = 16, KEY_ENTER = 10, KEY_UP = 38,
              KEY_DOWN = 40, KEY_RIGHT = 39, KEY_LEFT = 37, KEY_PAGE_UP = 33, KEY_REST = 101,
              KEY_JUMP = 81, KEY_SWAP = 87, KEY_SORT = 82, KEY_TRAVEL = 84, KEY_ATTACK = 65,
              KEY_SEARCH = 83, KEY_FOCUS = 90, KEY_LOOK = 86, KEY_CHAT = 71, KEY_ESCAPE = 27,
              KEY_TAB = 9, KEY_F4 = 115, KEY_EQUIP = 69, KEY_DROP = 68, KEY_THROW = 70,
              KEY_EXERT = 88, KEY_CAST = 67;

// A town whose dungeon reset is only counted.
class CountingTown : public TownAnimation {
public:
    CountingTown() : TownAnimation(960, 600) {}
    void resetDungeon() override { ++resets; }
    int resets = 0;
};

class GameAnimationKeysTest : public test::ViewInputTest {
protected:
    // One frame of the view: the turn loop's step, then the held input.
    void frame() {
        // The picture is never looked at, so a small one will do; what counts is what update()
        // does to the state machine and to held keys. The flush comes while the image is still in
        // scope.
        auto out = Image::create(64, 48);
        Graphics g = Graphics::deferred(out);
        view->update(g);
        g.flush();
    }
    // The creatures' turn with one of their animations playing.
    void creaturesAnimating() {
        // Both settings matter. With the process state in place of the loop, a playing animation
        // is taken for the hero's own and presses are dropped instead of held; with the loop but
        // no animation a plain key is just consumed.
        view->getStateMachine().setState(loop);
        view->setWaitingForAnimation(true);
    }
    // Back to the hero's turn with nothing playing; the next frame finds the hero awaited.
    void heroesTurn() {
        // The wait is entered but deliberately not told to proceed. That is left to frame(), so a
        // test can tell the frame that only draws from the one that replays a held key.
        view->setWaitingForAnimation(false);
        view->getStateMachine().setState(wait);
    }
};

// Each case puts the hero in one state that forbids a deed, presses the key for it and expects the
// same outcome apart from the wording: one line, one refusal sound, no request, no cursor, no
// prompt and no window.
TEST_F(GameAnimationKeysTest, RefusalsTellWhyAndCostNoTurn) {
    struct Case {
        const char* what;
        // Brings about the one hindrance of the case, run after the hero has been restored; an
        // empty function means that the fresh level and hero already give the reason.
        std::function<void()> prepare;
        int code;
        const char* line;
    };
    // The inner function copies the kind, so it can still be called from the table long after the
    // call that made it has returned.
    const auto affect = [this](int kind) { return [this, kind] { hero->addStatusEffect(kind); }; };
    const Case cases[] = {
        {"jump blinded", affect(Effects::BLINDED), KEY_JUMP, "You can't jump while blinded."},
        {"jump confused", affect(Effects::CONFUSED), KEY_JUMP, "You can't jump while confused."},
        {"jump levitated", affect(Effects::LEVITATED), KEY_JUMP, "You can't jump while levitated."},
        {"jump tired", [this] { hero->adjustEnergy(-hero->getEnergy()); }, KEY_JUMP,
         "You are too tired to jump at the moment."},
        {"swap polymorphed", affect(Effects::POLYMORPHED), KEY_SWAP,
         "You can't swap items while polymorphed."},
        {"sort blinded", affect(Effects::BLINDED), KEY_SORT, "You can't sort items while blinded."},
        {"travel confused", affect(Effects::CONFUSED), KEY_TRAVEL,
         "You can't travel while confused."},
        {"travel unexplored", [] {}, KEY_TRAVEL, "You can't travel at the moment."},
        {"attack polymorphed", affect(Effects::POLYMORPHED), KEY_ATTACK,
         "You can't make ranged attacks while polymorphed."},
        {"attack without a weapon", [] {}, KEY_ATTACK,
         "You can't attack at range without a ranged weapon."},
        {"search blinded", affect(Effects::BLINDED), KEY_SEARCH, "You can't search while blinded."},
        {"focus silenced", affect(Effects::SILENCED), KEY_FOCUS,
         "You can't order friends while silenced."},
        {"focus alone", [] {}, KEY_FOCUS, "You can't order friends that you don't have."},
        {"look confused", affect(Effects::CONFUSED), KEY_LOOK,
         "You can't look around while confused."},
        {"chat silenced", affect(Effects::SILENCED), KEY_CHAT,
         "You can't chat while silenced, duh!"},
        {"loot polymorphed", affect(Effects::POLYMORPHED), KEY_ALT,
         "You can't loot while polymorphed."},
        {"equip confused", affect(Effects::CONFUSED), KEY_EQUIP,
         "You can't equip or use items while confused."},
        {"drop blinded", affect(Effects::BLINDED), KEY_DROP, "You can't drop items while blinded."},
        {"throw polymorphed", affect(Effects::POLYMORPHED), KEY_THROW,
         "You can't throw items while polymorphed."},
        {"exert confused", affect(Effects::CONFUSED), KEY_EXERT,
         "You can't use talents while confused."},
        {"cast silenced", affect(Effects::SILENCED), KEY_CAST,
         "You can't cast spells while silenced."},
    };
    // A console has to exist before the loop can ask whether a refused key opened it.
    Singletons::console = std::make_shared<ConsoleAnimation>(960, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero is shared by the cases, so the effects of the previous one are taken off first.
        // Otherwise a blinded hero who is then confused could be refused with the wrong line.
        for (int kind : {Effects::BLINDED, Effects::CONFUSED, Effects::LEVITATED,
                         Effects::POLYMORPHED, Effects::SILENCED}) {
            hero->removeStatusEffect(kind);
        }
        // Undoes the tired case, which drains the energy to zero: adding the maximum less the
        // current amount gives a full store again, and adds nothing when it is full already.
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        c.prepare();
        // Emptied after the preparation, so that anything it logged or played is not counted as
        // the key's doing.
        combatLog->takePlainLines();
        output->take();
        EXPECT_TRUE(key(c.code));
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
        const auto cues = output->take();
        // Counts the refusal sound instead of comparing the whole list, so other sounds would not
        // fail the case, but a refusal sounded twice would.
        EXPECT_EQ(std::count(cues.begin(), cues.end(), CANT_USE), 1);
        EXPECT_EQ(request(), ProcessInputState::IDLE);
        EXPECT_FALSE(view->isCursorVisible());
        // Jump and travel normally open a prompt that waits for a second key; a refusal must not
        // leave the view waiting for one.
        EXPECT_FALSE(view->isWaitingForJump() || view->isWaitingForTravel());
        EXPECT_FALSE(Singletons::console->isVisible());
        EXPECT_FALSE(view->isInventoryVisible() || view->isLootWindowVisible() ||
                     view->isTalentWindowVisible() || view->isCastWindowVisible())
            << "no window opens for the refused deed";
    }
}

// The same direction key means four things depending on what is held or shown: a step, the use of
// a neighbouring cell, scrolling the log, or a move of the cursor. Offsets are in cells, with y
// growing to the south.
TEST_F(GameAnimationKeysTest, DirectionsStepUseScrollOrMoveTheCursor) {
    struct Case {
        const char* what;
        int modifier; // key held first, 0 for none
        int code;
        int request;
        int dx, dy;
    };
    const Case cases[] = {
        {"up steps north", 0, KEY_UP, ProcessInputState::MOVE, 0, -1},
        {"keypad 3 steps south-east", 0, 99, ProcessInputState::MOVE, 1, 1},
        {"Ctrl with left uses the cell west", KEY_CTRL, KEY_LEFT, ProcessInputState::USE, -1, 0},
        {"Shift with up scrolls the log", KEY_SHIFT, KEY_UP, ProcessInputState::IDLE, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The modifier goes down as a key press of its own and stays down until after the checks,
        // because the view has to remember it between the two events.
        if (c.modifier) {
            key(c.modifier);
        }
        EXPECT_TRUE(key(c.code));
        EXPECT_EQ(request(), c.request);
        // Scrolling leaves no direction behind; the process state may still hold the one from the
        // case before, so it is not looked at.
        if (c.request != ProcessInputState::IDLE) {
            EXPECT_EQ(process->getX(), c.dx);
            EXPECT_EQ(process->getY(), c.dy);
        }
        if (c.modifier) {
            up(c.modifier);
        }
        // The request is done with: the hero is awaited again.
        view->getStateMachine().setState(wait);
        // Entering the wait is not enough, it must also proceed; without this the next case's key
        // would be consumed and make no request.
        wait->proceed();
    }
    EXPECT_FALSE(combatLog->isHistoryShown()) << "the history went with the Shift key";

    // With the look cursor shown the arrows move the cursor, not the hero.
    key(KEY_LOOK);
    // Stops the test here if the cursor is not shown, since the arrows below would then walk the
    // hero and the rest would say nothing about the cursor.
    ASSERT_TRUE(view->isCursorVisible());
    key(KEY_RIGHT);
    key(KEY_PAGE_UP);
    // The location is counted from the hero: right gives (1, 0), then Page Up goes one cell
    // north-east, (1, 0) + (1, -1) = (2, -1).
    EXPECT_EQ(cursor().getLocationX(), 2);
    EXPECT_EQ(cursor().getLocationY(), -1);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    key(KEY_ENTER);
    EXPECT_EQ(request(), ProcessInputState::SKIP) << "looking takes the turn";
}

TEST_F(GameAnimationKeysTest, TheHistoryGoesWhenShiftIsReleasedOrTheViewLosesTheKeys) {
    // Shown while Shift is held; the release, or the keys going elsewhere (the console, another
    // program) before the release, puts it away, and a later press shows it again.
    for (const bool focusLost : {false, true}) {
        SCOPED_TRACE(focusLost ? "focus lost" : "released");
        key(KEY_SHIFT);
        EXPECT_TRUE(combatLog->isHistoryShown());
        if (focusLost) {
            FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
            view->handleFocusEvent(lost);
        } else {
            up(KEY_SHIFT);
        }
        EXPECT_FALSE(combatLog->isHistoryShown());
    }
    // The last pass of the loop ended with the focus lost and no release of Shift. This press
    // therefore also shows that the release that never came does not block the next one.
    key(KEY_SHIFT);
    EXPECT_TRUE(combatLog->isHistoryShown());
    up(KEY_SHIFT);
}

// Walks through the reasons a key may fail to make a request: the creatures' turn, a wait that has
// not proceeded, a key without a binding, a dead hero and no hero at all. Only the last leaves the
// press unconsumed.
TEST_F(GameAnimationKeysTest, RequestsAreMadeOnlyWhileTheHeroIsAwaited) {
    view->getStateMachine().setState(loop);
    EXPECT_TRUE(key(KEY_REST)) << "consumed all the same";
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    view->getStateMachine().setState(wait); // entered, not yet ready
    key(KEY_REST);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    wait->proceed();
    key(KEY_REST);
    EXPECT_EQ(request(), ProcessInputState::REST);
    // Making the request also moves the machine on from wait to process, which is why a second
    // command needs the wait to be set up again.
    EXPECT_EQ(view->getStateMachine().getState(), process);

    // An unbound key does nothing but is consumed; so is everything while the hero is dead.
    view->getStateMachine().setState(wait);
    wait->proceed();
    EXPECT_TRUE(key(KeyEvent::VK_F12));
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    hero->setHealth(0);
    EXPECT_TRUE(key(KEY_SEARCH));
    EXPECT_TRUE(key(KeyEvent::VK_F1));
    // F1 sends a button code for a living hero, so the empty list shows that death stops the menu
    // keys as well as the deeds.
    EXPECT_TRUE(client->codes.empty());
    key(KEY_SHIFT);
    EXPECT_TRUE(combatLog->isHistoryShown()) << "the dead may read the history";

    // Comes last because the steps above need a player; from here on the view has nobody to act
    // for.
    Singletons::player.reset();
    EXPECT_FALSE(key(KEY_UP)) << "no hero: ignored";
}

// The hurry key does two jobs: it cuts the creatures' animations short and is itself held until
// the hero is awaited. The test follows one such press from the loop state through two frames to
// its request, then checks that nothing else was kept along with it.
TEST_F(GameAnimationKeysTest, CtrlWithRestHurriesTheCreaturesAndTheRestIsReplayed) {
    creaturesAnimating();
    key(KEY_REST);
    EXPECT_FALSE(AI::skipAllAnimations) << "a plain rest does not hurry them";
    key(KEY_CTRL);
    EXPECT_FALSE(AI::skipAllAnimations) << "nor does the modifier alone";
    // The event is built and passed on by hand so that it can be asked afterwards. The press that
    // is held back stays unconsumed, unlike a plain key during the creatures' turn.
    KeyEvent restWithCtrl = press(KEY_REST);
    view->handleKeyEvent(restWithCtrl);
    EXPECT_FALSE(restWithCtrl.isConsumed());
    EXPECT_TRUE(AI::skipAllAnimations);
    // There is room for one held press. Neither the repeated Ctrl nor the arrow may replace the
    // rest, or the second frame below would bring a different request or none.
    key(KEY_CTRL); // the held key repeats its press
    key(KEY_UP);   // a second key is lost
    EXPECT_EQ(request(), ProcessInputState::IDLE);

    heroesTurn();
    // Makes sure the first frame has something to draw. With nothing pending it could already
    // ready the wait and replay the rest, and the check after it would fail.
    ASSERT_TRUE(view->getRepaint()) << "the level is still to be drawn";
    frame();
    EXPECT_EQ(request(), ProcessInputState::IDLE)
        << "a frame that only draws leaves the wait asleep: the rest stays held";
    frame();
    EXPECT_EQ(request(), ProcessInputState::REST) << "the rest, replayed once";
    EXPECT_FALSE(AI::skipAllAnimations) << "the new wait ends the hurry";
    view->getStateMachine().setState(wait);
    // Two frames again, as above, so that a wrongly kept arrow would have had its chance to be
    // replayed.
    frame();
    frame();
    EXPECT_EQ(request(), ProcessInputState::IDLE) << "the lost step never comes";

    // During the hero's own animation every press is dropped.
    view->getStateMachine().setState(process);
    view->setWaitingForAnimation(true);
    key(KEY_UP);
    EXPECT_FALSE(AI::skipAllAnimations);
    heroesTurn();
    frame();
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

// With the Loot key moved to another key, the physical Alt and the Loot flag come apart. F4 is
// then seen to follow the flag: unset, it is consumed and opens the challenges; set, it is left
// unconsumed and sends nothing.
TEST_F(GameAnimationKeysTest, AltF4GoesToTheWindowSystemOnlyWithTheLootKeyHeld) {
    // Loot on L alone: the profile as stored with its first binding changed.
    auto stored = keyConfig->toXMLTree();
    // Changes just the first key entry and leaves the loop. That this entry is the Loot binding
    // depends on the order in which the bindings are stored, and the assertions after loading
    // guard it.
    for (const auto& child : stored->getRoot()->children()) {
        if (child->getName() == "key") {
            child->setOrAddAttribute("primary", std::string("76"));
            child->setOrAddAttribute("secondary", std::string("-1"));
            break;
        }
    }
    // The change touches the tree alone until it is read back into the bindings the view uses.
    keyConfig->fromXMLNode(stored->getRoot());
    ASSERT_EQ(keyConfig->getKey(76), KeyDefines::ALT);
    // A key without an action is answered with -1, the same number that marks the secondary
    // binding as empty above.
    ASSERT_EQ(keyConfig->getKey(KEY_ALT), -1);
    key(KEY_ALT);
    EXPECT_FALSE(view->isAltPressed()) << "Alt is no longer the Loot key";
    EXPECT_TRUE(key(KEY_F4));
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::CHALLENGES_BUTTON});

    key(76);
    EXPECT_TRUE(view->isAltPressed());
    EXPECT_FALSE(key(KEY_F4)) << "left for the window system";
    // Still the one code from the first F4 press; the count grows to 2 and then 3 only when the
    // flag is down again.
    EXPECT_EQ(client->codes.size(), 1u);
    up(76);
    EXPECT_FALSE(view->isAltPressed());
    EXPECT_TRUE(key(KEY_F4));
    EXPECT_EQ(client->codes.size(), 2u);

    // Alt-tabbing away: the release goes elsewhere, and the flag must not stay set.
    key(76);
    FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
    view->handleFocusEvent(lost);
    EXPECT_FALSE(view->isAltPressed());
    EXPECT_TRUE(key(KEY_F4));
    EXPECT_EQ(client->codes.size(), 3u);

    const struct {
        int code;
        int button;
    } fixed[] = {{112, ButtonDefines::OPTIONS_BUTTON},
                 {113, ButtonDefines::HIGHSCORES_BUTTON},
                 {114, ButtonDefines::HERITAGES_BUTTON}};
    for (const auto& f : fixed) {
        key(f.code);
        // The list still holds the three codes sent above, so just the newest one is compared.
        EXPECT_EQ(client->codes.back(), f.button) << f.code;
    }
}

// Escape is taken by whatever is open, from the cursor to a pending talent, and reaches the menu
// only when nothing is. Where the test means the keyboard's Escape it also passes the character
// 27, because a press without it is consumed but opens no menu.
TEST_F(GameAnimationKeysTest, EscapeCancelsAQuickShotEndsTheTurnAndOnlyTheKeyboardOpensTheMenu) {
    // A quick shot after the hero's move: cancelling it ends the turn.
    process->setTalent(Talents::QUICK_SHOT);
    cursor().setData(TargetingCursor::SHOOT_CURSOR, 0, 0, 8, Talents::QUICK_SHOT, 0, nullptr);
    key(KEY_TAB);
    EXPECT_TRUE(view->isCursorVisible()) << "Tab never cancels the cursor";
    key(KEY_ESCAPE, 27);
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"Quick shot finished."});
    // The turn is spent although no shot was fired, because the hero has already moved.
    EXPECT_EQ(request(), ProcessInputState::SKIP);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_TRUE(client->codes.empty()) << "the Escape went to the cursor, not the menu";
    view->getStateMachine().setState(wait);
    wait->proceed();

    // Any other cursor, or a talent pending alone, is just cancelled.
    cursor().setData(TargetingCursor::LOOK_CURSOR, 0, 0, 8, 0, 0, nullptr);
    key(KEY_ESCAPE, 27);
    // No cursor is shown this time: the Escape before it closed the look cursor, so what there is
    // to cancel is the talent kept in the process state.
    process->setTalent(Talents::AIMED_SHOT);
    key(KEY_ESCAPE, 27);
    EXPECT_EQ(process->getTalent(), 0);
    // The log was not emptied between the two presses, so one line from each is expected.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Action cancelled.", "Action cancelled."}));
    EXPECT_EQ(request(), ProcessInputState::IDLE);

    // Nothing open: the keyboard's Escape opens the menu; one the view made for a mouse button
    // carries no character and does not.
    EXPECT_TRUE(key(KEY_ESCAPE));
    EXPECT_TRUE(client->codes.empty());
    key(KEY_ESCAPE, 27);
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
}

// A jump takes two keys, the second of them a direction. The test goes through the four ways the
// prompt can meet its second key: swallowed, refused, carried out and cancelled. The hero stands
// at (10, 10).
TEST_F(GameAnimationKeysTest, TheJumpPromptWaitsForAStraightDirection) {
    key(KEY_JUMP);
    ASSERT_TRUE(view->isWaitingForJump());
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Press [UP], [DOWN], [LEFT], or [RIGHT], to jump at the "
                                       "selected direction."});
    // The first four are the keypad's corners 9, 3, 7 and 1, which step diagonally outside the
    // prompt. Rest and search would otherwise take a turn, so they must not leak through either.
    for (int diagonal : {105, 99, 103, 97, KEY_REST, KEY_SEARCH}) {
        EXPECT_TRUE(key(diagonal)) << "swallowed";
        EXPECT_TRUE(view->isWaitingForJump()) << diagonal;
    }
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    EXPECT_EQ(view->moveStarts, 0);

    // Something in the way: refused, and the prompt closes.
    addCreature(10, 9, false);
    key(KEY_UP);
    EXPECT_FALSE(view->isWaitingForJump());
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"You can't jump there."});

    // A clean jump east is drawn; the turn ends when the hero lands.
    key(KEY_JUMP);
    {
        // The planned dice live for this one key press only, so the jump's outcome does not hang
        // on chance and later rolls are not affected.
        PlannedRandom dice({D6.shows(6).value, D6.shows(6).value});
        key(KEY_RIGHT);
    }
    EXPECT_FALSE(view->isWaitingForJump());
    // A jump covers two cells, from x = 10 to 12. The position changes at once while the move is
    // still being drawn, so there is no request yet.
    EXPECT_EQ(hero->getX(), 12);
    EXPECT_EQ(view->moveStarts, 1);
    EXPECT_EQ(request(), ProcessInputState::IDLE);

    key(KEY_JUMP);
    key(KEY_ESCAPE, 27);
    EXPECT_FALSE(view->isWaitingForJump());
    // The log still holds what the jump wrote, so only its last line is compared.
    EXPECT_EQ(combatLog->getPlainLines().back(), "Action cancelled.");
    EXPECT_TRUE(client->codes.empty()) << "the prompt took the Escape";
}

// Travelling asks for Enter as a confirmation. What follows depends on whether the level has a
// boss: without one just the travel request is made, with one the dungeon is also reset and the
// client is told to save the hero.
TEST_F(GameAnimationKeysTest, TravellingFromABossLevelResetsTheDungeonAndSavesTheHero) {
    auto town = std::make_shared<CountingTown>();
    Singletons::townAnimation = town;
    // Travel is refused on an unexplored level, so without this the prompt would not open.
    level->setKnown(0, 0, 30);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 10, 10);
    const struct {
        bool boss;
        int resets;
        std::vector<int> codes;
    } cases[] = {{false, 0, {}}, {true, 1, {ButtonDefines::SAVE_HERO_BUTTON}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boss ? "boss" : "no boss");
        if (c.boss) {
            auto boss = std::make_shared<Boss>("Dedodu");
            level->addCreature(boss, 2, 2);
            // Boss, death and check go in this order, and the assertion then makes sure the level
            // really counts as a boss level; otherwise the pass would merely repeat the first one.
            boss->setHealth(0);
            level->checkAndSetBoss();
            ASSERT_TRUE(level->getBoss());
        }
        key(KEY_TRAVEL);
        ASSERT_TRUE(view->isWaitingForTravel());
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"Press [Enter] to travel back to town."});
        key(KEY_UP);
        EXPECT_TRUE(view->isWaitingForTravel()) << "other keys are swallowed";
        EXPECT_EQ(request(), ProcessInputState::IDLE);
        key(KEY_ENTER);
        EXPECT_FALSE(view->isWaitingForTravel());
        EXPECT_EQ(request(), ProcessInputState::TRAVEL);
        EXPECT_EQ(town->resets, c.resets);
        EXPECT_EQ(client->codes, c.codes);
        view->getStateMachine().setState(wait);
        wait->proceed();
    }
    key(KEY_TRAVEL);
    key(KEY_ESCAPE, 27);
    EXPECT_FALSE(view->isWaitingForTravel());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

// While the surface shows a mouse cursor other than its default one, the view leaves keys alone
// and unconsumed. The cursor here carries no object at all, so the picture by itself is enough to
// hold them back.
TEST_F(GameAnimationKeysTest, ADraggedItemHoldsBackEveryKey) {
    Sequencer surface(64, 64);
    surface.setMouseCursor(std::make_shared<MouseCursor>(nullptr, 0, 0));
    ASSERT_NE(surface.getMouseCursor(), surface.getDefaultCursor());
    for (int code : {KEY_UP, KEY_ESCAPE, KEY_REST, KEY_F4}) {
        // Escape is given its character, because without it the menu would stay shut anyway and
        // the empty code list below would prove nothing.
        EXPECT_FALSE(key(code, code == KEY_ESCAPE ? U'\x1b' : KeyEvent::CHAR_UNDEFINED));
    }
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    EXPECT_TRUE(client->codes.empty());
    // Putting the default cursor back is all it takes; the very next arrow makes its request, and
    // none of the four earlier keys comes after it.
    surface.setMouseCursor(surface.getDefaultCursor());
    key(KEY_UP);
    EXPECT_EQ(request(), ProcessInputState::MOVE);
}

TEST_F(GameAnimationKeysTest, SwappingTakesTheTurnAndSortingDoesNot) {
    key(KEY_SWAP);
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"Secondary weapons equipped."});
    EXPECT_FALSE(hero->getEquipment()->isPrimaryWeaponSet());
    EXPECT_EQ(request(), ProcessInputState::SKIP);
    view->getStateMachine().setState(wait);
    wait->proceed();

    key(KEY_SORT);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Inventory sorted successfully."});
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationKeysTest, BothPlusKeysAndBothMinusKeysZoomOnlyWithCtrlHeld) {
    struct Case {
        int code;
        double step;
    } cases[] = {{KeyEvent::VK_PLUS, 0.125},
                 {KeyEvent::VK_ADD, 0.125},
                 {KeyEvent::VK_MINUS, -0.125},
                 {KeyEvent::VK_SUBTRACT, -0.125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set anew for each case, since the scale carries over and the expected value is counted
        // from 1.25.
        view->setScale(1.25);
        EXPECT_TRUE(key(c.code));
        EXPECT_DOUBLE_EQ(view->getScaleX(), 1.25) << "without Ctrl the key only is consumed";
        key(KEY_CTRL);
        key(c.code);
        up(KEY_CTRL);
        EXPECT_DOUBLE_EQ(view->getScaleX(), 1.25 + c.step);
    }
}

// Sorting must ask the open window to draw itself again, whichever key opened it. The test first
// makes the window finish its drawing, then sorts, so a pending repaint can have come from nothing
// else.
TEST_F(GameAnimationKeysTest, SortingRedrawsTheOpenBackpack) {
    const auto& pack = hero->getItemArray();
    ASSERT_TRUE(pack);
    auto stick = std::make_shared<Weapon>();
    stick->setName(std::string("Stick"));
    stick->setSize(1, 1);
    ASSERT_TRUE(pack->addItem(stick));
    const auto& backpack = view->getInventoryAnimation();
    struct Case {
        const char* what;
        int openWith; // the key that opens the backpack, and closes it again
    } cases[] = {{"open to equip", 69}, {"open to drop", 68}, {"open to throw", 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(c.openWith);
        ASSERT_TRUE(view->isInventoryVisible());
        // The window draws what it shows now; only what sorting asks is pending afterwards.
        auto out = Image::create(backpack->getWidth(), backpack->getHeight());
        // The image is as large as the window so that it is drawn whole; the update is what clears
        // the pending repaint, and the assertion after it confirms that.
        Graphics g(out);
        backpack->update(g);
        g.release();
        ASSERT_FALSE(backpack->isRepaintPending());
        combatLog->takePlainLines();

        key(KEY_SORT);
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"Inventory sorted successfully."});
        EXPECT_TRUE(backpack->isRepaintPending()) << "the pack is drawn in its new order";
        // The key that opened the window closes it, so the next case starts with no window and its
        // own key opens one instead of closing this one.
        key(c.openWith);
        ASSERT_FALSE(view->isInventoryVisible());
    }
}

// Sorting puts the pieces in anew, so one that has outgrown the pack finds no room. With a level
// it lands on the hero's cell; without one it has nowhere to go and must stay in the pack and not
// be lost.
TEST_F(GameAnimationKeysTest, WhatNoLongerFitsAfterSortingIsDroppedAtTheHeroesFeetOrKept) {
    const auto& pack = hero->getItemArray();
    ASSERT_TRUE(pack);
    const auto stick = [](const char* name) {
        auto item = std::make_shared<Weapon>();
        item->setName(std::string(name));
        item->setSize(1, 1);
        return item;
    };
    // Two pieces that fitted when they were put in; one has since grown larger than the pack.
    auto kept = stick("Stick");
    auto grown = stick("Club");
    ASSERT_TRUE(pack->addItem(kept));
    ASSERT_TRUE(pack->addItem(grown));
    // Resized behind the pack's back after it was accepted; adding it at this size could not be
    // relied on to work.
    grown->setSize(40, 40);
    // Compared after the failed sort, to catch a piece that vanished or was put in twice.
    const int before = pack->getItemCount();

    // Without a level it keeps its place, and only the failure is told.
    view->setArea(nullptr);
    key(KEY_SORT);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Something went wrong while sorting the inventory."});
    EXPECT_TRUE(pack->contains(grown));
    EXPECT_EQ(pack->getItemCount(), before);

    view->setArea(level);
    frame(); // draws the level, so only what sorting asks is pending
    ASSERT_FALSE(view->getRepaint());
    key(KEY_SORT);
    // The failure is told first, then what became of the piece, with its name in lower case within
    // the sentence.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Something went wrong while sorting the inventory.",
                                        "Your club was dropped on the ground."}));
    EXPECT_FALSE(pack->contains(grown));
    EXPECT_TRUE(pack->contains(kept));
    // Compares pointers, so it is the very same piece that lies there, alone, and not a copy.
    EXPECT_EQ(level->getItems(10, 10), std::vector<std::shared_ptr<Item>>{grown});
    EXPECT_EQ(view->getRepaint(),
              (AreaAnimation::CellRect{0, 0, view->getTotalWidth(), view->getTotalHeight()}))
        << "a full repaint";
    EXPECT_EQ(request(), ProcessInputState::IDLE) << "sorting takes no turn";
}

} // namespace
} // namespace quarn
