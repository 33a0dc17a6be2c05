/*
 * Checks helpers that build index arrays, shuffle them in place and convert between integers and
 * separated text. The tests are independent of one another and call static functions directly. One
 * test judges how often each order turns up and so fixes the random seed; the other shuffle tests
 * check only what must hold for every order. Input with no meaningful array is expected to give an
 * empty optional.
 */
#include "util/ArrayUtils.h"

#include "util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

namespace quarn {
namespace {

using Ints = std::vector<int>;
constexpr int NaN = ArrayUtils::NOT_A_NUMBER;

TEST(ArrayUtilsTest, SequentialAndRandomizedArraysHoldEachIndexOnce) {
    EXPECT_EQ(ArrayUtils::getSequentialArray(4), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(ArrayUtils::getSequentialArray(1), (Ints{0}));
    for (int n : {0, -3}) {
        EXPECT_FALSE(ArrayUtils::getSequentialArray(n).has_value());
        EXPECT_FALSE(ArrayUtils::getRandomizedArray(n).has_value());
    }
    auto shuffled = ArrayUtils::getRandomizedArray(5);
    ASSERT_TRUE(shuffled.has_value());
    // The order is random, so sorting first turns the check into one that each index occurs
    // exactly once.
    std::sort(shuffled->begin(), shuffled->end());
    EXPECT_EQ(*shuffled, (Ints{0, 1, 2, 3, 4}));
}

TEST(ArrayUtilsTest, RandomizeGivesEveryOrderAlikeChance) {
    Random::setSeed(77);
    SCOPED_TRACE("seed 77");
    std::map<Ints, int> orders;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i) {
        Ints array{1, 2, 3};
        ArrayUtils::randomize(array);
        ++orders[array];
    }
    // An order that never came up has no map entry and would slip past the loop below, so the
    // count of orders is checked first.
    ASSERT_EQ(orders.size(), 6U);
    for (const auto& [order, count] : orders) {
        // Each of the six orders should come up about 6000 / 6 = 1000 times; the tolerance is 6000
        // / 30 = 200, so 800 to 1200 passes.
        EXPECT_NEAR(count, kRounds / 6, kRounds / 30);
    }
}

TEST(ArrayUtilsTest, RandomizeLeavesShortArraysAlone) {
    Ints empty;
    ArrayUtils::randomize(empty);
    EXPECT_TRUE(empty.empty());
    Ints one{9};
    ArrayUtils::randomize(one);
    EXPECT_EQ(one, Ints{9});
}

TEST(ArrayUtilsTest, RandomizeObjectsReordersTheSameObjects) {
    std::vector<std::shared_ptr<int>> list;
    for (int i = 0; i < 6; ++i) {
        list.push_back(std::make_shared<int>(i));
    }
    // This copies the pointers and not the integers, so the later count compares object identity.
    const auto before = list;
    const auto* storage = &list;
    ArrayUtils::randomizeObjects(list);
    EXPECT_EQ(storage, &list);
    ASSERT_EQ(list.size(), before.size());
    for (const auto& object : before) {
        EXPECT_EQ(std::count(list.begin(), list.end(), object), 1); // same objects, no copies
    }
    std::vector<std::string> none;
    ArrayUtils::randomizeObjects(none);
    EXPECT_TRUE(none.empty());
}

TEST(ArrayUtilsTest, ArrayToStringJoinsWithoutBlanks) {
    EXPECT_EQ(ArrayUtils::arrayToString({3, -1, 12}, ','), "3,-1,12");
    EXPECT_EQ(ArrayUtils::arrayToString({INT_MIN}, ';'), "-2147483648");
    EXPECT_EQ(ArrayUtils::arrayToString({1, 2}, ':'), "1:2");
    EXPECT_FALSE(ArrayUtils::arrayToString({}, ',').has_value());
}

TEST(ArrayUtilsTest, StringToArrayReadsSeparatedIntegers) {
    // Empty fields at the end are dropped, while leading and inner ones become NaN: "1,2,," gives
    // two elements but "1,2,,3" gives four. A blank, a plus sign, a hex prefix or a value outside
    // the int range spoils only its own field. Leading zeros do not mean octal, so 010 is read as
    // 10.
    const struct {
        std::string text;
        std::optional<Ints> expected;
    } cases[] = {
        {"3,-1,12", Ints{3, -1, 12}},
        {"1,2,,3", Ints{1, 2, NaN, 3}},
        {"1,2,,", Ints{1, 2}},
        {",5", Ints{NaN, 5}},
        {"", Ints{NaN}},
        {",,,", std::nullopt},
        {",", std::nullopt},
        {"1, 2", Ints{1, NaN}},
        {"+4,x,2147483647,2147483648,-2147483648", Ints{NaN, NaN, INT_MAX, NaN, INT_MIN}},
        {"7", Ints{7}},
        {"0x10,010", Ints{NaN, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayUtils::stringToArray(c.text, ','), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ArrayUtils::stringToArray("4.5.6", '.'), (Ints{4, 5, 6})); // literal, not a pattern
    EXPECT_FALSE(ArrayUtils::stringToArray(std::nullopt, ',').has_value());
}

} // namespace
} // namespace quarn
