/*
 * Runs a music stream as a state machine on its own thread. loop starts the thread, run opens the
 * input and the line, and cycle then acts on the current state until it becomes CLOSE. A normal
 * stop goes PLAYING, STOP, STOPPING, STOPPED and a finished stream goes PLAYING, ENDING, STOPPED;
 * in both the last step is made by update when the line reports Stop. From STOPPED the stream
 * either restarts through PLAY or closes when its delay is over.
 */
#include "sfx/SoundStream.h"

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/LineListenerRelay.h"
#include "platform/PcmLine.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"

#include <cmath>
#include <stdexcept>

namespace quarn {

SoundStream::SoundStream(const std::string& path, std::string kind, std::string threadName)
    : file_(path), kind_(std::move(kind)), threadName_(std::move(threadName)),
      relay_(std::make_shared<LineListenerRelay>(this)) {}

SoundStream::~SoundStream() {
    shutdown();
}

void SoundStream::shutdown() {
    relay_->detach();
    {
        std::lock_guard lock(requestMutex_);
        if (soundState_ != CLOSED) {
            soundState_ = CLOSE;
        }
        thread_.interrupt();
    }
    // Joined after the lock is released: the thread may be inside a listener that calls close or
    // loop, which need the same mutex.
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool SoundStream::isPlaying() const {
    return soundState_ != CLOSED;
}

void SoundStream::close() {
    std::lock_guard lock(requestMutex_);
    if (soundState_ != CLOSED) {
        soundState_ = CLOSE;
        // Ends a blocking write or drain at once.
        thread_.interrupt();
    }
}

void SoundStream::play() {
    loop(1);
}

void SoundStream::loop(int n) {
    std::lock_guard lock(requestMutex_);
    int state = soundState_;
    if (state == CLOSED) {
        if (thread_.joinable()) {
            thread_.join(); // the previous run has set CLOSED as its last step
        }
        loops_ = n > 0 ? n : 0;
        // Must leave CLOSED before the thread starts, because advance refuses to change a closed
        // stream and run could then never reach PLAYING.
        soundState_ = STOPPED;
        thread_.start([this] { run(); }, threadName_ + " " + file_);
    } else if (state == STOPPED) {
        loops_ = n > 0 ? n : 0;
        soundState_ = PLAY;
    }
}

void SoundStream::stop() {
    int expected = PLAYING;
    // The exchange succeeds only from PLAYING, so a stream that has just moved to ENDING or CLOSE
    // is not pulled back to STOP.
    soundState_.compare_exchange_strong(expected, STOP);
}

void SoundStream::addSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.add(listener);
}

void SoundStream::removeSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.remove(listener);
}

void SoundStream::processSoundEvent(const SoundEvent& event) {
    listeners_.process(event);
}

void SoundStream::fire(int id) {
    processSoundEvent(SoundEvent(id, this));
}

bool SoundStream::advance(int state) {
    int current = soundState_;
    while (current != CLOSE && current != CLOSED) {
        // A failed exchange loads the newer state into current, so the loop tests again for a
        // close before it retries.
        if (soundState_.compare_exchange_weak(current, state)) {
            return true;
        }
    }
    return false;
}

void SoundStream::update(const LineEvent& event) {
    if (event.type != LineEvent::Type::Stop) {
        return;
    }
    int state = soundState_;
    // A line closed while it still played reports late; a closing stream stays closing.
    if (state == CLOSE || state == CLOSED) {
        return;
    }
    if (!soundState_.compare_exchange_strong(state, STOPPED)) {
        return;
    }
    // A successful exchange leaves the local state at its old value, which tells a pass played to
    // its end (ENDING) from a requested stop.
    fire(state == ENDING ? SoundEvent::SOUND_ENDED : SoundEvent::SOUND_STOPPED);
}

void SoundStream::applyGain() {
    double volume = SoundManager::getMusicVolume();
    // Turns the linear volume into decibels: 1.0 gives 0 dB, 0.5 about -6 dB, and 0 or mute gives
    // minus infinity.
    line_->setMasterGain(static_cast<float>(20.0 * std::log10(volume)));
}

void SoundStream::run() {
    Debugger::println(kind_ + " thread started (" + file_ + ").", Debugger::DEBUG);
    closeTime_ = 0;
    try {
        if (const std::optional<AudioFormat> format = openStream()) {
            line_ = SoundManager::getAudioDevice()->getLine();
            line_->addLineListener(relay_);
            line_->open(*format);
            line_->start();
            applyGain();
            // False when a close came in during opening; no start is then announced and the loop
            // below is skipped.
            if (advance(PLAYING)) {
                fire(SoundEvent::SOUND_STARTED);
            }
        }
    } catch (const std::exception& e) {
        Debugger::printStackTrace(e, Debugger::DEBUG);
        soundState_ = CLOSE;
    }
    while (soundState_ != CLOSE) {
        try {
            cycle();
        } catch (const std::exception& e) {
            Debugger::printStackTrace(e, Debugger::DEBUG);
            soundState_ = CLOSE;
        }
    }
    releaseInput();
    if (line_) {
        line_->close();
        line_.reset();
    }
    Debugger::println(kind_ + " thread stopped (" + file_ + ").", Debugger::DEBUG);
    soundState_ = CLOSED;
}

void SoundStream::cycle() {
    // An interruption is a request to close (the stream is being closed or destroyed).
    auto nap = [this] {
        if (!Thread::sleep(1)) {
            soundState_ = CLOSE;
        }
    };
    switch (soundState_.load()) {
    case STOPPED:
        // Zero means that no deadline is set yet. Stopped at 10000 ms, the stream gets the
        // deadline 12000 and closes on the first cycle after it; PLAY resets the value to zero.
        if (closeTime_ == 0) {
            closeTime_ = Clock::millis() + CLOSE_DELAY;
        } else if (closeTime_ < Clock::millis()) {
            soundState_ = CLOSE;
        }
        nap();
        break;
    case PLAY:
        if (!line_) {
            // Reached when openStream gave no format and play was called during the close delay;
            // run catches the exception and closes the stream.
            throw std::runtime_error(kind_ + ": no line to restart for " + file_);
        }
        line_->start();
        closeTime_ = 0;
        if (reopen()) {
            applyGain();
            if (advance(PLAYING)) {
                fire(SoundEvent::SOUND_STARTED);
            }
        } else {
            soundState_ = CLOSE;
        }
        break;
    case PLAYING:
        playCycle();
        nap();
        break;
    case ENDING:
        // Draining lets the samples already written play out before the line stops; the state
        // stays ENDING so that update reports SOUND_ENDED.
        line_->drain();
        line_->stop();
        Thread::yield();
        break;
    case STOP:
        // STOPPING is set before the line stops: set afterwards, it could overwrite the STOPPED
        // that update writes, and the thread would keep napping in STOPPING.
        if (!advance(STOPPING)) {
            break;
        }
        line_->stop();
        // Drops what the line still holds, so that a restart does not begin with the rest of the
        // old pass.
        line_->flush();
        break;
    case STOPPING:
        nap();
        break;
    default:
        break;
    }
}

} // namespace quarn
