#pragma once

#include "platform/LineListener.h"
#include "sfx/SoundListeners.h"
#include "sfx/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class Clip;
class LineListenerRelay;

// One sound effect, decoded once into an in-memory clip of the audio device and played on one
// voice: playing it while it sounds restarts it. The gain follows SoundManager's effects volume
// at each start and at each further pass of a loop.
class BufferedSound : public SoundSource, public LineListener {
public:
    // Reads the file through FileManager (base path and program archive apply) and opens a clip
    // with its decoded sound. Throws std::runtime_error when anything fails; nothing is left
    // behind then.
    explicit BufferedSound(const std::string& path);
    ~BufferedSound() override;
    BufferedSound(const BufferedSound&) = delete;
    BufferedSound& operator=(const BufferedSound&) = delete;

    std::string toString() const override { return file_; }
    bool isPlaying() const;
    // Milliseconds.
    long getLength() const;
    long getPosition() const;
    void setPosition(long milliseconds);
    const std::string& getSourceFile() const { return file_; }

    void close();
    void play();
    // Plays n passes (n <= 0 plays one); fires SOUND_STARTED, then SOUND_LOOPED before each
    // further pass and SOUND_ENDED after the last.
    void loop(int n);
    // Stops a sounding effect without firing an event.
    void stop();

    void addSoundListener(const std::shared_ptr<SoundListener>& listener);
    void removeSoundListener(const std::shared_ptr<SoundListener>& listener);
    void processSoundEvent(const SoundEvent& event);

    // The clip's notifications, on the audio event thread; only Stop is acted on.
    void update(const LineEvent& event) override;

private:
    void applyGain();

    std::string file_;
    std::vector<std::uint8_t> data_;
    std::atomic<int> loops_{0};
    std::shared_ptr<Clip> clip_;
    std::shared_ptr<LineListenerRelay> relay_;
    SoundListeners listeners_;
};

} // namespace quarn
