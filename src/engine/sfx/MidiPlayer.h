#pragma once

#include "platform/MidiSequence.h"
#include "sfx/MidiTrack.h"
#include "xml/Extensible.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class MidiSynth;
class XMLNode;
class XMLTree;

// A small step sequencer: up to one track per MIDI channel (slot i plays on channel i), turned
// into sequences for the platform's General MIDI synthesizer and sequencer. Plays a song, a
// channel or a single note, loops, pauses and exports a Standard MIDI File.
//
// The playing operations return false when the sequence cannot be built or started (a key
// beyond MIDI's range after transposition, a slot of 16 or more, a slot outside the player's
// slots, a sequence the sequencer refuses); nothing is sent then.
class MidiPlayer : public Extensible {
public:
    static constexpr int MIN_TEMPO = 60;
    static constexpr int MAX_TEMPO = 240;
    static constexpr int TEMPO = 120;
    static constexpr int MIN_VOLUME = 0;
    static constexpr int MAX_VOLUME = 200;
    static constexpr int VOLUME = 100;
    static constexpr int TRANSPOSE = 24;
    static constexpr int RESOLUTION = 4;

    static constexpr int PROGRAM = 192;
    static constexpr int CONTROL = 176;
    static constexpr int NOTE_ON = 144;
    static constexpr int NOTE_OFF = 128;
    static constexpr int PITCH_BEND = 224;
    static constexpr int BALANCE = 10;
    static constexpr int DAMPER = 64;
    static constexpr int REVERB = 91;
    static constexpr int TREMOLO = 92;
    static constexpr int CHORUS = 93;
    static constexpr int CELESTE = 94;
    static constexpr int PHASER = 95;
    static constexpr int END_OF_TRACK = 47;
    static constexpr int PERC_CHANNEL = 9;
    static constexpr int PERC_TRANSPOSE = 35;

    // Opens the synthesizer, its sound bank ("soundbank.gm" below the base path when present,
    // else the default bank) and the sequencer. Throws std::runtime_error with "Unable to
    // initialize synthesizer.", "Unable to initialize soundbank." or "Unable to initialize
    // sequencer."; whatever it opened is closed again.
    explicit MidiPlayer(int channels);
    // The same without throwing: none on failure, with the text in `failure` when given, and a
    // log entry at level 2.
    static std::shared_ptr<MidiPlayer> create(int channels, std::string* failure = nullptr);
    ~MidiPlayer() override;
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    std::string toString() const;
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    bool playNote(int channel, int key, int noteVolume = MidiNote::VOLUME,
                  int noteBalance = MidiNote::BALANCE, int trackVolume = MidiTrack::VOLUME,
                  int trackBalance = MidiTrack::BALANCE);
    bool playChannel(int channel, int start = 0, int length = 0, int loops = 1);
    bool play(int start = 0, int length = 0, int loops = 1);
    void stop();
    void close();
    void pause();
    void resume();

    MidiSynth* getSequencer() const { return sequencer_.get(); }
    std::shared_ptr<MidiTrack> getMidiTrack(int slot) const;
    int getTempo() const { return tempo_; }
    int getVolume() const { return volume_; }
    int getLength() const;
    int getTranspose() const { return transpose_; }
    bool isPaused() const { return paused_; }
    bool isPlaying() const { return loops_ > 0; }
    int getChannels() const { return static_cast<int>(slots_.size()); }

    void setInstrument(int slot, int instrument);
    void setTempo(int tempo);
    void setVolume(int volume);
    void setTranspose(int transpose);

    // The sequencer's meta events, on its own thread.
    void meta(int type);

    // Writes the whole song as a Standard MIDI File to the path as given; false when nothing
    // could be built or written.
    bool exportAsMid(const std::string& path) const;

    // The whole-song sequence of play(start, length) (for export and tests); none when no track
    // takes part. Throws std::invalid_argument as the playing operations fail.
    std::optional<MidiSequence> buildSequence(int start, int length) const;

private:
    void addTrack(MidiSequence& sequence, int channel, const MidiTrack& track, int start,
                  int length) const;
    void addHead(MidiSequence::Track& target, int channel, const MidiTrack& track) const;
    int combinedVolume(int noteVolume, int trackVolume) const;
    static int combinedBalance(int noteBalance, int trackBalance);
    bool startSequence(const MidiSequence& sequence, int loops);

    std::unique_ptr<MidiSynth> sequencer_;
    std::vector<std::shared_ptr<MidiTrack>> slots_;
    int tempo_ = TEMPO;
    int volume_ = VOLUME;
    int transpose_ = TRANSPOSE;
    std::atomic<int> loops_{0};
    bool paused_ = false;
};

} // namespace quarn
