/*
 * Sums the active sources into 16-bit stereo and carries their notifications to a delivery thread.
 * Separate mutexes guard the playback state, the event queue and the capture, so posting or
 * capturing does not need the playback lock. Sources are held weakly in the mix but strongly in
 * the queue, until runEvents has delivered their events. Stopping the events and detaching are
 * both final, as nothing here resets their flags.
 */
#include "platform/AudioMixer.h"

#include "platform/AudioSource.h"
#include "platform/Thread.h"

#include <algorithm>
#include <utility>

namespace quarn {

void AudioMixer::attachLocked(const std::shared_ptr<AudioSource>& source) {
    for (const auto& known : sources_) {
        // A source listed twice would be added twice to the same block.
        if (known.lock() == source) {
            return;
        }
    }
    sources_.push_back(source);
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    std::vector<std::shared_ptr<AudioSource>> alive;
    {
        std::lock_guard lock(lock_);
        // Sums are kept in 32 bits and cut only at the end: 30000 + 10000 makes 40000, which comes
        // out as 32767 instead of wrapping.
        accumulator_.assign(static_cast<std::size_t>(frames) * CHANNELS, 0);
        std::erase_if(sources_, [](const auto& source) { return source.expired(); });
        for (const auto& weak : sources_) {
            if (auto source = weak.lock()) {
                // Even an inactive source is kept here, since the temporary reference could be the
                // last one and would then destroy it under lock_.
                alive.push_back(source);
                if (source->open_ && source->active_) {
                    source->mixLocked(accumulator_.data(), frames);
                }
            }
        }
        for (std::size_t i = 0; i < accumulator_.size(); ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768, 32767));
        }
    }
    changed_.notify_all();
    {
        std::lock_guard lock(captureMutex_);
        if (capturing_) {
            // The inner minimum keeps the unsigned subtraction from wrapping. With a limit of 2000
            // samples and 1900 stored, a block of 512 samples adds just 100.
            std::size_t room = captureLimit_ - std::min(captureLimit_, capture_.size());
            std::size_t count = std::min(room, static_cast<std::size_t>(frames) * CHANNELS);
            capture_.insert(capture_.end(), out, out + count);
        }
    }
    // The last reference to a source may be dropped here, outside the lock.
    alive.clear();
}

void AudioMixer::post(std::shared_ptr<AudioSource> source, const LineEvent& event) {
    {
        std::lock_guard lock(eventsMutex_);
        // After stopEvents nothing would take the event out again, and it would keep its source
        // alive.
        if (eventsStopped_) {
            return;
        }
        events_.push_back(Pending{std::move(source), event});
    }
    eventsChanged_.notify_all();
}

void AudioMixer::runEvents() {
    for (;;) {
        Pending next;
        {
            std::unique_lock lock(eventsMutex_);
            while (events_.empty() && !eventsStopped_) {
                if (Thread::wait(eventsChanged_, lock) == WaitResult::Interrupted) {
                    return;
                }
            }
            // Checked before the queue, so events still waiting at the stop are dropped, not
            // delivered.
            if (eventsStopped_) {
                events_.clear();
                return;
            }
            next = std::move(events_.front());
            events_.pop_front();
        }
        // Runs without eventsMutex_, so a handler may cause new events to be posted.
        next.source->deliver(next.event);
    }
}

void AudioMixer::stopEvents() {
    std::deque<Pending> dropped;
    {
        std::lock_guard lock(eventsMutex_);
        eventsStopped_ = true;
        // Only the swap needs the mutex; the sources are released after it.
        dropped.swap(events_);
    }
    eventsChanged_.notify_all();
    // Queued notifications hold their sources, and the sources hold this mixer.
    dropped.clear();
}

void AudioMixer::detach() {
    {
        std::lock_guard lock(lock_);
        // Set under the lock, so a writer that checks the flag under it before waiting cannot miss
        // the wake-up.
        detached_ = true;
    }
    changed_.notify_all();
}

void AudioMixer::startCapture(std::size_t maxFrames) {
    std::lock_guard lock(captureMutex_);
    capturing_ = true;
    // Counted in samples, not frames. A new start discards an earlier capture that was not taken.
    captureLimit_ = maxFrames * CHANNELS;
    capture_.clear();
}

std::vector<std::int16_t> AudioMixer::takeCapture() {
    std::lock_guard lock(captureMutex_);
    capturing_ = false;
    return std::exchange(capture_, {});
}

} // namespace quarn
