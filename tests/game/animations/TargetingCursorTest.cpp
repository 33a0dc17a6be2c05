/*
 * Opens the view's targeting cursor for looking, attacking, casting, shooting and throwing, and
 * checks where it starts, how far it goes and what confirming it does. Locations are offsets in
 * cells from the hero, who stands at (10, 10), so a creature at (13, 10) is at (3, 0). Opening may
 * place the cursor on a target by itself, which is why tests that need a certain cell set it
 * afterwards. Confirming goes through finishCursorAction, and its outcome is read from the log,
 * the sounds, the recorded effects and the requested state; SKIP there means that the turn is
 * taken, IDLE that it is not.
 */
#include "ViewInputFixture.h"

#include "animations/CastWindowAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ShootAnimation.h"
#include "creatures/Effects.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Scroll.h"
#include "equipment/Weapon.h"
#include "gfx/animations/ImageAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarn {
namespace {

using test::ScriptedRandom;

class TargetingCursorTest : public test::ViewInputTest {
protected:
    // Opens a cursor that carries no item; scroll and amulet cursors need one and call setData
    // themselves. The cursor does not have to start at (0, 0), as a suitable creature in reach
    // draws it to its own cell.
    void open(int kind, int radius, int spell = 0) {
        cursor().setData(kind, 0, 0, radius, 0, spell, nullptr);
    }
    std::pair<int, int> at() { return {cursor().getLocationX(), cursor().getLocationY()}; }
};

TEST_F(TargetingCursorTest, StepsAreKeptInsideTheRadiusAxisByAxis) {
    open(TargetingCursor::LOOK_CURSOR, 1);
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_EQ(at(), std::make_pair(0, 0)) << "no creature around: the hero's own cell";
    struct Case {
        int dx, dy, x, y;
    };
    const Case steps[] = {
        {1, 1, 1, 1},   // inside
        {1, 1, 1, 1},   // both axes would leave: stays
        {-1, 1, 0, 1},  // x moves, y would leave
        {-1, -1, -1, 0} // both move
    };
    // The cursor is not put back between steps, so it goes from (0, 0) to (1, 1), stays there,
    // then goes to (0, 1) and (-1, 0).
    for (const auto& s : steps) {
        cursor().move(s.dx, s.dy);
        EXPECT_EQ(at(), std::make_pair(s.x, s.y)) << "after (" << s.dx << ", " << s.dy << ")";
    }
    // The marker's 48-pixel frame is centred on the cell, in the view's own pixels.
    EXPECT_EQ(cursor().getImage()->getX(), 960 / 2 - 24 - 32);
    // The cursor is at (-1, 0): the x above is 480 - 24 - 32 = 424, one 32-pixel tile left of the
    // middle, and y is 300 - 24 = 276.
    EXPECT_EQ(cursor().getImage()->getY(), 600 / 2 - 24);
    EXPECT_EQ(cursor().getAbsoluteX(), 9);
    EXPECT_EQ(cursor().getAbsoluteY(), 10);

    cursor().clearData();
    EXPECT_FALSE(cursor().isVisible());
    EXPECT_EQ(cursor().getType(), 0);
    EXPECT_EQ(at(), std::make_pair(0, 0));
    Singletons::player.reset();
    // Without a hero there is nothing to add the offset to, and -1 stands for no position.
    EXPECT_EQ(cursor().getAbsoluteX(), -1);
}

TEST_F(TargetingCursorTest, TheFrameTellsFriendFromFoe) {
    auto pal = addCreature(11, 10, false, "Pal");
    pal->addFriend(hero, false);
    auto foe = addCreature(12, 10, false, "Foe");
    foe->addEnemy(hero);
    addCreature(13, 10, false, "Guard");
    auto ghost = addCreature(14, 10, false, "Ghost");
    ghost->addEnemy(hero);
    ghost->setHidden(true);
    open(TargetingCursor::LOOK_CURSOR, 8);
    // Frame 1 marks the hero and friends, 2 a visible enemy, and 0 the rest. The ghost is an enemy
    // too, but its frame must be the same as that of an empty cell, or the cursor would give a
    // hidden creature away.
    const struct {
        int x;
        int frame;
        const char* what;
    } cells[] = {{0, 1, "the hero"},    {1, 1, "a friend"},        {2, 2, "an enemy"},
                 {3, 0, "a bystander"}, {4, 0, "an unseen enemy"}, {5, 0, "nobody"}};
    for (const auto& c : cells) {
        // The creatures stand in the hero's row from x = 11 on, so offset 1 is Pal, 2 Foe, 3 Guard
        // and 4 Ghost.
        cursor().setLocation(c.x, 0);
        EXPECT_EQ(cursor().getFrame(), c.frame) << c.what;
    }
}

TEST_F(TargetingCursorTest, ASpellCursorWithoutReachOpensOnlyBesideTheHero) {
    // The test's distances are chosen for a radius of 1, so a hero with another radius ends it
    // here.
    ASSERT_EQ(hero->getCastRadius(), 1);
    auto orc = addCreature(12, 10, true);
    // Two cells off: out of a radius of 1, so the cursor opens on the hero.
    open(TargetingCursor::CAST_CURSOR, hero->getCastRadius(), Spells::ELECTRIC_ORB);
    EXPECT_EQ(at(), std::make_pair(0, 0));
    cursor().move(1, 0);
    cursor().move(1, 0);
    EXPECT_EQ(at(), std::make_pair(1, 0)) << "never further than one cell";

    orc->setLocation(11, 9);
    level->removeCreature(orc);
    level->addCreature(orc, 11, 9);
    open(TargetingCursor::CAST_CURSOR, 1, Spells::ELECTRIC_ORB);
    // The orc at (11, 9) is at offset (1, -1). A diagonal neighbour is within a radius of 1,
    // because the limit holds for each axis by itself.
    EXPECT_EQ(at(), std::make_pair(1, -1)) << "an adjacent foe the orb harms";
    // The orc has not moved since the last opening. The spell alone decides that it is no longer a
    // target.
    open(TargetingCursor::CAST_CURSOR, 1, Spells::TURN_UNDEAD);
    EXPECT_EQ(at(), std::make_pair(0, 0)) << "turning undead does not harm a living orc";
}

TEST_F(TargetingCursorTest, TheLastTargetIsFollowedWhileItCanStillBeAimedAt) {
    auto orc = addCreature(13, 10, true);
    // Offset (-1, -1) makes the wolf the nearer of the two; the orc is three cells away.
    auto near = addCreature(9, 9, true, "Wolf");
    open(TargetingCursor::LOOK_CURSOR, 8);
    EXPECT_EQ(at(), std::make_pair(-1, -1)) << "the nearest hostile";
    // Moves to the orc by hand, so that the remembered target differs from the one the cursor
    // would choose. Otherwise the next opening could not tell the two apart.
    cursor().setLocation(3, 0);
    view->finishCursorAction();
    ASSERT_TRUE(cursor().getLastTarget());
    EXPECT_EQ(cursor().getLastTarget()->getCreature(), orc);
    EXPECT_FALSE(cursor().isVisible()) << "a confirmed cursor is cleared, the target stays";

    // Taking the orc out and adding it elsewhere moves it while it remains the same object. The
    // target is remembered as a creature and not as a cell, so the cursor should open at (14 - 10,
    // 12 - 10) = (4, 2), although the wolf is nearer.
    level->removeCreature(orc);
    level->addCreature(orc, 14, 12);
    open(TargetingCursor::LOOK_CURSOR, 8);
    EXPECT_EQ(at(), std::make_pair(4, 2)) << "found where it stands now";
    cursor().clearData();

    orc->setHidden(true);
    open(TargetingCursor::LOOK_CURSOR, 8);
    EXPECT_EQ(at(), std::make_pair(-1, -1)) << "an unseen target gives way to the nearest";
    cursor().clearData();
    orc->setHidden(false);

    // The remembered target needs a line of sight; an auto-target does not.
    level->removeCreature(near);
    level->addCreature(near, 13, 9);
    // Removes the floor of column 12 from row 7 to row 13. Both lines of sight from the hero pass
    // through it: the one to the orc at (14, 12) in row 11, the one to the wolf at (13, 9) between
    // rows 9 and 10.
    for (int y = 7; y <= 13; ++y) {
        level->setFloor(12, y, false);
    }
    open(TargetingCursor::LOOK_CURSOR, 8);
    EXPECT_EQ(at(), std::make_pair(3, -1)) << "the wolf behind the wall, not the unseen orc";
    cursor().clearData();

    // Clears through the view, which also drops the remembered target; the clearing after a
    // confirmation left it in place.
    view->clearCursor();
    EXPECT_FALSE(cursor().getLastTarget());
}

TEST_F(TargetingCursorTest, HostilesAtTheSameDistanceWinHalfTheTime) {
    addCreature(12, 10, true, "First");
    addCreature(8, 10, true, "Second");
    // First is at offset 2 and Second at -2. A draw of 0.49 hands the tie to Second, while exactly
    // 0.5 leaves it with First, so the limit itself belongs to First.
    const struct {
        double draw;
        int x;
    } ties[] = {{0.49, -2}, {0.5, 2}};
    for (const auto& t : ties) {
        // The script lives for one pass, so neither tie can use up or inherit the other's draw.
        ScriptedRandom script{t.draw};
        open(TargetingCursor::LOOK_CURSOR, 8);
        EXPECT_EQ(cursor().getLocationX(), t.x) << "draw " << t.draw;
        cursor().clearData();
    }
}

TEST_F(TargetingCursorTest, AFoeJustBeyondTheRadiusCanWinTheSearchButIsNotAimedAt) {
    addCreature(19, 10, true); // 9 cells: one more than the cursor may go
    ScriptedRandom script{0.2};
    open(TargetingCursor::LOOK_CURSOR, 8);
    // The cursor falls back to the hero's own cell; it is not pulled in to (8, 0), the nearest
    // cell it could reach in that direction.
    EXPECT_EQ(at(), std::make_pair(0, 0));
}

TEST_F(TargetingCursorTest, TheCursorIsUnderTheHealthBarNearTheTopOverTheHeroesColumn) {
    // The row of a cell's middle is 300 + y * tile. At 32 pixels y = -6 gives 108 and y = -5 gives
    // 140; at 48 pixels y = -3 gives 156 and y = -2 gives 204. Row 156 is under the bar at 48
    // pixels while 140 is not at 32, so the limit grows with the tile size. Sideways, four columns
    // either way still count and the fifth does not.
    const struct {
        int tile;
        int x, y;
        bool under;
    } cases[] = {
        {32, 0, -6, true},  {32, 4, -6, true},  {32, -4, -8, true},
        {32, 5, -6, false}, {32, 0, -5, false}, // row 140 is below the bar
        {48, 0, -3, true},  {48, 0, -2, false}, // rows 156 and 204 against 180
    };
    EXPECT_FALSE(view->isCursorUnderHealthBar()) << "hidden";
    for (const auto& c : cases) {
        // The size is set before the cursor opens, so the cursor and the bar are measured with the
        // same tile.
        ImageDefines::setTileSize(c.tile);
        open(TargetingCursor::LOOK_CURSOR, 8);
        cursor().setLocation(c.x, c.y);
        EXPECT_EQ(view->isCursorUnderHealthBar(), c.under)
            << c.tile << " px at (" << c.x << ", " << c.y << ")";
        cursor().clearData();
    }
}

TEST_F(TargetingCursorTest, ConfirmingCarriesOutTheKindsAction) {
    // Looking takes the turn.
    open(TargetingCursor::LOOK_CURSOR, 8);
    view->finishCursorAction();
    EXPECT_EQ(request(), ProcessInputState::SKIP);
    EXPECT_FALSE(combatLog->takePlainLines().empty()) << "what the hero sees";

    // Refusals cost nothing.
    view->getStateMachine().setState(wait);
    // Goes back to the waiting state, so that the SKIP left by the look is not read as the result
    // of a refusal.
    wait->proceed();
    const struct {
        int x;
        const char* line;
    } refusals[] = {{0, "You can't attack yourself."}, {1, "You can't attack empty spaces."}};
    for (const auto& r : refusals) {
        // With a radius of 2 both cells are in reach, so what is refused is the target and not the
        // distance.
        cursor().setData(TargetingCursor::ATTACK_CURSOR, 0, 0, 2, 0, 0, nullptr);
        cursor().setLocation(r.x, 0);
        view->finishCursorAction();
        // Taking the lines and sounds also empties them, so the exact comparison holds for the
        // second refusal as well.
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{r.line});
        EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});
        EXPECT_EQ(request(), ProcessInputState::IDLE);
        EXPECT_FALSE(cursor().isVisible());
    }

    // Without a shown cursor or a hero nothing happens.
    view->finishCursorAction();
    open(TargetingCursor::LOOK_CURSOR, 8);
    Singletons::player.reset();
    view->finishCursorAction();
    // The confirmation gives up before it reaches the clearing that the refusals above went
    // through, so the cursor stays open.
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_EQ(request(), ProcessInputState::IDLE);
}

// A spell, a scroll or an amulet's spell aimed at the hero's own cell is cast on the hero and
// takes the turn; a refusal says why and takes none.
TEST_F(TargetingCursorTest, MagicAimedAtTheHerosOwnCellIsCastOnTheHero) {
    auto& book = *view->getCastWindow();
    hero->setSpellKnown(Spells::MAGE_ARMOUR, true);
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(Scrolls::INVISIBILITY);
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::NECROMANCY);
    const Location here{10, 10};
    using ItemEffects = std::vector<test::FakeGameAnimation::ItemEffect>;
    // Each case opens its own cursor and then judges the result itself: landed looks at the
    // recorded effects and at what the magic used up. A null line means that the first log line
    // need only begin with "You ".
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> landed; // the magic went off on the hero's cell
        const char* line;             // the first line
        int request;
    };
    const Case cases[] = {
        {"a spell",
         [&] {
             // The book's selection and the cursor's spell are kept the same, as they are when a
             // spell is cast from the window.
             book.selectSpell(Spells::MAGE_ARMOUR);
             cursor().setData(TargetingCursor::CAST_CURSOR, 0, 0, 1, 0, Spells::MAGE_ARMOUR,
                              nullptr);
         },
         [&] {
             return view->spellEffects == std::vector<test::FakeGameAnimation::SpellEffect>{
                                              {Spells::MAGE_ARMOUR, here.x, here.y, false}};
         },
         "You cast mage armour on yourself.", ProcessInputState::SKIP},
        {"a scroll",
         [&] {
             hero->getItemArray()->addItem(scroll);
             cursor().setData(TargetingCursor::SCROLL_CURSOR, 0, 0, 8, 0, 0, scroll);
         },
         [&] {
             // A scroll is used up by reading it, so it also has to be gone from the pack.
             return view->scrollEffects == ItemEffects{{Scrolls::INVISIBILITY, here.x, here.y}} &&
                    !hero->getItemArray()->contains(scroll);
         },
         nullptr, ProcessInputState::SKIP},
        {"an amulet's spell",
         [&] {
             hero->getEquipment()->setItem(Equipment::AMULET, amulet);
             book.setSchool(CastWindowAnimation::ARCANE_TAB);
             cursor().setData(TargetingCursor::AMULET_CURSOR, 0, 0, 8, 0, 0, amulet);
         },
         [&] {
             // The amulet stays worn after the cast; a running cooldown is the sign that it was
             // used.
             return view->amuletEffects == ItemEffects{{Amulets::NECROMANCY, here.x, here.y}} &&
                    amulet->getCooldown() > 0;
         },
         nullptr, ProcessInputState::SKIP},
        {"a spell while blinded",
         [&] {
             // Nothing takes the blindness off again, so this case has to stay last: a spell case
             // after it would be refused too.
             hero->addStatusEffect(Effects::BLINDED);
             // The amulet case left the book on the arcane tab, so it goes back to the first
             // school before the spell is selected.
             book.setSchool(0);
             book.selectSpell(Spells::MAGE_ARMOUR);
             cursor().setData(TargetingCursor::CAST_CURSOR, 0, 0, 1, 0, Spells::MAGE_ARMOUR,
                              nullptr);
         },
         [&] { return view->spellEffects.empty(); }, "You can't cast spells while blinded.",
         ProcessInputState::IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The landed checks compare the whole list of effects, so one left over from an earlier
        // case would fail the next.
        view->spellEffects.clear();
        view->scrollEffects.clear();
        view->amuletEffects.clear();
        c.open();
        ASSERT_TRUE(cursor().isVisible());
        ASSERT_EQ(at(), std::make_pair(0, 0)) << "nobody else about: the hero's own cell";
        // Drops whatever opening the cursor wrote, so that the first line read below comes from
        // the confirmation.
        combatLog->takePlainLines();
        {
            // A plain success of the two dice.
            test::PlannedRandom dice({test::D6.shows(6).value, test::D6.shows(5).value});
            // The dice are planned for the confirmation alone and end with this block, so opening
            // the cursor and the checks below are not decided by them.
            view->finishCursorAction();
        }
        const auto lines = combatLog->takePlainLines();
        // Has to stop the test on failure, since front() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << "the hero is told what happened";
        if (c.line) {
            EXPECT_EQ(lines.front(), c.line);
        } else {
            EXPECT_TRUE(lines.front().starts_with("You ")) << lines.front();
        }
        EXPECT_TRUE(c.landed());
        EXPECT_EQ(request(), c.request);
        EXPECT_FALSE(cursor().isVisible());
        // Clears the request for the next case. The amulet's spell ends with SKIP, and the blinded
        // case after it expects IDLE.
        view->getStateMachine().setState(wait);
        wait->proceed();
    }
}

TEST_F(TargetingCursorTest, AShotAimedWithTheCursorFliesAndTheTurnWaitsForIt) {
    auto bow = std::make_shared<Weapon>();
    bow->setName("Bow");
    bow->setSize(1, 3);
    // Both flags are wanted here: the bow shoots, and it draws its ammunition from the arrows that
    // go into the off hand below.
    bow->setAttributes(Weapon::RANGED | Weapon::USES_ARROWS);
    bow->setDamage(std::make_shared<Damage>("2"));
    auto quiver = std::make_shared<Arrow>();
    quiver->setName("Arrow");
    quiver->setSize(1, 1);
    quiver->setArrow(true);
    quiver->setDamage(std::make_shared<Damage>("3"));
    quiver->setItemCount(5);
    hero->getEquipment()->setItem(Equipment::PRI_MH, bow);
    hero->getEquipment()->setItem(Equipment::PRI_OH, quiver);
    auto orc = addCreature(14, 10, true);

    // Goes through the view instead of setData, so the kind and the radius of the cursor have to
    // follow from the bow in hand, and the prompt from the talent.
    view->showAttackCursor(Talents::AIMED_SHOT);
    EXPECT_EQ(
        combatLog->takePlainLines(),
        std::vector<std::string>{"Select a target to shoot aimed shot at and press [Enter]:"});
    ASSERT_TRUE(cursor().isVisible());
    EXPECT_EQ(cursor().getType(), TargetingCursor::SHOOT_CURSOR);
    EXPECT_EQ(cursor().getRadius(), Actions::MAX_SHOOT_RADIUS);
    EXPECT_EQ(at(), std::make_pair(4, 0)) << "opens on the orc";

    {
        // A plain hit, so that the arrow flies to the orc rather than drifting to a neighbour.
        test::PlannedRandom dice({test::D6.shows(5).value, test::D6.shows(5).value});
        view->finishCursorAction();
    }
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You shoot an arrow at an orc."});
    auto arrow = std::dynamic_pointer_cast<ShootAnimation>(view->getShootAnimation(0));
    EXPECT_EQ(arrow->getSource(), hero);
    EXPECT_EQ(arrow->getStopX(), orc->getX());
    // The arrow leaves the quiver when it is shot, 5 - 1 = 4, while the end of the turn waits for
    // the flight.
    EXPECT_EQ(quiver->getItemCount(), 4);
    EXPECT_EQ(request(), ProcessInputState::IDLE) << "the turn ends when the arrow lands";
    EXPECT_EQ(cursor().getLastTarget()->getCreature(), orc);

    // A weapon that must be re-armed first refuses the cursor.
    bow->setAttribute(Weapon::SLOWED, true);
    // Zero asks for a plain shot without a talent. The refusal comes before a cursor is opened, so
    // the one cleared by the shot above stays hidden.
    view->showAttackCursor(0);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't shoot with that before rearming."});
    EXPECT_FALSE(cursor().isVisible());
}

TEST_F(TargetingCursorTest, ADeadlyThrowIsAimedOnlyWithAWeaponMadeForThrowing) {
    // THROWABLE says that an item may be thrown at all, setThrown that it is made for it. Knife
    // and sword share the first and differ in the second, so the second alone decides between
    // them.
    const auto weapon = [](const char* name, bool thrown) {
        auto made = std::make_shared<Weapon>();
        made->setName(name);
        made->setSize(1, 1);
        made->setIdentified(true);
        made->setProperty(Item::THROWABLE, true);
        made->setThrown(thrown);
        made->setDamage(std::make_shared<Damage>("2"));
        return std::static_pointer_cast<Item>(made);
    };
    // Can be thrown like the weapons but is none, which covers a pick that has no throwing-weapon
    // flag to ask for.
    const auto potion = [] {
        auto made = std::make_shared<Potion>();
        made->setName("Potion");
        made->setSize(1, 1);
        made->setProperty(Item::THROWABLE, true);
        return std::static_pointer_cast<Item>(made);
    };
    struct Case {
        const char* what;
        std::shared_ptr<Item> picked;
        bool aimed;
    };
    const Case cases[] = {
        {"a throwing knife", weapon("Knife", true), true},
        {"a sword that can be thrown but is no throwing weapon", weapon("Sword", false), false},
        {"a potion, thrown but no weapon", potion(), false},
    };
    constexpr int KEY_ENTER = 10;
    constexpr const char* CANT_USE = "sounds/actions/cantUse.wav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& pack = *hero->getItemArray();
        ASSERT_TRUE(pack.addItem(c.picked));
        // The talent's pick: the inventory waits for the item, its cursor on the first cell.
        view->toggleInventory(InventoryAnimation::DEADLY_THROW);
        // Opening the inventory may write lines and play sounds of its own. They are dropped here,
        // so that what is read below was caused by the Enter key.
        combatLog->takePlainLines();
        output->take();
        key(KEY_ENTER);
        const auto lines = combatLog->takePlainLines();
        const auto cues = output->take();
        if (c.aimed) {
            ASSERT_TRUE(cursor().isVisible());
            EXPECT_EQ(cursor().getType(), TargetingCursor::THROW_CURSOR);
            EXPECT_EQ(cursor().getRadius(), Actions::MAX_THROW_RADIUS);
            EXPECT_EQ(cursor().getTalent(), Talents::DEADLY_THROW);
            EXPECT_EQ(cursor().getItem(), c.picked);
            EXPECT_EQ(lines, std::vector<std::string>{
                                 "Select a target to throw a knife at and press [Enter]:"});
            // Counts the one refusal sound and leaves the others open, because closing the
            // inventory or opening the cursor may have cues too.
            EXPECT_EQ(std::count(cues.begin(), cues.end(), CANT_USE), 0);
            EXPECT_FALSE(view->isInventoryVisible()) << "the pick is made";
        } else {
            EXPECT_FALSE(cursor().isVisible());
            EXPECT_EQ(lines, std::vector<std::string>{"You can't use deadly throw with that."});
            EXPECT_EQ(std::count(cues.begin(), cues.end(), CANT_USE), 1);
            EXPECT_TRUE(view->isInventoryVisible()) << "open for another choice";
            // The inventory is still picking for the talent, so another item can be chosen without
            // starting over.
            EXPECT_EQ(view->getInventoryMode(), InventoryAnimation::DEADLY_THROW);
        }
        EXPECT_EQ(request(), ProcessInputState::IDLE) << "aiming takes no turn";
        cursor().clearData();
        view->toggleInventory(0);
        // Empties the pack again, so that the next item lands on the first cell, where the
        // inventory's cursor starts.
        pack.removeItem(c.picked);
    }
}

} // namespace
} // namespace quarn
