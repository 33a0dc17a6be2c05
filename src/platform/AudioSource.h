#pragma once

#include "platform/LineListener.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quarn {

class AudioMixer;

// What clips and PCM output lines share: a place in the mixer, a master-gain control in
// decibels and the line listeners that receive their notifications on the audio event thread.
class AudioSource : public std::enable_shared_from_this<AudioSource> {
public:
    // The range of the master-gain control, in decibels.
    static constexpr float MIN_GAIN = -80.0f;
    static constexpr float MAX_GAIN = 6.0206f;

    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    virtual ~AudioSource() = default;

    // A listener already registered is not added twice; an empty one is ignored.
    void addLineListener(const std::shared_ptr<LineListener>& listener);
    void removeLineListener(const std::shared_ptr<LineListener>& listener);

    // Throws std::invalid_argument for a value outside MIN_GAIN..MAX_GAIN (minus infinity and
    // NaN included); the gain then stays as it was.
    void setMasterGain(float decibels);
    float getMasterGain() const;

    bool isOpen() const;
    // True while the line plays (started and not stopped since).
    bool isActive() const;

protected:
    explicit AudioSource(std::shared_ptr<AudioMixer> mixer);

    // Adds this source's next frames, scaled by the gain, into the stereo accumulator. Called
    // by the mixer with its lock held.
    virtual void mixLocked(std::int32_t* accumulator, int frames) = 0;
    // Queues a notification for the event thread; the mixer lock is held.
    void postLocked(LineEvent::Type type, long long framePosition);
    void attachLocked();

    std::shared_ptr<AudioMixer> mixer_;
    // Guarded by the mixer's lock.
    bool open_ = false;
    bool active_ = false;
    float gainDecibels_ = 0.0f;
    float gainFactor_ = 1.0f;

private:
    friend class AudioMixer;
    void deliver(const LineEvent& event);

    std::mutex listenersMutex_;
    std::vector<std::shared_ptr<LineListener>> listeners_;
};

} // namespace quarn
