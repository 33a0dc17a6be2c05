#pragma once

#include "platform/LineListener.h"
#include "platform/Thread.h"
#include "sfx/SoundListeners.h"
#include "sfx/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

class LineListenerRelay;
class PcmLine;
class SoundFileReader;

// An uncompressed sound file (PCM in a WAV) streamed from disk to an output line by a thread of
// its own, at SoundManager's music volume. Same requests, states, events and 2000 ms close rule
// as the Ogg Vorbis stream; only the input differs. Destroying the stream closes it and waits
// for its thread; it must not be destroyed from its own listeners.
class StreamedSound : public SoundSource, public LineListener {
public:
    static constexpr int BUFFER_SIZE = 65536;

    static constexpr int CLOSED = 0;
    static constexpr int STOPPED = 1;
    static constexpr int PLAY = 2;
    static constexpr int PLAYING = 3;
    static constexpr int ENDING = 4;
    static constexpr int STOP = 5;
    static constexpr int STOPPING = 6;
    static constexpr int CLOSE = 7;

    static constexpr std::int64_t CLOSE_DELAY = 2000;

    explicit StreamedSound(const std::string& path);
    ~StreamedSound() override;
    StreamedSound(const StreamedSound&) = delete;
    StreamedSound& operator=(const StreamedSound&) = delete;

    std::string toString() const override { return file_; }
    const std::string& getSourceFile() const { return file_; }
    bool isPlaying() const;
    void close();
    void play();
    void loop(int n);
    void stop();

    void addSoundListener(const std::shared_ptr<SoundListener>& listener);
    void removeSoundListener(const std::shared_ptr<SoundListener>& listener);
    void processSoundEvent(const SoundEvent& event);

    void update(const LineEvent& event) override;

    int getState() const { return soundState_; }

private:
    void run();
    std::unique_ptr<SoundFileReader> openInput();
    void closeInput();
    void applyGain();
    void cycle();
    void playCycle();
    void fire(int id);

    const std::string file_;
    std::atomic<int> soundState_{CLOSED};
    std::atomic<int> loops_{0};
    std::mutex requestMutex_;
    Thread thread_;
    SoundListeners listeners_;
    std::shared_ptr<LineListenerRelay> relay_;

    // Owned by the stream's thread for the length of one run.
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<SoundFileReader> in_;
    std::shared_ptr<PcmLine> line_;
    int frameSize_ = 0;
    int bytesRead_ = 0;
    long long totalRead_ = 0;
    std::int64_t closeTime_ = 0;
};

} // namespace quarn
