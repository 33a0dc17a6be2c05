/*
 * Checks the services the town performs on the hero's own items: equipping, unequipping,
 * discarding, repairing, identifying and enchanting. Most tests put an item into the backpack or
 * the equipment, hand the town the event of a pick in the inventory window, and compare the log
 * line, the purse and the item afterwards; others press the action keys instead. Taking the log
 * lines empties the log, so comparing with a full list works only if earlier lines were taken
 * before. A paid service is expected to ask for one save, a refused one for none.
 */
#include "game/animations/TownFixture.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "support/game/EventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;
// Item properties are flags joined by addition, as in OWNED + Item::DAMAGED, which works as long
// as no flag is added twice. Leaving OWNED out makes an unidentified item.
constexpr int OWNED = Item::IDENTIFIED;

class TownServices : public TownTest {
protected:
    // A pick of the item in the inventory window in the given mode.
    void pick(int mode, const std::shared_ptr<Item>& thing, bool secondary = false) {
        // Toggles only when another mode is open, so that several picks in a row leave the window
        // as it is.
        if (town->getInventoryMode() != mode) {
            town->toggleInventory(mode);
        }
        // The event goes straight to the town, without mouse or cursor. A secondary pick of a ring
        // is aimed at the second ring slot.
        MouseInterfaceEvent event(secondary ? MouseInterfaceEvent::ITEM_SELECTED_2
                                            : MouseInterfaceEvent::ITEM_SELECTED_1,
                                  thing, town->getInventoryAnimation(), nullptr);
        town->handleMouseInterfaceEvent(event);
    }
    // Null when the slot is empty.
    std::shared_ptr<Item> worn(int slot) const { return hero->getEquipment()->getItem(slot); }
    // Counts since the codes were last cleared, so a second service in the same test is judged by
    // whether the number grew.
    int saves() const {
        return int(std::count(client->codes.begin(), client->codes.end(),
                              ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT));
    }
    // The effect is what binds the amulet in town; the same type without it is refused only when
    // it would replace a bound one.
    std::shared_ptr<Amulet> necromancy() {
        auto amulet = ware<Amulet>("amulet", 100, OWNED + Item::WEARABLE);
        amulet->setEffect(Amulets::NECROMANCY);
        return amulet;
    }
    std::shared_ptr<Ring> familiar() {
        auto ring = ware<Ring>("ring", 100, OWNED + Item::WEARABLE);
        ring->setEffect(Rings::FAMILIAR);
        return ring;
    }
};

TEST_F(TownServices, TownBoundJewelleryStaysWhereItIs) {
    auto bound = necromancy();
    pack()->setItem(bound, 0, 0);
    // No amulet is worn yet, so the refusal comes from this amulet itself and not from one it
    // would replace.
    pick(Inv::TOWN_EQUIP, bound);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The amulet can't be equipped while in town."});
    EXPECT_EQ(worn(Equipment::AMULET), nullptr);

    // Lying in the backpack it may go.
    pick(Inv::TOWN_DISCARD, bound);
    EXPECT_FALSE(pack()->contains(bound));

    auto wornAmulet = necromancy();
    // Put on directly, since the town would refuse to equip it.
    hero->getEquipment()->setItem(Equipment::AMULET, wornAmulet);
    pick(Inv::TOWN_UNEQUIP, wornAmulet);
    EXPECT_EQ(combatLog->takePlainLines().back(), "The amulet can't be unequipped while in town.");
    pick(Inv::TOWN_DISCARD, wornAmulet);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The amulet can't be discarded while it is equipped."});
    auto plain = ware<Amulet>("charm", 100, OWNED + Item::WEARABLE);
    pack()->setItem(plain, 0, 0);
    // The charm itself is free to wear, but equipping it would take off the bound amulet, hence
    // the line about unequipping.
    pick(Inv::TOWN_EQUIP, plain);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The amulet can't be unequipped while in town."});
    EXPECT_EQ(worn(Equipment::AMULET), wornAmulet);

    // A familiar ring in the first slot blocks only that slot.
    auto pet = familiar();
    hero->getEquipment()->setItem(Equipment::RING_1, pet);
    auto band = ware<Ring>("band", 100, OWNED + Item::WEARABLE);
    // Placed in the next cell because the charm was put into (0, 0).
    pack()->setItem(band, 1, 0);
    pick(Inv::TOWN_EQUIP, band);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The ring can't be unequipped while in town."});
    pick(Inv::TOWN_EQUIP, band, true);
    EXPECT_EQ(worn(Equipment::RING_2), band);
    EXPECT_EQ(worn(Equipment::RING_1), pet);
}

TEST_F(TownServices, SixthSenseWarnsOnceAndAnArrowKeyReArmsIt) {
    hero->setTalentKnown(Talents::SIXTH_SENSE, true);
    // Cursed but not identified, so only the talent can give the curse away.
    auto sword = ware<Weapon>("sword", 10, Item::CURSED + Item::WIELDABLE);
    pack()->setItem(sword, 0, 0);
    actionKey(KeyDefines::EQUIP);
    settle();
    town->getInventoryAnimation()->setCursorLocation(0, 0);
    const std::string warning =
        "You have a bad feeling about " + sword->getTheName(false).value_or("") + ".";
    combatLog->takePlainLines();
    actionKey(KeyDefines::ENTER);
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{warning});
    EXPECT_TRUE(pack()->contains(sword));
    // One step east and one back leave the cursor on the same sword, so the second warning is due
    // to the arrow keys and not to another item.
    actionKey(KeyDefines::MOVE_E);
    actionKey(KeyDefines::MOVE_W);
    actionKey(KeyDefines::ENTER);
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{warning}) << "re-armed";
    // No arrow key comes between this Enter and the last warning, so it counts as the
    // confirmation.
    actionKey(KeyDefines::ENTER);
    EXPECT_FALSE(pack()->contains(sword)) << "the second Enter in a row equips it";
    EXPECT_TRUE(hero->getEquipment()->contains(sword));
}

TEST_F(TownServices, RepairRefusesWhatNeedsNoneAndMendsOncePaid) {
    struct Case {
        const char* what;
        // A factory rather than an item, so that each row makes its item after makeTown() has set
        // up the town anew.
        std::function<std::shared_ptr<Item>()> make;
        int gold;
        std::function<std::string(const Item&)> line;
        // 0 stands for a refusal: no coins leave the purse, nothing is added to the spent gold and
        // no save is asked for.
        int paid;
    };
    const auto the = [](const Item& i, bool cap) { return i.getTheName(cap).value_or(""); };
    // With a base of 40 a damaged weapon costs half, 40 / 2 = 20, and a broken one the full 40.
    // The poor hero's 19 coins are one short of the half, while the paying rows bring exactly the
    // price.
    const Case cases[] = {
        {"sound weapon", [&] { return ware<Weapon>("sword", 40, OWNED); }, 100,
         [&](const Item& i) { return the(i, true) + " is already in perfect condition."; }, 0},
        {"a potion", [&] { return ware<Potion>("potion", 40, OWNED); }, 100,
         [](const Item& i) {
             return "You can't repair " + i.getPrefixedName(false).value_or("") + ".";
         },
         0},
        {"damaged, too poor", [&] { return ware<Weapon>("sword", 40, OWNED + Item::DAMAGED); }, 19,
         [&](const Item& i) { return "You can't afford to repair " + the(i, false) + "."; }, 0},
        {"damaged weapon at half", [&] { return ware<Weapon>("sword", 40, OWNED + Item::DAMAGED); },
         20, [&](const Item& i) { return the(i, true) + " is repaired for 20 gold coins."; }, 20},
        {"broken at the full base", [&] { return ware<Weapon>("sword", 40, OWNED + Item::BROKEN); },
         40, [&](const Item& i) { return the(i, true) + " is repaired for 40 gold coins."; }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        client->codes.clear();
        auto thing = c.make();
        pack()->setItem(thing, 0, 0);
        pack()->addGoldCoins(c.gold);
        // Built before the pick, so the expected name is the one the item had before the service
        // could change it.
        const std::string expected = c.line(*thing);
        combatLog->takePlainLines();
        pick(Inv::TOWN_REPAIR, thing);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{expected});
        EXPECT_EQ(pack()->getCombinedGoldCoins(), c.gold - c.paid);
        // Holds row by row only because makeTown() brings a hero with nothing spent: the 20 of one
        // row must not turn the next row's 40 into 60.
        EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), c.paid);
        EXPECT_EQ(saves(), c.paid > 0 ? 1 : 0);
        if (c.paid > 0) {
            EXPECT_FALSE(thing->isDamaged());
            EXPECT_FALSE(thing->isBroken());
            EXPECT_EQ(thing->getRepairCost(), 0) << "nothing to pay for a second time";
        }
    }
}

// The crafts by Enter on the inventory's current item: the mended, named or enchanted item and
// the coins paid for it are drawn anew, as after a click.
TEST_F(TownServices, ACraftByEnterRedrawsTheBackpack) {
    struct Case {
        const char* what;
        int mode;
        int properties;
        // Tells from the item alone whether the craft took effect.
        std::function<bool(const Weapon&)> done;
    };
    const Case cases[] = {
        {"repair", Inv::TOWN_REPAIR, OWNED + Item::DAMAGED,
         [](const Weapon& i) { return !i.isDamaged(); }},
        {"identification", Inv::TOWN_IDENTIFY, 0, [](const Weapon& i) { return i.isIdentified(); }},
        {"enchanting", Inv::TOWN_ENCHANT, OWNED + Item::WIELDABLE,
         [](const Weapon& i) { return i.getEnchant() != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        auto sword = ware<Weapon>("sword", 40, c.properties);
        pack()->setItem(sword, 0, 0);
        // Enough for each of the crafts, so no row can fail for want of coins.
        pack()->addGoldCoins(150);
        town->toggleInventory(c.mode);
        settle();
        const auto& inventory = town->getInventoryAnimation();
        // Enter acts on the current item, so the sword in the first cell must already be current
        // without any cursor move.
        ASSERT_EQ(inventory->getItem(), sword);
        // Drawing a frame uses up the repaint that opening the window asked for. Without it the
        // flag would still be set at the end and prove nothing about the craft.
        surface->drawFrame();
        surface->takeFrame();
        ASSERT_FALSE(inventory->isRepaintPending());
        actionKey(KeyDefines::ENTER);
        EXPECT_TRUE(c.done(*sword));
        EXPECT_LT(pack()->getCombinedGoldCoins(), 150);
        EXPECT_TRUE(inventory->isRepaintPending());
    }
}

TEST_F(TownServices, IdentificationCostsTwentyAndNamesOldAndNew) {
    auto potion = ware<Potion>("potion", 40, 0);
    pack()->setItem(potion, 0, 0);
    // One coin short of the price of 20; the single coin added later makes it exact.
    pack()->addGoldCoins(19);
    // Read while the potion is still unidentified, because the success line names it by its old
    // name and then by its new one.
    const std::string before = potion->getLowerCaseName().value_or("");
    pick(Inv::TOWN_IDENTIFY, potion);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't afford to identify " +
                                       potion->getTheName(false).value_or("") + "."});
    EXPECT_FALSE(potion->isIdentified());
    pack()->addGoldCoins(1);
    pick(Inv::TOWN_IDENTIFY, potion);
    ASSERT_TRUE(potion->isIdentified());
    const auto lines = combatLog->takePlainLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so identification may log others before it.
    EXPECT_EQ(lines.back(), "You pay 20 gold coins and your " + before + " is identified as " +
                                potion->getPrefixedName(false).value_or("") + ".");
    EXPECT_EQ(pack()->getCombinedGoldCoins(), 0);
    EXPECT_EQ(saves(), 1);
    // The purse is empty by now, yet the answer is not about money: whether the item is already
    // identified is checked before the price.
    pick(Inv::TOWN_IDENTIFY, potion);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{potion->getTheName(true).value_or("") +
                                       " is already identified."});
    EXPECT_EQ(saves(), 1);
}

TEST_F(TownServices, EnchantingChargesEnchantsAndTellsTheHeroOnlyWhatItKnows) {
    EventRecorder events;
    // The hero is handed a pointer to a local recorder, so it has to be taken off again before the
    // test ends.
    hero->addCreatureListener(&events);
    auto sword = ware<Weapon>("sword", 40, Item::WIELDABLE);
    pack()->setItem(sword, 0, 0);
    pack()->addGoldCoins(150);
    ASSERT_EQ(sword->getEnchantCost(), 100);
    // Drops what the preparation reported, so that only the enchanting is counted below.
    events.take();
    pick(Inv::TOWN_ENCHANT, sword);
    EXPECT_NE(sword->getEnchant(), 0);
    EXPECT_FALSE(sword->isIdentified()) << "an unidentified item stays unknown";
    const auto lines = combatLog->takePlainLines();
    ASSERT_EQ(lines.size(), 1u) << "no knowledge gained";
    // rfind() from position 0 finds the text only at the very start. The rest of the line, the
    // enchantment reached, is left open.
    EXPECT_EQ(lines[0].rfind("You pay 100 gold coins and the item is enchanted to ", 0), 0u);
    EXPECT_EQ(pack()->getCombinedGoldCoins(), 50);
    EXPECT_EQ(saves(), 1);
    const auto heard = events.take();
    // Exactly one equipment change must be heard; other events may come with it.
    EXPECT_EQ(std::count(heard.begin(), heard.end(),
                         EventRecorder::Heard{CreatureEvent::EQUIPMENT_CHANGED, 0}),
              1);
    // The 50 coins left no longer cover the price, and the refusal must not ask for another save.
    pick(Inv::TOWN_ENCHANT, sword);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't afford to enchant " +
                                       sword->getTheName(false).value_or("") + "."});
    EXPECT_EQ(saves(), 1);
    hero->removeCreatureListener(&events);
}

} // namespace
} // namespace quarn::test
