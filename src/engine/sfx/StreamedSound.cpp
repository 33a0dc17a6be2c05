/*
 * Feeds a PCM file to the output line block by block: the base class's thread calls openStream
 * once, then playCycle repeatedly, and releaseInput at the end. At the end of the file playCycle
 * either asks for ENDING or reopens the input for another pass.
 */
#include "sfx/StreamedSound.h"

#include "platform/PcmLine.h"
#include "platform/SoundFileReader.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <sstream>
#include <stdexcept>

namespace quarn {

StreamedSound::StreamedSound(const std::string& path)
    : SoundStream(path, "StreamedSound", "stream") {}

StreamedSound::~StreamedSound() {
    shutdown();
}

std::unique_ptr<SoundFileReader> StreamedSound::openInput() {
    // In a packed build a file on disk still comes first; otherwise the whole entry is read into
    // memory and served from there.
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

std::optional<AudioFormat> StreamedSound::openStream() {
    buffer_.assign(BUFFER_SIZE, 0);
    in_ = openInput();
    const AudioFormat format = in_->getFormat();
    if (!format.isPcm()) {
        throw std::runtime_error(file_ + " is not PCM compatible.");
    }
    return format;
}

bool StreamedSound::reopen() {
    closeInput();
    in_ = openInput();
    return true;
}

void StreamedSound::releaseInput() {
    closeInput();
    buffer_.clear();
}

void StreamedSound::playCycle() {
    // A negative count marks the end of the input; zero does nothing, and the next cycle reads
    // again.
    const int bytesRead = in_->read(buffer_.data(), BUFFER_SIZE);
    if (bytesRead > 0) {
        line_->write(buffer_.data(), bytesRead);
        return;
    }
    if (bytesRead < 0) {
        // With loops_ at 3, the passes count down to 2, 1 and 0, giving two SOUND_LOOPED events
        // before ENDING; a start value of 0 repeats endlessly.
        if (loops_ > 0 && --loops_ == 0) {
            advance(ENDING);
            return;
        }
        reopen();
        fire(SoundEvent::SOUND_LOOPED);
    }
}

} // namespace quarn
