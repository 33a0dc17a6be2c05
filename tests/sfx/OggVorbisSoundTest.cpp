#include "sfx/OggVorbisSound.h"

#include "platform/Clock.h"
#include "sfx/SoundEvent.h"

#include "SoundTestFixture.h"
#include "support/OggTestEncoder.h"
#include "support/SoundEventRecorder.h"
#include "support/ZipWriter.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::OggTestEncoder;

constexpr int STARTED = SoundEvent::SOUND_STARTED;
constexpr int STOPPED = SoundEvent::SOUND_STOPPED;
constexpr int LOOPED = SoundEvent::SOUND_LOOPED;
constexpr int ENDED = SoundEvent::SOUND_ENDED;
constexpr long FRAMES = 22050; // half a second at 44100 Hz

class OggVorbisSoundTest : public test::SoundTestFixture {
protected:
    void SetUp() override {
        SoundTestFixture::SetUp();
        // Pulled by a thread of ours fifty times faster than real time.
        device_ = AudioDevice::install(AudioDevice::Backend::Null, 50.0);
        tone_ = OggTestEncoder::encode(OggTestEncoder::tone(FRAMES, 2, 44100), 2, 44100);
        writeFile("sounds/music.ogg", tone_);
    }
    void TearDown() override {
        stream_.reset();
        SoundTestFixture::TearDown();
    }

    std::shared_ptr<OggVorbisSound> open(const std::string& path = "sounds/music.ogg") {
        stream_ = std::make_shared<OggVorbisSound>(path);
        stream_->addSoundListener(recorder_);
        return stream_;
    }

    bool waitForState(int state, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (stream_->getState() != state && std::chrono::steady_clock::now() < deadline) {
            Thread::sleep(1);
        }
        return stream_->getState() == state;
    }

    std::vector<std::uint8_t> tone_;
    std::shared_ptr<OggVorbisSound> stream_;
    std::shared_ptr<test::SoundEventRecorder> recorder_ =
        std::make_shared<test::SoundEventRecorder>();
};

TEST_F(OggVorbisSoundTest, DecodesEveryFrameTheEncoderPutIn) {
    struct Case {
        int loops;
        std::vector<int> events;
    };
    for (const Case& c : {Case{1, {STARTED, ENDED}}, Case{2, {STARTED, LOOPED, ENDED}},
                          Case{3, {STARTED, LOOPED, LOOPED, ENDED}}}) {
        recorder_ = std::make_shared<test::SoundEventRecorder>();
        open();
        long long before = device_->lineFramesWritten();
        stream_->loop(c.loops);
        EXPECT_EQ(recorder_->waitForLast(ENDED), c.events) << "loop(" << c.loops << ")";
        EXPECT_EQ(device_->lineFramesWritten() - before, FRAMES * c.loops);
        EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED);
        EXPECT_TRUE(stream_->isPlaying()) << "a stopped stream keeps its thread for a while";
    }
}

TEST_F(OggVorbisSoundTest, ClosesItsThread2000MsAfterItStopped) {
    test::CountingClock clock;
    open();
    stream_->play();
    recorder_->waitForLast(ENDED);
    // The thread sets its close deadline in its first stopped cycle and compares in the next.
    ASSERT_TRUE(clock.waitForReads(2));
    clock.advance(1999);
    ASSERT_TRUE(clock.waitForReads(2));
    EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED);
    clock.advance(2);
    EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED));
    EXPECT_FALSE(stream_->isPlaying());

    // A closed stream starts a new thread on the next request.
    stream_->play();
    EXPECT_EQ(recorder_->waitForCount(ENDED, 2), (std::vector{STARTED, ENDED, STARTED, ENDED}));
}

TEST_F(OggVorbisSoundTest, StopThenLoopRestartsTheSameThreadFromTheBeginning) {
    // A long file, so that the stop lands while it plays.
    writeFile("sounds/long.ogg",
              OggTestEncoder::encode(OggTestEncoder::tone(44100 * 20, 2, 44100), 2, 44100));
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    open("sounds/long.ogg");
    stream_->loop(0);
    ASSERT_TRUE(waitForState(OggVorbisSound::PLAYING));
    Thread::sleep(20);
    stream_->stop();
    EXPECT_EQ(recorder_->waitForLast(STOPPED), (std::vector{STARTED, STOPPED}));
    EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED);
    stream_->stop(); // ignored outside PLAYING
    EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED);

    long long before = device_->lineFramesWritten();
    stream_->loop(1);
    EXPECT_EQ(recorder_->waitForCount(ENDED, 1), (std::vector{STARTED, STOPPED, STARTED, ENDED}));
    EXPECT_EQ(device_->lineFramesWritten() - before, 44100 * 20) << "the whole file again";
    auto text = log.text();
    std::size_t starts = 0;
    for (std::size_t at = 0; (at = text.find("thread started", at)) != std::string::npos; ++at) {
        ++starts;
    }
    EXPECT_EQ(starts, 1u) << text;
}

TEST_F(OggVorbisSoundTest, EndlessLoopGoesOnUntilClosedAndClosingEndsTheThreadAtOnce) {
    for (int endless : {0, -1}) {
        recorder_ = std::make_shared<test::SoundEventRecorder>();
        open();
        stream_->loop(endless);
        recorder_->waitForLast(LOOPED);
        recorder_->waitForLast(STARTED, std::chrono::milliseconds(200)); // let it loop again
        EXPECT_GE(recorder_->count(LOOPED), 1u);
        stream_->loop(3); // ignored while playing
        stream_->close();
        EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED, std::chrono::seconds(2)));
        EXPECT_EQ(recorder_->count(ENDED), 0u) << "loop(" << endless << ") never ends by itself";
    }
}

TEST_F(OggVorbisSoundTest, MusicVolumeIsTakenAtTheStartOnly) {
    SoundManager::setMusicVolume(0.1);
    device_->startCapture(44100 * 4);
    open();
    stream_->play();
    // The half-second tone plays in a few milliseconds here, too briefly to catch its PLAYING
    // state by polling; its start event stays.
    recorder_->waitForCount(STARTED, 1);
    ASSERT_EQ(recorder_->count(STARTED), 1u);
    SoundManager::setMusicVolume(1.0);
    recorder_->waitForLast(ENDED);
    auto mixed = device_->takeCapture();
    int peak = 0;
    for (auto sample : mixed) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // The tone's amplitude is half of full scale; -20 dB makes it a tenth of that.
    EXPECT_NEAR(peak, 1638, 250);
}

TEST_F(OggVorbisSoundTest, SilentMusicVolumeClosesTheStreamWithATrace) {
    SoundManager::setMuted(true);
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    open();
    stream_->play();
    EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED));
    EXPECT_TRUE(recorder_->ids().empty());
    EXPECT_TRUE(log.contains("smaller than minimum value")) << log.text();
}

TEST_F(OggVorbisSoundTest, ATruncatedFileEndsWithItsEventAndALogLine) {
    auto file = OggTestEncoder::encode(OggTestEncoder::tone(44100 * 5, 2, 44100), 2, 44100);
    auto offsets = OggTestEncoder::pageOffsets(file);
    ASSERT_GE(offsets.size(), 5u);
    writeFile("sounds/truncated.ogg",
              std::vector<std::uint8_t>(file.begin(), file.begin() + offsets[offsets.size() - 2]));
    test::LogCapture log(folder_ / "log.txt", Debugger::ERROR);
    open("sounds/truncated.ogg");
    stream_->loop(0);
    EXPECT_EQ(recorder_->waitForLast(ENDED), (std::vector{STARTED, ENDED}));
    EXPECT_TRUE(log.contains("the music ends here")) << log.text();
}

TEST_F(OggVorbisSoundTest, ADamagedPageIsSkippedAndTheMusicPlaysOnToTheEnd) {
    constexpr long LONG_FRAMES = 44100 * 5;
    // Noise over the tone, so that the stream needs many pages.
    auto samples = OggTestEncoder::tone(LONG_FRAMES, 2, 44100);
    std::uint32_t noise = 1;
    for (float& sample : samples) {
        noise = noise * 1664525u + 1013904223u;
        sample += static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 0.4f - 0.2f;
    }
    auto file = OggTestEncoder::encode(samples, 2, 44100);
    auto offsets = OggTestEncoder::pageOffsets(file);
    ASSERT_GE(offsets.size(), 8u);
    const std::size_t middle = offsets.size() / 2;
    const long longestPage = [&] {
        long longest = 0;
        for (std::size_t k = 3; k < offsets.size(); ++k) {
            longest = std::max(longest, static_cast<long>(OggTestEncoder::granuleAt(file, k) -
                                                          OggTestEncoder::granuleAt(file, k - 1)));
        }
        return longest;
    }();
    struct Case {
        const char* what;
        std::size_t from;
        std::size_t length;
    };
    // One flipped byte inside a page's data, a run of garbage over a page's header, and a whole
    // page's worth of damage across a page boundary.
    for (const Case& c : {Case{"one byte", offsets[middle] + 200, 1},
                          Case{"a page header", offsets[middle] + 2, 20},
                          Case{"across a boundary", offsets[middle + 1] - 100, 300}}) {
        SCOPED_TRACE(c.what);
        auto damaged = file;
        for (std::size_t i = c.from; i < c.from + c.length; ++i) {
            damaged[i] ^= 0x5a;
        }
        recorder_ = std::make_shared<test::SoundEventRecorder>();
        writeFile("sounds/damaged.ogg", damaged);
        test::LogCapture log(folder_ / "log.txt", Debugger::ERROR);
        open("sounds/damaged.ogg");
        long long before = device_->lineFramesWritten();
        stream_->play();
        EXPECT_EQ(recorder_->waitForLast(ENDED), (std::vector{STARTED, ENDED}));
        const long long played = device_->lineFramesWritten() - before;
        // At most the damaged pages' frames (and the packet that spans into each) go missing.
        EXPECT_GE(played, LONG_FRAMES - 3 * longestPage) << log.text();
        EXPECT_LE(played, LONG_FRAMES);
        EXPECT_FALSE(log.contains("the music ends here")) << log.text();
    }
}

TEST_F(OggVorbisSoundTest, ASecondChainedStreamEndsPlaybackAndClosesTheStream) {
    auto chained = tone_;
    OggTestEncoder::clearEndOfStream(chained);
    auto second = OggTestEncoder::encode(OggTestEncoder::tone(FRAMES, 2, 44100), 2, 44100, 2);
    chained.insert(chained.end(), second.begin(), second.end());
    writeFile("sounds/chained.ogg", chained);
    open("sounds/chained.ogg");
    long long before = device_->lineFramesWritten();
    stream_->play();
    EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED));
    EXPECT_EQ(recorder_->ids(), (std::vector{STARTED}));
    EXPECT_LE(device_->lineFramesWritten() - before, FRAMES);
}

TEST_F(OggVorbisSoundTest, FilesThatDoNotOpen) {
    writeFile("sounds/text.ogg", std::vector<std::uint8_t>(100, 'x'));
    {
        test::CountingClock clock;
        test::LogCapture log(folder_ / "log.txt", Debugger::ERROR);
        open("sounds/text.ogg");
        stream_->play();
        ASSERT_TRUE(clock.waitForReads(2)); // the close deadline is set and looked at
        EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED) << "waits for the close deadline";
        EXPECT_TRUE(log.contains("Input does not appear to be an Ogg bitstream.")) << log.text();
        clock.advance(2001);
        EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED));
    }
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    open("sounds/none.ogg");
    stream_->play();
    EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED, std::chrono::seconds(2)))
        << "a missing file closes at once";
    EXPECT_TRUE(log.contains("No such file or directory")) << log.text();
    EXPECT_TRUE(recorder_->ids().empty());
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

TEST_F(OggVorbisSoundTest, PackedProgramPlaysMusicShippedInItsArchive) {
    std::string archive = (folder_.path() / "shipped.zip").string();
    ASSERT_TRUE(test::ZipWriter()
                    .file("sounds/shipped.ogg", std::string(tone_.begin(), tone_.end()))
                    .write(archive));
    FileManager::setApplicationArchive(archive);
    Debugger::setPacked(true);
    test::CountingClock clock;
    long long before = device_->lineFramesWritten();
    open("sounds/shipped.ogg");
    stream_->play();
    EXPECT_EQ(recorder_->waitForLast(ENDED), (std::vector{STARTED, ENDED}));
    EXPECT_EQ(device_->lineFramesWritten() - before, FRAMES);

    // Neither below the base path nor in the archive: the first read fails, the stream waits
    // for its close deadline.
    test::LogCapture log(folder_ / "log.txt", Debugger::ERROR);
    open("sounds/nowhere.ogg");
    stream_->play();
    ASSERT_TRUE(clock.waitForReads(2)); // the close deadline is set and looked at
    EXPECT_EQ(stream_->getState(), OggVorbisSound::STOPPED);
    clock.advance(2001);
    EXPECT_TRUE(waitForState(OggVorbisSound::CLOSED));
    EXPECT_TRUE(log.contains("cannot read sounds/nowhere.ogg")) << log.text();
    Debugger::setPacked(false);
    FileManager::setApplicationArchive("");
}

} // namespace
} // namespace quarn
