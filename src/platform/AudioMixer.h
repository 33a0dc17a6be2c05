#pragma once

#include "platform/LineListener.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quarn {

class AudioSource;

// The mixing core behind an AudioDevice: the sources it mixes, the one lock that guards their
// playback state, the queue of line notifications for the event thread and the optional capture
// of what was mixed. Sources keep the core alive, so a source that outlives its device stays
// safe to use: once the device is gone (detached) writes and drains return at once.
class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    std::mutex& lock() { return lock_; }
    // Notified after every mix and every change that may end a wait of a writer.
    std::condition_variable& changed() { return changed_; }

    // Adds the source to the mix; the lock is held.
    void attachLocked(const std::shared_ptr<AudioSource>& source);
    // Mixes the next frames of every active source into interleaved 16-bit stereo.
    void mix(std::int16_t* out, int frames);

    // Queues a notification (any thread, with or without the lock).
    void post(std::shared_ptr<AudioSource> source, const LineEvent& event);
    // Delivers queued notifications until stopEvents or an interruption of the calling thread.
    void runEvents();
    void stopEvents();

    // Ends the mix for good: waits of writers end, no backend will pull again.
    void detach();
    bool isDetachedLocked() const { return detached_; }

    void startCapture(std::size_t maxFrames);
    std::vector<std::int16_t> takeCapture();

    void countLineFrames(long long frames) { lineFrames_ += frames; }
    long long lineFrames() const { return lineFrames_.load(); }

private:
    struct Pending {
        std::shared_ptr<AudioSource> source;
        LineEvent event;
    };

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::weak_ptr<AudioSource>> sources_;
    std::vector<std::int32_t> accumulator_;
    bool detached_ = false;

    std::mutex eventsMutex_;
    std::condition_variable eventsChanged_;
    std::deque<Pending> events_;
    bool eventsStopped_ = false;

    std::mutex captureMutex_;
    bool capturing_ = false;
    std::size_t captureLimit_ = 0;
    std::vector<std::int16_t> capture_;

    std::atomic<long long> lineFrames_{0};
};

} // namespace quarn
