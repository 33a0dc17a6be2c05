/*
 * Opens an audio output and sets up who pulls the shared mixer: SDL's callback, a paced thread, or
 * the owner through pull(). One process-wide instance sits behind a mutex and is created on
 * demand, swapped or dropped. Each device also starts a thread that runs the mixer's notification
 * queue. The destructor stops the pullers first, then detaches the mixer and ends the queue.
 */
#include "platform/AudioDevice.h"

#include "platform/AudioMixer.h"
#include "platform/Clip.h"
#include "platform/PcmLine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

namespace quarn {

namespace {

// Guards processDevice; callers get their own reference, so a device can outlive its time as the
// process device.
std::mutex deviceMutex;
std::shared_ptr<AudioDevice> processDevice;

constexpr int SDL_BUFFER_FRAMES = 1024;
constexpr int MAX_PULL_FRAMES = 8192;

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::get() {
    std::lock_guard lock(deviceMutex);
    if (!processDevice) {
        processDevice = std::make_shared<AudioDevice>(Backend::Sdl, 1.0, false);
    }
    return processDevice;
}

std::shared_ptr<AudioDevice> AudioDevice::install(Backend backend, double speed) {
    auto device = std::make_shared<AudioDevice>(backend, speed, false);
    std::shared_ptr<AudioDevice> previous;
    {
        std::lock_guard lock(deviceMutex);
        // The old device moves to `previous` and is released after the lock. Its destructor may
        // join the event thread, which would never finish if a handler there were waiting for
        // deviceMutex in get().
        previous = std::exchange(processDevice, device);
    }
    return device;
}

void AudioDevice::shutdown() {
    std::shared_ptr<AudioDevice> previous;
    {
        std::lock_guard lock(deviceMutex);
        // As in install, the device is let go only after the lock is released.
        previous = std::exchange(processDevice, nullptr);
    }
}

AudioDevice::AudioDevice(Backend backend, double speed, bool fallback)
    : backend_(backend), speed_(speed > 0 ? speed : 1.0), fallback_(fallback),
      mixer_(std::make_shared<AudioMixer>()) {
    // When SDL fails, the device turns into a Null one at real-time pace, whatever speed was asked
    // for. openSdl has already put the reason into status_, which is why the Null branch fills in
    // only an empty status.
    if (backend_ == Backend::Sdl && !openSdl()) {
        backend_ = Backend::Null;
        speed_ = 1.0;
        fallback_ = true;
    }
    if (backend_ == Backend::Null) {
        if (status_.empty()) {
            status_ = "silent output";
        }
        startNull();
    } else if (backend_ == Backend::Manual) {
        status_ = "output pulled by its owner";
    }
    // The thread holds the mixer and not `this`, because it can run on after the device is
    // destroyed.
    auto mixer = mixer_;
    events_.start([mixer] { mixer->runEvents(); }, "audio events");
}

AudioDevice::~AudioDevice() {
    if (sdlDevice_ != 0) {
        // Closing waits for a running callback to end, so none can use this object or its mixer
        // afterwards.
        SDL_CloseAudioDevice(sdlDevice_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The flag ends the loop and the interruption cuts a sleep short. The join must come before
    // the members go, since the pump thread reads pumping_ through `this`.
    pumping_ = false;
    pump_.interrupt();
    if (pump_.joinable()) {
        pump_.join();
    }
    mixer_->detach();
    mixer_->stopEvents();
    events_.interrupt();
    // A notification handler may drop the last reference to the device.
    if (events_.isCurrent()) {
        // A thread cannot join itself. Once detached it leaves runEvents because stopEvents has
        // set the flag, and its own mixer reference keeps the queue valid until then.
        events_.detach();
    } else if (events_.joinable()) {
        events_.join();
    }
}

bool AudioDevice::openSdl() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        status_ = std::string("no audio output: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = SDL_BUFFER_FRAMES;
    want.callback = &AudioDevice::sdlCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No format changes are allowed, so SDL converts where needed and the callback gets exactly
    // the requested layout; `have` need not be read.
    sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sdlDevice_ == 0) {
        status_ = std::string("no audio output: ") + SDL_GetError();
        // SDL counts subsystem starts, so the successful start above is balanced here; the
        // destructor does it only for an open device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    status_ = std::string("audio output through ") + (driver != nullptr ? driver : "SDL");
    // SDL opens devices paused; callbacks begin here, when mixer_ already exists.
    SDL_PauseAudioDevice(sdlDevice_, 0);
    return true;
}

void AudioDevice::sdlCallback(void* self, std::uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    // The length is in bytes: at 2 channels of 2 bytes, 4096 bytes are 1024 frames.
    int frames = length / static_cast<int>(AudioMixer::CHANNELS * sizeof(std::int16_t));
    device->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void AudioDevice::startNull() {
    // Set before the thread starts, or the loop could see false and end at once.
    pumping_ = true;
    auto mixer = mixer_;
    double speed = speed_;
    pump_.start(
        [this, mixer, speed] {
            std::vector<std::int16_t> out;
            auto last = std::chrono::steady_clock::now();
            double owed = 0.0;
            while (pumping_ && Thread::sleep(1)) {
                auto now = std::chrono::steady_clock::now();
                double seconds = std::chrono::duration<double>(now - last).count();
                last = now;
                // Frames are owed by measured time, not by the nominal sleep. The cap limits the
                // catch-up after a stall to 8192 frames, about 186 ms of sound.
                owed = std::min(owed + seconds * AudioMixer::SAMPLE_RATE * speed,
                                static_cast<double>(MAX_PULL_FRAMES));
                int frames = static_cast<int>(owed);
                if (frames <= 0) {
                    continue;
                }
                // The fraction stays owed: 1 ms at normal speed is 44.1 frames, so 44 are mixed
                // and 0.1 carries over, which keeps the pace from drifting.
                owed -= frames;
                out.resize(static_cast<std::size_t>(frames) * AudioMixer::CHANNELS);
                mixer->mix(out.data(), frames);
            }
        },
        "audio null output");
}

int AudioDevice::sampleRate() const {
    return AudioMixer::SAMPLE_RATE;
}

int AudioDevice::channels() const {
    return AudioMixer::CHANNELS;
}

std::shared_ptr<Clip> AudioDevice::getClip() {
    return std::make_shared<Clip>(mixer_);
}

std::shared_ptr<PcmLine> AudioDevice::getLine() {
    return std::make_shared<PcmLine>(mixer_);
}

std::vector<std::int16_t> AudioDevice::pull(int frames) {
    // A zero or negative count gives an empty result and leaves the mix where it is; 3 frames give
    // 6 samples.
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)) *
                                  AudioMixer::CHANNELS);
    if (frames > 0) {
        mixer_->mix(out.data(), frames);
    }
    return out;
}

void AudioDevice::startCapture(std::size_t maxFrames) {
    mixer_->startCapture(maxFrames);
}

std::vector<std::int16_t> AudioDevice::takeCapture() {
    return mixer_->takeCapture();
}

long long AudioDevice::lineFramesWritten() const {
    return mixer_->lineFrames();
}

} // namespace quarn
