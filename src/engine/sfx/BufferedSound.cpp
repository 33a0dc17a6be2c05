/*
 * Plays one sound effect on a clip of the audio device and counts its passes. The constructor
 * reads the file, hooks a relay to the clip and opens it; loop sets loops_ and starts the clip,
 * and each Stop notification comes back through update, which starts the next pass or reports the
 * end. loops_ is shared between the calling side and the audio event thread.
 */
#include "sfx/BufferedSound.h"

#include "platform/AudioDevice.h"
#include "platform/Clip.h"
#include "platform/LineListenerRelay.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace quarn {

BufferedSound::BufferedSound(const std::string& path) {
    auto bytes = FileManager::readBinaryFile(path);
    if (!bytes || bytes->empty()) {
        throw std::runtime_error("BufferedSound: " + path + " (No such file or directory)");
    }
    data_ = std::move(*bytes);
    auto clip = SoundManager::getAudioDevice()->getClip();
    // The clip is given this relay rather than the sound itself, so the destructor can cut the
    // link on its own.
    relay_ = std::make_shared<LineListenerRelay>(this);
    clip->addLineListener(relay_);
    clip->open(data_);
    clip_ = std::move(clip);
    file_ = path;
}

BufferedSound::~BufferedSound() {
    // Detached before the clip closes, so that a Stop raised by closing does not reach a sound
    // being destroyed.
    if (relay_) {
        relay_->detach();
    }
    if (clip_) {
        clip_->close();
    }
}

bool BufferedSound::isPlaying() const {
    return clip_->isActive();
}

long BufferedSound::getLength() const {
    return static_cast<long>(clip_->getMicrosecondLength() / 1000);
}

long BufferedSound::getPosition() const {
    return static_cast<long>(clip_->getMicrosecondPosition() / 1000);
}

void BufferedSound::setPosition(long milliseconds) {
    // Far beyond either end of any sound, and short of overflowing in microseconds.
    constexpr long long limit = std::numeric_limits<long long>::max() / 1000;
    // The clamp comes before the multiplication: the largest long long would become
    // 9223372036854775 ms, and times 1000 that still fits.
    clip_->setMicrosecondPosition(std::clamp<long long>(milliseconds, -limit, limit) * 1000);
}

void BufferedSound::close() {
    try {
        clip_->close();
    } catch (const std::exception& e) {
        Debugger::printStackTrace(e, Debugger::DEBUG);
    }
}

void BufferedSound::play() {
    loop(1);
}

void BufferedSound::applyGain() {
    double volume = SoundManager::getSoundVolume();
    // Turns the linear volume into decibels: 1.0 gives 0 dB, 0.5 about -6 dB, and 0 minus
    // infinity.
    clip_->setMasterGain(static_cast<float>(20.0 * std::log10(volume)));
}

void BufferedSound::loop(int n) {
    try {
        applyGain();
        clip_->setFramePosition(0);
        // The pass count is in place before the clip runs, so a very short sound that ends
        // at once still finds it.
        loops_ = n > 0 ? n : 1;
        clip_->start();
        processSoundEvent(SoundEvent(SoundEvent::SOUND_STARTED, this));
    } catch (const std::exception& e) {
        Debugger::printStackTrace(e, Debugger::DEBUG);
    }
}

void BufferedSound::stop() {
    try {
        if (clip_->isActive()) {
            // Zeroed before the clip stops, so that update takes the resulting Stop as requested
            // and neither restarts nor fires an event.
            loops_ = 0;
            clip_->stop();
        }
    } catch (const std::exception& e) {
        Debugger::printStackTrace(e, Debugger::DEBUG);
    }
}

void BufferedSound::addSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.add(listener);
}

void BufferedSound::removeSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.remove(listener);
}

void BufferedSound::processSoundEvent(const SoundEvent& event) {
    listeners_.process(event);
}

void BufferedSound::update(const LineEvent& event) {
    if (event.type != LineEvent::Type::Stop) {
        return;
    }
    if (loops_ <= 0) {
        return; // stopped on request
    }
    // With loop(3) the count goes 3, 2, 1, 0: two restarts, then the end.
    if (--loops_ == 0) {
        int id = clip_->getMicrosecondPosition() == 0 ? SoundEvent::SOUND_ENDED
                                                      : SoundEvent::SOUND_STOPPED;
        processSoundEvent(SoundEvent(id, this));
        return;
    }
    try {
        applyGain();
        clip_->setFramePosition(0);
        clip_->start();
    } catch (const std::exception&) {
        // The volume went to 0 meanwhile: the effect ends here, quietly.
        loops_ = 0;
        return;
    }
    processSoundEvent(SoundEvent(SoundEvent::SOUND_LOOPED, this));
}

} // namespace quarn
