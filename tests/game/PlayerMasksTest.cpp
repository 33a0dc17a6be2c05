/*
 * Tests the appearance masks, which map each picture to the effect behind it: how they are
 * shuffled, kept within groups, written as text and searched backwards. Scripted draws pin down
 * the exact shuffle, while unscripted runs check that the result is still a permutation. The masks
 * are static state of Player, so the fixture saves them all before a test and puts them back
 * afterwards.
 */
#include "support/game/GameTest.h"

#include "creatures/Player.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

class PlayerMasksTest : public test::GameTest {
protected:
    // The base set-up comes first, so what is saved is the state it leaves behind.
    void SetUp() override {
        GameTest::SetUp();
        for (auto kind : kinds) {
            saved.push_back(Player::getKnowledgeMask(kind));
        }
    }
    // Restores by index, relying on saved having been filled in the order of kinds, and does so
    // before the base fixture is taken down.
    void TearDown() override {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            Player::setKnowledgeMask(kinds[i], saved[i]);
        }
        GameTest::TearDown();
    }

    // Takes its argument by value because it sorts it; a permutation of n entries sorts to 0, 1,
    // up to n - 1.
    static bool isPermutation(std::vector<int> mask) {
        std::vector<int> identity(mask.size());
        std::iota(identity.begin(), identity.end(), 0);
        std::sort(mask.begin(), mask.end());
        return mask == identity;
    }

    // The order matters: the list of expected sizes in the last test is matched to it by index.
    const std::vector<Player::Appearance> kinds = {
        Player::Appearance::AMULETS, Player::Appearance::RINGS,   Player::Appearance::WANDS,
        Player::Appearance::SCROLLS, Player::Appearance::POTIONS, Player::Appearance::SPELLS};
    std::vector<std::vector<int>> saved;
};

TEST_F(PlayerMasksTest, AMaskIsShuffledOneDrawPerEntry) {
    {
        // r = 0 everywhere swaps each entry with itself.
        ScriptedRandom script(std::vector<test::Draw>(5, 0.0));
        EXPECT_EQ(Player::createKnowledgeMask(5), (std::vector<int>{0, 1, 2, 3, 4}));
    }
    {
        // Just below 1 swaps each entry with the last: a rotation by one.
        ScriptedRandom script(std::vector<test::Draw>(4, 0.9999999));
        // Entry i is swapped with one of the entries from i to the end. Starting from 0 1 2 3, the
        // steps give 3 1 2 0, then 3 0 2 1, then 3 0 1 2, and the last entry can only swap with
        // itself.
        EXPECT_EQ(Player::createKnowledgeMask(4), (std::vector<int>{3, 0, 1, 2}));
    }
    {
        // The first draw gives 0.5 * 3 = 1.5, so entry 0 is swapped with entry 1; the zeros leave
        // the rest in place.
        ScriptedRandom script{0.5, 0.0, 0.0};
        EXPECT_EQ(Player::createKnowledgeMask(3), (std::vector<int>{1, 0, 2}));
    }
    EXPECT_TRUE(Player::createKnowledgeMask(0).empty());
    for (int n : {1, 20, 22, 24, 30}) {
        EXPECT_TRUE(isPermutation(Player::createKnowledgeMask(n))) << n;
    }
}

TEST_F(PlayerMasksTest, GroupsNeverMix) {
    {
        ScriptedRandom script(std::vector<test::Draw>(6, 0.9999999));
        // Six entries in three groups make pairs. A draw just below 1 swaps the first of each pair
        // with the second, and the second with itself, so no value leaves its pair.
        EXPECT_EQ(Player::createKnowledgeMask(6, 3), (std::vector<int>{1, 0, 3, 2, 5, 4}));
    }
    for (int round = 0; round < 20; ++round) {
        const auto spells = Player::createKnowledgeMask(30, 3);
        ASSERT_TRUE(isPermutation(spells));
        for (std::size_t k = 0; k < spells.size(); ++k) {
            EXPECT_EQ(spells[k] / 10, static_cast<int>(k) / 10) << "picture " << k;
        }
    }
    Player::createKnowledgeMasks();
    // The same rule seen from the other side: looking up an effect of the middle group must give a
    // picture of that group.
    for (int b = 10; b < 20; ++b) {
        const int picture = Player::getMaskedSpellIndex(b);
        EXPECT_GE(picture, 10) << b;
        EXPECT_LT(picture, 20) << b;
    }
}

TEST_F(PlayerMasksTest, TheTextFormUsesOneDigitPerEntry) {
    std::vector<int> identity(22);
    std::iota(identity.begin(), identity.end(), 0);
    // Digits stand for 0 to 9 and capital letters go on from A = 10, so the 22nd entry, 21, is L.
    EXPECT_EQ(Player::getKnowledgeMaskString(identity), "0123456789ABCDEFGHIJKL");
    struct Case {
        const char* text;
        std::vector<int> mask;
    };
    // U is 30, the highest digit. Anything beyond it reads as 0 instead of failing: lower-case
    // letters, V and the hyphen alike, each still taking up one entry.
    const Case cases[] = {{"0A", {0, 10}}, {"a", {0}},         {"U9", {30, 9}},
                          {"", {}},        {"V-z", {0, 0, 0}}, {"TS", {29, 28}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Player::createKnowledgeMask(std::string(c.text)), c.mask) << c.text;
    }
    // A whole mask comes back from its text.
    const auto spells = Player::createKnowledgeMask(30, 3);
    EXPECT_EQ(Player::createKnowledgeMask(Player::getKnowledgeMaskString(spells)), spells);
    // Writing follows the same rule: 31 and -1 have no digit and come out as 0, so such a mask
    // does not survive the round trip.
    EXPECT_EQ(Player::getKnowledgeMaskString({31, -1, 5}), "005");
}

TEST_F(PlayerMasksTest, MaskedIndexesFindThePictureOfAnEffect) {
    // The index is the picture and the value its effect, so the lookup searches for the value:
    // effect 2 sits at place 0, and an effect not in the mask gives -1.
    Player::setKnowledgeMask(Player::Appearance::RINGS, {2, 0, 1});
    EXPECT_EQ(Player::getMaskedRingIndex(2), 0);
    EXPECT_EQ(Player::getMaskedRingIndex(0), 1);
    EXPECT_EQ(Player::getMaskedRingIndex(1), 2);
    EXPECT_EQ(Player::getMaskedRingIndex(3), -1);
    EXPECT_EQ(Player::getMaskedRingIndex(-1), -1);
    // Replacing one mask leaves the others alone.
    const auto amulets = Player::getKnowledgeMask(Player::Appearance::AMULETS);
    // The text "10" makes the mask {1, 0}, in which effect 1 is found at picture 0.
    Player::setKnowledgeMask(Player::Appearance::POTIONS,
                             Player::createKnowledgeMask(std::string("10")));
    EXPECT_EQ(Player::getMaskedPotionIndex(1), 0);
    EXPECT_EQ(Player::getKnowledgeMask(Player::Appearance::AMULETS), amulets);
    // The lookup is the inverse of the mask, so going from effect to picture and back must return
    // the effect.
    for (int b = 0; b < 22; ++b) {
        EXPECT_EQ(amulets[static_cast<std::size_t>(Player::getMaskedAmuletIndex(b))], b);
    }

    Player::createKnowledgeMasks();
    const std::size_t sizes[] = {22, 22, 22, 20, 24, 30};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto mask = Player::getKnowledgeMask(kinds[i]);
        EXPECT_EQ(mask.size(), sizes[i]) << i;
        EXPECT_TRUE(isPermutation(mask)) << i;
    }
    // Runs the same check on two lookups through function pointers; one past the last effect must
    // give -1.
    for (auto [find, entries] : {std::pair{&Player::getMaskedWandIndex, 22},
                                 std::pair{&Player::getMaskedScrollIndex, 20}}) {
        for (int b = 0; b < entries; ++b) {
            EXPECT_GE(find(b), 0) << b;
        }
        EXPECT_EQ(find(entries), -1);
    }
}

} // namespace
} // namespace quarn
