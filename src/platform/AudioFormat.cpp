/*
 * Describes a format in one line of text; the default one reads "PCM_SIGNED 44100 Hz, 16 bit, 2
 * channels, little-endian".
 */
#include "platform/AudioFormat.h"

namespace quarn {

namespace {

const char* encodingName(AudioFormat::Encoding encoding) {
    switch (encoding) {
    case AudioFormat::Encoding::PcmSigned:
        return "PCM_SIGNED";
    case AudioFormat::Encoding::PcmUnsigned:
        return "PCM_UNSIGNED";
    case AudioFormat::Encoding::PcmFloat:
        return "PCM_FLOAT";
    case AudioFormat::Encoding::ALaw:
        return "ALAW";
    case AudioFormat::Encoding::ULaw:
        return "ULAW";
    case AudioFormat::Encoding::Other:
        // Leaves the switch so that Other shares the final return with any value that matches no
        // enumerator.
        break;
    }
    return "UNKNOWN";
}

} // namespace

std::string AudioFormat::toString() const {
    return std::string(encodingName(encoding)) + " " + std::to_string(sampleRate) + " Hz, " +
           std::to_string(sampleBits) + " bit, " + std::to_string(channels) + " channels, " +
           (bigEndian ? "big-endian" : "little-endian");
}

} // namespace quarn
