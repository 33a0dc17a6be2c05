#include "util/Identifier.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using namespace std::chrono_literals;

// Fixes the local time zone to UTC for one test, so that stamps can be written down.
class UtcZone {
public:
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    std::optional<std::string> saved_;
};

constexpr std::int64_t kMarch7th142509 = 1709821509000; // 2024-03-07T14:25:09Z

// The identifier state lives as long as the process and its stamps never go back, so each test
// that expects particular stamps works in a later time than the tests declared before it.

TEST(IdentifierTest, CountsIdentifiersWithinOneSecondAndRestartsInALaterSecond) {
    UtcZone utc;
    ManualClock clock(kMarch7th142509);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M000");
    clock.advance(999); // same second
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M001");
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M002");
    clock.advance(1); // next second
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142510M000");
    clock.advance(50'000);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142600M000");
}

TEST(IdentifierTest, TheThousandAndFirstOfASecondTakesTheNextSecondWithoutWaiting) {
    UtcZone utc;
    ManualClock clock(kMarch7th142509 + 60'000);
    std::set<std::string> ids;
    const auto begin = std::chrono::steady_clock::now();
    std::string last;
    for (int i = 0; i < 2500; ++i) {
        last = Identifier::createUniqueID();
        ids.insert(last);
    }
    // A level makes many identified things at once; a wait of a second per thousand would make
    // loading levels crawl.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
    EXPECT_EQ(ids.size(), 2500U);
    EXPECT_TRUE(ids.count("20240307T142609M999"));
    EXPECT_TRUE(ids.count("20240307T142610M000"));
    EXPECT_EQ(last, "20240307T142611M499");

    // The clock catches up with the borrowed seconds: their counts go on, nothing repeats.
    clock.advance(1000);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142611M500");
    clock.advance(1000);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142611M501");
    clock.advance(1000);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142612M000");
}

TEST(IdentifierTest, IdentifiersAreDistinctAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kEach; ++i) {
                made[static_cast<std::size_t>(t)].push_back(Identifier::createUniqueID());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::regex form(R"(\d{8}T\d{6}M\d{3})");
    std::set<std::string> all;
    for (const auto& list : made) {
        for (const auto& id : list) {
            EXPECT_TRUE(std::regex_match(id, form)) << id;
            all.insert(id);
        }
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST(IdentifierTest, ABorrowedSecondCarriesIntoTheCalendar) {
    UtcZone utc;
    const struct {
        std::int64_t millis;
        const char* next;
    } cases[] = {
        // In increasing order: a later case must start after the previous one's borrowed second.
        {4108112709000, "21000307T142510M000"}, // 14:25:09
        {4108114799000, "21000307T150000M000"}, // 14:59:59
        {4108147199000, "21000308T000000M000"}, // 23:59:59
        {4139078399000, "21010301T000000M000"}, // 28 February of a common year
        {4233686399000, "21040229T000000M000"}, // 28 February of a leap year
        {4260211199000, "21050101T000000M000"}, // New Year's Eve
    };
    for (const auto& c : cases) {
        ManualClock clock(c.millis);
        for (int i = 0; i < 1000; ++i) {
            Identifier::createUniqueID();
        }
        EXPECT_EQ(Identifier::createUniqueID(), c.next);
    }
}

TEST(IdentifierTest, AClockThatGoesBackNeverRepeatsAnIdentifier) {
    // Summer time ends at 06:00 UTC on 2 November 2200 here: 01:00 to 01:59 local time repeats.
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    {
        ManualClock clock(7284491999000); // 05:59:59 UTC, 01:59:59 EDT
        EXPECT_EQ(Identifier::createUniqueID(), "22001102T015959M000");
        clock.advance(1000); // 01:00:00 EST
        EXPECT_EQ(Identifier::createUniqueID(), "22001102T015959M001");
        clock.advance(1'800'000); // 01:30:00 EST
        EXPECT_EQ(Identifier::createUniqueID(), "22001102T015959M002");
        clock.advance(1'800'000); // 02:00:00 EST
        EXPECT_EQ(Identifier::createUniqueID(), "22001102T020000M000");
        clock.set(946684799000); // set back by two centuries
        EXPECT_EQ(Identifier::createUniqueID(), "22001102T020000M001");
    }
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(IdentifierTest, FormatValuePadsWithZerosAndNeverCuts) {
    const struct {
        int value;
        int width;
        const char* text;
    } cases[] = {
        {7, 3, "007"},       {1000, 3, "1000"}, {-5, 3, "0-5"},
        {12345, 2, "12345"}, {0, 1, "0"},       {0, 0, "0"},
        {42, -1, "42"},      {2024, 4, "2024"}, {INT_MIN, 12, "0-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Identifier::formatValue(c.value, c.width), c.text)
            << c.value << " width " << c.width;
    }
}

TEST(IdentifierTest, VersionNumbersRoundTripThroughText) {
    const struct {
        int version;
        const char* text;
    } cases[] = {{0, "1.0"}, {9, "1.9"}, {10, "2.0"}, {14, "2.4"}, {25, "3.5"}, {103, "11.3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Identifier::formatVersion(c.version), c.text);
        EXPECT_EQ(Identifier::parseVersion(c.text), c.version) << c.text;
    }
    EXPECT_EQ(Identifier::parseVersion("1.12"), 12);
}

TEST(IdentifierTest, MalformedVersionTextGivesTheSmallestInteger) {
    for (const char* text :
         {"", "2", "2.", ".4", "a.b", "2.4.1", " 2.4", "2.4x", "99999999999.0", "214748366.0"}) {
        EXPECT_EQ(Identifier::parseVersion(text), INT_MIN) << text;
    }
}

} // namespace
} // namespace quarn
