#pragma once

#include "sfx/SoundStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class SoundFileReader;

// An uncompressed sound file (PCM in a WAV) streamed from disk to an output line. Destroying the
// stream closes it and waits for its thread.
class StreamedSound : public SoundStream {
public:
    static constexpr int BUFFER_SIZE = 65536;

    explicit StreamedSound(const std::string& path);
    ~StreamedSound() override;
    StreamedSound(const StreamedSound&) = delete;
    StreamedSound& operator=(const StreamedSound&) = delete;

private:
    std::optional<AudioFormat> openStream() override;
    bool reopen() override;
    void playCycle() override;
    void releaseInput() override;

    std::unique_ptr<SoundFileReader> openInput();
    void closeInput();

    // Owned by the stream's thread for the length of one run.
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<SoundFileReader> in_;
};

} // namespace quarn
