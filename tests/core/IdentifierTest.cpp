#include "util/Identifier.h"

#include "platform/Clock.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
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

TEST(IdentifierTest, CountsIdentifiersWithinOneSecondAndRestartsOnAnyChange) {
    UtcZone utc;
    ManualClock clock(kMarch7th142509);
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M000");
    clock.advance(999); // same second
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M001");
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142509M002");
    clock.advance(1); // next second
    EXPECT_EQ(Identifier::createUniqueID(), "20240307T142510M000");
    clock.set(946684799000); // set back
    EXPECT_EQ(Identifier::createUniqueID(), "19991231T235959M000");
    EXPECT_EQ(Identifier::createUniqueID(), "19991231T235959M001");
}

TEST(IdentifierTest, TheThousandAndFirstOfASecondWaitsForALaterSecond) {
    UtcZone utc;
    ManualClock clock(kMarch7th142509 + 60'000);
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.insert(Identifier::createUniqueID());
    }
    ASSERT_EQ(ids.size(), 1000U);
    EXPECT_EQ(*ids.rbegin(), "20240307T142609M999");

    // The clock stands still for longer than the one-second wait: the identifier must not reuse
    // the stamp, so it is held until the clock moves on.
    std::string late;
    std::atomic<bool> done{false};
    std::chrono::steady_clock::duration took{};
    Thread caller;
    caller.start([&] {
        const auto begin = std::chrono::steady_clock::now();
        late = Identifier::createUniqueID();
        took = std::chrono::steady_clock::now() - begin;
        done = true;
    });
    std::this_thread::sleep_for(1200ms);
    EXPECT_FALSE(done.load());
    clock.advance(1000);
    caller.join();
    EXPECT_GE(took, 1000ms);
    EXPECT_EQ(late, "20240307T142610M000");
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
