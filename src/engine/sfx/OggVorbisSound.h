#pragma once

#include "platform/LineListener.h"
#include "platform/Thread.h"
#include "sfx/SoundListeners.h"
#include "sfx/SoundSource.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

class LineListenerRelay;
class PcmLine;

// One Ogg Vorbis file played as music by a thread of its own: read in blocks, decoded with
// libogg and libvorbis and written as 16-bit PCM to an output line at SoundManager's music
// volume. It loops a given number of times or endlessly, restarts after a stop without
// reopening its line, and its thread closes 2000 ms after it stopped.
//
// Requests (loop, stop, close) are single writes of the state that the thread acts on; the
// line's stop notification arrives on the audio event thread. Destroying the stream closes it
// and waits for its thread; it must not be destroyed from its own listeners.
class OggVorbisSound : public SoundSource, public LineListener {
public:
    static constexpr int INPUT_SIZE = 8192;
    static constexpr int OUTPUT_SIZE = 16384;

    static constexpr int CLOSED = 0;
    static constexpr int STOPPED = 1;
    static constexpr int PLAY = 2;
    static constexpr int PLAYING = 3;
    static constexpr int ENDING = 4;
    static constexpr int STOP = 5;
    static constexpr int STOPPING = 6;
    static constexpr int CLOSE = 7;

    // The time a stopped stream keeps its thread before it closes.
    static constexpr std::int64_t CLOSE_DELAY = 2000;

    explicit OggVorbisSound(const std::string& path);
    ~OggVorbisSound() override;
    OggVorbisSound(const OggVorbisSound&) = delete;
    OggVorbisSound& operator=(const OggVorbisSound&) = delete;

    std::string toString() const override { return file_; }
    const std::string& getSourceFile() const { return file_; }
    // True in every state but CLOSED, so also while stopped and until the thread closed.
    bool isPlaying() const;
    void close();
    void play();
    // n <= 0 loops endlessly. Starts a thread from CLOSED, restarts from STOPPED, else ignored.
    void loop(int n);
    // Acts only while PLAYING.
    void stop();

    void addSoundListener(const std::shared_ptr<SoundListener>& listener);
    void removeSoundListener(const std::shared_ptr<SoundListener>& listener);
    void processSoundEvent(const SoundEvent& event);

    // The output line's notifications; only Stop is acted on.
    void update(const LineEvent& event) override;

    // The state, for the application's screen changes and for tests.
    int getState() const { return soundState_; }

private:
    void run();
    std::unique_ptr<std::istream> openInput();
    bool initStream();
    bool readBlock();
    void releaseDecoder();
    void closeInput();
    void applyGain();
    void cycle();
    void decodeCycle();
    void writeFrames(float** pcm, int frames);
    void nextPass();
    void endDamaged(const std::string& why);
    void fire(int id);

    const std::string file_;
    std::atomic<int> soundState_{CLOSED};
    std::atomic<int> loops_{0};
    std::atomic<std::int64_t> closeTime_{0};
    std::mutex requestMutex_;
    Thread thread_;
    SoundListeners listeners_;
    std::shared_ptr<LineListenerRelay> relay_;

    // Owned by the stream's thread while it runs.
    std::unique_ptr<std::istream> in_;
    std::shared_ptr<PcmLine> line_;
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
