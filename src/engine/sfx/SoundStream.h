#pragma once

#include "platform/AudioFormat.h"
#include "platform/LineListener.h"
#include "platform/Thread.h"
#include "sfx/SoundListeners.h"
#include "sfx/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quarn {

class LineListenerRelay;
class PcmLine;

// A sound file played as music by a thread of its own, written to an output line at
// SoundManager's music volume. It loops a given number of times or endlessly, restarts after a
// stop without reopening its line, and its thread closes CLOSE_DELAY ms after it stopped. The
// kinds of file differ only in how they open and decode their input; the requests, states,
// events and the thread's life are the same for all of them and live here.
//
// Requests (loop, stop, close) are single writes of the state that the thread acts on; the
// line's stop notification arrives on the audio event thread. The thread never writes over a
// close: it is acted on after whatever the thread was doing (opening, reopening, a pass's end).
// A stream must not be destroyed from its own listeners.
class SoundStream : public SoundSource, public LineListener {
public:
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

    ~SoundStream() override;
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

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

protected:
    // `kind` names the stream in log lines, `threadName` its thread ("<threadName> <path>").
    SoundStream(const std::string& path, std::string kind, std::string threadName);

    // Closes the stream and waits for its thread. Every concrete stream calls it first in its
    // destructor, so that the thread never runs the hooks of a stream already half gone.
    void shutdown();

    // The hooks the stream's thread calls. openStream opens the input for the first pass and
    // gives the format of the line to open, or none to leave the stream stopped (it then closes
    // after CLOSE_DELAY); reopen starts another pass from the beginning of the file and tells
    // whether it could; playCycle moves one block from the input to the line; releaseInput lets
    // go of the input and the decoder when the thread ends. Failures may throw: the stream then
    // closes.
    virtual std::optional<AudioFormat> openStream() = 0;
    virtual bool reopen() = 0;
    virtual void playCycle() = 0;
    virtual void releaseInput() = 0;

    void fire(int id);
    // The thread's own change of state: made unless a close was asked for (or the stream has
    // closed), so that a close or destroy request always wins. True when made.
    bool advance(int state);

    const std::string file_;
    const std::string kind_;
    std::atomic<int> soundState_{CLOSED};
    std::atomic<int> loops_{0};
    // Valid on the stream's thread from the end of openStream to the thread's end.
    std::shared_ptr<PcmLine> line_;

private:
    void run();
    void cycle();
    void applyGain();

    const std::string threadName_;
    std::atomic<std::int64_t> closeTime_{0};
    std::mutex requestMutex_;
    Thread thread_;
    SoundListeners listeners_;
    std::shared_ptr<LineListenerRelay> relay_;
};

} // namespace quarn
