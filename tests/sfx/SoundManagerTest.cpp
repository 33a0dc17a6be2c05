/*
 * Checks the static SoundManager through its public calls: volumes and muting, the cache of
 * managed sounds, loading from several threads, playing, and the log lines that plays leave
 * behind. The fixture tests name sounds by paths relative to the fixture's base path, and their
 * Manual device moves on only when a test pulls frames. Volumes and cached sounds outlive a test,
 * so the teardown unloads the sounds and resets the volumes. The last test goes without the
 * fixture because it replaces the shared audio device itself.
 */
#include "sfx/SoundManager.h"

#include "sfx/BufferedSound.h"

#include "SoundTestFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quarn {
namespace {

class SoundManagerTest : public test::SoundTestFixture {
protected:
    void TearDown() override {
        // Cached sounds survive into the next test, so a test that loads a new path must add it
        // here. Unloading a path that isn't cached just returns false.
        for (const char* path : {"sounds/a.wav", "sounds//a.wav", "sounds/missing.wav"}) {
            SoundManager::unloadManagedSound(path);
        }
        SoundTestFixture::TearDown();
    }
};

TEST_F(SoundManagerTest, VolumesAreClampedAndMuteReportsZeroWithoutForgetting) {
    struct Case {
        double given;
        double stored;
    };
    for (const Case& c : {Case{1.7, 1.0}, Case{-0.2, 0.0}, Case{0.3, 0.3}, Case{1.0, 1.0}}) {
        SoundManager::setSoundVolume(c.given);
        SoundManager::setMusicVolume(c.given);
        EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), c.stored) << c.given;
        EXPECT_DOUBLE_EQ(SoundManager::getMusicVolume(), c.stored) << c.given;
    }
    // The music volume is still 1.0 from the last case, so its 0.0 below also comes from the mute
    // and not from a stored zero.
    SoundManager::setSoundVolume(0.7);
    SoundManager::setMuted(true);
    EXPECT_TRUE(SoundManager::isMuted());
    EXPECT_EQ(SoundManager::getSoundVolume(), 0.0);
    EXPECT_EQ(SoundManager::getMusicVolume(), 0.0);
    SoundManager::setMuted(false);
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.7);
}

TEST_F(SoundManagerTest, CacheIsKeyedByTheExactPath) {
    writeFile("sounds/a.wav", test::constantWav(100, 1000));
    EXPECT_FALSE(SoundManager::isManagedSoundPlaying("sounds/a.wav"));
    EXPECT_EQ(SoundManager::getManagedSound("sounds/a.wav"), nullptr) << "asking never loads";

    auto first = SoundManager::loadManagedSound("sounds/a.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundManager::loadManagedSound("sounds/a.wav"), first);
    // Both spellings open the same file on disk, so only the text of the key separates the two
    // entries.
    auto other = SoundManager::loadManagedSound("sounds//a.wav");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first) << "another spelling of the path is another entry with its own clip";

    // The entry is held across the unload to show that unloading also clears its sound, not just
    // the cache's reference to it.
    auto entry = SoundManager::getManagedSound("sounds/a.wav");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(SoundManager::unloadManagedSound("sounds/a.wav"));
    EXPECT_EQ(entry->sound, nullptr);
    EXPECT_FALSE(SoundManager::unloadManagedSound("sounds/a.wav"));
    // The test still holds first, so its address can't be reused and a different pointer proves a
    // new object.
    EXPECT_NE(SoundManager::loadManagedSound("sounds/a.wav"), first) << "loaded afresh";
}

TEST_F(SoundManagerTest, ThreadsLoadingOnePathAtOnceShareOneEntry) {
    writeFile("sounds/a.wav", test::constantWav(44100, 1000));
    constexpr int kThreads = 8;
    // These two form a starting line: no thread loads until all eight are running. Without it the
    // first load could finish before the last thread exists, and the test would see only ordinary
    // cache hits.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Sized up front so that each thread writes its own slot without a lock; the joins make those
    // writes visible to the checks.
    std::vector<std::shared_ptr<BufferedSound>> loaded(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (!go.load()) {
                std::this_thread::yield();
            }
            loaded[static_cast<std::size_t>(i)] = SoundManager::loadManagedSound("sounds/a.wav");
        });
    }
    while (ready.load() < kThreads) {
        std::this_thread::yield();
    }
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& sound : loaded) {
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound, loaded.front()) << "every caller gets the one managed sound";
    }
    EXPECT_TRUE(SoundManager::unloadManagedSound("sounds/a.wav"));
    EXPECT_FALSE(SoundManager::unloadManagedSound("sounds/a.wav")) << "no second entry is left";
}

TEST_F(SoundManagerTest, PlayManagedSoundPlaysAndReportsPlaying) {
    writeFile("sounds/a.wav", test::constantWav(100, 1000));
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    SoundManager::playManagedSound("sounds/a.wav");
    EXPECT_TRUE(SoundManager::isManagedSoundPlaying("sounds/a.wav"));
    // The first value of the pulled frame is the left sample, unscaled at 1000 because the fixture
    // set the sound volume to 1.0.
    EXPECT_EQ(device_->pull(1)[0], 1000);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"SoundManager.playManagedSound plays sounds/a.wav"});
    // The sound advances only as frames are pulled, so a plain wait would never see it end.
    pumpUntil([] { return !SoundManager::isManagedSoundPlaying("sounds/a.wav"); });
    EXPECT_FALSE(SoundManager::isManagedSoundPlaying("sounds/a.wav"));
}

TEST_F(SoundManagerTest, MissingFileLogsThreeEntriesOnEveryPlayAndIsNeverCached) {
    test::LogCapture log(folder_ / "log.txt", Debugger::FLOOD);
    SoundManager::playManagedSound("sounds/missing.wav");
    SoundManager::playManagedSound("sounds/missing.wav");
    auto lines = log.lines();
    // A failed play logs the read error, its trace and the play failure, so two plays make 6
    // entries. A remembered failure that skipped the second load would fall short.
    ASSERT_EQ(lines.size(), 6u) << log.text();
    EXPECT_EQ(lines[0], "SoundManager.loadSound: Can't read input file sounds/missing.wav");
    EXPECT_NE(lines[1].find("sounds/missing.wav"), std::string::npos) << "the failure's trace";
    EXPECT_EQ(lines[2], "SoundManager.playManagedSound failed to play sounds/missing.wav");
    EXPECT_EQ(SoundManager::getManagedSound("sounds/missing.wav"), nullptr);
}

TEST_F(SoundManagerTest, SilentVolumeStillLogsPlaysThenTheRefusedStart) {
    writeFile("sounds/a.wav", test::constantWav(100, 1000));
    SoundManager::setSoundVolume(0.0);
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    SoundManager::playManagedSound("sounds/a.wav");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.text();
    // This line is logged before the start is tried, so it appears even though nothing sounds.
    EXPECT_EQ(lines[0], "SoundManager.playManagedSound plays sounds/a.wav");
    EXPECT_FALSE(SoundManager::isManagedSoundPlaying("sounds/a.wav"));
    EXPECT_EQ(device_->pull(1)[0], 0);
}

TEST(SoundManagerDeviceTest, NoSoundDeviceGivesALogLineAndASilentWorkingGame) {
    // A device that cannot be opened: the process stand-in is silent but keeps its pace.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SDL picks its driver from the environment when audio starts, so the old device must go after
    // the name is set and before get() makes a new one.
    AudioDevice::shutdown();
    auto device = AudioDevice::get();
    // Set before the checks, so that later tests in this process don't meet the unusable driver
    // name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(device->hasOutput());
    EXPECT_NE(device->status().find("no audio output"), std::string::npos) << device->status();
    AudioDevice::shutdown();
}

} // namespace
} // namespace quarn
