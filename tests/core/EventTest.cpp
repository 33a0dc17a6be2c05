/*
 * Checks timer and socket events on their own: when they report themselves due, that they do not
 * keep their source and target alive, and the exact text they print. The events are built straight
 * from literal arguments, so no timer runs and no connection is opened. The first test sets up a
 * manual clock before it builds its events, because due times count from the moment of
 * construction. The text tests run tables of cases and compare whole strings, so a change to the
 * printed format has to be made in the tables too.
 */
#include "util/SocketEvent.h"
#include "util/TimerEvent.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The handler stays empty because no event is delivered here; the listener serves as a target
// whose identity and lifetime can be checked.
struct NullTimerListener : TimerListener {
    void handleTimerEvent(const TimerEvent&) override {}
};

TEST(EventTest, IsDueFromItsCreationPlusTheDelay) {
    // The clock is not passed to the event, so it has to exist before the event is built. Created
    // at 50000 with a delay of 250, the event falls due at 50250: 50249 is still too early, and
    // the due moment itself already counts.
    ManualClock clock(50'000);
    auto listener = std::make_shared<NullTimerListener>();
    const TimerEvent event(TimerEvent::TIMER_TICKED, nullptr, listener, 250, 4);
    EXPECT_FALSE(event.getWhen(50'249));
    EXPECT_TRUE(event.getWhen(50'250));
    EXPECT_TRUE(event.getWhen(90'000));
    EXPECT_EQ(event.getTarget(), listener);
    EXPECT_EQ(event.getInterval(), 250);
    EXPECT_EQ(event.getTicks(), 4);

    // A socket event takes no delay, so it is due at its creation time of 50000.
    const SocketEvent now(SocketEvent::CONNECTED, nullptr, nullptr, std::nullopt, "h", 1);
    EXPECT_TRUE(now.getWhen(50'000));
}

TEST(EventTest, RefersToSourceAndTargetWithoutKeepingThemAlive) {
    auto source = std::make_shared<int>(7);
    auto listener = std::make_shared<NullTimerListener>();
    const TimerEvent event(TimerEvent::TIMER_STARTED, source, listener, 0, 1);
    EXPECT_EQ(event.getSource(), source);
    // These two pointers are the sole owners. Once they are reset the objects are gone, and the
    // event must answer with null instead of a dangling pointer.
    source.reset();
    listener.reset();
    EXPECT_EQ(event.getSource(), nullptr);
    EXPECT_EQ(event.getTarget(), nullptr);
}

TEST(EventTest, TimerEventTextNamesTheKind) {
    // The id 42 belongs to no kind and must print like UNKNOWN_EVENT. The ticks are printed as
    // given, even when negative.
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {TimerEvent::UNKNOWN_EVENT, "TimerEvent (id=UNKNOWN_EVENT, interval=5, ticks=-1)"},
        {TimerEvent::TIMER_STARTED, "TimerEvent (id=TIMER_STARTED, interval=5, ticks=-1)"},
        {TimerEvent::TIMER_STOPPED, "TimerEvent (id=TIMER_STOPPED, interval=5, ticks=-1)"},
        {TimerEvent::TIMER_TICKED, "TimerEvent (id=TIMER_TICKED, interval=5, ticks=-1)"},
        {42, "TimerEvent (id=UNKNOWN_EVENT, interval=5, ticks=-1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerEvent(c.id, nullptr, nullptr, 5, -1).toString(), c.text);
    }
}

TEST(EventTest, SocketEventTextShowsDataAndWhereItCameFrom) {
    auto socket = std::make_shared<int>(0);
    // Absent data prints as null, while empty data prints as empty brackets. The host shows only
    // when there is a source: without one the text is localhost:null, whatever host and port were
    // passed.
    const struct {
        int id;
        std::shared_ptr<void> source;
        std::optional<std::string> data;
        std::optional<std::string> host;
        const char* text;
    } cases[] = {
        {SocketEvent::DATA_RECEIVED, socket, "ping", "example.org",
         "SocketEvent (id=DATA_RECEIVED, data=[ping], source=[example.org:4000])"},
        {SocketEvent::CONNECTED, socket, std::nullopt, std::nullopt,
         "SocketEvent (id=CONNECTED, data=[null], source=[localhost:4000])"},
        {SocketEvent::DATA_SENT, nullptr, "x", "example.org",
         "SocketEvent (id=DATA_SENT, data=[x], source=[localhost:null])"},
        {SocketEvent::INVALID_PACKET, socket, "", "h",
         "SocketEvent (id=INVALID_PACKET, data=[], source=[h:4000])"},
        {SocketEvent::UNKNOWN_EVENT, socket, "d", "h",
         "SocketEvent (id=UNKNOWN_EVENT, data=[d], source=[h:4000])"},
        {99, nullptr, "d", "h",
         "SocketEvent (id=UNKNOWN_EVENT, data=[d], source=[localhost:null])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SocketEvent(c.id, c.source, nullptr, c.data, c.host, 4000).toString(), c.text);
    }
    // The order matters: names[id - 1] pairs INVALID_PORT with id 1 and INVALID_PACKET with id 12,
    // so renumbering the kinds breaks this loop.
    const char* names[] = {"INVALID_PORT",  "UNKNOWN_HOST", "CONNECT_FAILED", "LISTEN_FAILED",
                           "ACCEPT_FAILED", "SEND_FAILED",  "RECEIVE_FAILED", "CONNECTED",
                           "DISCONNECTED",  "DATA_SENT",    "DATA_RECEIVED",  "INVALID_PACKET"};
    for (int id = 1; id <= 12; ++id) {
        EXPECT_EQ(SocketEvent(id, nullptr, nullptr, "d", "h", 1).toString(),
                  std::string("SocketEvent (id=") + names[id - 1] +
                      ", data=[d], source=[localhost:null])");
    }
}

} // namespace
} // namespace quarn
