/*
 * Tests clips and the device that mixes them. With the manual backend the mix advances when a test
 * calls pull(), so positions and samples can be checked exactly, while the last test lets the SDL
 * backend pull by itself. Clips opened through openClip() report to one LineRecorder per test,
 * whose list shows the order of open, start, stop and close.
 */
#include "platform/Clip.h"
#include "platform/AudioDevice.h"

#include "support/WavTestFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

namespace quarn {
namespace {

// Records the notifications a line sends, so a test can wait for them.
class LineRecorder : public LineListener {
public:
    void update(const LineEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event.type);
        changed_.notify_all();
    }
    std::vector<LineEvent::Type> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // Waits at most five seconds. On a timeout the shorter list is returned, so the caller's
        // comparison fails with the events seen and the test does not hang.
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return events_.size() >= count; });
        return events_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<LineEvent::Type> events_;
};

using Type = LineEvent::Type;

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = AudioDevice::install(AudioDevice::Backend::Manual); }
    void TearDown() override { AudioDevice::shutdown(); }

    std::shared_ptr<Clip> openClip(int frames, std::int16_t value) {
        auto clip = device_->getClip();
        // The listener is added before open(), or the Open event would be missed.
        clip->addLineListener(recorder_);
        clip->open(test::constantWav(frames, value));
        return clip;
    }

    std::shared_ptr<AudioDevice> device_;
    std::shared_ptr<LineRecorder> recorder_ = std::make_shared<LineRecorder>();
};

TEST_F(ClipTest, PlaysToItsEndThenStopsRewoundAndNotifies) {
    auto clip = openClip(100, 1000);
    EXPECT_EQ(clip->getFrameLength(), 100);
    // Whole microseconds: 100 frames at 44100 per second last 2267.57, which the integer division
    // cuts to 2267.
    EXPECT_EQ(clip->getMicrosecondLength(), 100 * 1000000LL / 44100);
    clip->start();
    EXPECT_TRUE(clip->isActive());

    // A frame has a left and a right sample, so 60 frames fill the indexes 0 to 119.
    auto mixed = device_->pull(60);
    EXPECT_EQ(mixed[0], 1000);
    EXPECT_EQ(mixed[119], 1000);
    EXPECT_EQ(clip->getFramePosition(), 60);

    // 40 of the 100 frames are left. They fill 80 samples, the last at index 79, and silence
    // follows from index 80.
    mixed = device_->pull(60);
    EXPECT_EQ(mixed[79], 1000);
    EXPECT_EQ(mixed[80], 0) << "nothing after the end of the clip";
    EXPECT_FALSE(clip->isActive());
    EXPECT_EQ(clip->getMicrosecondPosition(), 0);
    EXPECT_EQ(recorder_->waitFor(3), (std::vector{Type::Open, Type::Start, Type::Stop}));
}

TEST_F(ClipTest, StopKeepsThePositionAndCloseEndsTheClip) {
    auto clip = openClip(100, 1000);
    clip->start();
    device_->pull(30);
    clip->stop();
    // The second stop must change nothing and send nothing: the list below has one Stop. The start
    // after close() is likewise without an event.
    clip->stop();
    EXPECT_EQ(clip->getFramePosition(), 30);
    EXPECT_EQ(device_->pull(10)[0], 0) << "a stopped clip is not mixed";
    clip->close();
    clip->start();
    EXPECT_FALSE(clip->isActive());
    EXPECT_EQ(recorder_->waitFor(4),
              (std::vector{Type::Open, Type::Start, Type::Stop, Type::Close}));
}

TEST_F(ClipTest, GainScalesTheMixAndRefusesValuesOutsideItsRange) {
    auto clip = openClip(100, 10000);
    clip->setMasterGain(-20.0f);
    clip->start();
    // A gain of -20 decibels is a factor of 10^(-20/20) = 0.1, so 10000 becomes 1000.
    EXPECT_EQ(device_->pull(1)[0], 1000);
    for (float refused : {-std::numeric_limits<float>::infinity(), -80.5f, 7.0f}) {
        EXPECT_THROW(clip->setMasterGain(refused), std::invalid_argument) << refused;
    }
    EXPECT_FLOAT_EQ(clip->getMasterGain(), -20.0f);
}

TEST_F(ClipTest, TwoClipsAreSummedAndClampedToSixteenBits) {
    auto first = openClip(10, 30000);
    auto second = openClip(10, 10000);
    first->start();
    second->start();
    // 30000 + 10000 = 40000 is more than a signed 16-bit sample can hold, so it is held at 32767
    // and must not wrap round to a negative value.
    EXPECT_EQ(device_->pull(1)[0], 32767);
}

TEST_F(ClipTest, AFileWithAnEmptyDataChunkOpensAsAnEmptyClip) {
    // Made by sox: sixteen-bit mono trimmed to nothing, and the same header written by hand.
    std::ifstream in(std::string(QUARN_TEST_DATA) + "/sounds/empty-data.wav", std::ios::binary);
    const std::vector<std::uint8_t> fromSox{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(fromSox.size(), 44U);
    for (const auto& bytes : {fromSox, test::wavBytes({}, 44100, 2, 16)}) {
        auto clip = device_->getClip();
        clip->addLineListener(recorder_);
        ASSERT_NO_THROW(clip->open(bytes));
        EXPECT_TRUE(clip->isOpen());
        EXPECT_EQ(clip->getFrameLength(), 0);
        clip->start();
        // Four frames of two samples each give the eight zeros.
        EXPECT_EQ(device_->pull(4), std::vector<std::int16_t>(8, 0)) << "nothing to mix";
        clip->close();
        EXPECT_FALSE(clip->isOpen());
    }
}

TEST_F(ClipTest, AChunkThatClaimsMoreThanTheFileHoldsIsReadForWhatItHolds) {
    // A damaged size in the data chunk's header (bytes 40 to 43), as the fuzzer found: the
    // decoder asked for that much memory before reading.
    // The decoder also reads a file that begins with "WAVE", without the RIFF header before it.
    for (const bool riff : {true, false}) {
        for (std::uint32_t claimed : {0xbd0000a0u, 0xffffffffu, 401u}) {
            SCOPED_TRACE(std::to_string(claimed) + (riff ? "" : ", no RIFF header"));
            auto bytes = test::constantWav(100, 1000);
            for (int i = 0; i < 4; ++i) {
                // Writes the size with its lowest byte first, as RIFF files store numbers: 401 is
                // 0x191 and becomes 91 01 00 00.
                bytes[40 + std::size_t(i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
            }
            if (!riff) {
                // Drops the four letters RIFF and the four size bytes after them. This has to
                // follow the loop above, because it moves the data size from byte 40 to byte 32.
                bytes.erase(bytes.begin(), bytes.begin() + 8);
            }
            auto clip = device_->getClip();
            ASSERT_NO_THROW(clip->open(bytes));
            EXPECT_EQ(clip->getFrameLength(), 100);
        }
    }
}

TEST_F(ClipTest, RefusesDataThatIsNoSoundFile) {
    auto clip = device_->getClip();
    EXPECT_THROW(clip->open({'n', 'o', 'p', 'e'}), std::runtime_error);
    EXPECT_THROW(clip->open({}), std::runtime_error);
    EXPECT_FALSE(clip->isOpen());
}

TEST(AudioDeviceTest, OpensWithTheDummyDriverAndSilentFallbackKeepsPacing) {
    // CTest runs with SDL_AUDIODRIVER=dummy; either way the device must come up usable.
    auto device = AudioDevice::install(AudioDevice::Backend::Sdl);
    EXPECT_FALSE(device->status().empty());
    auto clip = device->getClip();
    // 441 frames last 10 milliseconds, far less than the deadline, so a clip still active after
    // five seconds means that nothing pulls the mix.
    clip->open(test::constantWav(441, 1000));
    clip->start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (clip->isActive() && std::chrono::steady_clock::now() < deadline) {
        Thread::sleep(2);
    }
    EXPECT_FALSE(clip->isActive()) << "the device pulls the mix by itself: " << device->status();
    // This test has no fixture, so it shuts the device down itself, as ClipTest does in
    // TearDown().
    AudioDevice::shutdown();
}

} // namespace
} // namespace quarn
