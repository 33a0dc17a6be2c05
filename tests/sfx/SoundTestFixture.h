#pragma once

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavTestFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>

namespace quarn::test {

// A hand-driven clock that also counts how often it is read. A stream's thread reads the clock
// only while it is stopped (first to set its close deadline, then to compare against it), so a
// test can wait until the thread has looked at the time instead of sleeping for a guess.
class CountingClock {
public:
    explicit CountingClock(std::int64_t start = 1'000'000) {
        state_->now = start;
        Clock::setSource([state = state_] {
            ++state->reads;
            return state->now.load();
        });
    }
    ~CountingClock() { Clock::reset(); }
    CountingClock(const CountingClock&) = delete;
    CountingClock& operator=(const CountingClock&) = delete;

    void advance(std::int64_t milliseconds) { state_->now += milliseconds; }

    // Waits until the clock has been read `count` more times (at most 10 s); false on time-out.
    bool waitForReads(long count) {
        const long target = state_->reads.load() + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (state_->reads.load() < target) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            Thread::sleep(1);
        }
        return true;
    }

private:
    struct State {
        std::atomic<std::int64_t> now{0};
        std::atomic<long> reads{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A base path of its own holding the sounds a test writes, an audio device the test pulls by
// hand, and the volumes back at their start values afterwards.
class SoundTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::setBasePath(folder_.path().string());
        device_ = AudioDevice::install(AudioDevice::Backend::Manual);
        SoundManager::setSoundVolume(1.0);
        SoundManager::setMusicVolume(1.0);
        SoundManager::setMuted(false);
    }
    void TearDown() override {
        SoundManager::setSoundVolume(0.5);
        SoundManager::setMusicVolume(0.5);
        SoundManager::setMuted(false);
        Debugger::setBasePath("");
        device_.reset();
        AudioDevice::shutdown();
    }

    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories((folder_.path() / name).parent_path());
        std::ofstream out(folder_.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Pulls the mix in small steps until done() holds (or 10 s pass); returns the frames whose
    // left sample was not silent.
    long pumpUntil(const std::function<bool()>& done, int step = 10) {
        long sounding = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            auto mixed = device_->pull(step);
            for (std::size_t i = 0; i < mixed.size(); i += 2) {
                sounding += mixed[i] != 0 ? 1 : 0;
            }
            Thread::yield();
        }
        return sounding;
    }

    TempDir folder_;
    std::shared_ptr<AudioDevice> device_;
};

} // namespace quarn::test
