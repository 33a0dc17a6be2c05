/*
 * Exercises a courier that hands replies on in the order they were posted, each after an optional
 * pause in milliseconds. With nothing waiting, an unpaused reply is delivered inside the posting
 * call; otherwise it queues behind earlier ones. Stopping drops what is still queued and waits for
 * a delivery already running. A recorder notes replies and times under a lock, and the tests poll
 * it or compare clock readings.
 */
#include "application/OfflineReplies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the deliveries handed on, in order, and when.
class Record {
public:
    // The reply text is copied into the delivery, but the record is reached through its pointer,
    // so the record must still exist when the delivery runs.
    OfflineReplies::Delivery of(const std::string& reply) {
        return [this, reply] {
            // Deliveries can run on another thread than the test. One lock covers both pushes, so
            // index i means the same delivery in replies_ and times_.
            std::lock_guard lock(mutex_);
            replies_.push_back(reply);
            times_.push_back(Steady::now());
        };
    }
    std::vector<std::string> replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }
    Steady::time_point when(std::size_t i) {
        std::lock_guard lock(mutex_);
        return times_.at(i);
    }
    // Polls every millisecond and succeeds once at least count replies are in, so callers still
    // compare the contents; after the deadline it gives up with false.
    bool waitFor(std::size_t count, milliseconds longest = milliseconds(5000)) {
        const auto deadline = Steady::now() + longest;
        while (replies().size() < count) {
            if (Steady::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> replies_;
    std::vector<Steady::time_point> times_;
};

TEST(OfflineRepliesTest, RepliesComeInTheOrderOfTheirRequestsWhateverTheirPauses) {
    OfflineReplies courier;
    Record record;
    // Nothing waits: handed on at once, before the call returns.
    courier.post(record.of("sesinit"));
    EXPECT_EQ(record.replies(), std::vector<std::string>{"sesinit"});

    // Read before the first paused post, so the time measured to its delivery cannot come out
    // shorter than the pause itself.
    const auto asked = Steady::now();
    courier.post(record.of("heroload"), 80);
    courier.post(record.of("confdatasave"));
    courier.post(record.of("herosave"), 10);
    courier.post(record.of("heroload again"), 0);
    EXPECT_LT(Steady::now() - asked, milliseconds(40)) << "no request waits for a pause";
    // The one reply is still sesinit: confdatasave has no pause of its own but has to wait behind
    // heroload's 80 ms.
    EXPECT_EQ(record.replies().size(), 1u) << "nothing overtakes the paused reply";

    ASSERT_TRUE(record.waitFor(5));
    EXPECT_EQ(record.replies(), (std::vector<std::string>{"sesinit", "heroload", "confdatasave",
                                                          "herosave", "heroload again"}));
    EXPECT_GE(record.when(1) - asked, milliseconds(80)) << "the pause is kept";
    // Indexes count from sesinit at 0, so 2 is confdatasave and 3 is herosave; this checks their
    // order in time, not the length of the 10 ms pause.
    EXPECT_GE(record.when(3) - record.when(2), milliseconds(0));

    // Once the queue has run dry the courier takes new pauses as before.
    courier.post(record.of("heroload"), 20);
    courier.post(record.of("confdatasave"));
    // Five replies are in already, so seven means both new ones have arrived.
    ASSERT_TRUE(record.waitFor(7));
    EXPECT_EQ(record.replies().back(), "confdatasave");
}

TEST(OfflineRepliesTest, NothingIsHandedOnOnceStoppedAndStoppingWaitsForNoPause) {
    OfflineReplies courier;
    Record record;
    courier.post(record.of("heroload"), 200);
    courier.post(record.of("confdatasave"));
    const auto stopping = Steady::now();
    courier.stop();
    EXPECT_LT(Steady::now() - stopping, milliseconds(100));
    courier.post(record.of("late"));
    courier.post(record.of("late, paused"), 1);
    // Outlasts the 200 ms pause, so a reply that had merely been delayed by the stop would show up
    // here.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(record.replies(), std::vector<std::string>{});
}

TEST(OfflineRepliesTest, StopReturnsOnlyOnceADeliveryUnderWayHasEnded) {
    OfflineReplies courier;
    std::atomic<bool> delivering{false};
    std::atomic<int> delivered{0};
    // The pause of 1 ms keeps the delivery out of the posting call; with no pause it would run to
    // its end before post returned and stop would find nothing under way.
    courier.post(
        [&] {
            delivering = true;
            std::this_thread::sleep_for(milliseconds(60));
            delivering = false;
            ++delivered;
        },
        1);
    // Makes sure the delivery has begun, so that stop falls within its 60 ms of sleep.
    while (!delivering) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    courier.stop();
    EXPECT_FALSE(delivering) << "a delivery still ran after stop returned";
    EXPECT_EQ(delivered, 1);
}

} // namespace
} // namespace quarn
