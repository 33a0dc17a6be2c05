/*
 * Pins down how eight integer counters are parsed from comma-separated text, written back, changed
 * and copied. The tests fill an object from text or through set and inc, then read it back by id
 * or as text. Comparing the whole object as one vector also exposes a change to a neighbouring
 * counter.
 */
#include "creatures/Statistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace quarn {
namespace {

std::vector<int> counters(const Statistics& statistics) {
    std::vector<int> values;
    for (int id = 0; id < Statistics::STATISTICS; ++id) {
        values.push_back(statistics.get(id));
    }
    return values;
}

TEST(Statistics, TextFormReadsOneToEightNumbers) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::vector<int> expected;
    };
    // Too many numbers reject the whole text, while one unreadable part costs just its own
    // counter: "3,x,5" gives 3, INT_MIN, 5 and the 5 keeps its place.
    const Case cases[] = {
        {"none", std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"three numbers fill the first three", "4,5,6", {4, 5, 6, 0, 0, 0, 0, 0}},
        {"eight numbers fill all", "1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"nine numbers leave all at 0", "1,2,3,4,5,6,7,8,9", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a part that is no number", "3,x,5", {3, INT_MIN, 5, 0, 0, 0, 0, 0}},
        {"trailing empty parts are dropped", "7,8,,", {7, 8, 0, 0, 0, 0, 0, 0}},
        {"separators only", ",,,", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(counters(Statistics(c.text)), c.expected);
    }
}

TEST(Statistics, TextFormWritesAndReadsBackTwice) {
    Statistics fresh;
    EXPECT_EQ(fresh.toString(), "0,0,0,0,0,0,0,0");

    Statistics first;
    first.set(Statistics::GOLD_SPENT, 1250);
    // INT_MIN is also what an unreadable part yields, so it has to survive being written and
    // parsed twice.
    first.set(Statistics::TURNS_PLAYED, INT_MIN);
    first.inc(Statistics::MAPS_UPLOADED);
    Statistics second(first.toString());
    Statistics third(second.toString());
    EXPECT_EQ(third.toString(), first.toString());
    EXPECT_EQ(third.get(4), 0);
    EXPECT_EQ(third.get(Statistics::TURNS_PLAYED), INT_MIN);
}

TEST(Statistics, BadIdsAndAmountsAreIgnored) {
    Statistics statistics;
    statistics.set(Statistics::GOLD_SPENT, 10);
    statistics.set(8, 99);
    statistics.set(-1, 99);
    statistics.inc(8);
    statistics.inc(Statistics::GOLD_SPENT, 0);
    statistics.inc(Statistics::GOLD_SPENT, -10);
    EXPECT_EQ(statistics.get(8), -1);
    EXPECT_EQ(statistics.get(-1), -1);
    // GOLD_SPENT is id 3, so the 10 sits fourth. Ids 8 and -1 lie just outside 0 to 7, and amounts
    // of 0 or below change nothing.
    EXPECT_EQ(counters(statistics), (std::vector<int>{0, 0, 0, 10, 0, 0, 0, 0}));
    statistics.inc(Statistics::GOLD_SPENT, 5);
    statistics.inc(Statistics::GOLD_SPENT);
    EXPECT_EQ(statistics.get(Statistics::GOLD_SPENT), 16);
}

TEST(Statistics, CountersWrapInsteadOfOverflowing) {
    Statistics statistics;
    statistics.set(Statistics::TURNS_PLAYED, INT_MAX);
    statistics.inc(Statistics::TURNS_PLAYED);
    EXPECT_EQ(statistics.get(Statistics::TURNS_PLAYED), INT_MIN);
    statistics.set(Statistics::GOLD_SPENT, INT_MAX);
    // 2147483647 + 2147483647 is 4294967294, which is -2 modulo 2^32.
    statistics.inc(Statistics::GOLD_SPENT, INT_MAX);
    EXPECT_EQ(statistics.get(Statistics::GOLD_SPENT), -2);
}

TEST(Statistics, CopyIsIndependent) {
    Statistics original;
    original.set(Statistics::TIMES_DIED, 2);
    Statistics copy(original);
    copy.inc(Statistics::TIMES_DIED);
    EXPECT_EQ(original.get(Statistics::TIMES_DIED), 2);
    EXPECT_EQ(copy.get(Statistics::TIMES_DIED), 3);
}

} // namespace
} // namespace quarn
