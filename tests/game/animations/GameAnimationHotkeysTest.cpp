/*
 * Drives the game view through hotkeys, list windows, cursors and item use, and checks what comes
 * out: log lines, sounds, the cursor and the request left for the turn. Input arrives as key
 * presses, as mouse interface events or as direct calls on the view. The log and the sound output
 * are emptied by reading them, so a test drains them before the step it wants to check. Where a
 * test loops over cases, one hero and one view serve all of them, so each round puts windows,
 * cursor and hero back by hand.
 */
#include "ViewInputFixture.h"

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ListWindowAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Illusion.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/Mutator.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarn {
namespace {

constexpr const char* CANT_USE = "sounds/actions/cantUse.wav";

using Lines = std::vector<std::string>;

class GameAnimationHotkeysTest : public test::ViewInputTest {
protected:
    // Taking the output empties it, so this counts the refusals since the last take and throws
    // away the other sounds gathered with them. Two calls in a row do not count the same cue
    // twice.
    int cantUseCues() {
        const auto cues = output->take();
        return static_cast<int>(std::count(cues.begin(), cues.end(), CANT_USE));
    }
    // Both helpers return references to windows the view holds, so they are good only as long as
    // the view keeps those windows.
    CastWindowAnimation& book() { return *view->getCastWindow(); }
    TalentWindowAnimation& talents() { return *view->getTalentWindow(); }
    // Forces the machine into the wait state and runs it, whatever state the last action left it
    // in. Loops call it after cases that may use up a turn, such as reading a scroll.
    void nextTurn() {
        view->getStateMachine().setState(wait);
        wait->proceed();
    }
};

TEST_F(GameAnimationHotkeysTest, TheTalentListAndTheSpellBookTakeTurnsInOnePlace) {
    ManualClock clock;
    // A slide ends by clock time, so the helper moves the clock one past SLIDE_TIME and then
    // updates the mutators of each window itself. Final positions, and the hiding of a window that
    // slid out, can be checked only after calling it.
    const auto finishSlides = [&] {
        clock.advance(GameAnimation::SLIDE_TIME + 1);
        for (Animation* window : std::initializer_list<Animation*>{
                 view->getTalentWindow().get(), view->getCastWindow().get(),
                 view->getInventoryAnimation().get()}) {
            for (int i = 0; i < window->getMutators(); ++i) {
                window->getMutator(i)->update(Clock::millis());
            }
        }
    };
    auto& list = talents();
    // 960 x 600 with 32-pixel cells: the open place is 4 px in from the play area's left edge.
    const int y = 600 - list.getHeight() - 104;
    EXPECT_FALSE(list.isVisible());
    // Before it is first shown the list lies one full width to the left, which puts its right edge
    // at x = 0, just off the screen.
    EXPECT_EQ(list.getX(), -list.getWidth());

    view->toggleTalentWindow();
    EXPECT_TRUE(view->isTalentWindowVisible());
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.isClickable());
    finishSlides();
    EXPECT_EQ(list.getX(), 4);
    EXPECT_EQ(list.getY(), y);

    // The spell book takes the place; the talent list slides out and is parked unseen.
    view->toggleCastWindow(true);
    EXPECT_FALSE(view->isTalentWindowVisible());
    EXPECT_TRUE(view->isCastWindowVisible());
    // Clicks are refused before the slide has finished, so the outgoing list cannot take a click
    // meant for the book that is moving into the same place.
    EXPECT_FALSE(list.isClickable());
    finishSlides();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(book().getX(), 4);

    // A spell waiting for a wand is given up only when asked.
    auto wand = std::make_shared<Wand>();
    // The argument of toggleCastWindow says whether closing gives up the channelling. The two
    // calls with false close and reopen the book and leave the wand waiting; the one call with
    // true closes it, drops the wand and writes the line.
    hero->setChanneler(wand);
    view->toggleCastWindow(false);
    view->toggleCastWindow(false);
    EXPECT_TRUE(hero->isChanneling());
    combatLog->takePlainLines();
    view->toggleCastWindow(true);
    EXPECT_FALSE(hero->isChanneling());
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"Action cancelled."});

    // The inventory replaces either window.
    EXPECT_FALSE(view->isCastWindowVisible());
    view->toggleCastWindow(true);
    ASSERT_TRUE(view->isCastWindowVisible());
    view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
    EXPECT_FALSE(view->isCastWindowVisible());
    EXPECT_TRUE(view->isInventoryVisible());
    view->toggleTalentWindow();
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_TRUE(view->isTalentWindowVisible());
    // Sounds have piled up over all the toggles above, so both cues are looked for anywhere in the
    // list instead of being matched in order.
    const auto played = output->take();
    const auto heard = [&played](const char* cue) {
        return std::find(played.begin(), played.end(), std::string(cue)) != played.end();
    };
    EXPECT_TRUE(heard(GameAnimation::SHOW_WINDOW_SOUND));
    EXPECT_TRUE(heard(GameAnimation::HIDE_WINDOW_SOUND));
}

TEST_F(GameAnimationHotkeysTest, ASpellMovesBetweenHotkeysAndASecondPressUnbindsIt) {
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setSpellKnown(Spells::HEALING_TOUCH, true);
    view->toggleCastWindow(true);
    book().selectSpell(Spells::ELECTRIC_ORB);
    combatLog->takePlainLines();

    // With the book open, handleHotkey binds the selected spell instead of casting it. Slots count
    // from 0 in the code and from 1 in the log, so slot 2 is written as Hotkey 3.
    view->handleHotkey(2);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"Hotkey 3 is now bound to Electric Orb."});
    EXPECT_EQ(hero->getHotkeyedSpell(2), Spells::ELECTRIC_ORB);

    // A spell keeps one slot at most. Binding it to slot 4 therefore also empties slot 2, and the
    // log names the new slot before the old one.
    view->handleHotkey(4);
    EXPECT_EQ(combatLog->takePlainLines(),
              (Lines{"Hotkey 5 is now bound to Electric Orb.", "Hotkey 3 is now unbound."}));
    // An empty slot reads as 0, for spells and for talents alike.
    EXPECT_EQ(hero->getHotkeyedSpell(2), 0);
    EXPECT_EQ(hero->getHotkeyedSpell(4), Spells::ELECTRIC_ORB);

    view->handleHotkey(4);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"Hotkey 5 is now unbound."});
    EXPECT_EQ(hero->getHotkeyedSpell(4), 0);

    // Here the same slot is pressed twice with a different spell selected each time, so the second
    // press replaces the binding instead of removing it, and its line names both spells.
    book().selectSpell(Spells::HEALING_TOUCH);
    view->handleHotkey(0);
    book().selectSpell(Spells::ELECTRIC_ORB);
    view->handleHotkey(0);
    EXPECT_EQ(combatLog->takePlainLines(),
              (Lines{"Hotkey 1 is now bound to Healing Touch.",
                     "Hotkey 1 is now bound to Electric Orb instead of Healing Touch."}));

    // The talent list replaces the spell book; a talent takes over the spell's hotkey.
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    hero->setTalentKnown(Talents::DARK_VISION, true);
    view->toggleTalentWindow();
    EXPECT_FALSE(view->isCastWindowVisible());
    talents().selectTalent(Talents::HEROIC_CHARGE);
    view->handleHotkey(0);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Hotkey 1 rebound from Electric Orb to Heroic Charge."});
    EXPECT_EQ(hero->getHotkeyedTalent(0), Talents::HEROIC_CHARGE);
    // Clears the sounds so far, so that the count below covers only the press that is to be
    // refused.
    output->take();
    talents().selectTalent(Talents::DARK_VISION);
    view->handleHotkey(1);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"You can't bind a hotkey to a passive talent."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_EQ(hero->getHotkeyedTalent(1), 0);

    // The inventory's item choice has the hotkeys' keys.
    view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
    view->handleHotkey(3);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// Every binding and unbinding, by the hotkey keys with a list open, redraws the bar's slots.
TEST_F(GameAnimationHotkeysTest, EveryBindingAndUnbindingRedrawsTheHotkeyBar) {
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::EVOCATION);
    hero->getEquipment()->setItem(Equipment::AMULET, amulet);
    struct Case {
        const char* what;
        std::function<void()> open;
        int slot;
        int spell; // what the slot holds afterwards
        int talent;
    };
    // The rows build on one another and must keep their order. Slot 2 gets the orb and loses it
    // again; slot 0 gets the amulet's spell, passes to the talent and ends empty. A slot holds a
    // spell or a talent, so no row expects both to be non-zero.
    const Case cases[] = {
        {"a spell bound", [this] { view->toggleCastWindow(true); }, 2, Spells::ELECTRIC_ORB, 0},
        {"the same spell again unbinds it", [this] { view->toggleCastWindow(true); }, 2, 0, 0},
        {"the amulet's spell bound",
         [this] {
             view->toggleCastWindow(true);
             // A binding made on this tab is expected in the slot as Spells::ARCANE_SPELLS, not as
             // the effect of the amulet worn.
             book().setSchool(CastWindowAnimation::ARCANE_TAB);
         },
         0, Spells::ARCANE_SPELLS, 0},
        {"a talent over the amulet's spell", [this] { view->toggleTalentWindow(); }, 0, 0,
         Talents::HEROIC_CHARGE},
        {"the same talent again unbinds it", [this] { view->toggleTalentWindow(); }, 0, 0, 0},
    };
    auto& bar = *view->getActionBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        // The arcane case has already made its choice in open(), and picking the orb would replace
        // it. The talent below is picked in each case without harm, because the list that is open
        // decides what the key binds.
        if (book().getSchool() != CastWindowAnimation::ARCANE_TAB) {
            book().selectSpell(Spells::ELECTRIC_ORB);
        }
        talents().selectTalent(Talents::HEROIC_CHARGE);
        // Cleared after the windows are open and the entries picked, so that the flag checked
        // below can come only from the key press.
        bar.setRepaint(false);
        // This relies on the hotkey actions having consecutive ids: slot 2 gives the key of
        // HOTKEY_3.
        key(keyConfig->getKeyCode(KeyDefines::HOTKEY_1 + c.slot));
        EXPECT_EQ(hero->getHotkeyedSpell(c.slot), c.spell);
        EXPECT_EQ(hero->getHotkeyedTalent(c.slot), c.talent);
        EXPECT_TRUE(bar.isRepaint());
        // The opening calls are toggles, so a list left open here would be closed by the next
        // open(). The school goes back to 0 so that the arcane tab does not carry over and skip
        // the orb's selection.
        if (view->isCastWindowVisible()) {
            book().setSchool(0);
            view->toggleCastWindow(true);
        }
        if (view->isTalentWindowVisible()) {
            view->toggleTalentWindow();
        }
    }
}

// What the hero learns or forgets, at a trainer, from a tome, by an Amnesia scroll or with an
// amulet, puts the list of its kind back on its first row and redraws it and the hotkey bar, so
// that the open list shows it and Enter never points past the last entry.
TEST_F(GameAnimationHotkeysTest, LearningOrForgettingPutsItsListBackOnTheFirstRow) {
    // Each list needs at least three entries, because the loop parks both on row 2 and then looks
    // for a return to row 0.
    for (int spell : {Spells::CURE_DISEASE, Spells::CURE_POISON, Spells::DISPEL_MAGIC}) {
        hero->setSpellKnown(spell, true);
    }
    for (int talent : {Talents::AIMED_SHOT, Talents::HEROIC_CHARGE, Talents::DARK_VISION}) {
        hero->setTalentKnown(talent, true);
    }
    // The Amnesia scroll below can be read only with this talent; without it useItem refuses
    // scrolls, as the literacy test further down shows.
    hero->setTalentKnown(Talents::LITERACY_COMMON, true);
    view->initAnimation();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool talents; // the talent list is put back and redrawn
        bool spells;  // the spell book is
    };
    // The second row forgets the talent that the first one learned, so those two must stay in this
    // order. The last row expects no change at all, which shows that not everything the hero
    // learns resets a list.
    const Case cases[] = {
        {"a talent learned", [this] { hero->setTalentKnown(Talents::KEEN_EYE, true); }, true,
         false},
        {"a talent forgotten", [this] { hero->setTalentKnown(Talents::KEEN_EYE, false); }, true,
         false},
        {"a spell learned", [this] { hero->setSpellKnown(Spells::DIVINE_GRACE, true); }, false,
         true},
        {"an Amnesia scroll read",
         [this] {
             auto scroll = std::make_shared<Scroll>();
             scroll->setEffect(Scrolls::AMNESIA);
             // A cursed Amnesia scroll takes a spell and a blessed one a talent, so it is the
             // spell book that has to move in this case.
             scroll->setCursed(true);
             hero->getItemArray()->addItem(scroll);
             view->useItem(scroll);
         },
         false, true},
        {"an amulet of a spell put on",
         [this] {
             auto amulet = std::make_shared<Amulet>();
             amulet->setEffect(Amulets::EVOCATION);
             amulet->setProperties(Item::IDENTIFIED + Item::WEARABLE);
             hero->getItemArray()->addItem(amulet);
             // A failed ASSERT returns from this lambda only; the checks in the loop would still
             // run and fail after it.
             ASSERT_TRUE(Actions::equipItem(level, hero, amulet, false));
         },
         false, true},
        {"a scroll's kind learned changes neither",
         [this] { hero->setScrollKnown(Scrolls::LIGHT, true); }, false, false},
    };
    auto& bar = *view->getActionBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows and repaint flags are set to known values before each change, so a row at 0 or a
        // raised flag must come from that change. Where a list is not concerned, its row has to
        // stay at 2.
        talents().setTalent(2);
        book().setSpell(0, 2);
        // The casts give both pointers one common type, which the braced list of this loop needs
        // for its type to be deduced.
        for (ListWindowAnimation* list : {static_cast<ListWindowAnimation*>(&talents()),
                                          static_cast<ListWindowAnimation*>(&book())}) {
            list->setRepaint(false);
        }
        bar.setRepaint(false);
        c.change();
        EXPECT_EQ(talents().getSelectedRow(), c.talents ? 0 : 2);
        EXPECT_EQ(talents().isRepaint(), c.talents);
        EXPECT_EQ(book().getIndex(0), c.spells ? 0 : 2);
        EXPECT_EQ(book().isRepaint(), c.spells);
        EXPECT_EQ(bar.isRepaint(), c.talents || c.spells);
        // Enter in the book casts the spell it shows.
        EXPECT_NE(book().getSpell(), 0);
        nextTurn();
    }
}

// An Amnesia scroll that takes a spell or a talent away takes its hotkey with it, as the hero's
// hotkey check does everywhere else: the slot is unbound, said so and the bar redrawn, and what
// the hero still knows keeps its slot.
TEST_F(GameAnimationHotkeysTest, AnAmnesiaScrollUnbindsTheHotkeyOfWhatItTakes) {
    struct Case {
        const char* what;
        bool blessed;  // a blessed scroll takes a talent, a cursed one a spell
        double choice; // the draw that picks the entry among the known ones
        Lines lines;
        int spellAfter;  // what slot 5 holds afterwards
        int talentAfter; // what slot 2 holds afterwards
    };
    // A draw of 0.0 picks the first known entry and 0.99 the last. Among the talents the first is
    // Heroic Charge, which has a hotkey, and the last is one without, so the third row expects
    // both bindings to survive.
    const Case cases[] = {
        {"the bound spell forgotten",
         false,
         0.0,
         {"You feel that you have forgotten something.", "Hotkey 5 is now unbound."},
         0,
         Talents::HEROIC_CHARGE},
        {"the bound talent forgotten",
         true,
         0.0,
         {"You feel that you have forgotten something.", "Hotkey 2 is now unbound."},
         Spells::ELECTRIC_ORB,
         0},
        {"an unbound talent forgotten",
         true,
         0.99,
         {"You feel that you have forgotten something."},
         Spells::ELECTRIC_ORB,
         Talents::HEROIC_CHARGE},
    };
    view->initAnimation();
    auto& bar = *view->getActionBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round takes a spell or a talent away, so everything known and both hotkeys are
        // granted afresh before the next scroll is read.
        hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
        hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
        hero->setTalentKnown(Talents::LITERACY_COMMON, true);
        // Indexes 4 and 1 are the slots that the log calls 5 and 2.
        hero->setHotkey(4, Spells::ELECTRIC_ORB, 0);
        hero->setHotkey(1, 0, Talents::HEROIC_CHARGE);
        auto scroll = std::make_shared<Scroll>();
        scroll->setEffect(Scrolls::AMNESIA);
        scroll->setBlessed(c.blessed);
        scroll->setCursed(!c.blessed);
        hero->getItemArray()->addItem(scroll);
        combatLog->takePlainLines();
        bar.setRepaint(false);
        {
            // The planned draw lives only in this block, so it serves the reading of the scroll
            // and is gone before nextTurn() runs.
            test::PlannedRandom choice({c.choice});
            view->useItem(scroll);
        }
        const Lines said = combatLog->takePlainLines();
        for (const auto& line : c.lines) {
            EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
        }
        // The loop above only looks for the expected lines, because reading the scroll writes
        // others as well. Counting the lines that begin with "Hotkey " catches an unbinding too
        // many: the first two cases allow one, the last none.
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [](const std::string& l) { return l.rfind("Hotkey ", 0) == 0; }),
                  std::count_if(c.lines.begin(), c.lines.end(),
                                [](const std::string& l) { return l.rfind("Hotkey ", 0) == 0; }));
        EXPECT_EQ(hero->getHotkeyedSpell(4), c.spellAfter);
        EXPECT_EQ(hero->getHotkeyedTalent(1), c.talentAfter);
        // The redraw is expected even when no slot changes, since forgetting a talent is enough to
        // cause it.
        EXPECT_TRUE(bar.isRepaint());
        nextTurn();
    }
}

// Quick Shot is started, the hero steps, and the step is free: the shooting cursor opens at
// once with the talent, before any creature acts.
TEST_F(GameAnimationHotkeysTest, QuickShotShootsRightAfterTheStep) {
    hero->setTalentKnown(Talents::QUICK_SHOT, true);
    // The bow and the arrows are put on before the talent is started, because a shooting talent is
    // refused without a ranged weapon, as the Aimed Shot row of the refusal test shows.
    hero->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Bow"));
    auto quiver = std::dynamic_pointer_cast<Arrow>(Item::createItem("Arrow"));
    // The cast gives null when the created item is not an Arrow, so the test has to stop here
    // before the pointer is used.
    ASSERT_TRUE(quiver);
    quiver->setItemCount(10);
    hero->getEquipment()->setItem(Equipment::PRI_OH, quiver);
    addCreature(15, 10, true);
    view->initAnimation();
    wait->proceed();
    combatLog->takePlainLines();

    view->useTalent(Talents::QUICK_SHOT, false);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"Start quick shot by moving:"});
    // So far the talent is only held by the process state. The move key turns into a MOVE request,
    // and process->proceed() carries out the step, clears the talent and opens the cursor for the
    // shot.
    ASSERT_EQ(process->getTalent(), Talents::QUICK_SHOT);
    key(keyConfig->getKeyCode(KeyDefines::MOVE_E));
    ASSERT_EQ(request(), ProcessInputState::MOVE);
    process->proceed();
    EXPECT_EQ(hero->getX(), 11);
    EXPECT_EQ(process->getTalent(), 0) << "the pending talent is spent on the step";
    ASSERT_TRUE(view->isCursorVisible());
    EXPECT_EQ(cursor().getType(), GameAnimation::SHOOT_CURSOR);
    EXPECT_EQ(cursor().getTalent(), Talents::QUICK_SHOT);
    EXPECT_EQ(view->getStateMachine().getState(), wait) << "the creatures wait for the shot";
    const Lines lines = combatLog->takePlainLines();
    ASSERT_FALSE(lines.empty());
    // The step may write lines of its own first, so only the last line is compared.
    EXPECT_EQ(lines.back(), "Select a target to shoot at and press [Enter]:");

    EXPECT_TRUE(hero->canActTwice()) << "the step was free";
}

TEST_F(GameAnimationHotkeysTest, UsingAHotkeyIsRefusedByBlindnessOrSilence) {
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setHotkey(2, 0, Talents::HEROIC_CHARGE);
    hero->setHotkey(3, Spells::ELECTRIC_ORB, 0);
    // Both effects are active at once. The talent is refused for blindness, while the spell names
    // silence, although blindness alone also stops a cast from the book; for this hotkey silence
    // is therefore reported ahead of blindness.
    hero->addStatusEffect(Effects::BLINDED);
    hero->addStatusEffect(Effects::SILENCED);
    combatLog->takePlainLines();
    output->take();

    key(keyConfig->getKeyCode(KeyDefines::HOTKEY_3));
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"You can't use talents while blinded."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_FALSE(view->isTalentWindowVisible());
    view->handleHotkey(3);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"You can't cast spells while silenced."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationHotkeysTest, HotkeysOpenTheCursorOfTheirSpellOrTalent) {
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setHotkey(2, Spells::ELECTRIC_ORB, 0);
    hero->setHotkey(5, 0, Talents::HEROIC_CHARGE);
    combatLog->takePlainLines();

    key(keyConfig->getKeyCode(KeyDefines::HOTKEY_3));
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to cast electric orb at and press [Enter]:"});
    ASSERT_TRUE(view->isCursorVisible());
    EXPECT_EQ(cursor().getType(), GameAnimation::CAST_CURSOR);
    EXPECT_EQ(cursor().getSpell(), Spells::ELECTRIC_ORB);
    // The cursor takes the hotkeys away until it is done.
    key(keyConfig->getKeyCode(KeyDefines::HOTKEY_6));
    // Slot 5 holds Heroic Charge, so a key press that got through would have turned this into a
    // CHARGE_CURSOR.
    EXPECT_EQ(cursor().getType(), GameAnimation::CAST_CURSOR);
    cursor().clearData();

    view->handleHotkey(5);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to charge at and press [Enter]:"});
    EXPECT_EQ(cursor().getType(), GameAnimation::CHARGE_CURSOR);
    EXPECT_EQ(cursor().getRadius(), 3);
    EXPECT_EQ(talents().getTalent(), Talents::HEROIC_CHARGE);
    // Opening a cursor leaves the request IDLE, so no turn passes while the player is still
    // choosing a target.
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationHotkeysTest, TheSpellBooksCastIsRefusedOrAimedByItsTab) {
    // A null line leaves the wording unchecked, but said still fixes how many lines are written:
    // one for the amulet's spell, none for the arcane tab without an amulet.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* line;
        int cursorType;       // 0 for none
        bool windowOpen;      // afterwards
        std::size_t said = 1; // lines written
    };
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::EVOCATION);
    // Returns a prepare step instead of running it, so that a row can store it together with its
    // cooldown. The rows share one amulet and each call sets the cooldown again, so the 3 turns of
    // the resting case do not reach the case after it.
    const auto arcane = [this, amulet](int cooldown) {
        return [this, amulet, cooldown] {
            hero->getEquipment()->setItem(Equipment::AMULET, amulet);
            amulet->setCooldown(cooldown);
            book().setSchool(CastWindowAnimation::ARCANE_TAB);
        };
    };
    const Case cases[] = {
        {"blinded", [this] { hero->addStatusEffect(Effects::BLINDED); },
         "You can't cast spells while blinded.", 0, false},
        {"no soul gem", [this] { book().selectSpell(Spells::RELEASE_SOUL); },
         "You can't cast release soul without a soul gem.", 0, false},
        {"a school's spell", [this] { book().selectSpell(Spells::ELECTRIC_ORB); },
         "Select a target to cast electric orb at and press [Enter]:", GameAnimation::CAST_CURSOR,
         false},
        {"channelling through a wand",
         [this, arcane] {
             arcane(0)();
             // This refusal alone leaves the book open; in the other rows the window is closed
             // afterwards, whether the cast was refused or aimed.
             hero->setChanneler(std::make_shared<Wand>());
         },
         "You can't channel arcane spells through the wand.", 0, true},
        {"the amulet resting", arcane(3), "The spell is on a cooldown with 3 turns remaining.", 0,
         false},
        {"the amulet's spell", arcane(0), nullptr, GameAnimation::AMULET_CURSOR, false},
        {"the arcane tab without an amulet",
         [this] { book().setSchool(CastWindowAnimation::ARCANE_TAB); }, nullptr, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->setSpellKnown(Spells::RELEASE_SOUL, true);
        hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
        view->toggleCastWindow(true);
        c.prepare();
        combatLog->takePlainLines();
        view->castSpellAt(true);
        const Lines lines = combatLog->takePlainLines();
        // The count is asserted before lines[0] is read, so a missing line ends the test instead
        // of reading past the end.
        ASSERT_EQ(lines.size(), c.said);
        if (c.line) {
            EXPECT_EQ(lines[0], c.line);
        }
        EXPECT_EQ(view->isCursorVisible(), c.cursorType != 0);
        EXPECT_EQ(cursor().getType(), c.cursorType);
        EXPECT_EQ(view->isCastWindowVisible(), c.windowOpen);
        EXPECT_EQ(request(), ProcessInputState::IDLE);
        // Back to a fresh hero and a closed book.
        cursor().clearData();
        hero->setChanneler(nullptr);
        hero->removeStatusEffect(Effects::BLINDED);
        // The amulet has to come off after each case, because the last row needs the arcane tab
        // with none worn.
        hero->getEquipment()->removeItem(Equipment::AMULET);
        book().setSchool(0);
        if (view->isCastWindowVisible()) {
            view->toggleCastWindow(true);
        }
    }
}

TEST_F(GameAnimationHotkeysTest, TalentsRefuseWhatCannotBeDoneNow) {
    struct Case {
        const char* what;
        int talent;
        std::function<void()> prepare;
        const char* line;
        bool refused;
        int pending; // the talent the next direction or step will use
    };
    const Case cases[] = {
        {"tired", Talents::HEROIC_CHARGE, [this] { hero->adjustEnergy(-hero->getEnergy()); },
         "You are too tired to use talents at the moment.", true, 0},
        {"passive", Talents::DARK_VISION, nullptr, "You can't use passive talents.", true, 0},
        {"no ranged weapon", Talents::AIMED_SHOT, nullptr,
         "You can't use that talent at the moment.", true, 0},
        {"silent move", Talents::SILENT_MOVE, nullptr,
         "Select a direction to move silently at:", false, Talents::SILENT_MOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // adjustEnergy takes a difference, so this adds what is missing: at 0 of 40 it adds 40, at
        // full energy nothing. Without it the tired case would make the later talents fail for the
        // wrong reason.
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        // Rows given nullptr hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.prepare) {
            c.prepare();
        }
        hero->setTalentKnown(c.talent, true);
        view->toggleTalentWindow();
        output->take();
        view->useTalent(c.talent, true);
        EXPECT_EQ(combatLog->takePlainLines(), Lines{c.line});
        EXPECT_EQ(cantUseCues(), c.refused ? 1 : 0);
        EXPECT_EQ(process->getTalent(), c.pending);
        // Only a start closes the window; a refusal leaves it for another choice.
        EXPECT_EQ(view->isTalentWindowVisible(), c.refused);
        if (view->isTalentWindowVisible()) {
            view->toggleTalentWindow();
        }
        // Silent Move is still pending after its case, so without this a row placed behind it
        // would start with a talent already waiting.
        process->setTalent(0);
    }
}

TEST_F(GameAnimationHotkeysTest, ScrollsNeedLiteracyAndWandsTheHeritageInstead) {
    hero->setTalentKnown(Talents::LITERACY_COMMON, false);
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(Scrolls::BLESSING);
    auto wand = std::make_shared<Wand>();
    wand->setEffect(Wands::BURNING);
    wand->setCharges(3);
    hero->getItemArray()->addItem(scroll);
    hero->getItemArray()->addItem(wand);
    combatLog->takePlainLines();
    output->take();

    view->useItem(scroll);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"You can't seem to figure out what to do with the scroll."});
    EXPECT_EQ(cantUseCues(), 1);
    view->useItem(wand);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"You can't seem to figure out what to do with the wand."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_FALSE(view->isCursorVisible());

    // The hero still lacks the literacy talent, so only the heritage can explain why the wand
    // works now. It is set on keyConfig and not on the hero.
    keyConfig->setHeritage(RewardDefines::BLISSFUL_IGNORANCE, true);
    view->useItem(wand);
    EXPECT_EQ(cantUseCues(), 0);
    ASSERT_TRUE(view->isCursorVisible());
    EXPECT_EQ(cursor().getType(), GameAnimation::WAND_CURSOR);
    EXPECT_EQ(cursor().getItem(), wand);
    EXPECT_EQ(cursor().getRadius(), 8);
    cursor().clearData();
    combatLog->takePlainLines();

    // The heritage is still in force, so this refusal comes from the empty wand and no longer from
    // the missing literacy.
    wand->setCharges(0);
    view->useItem(wand);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"You can't zap with a depleted wand."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

TEST_F(GameAnimationHotkeysTest, AScrollAimsReadsItselfOrWaitsForAnItemByItsKind) {
    struct Case {
        int effect;
        const char* line; // how the first line begins (a scroll read at once adds its own)
        bool shown;       // the cursor is shown on the map
        int cursorType;   // 0: no cursor kept
        int mode;         // the inventory's mode afterwards
        int request;
        bool kept; // the scroll is still in the pack
    };
    // Being shown and having a type are checked apart because of Identify: its cursor keeps the
    // scroll but stays off the map, while the inventory opens in SELECT_ITEM mode to choose the
    // item. Light needs no choice at all, so it is used up at once and ends the turn.
    const Case cases[] = {
        {Scrolls::TELEPORT, "Select a target to cast a ", true, GameAnimation::SCROLL_CURSOR, 0,
         ProcessInputState::IDLE, true},
        {Scrolls::BLESSING, "Select a target or item to cast a ", true,
         GameAnimation::SCROLL_CURSOR, 0, ProcessInputState::IDLE, true},
        {Scrolls::IDENTIFY, "Select an item to cast a ", false, GameAnimation::SCROLL_CURSOR,
         InventoryAnimation::SELECT_ITEM, ProcessInputState::IDLE, true},
        {Scrolls::LIGHT, "You start to cast a spell from ", false, 0, 0, ProcessInputState::SKIP,
         false},
    };
    hero->setTalentKnown(Talents::LITERACY_COMMON, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto scroll = std::make_shared<Scroll>();
        scroll->setEffect(c.effect);
        hero->getItemArray()->addItem(scroll);
        // The inventory is opened beforehand so that its mode afterwards tells what the scroll did
        // to it: closed, with mode 0, or switched over to choosing an item.
        view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
        combatLog->takePlainLines();

        view->useItem(scroll);
        const Lines lines = combatLog->takePlainLines();
        // A scroll that waits for a target or an item writes its prompt only. Light has cursor
        // type 0 and mode 0, so two lines are expected: the start of the reading and one more.
        ASSERT_EQ(lines.size(), c.cursorType != 0 || c.mode != 0 ? 1u : 2u);
        EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
        EXPECT_EQ(view->isCursorVisible(), c.shown);
        EXPECT_EQ(cursor().getType(), c.cursorType);
        if (c.cursorType != 0) {
            EXPECT_EQ(cursor().getItem(), scroll);
        }
        EXPECT_EQ(view->isInventoryVisible(), c.mode != 0);
        EXPECT_EQ(view->getInventoryMode(), c.mode);
        EXPECT_EQ(request(), c.request);
        EXPECT_EQ(hero->getItemArray()->contains(scroll), c.kept);
        hero->getItemArray()->removeItem(scroll);
        cursor().clearData();
        if (view->isInventoryVisible()) {
            view->toggleInventory(0);
        }
        nextTurn();
    }
}

TEST_F(GameAnimationHotkeysTest, AScrollForItemsCannotBeReadOnItsReader) {
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(Scrolls::IDENTIFY);
    hero->getItemArray()->addItem(scroll);
    output->take();
    // A false result means that the scroll was not read: the refusal sounds once and the scroll
    // stays in the pack.
    EXPECT_FALSE(Actions::selfCastScroll(level, hero, scroll));
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"You can't cast " + scroll->getLowerCaseName().value_or("") + " on yourself."});
    EXPECT_EQ(cantUseCues(), 1);
    EXPECT_TRUE(hero->getItemArray()->contains(scroll));
}

TEST_F(GameAnimationHotkeysTest, TheWandOfWishingCallsTheGenieAtTheHerosWishes) {
    struct Case {
        std::vector<int> wishes;
        const char* entry;
    };
    const Case cases[] = {
        {{}, "intro"},
        {{Player::FIRST_WISH, Player::SECOND_WISH}, "wait_for_wish"},
        {{Player::FIRST_WISH, Player::SECOND_WISH, Player::THIRD_WISH}, "three_wishes"},
    };
    // The view is handed this same genie in each case, so what one case leaves in its item array
    // is still there when the next begins.
    const auto& genie = Illusion::EVIL_GENIE();
    hero->setTalentKnown(Talents::LITERACY_COMMON, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        for (int wish : {Player::FIRST_WISH, Player::SECOND_WISH, Player::THIRD_WISH}) {
            // Each wish is written as true or false, not only the granted ones, so no flag
            // survives from the round before. In the second case the first two are true and the
            // third false, which leads to "wait_for_wish".
            hero->setChallenge(wish,
                               std::find(c.wishes.begin(), c.wishes.end(), wish) != c.wishes.end());
        }
        auto wand = std::make_shared<Wand>();
        wand->setEffect(Wands::WISHING);
        wand->setCharges(1);
        hero->getItemArray()->addItem(wand);
        view->dialogues.clear();
        combatLog->takePlainLines();

        view->useItem(wand);
        const Lines lines = combatLog->takePlainLines();
        ASSERT_EQ(lines.size(), 1u) << lines[0];
        EXPECT_TRUE(lines[0].starts_with("As you begin to handle the "));
        EXPECT_TRUE(lines[0].ends_with(" you are interrupted."));
        EXPECT_TRUE(hero->isWandKnown(Wands::WISHING));
        ASSERT_EQ(view->dialogues.size(), 1u);
        EXPECT_EQ(view->dialogues[0], genie);
        EXPECT_EQ(genie->getDialogue()->getEntry(), std::optional<std::string>(c.entry));
        ASSERT_TRUE(genie->getItemArray());
        // The count has to be 1 in the later cases too, so the wand from the case before must be
        // gone once the new one is handed over.
        EXPECT_EQ(genie->getItemArray()->getItemCount(), 1);
        EXPECT_TRUE(genie->getItemArray()->contains(wand));
        // The genie's answers decide whether a turn passes.
        EXPECT_EQ(request(), ProcessInputState::IDLE);
        hero->getItemArray()->removeItem(wand);
    }
    // The last wand is still with the genie, so it is taken out to keep it from outlasting the
    // test.
    genie->getItemArray()->removeAllItems();
}

TEST_F(GameAnimationHotkeysTest, FlippingACoinEndsTheTurnThoughTheCoinStays) {
    auto coin = std::make_shared<Coin>();
    hero->getItemArray()->addItem(coin);
    view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
    combatLog->takePlainLines();
    // The scripted draw of 0.1 makes the coin land on its head; without it the line could differ
    // from run to run.
    test::ScriptedRandom script{0.1};

    view->useItem(coin);
    EXPECT_EQ(combatLog->takePlainLines(), Lines{"You flip a coin and it lands on its head."});
    EXPECT_TRUE(hero->getItemArray()->contains(coin));
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_EQ(request(), ProcessInputState::SKIP);
}

// The windows' own clicks: the talent list uses its talent and closes, the spell book casts at a
// target or on the hero, and a slot of the hotkey bar closes an open list before it runs.
TEST_F(GameAnimationHotkeysTest, TheWindowsClicksUseTalentsCastSpellsAndRunHotkeys) {
    using MIE = MouseInterfaceEvent;
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setHotkey(0, Spells::ELECTRIC_ORB, 0);
    // Hands the event straight to the view with the window as its source, so no mouse position is
    // involved and each pair of id and source can be tried freely.
    const auto send = [this](int id, const std::shared_ptr<Animation>& source) {
        MIE event(id, nullptr, source, nullptr);
        view->handleMouseInterfaceEvent(event);
    };
    combatLog->takePlainLines();

    view->toggleTalentWindow();
    talents().selectTalent(Talents::HEROIC_CHARGE);
    send(MIE::TALENT_USED, view->getTalentWindow());
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to charge at and press [Enter]:"});
    EXPECT_EQ(cursor().getType(), GameAnimation::CHARGE_CURSOR);
    EXPECT_FALSE(view->isTalentWindowVisible()) << "a talent used from the list closes it";
    cursor().clearData();

    view->toggleCastWindow(true);
    book().selectSpell(Spells::ELECTRIC_ORB);
    combatLog->takePlainLines();
    send(MIE::SPELL_CAST_1, view->getCastWindow());
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to cast electric orb at and press [Enter]:"});
    EXPECT_EQ(cursor().getType(), GameAnimation::CAST_CURSOR);
    cursor().clearData();

    // The bar's first slot with the talent list open: the list goes, the hotkey's spell aims.
    view->toggleTalentWindow();
    ASSERT_TRUE(view->isTalentWindowVisible());
    combatLog->takePlainLines();
    // Heroic Charge is still selected in the open list, so pressing the hotkey's key would have
    // bound it to this slot. The click on the bar closes the list first and then runs what the
    // slot already holds.
    send(MIE::HOTKEY_1, view->getActionBar());
    EXPECT_FALSE(view->isTalentWindowVisible());
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to cast electric orb at and press [Enter]:"});
    EXPECT_EQ(hero->getHotkeyedSpell(0), Spells::ELECTRIC_ORB) << "a bar click never rebinds";
    cursor().clearData();

    // Other ids from these windows do nothing.
    send(MIE::ITEMS_SORTED, view->getTalentWindow());
    // An id counts only together with its source: TALENT_USED started the charge when it came from
    // the talent list, but must do nothing when it names the bar.
    send(MIE::TALENT_USED, view->getActionBar());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_FALSE(view->isCursorVisible());
}

// Enter in the talent list uses its talent; in the spell book it aims the spell, or with Shift
// held casts it on the hero. Either list closes afterwards.
TEST_F(GameAnimationHotkeysTest, EnterInTheListsUsesTheTalentOrCastsTheSpell) {
    // These are plain key codes for key() and up(); unlike the hotkeys, they are not looked up in
    // keyConfig.
    constexpr int ENTER = 10, SHIFT = 16;
    hero->setTalentKnown(Talents::HEROIC_CHARGE, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setSpellKnown(Spells::MAGE_ARMOUR, true);

    view->toggleTalentWindow();
    talents().selectTalent(Talents::HEROIC_CHARGE);
    combatLog->takePlainLines();
    key(ENTER);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to charge at and press [Enter]:"});
    EXPECT_EQ(cursor().getType(), GameAnimation::CHARGE_CURSOR);
    EXPECT_FALSE(view->isTalentWindowVisible());
    EXPECT_EQ(request(), ProcessInputState::IDLE) << "the stairs are not asked for";
    cursor().clearData();

    view->toggleCastWindow(true);
    book().selectSpell(Spells::ELECTRIC_ORB);
    combatLog->takePlainLines();
    key(ENTER);
    EXPECT_EQ(combatLog->takePlainLines(),
              Lines{"Select a target to cast electric orb at and press [Enter]:"});
    EXPECT_EQ(cursor().getType(), GameAnimation::CAST_CURSOR);
    EXPECT_FALSE(view->isCastWindowVisible());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
    cursor().clearData();

    view->toggleCastWindow(true);
    book().selectSpell(Spells::MAGE_ARMOUR);
    // Shift stays down until up(SHIFT) below, so Enter is handled while it is held, which is what
    // turns the aimed cast into one on the hero.
    key(SHIFT);
    combatLog->takePlainLines();
    {
        // The cast throws dice, so the draws for a 6 and then a 5 are planned to give the same
        // result on each run. The plan ends with this block, as soon as Enter has been handled.
        test::PlannedRandom dice({test::D6.shows(6).value, test::D6.shows(5).value});
        key(ENTER);
    }
    up(SHIFT);
    const Lines lines = combatLog->takePlainLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "You cast mage armour on yourself.");
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_FALSE(view->isCastWindowVisible());
    // A cast on the hero happens at once and ends the turn, unlike the two aimed uses above, which
    // left the request IDLE.
    EXPECT_EQ(request(), ProcessInputState::SKIP);
}

} // namespace
} // namespace quarn
