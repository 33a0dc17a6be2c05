#pragma once

#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class AudioMixer;
class Clip;
class PcmLine;

// The process's audio output: a mixer of ours over SDL2's audio device, mixing 16-bit stereo at
// 44100 Hz. It hands out clips and PCM output lines and runs the audio event thread that delivers
// their notifications. Without a usable sound device the game still runs: the mix is then pulled
// by a silent backend at the pace of real time, so writers are paced as usual.
class AudioDevice {
public:
    enum class Backend {
        Sdl,    // SDL2's audio device (any driver, "dummy" and "disk" included)
        Null,   // a thread of ours pulls the mix and drops it, at a chosen multiple of real time
        Manual, // nothing pulls; the owner calls pull() (tests)
    };

    // The process device, opened on first use: SDL when it opens, else the silent Null backend
    // (hasOutput() false, status() tells why).
    static std::shared_ptr<AudioDevice> get();
    // Replaces the process device (tests); speed is the Null backend's multiple of real time.
    static std::shared_ptr<AudioDevice> install(Backend backend, double speed = 1.0);
    // Closes the process device; the next get() opens a new one.
    static void shutdown();

    AudioDevice(Backend backend, double speed, bool fallback);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Backend backend() const { return backend_; }
    // False when the device is the silent stand-in for a sound device that could not be opened.
    bool hasOutput() const { return !fallback_; }
    const std::string& status() const { return status_; }
    int sampleRate() const;
    int channels() const;

    std::shared_ptr<Clip> getClip();
    std::shared_ptr<PcmLine> getLine();

    // Mixes the next frames now and returns them (interleaved stereo).
    std::vector<std::int16_t> pull(int frames);
    // Keeps up to maxFrames of everything mixed from now on, until takeCapture.
    void startCapture(std::size_t maxFrames);
    std::vector<std::int16_t> takeCapture();
    // Frames taken by the writes of every PCM line of this device.
    long long lineFramesWritten() const;

private:
    bool openSdl();
    void startNull();
    static void sdlCallback(void* self, std::uint8_t* stream, int length);

    Backend backend_;
    double speed_;
    bool fallback_;
    std::string status_;
    std::shared_ptr<AudioMixer> mixer_;
    std::uint32_t sdlDevice_ = 0;
    Thread pump_;
    Thread events_;
    std::atomic<bool> pumping_{false};
};

} // namespace quarn
