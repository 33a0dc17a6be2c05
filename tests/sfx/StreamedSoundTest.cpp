/*
 * Runs StreamedSound through playing, looping, stopping, restarting, the delayed close and inputs
 * it refuses. The stream works on its own thread, so the tests follow it from outside through
 * recorded events, its state, the frames written to the device's line, and the log. Tests of the
 * close delay install a CountingClock first, so that time passes for the stream only when they
 * advance it.
 */
#include "sfx/StreamedSound.h"

#include "platform/Clock.h"
#include "sfx/SoundEvent.h"

#include "SoundTestFixture.h"
#include "support/SoundEventRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarn {
namespace {

constexpr int STARTED = SoundEvent::SOUND_STARTED;
constexpr int STOPPED = SoundEvent::SOUND_STOPPED;
constexpr int LOOPED = SoundEvent::SOUND_LOOPED;
constexpr int ENDED = SoundEvent::SOUND_ENDED;
// At 4 bytes a frame this is 120000 bytes, so a pass needs at least two reads and the last one is
// only partly filled.
constexpr int FRAMES = 30000; // more than one 65536-byte read of 16-bit stereo

class StreamedSoundTest : public test::SoundTestFixture {
protected:
    void SetUp() override {
        SoundTestFixture::SetUp();
        // Replaces the Manual device that the base SetUp has just installed, so it must come
        // second. Here no test pulls frames, and the stream still has to make progress.
        device_ = AudioDevice::install(AudioDevice::Backend::Null, 50.0);
        writeFile("sounds/stream.wav", test::constantWav(FRAMES, 1000));
    }
    void TearDown() override {
        // The stream goes first, while the device it writes to is still installed.
        stream_.reset();
        SoundTestFixture::TearDown();
    }

    void open(const std::string& path) {
        stream_ = std::make_shared<StreamedSound>(path);
        // Added before any play, so the first event can't be missed. The recorder is shared by all
        // streams a test opens, so their events add up.
        stream_->addSoundListener(recorder_);
    }

    bool waitForState(int state, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (stream_->getState() != state && std::chrono::steady_clock::now() < deadline) {
            Thread::sleep(1);
        }
        // Read once more, so that a change right at the limit still counts. A state held for less
        // than the 1 ms poll can be missed.
        return stream_->getState() == state;
    }

    // The close deadline is set in the first stopped cycle; then 2000 ms must pass in full.
    void expectCloseAfterTheFullDelay(test::CountingClock& clock) {
        // The first stopped read sets the deadline and the next compares with it, so after two
        // reads the deadline surely exists. Advancing sooner could move the deadline along with
        // the clock.
        ASSERT_TRUE(clock.waitForReads(2));
        // With a deadline set at 1000000, closing is due at 1002000: this step reaches 1001999,
        // still STOPPED, and the later 2 ms reach 1002001, just past it.
        clock.advance(1999);
        // A second read after the step means the thread has already acted on the first one, so the
        // state checked next reflects the new time.
        ASSERT_TRUE(clock.waitForReads(2));
        EXPECT_EQ(stream_->getState(), StreamedSound::STOPPED);
        clock.advance(2);
        EXPECT_TRUE(waitForState(StreamedSound::CLOSED));
    }

    std::shared_ptr<StreamedSound> stream_;
    std::shared_ptr<test::SoundEventRecorder> recorder_ =
        std::make_shared<test::SoundEventRecorder>();
};

TEST_F(StreamedSoundTest, LoopPlaysTheFileThreeTimesThenClosesAfterTheDelay) {
    test::CountingClock clock;
    open("sounds/stream.wav");
    // The device keeps a running total, so only the difference belongs to this stream.
    long long before = device_->lineFramesWritten();
    stream_->loop(3);
    // Three passes have two joins, hence two LOOPED events, and only the last pass gives ENDED.
    EXPECT_EQ(recorder_->waitForCount(ENDED, 1), (std::vector{STARTED, LOOPED, LOOPED, ENDED}));
    EXPECT_EQ(device_->lineFramesWritten() - before, 3LL * FRAMES);
    // After ENDED the stream waits in STOPPED for its deadline and still counts as playing until
    // it is CLOSED.
    EXPECT_TRUE(stream_->isPlaying());
    expectCloseAfterTheFullDelay(clock);
    EXPECT_FALSE(stream_->isPlaying());
}

TEST_F(StreamedSoundTest, StopThenLoopRestartsFromTheBeginningAndWaitsTheFullDelayAgain) {
    test::CountingClock clock;
    // Long enough, at 441000 frames, for the stop to arrive in the middle of the file.
    writeFile("sounds/long.wav", test::constantWav(44100 * 10, 1000));
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    open("sounds/long.wav");
    stream_->loop(0);
    ASSERT_TRUE(waitForState(StreamedSound::PLAYING));
    Thread::sleep(20);
    stream_->stop();
    recorder_->waitForCount(STOPPED, 1);
    // Spends 1500 ms after the first stop. If the restart kept the old deadline, the 1999 ms step
    // in the helper would close the stream too early.
    clock.advance(1500);
    long long before = device_->lineFramesWritten();
    stream_->play();
    EXPECT_EQ(recorder_->waitForCount(ENDED, 1), (std::vector{STARTED, STOPPED, STARTED, ENDED}));
    EXPECT_EQ(device_->lineFramesWritten() - before, 44100LL * 10) << "the whole file again";
    expectCloseAfterTheFullDelay(clock);
    auto text = log.text();
    EXPECT_EQ(text.find("thread started"), text.rfind("thread started")) << "one thread: " << text;
}

TEST_F(StreamedSoundTest, EightBitMonoAtAnotherRateIsPlayedAsItIs) {
    writeFile("sounds/small.wav",
              test::wavBytes(std::vector<std::uint8_t>(11025, 200), 11025, 1, 8));
    open("sounds/small.wav");
    long long before = device_->lineFramesWritten();
    stream_->play();
    EXPECT_EQ(recorder_->waitForLast(ENDED), (std::vector{STARTED, ENDED}));
    // One byte per frame makes 11025 frames; converting to 44100 Hz would have written four times
    // as many.
    EXPECT_EQ(device_->lineFramesWritten() - before, 11025);
}

TEST_F(StreamedSoundTest, InputsThatCannotPlayCloseTheStreamWithATrace) {
    struct Case {
        const char* file;
        const char* trace;
    };
    writeFile("sounds/ulaw.wav",
              test::wavBytes(std::vector<std::uint8_t>(800, 0x7f), 8000, 1, 8, 7));
    writeFile("sounds/text.wav", std::vector<std::uint8_t>(64, 'x'));
    // Compressed encodings as sox writes them (-e ima-adpcm, -e ms-adpcm).
    for (const char* name : {"ima-adpcm.wav", "ms-adpcm.wav"}) {
        std::ifstream in(std::string(QUARN_TEST_DATA) + "/sounds/" + name, std::ios::binary);
        writeFile(std::string("sounds/") + name,
                  std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}});
    }
    // The first three are valid WAV files in refused encodings, the fourth isn't audio at all, and
    // the last doesn't exist.
    for (const Case& c :
         {Case{"sounds/ulaw.wav", "sounds/ulaw.wav is not PCM compatible."},
          Case{"sounds/ima-adpcm.wav", "sounds/ima-adpcm.wav is not PCM compatible."},
          Case{"sounds/ms-adpcm.wav", "sounds/ms-adpcm.wav is not PCM compatible."},
          Case{"sounds/text.wav", "could not get audio input stream"},
          Case{"sounds/none.wav", "No such file or directory"}}) {
        test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
        open(c.file);
        stream_->play();
        EXPECT_TRUE(waitForState(StreamedSound::CLOSED, std::chrono::seconds(2))) << c.file;
        EXPECT_TRUE(log.contains(c.trace)) << log.text();
        EXPECT_TRUE(recorder_->ids().empty()) << c.file;
    }
    // Even a playable file is refused at zero music volume. This comes last so that the zero can't
    // influence the cases above; the fixture resets it.
    SoundManager::setMusicVolume(0.0);
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    open("sounds/stream.wav");
    stream_->play();
    EXPECT_TRUE(waitForState(StreamedSound::CLOSED, std::chrono::seconds(2)));
    EXPECT_TRUE(log.contains("smaller than minimum value")) << log.text();
}

TEST_F(StreamedSoundTest, RequestsOutsideTheirStatesChangeNothing) {
    open("sounds/stream.wav");
    stream_->stop();
    stream_->close();
    EXPECT_EQ(stream_->getState(), StreamedSound::CLOSED);
    stream_->loop(0);
    ASSERT_TRUE(waitForState(StreamedSound::PLAYING));
    stream_->loop(1); // ignored while playing: the stream stays endless
    // Had loop(1) been accepted, the stream would have ended instead of looping on.
    recorder_->waitForCount(LOOPED, 2);
    EXPECT_EQ(recorder_->count(ENDED), 0u);
    stream_->close();
    EXPECT_TRUE(waitForState(StreamedSound::CLOSED, std::chrono::seconds(2)));
}

} // namespace
} // namespace quarn
