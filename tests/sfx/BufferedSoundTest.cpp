#include "sfx/BufferedSound.h"

#include "sfx/SoundEvent.h"
#include "sfx/SoundManager.h"

#include "SoundTestFixture.h"
#include "support/SoundEventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace quarn {
namespace {

using test::SoundEventRecorder;

constexpr int STARTED = SoundEvent::SOUND_STARTED;
constexpr int LOOPED = SoundEvent::SOUND_LOOPED;
constexpr int ENDED = SoundEvent::SOUND_ENDED;

class BufferedSoundTest : public test::SoundTestFixture {
protected:
    std::shared_ptr<BufferedSound> load(int frames = 100, std::int16_t value = 10000) {
        writeFile("sounds/effects/beep.wav", test::constantWav(frames, value));
        auto sound = std::make_shared<BufferedSound>("sounds/effects/beep.wav");
        sound->addSoundListener(recorder_);
        return sound;
    }

    std::shared_ptr<SoundEventRecorder> recorder_ = std::make_shared<SoundEventRecorder>();
};

TEST_F(BufferedSoundTest, LoopPlaysTheAskedPassesWithTheirEvents) {
    struct Case {
        int n;
        int passes;
        std::vector<int> events;
    };
    const std::vector<Case> cases = {
        {1, 1, {STARTED, ENDED}},
        {0, 1, {STARTED, ENDED}},
        {-3, 1, {STARTED, ENDED}},
        {3, 3, {STARTED, LOOPED, LOOPED, ENDED}},
    };
    for (const auto& c : cases) {
        recorder_ = std::make_shared<SoundEventRecorder>();
        auto sound = load();
        sound->loop(c.n);
        long sounding = pumpUntil([&] { return recorder_->count(ENDED) > 0; });
        EXPECT_EQ(recorder_->ids(), c.events) << "loop(" << c.n << ")";
        EXPECT_EQ(sounding, 100L * c.passes) << "loop(" << c.n << ")";
        EXPECT_FALSE(sound->isPlaying());
    }
}

TEST_F(BufferedSoundTest, PlayWhileSoundingRestartsFromTheBeginningOnOneVoice) {
    auto sound = load();
    sound->play();
    long sounding = pumpUntil([&] { return sound->getPosition() >= 1; }, 60);
    sound->play();
    EXPECT_EQ(sound->getPosition(), 0);
    sounding += pumpUntil([&] { return recorder_->count(ENDED) > 0; });
    EXPECT_EQ(sounding, 160) << "60 frames of the first start, then the whole sound once";
    EXPECT_EQ(recorder_->ids(), (std::vector{STARTED, STARTED, ENDED}));
}

TEST_F(BufferedSoundTest, StopSilencesAtOnceAndFiresNothing) {
    auto sound = load();
    sound->stop(); // not sounding: nothing happens
    sound->loop(5);
    device_->pull(30);
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    auto after = device_->pull(200);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto v) { return v == 0; }))
        << "silent after stop";
    Thread::sleep(20); // a late notification would show as an event
    EXPECT_EQ(recorder_->ids(), (std::vector{STARTED}));
}

TEST_F(BufferedSoundTest, GainFollowsTheEffectsVolumeAtEachStart) {
    struct Case {
        double volume;
        bool muted;
        std::int16_t mixed;
    };
    // 10000 at full volume; 0.1 is -20 dB; 0.5 is -6.02 dB.
    const std::vector<Case> cases = {{1.0, false, 10000},
                                     {0.1, false, 1000},
                                     {0.5, false, 5000},
                                     {1.0, true, 0},
                                     {0.0, false, 0}};
    auto sound = load();
    for (const auto& c : cases) {
        SoundManager::setSoundVolume(c.volume);
        SoundManager::setMuted(c.muted);
        sound->play();
        auto mixed = device_->pull(1);
        EXPECT_NEAR(mixed[0], c.mixed, 1) << c.volume << (c.muted ? " muted" : "");
        sound->stop();
    }
}

TEST_F(BufferedSoundTest, SilentVolumeRefusesToStartAndLogsOneEntryPerAttempt) {
    auto sound = load();
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    SoundManager::setSoundVolume(0.0);
    sound->play();
    sound->loop(2);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(recorder_->ids().empty());
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
}

TEST_F(BufferedSoundTest, VolumeChangeReachesTheNextPassNotTheSoundingOne) {
    auto sound = load();
    sound->loop(2);
    auto first = device_->pull(10);
    SoundManager::setSoundVolume(0.1);
    EXPECT_EQ(device_->pull(10)[0], 10000) << "the sounding pass keeps its gain";
    // The rest of the first pass, then no more pulls until the restart: pumping on while the
    // loop event is on its way could play the whole second pass before it is looked at.
    device_->pull(80);
    recorder_->waitForCount(LOOPED, 1);
    ASSERT_EQ(recorder_->count(LOOPED), 1u);
    EXPECT_NEAR(device_->pull(1)[0], 1000, 1) << "the next pass takes the new volume";
    EXPECT_EQ(first[0], 10000);
}

TEST_F(BufferedSoundTest, LengthPositionAndTextForm) {
    auto sound = load(4410); // 100 ms
    EXPECT_EQ(sound->getLength(), 100);
    EXPECT_EQ(sound->toString(), "sounds/effects/beep.wav");
    EXPECT_EQ(sound->getSourceFile(), "sounds/effects/beep.wav");
    sound->setPosition(50);
    EXPECT_EQ(sound->getPosition(), 50);
    EXPECT_EQ(SoundEvent(ENDED, sound.get()).toString(),
              "SoundEvent (id=SOUND_ENDED, src=sounds/effects/beep.wav)");
    EXPECT_EQ(SoundEvent(0, sound.get()).toString(),
              "SoundEvent (id=UNKNOWN_EVENT, src=sounds/effects/beep.wav)");
}

TEST_F(BufferedSoundTest, PositionsBeyondEitherEndStopThere) {
    auto sound = load(4410); // 100 ms
    for (long asked : {std::numeric_limits<long>::max(), 1000L, 100L}) {
        sound->setPosition(asked);
        EXPECT_EQ(sound->getPosition(), 100) << asked;
    }
    for (long asked : {std::numeric_limits<long>::min(), -5L}) {
        sound->setPosition(asked);
        EXPECT_EQ(sound->getPosition(), 0) << asked;
    }
}

TEST_F(BufferedSoundTest, ListenersAreKeptOnceAndEmptyOnesIgnored) {
    auto sound = load();
    sound->addSoundListener(recorder_);
    sound->addSoundListener(nullptr);
    sound->processSoundEvent(SoundEvent(STARTED, sound.get()));
    EXPECT_EQ(recorder_->ids(), (std::vector{STARTED}));
    sound->removeSoundListener(recorder_);
    sound->processSoundEvent(SoundEvent(STARTED, sound.get()));
    EXPECT_EQ(recorder_->ids().size(), 1u);
}

TEST_F(BufferedSoundTest, ConstructionFailsForMissingAndDamagedFiles) {
    writeFile("sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_THROW(BufferedSound("sounds/none.wav"), std::runtime_error);
    EXPECT_THROW(BufferedSound("sounds/broken.wav"), std::runtime_error);
}

} // namespace
} // namespace quarn
