/*
 * Streams an Ogg Vorbis file as 16-bit PCM to an audio line. openStream opens the input, and
 * initStream decodes the three Vorbis headers, which give the output format. After that each
 * playCycle call takes at most one Ogg page, decodes its packets, writes the samples and reads the
 * next block. At the end-of-stream page the file is either opened again from the start for another
 * pass or playing ends. The ready flags record which library structures are set up, so
 * releaseDecoder can clean up after a failure at any step.
 */
#include "sfx/OggVorbisSound.h"

#include "platform/AudioFormat.h"
#include "platform/PcmLine.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarn {

OggVorbisSound::OggVorbisSound(const std::string& path)
    : SoundStream(path, "OggVorbisSound", "music") {}

OggVorbisSound::~OggVorbisSound() {
    // Called here because in the base destructor the decoder members and this class's overrides
    // are already gone.
    shutdown();
}

// A file on disk takes precedence over the archive entry. A missing disk file throws here, whereas
// a missing entry only makes readBlock return false.
std::unique_ptr<std::istream> OggVorbisSound::openInput() {
    if (Debugger::isPacked() && !FileManager::fileExists(file_)) {
        // Shipped in the program's archive, read whole into a buffer; an entry that is missing
        // gives an input whose first read fails.
        auto entry = FileManager::readBinaryFile(file_);
        auto input = std::make_unique<std::istringstream>(
            entry ? std::string(entry->begin(), entry->end()) : std::string());
        if (!entry) {
            input->setstate(std::ios::badbit);
        }
        return input;
    }
    auto in = std::make_unique<std::ifstream>(Debugger::getFullPath(file_), std::ios::binary);
    if (!*in) {
        throw std::runtime_error("OggVorbisSound: " + Debugger::getFullPath(file_) +
                                 " (No such file or directory)");
    }
    return in;
}

void OggVorbisSound::closeInput() {
    in_.reset();
}

// Reads straight into the sync state's own buffer and then reports the byte count to it. The end
// of the file is no error: it returns true with bytesRead_ at 0, and only a bad stream or a
// missing buffer gives false.
bool OggVorbisSound::readBlock() {
    char* buffer = ogg_sync_buffer(&inputState_, INPUT_SIZE);
    if (buffer == nullptr || !in_ || in_->bad()) {
        Debugger::println("OggVorbisSound: cannot read " + file_, Debugger::ERROR);
        return false;
    }
    in_->read(buffer, INPUT_SIZE);
    bytesRead_ = static_cast<long>(in_->gcount());
    if (in_->bad()) {
        Debugger::println("OggVorbisSound: cannot read " + file_, Debugger::ERROR);
        return false;
    }
    if (bytesRead_ > 0) {
        ogg_sync_wrote(&inputState_, bytesRead_);
    }
    return true;
}

// The block and DSP state refer to info_, so they are cleared before it. The flags make a repeated
// call, or one after a partial setup, clear only what exists.
void OggVorbisSound::releaseDecoder() {
    if (dspReady_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dspState_);
        dspReady_ = false;
    }
    if (streamReady_) {
        ogg_stream_clear(&outputState_);
        streamReady_ = false;
    }
    if (infoReady_) {
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        infoReady_ = false;
    }
    if (syncReady_) {
        ogg_sync_clear(&inputState_);
        syncReady_ = false;
    }
}

bool OggVorbisSound::initStream() {
    // Each pass decodes with fresh state; the previous pass's state goes at once.
    releaseDecoder();
    ogg_sync_init(&inputState_);
    // Each flag is set right after its init call, so an early return below leaves nothing
    // unreleased.
    syncReady_ = true;
    page_ = {};
    packet_ = {};
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    infoReady_ = true;
    outputBuffer_.assign(OUTPUT_SIZE, 0);
    bytesRead_ = 0;

    auto fail = [](const char* text) {
        Debugger::println(text, Debugger::ERROR);
        return false;
    };
    if (!readBlock()) {
        return false;
    }
    if (ogg_sync_pageout(&inputState_, &page_) != 1) {
        return fail("Input does not appear to be an Ogg bitstream.");
    }
    // The stream state accepts only pages with its serial number, so it needs the first page
    // before it can be set up.
    ogg_stream_init(&outputState_, ogg_page_serialno(&page_));
    streamReady_ = true;
    if (ogg_stream_pagein(&outputState_, &page_) < 0) {
        return fail("Error reading first page of Ogg data.");
    }
    if (ogg_stream_packetout(&outputState_, &packet_) != 1) {
        return fail("Error reading initial header packet.");
    }
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) {
        return fail("Error reading Vorbis audio data.");
    }
    // No further block is read at this point: the second page has to be complete in the first
    // INPUT_SIZE bytes and hold both the comment and the setup header.
    if (ogg_sync_pageout(&inputState_, &page_) <= 0) {
        return fail("Error reading header.");
    }
    ogg_stream_pagein(&outputState_, &page_);
    if (ogg_stream_packetout(&outputState_, &packet_) <= 0) {
        return fail("Error reading primary header.");
    }
    vorbis_synthesis_headerin(&info_, &comment_, &packet_);
    if (ogg_stream_packetout(&outputState_, &packet_) <= 0) {
        return fail("Error reading secondary header.");
    }
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0 || info_.channels < 1) {
        // A stream whose setup header does not decode cannot be played.
        return fail("Error reading secondary header.");
    }
    if (!readBlock()) {
        return false;
    }
    for (int i = 0; i < comment_.comments; ++i) {
        Debugger::println(std::string("Comment: ") + comment_.user_comments[i], Debugger::FLOOD);
    }
    Debugger::println("Bitstream is " + std::to_string(info_.channels) + " channel, " +
                          std::to_string(info_.rate) + "Hz",
                      Debugger::FLOOD);
    Debugger::println(std::string("Encoded by: ") +
                          (comment_.vendor != nullptr ? comment_.vendor : "") + "\n",
                      Debugger::FLOOD);
    // Frames per write, bounded so that a write takes at most 16384 bytes: stereo gives 4096
    // frames of 2 * 2 bytes. outputBuffer_ must be at least that large. The channel check above
    // rules out a division by zero.
    outputSize_ = 8192 / info_.channels;
    // The DSP state needs the decoded headers, and the block is bound to the DSP state, hence this
    // order.
    vorbis_synthesis_init(&dspState_, &info_);
    vorbis_block_init(&dspState_, &block_);
    dspReady_ = true;
    return true;
}

std::optional<AudioFormat> OggVorbisSound::openStream() {
    in_ = openInput();
    if (!initStream()) {
        return std::nullopt;
    }
    AudioFormat format;
    // Has to match the bytes that writeFrames produces: signed, 16 bits, low byte first.
    format.encoding = AudioFormat::Encoding::PcmSigned;
    format.sampleRate = static_cast<int>(info_.rate);
    format.sampleBits = 16;
    format.channels = info_.channels;
    format.bigEndian = false;
    return format;
}

// Starts again from the first byte, headers included, instead of seeking back.
bool OggVorbisSound::reopen() {
    closeInput();
    in_ = openInput();
    return initStream();
}

void OggVorbisSound::releaseInput() {
    releaseDecoder();
    closeInput();
}

void OggVorbisSound::playCycle() {
    int taken = ogg_sync_pageout(&inputState_, &page_);
    while (taken < 0) {
        // Damaged bytes: the sync state skipped them; the next whole page plays on.
        noteDamage("lost its page sync");
        taken = ogg_sync_pageout(&inputState_, &page_);
    }
    if (taken == 1) {
        ogg_stream_pagein(&outputState_, &page_);
        if (ogg_page_granulepos(&page_) == 0) {
            // The header page of a further chained stream: not played.
            soundState_ = CLOSE;
            return;
        }
        // Testing the state for each packet lets a stop take effect in the middle of a page.
        while (soundState_ == PLAYING) {
            int got = ogg_stream_packetout(&outputState_, &packet_);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                // Packets of a skipped page are missing: decoding goes on with the next one.
                noteDamage("has a gap in its data");
                continue;
            }
            // A packet that does not decode is left out, and playing goes on with the next.
            if (vorbis_synthesis(&block_, &packet_) == 0) {
                vorbis_synthesis_blockin(&dspState_, &block_);
            }
            float** pcm = nullptr;
            int frames = 0;
            while ((frames = vorbis_synthesis_pcmout(&dspState_, &pcm)) > 0) {
                // Frames beyond outputSize_ stay in the decoder and come back in the next round:
                // with four channels the limit is 2048, so 3000 frames go out as 2048 and 952.
                int count = std::min(frames, outputSize_);
                writeFrames(pcm, count);
                vorbis_synthesis_read(&dspState_, count);
            }
        }
        if (ogg_page_eos(&page_) != 0) {
            // With loops_ at 2, the first end lowers it to 1 and starts another pass, and the
            // second reaches 0 and ends. A value of 0 is not lowered, so the music repeats without
            // limit.
            if (loops_ > 0 && --loops_ == 0) {
                advance(ENDING);
            } else {
                nextPass();
            }
        }
    }
    if (soundState_ == PLAYING) {
        if (!readBlock()) {
            throw std::runtime_error("OggVorbisSound: read failed for " + file_);
        }
        // Only the lack of both a whole page and new bytes means the data ran out. After a page
        // was taken, more pages may still be buffered although the file is at its end.
        if (taken == 0 && bytesRead_ == 0) {
            endDamaged("ends without an end-of-stream page");
        }
    }
}

// Turns the decoder's separate channel arrays into interleaved samples. The caller keeps frames
// within outputSize_, and no bound is checked here.
void OggVorbisSound::writeFrames(float** pcm, int frames) {
    int channels = info_.channels;
    for (int c = 0; c < channels; ++c) {
        const float* samples = pcm[c];
        for (int j = 0; j < frames; ++j) {
            // Truncated toward zero, then clamped; done in double so that no float is out of
            // the integer range when it is converted.
            double scaled = static_cast<double>(samples[j]) * 32767.0;
            // NaN passes through clamp unchanged and has no integer value, so it becomes silence.
            // A sample of 0.5 gives 16383.5 and is stored as 16383.
            int value =
                std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, -32768.0, 32767.0));
            // Two bytes per sample: in stereo, frame 3 of channel 1 starts at 2 * (3 * 2 + 1) =
            // 14.
            std::size_t at = 2 * static_cast<std::size_t>(j * channels + c);
            outputBuffer_[at] = static_cast<std::uint8_t>(value & 0xff);
            outputBuffer_[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xff);
        }
    }
    line_->write(outputBuffer_.data(), 2 * channels * frames);
}

// The loop event is fired only once the new pass has its headers decoded; otherwise the sound
// closes.
void OggVorbisSound::nextPass() {
    if (reopen()) {
        fire(SoundEvent::SOUND_LOOPED);
    } else {
        soundState_ = CLOSE;
    }
}

void OggVorbisSound::noteDamage(const std::string& why) {
    Debugger::println("OggVorbisSound: " + file_ + " " + why + "; the damaged part is skipped.",
                      Debugger::ERROR);
}

// Ends playing whatever loops_ still holds, so a truncated file is not started again.
void OggVorbisSound::endDamaged(const std::string& why) {
    Debugger::println("OggVorbisSound: " + file_ + " " + why + "; the music ends here.",
                      Debugger::ERROR);
    advance(ENDING);
}

} // namespace quarn
