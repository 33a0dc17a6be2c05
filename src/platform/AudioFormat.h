#pragma once

#include <string>

namespace quarn {

// The layout of sampled audio: encoding, rate, sample size, channels and byte order.
struct AudioFormat {
    enum class Encoding { PcmSigned, PcmUnsigned, PcmFloat, ALaw, ULaw, Other };

    Encoding encoding = Encoding::PcmSigned;
    int sampleRate = 44100;
    int sampleBits = 16;
    int channels = 2;
    bool bigEndian = false;

    int bytesPerSample() const { return (sampleBits + 7) / 8; }
    int frameSize() const { return channels * bytesPerSample(); }
    // Linear PCM, signed or unsigned: what an output line plays as is.
    bool isPcm() const {
        return encoding == Encoding::PcmSigned || encoding == Encoding::PcmUnsigned;
    }
    std::string toString() const;
};

} // namespace quarn
