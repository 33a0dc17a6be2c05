/*
 * Builds TestCreature objects, changes them through the public interface of Creature, and compares
 * the stored state and the notices sent to listeners with exact expected values. The fixture
 * attaches one recorder to one fresh creature, and take() empties that recorder, so a test drains
 * it after its own preparation and before the call it measures. The setter notices carry the value
 * from before the change, so new values have to be read through the getters. Later tests make
 * extra objects of their own for listener changes during delivery, deep copies, and work queued
 * under creature locks.
 */
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Creature.h"
#include "creatures/CreatureLock.h"
#include "defines/RewardDefines.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::EventRecorder;
using test::TestCreature;
using Heard = EventRecorder::Heard;

// Status effect kind given to addStatusEffect. While it is on a creature, questions about size and
// kind are answered from the effect and not from the stored bits.
constexpr int POLYMORPHED = 62;
// Only asked about in these tests, never added: a creature can be invisible while
// isAffectedBy(INVISIBLE) is false.
constexpr int INVISIBLE = 57;

// GoogleTest builds a new fixture object for each TEST_F, so neither the creature nor the recorded
// notices carry over from one test to the next.
class CreatureModelTest : public test::GameTest {
protected:
    // The recorder is attached after the creature is complete, so nothing sent while it is being
    // built can show up in a test.
    void SetUp() override {
        GameTest::SetUp();
        creature = TestCreature::make();
        creature->addCreatureListener(&recorder);
    }
    std::shared_ptr<TestCreature> creature;
    // take() hands back what was heard since the previous take() and leaves the recorder empty. A
    // test that takes twice in a row gets nothing the second time.
    EventRecorder recorder;
};

// Seven is the neutral ability value: AbilityModifiersStopAtFiveEitherWay maps it to a modifier of
// 0.
TEST_F(CreatureModelTest, ANewCreatureStartsAverageAndUnharmed) {
    TestCreature c;
    EXPECT_EQ(c.getType(), "human");
    for (int a = 0; a < Ability::ABILITIES; ++a) {
        EXPECT_EQ(c.getAbility(a).getValue(), 7);
    }
    EXPECT_EQ(c.getHunger(), 1620);
    EXPECT_EQ(c.getThirst(), 1620);
    EXPECT_EQ(c.getCloakColor(), -1);
    EXPECT_FALSE(c.getID().empty());
    // The temporary creature lives long enough for the comparison. Two creatures built the same
    // way must still differ in id, because ids are what tell them apart.
    EXPECT_NE(c.getID(), TestCreature().getID());
    ASSERT_NE(c.getItemArray(), nullptr);
    EXPECT_FALSE(c.isMerchant());
}

// The health notice comes last, after charisma. setStamina sends health straight after stamina, so
// building setAbilities from the four single setters would change the order and break this test.
TEST_F(CreatureModelTest, SetAbilitiesSendsAllFiveNoticesEvenWithoutAChange) {
    creature->setHealth(4);
    // Drops whatever setHealth sent, so the comparison below sees setAbilities alone.
    recorder.take();
    creature->setAbilities(7, 7, 7, 7);
    EXPECT_EQ(recorder.take(), (std::vector<Heard>{{CreatureEvent::STRENGTH_MODIFIED, 7},
                                                   {CreatureEvent::AGILITY_MODIFIED, 7},
                                                   {CreatureEvent::STAMINA_MODIFIED, 7},
                                                   {CreatureEvent::CHARISMA_MODIFIED, 7},
                                                   {CreatureEvent::HEALTH_MODIFIED, 4}}));
    // The first call replaced 7 with 7 and could not tell old from new. This one stores 1, 2, 3
    // and 4 but still reports four sevens, which shows that the old value is sent. Health is
    // reported as 4 both times, since abilities do not alter it.
    creature->setAbilities(1, 2, 3, 4);
    EXPECT_EQ(recorder.take(), (std::vector<Heard>{{CreatureEvent::STRENGTH_MODIFIED, 7},
                                                   {CreatureEvent::AGILITY_MODIFIED, 7},
                                                   {CreatureEvent::STAMINA_MODIFIED, 7},
                                                   {CreatureEvent::CHARISMA_MODIFIED, 7},
                                                   {CreatureEvent::HEALTH_MODIFIED, 4}}));
    EXPECT_EQ(creature->getStrength(), 1);
    EXPECT_EQ(creature->getCharisma(), 4);
}

TEST_F(CreatureModelTest, SetStaminaReportsTheStaminaFirstThenTheCurrentHealth) {
    creature->setStamina(12);
    creature->setHealth(9);
    recorder.take();
    // Reports 12, the stamina being replaced, and then health 9. A listener gets the second notice
    // although nobody called setHealth.
    creature->setStamina(3);
    EXPECT_EQ(recorder.take(), (std::vector<Heard>{{CreatureEvent::STAMINA_MODIFIED, 12},
                                                   {CreatureEvent::HEALTH_MODIFIED, 9}}));
}

// Stamina is left out of the table because its setter sends two notices, and the loop expects
// exactly one per call.
TEST_F(CreatureModelTest, EachSetterSendsItsOwnNoticeWithTheOldValue) {
    struct Case {
        const char* what;
        // A pointer to member function lets one loop drive every setter; it is called as
        // (object.*set)(value).
        void (Creature::*set)(int);
        int event;
    };
    const std::vector<Case> cases = {
        {"strength", &Creature::setStrength, CreatureEvent::STRENGTH_MODIFIED},
        {"agility", &Creature::setAgility, CreatureEvent::AGILITY_MODIFIED},
        {"charisma", &Creature::setCharisma, CreatureEvent::CHARISMA_MODIFIED},
        {"physical", &Creature::setPhysicalResistance, CreatureEvent::PHYSICAL_MODIFIED},
        {"disease", &Creature::setDiseaseResistance, CreatureEvent::DISEASE_MODIFIED},
        {"poison", &Creature::setPoisonResistance, CreatureEvent::POISON_MODIFIED},
        {"fire", &Creature::setFireResistance, CreatureEvent::FIRE_MODIFIED},
        {"frost", &Creature::setFrostResistance, CreatureEvent::FROST_MODIFIED},
        {"shock", &Creature::setShockResistance, CreatureEvent::SHOCK_MODIFIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ((*creature).*c.set)(-40);
        ((*creature).*c.set)(2147483647);
        // Two calls give two notices. The first carries whatever was stored before and is not
        // checked; the second must carry -40, which proves that the negative number was stored
        // unclamped before 2147483647 replaced it.
        std::vector<Heard> heard = recorder.take();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[1], (Heard{c.event, -40})) << "no range check on the stored value";
    }
    // Called twice so that the second batch has known old values: the first call stores 1 to 6,
    // the second reports them while storing zeros.
    creature->setResistances(1, 2, 3, 4, 5, 6);
    creature->setResistances(0, 0, 0, 0, 0, 0);
    std::vector<Heard> heard = recorder.take();
    ASSERT_EQ(heard.size(), 12u);
    for (int r = 0; r < 6; ++r) {
        // Entries 0 to 5 belong to the first call, so the second starts at 6. With r = 2, entry 8
        // must be PHYSICAL_MODIFIED + 2 with old value 3. This relies on the six resistance events
        // having consecutive ids in the order of the arguments.
        EXPECT_EQ(heard[std::size_t(6 + r)], (Heard{CreatureEvent::PHYSICAL_MODIFIED + r, r + 1}));
    }
    EXPECT_EQ(creature->getBaseShockResistance(), 0);
    // One notice covers both coordinates and carries 0, so a listener has to ask the creature
    // where it is now.
    creature->setLocation(3, 4);
    EXPECT_EQ(recorder.take(), (std::vector<Heard>{{CreatureEvent::LOCATION_CHANGED, 0}}));
    creature->setX(5);
    EXPECT_TRUE(recorder.take().empty()) << "setX alone sends nothing";
}

TEST_F(CreatureModelTest, OnlySingleBitMasksChangeTheBitSets) {
    creature->setProperties(0);
    // 0 has no bit, while 3, 6 and -1 have several. 0x80000000 has a single bit, but it is the
    // sign bit of an int and is refused as well. A refused mask leaves the set as it was, without
    // an error.
    for (int mask : {0, 3, -1, int(0x80000000u), 6}) {
        creature->setProperty(mask, true);
        creature->setAttribute(mask, true);
    }
    EXPECT_EQ(creature->getProperties(), 0);
    EXPECT_EQ(creature->getAttributes(), 0);
    // This is 1 << 30, the highest bit below the sign bit, so it marks the upper end of what is
    // accepted.
    creature->setProperty(1073741824, true);
    EXPECT_TRUE(creature->isDeadened());
    creature->setProperty(1073741824, false);
    EXPECT_FALSE(creature->isDeadened());
    creature->setAttribute(1 << Creature::WINGED, true);
    EXPECT_TRUE(creature->isWinged());
    EXPECT_TRUE(creature->getAttribute(8));
    EXPECT_FALSE(creature->isLevitated()) << "wings lift only beasts and monsters";
}

// Starting from no bits shows that a setter adds nothing else, and starting from every bit shows
// that it clears nothing else. A setter wired to a neighbour's bit fails in both halves.
TEST_F(CreatureModelTest, EveryBitSetterSetsAndClearsItsOwnBitOnly) {
    struct Case {
        int bit;
        void (Creature::*set)(bool);
        bool (Creature::*test)() const;
    };
    const std::vector<Case> cases = {
        {Creature::FEMALE, &Creature::setFemale, &Creature::isFemale},
        {Creature::SLOW, &Creature::setSlow, &Creature::isSlow},
        {Creature::ILLUSION, &Creature::setIllusion, &Creature::isIllusion},
        {Creature::HOSTILE, &Creature::setHostile, &Creature::isHostile},
        {Creature::FRIENDLY, &Creature::setFriendly, &Creature::isFriendly},
        {Creature::HIDDEN, &Creature::setHidden, &Creature::isHidden},
        {Creature::KNOWN, &Creature::setKnown, &Creature::isKnown},
        {Creature::FREE_TURN, &Creature::setFreeTurn, &Creature::canActTwice},
        {Creature::MISS_TURN, &Creature::setMissTurn, &Creature::missNextTurn},
        {Creature::CAN_BLOCK, &Creature::setBlockState, &Creature::canBlock},
        {Creature::CAN_DODGE, &Creature::setDodgeState, &Creature::canDodge},
        {Creature::CAN_PARRY, &Creature::setParryState, &Creature::canParry},
        {Creature::CLOAKED, &Creature::setCloaked, &Creature::isCloaked},
        {Creature::FACE_COVER, &Creature::setFaceCover, &Creature::isFaceCover},
        {Creature::DEADENED, &Creature::setDeadened, &Creature::isDeadened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        creature->setProperties(0);
        ((*creature).*c.set)(true);
        // For a bit numbered 3 the whole set must equal 8, not merely contain it.
        EXPECT_EQ(creature->getProperties(), 1 << c.bit);
        EXPECT_TRUE(((*creature).*c.test)());
        // Bits 0 to 30 are on and the sign bit is off, the same range that setProperty accepts.
        // Clearing bit 3 from this must leave 0x7ffffff7.
        creature->setProperties(~0 & 0x7fffffff);
        ((*creature).*c.set)(false);
        EXPECT_EQ(creature->getProperties(), 0x7fffffff & ~(1 << c.bit));
    }
    creature->setProperties(0);
    // There is no separate male bit: being male is stored as FEMALE being off, so setMale(false)
    // has to turn FEMALE on.
    creature->setMale(false);
    EXPECT_TRUE(creature->isFemale());
    EXPECT_TRUE(creature->needsRedraw()) << "the sprite changes with the sex";
    creature->setRanged(true);
    EXPECT_FALSE(creature->isMelee());
    // Ranged is cleared before caster is set, so the last check depends on the caster bit alone.
    // Either of the two is enough to make a creature not melee.
    creature->setRanged(false);
    creature->setCaster(true);
    EXPECT_FALSE(creature->isMelee());
}

// isInvisible covers more than the status effect: the hidden bit here, a worn ring in the next
// test. Code that needs to know whether the effect itself is present has to ask isAffectedBy.
TEST_F(CreatureModelTest, HiddenMakesACreatureInvisibleWithoutTheEffect) {
    EXPECT_FALSE(creature->isInvisible());
    creature->setHidden(true);
    EXPECT_TRUE(creature->isInvisible());
    EXPECT_FALSE(creature->isAffectedBy(INVISIBLE));
}

// Either hand works, and a plain ring of the same effect and name does nothing. The
// NO_MORE_PRECIOUS setting cancels the ring even when it is fully marked and worn.
TEST_F(CreatureModelTest, ARingOfAllFourMarksWornMakesTheWearerInvisible) {
    struct Case {
        const char* what;
        int slot;
        bool marked;
        bool givenUp; // the account has given the precious up
        bool invisible;
    };
    const std::vector<Case> cases = {
        {"plain ring on the first hand", Equipment::RING_1, false, false, false},
        {"marked ring on the first hand", Equipment::RING_1, true, false, true},
        {"marked ring on the second hand", Equipment::RING_2, true, false, true},
        {"marked ring once given up", Equipment::RING_1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto wearer = TestCreature::make("Goblin");
        auto ring = std::make_shared<Ring>();
        // Effect and name are set in every row, so the enchant is the one difference between the
        // plain ring and the marked one.
        ring->setEffect(Rings::ADORNMENT);
        ring->setName(Rings::getName(Rings::ADORNMENT));
        if (c.marked) {
            ring->setEnchant(Enchants::RING_OF_ORLUN);
        }
        // Written in each row, false included, because the rows share keyConfig and a true left by
        // an earlier row would carry over.
        keyConfig->setChallenge(RewardDefines::NO_MORE_PRECIOUS, c.givenUp);
        wearer->setEquippedItem(c.slot, ring);
        EXPECT_EQ(wearer->isInvisible(), c.invisible);
        EXPECT_FALSE(wearer->isAffectedBy(INVISIBLE));
        // The generic name replaces the creature's own, and the article follows the name shown:
        // "an" for the invisible creature, "a" for the goblin.
        EXPECT_EQ(wearer->getName(), c.invisible ? "Invisible creature" : "Goblin");
        EXPECT_EQ(wearer->getPrefixedName(false),
                  c.invisible ? "an invisible creature" : "a goblin");
        wearer->removeItem(ring);
        EXPECT_FALSE(wearer->isInvisible()) << "taken off, the ring hides no one";
    }
}

// The effect is laid over the stored bits and never written into them, so ending it needs no
// restoring step.
TEST_F(CreatureModelTest, APolymorphedCreatureCountsAsASmallBeastUntilTheEffectEnds) {
    // Every usable bit except SMALL and BEAST, the two that the effect turns on. Stored and
    // polymorphed answers thus differ for each size and kind in the table, and an answer read from
    // the wrong source fails. Slow, female and illusion are stored as true and stay true, since
    // the effect does not cover them.
    const int all = 0x7fffffff & ~(1 << Creature::SMALL) & ~(1 << Creature::BEAST);
    creature->setProperties(all);
    struct Case {
        const char* what;
        bool (Creature::*test)() const;
        bool polymorphed;
    };
    const std::vector<Case> cases = {
        {"tiny", &Creature::isTiny, false},         {"small", &Creature::isSmall, true},
        {"medium", &Creature::isMedium, false},     {"large", &Creature::isLarge, false},
        {"huge", &Creature::isHuge, false},         {"fast", &Creature::isFast, false},
        {"beast", &Creature::isBeast, true},        {"daemon", &Creature::isDaemon, false},
        {"humanoid", &Creature::isHumanoid, false}, {"monster", &Creature::isMonster, false},
        {"undead", &Creature::isUndead, false},     {"slow", &Creature::isSlow, true},
        {"female", &Creature::isFemale, true},      {"illusion", &Creature::isIllusion, true},
    };
    // One active talent and one literacy talent joined in a single mask, to show that the effect
    // blocks the first and spares the second.
    creature->setKnownTalents(Talents::AIMED_SHOT | Talents::LITERACY_COMMON);
    creature->addStatusEffect(POLYMORPHED);
    for (const Case& c : cases) {
        EXPECT_EQ(((*creature).*c.test)(), c.polymorphed) << c.what;
    }
    EXPECT_FALSE(creature->isTalentKnown(Talents::AIMED_SHOT)) << "no active talent as a rat";
    EXPECT_TRUE(creature->isTalentKnown(Talents::LITERACY_COMMON));
    EXPECT_EQ(creature->getProperties(), all) << "the stored bits stay";

    creature->removeStatusEffect(POLYMORPHED);
    for (const Case& c : cases) {
        // Member pointers can be compared, which picks out the two questions whose bits were left
        // out of the stored set. The others must answer true again.
        bool stored = c.test == &Creature::isSmall || c.test == &Creature::isBeast ? false : true;
        EXPECT_EQ(((*creature).*c.test)(), stored) << c.what << " once the effect is gone";
    }
    EXPECT_TRUE(creature->isTalentKnown(Talents::AIMED_SHOT));
}

// The families are unbroken number ranges: 14 to 23 curses, 24 to 34 poisons, 35 to 43 diseases.
// The table holds the first and last of each range plus the neighbours 13 and 44, so a limit that
// is off by one fails. Renumbering effects means moving these limits too.
TEST_F(CreatureModelTest, StatusFamiliesAreAskedByTheirRange) {
    struct Case {
        int kind;
        bool cursed, poisoned, diseased;
    };
    for (const Case& c : std::vector<Case>{{13, false, false, false},
                                           {14, true, false, false},
                                           {23, true, false, false},
                                           {24, false, true, false},
                                           {34, false, true, false},
                                           {35, false, false, true},
                                           {43, false, false, true},
                                           {44, false, false, false}}) {
        // A new creature per row, since effects would otherwise pile up and a later row would
        // still be cursed by an earlier one.
        TestCreature t;
        t.addStatusEffect(c.kind);
        EXPECT_EQ(t.isCursed(), c.cursed) << c.kind;
        EXPECT_EQ(t.isPoisoned(), c.poisoned) << c.kind;
        EXPECT_EQ(t.isDiseased(), c.diseased) << c.kind;
    }
    TestCreature enslaved;
    // Kind 13 lies just below the curses, as the first row shows, yet it still counts for
    // isCharmed.
    enslaved.addStatusEffect(13);
    EXPECT_TRUE(enslaved.isCharmed()) << "an enslaved daemon counts as charmed";
}

// A listener that registers a second one while it hears a notice, or leaves.
class Joiner : public CreatureListener {
public:
    // The listener passed in is kept as a plain pointer and not owned, so the caller must keep it
    // alive while it is registered. A null one means there is nobody to bring in.
    Joiner(Creature& c, CreatureListener* other) : creature(c), late(other) {}
    // Runs in the middle of the creature's own delivery, so adding or removing here changes the
    // listener list while it is being walked. It does at most one of the two per notice: joining
    // comes first, leaving on a later one.
    void handleCreatureEvent(const CreatureEvent& event) override {
        heard.push_back(event.getID());
        if (late) {
            creature.addCreatureListener(late);
            late = nullptr;
        } else if (leave) {
            creature.removeCreatureListener(this);
        }
    }
    Creature& creature;
    // Set to null once registered, so the second listener is brought in at the first notice and
    // not again.
    CreatureListener* late;
    // Switched on from outside, and looked at only when there is no listener left to bring in.
    bool leave = false;
    std::vector<int> heard;
};

TEST_F(CreatureModelTest, ListenersHearEachNoticeOnceInOrderOfRegistration) {
    creature->addCreatureListener(&recorder);
    // A null listener has to be turned away at registration, because the next notice would
    // otherwise be delivered through it.
    creature->addCreatureListener(nullptr);
    creature->setStrength(8);
    EXPECT_EQ(recorder.take().size(), 1u) << "registered twice, heard once";

    EventRecorder late;
    Joiner joiner(*creature, &late);
    creature->addCreatureListener(&joiner);
    // The order is now recorder, joiner, and late, which joiner appends while this notice is going
    // out. That late hears it shows that delivery follows the live list and not a snapshot taken
    // at the start.
    creature->setAgility(3);
    EXPECT_EQ(late.take().size(), 1u) << "a listener added during the delivery hears it too";
    joiner.leave = true;
    // Joiner removes itself while hearing this one, and late sits directly behind it. Removal
    // moves late one place forward, so a loop that simply stepped on would skip it. Joiner ends
    // with two notices, for 3 and 4; late hears 4 and 5.
    creature->setAgility(4);
    creature->setAgility(5);
    EXPECT_EQ(joiner.heard.size(), 2u) << "the listener that left hears no more";
    EXPECT_EQ(late.take().size(), 2u) << "the one after a leaver is not passed over";
    recorder.take();
    creature->removeCreatureListener(&recorder);
    // The second removal finds nothing to remove and must do nothing.
    creature->removeCreatureListener(&recorder);
    creature->setAgility(6);
    EXPECT_TRUE(recorder.take().empty());
}

// Each kind of state is given a value that differs from a new creature's, so that a field
// forgotten in the copy shows up.
TEST_F(CreatureModelTest, ACopyIsDeepHasAFreshIdAndTellsNoneOfTheOriginalsListeners) {
    auto coin = std::make_shared<Coin>();
    ASSERT_TRUE(creature->getItemArray()->addItem(coin, true));
    creature->setAbilities(9, 8, 7, 6);
    creature->setFireResistance(3);
    creature->setKnownSpells(5);
    creature->setHidden(true);
    creature->addStatusEffect(POLYMORPHED);
    // Empties the recorder before copying, so the later check also covers anything sent while the
    // copy is made.
    recorder.take();

    auto copy = creature->duplicate();
    // duplicate() hands back a base pointer. The cast shows that the object behind it is still a
    // TestCreature and was not cut down to its base.
    ASSERT_NE(std::dynamic_pointer_cast<TestCreature>(copy), nullptr);
    EXPECT_NE(copy->getID(), creature->getID());
    EXPECT_EQ(copy->getStrength(), 9);
    EXPECT_EQ(copy->getBaseFireResistance(), 3);
    EXPECT_EQ(copy->getKnownSpells().getKnown(), 5);
    EXPECT_TRUE(copy->isHidden());
    EXPECT_TRUE(copy->isPolymorphed());
    ASSERT_EQ(copy->getItemArray()->getItemCount(), 1);
    // Compares pointers, not contents: sharing the coin would let a change to one creature's item
    // reach the other.
    EXPECT_NE(copy->getItemArray()->getItem(0), coin) << "the copy carries its own items";

    // Changes the copy in four ways, then checks that the original kept its values and that its
    // recorder stayed silent. A shared array, spell set, effect list or listener list would be
    // caught here.
    copy->setStrength(1);
    copy->setKnownSpells(0);
    copy->removeStatusEffect(POLYMORPHED);
    copy->getItemArray()->removeAllItems();
    EXPECT_TRUE(recorder.take().empty()) << "the copy acted on nothing of the original's";
    EXPECT_EQ(creature->getStrength(), 9);
    EXPECT_EQ(creature->getKnownSpells().getKnown(), 5);
    EXPECT_TRUE(creature->isPolymorphed());
    EXPECT_EQ(creature->getItemArray()->getItemCount(), 1);

    // Copying a copy takes its current state, strength 1 and not the original's 9, and again gives
    // a new id.
    auto second = copy->duplicate();
    EXPECT_NE(second->getID(), copy->getID());
    EXPECT_EQ(second->getStrength(), 1);
}

// The modifier is the value minus 7, held between -5 and 5: 3 gives -4, 11 gives 4, and 12 gives
// exactly 5.
TEST_F(CreatureModelTest, AbilityModifiersStopAtFiveEitherWay) {
    struct Case {
        int value, modifier;
    };
    // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
    // Subtracting 7 from it would overflow, so the limit has to take effect without doing that sum
    // in an int.
    for (const Case& c : std::vector<Case>{
             {-2147483647 - 1, -5}, {2, -5}, {3, -4}, {7, 0}, {11, 4}, {12, 5}, {2147483647, 5}}) {
        EXPECT_EQ(Ability(Ability::AGILITY, c.value).getModifier(), c.modifier) << c.value;
    }
    EXPECT_EQ(Ability(Ability::CHARISMA, 9).toString(), "Charisma: 9");
    EXPECT_EQ(Resistance(Resistance::SHOCK, -2).toString(), "Shock: -2");
    EXPECT_EQ(Ability(9, 1).getName(), "null") << "an unknown type reads nothing outside NAMES";
}

// Matching is case-sensitive in both functions, and a missing word or a missing name matches
// nothing.
TEST_F(CreatureModelTest, KindWordsNamesAndCellsAreRecognisedExactly) {
    EXPECT_TRUE(Creature::isSubClass(std::string("illusion")));
    EXPECT_TRUE(Creature::isSubClass(std::string("king")));
    EXPECT_FALSE(Creature::isSubClass(std::string("King")));
    EXPECT_FALSE(Creature::isSubClass(std::string("player")));
    EXPECT_FALSE(Creature::isSubClass(std::nullopt));

    for (const char* name : {"Dire wolf", "Dread wolf"}) {
        // Braces are needed here: with parentheses the line would declare a function taking a
        // string called name.
        TestCreature wolf{std::string(name)};
        EXPECT_TRUE(wolf.isInstanceOf(std::string("wolf"))) << name;
        EXPECT_FALSE(wolf.isInstanceOf(std::string("Wolf"))) << name;
    }
    TestCreature nameless{std::nullopt};
    EXPECT_FALSE(nameless.isInstanceOf(std::string("wolf")));
    EXPECT_EQ(nameless.toString(), "null");

    TestCreature unknown{std::string("x")};
    EXPECT_EQ(TestCreature().getType(), "human");

    creature->setLocation(5, 5);
    EXPECT_TRUE(creature->isAt(5, 5));
    // The distance is measured per axis, so the area is a square: from (5, 5) to (7, 3) is 2 each
    // way and within 2, while (8, 5) is 3 away. A negative distance matches nothing, not even the
    // creature's own cell.
    EXPECT_TRUE(creature->isAt(7, 3, 2));
    EXPECT_FALSE(creature->isAt(8, 5, 2));
    EXPECT_FALSE(creature->isAt(5, 5, -1));
    // The true gap is 2147483653, more than an int can hold. Wrapped round it would look small and
    // count as a match.
    EXPECT_FALSE(creature->isAt(-2147483647 - 1, 5, 2147483647)) << "no overflow in the distance";
}

// Queued work runs once this thread holds no creature lock, in the order it was queued, whatever
// depth it was queued at.
TEST_F(CreatureModelTest, LinesQueuedInsideCreatureLocksWaitForTheOutermostRelease) {
    std::vector<std::string> order;
    TestCreature victim;
    TestCreature killer;
    {
        CreatureLock outer(victim.lock());
        CreatureLock::later([&order] { order.push_back("victim line"); });
        {
            // Taking the same creature's lock again on the same thread must succeed and not block,
            // since nested calls do this.
            CreatureLock inner(victim.lock());
            CreatureLock::later([&order] { order.push_back("second line"); });
        }
        EXPECT_TRUE(order.empty()) << "the inner release is not the outermost";
        order.push_back("still locked");
    }
    // "still locked" was added last but directly, so it comes first; the two queued lines follow
    // when the outer lock goes.
    EXPECT_EQ(order, (std::vector<std::string>{"still locked", "victim line", "second line"}));
    EXPECT_FALSE(CreatureLock::held());
    // With no lock held there is nothing to wait for, so the function runs before later() returns.
    CreatureLock::later([&order] { order.push_back("at once"); });
    EXPECT_EQ(order.back(), "at once");
    {
        // Work queued under one creature's lock may take another's: it runs outside.
        CreatureLock first(victim.lock());
        // The killer's lock is taken after the victim's is released, so this thread never holds
        // both and cannot deadlock over their order. The captured references are still valid
        // because the work runs at the closing brace of this block.
        CreatureLock::later([&] {
            CreatureLock second(killer.lock());
            order.push_back("killer changed");
        });
    }
    EXPECT_EQ(order.back(), "killer changed");
}

} // namespace
} // namespace quarn
