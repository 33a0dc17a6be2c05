// Links: quarn_platform quarn_core
//
// The sound files: a WAV read by the streaming reader and opened as a clip. The reader either
// refuses the file with a runtime error or holds a format of one to 64 channels, delivers whole
// frames only and never more bytes than the file holds; a clip either is refused and stays
// closed, or opens, plays into the mix and closes.
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/Clip.h"
#include "platform/SoundFileReader.h"
#include "util/Debugger.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace quarn;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "wav_fuzz: %s\n", what);
    std::abort();
}

void readThrough(const std::string& bytes) {
    std::unique_ptr<SoundFileReader> reader;
    try {
        reader = std::make_unique<SoundFileReader>(std::make_unique<std::istringstream>(bytes));
    } catch (const std::runtime_error&) {
        return;
    }
    const AudioFormat& format = reader->getFormat();
    if (format.channels < 1 || format.channels > 64 || format.frameSize() < 1) {
        fail("an accepted file has no usable format");
    }
    std::vector<std::uint8_t> buffer(4096);
    std::size_t total = 0;
    for (int reads = 0; reads < 10000; ++reads) {
        const int got = reader->read(buffer.data(), int(buffer.size()));
        if (got < 0) {
            break;
        }
        if (got % format.frameSize() != 0) {
            fail("a read delivered part of a frame");
        }
        total += std::size_t(got);
        if (total > bytes.size()) {
            fail("the reader delivered more than the file holds");
        }
        if (got == 0) {
            break;
        }
    }
}

void openAsClip(const std::shared_ptr<AudioDevice>& device, const std::string& bytes) {
    auto clip = device->getClip();
    try {
        clip->open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (const std::runtime_error&) {
        if (clip->isOpen()) {
            fail("a refused clip is open");
        }
        return;
    }
    if (!clip->isOpen() || clip->getFrameLength() < 0) {
        fail("an opened clip is not open");
    }
    clip->start();
    device->pull(64);
    clip->close();
}

std::shared_ptr<AudioDevice> device;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debugger::setDebugLevel(Debugger::SILENT);
    device = AudioDevice::install(AudioDevice::Backend::Manual);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readThrough(bytes);
    openAsClip(device, bytes);
    return 0;
}
