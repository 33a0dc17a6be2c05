/*
 * Exercises what happens when items are equipped, unequipped, dropped and looted through Actions,
 * run against a real hero, pack and small level rather than mocks. Each test puts items into the
 * pack, equipment or floor, clears the combat log, makes one Actions call, then checks the return
 * value, the exact lines written and where the item ended up. Table tests repeat this per case and
 * clean up or rebuild between rounds, because hero, level and pack are shared within a test. Tests
 * that depend on a die plan the random draws in the order the action consumes them.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "creatures/Undead.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "dungeons/Boulder.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::GameTest;

// Hands out a new 1 x 1 item on each call, so a pack can be filled one cell at a time and a single
// cell can be opened again by removing one of them.
std::shared_ptr<Item> filler() {
    auto item = std::make_shared<Tool>();
    item->setSize(1, 1);
    return item;
}

// Stacks built here are alike in name, image and properties and differ only in count, which lets
// the actions merge one into another. The tests that fill a stack to its limit expect 12 pieces at
// most.
std::shared_ptr<Arrow> arrows(int count) {
    auto stack = std::make_shared<Arrow>();
    stack->setSize(1, 1);
    stack->setArrow(true);
    stack->setProperty(Item::WIELDABLE, true);
    stack->setProperty(Item::STACKABLE, true);
    stack->setName(std::string("Arrow"));
    stack->setLargeImagePath(std::string("arrows/arrow.png"));
    stack->setItemCount(count);
    return stack;
}

// `bound` sets DISPELLABLE, the property that makes the ring stick to the hand once it is worn.
// The effect decides which ring behaviour the actions run.
std::shared_ptr<Ring> ring(int effect, bool bound = false) {
    auto r = std::make_shared<Ring>();
    r->setSize(1, 1);
    r->setEffect(effect);
    r->setProperty(Item::WEARABLE, true);
    r->setProperty(Item::DISPELLABLE, bound);
    return r;
}

// A hero on a small floor with a water pit to the east and one far away behind rock.
class ItemActions : public GameTest {
protected:
    // Rows are y and columns are x, so the hero at (1, 1) stands beside the water at (2, 1), while
    // the rock row y = 2 cuts off the water at (4, 3). One table test calls this again between its
    // cases, so it has to rebuild everything the tests touch.
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({".....", ".....", "#####", "....."});
        hero = Player::create();
        level->addCreature(hero, 1, 1);
        level->addTile(std::make_shared<Trap>(Trap::WATER_PIT), 2, 1);
        level->addTile(std::make_shared<Trap>(Trap::WATER_PIT), 4, 3);
        pack = hero->getItemArray();
    }

    // Fills the hero's pack but for `free` cells.
    void fillPack(int free) {
        // Counts cells, not items: each filler covers one cell, so the loop ends with exactly
        // `free` cells left, or does nothing if there are already that few. The ASSERT leaves only
        // this helper, not the test that called it.
        while (pack->getMaxSpace() - pack->getUsedSpace() > free) {
            ASSERT_TRUE(pack->addItem(filler()));
        }
    }

    // Taking the lines also empties the log. That is why tests call it and ignore the result just
    // before an action: the next call then returns that action's lines alone.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    // The hero's own item array, not a copy, so what the actions do to the hero's pack shows here
    // at once.
    std::shared_ptr<ItemArray> pack;
};

// The worn quiver has 10 of 12 arrows, so a stack of 5 gives up 2 and keeps 3. The worn stack
// object stays in its slot and grows; it is not replaced by the pack's stack.
TEST_F(ItemActions, MissilesTopUpTheWornQuiverAndTheRestStaysInThePack) {
    auto worn = arrows(10);
    // setItem returns the item it displaces, so nullptr confirms the slot was empty. Going past
    // Actions here also keeps the set-up apart from the rules under test.
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_OH, worn), nullptr);
    auto more = arrows(5);
    ASSERT_TRUE(pack->addItem(more));
    lines();
    EXPECT_TRUE(Actions::equipItem(level, hero, more, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You equip 2 arrows."}));
    EXPECT_EQ(worn->getItemCount(), 12);
    EXPECT_EQ(more->getItemCount(), 3);
    EXPECT_TRUE(pack->contains(more));

    // The sounds of the first, successful equip are discarded, so that the cue read below belongs
    // to the refusal.
    output->take();
    EXPECT_FALSE(Actions::equipItem(level, hero, more, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You can't equip any more of those."}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav"}));

    // Room for exactly the 3 arrows that are left: 9 + 3 = 12, so the looser stack is used up and
    // must leave the pack.
    worn->setItemCount(9);
    EXPECT_TRUE(Actions::equipItem(level, hero, more, false));
    EXPECT_EQ(worn->getItemCount(), 12);
    EXPECT_FALSE(pack->contains(more)) << "a stack that fits whole leaves the pack";
}

// A bound ring goes on like any other, with a second line as a warning. After that both
// unequipping and dropping are refused, each with its own wording, and the slot it holds is
// blocked for other rings.
TEST_F(ItemActions, ABoundRingSaysSoAndStaysOn) {
    auto hunger = ring(Rings::HUNGER, true);
    ASSERT_TRUE(pack->addItem(hunger));
    lines();
    EXPECT_TRUE(Actions::equipItem(level, hero, hunger, false));
    // Read with getLines instead of lines() because the check below needs the raw text, including
    // the "$1" that the line starts with. The log is emptied separately afterwards.
    const auto written = combatLog->getLines();
    ASSERT_EQ(written.size(), 2U);
    EXPECT_EQ(written[1].rfind("$1", 0), 0U);
    EXPECT_TRUE(written[1].ends_with(" is magically bound to you!"));
    EXPECT_EQ(hero->getEquippedItem(Equipment::RING_1), hunger);
    EXPECT_FALSE(pack->contains(hunger));
    lines();

    EXPECT_FALSE(Actions::unequipItem(level, hero, hunger));
    EXPECT_FALSE(Actions::dropItem(level, hero, hunger));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You can't unequip that, it's magically bound to you!",
                                        "You can't drop that, it's magically bound to you!"}));
    EXPECT_TRUE(hunger->isInspected());
    EXPECT_EQ(hero->getEquippedItem(Equipment::RING_1), hunger);

    // The last argument of equipItem picks the slot: with false the ring aims at RING_1, which the
    // bound ring will not give up, and with true it goes to the second ring slot.
    auto other = ring(Rings::ACCURACY);
    ASSERT_TRUE(pack->addItem(other));
    EXPECT_FALSE(Actions::equipItem(level, hero, other, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You can't seem to equip that at the moment."}));
    EXPECT_TRUE(Actions::equipItem(level, hero, other, true)) << "the second ring slot is free";
}

TEST_F(ItemActions, ASwapThatFindsNoRoomChangesNothing) {
    // Body armour 2 x 3 worn, a 2 x 2 one in a full pack: the worn one has nowhere to go.
    auto worn = Item::createItem("Chain Armour", true);
    // Both pieces are created by name, so the test leans on their sizes: taking the 2 x 2 piece
    // out of a full pack opens four cells, and the worn 2 x 3 piece needs six.
    auto smaller = Item::createItem("Padded Armour", true);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::ARMOUR, worn), nullptr);
    ASSERT_TRUE(pack->addItem(smaller));
    fillPack(0);
    // Taken after filling, so that an item lost or duplicated while the swap is undone would
    // change the number even if both armours were found in the right place.
    const int count = pack->getItemCount();
    lines();
    EXPECT_FALSE(Actions::equipItem(level, hero, smaller, false));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Not enough free space to unequip your equipped item."}));
    EXPECT_EQ(hero->getEquippedItem(Equipment::ARMOUR), worn);
    EXPECT_EQ(pack->getItemCount(), count);
    EXPECT_TRUE(pack->contains(smaller));

    // With the cells below the newcomer free, the worn armour takes its place.
    ItemArray& grid = *pack;
    // Opens the two cells directly under the 2 x 2 piece. Together with the cells it leaves
    // itself, that makes a 2 x 3 hole, the exact shape of the worn armour. The cells hold 1 x 1
    // fillers, so each removal opens one cell.
    for (int x = smaller->getX(); x < smaller->getX() + 2; ++x) {
        grid.removeItem(grid.getItem(x, smaller->getY() + 2));
    }
    // Noted before the swap, since the smaller armour is no longer in the grid afterwards and its
    // position is what the worn one is expected to take over.
    const Location at(smaller->getX(), smaller->getY());
    EXPECT_TRUE(Actions::equipItem(level, hero, smaller, false));
    EXPECT_EQ(hero->getEquippedItem(Equipment::ARMOUR), smaller);
    EXPECT_EQ(grid.getItem(at.x, at.y), worn);
}

// A two-handed weapon needs the off hand empty, so equipping it has to move the off-hand item into
// the pack. When that fails, the staff must return to its old cell, the off hand must keep its
// item and the main hand must stay empty.
TEST_F(ItemActions, ATwoHanderWhoseOffhandItemFindsNoRoomIsRefused) {
    // A shield is weighed by the equipment before it lets go, and refused there with its name; a
    // weapon in the off hand leaves it untested, so the pack's own check takes the swap back.
    struct Case {
        const char* name;
        const char* offhand;
        std::string line;
    };
    const Case cases[] = {
        {"a shield", "Buckler", "You don't have enough free space to unequip your buckler."},
        {"an off-hand weapon", "Dagger", "Not enough free space to unequip your equipped item."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set up the fixture for the first case. Each later one gets a
        // fresh hero, level and pack, because the previous round left the pack full and the off
        // hand occupied.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        auto worn = Item::createItem(c.offhand, true);
        auto staff = std::dynamic_pointer_cast<Weapon>(Item::createItem("Staff", true));
        ASSERT_TRUE(worn && staff && staff->isTwoHanded());
        // The cell the staff leaves cannot take the 2 x 2 item coming off.
        staff->setSize(1, 1);
        // Sizes are changed before either item is placed, so the grid records the new ones. One
        // cell opens when the staff leaves and four are needed, so the swap cannot succeed in a
        // full pack.
        worn->setSize(2, 2);
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_OH, worn), nullptr);
        ASSERT_TRUE(pack->addItem(staff));
        fillPack(0);
        const int count = pack->getItemCount();
        const Location at(staff->getX(), staff->getY());
        lines();
        output->take();
        EXPECT_FALSE(Actions::equipItem(level, hero, staff, false));
        EXPECT_EQ(lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav"}));
        EXPECT_EQ(hero->getEquippedItem(Equipment::PRI_OH), worn);
        EXPECT_FALSE(hero->getEquippedItem(Equipment::PRI_MH));
        // Checks the cell as well as the contents: undoing the swap must put the staff back where
        // it lay, not just somewhere in the pack.
        EXPECT_EQ(pack->getItem(at.x, at.y), staff);
        EXPECT_EQ(pack->getItemCount(), count);
        EXPECT_FALSE(pack->contains(worn));
    }
}

TEST_F(ItemActions, UnequippingNeedsAFreePackPlace) {
    auto sword = Item::createItem("Sword", true);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, sword), nullptr);
    fillPack(0);
    lines();
    EXPECT_FALSE(Actions::unequipItem(level, hero, sword));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Not enough free space to unequip the item."}));
    EXPECT_EQ(hero->getEquippedItem(Equipment::PRI_MH), sword);
    // Opens three cells in one column, (6, 4) to (6, 6), which is enough for the sword. It is then
    // found at the topmost of them, the only place a full pack could offer.
    pack->removeItem(pack->getItem(6, 6));
    pack->removeItem(pack->getItem(6, 5));
    pack->removeItem(pack->getItem(6, 4));
    EXPECT_TRUE(Actions::unequipItem(level, hero, sword));
    EXPECT_EQ(pack->getItem(6, 4), sword);
    EXPECT_FALSE(hero->getEquippedItem(Equipment::PRI_MH));
    EXPECT_FALSE(Actions::unequipItem(level, hero, sword)) << "no longer worn";
}

// In each case the drop itself succeeds and the item leaves the dropper's pack. What differs is
// whether it then lies on the cell, and whether the hero is told about it.
TEST_F(ItemActions, DropsLandOnTheCellSinkInWaterOrVanishWhenStatic) {
    struct Case {
        const char* what;
        int x, y;
        bool isStatic;
        std::vector<std::string> lines;
        // Whether the dagger can be found on the cell afterwards. It is false for both water cases
        // and for a static item, which is gone even though the floor there is dry.
        bool onFloor;
    };
    const Case cases[] = {
        {"on the floor", 1, 1, false, {"You drop a dagger."}, true},
        {"into water in sight",
         2,
         1,
         false,
         {"You drop a dagger.", "The dagger sinks in the water."},
         false},
        {"into water out of sight", 4, 3, false, {}, false},
        {"a static item", 1, 1, true, {"You drop a dagger."}, false},
    };
    // Out of the hero's sight an orc drops it, with the print flag set.
    auto orc = test::TestCreature::make("Orc");
    level->addCreature(orc, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the out-of-sight case uses row 3, so the row alone tells which creature drops. The
        // hero stays north of the rock, where the drop can be neither seen nor heard.
        const bool heroDrops = c.y != 3;
        std::shared_ptr<Creature> dropper = heroDrops ? std::shared_ptr<Creature>(hero) : orc;
        dropper->setLocation(c.x, c.y);
        auto dagger = Item::createItem("Dagger", true);
        dagger->setStatic(c.isStatic);
        ASSERT_TRUE(dropper->getItemArray()->addItem(dagger));
        lines();
        output->take();
        EXPECT_TRUE(Actions::dropItem(level, dropper, dagger, false));
        if (!heroDrops) {
            EXPECT_TRUE(output->take().empty()) << "not even the water is heard";
        }
        EXPECT_EQ(lines(), c.lines);
        const auto lying = level->getItems(c.x, c.y);
        EXPECT_EQ(std::find(lying.begin(), lying.end(), dagger) != lying.end(), c.onFloor);
        EXPECT_FALSE(dropper->getItemArray()->contains(dagger));
        // Clears the cell for the next round. The first and the last case share (1, 1), so a
        // dagger left behind would still be lying there.
        level->removeItem(dagger);
    }
    auto kept = Item::createItem("Dagger", true);
    ASSERT_TRUE(pack->addItem(kept));
    // Without an area there is no floor to land on: the item is thrown away, the wording changes
    // from "drop" to "discard", and the call still counts as a success.
    EXPECT_TRUE(Actions::dropItem(nullptr, hero, kept));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You discard a dagger."}));
    EXPECT_FALSE(Actions::dropItem(level, hero, kept)) << "no longer carried";
}

// Gold from the floor joins the gold already carried: 2400 + 50 = 2450, and the pile is gone from
// the cell. The challenge is judged by the gold in the pack after a loot attempt, whether or not
// that attempt succeeded.
TEST_F(ItemActions, LootingStacksFirstAndCompletesTheScrooge) {
    ASSERT_TRUE(pack->addGoldCoins(2400));
    auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin"));
    pile->setItemCount(50);
    level->addItem(pile, 1, 1);
    lines();
    EXPECT_TRUE(Actions::lootItem(level, hero, pile));
    EXPECT_EQ(lines().front(), "You pick up 50 gold coins.");
    EXPECT_EQ(pack->getCombinedGoldCoins(), 2450);
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_SCROOGE));
    EXPECT_TRUE(level->getItems(1, 1).empty());

    // A loot refused for room completes it too when the gold is already there.
    keyConfig->setChallenge(RewardDefines::THE_SCROOGE, false);
    fillPack(0);
    auto dagger = Item::createItem("Dagger", true);
    level->addItem(dagger, 1, 1);
    lines();
    EXPECT_FALSE(Actions::lootItem(level, hero, dagger));
    EXPECT_EQ(lines().front(), "Sorry, not enough space to loot that item.");
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_SCROOGE));
    EXPECT_EQ(level->getItems(1, 1).size(), 1U);
}

// An item has to be taken from its place before any of its pieces are spread over existing stacks.
// Otherwise a stack that cannot be taken would add arrows to the quiver or pile and still keep its
// own 5.
TEST_F(ItemActions, ALootThatCannotTakeTheItemFromItsPlaceChangesNoCount) {
    auto quiver = arrows(4);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_OH, quiver), nullptr);
    auto stack = arrows(5);
    ASSERT_TRUE(pack->addItem(arrows(2)));
    // The stack lies nowhere: neither on the floor nor in a container.
    EXPECT_FALSE(Actions::lootItem(level, hero, stack));
    EXPECT_EQ(quiver->getItemCount(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<Arrow>(pack->getItem(0))->getItemCount(), 2);
    EXPECT_EQ(stack->getItemCount(), 5);
    EXPECT_EQ(pack->getItemCount(), 1);

    // Once it lies on the hero's cell, the same stack can be looted. The quiver comes before the
    // pile in the pack: 4 + 5 = 9 fits whole, so the pile of 2 gets nothing.
    level->addItem(stack, 1, 1);
    lines();
    EXPECT_TRUE(Actions::lootItem(level, hero, stack));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You pick up and equip 5 arrows."}));
    EXPECT_EQ(quiver->getItemCount(), 9);
    EXPECT_TRUE(level->getItems(1, 1).empty());
}

// Pieces go to the quiver first, then to a pile in the pack, and what is left looks for a place of
// its own. With 10 worn and 11 piled, a stack of 5 gives 2 and 1 and has 2 left. The call returns
// true as soon as one piece has moved, even if the rest is refused with a message and a cue.
TEST_F(ItemActions, ALootKeepsThePiecesItMovedAndIsRefusedOnlyWhenNoneMoved) {
    // The quiver and the pile hold 12 arrows at most; the looted stack has 5.
    struct Case {
        const char* what;
        int worn;      // arrows in the quiver, 0 for none
        int pile;      // arrows in a pile of the pack, 0 for none
        bool onFloor;  // the looted stack lies on the hero's cell
        bool packFull; // no vacant place in the pack
        // The expected return value. It can be true together with a refusal line, when some pieces
        // moved and the rest stayed on the floor.
        bool looted;
        std::vector<std::string> lines;
        int wornAfter;
        int pileAfter;
        // Pieces left in the looted stack object itself. In the last case they are the 2 that went
        // into the pack as a stack of their own.
        int stackAfter;
        bool inPack; // the stack itself went into the pack
        size_t onFloorAfter;
        // Expected once where the rest finds no room, also for a stack that lies nowhere if the
        // pack is full. With room in the pack, a stack from nowhere fails without a line or a cue.
        int refusals; // can't-use cues
    };
    const std::vector<Case> cases = {
        {"quiver topped up from nowhere", 10, 0, false, false, false, {}, 10, 0, 5, false, 0, 0},
        {"pile topped up from nowhere", 0, 10, false, false, false, {}, 0, 10, 5, false, 0, 0},
        {"quiver and pile topped up from nowhere",
         10,
         11,
         false,
         false,
         false,
         {},
         10,
         11,
         5,
         false,
         0,
         0},
        {"quiver and pile topped up from nowhere, pack full",
         10,
         11,
         false,
         true,
         false,
         {"Sorry, not enough space to loot that item."},
         10,
         11,
         5,
         false,
         0,
         1},
        {"quiver and pile take some, the rest finds no place",
         10,
         11,
         true,
         true,
         true,
         {"You pick up and equip 2 arrows.", "You pick up an arrow.",
          "Sorry, not enough space to loot that item."},
         12,
         11 + 1,
         2,
         false,
         1,
         1},
        {"only the quiver takes some, the rest finds no place",
         8,
         0,
         true,
         true,
         true,
         {"You pick up and equip 4 arrows.", "Sorry, not enough space to loot that item."},
         12,
         0,
         1,
         false,
         1,
         1},
        {"only a pile takes some, the rest finds no place",
         0,
         9,
         true,
         true,
         true,
         {"You pick up 3 arrows.", "Sorry, not enough space to loot that item."},
         0,
         12,
         2,
         false,
         1,
         1},
        {"full quiver and pile, no place: nothing moved",
         12,
         12,
         true,
         true,
         false,
         {"Sorry, not enough space to loot that item."},
         12,
         12,
         5,
         false,
         1,
         1},
        {"quiver, pile and a place of its own",
         10,
         11,
         true,
         false,
         true,
         {"You pick up and equip 2 arrows.", "You pick up an arrow.", "You pick up 2 arrows."},
         12,
         12,
         2,
         true,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own level and hero instead of the fixture's, so quiver, pile and floor
        // start empty. The log and the sound output are still shared and are emptied before the
        // loot.
        auto area = test::levelOf({"...", "..."});
        auto looter = Player::create();
        area->addCreature(looter, 1, 1);
        auto bag = looter->getItemArray();
        std::shared_ptr<Arrow> quiver;
        if (c.worn > 0) {
            quiver = arrows(c.worn);
            ASSERT_EQ(looter->getEquipment()->setItem(Equipment::PRI_OH, quiver), nullptr);
        }
        std::shared_ptr<Arrow> pile;
        if (c.pile > 0) {
            pile = arrows(c.pile);
            ASSERT_TRUE(bag->addItem(pile));
        }
        // Filled by hand because fillPack works on the fixture hero's pack, not on this looter's.
        // It runs after the pile is added, so the pile has its place before the fillers take the
        // rest.
        while (c.packFull && bag->getMaxSpace() > bag->getUsedSpace()) {
            ASSERT_TRUE(bag->addItem(filler()));
        }
        auto stack = arrows(5);
        if (c.onFloor) {
            area->addItem(stack, 1, 1);
        }
        lines();
        output->take();
        EXPECT_EQ(Actions::lootItem(area, looter, stack), c.looted);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(stack->getItemCount(), c.stackAfter);
        EXPECT_EQ(quiver ? quiver->getItemCount() : 0, c.wornAfter);
        EXPECT_EQ(pile ? pile->getItemCount() : 0, c.pileAfter);
        EXPECT_EQ(area->getItems(1, 1).size(), c.onFloorAfter);
        EXPECT_EQ(bag->contains(stack), c.inPack);
        const auto cues = output->take();
        EXPECT_EQ(std::count(cues.begin(), cues.end(), "sounds/actions/cantUse.wav"), c.refusals)
            << "the hero hears why whatever did not fit stays behind";
    }
    // The loop made players of its own, so the fixture's hero is put back as the global player
    // before the test ends.
    Singletons::player = hero;
}

// The ring must be blessed to identify anything. A potion is then identified whether it is looted
// or dragged, but a wand only when it is looted.
TEST_F(ItemActions, AScholarsRingIdentifiesWhatIsPickedUp) {
    struct Case {
        const char* what;
        bool blessed;
        bool wand;
        bool dragged;
        bool identified;
    };
    const Case cases[] = {
        {"a potion, blessed ring, looted", true, false, false, true},
        {"a potion, blessed ring, dragged", true, false, true, true},
        {"a potion, plain ring", false, false, false, false},
        {"a wand, blessed ring, looted", true, true, false, true},
        {"a wand, blessed ring, dragged", true, true, true, false},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts up with every case so that dragged items get different target cells: the second
        // case uses (2, 3) and the fifth (5, 3).
        ++column;
        auto scholars = ring(Rings::SCHOLARS);
        scholars->setProperty(Item::BLESSED, c.blessed);
        // Takes off the ring of the previous round first, since the setItem below must find the
        // slot empty to return nullptr.
        hero->getEquipment()->removeItem(Equipment::RING_1);
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::RING_1, scholars), nullptr);
        std::shared_ptr<Item> item;
        if (c.wand) {
            auto wand = std::make_shared<Wand>();
            wand->setEffect(Wands::BLIZZARD);
            item = wand;
        } else {
            auto potion = std::make_shared<Potion>();
            potion->setEffect(Potions::HEALING);
            item = potion;
        }
        item->setSize(1, 1);
        item->setIdentified(false);
        level->addItem(item, 1, 1);
        const bool looted =
            c.dragged ? Actions::dragAndLootItem(level, hero, item, Location(1, 1), column, 3)
                      : Actions::lootItem(level, hero, item);
        EXPECT_TRUE(looted);
        EXPECT_EQ(item->isIdentified(), c.identified);
        EXPECT_TRUE(pack->contains(item));
    }
    // The potion dragged in the second case still lies at (2, 3), so a further item cannot be put
    // there.
    EXPECT_FALSE(Actions::dragAndLootItem(level, hero, filler(), Location(1, 1), 2, 3))
        << "the cell is taken";
}

// Putting the ring on adds a friendly drake to the level and stores it as the ring's owner; taking
// the ring off removes the drake and clears the owner. A weaker drake makes a blessed ring break
// on more rolls: at a third of its health a 2 breaks it and a 3 does not, while at a sixth a 3
// does.
TEST_F(ItemActions, TheFamiliarRingSummonsAndABlessedOneMayBreak) {
    struct Case {
        const char* what;
        int healthPart; // the familiar's health in twelfths of its most
        int roll;
        bool destroyed;
    };
    const Case cases[] = {
        {"a third of its health, roll 2", 4, 2, true},
        {"a third of its health, roll 1", 4, 1, true},
        {"a third of its health, roll 3", 4, 3, false},
        {"full health, roll 1", 12, 1, false},
        {"a sixth of its health, roll 3", 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto familiar = ring(Rings::FAMILIAR);
        familiar->setProperty(Item::BLESSED, true);
        ASSERT_TRUE(pack->addItem(familiar));
        const int before = level->getCreatureCount();
        ASSERT_TRUE(Actions::equipItem(level, hero, familiar, false));
        ASSERT_EQ(level->getCreatureCount(), before + 1);
        // The ring's owner is the only link to the creature it summoned, so the familiar is looked
        // up through it before unequipping clears it.
        auto drake = level->getCreature(familiar->getOwner());
        ASSERT_TRUE(drake);
        EXPECT_EQ(drake->getUnmodifiedName(), std::optional<std::string>("Drake"));
        EXPECT_TRUE(hero->isFriend(drake));
        EXPECT_FALSE(drake->isHostile());
        // Multiplied before dividing, so integer division loses as little as possible: 4 twelfths
        // is a third, 2 a sixth and 12 full health.
        drake->setHealth(drake->getMaxHealth() * c.healthPart / 12);
        lines();
        {
            // The equip cue draws its variant first.
            test::PlannedRandom plan({0.0, test::D6.shows(c.roll).value});
            EXPECT_TRUE(Actions::unequipItem(level, hero, familiar));
        }
        EXPECT_EQ(level->getCreatureCount(), before);
        EXPECT_FALSE(familiar->getOwner());
        const auto said = lines();
        ASSERT_FALSE(said.empty());
        // The breaking must be the last line written, after those about the ring coming off. The
        // line is streamed on failure to show what was said instead.
        EXPECT_EQ(said.back().ends_with(" is destroyed by magical imbalance."), c.destroyed)
            << said.back();
        EXPECT_EQ(pack->contains(familiar), !c.destroyed);
        // Clears the pack for the next round when the ring held; a ring that broke has already
        // left it.
        pack->removeItem(familiar);
    }
}

// A worn ring of Familiar dropped to the floor sends its familiar away like any other way off
// the hand; a blessed one that the weak familiar tears apart is gone, not left lying there.
TEST_F(ItemActions, ADroppedFamiliarRingThatBreaksIsNotLeftOnTheFloor) {
    struct Case {
        const char* what;
        bool blessed;
        int roll;
        bool destroyed;
    };
    const Case cases[] = {
        {"blessed, the weak drake tears it, roll 2", true, 2, true},
        {"blessed, it holds, roll 3", true, 3, false},
        {"plain, never torn", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto familiar = ring(Rings::FAMILIAR);
        familiar->setProperty(Item::BLESSED, c.blessed);
        ASSERT_TRUE(pack->addItem(familiar));
        const int before = level->getCreatureCount();
        ASSERT_TRUE(Actions::equipItem(level, hero, familiar, false));
        auto pet = level->getCreature(familiar->getOwner());
        ASSERT_TRUE(pet);
        pet->setHealth(pet->getMaxHealth() / 3);
        lines();
        {
            // Only the die is planned here: dropping a worn ring makes no sound draw before the
            // roll, whereas unequipping does.
            test::PlannedRandom plan({test::D6.shows(c.roll).value});
            EXPECT_TRUE(Actions::dropItem(level, hero, familiar));
        }
        EXPECT_EQ(level->getCreatureCount(), before) << "the familiar has gone";
        const auto said = lines();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front(), "You drop " + familiar->getPrefixedName(false).value_or("") + ".");
        EXPECT_EQ(said.back().ends_with(" is destroyed by magical imbalance."), c.destroyed)
            << said.back();
        const auto lying = level->getItems(hero->getX(), hero->getY());
        EXPECT_EQ(std::find(lying.begin(), lying.end(), familiar) != lying.end(), !c.destroyed);
        EXPECT_FALSE(hero->isEquipped(familiar));
        EXPECT_FALSE(pack->contains(familiar));
        level->removeItem(familiar);
    }
}

// The effect is added directly, without casting, and a single successful equip is enough to end
// it. The slot was empty, so putting something on counts as a change even when nothing is taken
// off.
TEST_F(ItemActions, MageArmourEndsWithAChangeOfWornItems) {
    hero->addStatusEffect(Effects::MAGE_ARMOUR);
    auto sword = Item::createItem("Sword", true);
    ASSERT_TRUE(pack->addItem(sword));
    EXPECT_TRUE(Actions::equipItem(level, hero, sword, false));
    EXPECT_FALSE(hero->isAffectedBy(Effects::MAGE_ARMOUR));
}

// Identified from the start, so the tests do not depend on what equipping does to an unknown
// amulet.
std::shared_ptr<Amulet> amulet(int effect) {
    auto a = std::make_shared<Amulet>();
    a->setSize(1, 1);
    a->setEffect(effect);
    a->setProperty(Item::WEARABLE, true);
    a->setIdentified(true);
    return a;
}

// The boulder falls only if all conditions hold at once: the hero drops the item, wears shirt 3
// with no body armour over it, has the dungeon view visible, and the account lacks the heirloom.
// The first case meets them all, and each other case breaks exactly one.
TEST_F(ItemActions, DroppingInTheBlueShirtBringsTheBoulderDownOncePerAccount) {
    struct Case {
        const char* what;
        bool heroDrops;
        int shirt;
        bool armour;
        bool shown;
        bool owned;
        bool boulder;
    };
    const Case cases[] = {
        {"the hero, blue shirt, bare chest, view shown", true, 3, false, true, false, true},
        {"another shirt", true, 1, false, true, false, false},
        {"body armour over the shirt", true, 3, true, true, false, false},
        {"the dungeon view is not shown", true, 3, false, false, false, false},
        {"the account already owns the heirloom", true, 3, false, true, true, false},
        {"another creature drops", false, 3, false, true, false, false},
    };
    auto view = installDungeonView();
    view->setArea(level);
    auto rat = test::TestCreature::make("giant rat");
    level->addCreature(rat, 3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every round, because the boulder case grants the heirloom and would otherwise
        // block the cases after it.
        keyConfig->setHeirloom(RewardDefines::LOOSE_WEIGHT, c.owned);
        view->setVisible(c.shown);
        hero->setBaseColor(c.shirt);
        // Restored each round so that nothing an earlier case did to the hero's health carries
        // over into this one.
        hero->setHealth(hero->getMaxHealth());
        hero->setEquippedItem(Equipment::ARMOUR,
                              c.armour ? Item::createItem("Leather Armour", true) : nullptr);
        const auto dropper = c.heroDrops ? std::static_pointer_cast<Creature>(hero) : rat;
        auto dagger = Item::createItem("Dagger", true);
        ASSERT_TRUE(dropper->getItemArray()->addItem(dagger));
        EXPECT_TRUE(Actions::dropItem(level, dropper, dagger));
        const bool fell = std::dynamic_pointer_cast<Boulder>(level->getTile(1, 1)) != nullptr;
        EXPECT_EQ(fell, c.boulder);
        // The heirloom is expected if it was owned beforehand or the boulder has just fallen, so
        // the fall is also what grants it.
        EXPECT_EQ(keyConfig->getHeirloom(RewardDefines::LOOSE_WEIGHT), c.boulder || c.owned);
        if (fell) {
            // The boulder lands on the hero's own cell. Left there, it would be found again by the
            // next case and counted as a new fall.
            level->removeTile(level->getTile(1, 1));
        }
        level->removeItem(dagger);
    }
}

// Taking the amulet off undoes what wearing it gave, and each direction is announced as the last
// line. Ghost Form has its own pair of messages instead of the learn and forget lines.
TEST_F(ItemActions, AmuletSpellsComeAndGoWithTheAmulet) {
    auto abjuration = amulet(Amulets::ABJURATION);
    ASSERT_TRUE(pack->addItem(abjuration));
    lines();
    EXPECT_TRUE(Actions::equipItem(level, hero, abjuration, false));
    // The spell name comes from the same table as the game data, so renaming the spell does not
    // break the test; only the sentence around it is fixed here.
    const auto spell = *Amulets::getLowerCaseSpellName(Amulets::ABJURATION);
    EXPECT_EQ(lines().back(), "You learn how to cast " + spell + ".");
    EXPECT_TRUE(Actions::unequipItem(level, hero, abjuration));
    EXPECT_EQ(lines().back(), "You forget how to cast " + spell + ".");

    auto ghost = amulet(Amulets::GHOST_FORM);
    ASSERT_TRUE(pack->addItem(ghost));
    EXPECT_TRUE(Actions::equipItem(level, hero, ghost, false));
    EXPECT_EQ(lines().back(), "You turn ethereal.");
    EXPECT_TRUE(Actions::unequipItem(level, hero, ghost));
    EXPECT_EQ(lines().back(), "You turn corporeal.");
}

// A hotkey bound to the amulet's spell is cleared when the hero is left without a spell amulet, by
// unequipping or by dropping. Swapping in another spell amulet keeps the binding, and so does
// taking off an amulet that grants no spell.
TEST_F(ItemActions, TakingOffTheSpellAmuletUnbindsItsHotkeyOnly) {
    enum class Way { Unequip, DropWorn, SwapForAnotherSpellAmulet, UnequipPlainAmulet };
    struct Case {
        const char* what;
        Way way;
        bool unbound;
    };
    const Case cases[] = {
        {"taken off", Way::Unequip, true},
        {"dropped while worn", Way::DropWorn, true},
        {"swapped for another spell amulet", Way::SwapForAnotherSpellAmulet, false},
        {"an amulet without a spell", Way::UnequipPlainAmulet, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool plain = c.way == Way::UnequipPlainAmulet;
        auto worn = amulet(plain ? Amulets::GHOST_FORM : Amulets::ABJURATION);
        // Worn without going through Actions, so no learning line is written and the hotkeys can
        // be set up by hand below.
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::AMULET, worn), nullptr);
        hero->setSpellKnown(Spells::DIVINE_GRACE, true);
        hero->setHotkey(0, Spells::DIVINE_GRACE, 0);
        // Slots count from 0 in the code but from 1 in the messages, so slot 2 is the one reported
        // as "Hotkey 3". Slot 0 holds an ordinary known spell as a control that must survive every
        // case.
        hero->setHotkey(2, Spells::ARCANE_SPELLS, 0);
        lines();
        switch (c.way) {
        case Way::Unequip:
        case Way::UnequipPlainAmulet:
            EXPECT_TRUE(Actions::unequipItem(level, hero, worn));
            break;
        case Way::DropWorn:
            EXPECT_TRUE(Actions::dropItem(level, hero, worn));
            break;
        case Way::SwapForAnotherSpellAmulet: {
            auto other = amulet(Amulets::CONJURATION);
            ASSERT_TRUE(pack->addItem(other));
            EXPECT_TRUE(Actions::equipItem(level, hero, other, false));
            break;
        }
        }
        const auto said = lines();
        EXPECT_EQ(std::count(said.begin(), said.end(), "Hotkey 3 is now unbound."),
                  c.unbound ? 1 : 0);
        // An unbound slot reads as 0.
        EXPECT_EQ(hero->getHotkeyedSpell(2), c.unbound ? 0 : Spells::ARCANE_SPELLS);
        EXPECT_EQ(hero->getHotkeyedSpell(0), Spells::DIVINE_GRACE) << "a known spell stays bound";
        if (c.unbound) {
            EXPECT_EQ(said.back(), "Hotkey 3 is now unbound.") << "after the forgetting";
        }
        // An amulet may end up worn, in the pack or on the floor depending on the case, so all
        // three places are emptied. The next round needs the slot free for its setItem.
        hero->getEquipment()->removeItem(Equipment::AMULET);
        pack->removeAllItems();
        level->removeAllItems(1, 1);
    }
}

// What matters is whether a necromancy amulet is still worn after the change, not which one.
// Exchanging one for its twin keeps the skeleton friendly; taking off the last turns it into an
// enemy, while the dog, which is not undead, remains a friend.
TEST_F(ItemActions, UndeadFriendsTurnOnANecromancerWhoTakesOffTheAmulet) {
    auto necromancy = amulet(Amulets::NECROMANCY);
    auto other = amulet(Amulets::NECROMANCY);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::AMULET, necromancy), nullptr);
    ASSERT_TRUE(pack->addItem(other));
    auto skeleton = std::make_shared<Undead>();
    auto dog = test::TestCreature::make("Dog");
    level->addCreature(skeleton, 3, 0);
    level->addCreature(dog, 4, 0);
    hero->addFriend(std::shared_ptr<Creature>(skeleton), false);
    hero->addFriend(std::shared_ptr<Creature>(dog), false);

    EXPECT_TRUE(Actions::equipItem(level, hero, other, false)) << "a swap keeps the undead";
    EXPECT_TRUE(hero->isFriend(skeleton));
    EXPECT_TRUE(Actions::unequipItem(level, hero, other));
    EXPECT_TRUE(hero->isEnemy(skeleton));
    EXPECT_TRUE(hero->isFriend(dog));
}

// Looting the crown ends the game at once for the hero and, with one death on record, also
// completes THE_UNDYING. Another creature can loot a crown successfully without anything being
// sent to the client.
TEST_F(ItemActions, TheCrownEndsTheGame) {
    hero->incStatistic(Statistics::TIMES_DIED, 1);
    auto crown = Item::createItem("Crown", true);
    level->addItem(crown, 1, 1);
    // Empties the codes gathered during set-up, so that the last one checked below was sent by
    // this loot.
    client->codes.clear();
    EXPECT_TRUE(Actions::lootItem(level, hero, crown));
    EXPECT_TRUE(hero->isGameOver());
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_UNDYING));
    ASSERT_FALSE(client->codes.empty());
    EXPECT_EQ(client->codes.back(), 999) << "the king's screen, after the reward's notice";

    auto orc = test::TestCreature::make("Orc");
    level->addCreature(orc, 1, 1);
    auto another = Item::createItem("Crown", true);
    level->addItem(another, 1, 1);
    // Cleared again, since the hero's loot has just filled it and the orc's must leave it empty.
    client->codes.clear();
    EXPECT_TRUE(Actions::lootItem(level, orc, another, std::nullopt, false));
    EXPECT_TRUE(client->codes.empty()) << "only the hero's crown counts";
}

} // namespace
} // namespace quarn
