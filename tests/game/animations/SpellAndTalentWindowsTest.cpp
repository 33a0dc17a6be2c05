/*
 * Drives the cast window and the talent window with mouse events and cursor moves, and checks
 * which tab, row, spell or talent ends up selected. The hero's known spells, known talents and
 * worn amulet decide what the windows list. A click that counts comes out as an interface event in
 * the log, while a request to close comes out as an Escape key at the view, so the tests read
 * both. The pixel positions hold for 32-pixel tiles, which is why the fixture sets that size
 * before a window is built.
 */
#include "animations/CastWindowAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "animations/events/MouseInterfaceListener.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "gfx/WidgetTestSupport.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/InputEvent.h"
#include "support/game/FakeGameAnimation.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Keeps the event ids in the order they were raised, so that one comparison covers the kind, the
// number and the order of the events. The windows get its plain address; the fixture owns it, so
// it outlives the window local to a test.
class WindowLog : public MouseInterfaceListener {
public:
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        ids.push_back(event.getID());
    }
    std::vector<int> ids;
};

// The dungeon view, keeping the keys it is sent.
class KeyView : public test::FakeGameAnimation {
public:
    void handleKeyEvent(KeyEvent& event) override { keys.push_back(event.getKeyCode()); }
    std::vector<int> keys;
};

class ListWindows : public test::GameTest {
protected:
    // The base set-up runs first, then its global view is replaced. The view has to be in
    // Singletons before a window handles input, since that is where the Escape keys are looked for
    // afterwards.
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        view = std::make_shared<KeyView>();
        Singletons::gameAnimation = view;
    }

    // A point in row r of a window's list, and one on tab t of the cast window.
    static int rowY(int r) { return 36 + 99 + r * 33 + 10; }
    // Takes one x inside the tab for each of the four schools. With tabY, tab 1 is pressed at (70,
    // 128); rowY(1) gives 36 + 99 + 33 + 10 = 178, ten pixels into the second row.
    static int tabX(int t) { return std::array<int, 4>{30, 70, 120, 180}[std::size_t(t)]; }
    static int tabY() { return 36 + 87 + 5; }
    static void mouse(Animation& window, int id, int button, int x, int y, int wheel = 0) {
        MouseEvent event(id, 0, 0, x, y, 1, false, button, wheel);
        window.handleMouseEvent(event);
    }
    // Whether the tab sound started since the last call.
    int tabSounds() {
        // Counts instead of testing for presence, so a step that played the sound twice would fail
        // the expectation of 1. A second call sees just what was played after the first.
        const auto played = sounds.played();
        return int(std::count(played.begin(), played.end(), "tab"));
    }

    std::shared_ptr<Player> hero;
    std::shared_ptr<KeyView> view;
    WindowLog log;
    test::InterfaceSounds sounds;
};

TEST_F(ListWindows, TheSpellCursorWrapsInASchoolAndStopsAtTheOuterTabs) {
    // Puts four spells in school 0 and one in school 1, and leaves schools 2 and 3 empty, so the
    // cursor has both a list to wrap in and empty tabs to cross.
    for (int spell : {Spells::CURE_DISEASE, Spells::DIVINE_GRACE, Spells::HEALING_WAVE,
                      Spells::TURN_UNDEAD, Spells::FLAMING_ORB}) {
        hero->setSpellKnown(spell, true);
    }
    CastWindowAnimation window;
    EXPECT_EQ(window.getKnownSpells(0), 4);
    EXPECT_EQ(window.getKnownSpells(1), 1);
    struct Step {
        int dx, dy;
        int school, row;
    };
    // The steps run on from one another. Up from row 0 of four wraps to 3, down wraps back to 0
    // and then reaches 1. The diagonal (1, 1) changes neither school nor row, and left at school 0
    // stays put. Three steps right then reach school 3, a fourth stays there, and one left returns
    // to 2.
    const Step steps[] = {
        {0, -1, 0, 3}, {0, 1, 0, 0}, {0, 1, 0, 1}, {1, 1, 0, 1}, {-1, 0, 0, 1},
        {1, 0, 1, 0},  {1, 0, 2, 0}, {1, 0, 3, 0}, {1, 0, 3, 0}, {-1, 0, 2, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
        window.moveCursor(s.dx, s.dy);
        EXPECT_EQ(window.getSchool(), s.school);
        EXPECT_EQ(window.getIndex(s.school), s.row);
        // The sound is due for steps that move nothing as well, such as the diagonal one or the
        // one past an outer tab.
        EXPECT_EQ(tabSounds(), 1);
    }
    // The wheel stops at the first and last tab too, and always clicks.
    struct Turn {
        int from, rotation, to;
    };
    // Rotation 1 goes towards school 0 and -1 towards school 3. As one sound is expected over both
    // calls below, setSchool itself has to stay silent.
    for (const Turn& t : {Turn{0, 1, 0}, Turn{3, -1, 3}, Turn{3, 1, 2}, Turn{1, -1, 2}}) {
        window.setSchool(t.from);
        mouse(window, MouseEvent::MOUSE_WHEEL, 0, 50, 50, t.rotation);
        EXPECT_EQ(window.getSchool(), t.to);
        EXPECT_EQ(tabSounds(), 1);
    }
}

TEST_F(ListWindows, ASpellIsSelectedDescribedAndCastOnlyFromItsOwnSchool) {
    hero->setSpellKnown(Spells::HEALING_TOUCH, true);
    hero->setSpellKnown(Spells::TURN_UNDEAD, true);
    hero->setSpellKnown(Spells::FLAMING_ORB, true);
    CastWindowAnimation window;
    window.addMouseInterfaceListener(&log);
    window.setSpell(0, 0);
    EXPECT_EQ(window.getSpell(), Spells::HEALING_TOUCH);
    EXPECT_EQ(window.getDescription(), Spells::getDesc(Spells::HEALING_TOUCH));

    // Pointing at row 1 selects Turn Undead; below the known spells nothing changes.
    mouse(window, MouseEvent::MOUSE_MOVED, 0, 40, rowY(1));
    EXPECT_EQ(window.getSpell(), Spells::TURN_UNDEAD);
    // With two spells known, rows 0 and 1 are filled and row 2 is the first empty one.
    mouse(window, MouseEvent::MOUSE_MOVED, 0, 40, rowY(2));
    EXPECT_EQ(window.getSpell(), Spells::TURN_UNDEAD);

    // Press on row 0, release on row 1: nothing. Left and right on one row: the two casts.
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(1));
    EXPECT_TRUE(log.ids.empty());
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(1));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(1));
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON3, 40, rowY(1));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON3, 40, rowY(1));
    // The order of the ids ties the left button to the first cast and the right button to the
    // second.
    EXPECT_EQ(log.ids, (std::vector<int>{MouseInterfaceEvent::SPELL_CAST_1,
                                         MouseInterfaceEvent::SPELL_CAST_2}));
    // The middle button raises nothing and sends Escape to the view.
    log.ids.clear();
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON2, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON2, 40, rowY(0));
    EXPECT_TRUE(log.ids.empty());
    // The press and the release together give a single Escape.
    EXPECT_EQ(view->keys, std::vector<int>{KeyEvent::VK_ESCAPE});

    // A press on a tab switches to it; the draconic tab holds only its own spell.
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, tabX(1), tabY());
    EXPECT_EQ(window.getSchool(), 1);
    EXPECT_EQ(window.getSpell(), Spells::FLAMING_ORB);
    // A school with nothing known: no spell and no description.
    window.setSchool(2);
    EXPECT_EQ(window.getSpell(), 0);
    // Without an argument getIndex reports -1 for an empty school, although getIndex(2) reads 0
    // for an equally empty one in the cursor test above.
    EXPECT_EQ(window.getIndex(), -1);
    EXPECT_EQ(window.getDescription(), std::nullopt);

    // selectSpell finds a known spell's school and row, and leaves an unknown one alone.
    window.selectSpell(Spells::TURN_UNDEAD);
    EXPECT_EQ(window.getSchool(), 0);
    // Healing Touch fills row 0, which puts Turn Undead on row 1.
    EXPECT_EQ(window.getIndex(0), 1);
    window.selectSpell(Spells::SUMMON_DAEMON);
    EXPECT_EQ(window.getSchool(), 0);
    // Zero is what getSpell returns for no spell, so passing it back in must not move the tab.
    window.selectSpell(0);
    EXPECT_EQ(window.getSchool(), 0);
}

TEST_F(ListWindows, TheArcaneTabHoldsOnlyTheWornAmuletsSpell) {
    CastWindowAnimation window;
    window.addMouseInterfaceListener(&log);
    // This value opens the arcane tab even though no amulet is worn and the tab lists nothing.
    window.selectSpell(Spells::ARCANE_SPELLS);
    EXPECT_EQ(window.getSchool(), 3);
    EXPECT_EQ(window.getKnownSpells(3), 0);
    EXPECT_EQ(window.getArcaneSpell(), 0);
    EXPECT_EQ(window.getDescription(), std::nullopt);
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(0));
    EXPECT_TRUE(log.ids.empty());

    struct Case {
        int effect;
        int spell;
    };
    // Fire Ward is an amulet effect without a spell. Evocation has one, and its effect number
    // doubles as the spell number.
    for (const Case& c :
         {Case{Amulets::FIRE_WARD, 0}, Case{Amulets::EVOCATION, Amulets::EVOCATION}}) {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(c.effect);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
        // The window was built before an amulet was worn, and the amulet changes between passes,
        // so the tab has to follow the equipment as it is now.
        window.setSchool(3);
        EXPECT_EQ(window.getArcaneSpell(), c.spell);
        EXPECT_EQ(window.getKnownSpells(3), c.spell ? 1 : 0);
        EXPECT_EQ(window.getSpell(), 0) << "the arcane tab casts through getArcaneSpell";
        EXPECT_EQ(window.getDescription(), c.spell ? Amulets::getSpellDesc(c.spell) : std::nullopt);
    }
    // Evocation comes last in the loop and is still worn here, so the row that raised nothing at
    // the start of the test now casts.
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(0));
    EXPECT_EQ(log.ids, std::vector<int>{MouseInterfaceEvent::SPELL_CAST_1});
}

TEST_F(ListWindows, TheTalentCursorWrapsAndOnlyALeftClickUsesATalent) {
    TalentWindowAnimation window;
    window.addMouseInterfaceListener(&log);
    // Nothing known: row 0, no description.
    window.setTalent(5);
    EXPECT_EQ(window.getSelectedRow(), 0);
    EXPECT_EQ(window.getTalent(), 0);
    // getSelectedRow keeps row 0 for an empty list, while getIndex tells by its -1 that there is
    // no talent on it.
    EXPECT_EQ(window.getIndex(), -1);
    EXPECT_EQ(window.getDescription(), std::nullopt);

    for (int talent : {Talents::AIMED_SHOT, Talents::SHIELD_BASH, Talents::KEEN_EYE}) {
        hero->setTalentKnown(talent, true);
    }
    // The talents were learned after the window was built, so the count cannot be fixed at
    // construction.
    EXPECT_EQ(window.getKnownTalents(), 3);
    struct Step {
        int dx, dy, row;
    };
    // Up from row 0 wraps to 2, down wraps to 0, a sideways step keeps the row but still sounds,
    // and a step of two goes straight from 0 to 2.
    for (const Step& s : {Step{0, -1, 2}, Step{0, 1, 0}, Step{1, 0, 0}, Step{0, 2, 2}}) {
        window.moveCursor(s.dx, s.dy);
        EXPECT_EQ(window.getSelectedRow(), s.row);
        EXPECT_EQ(tabSounds(), 1);
    }
    EXPECT_EQ(window.getTalent(), Talents::KEEN_EYE);
    EXPECT_EQ(window.getDescription(), Talents::getDesc(Talents::KEEN_EYE));
    window.selectTalent(Talents::SHIELD_BASH);
    EXPECT_EQ(window.getSelectedRow(), 1);
    // Dual Wield is not known, so the selection stays on Shield Bash.
    window.selectTalent(Talents::DUAL_WIELD);
    EXPECT_EQ(window.getSelectedRow(), 1);

    // Right clicks use nothing; a left click on one row does; the middle button and the wheel
    // close the window through the view.
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON3, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON3, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(2));
    EXPECT_TRUE(log.ids.empty());
    mouse(window, MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, rowY(0));
    EXPECT_EQ(log.ids, std::vector<int>{MouseInterfaceEvent::TALENT_USED});
    // The middle button is released here without a press of its own, and that is enough. The
    // wheel, which turns tabs in the cast window, has none to turn here.
    mouse(window, MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON2, 40, rowY(0));
    mouse(window, MouseEvent::MOUSE_WHEEL, 0, 40, rowY(0), 1);
    EXPECT_EQ(view->keys, (std::vector<int>{KeyEvent::VK_ESCAPE, KeyEvent::VK_ESCAPE}));
    // Pointing below the last known talent changes nothing.
    window.setTalent(0);
    // Three talents fill rows 0 to 2, so row 3 is the first one without a talent.
    mouse(window, MouseEvent::MOUSE_MOVED, 0, 40, rowY(3));
    EXPECT_EQ(window.getSelectedRow(), 0);
    mouse(window, MouseEvent::MOUSE_MOVED, 0, 40, rowY(2));
    EXPECT_EQ(window.getSelectedRow(), 2);
}

} // namespace
} // namespace quarn
