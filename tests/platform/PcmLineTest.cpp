#include "platform/PcmLine.h"
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace quarn {
namespace {

class PcmLineTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = AudioDevice::install(AudioDevice::Backend::Manual); }
    void TearDown() override { AudioDevice::shutdown(); }

    std::shared_ptr<AudioDevice> device_;
};

AudioFormat pcm16(int rate, int channels) {
    AudioFormat format;
    format.encoding = AudioFormat::Encoding::PcmSigned;
    format.sampleRate = rate;
    format.sampleBits = 16;
    format.channels = channels;
    format.bigEndian = false;
    return format;
}

// A writer thread writes the frames in pieces of the given size and drains the line while this
// thread pulls the mix; returns how many mixed frames carried the line's (constant) signal.
long long framesThroughTheLine(AudioDevice& device, int rate, int channels, long frames,
                               long piece) {
    constexpr std::int16_t VALUE = 8000;
    auto line = device.getLine();
    line->open(pcm16(rate, channels));
    line->start();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const std::vector<std::int16_t> samples(static_cast<std::size_t>(piece * channels), VALUE);
        for (long written = 0; written < frames; written += piece) {
            const long count = std::min(piece, frames - written);
            line->write(reinterpret_cast<const std::uint8_t*>(samples.data()),
                        static_cast<int>(count * channels * 2));
        }
        line->drain();
        done = true;
    });
    long long carried = 0;
    int quietPulls = 0;
    // After the drain returned, a few more pulls show that nothing was held back.
    while (!done || quietPulls < 4) {
        const auto mixed = device.pull(441);
        bool heard = false;
        for (std::size_t i = 0; i < mixed.size(); i += 2) {
            if (mixed[i] != 0) {
                ++carried;
                heard = true;
            }
        }
        quietPulls = done && !heard ? quietPulls + 1 : 0;
    }
    writer.join();
    line->close();
    return carried;
}

TEST(PcmLineFrames, EveryFrameOfAStreamAtAnyRateReachesTheMix) {
    struct Case {
        int rate;
        int channels;
        long frames;
        long piece;
    };
    // The mixer's own rate, its half, the rates that lost frames in the converter (48 kHz a few
    // at a time, 8 kHz a whole block at once), and pieces that do not divide the stream.
    for (const Case& c : {Case{44100, 2, 44100 * 2, 4096}, Case{22050, 2, 22050 * 2, 4096},
                          Case{48000, 2, 48000 * 4, 4096}, Case{8000, 1, 8000 * 4, 4096},
                          Case{8000, 2, 8000 * 4, 1000}, Case{48000, 1, 48000 * 2, 333},
                          Case{11025, 2, 11025 * 3, 2048}, Case{96000, 2, 96000, 8192}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) +
                     " channels, pieces of " + std::to_string(c.piece));
        const auto device = AudioDevice::install(AudioDevice::Backend::Manual);
        const long long expected = std::llround(static_cast<double>(c.frames) * 44100 / c.rate);
        const long long carried =
            framesThroughTheLine(*device, c.rate, c.channels, c.frames, c.piece);
        EXPECT_NEAR(static_cast<double>(carried), static_cast<double>(expected), 2.0);
    }
    AudioDevice::shutdown();
}

TEST_F(PcmLineTest, AFlushDropsWhatTheConverterHolds) {
    auto line = device_->getLine();
    line->open(pcm16(48000, 2));
    line->start();
    const std::vector<std::int16_t> samples(2 * 4800, 8000);
    line->write(reinterpret_cast<const std::uint8_t*>(samples.data()),
                static_cast<int>(samples.size() * 2));
    device_->pull(100);
    line->flush();
    for (std::int16_t sample : device_->pull(2000)) {
        ASSERT_EQ(sample, 0) << "a flushed line is silent";
    }
    // The line plays on after a flush with what is written next.
    line->write(reinterpret_cast<const std::uint8_t*>(samples.data()),
                static_cast<int>(samples.size() * 2));
    const auto mixed = device_->pull(2000);
    EXPECT_NEAR(mixed[2000], 8000, 50);
}

} // namespace
} // namespace quarn
