/*
 * Tests MIDI playback without real time or sound hardware, and the bytes of written MIDI files.
 * The fixture installs a manual audio device, and the test pulls the mix itself until the meta
 * listener sets ended_; the frames rendered by then measure the playing time. The synthesizer is
 * opened first, then the sequencer, and only then is a sequence set and started. The last two
 * tests work without the fixture.
 */
#include "platform/MidiSynth.h"

#include "platform/AudioDevice.h"
#include "platform/MidiFileWriter.h"
#include "platform/MidiSequence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace quarn {
namespace {

// Sixteen ticks at four per quarter note: four beats, with one note held all along.
MidiSequence fourBeats(int beatsPerMinute) {
    MidiSequence sequence(4);
    auto& track = sequence.createTrack();
    // The tempo event holds microseconds per quarter note in three bytes, high byte first: 60
    // beats per minute give 1000000, or 0F 42 40. The rate must not be zero, and below 4 the value
    // would no longer fit.
    int micros = 60000000 / beatsPerMinute;
    track.add(MidiSequence::metaMessage(0, 0x51,
                                        {static_cast<std::uint8_t>(micros >> 16),
                                         static_cast<std::uint8_t>(micros >> 8),
                                         static_cast<std::uint8_t>(micros)}));
    track.add(MidiSequence::shortMessage(0, 0xC0, 0, 0, 100));
    track.add(MidiSequence::shortMessage(0, 0x90, 0, 60, 100));
    // Tick 16 at 4 ticks per quarter is four beats: 1 second at 240 beats per minute, 4 seconds at
    // 60.
    track.add(MidiSequence::shortMessage(16, 0x80, 0, 60, 0));
    return sequence;
}

class MidiSynthTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = AudioDevice::install(AudioDevice::Backend::Manual); }
    // The synthesizer plays through the device, so it is closed before the device is shut down.
    void TearDown() override {
        synth_.close();
        AudioDevice::shutdown();
    }

    // Pulls the mix until the sequence reports its end; the frames the synthesizer rendered in
    // the meantime are the time it took (the sequencer keeps time with the rendered samples).
    long long framesUntilTheEnd() {
        // Cleared so that the end of an earlier run does not stop this one at once.
        ended_ = false;
        long long before = device_->lineFramesWritten();
        // A wall-clock limit, so a sequence that never ends fails the test instead of hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended_ && std::chrono::steady_clock::now() < deadline) {
            auto mixed = device_->pull(256);
            for (auto sample : mixed) {
                // Stays true once set, across all runs of a test.
                sounded_ = sounded_ || sample != 0;
            }
        }
        EXPECT_TRUE(ended_) << "the sequence reports its end";
        return device_->lineFramesWritten() - before;
    }

    std::shared_ptr<AudioDevice> device_;
    MidiSynth synth_;
    std::atomic<bool> ended_{false};
    bool sounded_ = false;
};

TEST_F(MidiSynthTest, SequencerHonoursTheTempoAndReportsTheEndOfTrack) {
    ASSERT_TRUE(synth_.openSynthesizer());
    ASSERT_TRUE(synth_.hasDefaultSoundbank()) << MidiSynth::getDefaultSoundbank();
    ASSERT_TRUE(synth_.openSequencer());
    synth_.setMetaListener([this](int type) {
        if (type == MidiSynth::END_OF_TRACK) {
            ended_ = true;
        }
    });
    struct Case {
        int tempo;
        double seconds;
    };
    for (const Case& c : {Case{240, 1.0}, Case{60, 4.0}}) {
        synth_.setSequence(fourBeats(c.tempo));
        synth_.start();
        long long frames = framesUntilTheEnd();
        // The tolerance of 0.15 seconds is 6615 frames.
        EXPECT_NEAR(static_cast<double>(frames) / 44100.0, c.seconds, 0.15) << c.tempo << " bpm";
    }
    EXPECT_TRUE(sounded_) << "the note was heard in the mix";

    // Rewound and started again, the same sequence plays from its start.
    synth_.setMicrosecondPosition(0);
    synth_.start();
    // The last sequence set was the one at 60 beats per minute, hence 4 seconds again.
    EXPECT_NEAR(static_cast<double>(framesUntilTheEnd()) / 44100.0, 4.0, 0.15);
}

TEST_F(MidiSynthTest, ReplacesItsSoundBankAndRefusesFilesThatAreNone) {
    ASSERT_TRUE(synth_.openSynthesizer());
    synth_.unloadDefaultSoundbank();
    EXPECT_FALSE(synth_.hasDefaultSoundbank());
    EXPECT_FALSE(synth_.loadSoundbank("/no/such/bank.sf2"));
    // A file that exists but holds no sound bank, unlike the missing one above.
    EXPECT_FALSE(synth_.loadSoundbank("/etc/hostname"));
    EXPECT_TRUE(synth_.loadSoundbank(MidiSynth::getDefaultSoundbank()));
}

TEST(MidiSynthOutputTest, NoAudioOutputMeansNoSynthesizer) {
    // SDL reads this variable when audio starts, so it is set before the old device is dropped and
    // get() makes a new one.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioDevice::shutdown();
    auto device = AudioDevice::get();
    // Put back before the assertions, so a failure here does not leave later tests with a driver
    // that cannot open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_FALSE(device->hasOutput());
    MidiSynth synth;
    EXPECT_FALSE(synth.openSynthesizer());
    EXPECT_FALSE(synth.openSequencer());
    AudioDevice::shutdown();
}

TEST(MidiFileWriterTest, WritesVariableLengthDeltasAndRefusesTypesThatCannotHoldTheSequence) {
    MidiSequence sequence(96);
    auto& track = sequence.createTrack();
    track.add(MidiSequence::shortMessage(200, 0x90, 3, 60, 90));
    track.add(MidiSequence::shortMessage(0, 0xB0, 3, 7, 100)); // inserted before by its tick
    track.add(MidiSequence::shortMessage(200 + 0x4000, 0x80, 3, 60, 0));
    auto bytes = MidiFileWriter::write(sequence, 0);
    // Deltas carry seven bits per byte, with the high bit set on all but the last: 200 is 1 * 128
    // + 72, so 81 48, and 16384 is the first value to need three bytes. The track length 19 is 4 +
    // 5 + 6 + 4, including an end-of-track event that the test did not add.
    std::vector<std::uint8_t> expected = {'M',  'T',  'h',  'd',  0,    0,    0,   6,   0,
                                          0,    0,    1,    0,    96,   'M',  'T', 'r', 'k',
                                          0,    0,    0,    19,   0x00, 0xB3, 7,   100, // tick 0
                                          0x81, 0x48, 0x93, 60,   90,                   // delta 200
                                          0x81, 0x80, 0x00, 0x83, 60,   0, // delta 16384
                                          0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(bytes, expected);
    sequence.createTrack();
    // Type 0 holds a single track, so a second one leaves only type 1.
    EXPECT_EQ(MidiFileWriter::getMidiFileTypes(sequence), std::vector<int>{1});
    EXPECT_THROW(MidiFileWriter::write(sequence, 0), std::invalid_argument);
    // Channels end at 15 and data bytes at 127.
    EXPECT_THROW(MidiSequence::shortMessage(0, 0x90, 16, 60, 90), std::invalid_argument);
    EXPECT_THROW(MidiSequence::shortMessage(0, 0x90, 0, 128, 90), std::invalid_argument);
}

} // namespace
} // namespace quarn
