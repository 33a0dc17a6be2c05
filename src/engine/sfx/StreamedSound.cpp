#include "sfx/StreamedSound.h"

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/LineListenerRelay.h"
#include "platform/PcmLine.h"
#include "platform/SoundFileReader.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace quarn {

StreamedSound::StreamedSound(const std::string& path)
    : file_(path), relay_(std::make_shared<LineListenerRelay>(this)) {}

StreamedSound::~StreamedSound() {
    relay_->detach();
    {
        std::lock_guard lock(requestMutex_);
        if (soundState_ != CLOSED) {
            soundState_ = CLOSE;
        }
        thread_.interrupt();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool StreamedSound::isPlaying() const {
    return soundState_ != CLOSED;
}

void StreamedSound::close() {
    std::lock_guard lock(requestMutex_);
    if (soundState_ != CLOSED) {
        soundState_ = CLOSE;
        thread_.interrupt();
    }
}

void StreamedSound::play() {
    loop(1);
}

void StreamedSound::loop(int n) {
    std::lock_guard lock(requestMutex_);
    int state = soundState_;
    if (state == CLOSED) {
        if (thread_.joinable()) {
            thread_.join();
        }
        loops_ = n > 0 ? n : 0;
        soundState_ = STOPPED;
        thread_.start([this] { run(); }, "stream " + file_);
    } else if (state == STOPPED) {
        loops_ = n > 0 ? n : 0;
        soundState_ = PLAY;
    }
}

void StreamedSound::stop() {
    int expected = PLAYING;
    soundState_.compare_exchange_strong(expected, STOP);
}

void StreamedSound::addSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.add(listener);
}

void StreamedSound::removeSoundListener(const std::shared_ptr<SoundListener>& listener) {
    listeners_.remove(listener);
}

void StreamedSound::processSoundEvent(const SoundEvent& event) {
    listeners_.process(event);
}

void StreamedSound::fire(int id) {
    processSoundEvent(SoundEvent(id, this));
}

void StreamedSound::update(const LineEvent& event) {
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
    fire(state == ENDING ? SoundEvent::SOUND_ENDED : SoundEvent::SOUND_STOPPED);
}

std::unique_ptr<SoundFileReader> StreamedSound::openInput() {
    if (Debugger::isPacked() && !FileManager::fileExists(file_)) {
        auto entry = FileManager::readBinaryFile(file_);
        if (!entry) {
            throw std::runtime_error(file_ + " (No such file or directory)");
        }
        return std::make_unique<SoundFileReader>(
            std::make_unique<std::istringstream>(std::string(entry->begin(), entry->end())));
    }
    return SoundFileReader::open(Debugger::getFullPath(file_));
}

void StreamedSound::closeInput() {
    if (in_) {
        in_->close();
        in_.reset();
    }
}

void StreamedSound::applyGain() {
    double volume = SoundManager::getMusicVolume();
    line_->setMasterGain(static_cast<float>(20.0 * std::log10(volume)));
}

void StreamedSound::run() {
    Debugger::println("StreamedSound thread started (" + file_ + ").", Debugger::DEBUG);
    closeTime_ = 0;
    try {
        buffer_.assign(BUFFER_SIZE, 0);
        in_ = openInput();
        const AudioFormat format = in_->getFormat();
        if (!format.isPcm()) {
            throw std::runtime_error(file_ + " is not PCM compatible.");
        }
        line_ = SoundManager::getAudioDevice()->getLine();
        frameSize_ = format.frameSize();
        line_->addLineListener(relay_);
        line_->open(format);
        line_->start();
        applyGain();
        soundState_ = PLAYING;
        fire(SoundEvent::SOUND_STARTED);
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
    closeInput();
    if (line_) {
        line_->close();
        line_.reset();
    }
    buffer_.clear();
    Debugger::println("StreamedSound thread stopped (" + file_ + ").", Debugger::DEBUG);
    soundState_ = CLOSED;
}

void StreamedSound::cycle() {
    // An interruption is a request to close (the stream is being closed or destroyed).
    auto nap = [this] {
        if (!Thread::sleep(1)) {
            soundState_ = CLOSE;
        }
    };
    switch (soundState_.load()) {
    case STOPPED:
        if (closeTime_ == 0) {
            closeTime_ = Clock::millis() + CLOSE_DELAY;
        } else if (closeTime_ < Clock::millis()) {
            soundState_ = CLOSE;
        }
        nap();
        break;
    case PLAY:
        if (!line_) {
            throw std::runtime_error("StreamedSound: no line to restart for " + file_);
        }
        line_->start();
        closeTime_ = 0;
        closeInput();
        in_ = openInput();
        applyGain();
        soundState_ = PLAYING;
        bytesRead_ = 0;
        totalRead_ = 0;
        fire(SoundEvent::SOUND_STARTED);
        break;
    case PLAYING:
        playCycle();
        nap();
        break;
    case ENDING:
        line_->drain();
        line_->stop();
        Thread::yield();
        break;
    case STOP:
        soundState_ = STOPPING;
        line_->stop();
        line_->flush();
        break;
    case STOPPING:
        nap();
        break;
    default:
        break;
    }
}

void StreamedSound::playCycle() {
    bytesRead_ = in_->read(buffer_.data(), BUFFER_SIZE);
    if (bytesRead_ > 0) {
        totalRead_ += bytesRead_;
        line_->write(buffer_.data(), bytesRead_);
        return;
    }
    if (bytesRead_ < 0) {
        if (loops_ > 0 && --loops_ == 0) {
            soundState_ = ENDING;
            return;
        }
        closeInput();
        in_ = openInput();
        bytesRead_ = 0;
        totalRead_ = 0;
        fire(SoundEvent::SOUND_LOOPED);
    }
}

} // namespace quarn
