#pragma once

#include "sfx/SoundStream.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

// One Ogg Vorbis file played as music: read in blocks, decoded with libogg and libvorbis and
// written as 16-bit PCM. Destroying the stream closes it and waits for its thread.
class OggVorbisSound : public SoundStream {
public:
    static constexpr int INPUT_SIZE = 8192;
    static constexpr int OUTPUT_SIZE = 16384;

    explicit OggVorbisSound(const std::string& path);
    ~OggVorbisSound() override;
    OggVorbisSound(const OggVorbisSound&) = delete;
    OggVorbisSound& operator=(const OggVorbisSound&) = delete;

private:
    std::optional<AudioFormat> openStream() override;
    bool reopen() override;
    void playCycle() override;
    void releaseInput() override;

    std::unique_ptr<std::istream> openInput();
    bool initStream();
    bool readBlock();
    void releaseDecoder();
    void closeInput();
    void writeFrames(float** pcm, int frames);
    void nextPass();
    void noteDamage(const std::string& why);
    void endDamaged(const std::string& why);

    // Owned by the stream's thread while it runs.
    std::unique_ptr<std::istream> in_;
    std::vector<std::uint8_t> outputBuffer_;
    int outputSize_ = 0;
    long bytesRead_ = 0;

    ogg_sync_state inputState_{};
    ogg_stream_state outputState_{};
    ogg_page page_{};
    ogg_packet packet_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dspState_{};
    vorbis_block block_{};
    bool syncReady_ = false;
    bool streamReady_ = false;
    bool infoReady_ = false;
    bool dspReady_ = false;
};

} // namespace quarn
