/*
 * Runs particle effects built from XML, from files or from the pixels of an image, and checks them
 * by particle positions, drawn pixels and lifecycle events. frame() is the engine of most tests:
 * it sets the manual clock to an offset from start_, updates the effect into a fresh image and
 * returns that image, which pixel() reads in the effect's coordinates. An effect advances and
 * raises its events inside update(), so the order and times of the frame() calls decide what a
 * test sees. Random numbers are seeded anew for each test.
 */
#include "gfx/animations/ParticleAnimation.h"

#include "platform/Clock.h"
#include "util/Random.h"

#include "WidgetTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace quarn {
namespace {

// Records the lifecycle events of an effect by id.
class EventLog : public AnimationListener {
public:
    // Copies the id out, since the event is used only for the duration of the callback.
    void handleAnimationEvent(AnimationEvent& event) override { ids.push_back(event.getID()); }
    std::vector<int> ids;
};

constexpr int STARTED = AnimationEvent::ANIMATION_STARTED;
constexpr int STOPPED = AnimationEvent::ANIMATION_STOPPED;
constexpr int LOOPED = AnimationEvent::ANIMATION_LOOPED;
constexpr int ENDED = AnimationEvent::ANIMATION_ENDED;

class ParticleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test clock is fixed, so the seed comes from the system's own time.
        seed_ = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        // The seed differs from run to run, so the checks have to hold for any random positions.
        // TearDown() prints it after a failure, and passing it to Random::setSeed() brings the
        // same sequence back.
        Random::setSeed(seed_);
    }
    void TearDown() override {
        if (HasFailure()) {
            std::printf("random seed %llu\n", static_cast<unsigned long long>(seed_));
        }
    }
    // A frame of the effect at the clock's time, drawn with a margin of M pixels all round:
    // particles are not clipped to the effect's rectangle. pixel() reads it in the effect's
    // coordinates.
    static constexpr int M = 32;
    // The offset counts from start_, not from the previous frame, so callers pass rising times.
    std::shared_ptr<Image> frame(ParticleAnimation& effect, std::int64_t at) {
        clock_.set(start_ + at);
        // 32 pixels of effect and a margin of 32 on each side make an image of 96 by 96.
        auto image = Image::create(32 + 2 * M, 32 + 2 * M);
        Graphics g(image);
        // Moves the effect's 0,0 to pixel M,M, which pixel() undoes by adding M. The effect's own
        // location does not enter: the first test places it at 100,50 and still reads its
        // particles without that offset.
        g.translate(M, M);
        effect.update(g);
        g.release();
        return image;
    }
    static std::uint32_t pixel(const Image& image, int x, int y) {
        return image.getRGB(x + M, y + M);
    }
    static std::shared_ptr<XMLTree> tree(const std::string& text) { return XMLTree::create(text); }

    // Has to begin at the same value as start_, because some tests call start() without setting
    // the clock first.
    ManualClock clock_{1'000'000};
    const std::int64_t start_ = 1'000'000;
    std::uint64_t seed_ = 0;
};

// The largest distance of any particle from (16, 16), along either axis.
int reach(const ParticleAnimation& effect) {
    int most = 0;
    for (auto [x, y] : effect.getParticlePositions(0)) {
        // Takes the larger of the two axis distances, so a particle at 19,14 counts as 3. An
        // emitter without particles gives 0.
        most = std::max({most, std::abs(x - 16), std::abs(y - 16)});
    }
    return most;
}

TEST_F(ParticleAnimationTest, TheBlastFromItsFilePlaysThroughItsThreeMutations) {
    const std::string previous = Debugger::getBasePath();
    // The path is needed only while the constructor reads the file. It is put back at once, so
    // that a failing ASSERT below cannot leave it changed for other tests.
    Debugger::setBasePath(QUARN_TEST_DATA);
    ParticleAnimation effect(std::string("effects/effect60.xml"), 100, 50);
    Debugger::setBasePath(previous);
    ASSERT_EQ(effect.countEmitters(), 1);
    EXPECT_EQ(effect.getLength(), 725);
    EXPECT_EQ(effect.getBounds(), (Animation::Rectangle{100, 50, 32, 32}));
    EventLog events;
    effect.addAnimationListener(&events);
    effect.start();
    EXPECT_TRUE(effect.isVisible());
    const std::uint32_t red = 0xFF9F0000u;

    // Checks both directions: each particle shows as an opaque red pixel, and no pixel has another
    // colour. The returned count can be lower than the number of particles, because particles on
    // the same pixel count once.
    auto expectDrawn = [&](const Image& image) {
        for (auto [x, y] : effect.getParticlePositions(0)) {
            EXPECT_EQ(pixel(image, x, y), red) << x << "," << y;
        }
        int coloured = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                std::uint32_t p = image.getRGB(x, y);
                EXPECT_TRUE(p == 0 || p == red) << "only particle pixels: " << x << "," << y;
                coloured += p == red;
            }
        }
        return coloured;
    };

    // Spawned within one pixel of the centre.
    frame(effect, 0);
    // The spawn offset of 1 stays in the upper bounds below, which add the distance travelled to
    // it.
    EXPECT_LE(reach(effect), 1);

    // Moment 1, half-way through the first mutation: three pixels out.
    auto early = frame(effect, 100);
    EXPECT_LE(reach(effect), 1 + 3);
    EXPECT_GE(reach(effect), 2);
    EXPECT_GT(expectDrawn(*early), 5);
    frame(effect, 199);
    EXPECT_LE(reach(effect), 1 + 6);

    // Moment 2, half-way through the second: up to twelve more in a new direction each.
    auto middle = frame(effect, 450);
    EXPECT_LE(reach(effect), 1 + 6 + 12);
    // Seven is the most the first mutation can reach, 1 + 6, so anything above it comes from the
    // second.
    EXPECT_GT(reach(effect), 7);
    expectDrawn(*middle);
    frame(effect, 600);
    auto held = effect.getParticlePositions(0);

    // Moment 3, the closing mutation of distance 0: the particles hold still.
    auto late = frame(effect, 705);
    EXPECT_EQ(effect.getParticlePositions(0), held);
    frame(effect, 720);
    EXPECT_EQ(effect.getParticlePositions(0), held);
    expectDrawn(*late);
    EXPECT_EQ(events.ids, std::vector<int>{STARTED});

    // At its length the effect ends once, hides and draws nothing more.
    auto after = frame(effect, 725);
    // A place that held a particle a moment ago is now transparent, though the effect was updated.
    EXPECT_EQ(pixel(*after, held[0].first, held[0].second), 0u);
    // One more update past the end shows that ENDED is not raised again.
    frame(effect, 800);
    EXPECT_EQ(events.ids, (std::vector<int>{STARTED, ENDED}));
    EXPECT_FALSE(effect.isRunning());
    EXPECT_FALSE(effect.isVisible());
}

// Direction 0 points up, 90 right, 180 down and 270 left, with y growing downwards. Half of 100 ms
// covers 5 of the 10 pixels, so from 5,5 a particle heading 90 stands at 10,5.
TEST_F(ParticleAnimationTest, AParticleMovesAlongItsDirectionClockwiseFromUp) {
    struct Case {
        int direction;
        int x, y;
    };
    for (const Case& c : {Case{90, 10, 5}, Case{0, 5, 0}, Case{180, 5, 10}, Case{270, 0, 5}}) {
        SCOPED_TRACE(c.direction);
        ParticleAnimation effect(
            tree("<anim width=\"32\" height=\"32\">\n  <emitter x=\"5\" y=\"5\" particles=\"1\" "
                 "color=\"00ff00ff\">\n    <mutation distance=\"10\" direction=\"" +
                 std::to_string(c.direction) + "\" duration=\"100\"/>\n  </emitter>\n</anim>\n"));
        effect.setDropShadow(true);
        // The previous round left the clock 50 ms on, so it goes back before start() reads it.
        clock_.set(start_);
        effect.start();
        auto image = frame(effect, 50);
        EXPECT_EQ(effect.getParticlePositions(0), (std::vector<std::pair<int, int>>{{c.x, c.y}}));
        // The XML writes colours as red, green, blue, alpha, while pixels put alpha first:
        // 00ff00ff becomes 0xFF00FF00.
        EXPECT_EQ(pixel(*image, c.x, c.y), 0xFF00FF00u);
        EXPECT_EQ(pixel(*image, c.x, c.y + 1), ParticleAnimation::SHADOW.argb())
            << "the drop shadow one pixel below";
    }
}

// A pass lasts 100 ms and frames come every 50 ms up to 350, so passes end at 100, 200 and 300.
// Two loops give LOOPED at 100 and ENDED at 200. With 0 or a negative count the effect repeats
// without end: LOOPED comes three times and only stop() finishes it.
TEST_F(ParticleAnimationTest, PassesStartLoopAndStopWithTheirEvents) {
    const std::string text = "<anim width=\"32\" height=\"32\">\n  <emitter particles=\"3\">\n"
                             "    <mutation distance=\"4\" duration=\"100\"/>\n  </emitter>\n"
                             "</anim>\n";
    struct Case {
        int loops;
        std::vector<int> events;
    };
    for (const Case& c : {Case{1, {STARTED, ENDED}}, Case{2, {STARTED, LOOPED, ENDED}},
                          Case{0, {STARTED, LOOPED, LOOPED, LOOPED, STOPPED}},
                          Case{-1, {STARTED, LOOPED, LOOPED, LOOPED, STOPPED}}}) {
        SCOPED_TRACE(c.loops);
        ParticleAnimation effect(tree(text));
        EventLog events;
        effect.addAnimationListener(&events);
        clock_.set(start_);
        effect.start(c.loops);
        for (int t = 0; t <= 350; t += 50) {
            frame(effect, t);
        }
        effect.stop();
        // Neither a repeated stop() nor one after the effect has ended adds an event.
        effect.stop();
        EXPECT_EQ(events.ids, c.events);
        EXPECT_FALSE(effect.isVisible());
    }
}

// Covers three ways to a length of 0: no data at all, an emitter without a mutation, and an
// explosion with no emitters. In each case start() raises no event and leaves the effect hidden.
TEST_F(ParticleAnimationTest, EffectsWithoutLengthNeverStart) {
    ParticleAnimation empty;
    EventLog events;
    empty.addAnimationListener(&events);
    empty.start();
    ParticleAnimation still(tree("<anim width=\"8\" height=\"8\">\n  <emitter particles=\"4\"/>\n"
                                 "</anim>\n"));
    still.addAnimationListener(&events);
    still.start();
    // A fresh image is fully transparent, so the explosion made from it has no pixel to turn into
    // a particle.
    auto image = Image::create(1, 1);
    auto transparent = ParticleAnimation::createImageExplosion(image);
    ASSERT_NE(transparent, nullptr);
    ParticleAnimation explosion(transparent);
    EXPECT_EQ(explosion.countEmitters(), 0);
    explosion.addAnimationListener(&events);
    explosion.start();
    EXPECT_TRUE(events.ids.empty());
    EXPECT_FALSE(empty.isVisible() || still.isVisible() || explosion.isVisible());
}

TEST_F(ParticleAnimationTest, AnEmitterWaitsForItsTime) {
    ParticleAnimation effect(
        tree("<anim width=\"32\" height=\"32\">\n  <emitter x=\"4\" y=\"4\" particles=\"1\" "
             "time=\"650\" color=\"ffffffff\">\n    <mutation duration=\"100\"/>\n  </emitter>\n"
             "</anim>\n"));
    // The length includes the wait: 650 ms until the emitter begins plus 100 ms for its mutation.
    EXPECT_EQ(effect.getLength(), 750);
    effect.start();
    // One millisecond before its time the emitter draws nothing; at 650 its particle appears. The
    // mutation gives no distance, so the particle is looked for at the emitter's own 4,4.
    EXPECT_EQ(pixel(*frame(effect, 649), 4, 4), 0u);
    EXPECT_EQ(pixel(*frame(effect, 650), 4, 4), 0xFFFFFFFFu);
}

TEST_F(ParticleAnimationTest, LoadingReplacesTheWholeEffect) {
    ParticleAnimation effect(tree("<anim width=\"32\" height=\"32\" bgcolor=\"00000080\">\n"
                                  "  <emitter particles=\"2\">\n"
                                  "    <mutation duration=\"1875\"/>\n  </emitter>\n"
                                  "  <emitter particles=\"2\"/>\n</anim>\n"));
    // The longest emitter sets the length. The second one has no mutation and adds nothing.
    EXPECT_EQ(effect.getLength(), 1875);
    effect.start();
    // The last two digits of bgcolor are the alpha, hence 0x80 in the top byte of the pixel.
    EXPECT_EQ(pixel(*frame(effect, 10), 20, 20) >> 24, 0x80u) << "the background fill";
    // The new tree arrives while the old effect runs and gives no width. The old 32 must not
    // survive, and neither may the old emitters or length; the new length is 75 + 500.
    ASSERT_TRUE(effect.setData(tree("<anim>\n  <emitter particles=\"1\" time=\"75\">\n"
                                    "    <mutation duration=\"500\"/>\n  </emitter>\n</anim>\n")));
    EXPECT_EQ(effect.getLength(), 575);
    EXPECT_EQ(effect.countEmitters(), 1);
    EXPECT_EQ(effect.getWidth(), 0) << "no width: the effect never shows";
    EventLog events;
    effect.addAnimationListener(&events);
    // STARTED in the log shows that this start() begins a new run, although the effect had been
    // started before the data changed.
    effect.start();
    frame(effect, 600);
    EXPECT_EQ(events.ids, (std::vector<int>{STARTED, ENDED})) << "but it runs, events included";
}

TEST_F(ParticleAnimationTest, DamagedOrMissingFilesGiveNoEffectAndALogLine) {
    test::SheetFolder folder;
    const std::string emitter = "  <emitter particles=\"5\" color=\"ff0000ff\">\n"
                                "    <mutation distance=\"3\" duration=\"100\"/>\n  </emitter>\n";
    // Content of std::nullopt stands for a file that does not exist. In the other cases most of
    // the tree may be sound, and a valid emitter stands before or after the damaged part in
    // several of them. One bad value still discards the whole effect, including the width of 9.
    struct Case {
        const char* name;
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"not xml", std::string("this is no effect")},
        {"short colour",
         "<anim width=\"9\">\n  <emitter color=\"ff00\"/>\n" + emitter + "</anim>\n"},
        {"not hex",
         "<anim width=\"9\">\n" + emitter + "  <emitter color=\"zz0000ff\"/>\n</anim>\n"},
        {"malformed count",
         "<anim width=\"9\">\n" + emitter + "  <emitter particles=\"many\"/>\n</anim>\n"},
        {"negative count",
         "<anim width=\"9\">\n" + emitter + "  <emitter particles=\"-1\"/>\n</anim>\n"},
        {"count past the bound", "<anim width=\"9\">\n  <emitter particles=\"2000000000\"/>\n"
                                 "</anim>\n"},
        {"background", "<anim width=\"9\" bgcolor=\"black\">\n" + emitter + "</anim>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content) {
            folder.put("effects/bad.xml", *c.content);
        } else {
            // Removing a file that is not there is no error, which matters for the first case.
            std::filesystem::remove(folder.path() / "effects/bad.xml");
        }
        // Has to be open before the effect is built, because the constructor does the loading and
        // the logging.
        test::LogCapture log(folder.path() / "log.txt", Debugger::DEBUG);
        ParticleAnimation effect(std::string("effects/bad.xml"));
        EXPECT_EQ(effect.countEmitters(), 0);
        EXPECT_EQ(effect.getLength(), 0);
        EXPECT_EQ(effect.getWidth(), 0);
        EXPECT_TRUE(log.contains("ParticleAnimation")) << log.text();
        // The failed load leaves an effect that can still be used: start() simply does nothing.
        effect.start();
        EXPECT_FALSE(effect.isRunning());
    }
    // The counterpart to the cases above: the same emitter in an undamaged file loads, so the
    // failures come from the damage and not from the folder or the emitter.
    folder.put("effects/good.xml", "<anim width=\"9\">\n" + emitter + "</anim>\n");
    ParticleAnimation good(std::string("effects/good.xml"));
    EXPECT_EQ(good.countEmitters(), 1);
}

TEST_F(ParticleAnimationTest, AnImageBurstsIntoItsOwnPixels) {
    // Pixels not set below stay transparent and yield no emitter, so two of the six are left.
    auto image = Image::create(3, 2);
    image->setRGB(0, 0, 0xFFFF0000u);
    image->setRGB(2, 1, 0x800000FFu);
    image->setRGB(1, 1, 0x3F00FF00u); // alpha 63: left out
    auto explosion = ParticleAnimation::createImageExplosion(image, 400);
    ASSERT_NE(explosion, nullptr);
    auto root = explosion->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIntAttribute("width"), 3);
    ASSERT_EQ(root->countChildren(), 2);
    auto first = root->getChild(0);
    // The ARGB pixel 0xFFFF0000 is written in the order of the XML, with alpha last. The
    // half-transparent blue 0x800000FF becomes 0000FF80 in the same way.
    EXPECT_EQ(first->getAttribute("color"), std::string("FF0000FF"));
    EXPECT_EQ(first->getIntAttribute("particles"), 1);
    // Width and height together, divided by four in whole numbers: 5 / 4 gives a distance of 1.
    EXPECT_EQ(first->getChild(0)->getIntAttribute("distance"), (3 + 2) / 4);
    // The requested 400 ms is split into 375 for the burst and a closing 25, so the effect made
    // from the tree below is 400 long again.
    EXPECT_EQ(first->getChild(0)->getIntAttribute("duration"), 375);
    EXPECT_EQ(first->getChild(0)->getAttribute("direction"), std::nullopt);
    EXPECT_EQ(first->getChild(1)->getIntAttribute("duration"), 25);
    auto second = root->getChild(1);
    EXPECT_EQ(second->getIntAttribute("x"), 2);
    EXPECT_EQ(second->getAttribute("color"), std::string("0000FF80"));

    ParticleAnimation effect(explosion);
    EXPECT_EQ(effect.getLength(), 400);
    EXPECT_EQ(ParticleAnimation::createImageExplosion(nullptr), nullptr);
    // Zero and negative arguments select defaults, which give 500 ms in total.
    auto defaults = ParticleAnimation::createImageExplosion(image, 0, -1, 0);
    EXPECT_EQ(ParticleAnimation(defaults).getLength(), 500);
}

// The second argument of start() delays the sound, not the effect. The sound begins in the first
// update at or after the delay, so at 50 ms it is silent and at 100 it plays.
TEST_F(ParticleAnimationTest, TheSoundPlaysAtTheStartItWasGiven) {
    test::SheetFolder folder;
    auto bytes = test::constantWav(44100, 1000);
    folder.put("boom.wav", std::string(bytes.begin(), bytes.end()));
    // Installed before any effect starts, so that the sounds play through the manual backend.
    auto device = AudioDevice::install(AudioDevice::Backend::Manual);
    const std::string text = "<anim width=\"8\" height=\"8\">\n  <emitter particles=\"1\">\n"
                             "    <mutation duration=\"300\"/>\n  </emitter>\n</anim>\n";
    {
        ParticleAnimation effect(tree(text));
        effect.start(1, 100, std::string("boom.wav"));
        frame(effect, 50);
        EXPECT_FALSE(SoundManager::isManagedSoundPlaying("boom.wav"));
        frame(effect, 100);
        EXPECT_TRUE(SoundManager::isManagedSoundPlaying("boom.wav"));
    }
    // Ends the sound of the first effect. If it were still playing, the check in the second block
    // would pass without the second start() doing anything.
    SoundManager::unloadManagedSound("boom.wav");
    {
        ParticleAnimation effect(tree(text));
        effect.start(1, 0, std::string("boom.wav"));
        // No frame() comes before this check, so start() itself has to begin the sound.
        EXPECT_TRUE(SoundManager::isManagedSoundPlaying("boom.wav")) << "no delay: at once";
    }
    SoundManager::unloadManagedSound("boom.wav");
    // The sound is unloaded and the test's handle given up before the device is shut down.
    device.reset();
    AudioDevice::shutdown();
}

} // namespace
} // namespace quarn
