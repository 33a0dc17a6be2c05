#pragma once

#include "platform/AudioDevice.h"
#include "platform/Thread.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavTestFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace quarn::test {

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
