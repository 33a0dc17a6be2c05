/*
 * Checks the sets of known entries, kept as the bits of one int, and the lookups that tie potions
 * to poisons and diseases. A set is filled through its constructor or setKnown, then queried,
 * asked for a random unknown entry or made to forget a known one. ScriptedRandom supplies the
 * draws, which makes the random choices repeatable. Poisons packs effects and a potency into one
 * int, so its functions are tested on packed values.
 */
#include "support/game/GameTest.h"

#include "knowledge/Diseases.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"

#include <set>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

class KnowledgeSetTest : public test::GameTest {};

// setKnown with a flag changes just the bits in its mask, so a mask of 0 does nothing: 6 sets bits
// 1 and 2, and clearing 2 leaves 4. With one argument it replaces the whole set.
TEST_F(KnowledgeSetTest, BitsAreSetAndClearedAsGiven) {
    Spells spells;
    EXPECT_EQ(spells.getKnown(), 0);
    spells.setKnown(0, true);
    spells.setKnown(0, false);
    EXPECT_EQ(spells.getKnown(), 0);
    spells.setKnown(6, true);
    EXPECT_EQ(spells.getKnown(), 6);
    spells.setKnown(2, false);
    EXPECT_EQ(spells.getKnown(), 4);
    spells.setKnown(Spells::ARCANE_SPELLS, true); // flags beside the table pass too
    EXPECT_EQ(spells.getKnown(), 4 | Spells::ARCANE_SPELLS);
    // The flag is bit 30 and is counted here along with the spell at bit 2.
    EXPECT_EQ(spells.getKnownEntries(), 2);
    EXPECT_EQ(spells.getUnknownEntries(), 28);
    EXPECT_EQ(spells.toString(), "known: 1073741828");
    spells.setKnown(-1);
    EXPECT_EQ(spells.getKnown(), -1);
    EXPECT_EQ(spells.getKnownEntries(), 31); // bits 0 to 30, the sign bit left out
}

// isKnown looks at the bits that the value and the set have in common. One is enough, so HASTE
// with GREASE is known although GREASE alone is not.
TEST_F(KnowledgeSetTest, AValueIsKnownWhenAnyOfItsBitsIs) {
    const Rings rings(Rings::HASTE);
    struct Case {
        int value;
        bool known;
    };
    const Case cases[] = {{Rings::HASTE, true},
                          {Rings::HASTE | Rings::GREASE, true},
                          {Rings::GREASE, false},
                          {0, false},
                          {-1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(rings.isKnown(c.value), c.known) << c.value;
    }
    // A common value that is not positive does not count.
    const Rings signBit(-2147483647 - 1);
    // The lowest int is written as a subtraction because 2147483648 does not fit into an int, so
    // negating that literal would work on a wider type.
    EXPECT_FALSE(signBit.isKnown(-2147483647 - 1));
}

// Construction and assignment each take the bits as they are at that moment, so the copy lacks
// AIMED_SHOT until it is assigned again.
TEST_F(KnowledgeSetTest, CopiesAreSetsOfTheirOwn) {
    Talents original(Talents::KEEN_EYE);
    Talents copy(original);
    original.setKnown(Talents::AIMED_SHOT, true);
    EXPECT_EQ(copy.getKnown(), Talents::KEEN_EYE);
    copy = original;
    EXPECT_EQ(copy.getKnown(), Talents::KEEN_EYE | Talents::AIMED_SHOT);
    EXPECT_TRUE(copy.isActiveTalentsKnown());
    EXPECT_TRUE(copy.isPassiveTalentsKnown());
    // SEVENTH_TALENT is in neither group, so a set that is not empty can answer false to both
    // questions.
    EXPECT_FALSE(Talents(Talents::SEVENTH_TALENT).isPassiveTalentsKnown());
    EXPECT_FALSE(Talents(Talents::SEVENTH_TALENT).isActiveTalentsKnown());
}

// With one entry missing, each draw must lead to it. The draws 0.0 and 0.9999999 test both ends of
// the range, where an index could slip out of the unknown entries. A full set gives 0, which is no
// entry's value.
TEST_F(KnowledgeSetTest, ARandomEntryIsOneThatIsNotKnown) {
    for (int missing = 0; missing < Scrolls::ENTRIES; ++missing) {
        const Scrolls scrolls(Scrolls::SCROLL_MASK & ~(1 << missing));
        for (double r : {0.0, 0.5, 0.9999999}) {
            ScriptedRandom script{r};
            EXPECT_EQ(scrolls.getRandomEntry(), 1 << missing) << missing << " at " << r;
        }
    }
    Scrolls all(Scrolls::SCROLL_MASK);
    EXPECT_EQ(all.getRandomEntry(), 0);
    // The draw picks among the unknown entries in bit order.
    const Potions potions(Potions::POTION_MASK & ~(Potions::DEATH | Potions::ROTTING));
    ScriptedRandom script{0.0, 0.9999999};
    EXPECT_EQ(potions.getRandomEntry(), Potions::DEATH);
    EXPECT_EQ(potions.getRandomEntry(), Potions::ROTTING);
}

TEST_F(KnowledgeSetTest, ForgettingTakesOneKnownEntry) {
    Enchants none;
    EXPECT_FALSE(none.forgetRandomEntry());
    Enchants two(Enchants::SIGN_OF_FIRE | Enchants::SYMBOL_OF_VIGOR | Enchants::PLAYER_ENCHANTED);
    {
        // The highest draw takes the last known entry in bit order, here SYMBOL_OF_VIGOR. The
        // block ends this script before the next one starts.
        ScriptedRandom script{0.9999999};
        EXPECT_TRUE(two.forgetRandomEntry());
    }
    // The flag beside the table is no entry and stays.
    EXPECT_EQ(two.getKnown(), Enchants::SIGN_OF_FIRE | Enchants::PLAYER_ENCHANTED);
    {
        ScriptedRandom script{0.0};
        EXPECT_TRUE(two.forgetRandomEntry());
    }
    EXPECT_EQ(two.getKnown(), Enchants::PLAYER_ENCHANTED);
    // The set is not 0, since the flag is left, yet it has no entry to forget.
    EXPECT_FALSE(two.forgetRandomEntry());
}

TEST_F(KnowledgeSetTest, ChangesFromSeveralThreadsAreNotLost) {
    Spells spells;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&spells, t] {
            for (int i = 0; i < 1000; ++i) {
                // Thread t has seven bits of its own from t * 7 up: thread 0 uses bits 0 to 6 and
                // thread 3 bits 21 to 27. Nothing clears a bit, so a gap at the end would mean
                // that one thread overwrote another's change.
                const int bit = 1 << (t * 7 + i % 7);
                spells.setKnown(bit, true);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(spells.getKnown(), (1 << 28) - 1);
}

// The potency stays between 0 and 5, so 7 comes out as 5 and -2 as 0. addPoison joins the effects
// of both words, while setPoison replaces the potency bits already in its word.
TEST_F(KnowledgeSetTest, PoisonWordsKeepEffectsAndAPotency) {
    const int blinding2 = Poisons::setPoison(Poisons::BLINDING_POISON, 2);
    EXPECT_EQ(Poisons::getPotency(blinding2), 2);
    const int both = Poisons::addPoison(Poisons::DEADLY_POISON, blinding2, 7);
    EXPECT_EQ(both & Poisons::EFFECT_MASK, Poisons::BLINDING_POISON | Poisons::DEADLY_POISON);
    EXPECT_EQ(Poisons::getPotency(both), 5);
    EXPECT_EQ(Poisons::getPotency(Poisons::addPoison(Poisons::POTENCY_3, 0, -2)), 0);
    EXPECT_EQ(Poisons::setPoison(Poisons::SLOWING_POISON | Poisons::POTENCY_MASK, -1),
              Poisons::SLOWING_POISON);
    EXPECT_EQ(Poisons::getPotency(Poisons::POTENCY_1 | Poisons::POTENCY_2), 3);
    EXPECT_EQ(Poisons::getPoisonCount(both), 2);
    EXPECT_EQ(Poisons::getPoisonCount(0), 0);
    EXPECT_EQ(Poisons::getPoisonCount(-1), 0);

    // The index counts the poisons present in the word, not bit positions: Sleeping is 0, Slowing
    // is 1, and 2 is past the end. The potency of 4 has no name of its own.
    const int word = Poisons::setPoison(Poisons::SLEEPING_POISON | Poisons::SLOWING_POISON, 4);
    struct Case {
        int word;
        int index;
        std::optional<std::string> name;
    };
    const Case cases[] = {{word, 0, "Sleeping Poison"},
                          {word, 1, "Slowing Poison"},
                          {word, 2, std::nullopt},
                          {word, -1, std::nullopt},
                          {0, 0, std::nullopt},
                          {-5, 0, std::nullopt},
                          {Poisons::POTENCY_1, 0, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(Poisons::getLootTipName(c.word, c.index), c.name) << c.word << " " << c.index;
    }
}

TEST_F(KnowledgeSetTest, PoisonAndDiseasePotionsNameWhatTheyApply) {
    std::set<int> poisons;
    std::set<int> diseases;
    for (int bit = 0; bit < Potions::ENTRIES; ++bit) {
        const int potion = 1 << bit;
        const int poison = Potions::getPoisonEffect(potion);
        const int disease = Potions::getDiseaseEffect(potion);
        EXPECT_EQ(poison != 0, (Potions::POISON_MASK & potion) != 0) << potion;
        EXPECT_EQ(disease != 0, (Potions::DISEASE_MASK & potion) != 0) << potion;
        if (poison != 0) {
            EXPECT_NE(Poisons::getName(poison), std::nullopt) << potion;
            // second is false when the effect was already in the set, that is, when an earlier
            // potion gave the same one.
            EXPECT_TRUE(poisons.insert(poison).second) << "two potions give " << poison;
        }
        if (disease != 0) {
            EXPECT_NE(Diseases::getName(disease), std::nullopt) << potion;
            EXPECT_TRUE(diseases.insert(disease).second) << "two potions give " << disease;
        }
    }
    EXPECT_EQ(diseases.count(Diseases::DUNGEON_FEVER), 0u);
    EXPECT_EQ(Potions::getPoisonEffect(Potions::DEATH), Poisons::DEADLY_POISON);
    EXPECT_EQ(Potions::getPoisonEffect(Potions::SLOWNESS), Poisons::SLOWING_POISON);
    EXPECT_EQ(Potions::getDiseaseEffect(Potions::ILLNESS), Diseases::BONE_PLAGUE);
    EXPECT_EQ(Potions::getDiseaseEffect(Potions::HALITOSIS), Diseases::PUTRID_BREATH);
    EXPECT_EQ(Potions::getDiseaseEffect(Potions::WEAKNESS), Diseases::ACHING_MUSCLE);
    EXPECT_EQ(Potions::getPoisonEffect(Potions::ANTIDOTE), 0);
    EXPECT_EQ(Potions::getDiseaseEffect(Potions::HEALING), 0);
    // Each of these potions has a poison alone, but the lookup takes one potion at a time and
    // gives 0 for the pair.
    EXPECT_EQ(Potions::getPoisonEffect(Potions::DEATH | Potions::SLOWNESS), 0);
}

} // namespace
} // namespace quarn
