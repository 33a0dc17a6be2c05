/*
 * Runs mutators, which move a node's properties through timed key frames, and reads the outcome
 * from the node itself. Key frames are added first, start() takes its time from the clock, and
 * update() is then given the current time, either as an offset from the start or as the reading of
 * an advanced ManualClock. A listener collects event ids so that starts, loops and ends can be
 * compared in order.
 */
#include "gfx/Mutator.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/mutators/AngleMutator.h"
#include "gfx/mutators/ImageIndexMutator.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "gfx/mutators/ScaleMutator.h"

#include "GfxTestSupport.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::RecordingNode;

// Keeps the ids alone, so nothing here refers to an event or its source after the callback.
struct EventLog : MutatorListener {
    void handleMutatorEvent(MutatorEvent& e) override { ids.push_back(e.getID()); }
    std::vector<int> ids;
};

TEST(MutatorTest, LocationFollowsItsKeyFramesAndEndsOnTime) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    EventLog events;
    LocationMutator m(&n, &events);
    m.addKeyFrame(LocationKeyFrame(100, 0, 0, 100, 0));
    m.addKeyFrame(LocationKeyFrame(100, 100, 0, 100, 100));
    EXPECT_EQ(m.getLength(), 200);
    // Constructing the mutator already registers it with the node.
    EXPECT_EQ(n.getMutators(), 1);
    m.start();
    std::int64_t t0 = clock.now();
    // Each frame lasts 100 ms. At 150 the second one is half done, giving 100,50, and at 199 its
    // 99 shows that the target is not reached early. The tick at 205 is past the length of 200, so
    // the final values are applied and the mutator ends.
    struct Step {
        std::int64_t at;
        int x, y;
        bool running;
    } steps[] = {
        {50, 50, 0, true}, {150, 100, 50, true}, {199, 100, 99, true}, {205, 100, 100, false}};
    for (const Step& s : steps) {
        m.update(t0 + s.at);
        EXPECT_EQ(n.getLocation(), (Animation::Point{s.x, s.y})) << s.at;
        EXPECT_EQ(m.isRunning(), s.running) << s.at;
    }
    EXPECT_EQ(events.ids,
              (std::vector<int>{MutatorEvent::MUTATOR_STARTED, MutatorEvent::MUTATOR_ENDED}));
}

TEST(MutatorTest, LoopCountsRaiseLoopedAndEnded) {
    // In the expected ids 1 is started, 3 looped and 4 ended. Three loops raise looped twice, as
    // the last pass ends instead. A count of 0 acts like 1, and a negative one runs until stop().
    struct Case {
        int loops;
        int passes;
        std::vector<int> expected;
    } cases[] = {
        {3, 3, {1, 3, 3, 4}},
        {0, 1, {1, 4}},
        {1, 1, {1, 4}},
        {-1, 4, {1, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        RecordingNode n("n", nullptr);
        EventLog events;
        OpacityMutator m(&n, &events);
        m.addKeyFrame(OpacityKeyFrame(100, 0.0, 1.0));
        m.start(c.loops);
        for (int pass = 0; pass < c.passes; ++pass) {
            clock.advance(100);
            m.update(clock.now());
        }
        EXPECT_EQ(events.ids, c.expected) << "loops " << c.loops;
        EXPECT_EQ(m.isRunning(), c.loops < 0);
        if (c.loops < 0) {
            // The next loop starts one length after the last, not at the tick.
            clock.advance(50);
            // Four passes of 100 ms are over, so 50 more is the middle of the fifth.
            m.update(clock.now());
            EXPECT_DOUBLE_EQ(n.getOpacity(), 0.5);
            m.stop();
            EXPECT_EQ(events.ids.back(), MutatorEvent::MUTATOR_STOPPED);
        }
    }
}

TEST(MutatorTest, CallsThatDoNotFitTheStateAreIgnored) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    EventLog events;
    ScaleMutator m(&n, &events);
    // Stopping a mutator that is not running raises no event.
    m.stop();
    EXPECT_TRUE(events.ids.empty());
    m.addKeyFrame(ScaleKeyFrame(100, 1.0, 2.0));
    m.start();
    clock.advance(30);
    // While running, a second start and changes to the key frames have no effect. At 50 ms the
    // scale is therefore 1.5; a restart at 30 ms would have given 1.2.
    m.start();
    m.addKeyFrame(ScaleKeyFrame(100, 2.0, 3.0));
    m.clearKeyFrames();
    EXPECT_EQ(m.getLength(), 100);
    EXPECT_EQ(m.getKeyFrames(), 1);
    EXPECT_EQ(events.ids, (std::vector<int>{MutatorEvent::MUTATOR_STARTED}));
    clock.advance(20);
    m.update(clock.now());
    EXPECT_DOUBLE_EQ(n.getScaleX(), 1.5); // the start was not restarted
    // A negative duration becomes 0.
    EXPECT_EQ(LocationKeyFrame(-5, 0, 0, 1, 1).getTime(), 0);
    EXPECT_FALSE(m.getKeyFrame(1));
    EXPECT_TRUE(m.getKeyFrame(0));
}

TEST(MutatorTest, AngleTruncatesAndWrapsIntoRange) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    AngleMutator m(&n, nullptr);
    // The raw value runs below zero and is stored within 0 to 359: at 45 ms it is -45, which
    // becomes 315.
    m.addKeyFrame(AngleKeyFrame(90, 0, -90));
    m.start();
    std::int64_t t0 = clock.now();
    std::vector<int> seen;
    for (int t : {0, 1, 2, 45, 89, 90}) {
        m.update(t0 + t);
        seen.push_back(n.getAngle());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 359, 358, 315, 271, 270}));
}

TEST(MutatorTest, OpacityAboveOneLeavesTheLastAcceptedValue) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    OpacityMutator m(&n, nullptr);
    // Half-way the value is 1.1. The node refuses opacities above 1 and keeps the 1.0 it had.
    m.addKeyFrame(OpacityKeyFrame(100, 1.0, 1.2));
    m.start();
    clock.advance(50);
    m.update(clock.now());
    EXPECT_DOUBLE_EQ(n.getOpacity(), 1.0);
    ScaleMutator s(&n, nullptr);
    // Scale is treated differently: a negative value ends up as 0, while 3 passes unchanged.
    s.addKeyFrame(ScaleKeyFrame(10, 1.0, 1.0, -1.0, 3.0));
    s.start();
    clock.advance(10);
    s.update(clock.now());
    EXPECT_EQ(n.getScaleX(), 0);
    EXPECT_EQ(n.getScaleY(), 3);
}

TEST(MutatorTest, ImageIndexStepsAndReachesTheLastOnlyAtTheEnd) {
    test::TempBasePath base;
    std::string path = base.write("strip.png", *test::solid(50, 10, 0xFFFFFFFF));
    auto strip = std::make_shared<ImageAnimation>(path, 0, 0, 5, 1);
    ManualClock clock;
    ImageIndexMutator m(strip.get(), nullptr);
    // Each index lasts 100 ms because fractions are cut off: 250 ms gives 2.5 and so 2, and 399 ms
    // gives 3. Index 4 appears only with the final values at 400.
    m.addKeyFrame(ImageIndexKeyFrame(400, 0, 4));
    m.start();
    std::int64_t t0 = clock.now();
    std::vector<int> seen;
    for (int t : {0, 99, 100, 250, 399, 400}) {
        m.update(t0 + t);
        seen.push_back(strip->getImageIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 3, 4}));
}

TEST(MutatorTest, ZeroLengthKeyFrameIsNeverCurrentButGivesTheFinalValues) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    LocationMutator m(&n, nullptr);
    m.addKeyFrame(LocationKeyFrame(100, 0, 0, 10, 0));
    // This frame begins and ends at 100 ms, so its start of 50,50 never shows, yet its end of
    // 70,70 is what the mutator finishes on.
    m.addKeyFrame(LocationKeyFrame(0, 50, 50, 70, 70));
    m.start();
    clock.advance(99);
    m.update(clock.now());
    EXPECT_EQ(n.getX(), 9);
    clock.advance(1);
    m.update(clock.now());
    EXPECT_EQ(n.getLocation(), (Animation::Point{70, 70}));
}

TEST(MutatorTest, LateTickCountsOneLoopAndAppliesNothing) {
    ManualClock clock;
    RecordingNode n("n", nullptr);
    EventLog events;
    LocationMutator m(&n, &events);
    m.addKeyFrame(LocationKeyFrame(100, 0, 0, 100, 0));
    m.start(3);
    clock.advance(20);
    m.update(clock.now());
    EXPECT_EQ(n.getX(), 20);
    clock.advance(330); // 350 ms after the start: more than one whole length late
    m.update(clock.now());
    EXPECT_EQ(n.getX(), 20);
    EXPECT_EQ(m.getLoops(), 2);
    // The first late tick took the loops from 3 to 2 and moved the start by 100 ms, leaving 250 ms
    // elapsed. This one leaves 150, still past the 100 ms of key frames, so x stays 20. The next
    // tick finds the last loop over and applies the end value.
    m.update(clock.now()); // catches up one loop per tick, still beyond the key frames
    EXPECT_EQ(m.getLoops(), 1);
    EXPECT_EQ(n.getX(), 20);
    m.update(clock.now());
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(n.getX(), 100);
    EXPECT_EQ(events.ids.back(), MutatorEvent::MUTATOR_ENDED);
}

TEST(MutatorTest, HelpersComputeFractionsAndPaths) {
    EXPECT_EQ(Mutator::fraction(5, 0), 0);
    // The time is taken within its period: 250 in periods of 100 is 50, or one half.
    EXPECT_DOUBLE_EQ(Mutator::fraction(250, 100), 0.5);
    // Coordinates are cut towards zero, so 5.5 and -5.5 become 5 and -5.
    EXPECT_EQ(Mutator::getLinearLocation(0, 0, 10, -10, 0.55), (Mutator::Point{5, -5}));
    EXPECT_EQ(Mutator::getEllipseLocation(100, 100, 20, 10, 0, 0.25), (Mutator::Point{100, 110}));
    // Fraction 0 lies one x radius to the right of the centre; a rotation by 90 degrees turns
    // those 20 pixels downwards.
    EXPECT_EQ(Mutator::getEllipseLocation(100, 100, 20, 10, 90, 0), (Mutator::Point{100, 120}));
}

// Node and mutator point at each other without owning each other, so whichever goes first has to
// clear the other's pointer.
TEST(MutatorTest, LifetimesOfNodeAndMutatorAreIndependent) {
    auto n = std::make_shared<RecordingNode>("n", nullptr);
    {
        LocationMutator m(n.get(), nullptr);
        EXPECT_EQ(n->getMutator(0), &m);
    }
    EXPECT_EQ(n->getMutators(), 0);

    auto m = std::make_unique<LocationMutator>(n.get(), nullptr);
    m->addKeyFrame(LocationKeyFrame(10, 0, 0, 5, 5));
    m->start();
    n.reset();
    EXPECT_EQ(m->getAnimation(), nullptr);
    m->update(Clock::millis() + 5); // no node: nothing happens
    EXPECT_NE(m->toString().find("animation=null"), std::string::npos);
    MutatorEvent e(MutatorEvent::MUTATOR_LOOPED, m.get());
    // rfind() with position 0 can match at the beginning alone, which makes this a prefix test.
    EXPECT_EQ(e.toString().rfind("MutatorEvent (id=MUTATOR_LOOPED, source=LocationMutator[", 0),
              0u);
}

} // namespace
} // namespace quarn
