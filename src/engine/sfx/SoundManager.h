#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

class AudioDevice;
class BufferedSound;

// The process-wide owner of the effects cache, the effects and music volumes and the mute flag.
// Game code names an effect by its path; the cache key is the path exactly as given.
class SoundManager {
public:
    // A cache entry: the effect (cleared when unloaded) and the path it was loaded by.
    struct SoundMap {
        std::shared_ptr<BufferedSound> sound;
        std::string file;
    };

    // The four interface sounds, filled once by the application before any widget is shown;
    // a slot whose file failed to load stays empty, so users test it before playing.
    static inline std::shared_ptr<BufferedSound> DEFAULT_CLICK_SOUND;
    static inline std::shared_ptr<BufferedSound> DEFAULT_CHECK_SOUND;
    static inline std::shared_ptr<BufferedSound> DEFAULT_TYPED_SOUND;
    static inline std::shared_ptr<BufferedSound> DEFAULT_TAB_SOUND;

    SoundManager() = delete;

    // The cached effect, or a newly loaded one that is then cached; none on failure (nothing
    // cached, so the next call tries the file again).
    static std::shared_ptr<BufferedSound> loadManagedSound(const std::string& path);
    static bool unloadManagedSound(const std::string& path);
    static std::shared_ptr<SoundMap> getManagedSound(const std::string& path);
    // Loads without caching; logs and gives none on failure.
    static std::shared_ptr<BufferedSound> loadSound(const std::string& path);
    static void saveSound(const std::shared_ptr<BufferedSound>& sound, const std::string& path);
    // Never loads.
    static bool isManagedSoundPlaying(const std::string& path);
    static void playManagedSound(const std::string& path);

    // 0 while muted, else the stored volume (0..1).
    static double getSoundVolume();
    static double getMusicVolume();
    static bool isMuted();
    // Clamped to 0..1.
    static void setSoundVolume(double volume);
    static void setMusicVolume(double volume);
    static void setMuted(bool muted);

    // The process audio device; the first call logs once when the game has no sound output.
    static std::shared_ptr<AudioDevice> getAudioDevice();

private:
    using Entries = std::vector<std::shared_ptr<SoundMap>>;
    // The entry of the path, or the end of `sounds`; soundsMutex must be held.
    static Entries::iterator findLocked(const std::string& path);

    static inline std::atomic<double> soundVolume{0.5};
    static inline std::atomic<double> musicVolume{0.5};
    static inline std::atomic<bool> muted{false};
    static inline std::mutex soundsMutex;
    static inline Entries sounds;
};

} // namespace quarn
