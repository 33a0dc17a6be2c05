/*
 * Checks what creatures do at turning points: a level gain, a kill, the end of a turn with a
 * certain amulet and, for the hero's dog, the gear it earns. The fixture lays out an open area and
 * a recording view, and raiseTo brings about level gains through experience. Owned heirlooms are a
 * bit mask in keyConfig that outlives a single dog, so the tests that earn them set it again for
 * each case. The dog's coats, bites and breed rings are shared objects, which is why many checks
 * compare pointers.
 */
#include "support/game/GameTest.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"

#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "creatures/Experience.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::PlannedRandom;

class CreatureKindSteps : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = std::make_shared<Area>(1, 1);
        for (int y = 1; y < 30; ++y) {
            for (int x = 1; x < 30; ++x) {
                level->setFloor(x, y, true);
            }
        }
    }

    // The gain is the difference between two totals, so it relies on setLevel leaving the creature
    // with the points of its from level. Setting the level alone earns no heirloom: the case from
    // 15 to 16 starts at 15 and unlocks nothing. The whole difference arrives in one call, so
    // going from 2 to 4 is a single gain.
    static void raiseTo(Creature& creature, int from, int to) {
        creature.setLevel(from);
        creature.gainExperience(Experience::pointsFor(to) - Experience::pointsFor(from));
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
};

TEST_F(CreatureKindSteps, ALevelGainReReadsTheRowForTheNewBand) {
    auto wolf = Creature::createNamedCreature(std::string("Dire wolf"));
    ASSERT_TRUE(wolf);
    level->addCreature(wolf, 4, 5);
    ASSERT_EQ(wolf->getLevel(), 1);
    EXPECT_EQ(wolf->getAgility(), 7);
    EXPECT_FALSE(wolf->isTalentKnown(Talents::HEROIC_CHARGE));
    // Health and weapon are kept from before the gain to show that re-reading the row changes
    // attributes and talents but leaves these two as they were.
    const int health = wolf->getHealth();
    const auto bite = wolf->getEquippedItem(Equipment::PRI_MH);

    wolf->gainExperience(Experience::pointsFor(5));
    EXPECT_EQ(wolf->getLevel(), 5);
    EXPECT_EQ(wolf->getAgility(), 8) << "\"level5\" 6,8,8,6,1,...";
    EXPECT_EQ(wolf->getStamina(), 8);
    EXPECT_EQ(wolf->getBasePhysicalResistance(), 1);
    EXPECT_TRUE(wolf->isTalentKnown(Talents::HEROIC_CHARGE));
    EXPECT_EQ(wolf->getHealth(), health) << "no refill on a level gain";
    EXPECT_EQ(wolf->getEquippedItem(Equipment::PRI_MH), bite) << "gear is not re-read";
    // Four levels in one gain still put up a single text, at the wolf's cell (4, 5).
    ASSERT_EQ(view->combatTexts.size(), 1u);
    EXPECT_EQ(view->combatTexts[0].text, "Ding!");
    EXPECT_EQ(view->combatTexts[0].x, 4);
    EXPECT_EQ(view->combatTexts[0].y, 5);

    wolf->gainExperience(1);
    EXPECT_EQ(view->combatTexts.size(), 1u) << "no level, no Ding";
}

TEST_F(CreatureKindSteps, TheKillerGainsTheListsKillExperience) {
    auto dog = std::make_shared<Beast>(std::string("Woof"));
    auto snake = Creature::createNamedCreature(std::string("Snake"));
    level->addCreature(dog, 3, 3);
    level->addCreature(snake, 4, 3);
    // The killer is named by id and not by pointer. The loss has to kill at one blow, since the 5
    // points come with the death and equal the snake's own kill value.
    snake->adjustHealth(-1000, dog->getID());
    EXPECT_EQ(dog->getExperience(), 5);
    EXPECT_EQ(snake->getKillExperience(), 5);
}

TEST_F(CreatureKindSteps, TheHerosDogEarnsItsHeirloomsLevelByLevel) {
    struct Case {
        const char* what;
        int owned;
        int from;
        int to;
        int unlocked; // newly owned afterwards, 0 for none
        std::shared_ptr<Item> armour;
        std::shared_ptr<Item> mainHand;
        int talent; // learnt, 0 for none
    };
    // The table adds these masks, which equals joining them with | only while no mask appears
    // twice in a sum.
    const int skin = RewardDefines::HARDENED_SKIN;
    const int winter = RewardDefines::WINTER_FUR_COAT;
    const int arctic = RewardDefines::ARCTIC_FUR_COAT;
    const int ferocious = RewardDefines::FEROCIOUS_BITE;
    const int fangs = RewardDefines::SHARPENED_FANGS;
    // Levels 3, 6, 9, 12 and 15 each unlock one heirloom, and a better one already owned is worn
    // in its place: level 3 with the winter coat owned wears the coat yet still unlocks the skin.
    // The step depends on the level reached, so a jump from 2 to 4 unlocks nothing. The later
    // cases expect the skin because a dog made while it is owned already wears it, as the case for
    // 16 shows, and those steps change the bite.
    const Case cases[] = {
        {"3 unlocks the skin", 0, 2, 3, skin, Beast::HARDENED_SKIN(), Weapon::VICIOUS_BITE(), 0},
        {"3 with the winter coat owned wears the coat", winter, 2, 3, skin,
         Beast::WINTER_FUR_COAT(), Weapon::VICIOUS_BITE(), 0},
        {"3 with the rare breed owned learns the charge", RewardDefines::RARE_BREED, 2, 3, skin,
         Beast::HARDENED_SKIN(), Weapon::VICIOUS_BITE(), Talents::HEROIC_CHARGE},
        {"6 unlocks the winter coat", skin, 5, 6, winter, Beast::WINTER_FUR_COAT(),
         Weapon::VICIOUS_BITE(), 0},
        {"6 with the arctic coat and the epic breed owned",
         skin + arctic + RewardDefines::EPIC_BREED, 5, 6, winter, Beast::ARCTIC_FUR_COAT(),
         Weapon::VICIOUS_BITE(), Talents::STRONG_WILL},
        {"9 unlocks the arctic coat", skin + winter, 8, 9, arctic, Beast::ARCTIC_FUR_COAT(),
         Weapon::VICIOUS_BITE(), 0},
        {"9 with the bite owned", skin + winter + ferocious, 8, 9, arctic, Beast::ARCTIC_FUR_COAT(),
         Weapon::FEROCIOUS_BITE(), 0},
        {"12 unlocks the bite", skin + winter + arctic, 11, 12, ferocious, Beast::HARDENED_SKIN(),
         Weapon::FEROCIOUS_BITE(), 0},
        {"12 with the fangs owned", skin + winter + arctic + fangs, 11, 12, ferocious,
         Beast::HARDENED_SKIN(), Beast::SHARPENED_FANGS(), 0},
        {"15 unlocks the fangs", skin + ferocious, 14, 15, fangs, Beast::HARDENED_SKIN(),
         Beast::SHARPENED_FANGS(), 0},
        {"a gain past 3 skips its row", 0, 2, 4, 0, nullptr, Weapon::VICIOUS_BITE(), 0},
        {"16 has no row", skin, 15, 16, 0, Beast::HARDENED_SKIN(), Weapon::VICIOUS_BITE(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keyConfig->setHeirlooms(c.owned);
        auto dog = std::make_shared<Beast>(std::string("Woof"));
        // The steps below belong to the hero's dog, so a case means nothing if this beast is not
        // taken for it.
        ASSERT_TRUE(Creature::isPlayerDog(dog));
        // A breed ring does not push out a ring already worn, as the check after the loop shows,
        // so both slots are emptied before the gain.
        dog->setEquippedItem(Equipment::RING_1, nullptr);
        dog->setEquippedItem(Equipment::RING_2, nullptr);
        raiseTo(*dog, c.from, c.to);
        EXPECT_EQ(dog->getLevel(), c.to);
        EXPECT_EQ(keyConfig->getHeirlooms(), c.owned | c.unlocked);
        EXPECT_EQ(dog->getEquippedItem(Equipment::ARMOUR), c.armour);
        EXPECT_EQ(dog->getEquippedItem(Equipment::PRI_MH), c.mainHand);
        // Both talents are tested in each case, so learning the wrong one fails too; with talent 0
        // neither may be known.
        for (int talent : {Talents::HEROIC_CHARGE, Talents::STRONG_WILL}) {
            EXPECT_EQ(dog->isTalentKnown(talent), talent == c.talent) << talent;
        }
        if (c.talent == Talents::HEROIC_CHARGE) {
            EXPECT_EQ(dog->getEquippedItem(Equipment::RING_1), Beast::RARE_BREED_RING());
        }
        if (c.talent == Talents::STRONG_WILL) {
            EXPECT_EQ(dog->getEquippedItem(Equipment::RING_2), Beast::EPIC_BREED_RING());
        }
    }

    // A ring already worn stays; the talent comes either way.
    keyConfig->setHeirlooms(RewardDefines::RARE_BREED);
    auto dog = std::make_shared<Beast>(std::string("Woof"));
    auto own = std::make_shared<Ring>();
    own->setEffect(Rings::FORTITUDE);
    dog->setEquippedItem(Equipment::RING_1, own);
    raiseTo(*dog, 2, 3);
    EXPECT_EQ(dog->getEquippedItem(Equipment::RING_1), own);
    EXPECT_TRUE(dog->isTalentKnown(Talents::HEROIC_CHARGE));

    // The mask still holds the heirlooms of the dog above, yet the wolf gets no armour on reaching
    // level 3.
    auto wolf = Creature::createNamedCreature(std::string("Dire wolf"));
    raiseTo(*wolf, 2, 3);
    EXPECT_FALSE(wolf->getEquippedItem(Equipment::ARMOUR)) << "only the hero's dog";
}

TEST_F(CreatureKindSteps, TheDogKillingAWolfOrAMonsterEarnsABreedRing) {
    struct Case {
        const char* victim;
        int owned;
        int unlocked;
        int slot;
        int talent;
    };
    // The wolves earn the rare breed ring and the bear the epic one. The rat earns nothing, and
    // its slot of -1 sends the case down the short path that checks that both ring slots are
    // empty.
    const Case cases[] = {
        {"Dire wolf", 0, RewardDefines::RARE_BREED, Equipment::RING_1, Talents::HEROIC_CHARGE},
        {"Dread wolf", 0, RewardDefines::RARE_BREED, Equipment::RING_1, Talents::HEROIC_CHARGE},
        {"Cave bear", 0, RewardDefines::EPIC_BREED, Equipment::RING_2, Talents::STRONG_WILL},
        {"Giant rat", 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.victim);
        keyConfig->setHeirlooms(c.owned);
        auto dog = std::make_shared<Beast>(std::string("Woof"));
        auto victim = Creature::createNamedCreature(std::string(c.victim));
        level->addCreature(dog, 10, 10);
        level->addCreature(victim, 11, 10);
        victim->adjustHealth(-10000, dog->getID());
        ASSERT_TRUE(victim->isDead());
        EXPECT_EQ(keyConfig->getHeirlooms(), c.owned | c.unlocked);
        if (c.slot < 0) {
            EXPECT_FALSE(dog->getEquippedItem(Equipment::RING_1));
            EXPECT_FALSE(dog->getEquippedItem(Equipment::RING_2));
            continue;
        }
        EXPECT_EQ(dog->getEquippedItem(c.slot), c.slot == Equipment::RING_1
                                                    ? Beast::RARE_BREED_RING()
                                                    : Beast::EPIC_BREED_RING());
        EXPECT_TRUE(dog->isTalentKnown(c.talent));
        // Both are taken off so that the next case can use the same two cells.
        level->removeCreature(dog);
        level->removeCreature(victim);
    }

    keyConfig->setHeirlooms(0);
    auto stranger = Creature::createNamedCreature(std::string("Dog"));
    auto wolf = Creature::createNamedCreature(std::string("Dire wolf"));
    level->addCreature(stranger, 20, 20);
    level->addCreature(wolf, 21, 20);
    wolf->adjustHealth(-10000, stranger->getID());
    EXPECT_EQ(keyConfig->getHeirlooms(), 0) << "a dog that is not the hero's earns nothing";
}

TEST_F(CreatureKindSteps, ThePestilenceRatSidesWithTheTricksterOnly) {
    struct Case {
        const char* wearer;
        bool friendly;
        bool hero;
    };
    // A null wearer stands for the hero, who is created fresh and published through
    // Singletons::player. The rat is a friend in the first case alone; for the cultist and the
    // hero both sides are enemies, and only the hero's case expects the line in the log.
    const Case cases[] = {{"Ryan", true, false}, {"Cultist", false, false}, {nullptr, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wearer ? c.wearer : "the hero");
        // Each case has its own area, because the rat is searched for by name and one from an
        // earlier case would be found as well.
        auto area = std::make_shared<Area>(1, 1);
        for (int y = 1; y < 30; ++y) {
            for (int x = 1; x < 30; ++x) {
                area->setFloor(x, y, true);
            }
        }
        std::shared_ptr<Creature> wearer;
        if (c.hero) {
            auto hero = Player::create();
            Singletons::player = hero;
            wearer = hero;
        } else {
            wearer = Creature::createNamedCreature(std::string(c.wearer));
        }
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::PESTILENCE);
        wearer->setEquippedItem(Equipment::AMULET, amulet);
        area->addCreature(wearer, 10, 10);
        // Drops lines written while the wearer was made ready, so the search below meets just
        // those of the turn.
        combatLog->takePlainLines();
        {
            // The block ends the planned draws as soon as the turn is over. The one draw makes the
            // six-sided die show 1, a roll on which the rat appears.
            PlannedRandom draws({D6.shows(1).value});
            wearer->finishTurn(area);
        }
        std::shared_ptr<Creature> rat;
        for (int i = 0; i < area->getCreatureCount(); ++i) {
            if (area->getCreature(i)->getUnmodifiedName() ==
                std::optional<std::string>("Giant rat")) {
                rat = area->getCreature(i);
            }
        }
        ASSERT_TRUE(rat);
        EXPECT_TRUE(rat->isAt(10, 10, 1));
        // Friend and enemy are asked from both sides, since each creature answers for itself and
        // the two must agree.
        EXPECT_EQ(rat->isFriend(wearer), c.friendly);
        EXPECT_EQ(wearer->isFriend(rat), c.friendly);
        EXPECT_EQ(rat->isEnemy(wearer), !c.friendly);
        EXPECT_EQ(wearer->isEnemy(rat), !c.friendly);
        const auto lines = combatLog->getPlainLines();
        const bool told = std::find(lines.begin(), lines.end(),
                                    "A giant rat appears out of thin air.") != lines.end();
        EXPECT_EQ(told, c.hero);
        // The pointer is shared beyond this test and would otherwise keep the hero of this case
        // after the case has ended.
        Singletons::player = nullptr;
    }
}

TEST_F(CreatureKindSteps, TheDogsNaturalGearIsSharedAndBuiltAsItsTableSays) {
    auto fangs = Beast::SHARPENED_FANGS();
    ASSERT_TRUE(fangs);
    EXPECT_EQ(fangs, Beast::SHARPENED_FANGS()) << "one object for the run";
    EXPECT_EQ(fangs->getStoredName(), "Ferocius Bite");
    EXPECT_EQ(fangs->getEnchant(), Enchants::SYMBOL_OF_MIGHT);
    EXPECT_EQ(fangs->getProperties(), Item::STATIC + Item::WIELDABLE);
    EXPECT_EQ(fangs->getMainHandImage(), -1);
    EXPECT_EQ(fangs->getOffHandImage(), -1);
    EXPECT_NE(fangs, Weapon::FEROCIOUS_BITE());
    EXPECT_EQ(fangs->getAttribute(), Weapon::FEROCIOUS_BITE()->getAttribute());

    struct Coat {
        std::shared_ptr<Armour> armour;
        const char* name;
        int physical;
        int chromatic;
        int cast;
    };
    // Each coat has 1 more physical and 1 more chromatic resistance than the one before and a
    // casting limit lower by 1, going from 5 to 3.
    const Coat coats[] = {{Beast::HARDENED_SKIN(), "Hardened Skin", 1, 0, 5},
                          {Beast::WINTER_FUR_COAT(), "Winter Fur Coat", 2, 1, 4},
                          {Beast::ARCTIC_FUR_COAT(), "Arctic Fur Coat", 3, 2, 3}};
    for (const auto& coat : coats) {
        SCOPED_TRACE(coat.name);
        EXPECT_EQ(coat.armour->getStoredName(), coat.name);
        EXPECT_EQ(coat.armour->getWidth(), 2);
        EXPECT_EQ(coat.armour->getHeight(), 2);
        EXPECT_EQ(coat.armour->getProperties(), Item::STATIC + Item::WEARABLE + Armour::ARMOUR);
        EXPECT_EQ(coat.armour->getPhysicalResistance(), coat.physical);
        EXPECT_EQ(coat.armour->getChromaticResistance(), coat.chromatic);
        EXPECT_EQ(coat.armour->getMaxDodgeModifier(), 5);
        EXPECT_EQ(coat.armour->getMaxCastModifier(), coat.cast);
        EXPECT_EQ(coat.armour->getImageIndex(), -1);
    }

    // The coat's 2 physical goes to the body, and its 1 chromatic shows up as 1 more fire
    // resistance. The sums come out exact because the dog starts without armour that the coat
    // would replace.
    auto dog = std::make_shared<Beast>(std::string("Woof"));
    const int body = dog->getModifiedPhysicalResistance(false);
    const int head = dog->getModifiedPhysicalResistance(true);
    const int fire = dog->getModifiedFireResistance(false);
    dog->setEquippedItem(Equipment::ARMOUR, Beast::WINTER_FUR_COAT());
    EXPECT_EQ(dog->getModifiedPhysicalResistance(false), body + 2);
    EXPECT_EQ(dog->getModifiedFireResistance(false), fire + 1);
    EXPECT_EQ(dog->getModifiedPhysicalResistance(true), head) << "nothing against head hits";

    // The two rings read the same as text and differ as objects, so the pointer checks in the
    // tests above are what tells them apart.
    const auto rare = Beast::RARE_BREED_RING();
    const auto epic = Beast::EPIC_BREED_RING();
    EXPECT_NE(rare, epic);
    EXPECT_EQ(rare->toXMLTree()->toString(), epic->toXMLTree()->toString());
    EXPECT_FALSE(rare->isBlessed());
    EXPECT_EQ(rare->getEffect(), Rings::ADORNMENT);
    EXPECT_EQ(rare->getEnchant(), 16777221);
}

} // namespace
} // namespace quarn
