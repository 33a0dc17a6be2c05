#include "sfx/SoundStream.h"

#include "platform/PcmLine.h"
#include "sfx/SoundEvent.h"

#include "SoundTestFixture.h"
#include "support/SoundEventRecorder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn {
namespace {

constexpr int STARTED = SoundEvent::SOUND_STARTED;
constexpr int STOPPED = SoundEvent::SOUND_STOPPED;

// A stream whose opening (first or again) waits at a gate the test opens, so that a request can
// be made exactly while the thread opens. Its play cycle writes more than the line holds, so
// each cycle waits on the line as a real decoder's writes do.
class GatedStream : public SoundStream {
public:
    GatedStream() : SoundStream("sounds/gated.raw", "GatedStream", "gated") {}
    ~GatedStream() override { shutdown(); }

    // Waits until the thread stands at the gate (at most 10 s).
    bool waitAtGate() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return waiting_; });
    }
    void openGate() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void closeGate() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

protected:
    std::optional<AudioFormat> openStream() override {
        pass();
        AudioFormat format;
        format.encoding = AudioFormat::Encoding::PcmSigned;
        format.sampleRate = 8000;
        format.sampleBits = 16;
        format.channels = 1;
        format.bigEndian = false;
        return format;
    }
    bool reopen() override {
        pass();
        return true;
    }
    void playCycle() override {
        // Half a second: twice the line's buffer.
        std::vector<std::uint8_t> silence(8000, 0);
        line_->write(silence.data(), static_cast<int>(silence.size()));
    }
    void releaseInput() override {}

private:
    void pass() {
        std::unique_lock lock(mutex_);
        waiting_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        waiting_ = false;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool open_ = false;
};

class SoundStreamTest : public test::SoundTestFixture {
protected:
    void SetUp() override {
        SoundTestFixture::SetUp();
        device_ = AudioDevice::install(AudioDevice::Backend::Null, 50.0);
        stream_ = std::make_unique<GatedStream>();
        stream_->addSoundListener(recorder_);
    }
    void TearDown() override {
        if (stream_) {
            stream_->openGate();
            stream_->close();
        }
        stream_.reset();
        SoundTestFixture::TearDown();
    }

    bool waitForState(int state, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (stream_->getState() != state && std::chrono::steady_clock::now() < deadline) {
            Thread::sleep(1);
        }
        return stream_->getState() == state;
    }

    // Brings the stream to STOPPED with its thread alive, the gate closed behind the first open.
    void playThenStop() {
        stream_->loop(0);
        ASSERT_TRUE(stream_->waitAtGate());
        stream_->openGate();
        ASSERT_TRUE(waitForState(SoundStream::PLAYING, std::chrono::seconds(10)));
        stream_->closeGate();
        stream_->stop();
        ASSERT_EQ(recorder_->waitForLast(STOPPED), (std::vector{STARTED, STOPPED}));
        ASSERT_EQ(stream_->getState(), SoundStream::STOPPED);
    }

    std::unique_ptr<GatedStream> stream_;
    std::shared_ptr<test::SoundEventRecorder> recorder_ =
        std::make_shared<test::SoundEventRecorder>();
};

// A close that arrives while the thread opens (at its start or at a restart) is what the thread
// acts on once the opening is done, however the opening went.
TEST_F(SoundStreamTest, CloseWhileTheThreadOpensEndsTheStream) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "while reopening after a stop" : "while opening");
        recorder_ = std::make_shared<test::SoundEventRecorder>();
        stream_ = std::make_unique<GatedStream>();
        stream_->addSoundListener(recorder_);
        if (restart) {
            playThenStop();
            stream_->loop(0);
        } else {
            stream_->loop(0);
        }
        ASSERT_TRUE(stream_->waitAtGate());
        stream_->close();
        stream_->openGate();
        EXPECT_TRUE(waitForState(SoundStream::CLOSED, std::chrono::milliseconds(2000)))
            << "state " << stream_->getState();
        EXPECT_FALSE(stream_->isPlaying());
        EXPECT_EQ(recorder_->count(STARTED), restart ? 1u : 0u) << "a closed stream never starts";
    }
}

// Destroying the stream while its thread opens returns within the close deadline.
TEST_F(SoundStreamTest, DestroyingTheStreamWhileItOpensReturnsPromptly) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "while reopening after a stop" : "while opening");
        recorder_ = std::make_shared<test::SoundEventRecorder>();
        stream_ = std::make_unique<GatedStream>();
        stream_->addSoundListener(recorder_);
        if (restart) {
            playThenStop();
        }
        stream_->loop(0);
        ASSERT_TRUE(stream_->waitAtGate());
        GatedStream* raw = stream_.get();
        std::promise<void> gone;
        auto destroyed = gone.get_future();
        std::thread destroyer([&] {
            stream_.reset();
            gone.set_value();
        });
        // The destructor has asked for the close once the state says so; then the gate opens.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (raw->getState() != SoundStream::CLOSE &&
               std::chrono::steady_clock::now() < deadline) {
            Thread::sleep(1);
        }
        raw->openGate();
        const bool prompt = destroyed.wait_for(std::chrono::milliseconds(static_cast<int>(
                                SoundStream::CLOSE_DELAY))) == std::future_status::ready;
        EXPECT_TRUE(prompt);
        if (!prompt) {
            raw->close(); // lets a stuck destructor finish so that the test can go on
        }
        destroyer.join();
    }
}

} // namespace
} // namespace quarn
