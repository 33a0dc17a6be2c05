/*
 * Caches effects by path and holds the volumes and the mute flag as atomics that need no lock.
 * soundsMutex covers finding, adding and taking out cache entries, while loading or closing an
 * effect runs after it is released. Playing by path goes through loadManagedSound, so an effect
 * not yet cached is loaded on first use.
 */
#include "sfx/SoundManager.h"

#include "platform/AudioDevice.h"
#include "sfx/BufferedSound.h"
#include "util/Debugger.h"

#include <algorithm>

namespace quarn {

SoundManager::Entries::iterator SoundManager::findLocked(const std::string& path) {
    return std::find_if(sounds.begin(), sounds.end(),
                        [&path](const auto& entry) { return entry->file == path; });
}

std::shared_ptr<SoundManager::SoundMap> SoundManager::getManagedSound(const std::string& path) {
    std::lock_guard lock(soundsMutex);
    const auto found = findLocked(path);
    return found == sounds.end() ? nullptr : *found;
}

std::shared_ptr<BufferedSound> SoundManager::loadManagedSound(const std::string& path) {
    if (auto entry = getManagedSound(path)) {
        return entry->sound;
    }
    // Loaded outside the lock, so that one slow file does not hold up every other sound.
    auto sound = loadSound(path);
    if (!sound) {
        return nullptr;
    }
    std::shared_ptr<BufferedSound> earlier;
    {
        std::lock_guard lock(soundsMutex);
        // Looked up a second time because the lock was free during loading; without this, two
        // threads asking for the same path could both add an entry.
        const auto found = findLocked(path);
        if (found == sounds.end()) {
            sounds.push_back(std::make_shared<SoundMap>(SoundMap{sound, path}));
            return sound;
        }
        earlier = (*found)->sound;
    }
    // Another thread loaded the same path meanwhile: its entry is the managed one.
    sound->close();
    return earlier;
}

bool SoundManager::unloadManagedSound(const std::string& path) {
    std::shared_ptr<SoundMap> entry;
    {
        // Found and taken out in one step, so that of two callers only one unloads it.
        std::lock_guard lock(soundsMutex);
        const auto found = findLocked(path);
        if (found == sounds.end()) {
            return false;
        }
        // The copied pointer keeps the entry alive after the erase, so that its sound can be
        // closed once the lock is released.
        entry = *found;
        sounds.erase(found);
    }
    if (entry->sound) {
        entry->sound->close();
    }
    entry->sound.reset();
    return true;
}

std::shared_ptr<BufferedSound> SoundManager::loadSound(const std::string& path) {
    try {
        return std::make_shared<BufferedSound>(path);
    } catch (const std::exception& e) {
        // A failed constructor ends here as an empty pointer, so callers test the result instead
        // of catching.
        Debugger::println("SoundManager.loadSound: Can't read input file " + path, Debugger::DEBUG);
        Debugger::printStackTrace(e, Debugger::FLOOD);
    }
    return nullptr;
}

void SoundManager::saveSound(const std::shared_ptr<BufferedSound>& /*sound*/,
                             const std::string& /*path*/) {}

bool SoundManager::isManagedSoundPlaying(const std::string& path) {
    auto entry = getManagedSound(path);
    return entry && entry->sound && entry->sound->isPlaying();
}

void SoundManager::playManagedSound(const std::string& path) {
    auto sound = loadManagedSound(path);
    if (sound) {
        Debugger::println("SoundManager.playManagedSound plays " + path, Debugger::DEBUG);
        sound->play();
    } else {
        Debugger::println("SoundManager.playManagedSound failed to play " + path, Debugger::DEBUG);
    }
}

double SoundManager::getSoundVolume() {
    // Muting leaves the stored volume alone: with 0.5 stored this gives 0.0 while muted and 0.5
    // again afterwards.
    return muted ? 0.0 : soundVolume.load();
}

double SoundManager::getMusicVolume() {
    return muted ? 0.0 : musicVolume.load();
}

bool SoundManager::isMuted() {
    return muted;
}

void SoundManager::setSoundVolume(double volume) {
    // A request of 1.7 is stored as 1.0 and one of -0.2 as 0.0.
    soundVolume = std::clamp(volume, 0.0, 1.0);
}

void SoundManager::setMusicVolume(double volume) {
    musicVolume = std::clamp(volume, 0.0, 1.0);
}

void SoundManager::setMuted(bool flag) {
    muted = flag;
}

std::shared_ptr<AudioDevice> SoundManager::getAudioDevice() {
    // Shared by all calls, so the message appears once per process. The device is returned either
    // way, and callers carry on without output.
    static std::once_flag reported;
    auto device = AudioDevice::get();
    if (!device->hasOutput()) {
        std::call_once(reported, [&] {
            Debugger::println("SoundManager: " + device->status() +
                                  "; the game plays without sound",
                              Debugger::ERROR);
        });
    }
    return device;
}

} // namespace quarn
