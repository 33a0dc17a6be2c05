/*
 * Builds creatures from small row lists written in each test and checks what the reader makes of
 * every kind of attribute: level vectors, talents, spells, effects, gear, loot, type words and
 * shop stock. A test wraps attribute pairs in a tree with listOf, makes a RowCreature at a set
 * level, and passes both to initEverything, by name or by a random draw. Where the outcome hangs
 * on dice, a ScriptedRandom in its own block supplies the draws in the order the reader takes
 * them: the row, a sex roll if the row asks for one, then the gear slots and the loot. That order
 * is part of what is tested, so a new or moved draw in the reader shifts the scripts here. The
 * last tests leave the rows and cover the random level and the look-ups in the game's own lists.
 */
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"

#include "creatures/Creature.h"
#include "creatures/CreatureList.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;

// A creature made from rows the test writes, as the kinds make theirs.
class RowCreature : public Creature {
public:
    // The kind is fixed to beast, which also turns up in the log text the nameless row test looks
    // for.
    RowCreature() : Creature(std::string("beast")) {}
    // Kept public and defaulted because duplicate() builds its result through it.
    RowCreature(const RowCreature&) = default;

    using Creature::initAbilities;
    using Creature::initEverything;
    using Creature::rereadRowForLevel;
    using Creature::setRandomLevel;

    // Copies through the defaulted copy constructor, so whatever the Creature copy leaves out is
    // missing here too. The kill experience test depends on that for its remembered value.
    std::shared_ptr<Creature> duplicate() const override {
        return std::make_shared<RowCreature>(*this);
    }
    // Binds the look-up to the beasts list, so a test controls the result through the creature's
    // name alone.
    int getKillExperience() const override { return Creature::getKillExperience(BEASTS); }

    // Sets the level before any row is read, because the reader picks the level vector, talents,
    // spells and gear by the level the creature has at that moment.
    static std::shared_ptr<RowCreature> at(int level) {
        auto creature = std::make_shared<RowCreature>();
        creature->setLevel(level);
        return creature;
    }
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Ten numbers: strength, agility, stamina and charisma, then the physical, fire, frost, shock,
// poison and disease resistances. Nine numbers make a row unusable, as the row named Short shows.
const std::string LEVELS = "7,7,7,7,0,0,0,0,0,0";

// The draw that chooses a named row among its one candidate.
const test::Draw ROW{0.5, "row"};

// A list of rows, each given as its attributes; every row gets the eight level vectors unless it
// names one itself.
std::shared_ptr<XMLTree> listOf(std::initializer_list<Attributes> rows) {
    auto tree = CreatureList::emptyList("Test list", "1,1,1");
    for (const auto& attributes : rows) {
        auto row = XMLNode::create("class");
        bool ownLevels = false;
        for (const auto& [key, value] : attributes) {
            row->addAttribute(key, value);
            // Matches on the prefix, so a single key such as level2 turns off all eight defaults.
            // The Bandless row needs this: it has level2 and nothing for level 1.
            ownLevels = ownLevels || key.rfind("level", 0) == 0;
        }
        // Without vectors the creature would be born dead, so rows that test something else get
        // harmless ones.
        if (!ownLevels) {
            for (const char* band : {"level1", "level2", "level5", "level8", "level11", "level14",
                                     "level17", "level20"}) {
                row->addAttribute(band, LEVELS);
            }
        }
        tree->getRoot()->addChild(row);
    }
    return tree;
}

class CreatureRowReader : public GameTest {};

// A vector holds from its own number up to the one before the next, so level 4 still reads level2
// and level 5 moves on to level5. Each vector's strength equals its band number, which makes the
// strength tell which vector was read.
TEST_F(CreatureRowReader, TheLevelPicksTheBandAndTheVectorFillsAbilitiesAndResistances) {
    auto list = listOf({{{"name", "Banded"},
                         {"lightrd", "3"},
                         {"level1", "1,7,7,7,1,2,3,4,5,6"},
                         {"level2", "2,7,7,7,0,0,0,0,0,0"},
                         {"level5", "5,7,7,7,0,0,0,0,0,0"},
                         {"level8", "8,7,7,7,0,0,0,0,0,0"},
                         {"level11", "11,7,7,7,0,0,0,0,0,0"},
                         {"level14", "14,7,7,7,0,0,0,0,0,0"},
                         {"level17", "17,7,7,7,0,0,0,0,0,0"},
                         {"level20", "20,9,12,8,0,0,0,0,0,0"}}});
    // Both ends of each band are listed: 2 and 4 for level2, 5 and 7 for level5, and so on. An
    // off-by-one in the choice of band shows at one of them.
    const std::pair<int, int> cases[] = {{1, 1},   {2, 2},   {4, 2},   {5, 5},   {7, 5},
                                         {8, 8},   {10, 8},  {11, 11}, {13, 11}, {14, 14},
                                         {16, 14}, {17, 17}, {19, 17}, {20, 20}};
    for (const auto& [level, strength] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto creature = RowCreature::at(level);
        creature->initEverything(list, std::string("Banded"));
        EXPECT_EQ(creature->getStrength(), strength);
        EXPECT_EQ(creature->getUnmodifiedName(), "Banded");
        EXPECT_EQ(creature->getBaseLightRadius(), 3);
        EXPECT_FALSE(creature->isDeadened());
        // The maxima depend on the abilities just read, so equality shows that health and energy
        // were filled after the vector was applied.
        EXPECT_EQ(creature->getHealth(), creature->getMaxHealth());
        EXPECT_EQ(creature->getEnergy(), creature->getMaxEnergy());
    }
    // The level1 vector gives the six resistances different values, 1 to 6, so two swapped
    // positions cannot go unnoticed.
    auto first = RowCreature::at(1);
    first->initEverything(list, std::string("Banded"));
    EXPECT_EQ(first->getBasePhysicalResistance(), 1);
    EXPECT_EQ(first->getBaseFireResistance(), 2);
    EXPECT_EQ(first->getBaseFrostResistance(), 3);
    EXPECT_EQ(first->getBaseShockResistance(), 4);
    EXPECT_EQ(first->getBasePoisonResistance(), 5);
    EXPECT_EQ(first->getBaseDiseaseResistance(), 6);
    // The level20 vector does the same for the other abilities with 9, 12 and 8.
    auto top = RowCreature::at(20);
    top->initEverything(list, std::string("Banded"));
    EXPECT_EQ(top->getAgility(), 9);
    EXPECT_EQ(top->getStamina(), 12);
    EXPECT_EQ(top->getCharisma(), 8);
}

// The number in the key times three is the level needed: talent3 comes at 9, talent6 at 18 and
// spell1 at 3, while number 0 is known from the start. The unknown spell name in the row must not
// stop the others from being learned.
TEST_F(CreatureRowReader, TalentsAndSpellsComeEveryThreeLevels) {
    auto list = listOf({{{"name", "Learner"},
                         {"talent0", "Sixth Sense"},
                         {"talent3", "Dual Wield"},
                         {"talent6", "Strong Will"},
                         {"spell0", "Frozen Orb"},
                         {"spell1", "Plane Shift"},
                         {"spell2", "No Such Spell"}}});
    struct Case {
        int level;
        bool dualWield;
        bool strongWill;
        bool planeShift;
    };
    // Levels 8 and 9, and 17 and 18, sit on either side of a threshold. Level 8 gives 8 / 3 = 2 in
    // whole numbers, one short of talent3.
    const Case cases[] = {
        {1, false, false, false}, {3, false, false, true}, {8, false, false, true},
        {9, true, false, true},   {17, true, false, true}, {18, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto creature = RowCreature::at(c.level);
        creature->initEverything(list, std::string("Learner"));
        EXPECT_TRUE(creature->isTalentKnown(Talents::SIXTH_SENSE));
        EXPECT_EQ(creature->isTalentKnown(Talents::DUAL_WIELD), c.dualWield);
        EXPECT_EQ(creature->isTalentKnown(Talents::STRONG_WILL), c.strongWill);
        EXPECT_TRUE(creature->isSpellKnown(Spells::FROZEN_ORB));
        EXPECT_EQ(creature->isSpellKnown(Spells::PLANE_SHIFT), c.planeShift);
    }
}

// The parts are name, duration and power. A bad duration costs the whole effect, while a bad power
// still leaves the effect standing with power 0.
TEST_F(CreatureRowReader, StandingEffectsNeedThreePartsAndADuration) {
    const int shield = Effects::getEffectByName(std::string("Divine Shield"));
    const int grace = Effects::getEffectByName(std::string("Divine Grace"));
    const int might = Effects::getEffectByName(std::string("Divine Might"));
    const int armour = Effects::getEffectByName(std::string("Mage Armour"));
    auto list = listOf({{{"name", "Blessed"},
                         {"effect0", "Divine Shield,300,5"},
                         {"effect1", "Divine Grace,0,5"},
                         {"effect2", "Divine Might,x,2"},
                         {"effect3", "Mage Armour,20,y"},
                         {"effect4", "Demonic Visage,20"}}});
    auto creature = RowCreature::at(1);
    creature->initEverything(list, std::string("Blessed"));
    const auto& effects = creature->getEffects();
    ASSERT_TRUE(effects->findEffect(shield));
    EXPECT_EQ(effects->findEffect(shield)->getDuration(), 300);
    EXPECT_EQ(effects->findEffect(shield)->getPowerLevel(), 5);
    EXPECT_FALSE(effects->findEffect(grace)) << "a duration of 0 adds nothing";
    EXPECT_FALSE(effects->findEffect(might)) << "an unreadable duration counts as 0";
    ASSERT_TRUE(effects->findEffect(armour));
    EXPECT_EQ(effects->findEffect(armour)->getPowerLevel(), 0) << "an unreadable power is 0";
    // The two are the shield and the armour. The count also covers the entry with two parts, which
    // has no check of its own above.
    EXPECT_EQ(effects->getEffectCount(), 2);
    // Each unreadable number is reported once with the full attribute text, so the faulty row can
    // be found in the log.
    EXPECT_EQ(logLines("Creature.initEffect failed: Divine Might,x,2").size(), 1u);
    EXPECT_EQ(logLines("Creature.initEffect failed: Mage Armour,20,y").size(), 1u);
}

// One D6 roll settles the slot. The cases fit a plus entry that wins when the face plus a quarter
// of the level, rounded down, passes 6: at level 8 a 5 gives 5 + 2 = 7, at level 7 it gives 5 + 1
// = 6. Failing that, the entry for the exact face is taken, then the star entry, else the slot
// stays empty.
TEST_F(CreatureRowReader, AGearSlotTakesPlusThenTheFaceThenStar) {
    auto list = listOf({{{"name", "Biter"},
                         {"pri_mh5", "Ferocius Bite"},
                         {"pri_mh*", "Vicious Bite"},
                         {"pri_mh+", "Massive Claw"}},
                        {{"name", "Strong only"}, {"pri_mh+", "Massive Claw"}}});
    struct Case {
        const char* row;
        int level;
        int face;
        const char* expected; // null: the slot stays empty
    };
    // The cases come in pairs around the limit. Levels 3 and 4 with face 6 give 6 and 7, and level
    // 20 with faces 1 and 2 gives 6 and 7 again.
    const Case cases[] = {
        {"Biter", 8, 5, "Massive Claw"},  {"Biter", 8, 4, "Vicious Bite"},
        {"Biter", 7, 5, "Ferocius Bite"}, {"Biter", 1, 6, "Vicious Bite"},
        {"Strong only", 3, 6, nullptr},   {"Strong only", 4, 6, "Massive Claw"},
        {"Strong only", 7, 5, nullptr},   {"Strong only", 20, 2, "Massive Claw"},
        {"Strong only", 20, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " level " + std::to_string(c.level) + " face " +
                     std::to_string(c.face));
        auto creature = RowCreature::at(c.level);
        {
            // The row's draw comes first, then the main hand's face, then one roll for each of the
            // five other slots, which are rolled even though the row has nothing for them. Natural
            // weapons take no quality draw, unlike the bow in the next test.
            ScriptedRandom script{ROW,         D6.shows(c.face), D6.shows(1), D6.shows(1),
                                  D6.shows(1), D6.shows(1),      D6.shows(1)};
            creature->initEverything(list, std::string(c.row));
        }
        const auto held = creature->getEquippedItem(Equipment::PRI_MH);
        // Leaves the loop body here, since the checks below need a held item.
        if (!c.expected) {
            EXPECT_FALSE(held);
            continue;
        }
        ASSERT_TRUE(held);
        // Compares pointers, not contents: natural weapons are shared objects, so a copy with the
        // same name would fail.
        EXPECT_EQ(held, Weapon::getStaticWeapon(std::string(c.expected)))
            << "the shared natural weapon itself";
    }
}

// A bow fills the off hand with a full quiver at once. The off hand entry of the row is then
// passed over without a roll, which is why these scripts hold four further slot rolls and not
// five.
TEST_F(CreatureRowReader, ABowBringsItsArrowsAndTheArrowsLootReplacesThem) {
    auto list = listOf({{{"name", "Archer"}, {"pri_mh*", "Bow"}, {"pri_oh*", "Buckler"}},
                        {{"name", "Lucky archer"}, {"pri_mh*", "Bow"}, {"arrows", "D6,6"}}});
    auto plain = RowCreature::at(1);
    {
        // The row, pri_mh and its quality, then no roll for the filled off hand; four more slots.
        ScriptedRandom script{ROW,         D6.shows(3), 0.9,        D6.shows(1),
                              D6.shows(1), D6.shows(1), D6.shows(1)};
        plain->initEverything(list, std::string("Archer"));
    }
    auto bow = std::dynamic_pointer_cast<Weapon>(plain->getEquippedItem(Equipment::PRI_MH));
    ASSERT_TRUE(bow);
    EXPECT_EQ(bow->getStoredName(), "Bow");
    auto arrows = std::dynamic_pointer_cast<Arrow>(plain->getEquippedItem(Equipment::PRI_OH));
    ASSERT_TRUE(arrows) << "the quiver, not the buckler";
    // The quiver that comes with the bow is full; the arrows attribute is what makes it smaller.
    EXPECT_EQ(arrows->getItemCount(), arrows->getStackSize());

    auto lucky = RowCreature::at(1);
    {
        // The first seven draws match the plain archer's. Then the loot is rolled after all gear:
        // the 6 meets the chance in "D6,6", and 3 and 4 add up to the 7 arrows expected below.
        ScriptedRandom script{ROW,         D6.shows(3), 0.9,         D6.shows(1), D6.shows(1),
                              D6.shows(1), D6.shows(1), D6.shows(6), D6.shows(3), D6.shows(4)};
        lucky->initEverything(list, std::string("Lucky archer"));
    }
    auto few = std::dynamic_pointer_cast<Arrow>(lucky->getEquippedItem(Equipment::PRI_OH));
    ASSERT_TRUE(few);
    // The 7 stands alone, so the loot replaced the bow's full quiver and was not added to it.
    EXPECT_EQ(few->getItemCount(), 7);
}

// Full piles come first and the remainder last, as 54 gives 50 and 4. An exact 50 must not leave
// an empty second pile.
TEST_F(CreatureRowReader, CoinsComeInPilesOfFifty) {
    // The last case rolls below zero, at best 3 - 5 = -2, and must give no pile, just like 0.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"54", {50, 4}}, {"50", {50}}, {"99", {50, 49}}, {"0", {}}, {"D3-5", {}}};
    for (const auto& [dice, piles] : cases) {
        SCOPED_TRACE(dice);
        auto creature = RowCreature::at(1);
        creature->initEverything(listOf({{{"name", "Rich"}, {"coins", dice}}}),
                                 std::string("Rich"));
        std::vector<int> found;
        const auto& pack = creature->getItemArray();
        for (int i = 0; i < pack->getItemCount(); ++i) {
            auto coin = std::dynamic_pointer_cast<Coin>(pack->getItem(i));
            // The row asks for nothing but coins, so any other item in the pack ends the test
            // before the cast result is used.
            ASSERT_TRUE(coin);
            found.push_back(coin->getItemCount());
        }
        EXPECT_EQ(found, piles);
    }
}

// These draws are not scripted, because the kind of amulet or ring is what should vary. Each item
// must turn up in exactly one place, and its effect bits must agree with that place.
TEST_F(CreatureRowReader, CursedAmuletsAndUnluckyRingsAreCarriedTheRestWorn) {
    // Any D6 face reaches 1, so each of the three entries yields an item every time.
    auto list = listOf(
        {{{"name", "Collector"}, {"amulet", "D6,1"}, {"ring_1", "D6,1"}, {"ring_2", "D6,1"}}});
    int carried = 0;
    int worn = 0;
    // Enough rounds for both outcomes to turn up, which the last two checks demand.
    for (int n = 0; n < 150; ++n) {
        auto creature = RowCreature::at(1);
        creature->initEverything(list, std::string("Collector"));
        if (auto amulet =
                std::dynamic_pointer_cast<Amulet>(creature->getEquippedItem(Equipment::AMULET))) {
            // An amulet that is worn must have no curse bit set.
            EXPECT_EQ(amulet->getEffect() & Amulets::CURSE_MASK, 0);
            ++worn;
        }
        for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
            if (auto ring = std::dynamic_pointer_cast<Ring>(creature->getEquippedItem(slot))) {
                // Familiar rings count as unlucky too, so they belong in the pack along with the
                // cursed ones.
                EXPECT_EQ(ring->getEffect() & (Rings::CURSE_MASK | Rings::FAMILIAR), 0);
                ++worn;
            }
        }
        const auto& pack = creature->getItemArray();
        for (int i = 0; i < pack->getItemCount(); ++i) {
            ++carried;
            if (auto amulet = std::dynamic_pointer_cast<Amulet>(pack->getItem(i))) {
                EXPECT_NE(amulet->getEffect() & Amulets::CURSE_MASK, 0);
            } else if (auto ring = std::dynamic_pointer_cast<Ring>(pack->getItem(i))) {
                EXPECT_NE(ring->getEffect() & (Rings::CURSE_MASK | Rings::FAMILIAR), 0);
            } else {
                ADD_FAILURE() << "only amulets and rings were asked for";
            }
        }
        // Checked inside the loop so that the first round that loses or doubles an item is the one
        // that reports it: three items after the first round, six after the second.
        EXPECT_EQ(carried + worn, 3 * (n + 1));
    }
    // Without these two the checks above could pass with one of the outcomes never having been
    // seen.
    EXPECT_GT(carried, 0);
    EXPECT_GT(worn, 0);
}

// A plain number is a count. The form with D6 is a chance for one item, given when the roll
// reaches the number, so 1 succeeds on any face and 7 on none.
TEST_F(CreatureRowReader, EnchantsRollAChanceOrACount) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"3", 3}, {"D6,1", 1}, {"D6,7", 0}, {"D6,x", 0}};
    for (const auto& [value, count] : cases) {
        SCOPED_TRACE(value);
        auto creature = RowCreature::at(1);
        creature->initEverything(listOf({{{"name", "Enchanter"}, {"enchants", value}}}),
                                 std::string("Enchanter"));
        EXPECT_EQ(creature->getItemArray()->getItemCount(), count);
    }
    // An unreadable chance gives nothing and is logged once; the valid values beside it add no
    // such line.
    EXPECT_EQ(logLines("Creature.initEverything: enchants \"D6,x\"").size(), 1u);
}

// Type words are split at commas with blanks around them ignored, as " Small " shows, and an
// unknown word such as Bogus does no harm to those after it.
TEST_F(CreatureRowReader, TypeTokensHungerAndThirstSetTheirBits) {
    auto list = listOf({{{"name", "Odd"},
                         {"type", "Melee, Small ,Beast,Winged,Immobile,Blue,Known,Bogus,FaceCover"},
                         {"hunger", "Famished"},
                         {"thirst", "NotThirsty"}},
                        {{"name", "Odder"},
                         {"type", "RightOrLeftCloak,Red,Ethereal,Strider"},
                         {"hunger", "NotThirsty"},
                         {"thirst", "NotHungry"}}});
    auto odd = RowCreature::at(1);
    odd->initEverything(list, std::string("Odd"));
    EXPECT_TRUE(odd->isSmall());
    EXPECT_TRUE(odd->hasProperty(Creature::BEAST));
    EXPECT_TRUE(odd->isWinged());
    EXPECT_TRUE(odd->isImmobile());
    EXPECT_TRUE(odd->isKnown());
    EXPECT_TRUE(odd->isFaceCover());
    // The colour words map to numbers, with Blue as 2 here and Red as 0 in the second row.
    EXPECT_EQ(odd->getCloakColor(), 2);
    // Hunger and thirst each have their own words. Famished is hunger 0 and NotThirsty is thirst
    // 3, while a word from the other set leaves the level at 4.
    EXPECT_EQ(odd->getHungerLevel(), 0);
    EXPECT_EQ(odd->getThirstLevel(), 3);

    // RightOrLeftCloak is settled by one uniform draw, with 0.3 giving the right side and 0.7 the
    // left.
    for (const auto& [draw, right] : {std::pair{0.3, true}, std::pair{0.7, false}}) {
        auto odder = RowCreature::at(1);
        {
            // The cloak's draw falls between the row's and the six gear rolls, so the type is read
            // before the gear.
            ScriptedRandom script{ROW, draw};
            script.add(
                {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)});
            odder->initEverything(list, std::string("Odder"));
        }
        EXPECT_EQ(odder->isRightCloak(), right);
        EXPECT_EQ(odder->isLeftCloak(), !right);
        EXPECT_EQ(odder->getCloakColor(), 0);
        EXPECT_TRUE(odder->isEthereal());
        EXPECT_TRUE(odder->isStrider());
        EXPECT_EQ(odder->getHungerLevel(), 4) << "a thirst word is no hunger word";
        EXPECT_EQ(odder->getThirstLevel(), 4);
    }
}

// Each digit in rolls is a D6 face on which the row is a candidate, so "12" stands for 1 and 2. A
// second, uniform draw then picks among the candidates.
TEST_F(CreatureRowReader, ARandomRowIsDrawnByItsRollsAndThenEvenly) {
    auto list = listOf({{{"name", "One or two"}, {"rolls", "12"}, {"female", "1,2"}},
                        {{"name", "Two"}, {"rolls", "2"}},
                        {{"name", "Three"}, {"rolls", "3"}},
                        {{"name", "Never"}}});
    struct Case {
        int rowFace;
        double pick;
        const char* expected;
    };
    // Face 2 has two candidates, so 0.4 lands in the first half and 0.6 in the second. Faces 1 and
    // 3 have one each, and the pick makes no difference.
    const Case cases[] = {
        {1, 0.99, "One or two"}, {2, 0.4, "One or two"}, {2, 0.6, "Two"}, {3, 0.0, "Three"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto creature = RowCreature::at(1);
        {
            ScriptedRandom script{D6.shows(c.rowFace), c.pick};
            // Only this row has a female attribute, and a row without one takes no sex roll. The 2
            // scripted here is in its list "1,2", so the creature is female.
            if (std::string(c.expected) == "One or two") {
                script.add({D6.shows(2)});
            }
            script.add(
                {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)});
            creature->initEverything(list);
        }
        EXPECT_EQ(creature->getUnmodifiedName(), c.expected);
        EXPECT_FALSE(creature->isDead());
        EXPECT_EQ(creature->isFemale(), std::string(c.expected) == "One or two");
    }
    auto nobody = RowCreature::at(1);
    {
        // No row lists face 5. The reader stops after that single roll, and the creature ends up
        // dead and without a name.
        ScriptedRandom script{D6.shows(5)};
        nobody->initEverything(list);
    }
    EXPECT_TRUE(nobody->isDead());
    EXPECT_TRUE(nobody->isDeadened());
    EXPECT_FALSE(nobody->getUnmodifiedName());
}

// The row is chosen by one uniform draw among the candidates, also when a name leaves only one;
// the sex is rolled after it, then each of the six gear slots.
TEST_F(CreatureRowReader, EveryRowChoiceTakesOneUniformDrawBeforeTheSex) {
    auto list = listOf({{{"name", "Lone"}, {"rolls", "4"}, {"female", "1"}},
                        {{"name", "Twin"}, {"rolls", "5"}, {"female", "1"}},
                        {{"name", "Other twin"}, {"rolls", "5"}, {"female", "1"}}});
    struct Case {
        // An empty name asks for a random row and so adds a D6 roll in front of the pick.
        std::optional<std::string> name;
        std::vector<test::Draw> choice; // the candidates' face when drawn at random, the pick
        const char* expected;
    };
    // Both ends of the range, 0.0 and 0.999, must land on the one candidate. With two twins on
    // face 5, 0.6 * 2 = 1.2 picks index 1, the second of them.
    const Case cases[] = {
        {std::string("Lone"), {{0.0, "row"}}, "Lone"},
        {std::string("Lone"), {{0.999, "row"}}, "Lone"},
        {std::string("Other twin"), {{0.2, "row"}}, "Other twin"},
        {std::nullopt, {D6.shows(4), {0.999, "row"}}, "Lone"},
        {std::nullopt, {D6.shows(5), {0.6, "row"}}, "Other twin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.value_or("random")) + " -> " + c.expected);
        auto creature = RowCreature::at(1);
        {
            ScriptedRandom script(c.choice);
            // A 1 makes each of the rows female. Were the pick skipped for a lone candidate, the
            // rolls would slip by one place and this face would no longer reach the sex.
            script.add({D6.shows(1)});
            script.add(
                {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)});
            creature->initEverything(list, c.name);
        }
        EXPECT_EQ(creature->getUnmodifiedName(), c.expected);
        EXPECT_TRUE(creature->isFemale()) << "the sex has its own roll after the row's";
    }
}

// Short has nine numbers, Bandless has no vector for level 1 and Lifeless has an unreadable
// stamina. The gear is still read for all of them, so death must not end the reading early.
TEST_F(CreatureRowReader, AnUnusableRowGivesADeadCreatureThatStillCarriesItsGear) {
    auto list = listOf(
        {{{"name", "Short"}, {"level1", "7,7,7,7,0,0,0,0,0"}, {"pri_mh*", "Vicious Bite"}},
         {{"name", "Bandless"}, {"level2", LEVELS}, {"pri_mh*", "Vicious Bite"}},
         {{"name", "Lifeless"}, {"level1", "5,7,-,6,0,0,0,0,0,1"}, {"pri_mh*", "Vicious Bite"}},
         {{"rolls", "123456"}, {"pri_mh*", "Vicious Bite"}}});
    // A damaged stamina leaves no health to be born with: the row is as unusable as a short one.
    for (const char* name : {"Short", "Bandless", "Lifeless"}) {
        SCOPED_TRACE(name);
        auto creature = RowCreature::at(1);
        creature->initEverything(list, std::string(name));
        EXPECT_TRUE(creature->isDead());
        EXPECT_TRUE(creature->isDeadened());
        // The star entry applies whatever the face, so these creatures need no script.
        EXPECT_EQ(creature->getEquippedItem(Equipment::PRI_MH), Weapon::VICIOUS_BITE());
        EXPECT_EQ(logLines(std::string("Creature.initAbilities: ") + name).size(), 1u);
    }
    // The last row is the only one with rolls and lists all six faces, so a random choice is sure
    // to find it. It lacks a name, which makes it unusable as well.
    auto nameless = RowCreature::at(1);
    nameless->initEverything(list);
    EXPECT_TRUE(nameless->isDeadened());
    EXPECT_EQ(logLines("Creature.initAbilities: no row with a name for a beast").size(), 1u);
    EXPECT_EQ(nameless->getEquippedItem(Equipment::PRI_MH), Weapon::VICIOUS_BITE());

    auto unknown = RowCreature::at(1);
    {
        // The script is empty because a name that matches no row must end the reading before any
        // draw.
        ScriptedRandom none{};
        unknown->initEverything(list, std::string("Nobody"));
    }
    EXPECT_TRUE(unknown->isDeadened());
    EXPECT_FALSE(unknown->getEquippedItem(Equipment::PRI_MH)) << "nothing is read";
}

// The shop appears because of the merchant attribute alone. Its contents are random, so the checks
// are bounds: five to eight items, with at least two provisions among them.
TEST_F(CreatureRowReader, AMerchantGetsAShopOfTwelveByThreeWithFoodAndDrink) {
    auto creature = RowCreature::at(1);
    creature->initEverything(listOf({{{"name", "Trader"}, {"merchant", "true"}}}),
                             std::string("Trader"));
    const auto& stock = creature->getMerchandise();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->getWidth(), 12);
    EXPECT_EQ(stock->getHeight(), 3);
    EXPECT_GE(stock->getItemCount(), 5);
    EXPECT_LE(stock->getItemCount(), 8);
    int provisions = 0;
    for (int i = 0; i < stock->getItemCount(); ++i) {
        auto food = std::dynamic_pointer_cast<Food>(stock->getItem(i));
        const auto name = stock->getItem(i)->getStoredName();
        // A provision counts only if it can be sold as it stands: identified, tradable and with
        // all its uses left.
        if (food && (name == "Water Flask" || name == "Food Ration") && food->isIdentified() &&
            food->isTradable() && food->getUseCount() == food->getMaxUseCount()) {
            ++provisions;
        }
    }
    EXPECT_GE(provisions, 2);
}

// The level stays at or just below the hero's. With a hero at 5, face 4 gives 4 while 5 and 6 give
// 5, and at 20 a 3 gives 19. A hero at 1 still gets a creature at 1, not 0.
TEST_F(CreatureRowReader, TheRandomLevelFollowsTheHero) {
    auto alone = RowCreature::at(1);
    {
        ScriptedRandom none{};
        alone->setRandomLevel();
    }
    EXPECT_EQ(alone->getLevel(), 1) << "no hero, no draw";

    auto hero = Player::create();
    // The level is read from this shared hero, so it has to be in place before setRandomLevel is
    // called.
    Singletons::player = hero;
    struct Case {
        int heroLevel;
        int face;
        int expected;
    };
    const Case cases[] = {{5, 4, 4}, {5, 5, 5}, {5, 6, 5}, {1, 1, 1}, {20, 3, 19}};
    for (const auto& c : cases) {
        hero->setLevel(c.heroLevel);
        auto creature = RowCreature::at(1);
        {
            ScriptedRandom script{D6.shows(c.face)};
            creature->setRandomLevel();
        }
        EXPECT_EQ(creature->getLevel(), c.expected);
    }
}

// The first look-up is remembered in the creature and survives a change of name. A copy does not
// take the remembered value along, so it looks up the name it has now.
TEST_F(CreatureRowReader, KillExperienceIsLookedUpOnceAndACopyLooksAgain) {
    auto wolf = std::make_shared<RowCreature>();
    wolf->setName(std::string("Dire wolf"));
    EXPECT_EQ(wolf->getKillExperience(), 8);
    wolf->setName(std::string("Dread wolf"));
    EXPECT_EQ(wolf->getKillExperience(), 8) << "kept from the first look-up";
    auto copy = std::dynamic_pointer_cast<RowCreature>(wolf->duplicate());
    // The copy was made while the name was Dread wolf, hence 12 and not the 8 its source still
    // returns.
    EXPECT_EQ(copy->getKillExperience(), 12);
    auto stranger = std::make_shared<RowCreature>();
    stranger->setName(std::string("Cave toad"));
    // A name that the list does not hold gives 0 for numbers and no value for attributes.
    EXPECT_EQ(stranger->getKillExperience(), 0);
    EXPECT_EQ(stranger->getBaseAbilityScore(Creature::BEASTS), 0);
    EXPECT_EQ(stranger->getListValue(Creature::BEASTS, "killexp"), std::nullopt);
    // Attribute look-ups are not remembered, so the name has to be set back to find the Dire
    // wolf's row.
    wolf->setName(std::string("Dire wolf"));
    EXPECT_EQ(wolf->getListValue(Creature::BEASTS, "tileset"), "creatures/wolf.png");
    EXPECT_EQ(wolf->getListValue(Creature::HUMANS, "tileset"), std::nullopt);
    // A number that stands for no list gives no value, the same answer as a list without the name.
    EXPECT_EQ(wolf->getListValue(7, "tileset"), std::nullopt);
}

} // namespace
} // namespace quarn
