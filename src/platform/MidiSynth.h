#pragma once

#include "platform/MidiSequence.h"
#include "platform/Thread.h"

#include <fluidsynth/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

class PcmLine;

// A General MIDI synthesizer over FluidSynth that plays through an output line of the audio
// device, with a replaceable sound bank, and a sequencer on it (FluidSynth's player, timed by
// the rendered samples) that honours set-tempo events and reports the end of a sequence as an
// end-of-track meta event on its own thread, the synthesizer's render thread.
class MidiSynth {
public:
    // The name the sequencer answers to.
    static constexpr const char* SEQUENCER_NAME = "Real Time Sequencer";
    static constexpr int END_OF_TRACK = 47;

    using MetaListener = std::function<void(int type)>;

    MidiSynth();
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // The bank a new synthesizer loads by default (the General MIDI bank of the system).
    static void setDefaultSoundbank(const std::string& path);
    static std::string getDefaultSoundbank();

    // Creates the synthesizer, loads the default bank when it exists and starts rendering into
    // an output line; false when there is no audio output or FluidSynth fails.
    bool openSynthesizer();
    bool isSynthesizerOpen() const;
    bool hasDefaultSoundbank() const;
    void unloadDefaultSoundbank();
    // Loads every instrument of a sound bank (a SoundFont) file; false when it does not load.
    bool loadSoundbank(const std::string& path);

    // Connects a sequencer to the synthesizer; false when it cannot be made.
    bool openSequencer();
    bool isSequencerOpen() const;
    void setMetaListener(MetaListener listener);
    // Replaces the current sequence; throws std::runtime_error when the sequencer refuses it.
    void setSequence(const MidiSequence& sequence);
    void start();
    // Stops the sequence where it is (start() goes on from there) and silences its notes.
    void stop();
    // Rewinds to the start (only 0 is supported).
    void setMicrosecondPosition(long long microseconds);
    bool isRunning() const;
    void closeSequencer();

    void close();

private:
    void render();
    void makePlayerLocked();
    void dropPlayerLocked();

    mutable std::recursive_mutex mutex_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int defaultFont_ = -1;
    bool sequencerOpen_ = false;
    std::vector<std::uint8_t> smf_;
    bool running_ = false;
    bool armed_ = false;
    MetaListener metaListener_;
    std::shared_ptr<PcmLine> line_;
    std::atomic<bool> rendering_{false};
    Thread renderThread_;
};

} // namespace quarn
