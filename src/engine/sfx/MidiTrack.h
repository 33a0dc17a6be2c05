#pragma once

#include "sfx/MidiNote.h"
#include "xml/Extensible.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class XMLNode;
class XMLTree;

// The notes and sound settings of one MIDI channel, with the editing operations of a piano-roll
// editor: 72 keys that can be hidden, no two overlapping notes on one key, time-shifted copy
// and paste, and an undo stack. Notes on hidden keys stay in the track but are neither played,
// found, added nor removed.
class MidiTrack : public Extensible {
public:
    using NotePtr = std::shared_ptr<MidiNote>;
    using Notes = std::vector<NotePtr>;

    static constexpr int INSTRUMENTS = 128;
    static constexpr int LENGTH = 64;
    static constexpr int MIN_VOLUME = 0;
    static constexpr int MAX_VOLUME = 100;
    static constexpr int VOLUME = 100;
    static constexpr int DAMPER_ON = 127;
    static constexpr int DAMPER_OFF = 0;
    static constexpr int MIN_BALANCE = 0;
    static constexpr int MAX_BALANCE = 127;
    static constexpr int BALANCE = 64;
    static constexpr int MIN_REVERB = 0;
    static constexpr int MAX_REVERB = 127;
    static constexpr int REVERB = 64;
    static constexpr int MIN_TREMOLO = 0;
    static constexpr int MAX_TREMOLO = 127;
    static constexpr int TREMOLO = 64;
    static constexpr int MIN_CHORUS = 0;
    static constexpr int MAX_CHORUS = 127;
    static constexpr int CHORUS = 64;
    static constexpr int MIN_CELESTE = 0;
    static constexpr int MAX_CELESTE = 127;
    static constexpr int CELESTE = 64;
    static constexpr int MIN_PHASER = 0;
    static constexpr int MAX_PHASER = 127;
    static constexpr int PHASER = 64;
    static constexpr int MIN_PITCH_BEND = 0;
    static constexpr int MAX_PITCH_BEND = 16383;
    static constexpr int PITCH_BEND = 8192;
    static constexpr int KEY_PATTERNS = 6;
    static constexpr int KEYS_PER_PATTERN = 12;
    static constexpr int NUMBER_OF_KEYS = KEY_PATTERNS * KEYS_PER_PATTERN;

    static const std::array<const char*, 16> FAMILIES;
    static const std::array<const char*, 128> NAMES;
    static const std::array<const char*, 4> PERC_SETS;
    static const std::array<const char*, 48> PERCUSSIONS;
    static const std::array<bool, 12> BLACK_KEYS;
    static const std::array<bool, 12> WHITE_KEYS;

    // An instrument outside 0..127 leaves 0.
    explicit MidiTrack(int instrument = 0);
    // A copy for undo: deep copies of the notes and every setting but the damper (off), and a
    // fresh undo stack.
    MidiTrack(const MidiTrack& other);
    MidiTrack& operator=(const MidiTrack&) = delete;
    explicit MidiTrack(const std::shared_ptr<XMLNode>& node);

    std::string toString() const;
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    const char* getName() const { return NAMES[static_cast<std::size_t>(instrument_)]; }
    int getInstrument() const { return instrument_; }
    bool isMuted() const { return muted_; }
    // The number of notes.
    int getNotes() const { return static_cast<int>(notes_.size()); }
    int getVolume() const { return volume_; }
    int getLength() const { return length_; }
    bool isDampened() const { return dampened_; }
    int getDamper() const { return dampened_ ? DAMPER_ON : DAMPER_OFF; }
    int getBalance() const { return balance_; }
    int getReverb() const { return reverb_; }
    int getTremolo() const { return tremolo_; }
    int getChorus() const { return chorus_; }
    int getCeleste() const { return celeste_; }
    int getPhaser() const { return phaser_; }
    int getPitchBend() const { return pitchBend_; }
    // True outside 0..71.
    bool isHidden(int key) const;
    int getVisibleKeys() const { return visibleKeys_; }
    bool isWhitesOnly() const { return naturals_; }

    void setInstrument(int instrument);
    void setMuted(bool muted) { muted_ = muted; }
    void setLength(int length);
    void setVolume(int volume);
    void setDampened(bool dampened) { dampened_ = dampened; }
    void setBalance(int balance);
    void setReverb(int reverb);
    void setTremolo(int tremolo);
    void setChorus(int chorus);
    void setCeleste(int celeste);
    void setPhaser(int phaser);
    void setPitchBend(int pitchBend);
    // Keys 0..71 only; with whites-only set a black key is hidden whatever the flag.
    void setHidden(int key, bool hidden);
    void setWhitesOnly(bool naturals) { naturals_ = naturals; }
    static bool isBlackKey(int key);
    static bool isWhiteKey(int key);

    bool addNote(const NotePtr& note);
    // Removes that very note object.
    bool removeNote(const NotePtr& note);
    void removeNotes(int key, int start, int length);
    NotePtr getNote(int index) const;
    NotePtr getNote(int key, int tick) const;
    std::optional<Notes> getNotes(int key, int start, int length) const;
    void removeAll();
    void removeAll(int key);
    void removeAll(int start, int length);
    void addTimeshiftedNotes(const Notes& notes, int shift);
    std::optional<Notes> getTimeshiftedNotes(int start, int length) const;
    bool containsNote(int key) const;
    bool containsNote(const NotePtr& note) const;
    bool containsTimeshiftedNotes(const Notes& notes, int shift) const;
    bool allKeysHidden() const { return visibleKeys_ == 0; }
    bool allKeysVisible() const { return visibleKeys_ == NUMBER_OF_KEYS; }

    void addUndoEntry();
    void clearUndoEntries();
    bool canUndo() const;
    void undo();

    // The notes in list order (for playing).
    const Notes& notes() const { return notes_; }

private:
    bool collides(const MidiNote& note) const;
    int findIndex(const MidiNote& note) const;
    void resetSettings();

    int instrument_ = 0;
    bool muted_ = false;
    Notes notes_;
    int length_ = LENGTH;
    int volume_ = VOLUME;
    bool dampened_ = false;
    int balance_ = BALANCE;
    int reverb_ = REVERB;
    int tremolo_ = TREMOLO;
    int chorus_ = CHORUS;
    int celeste_ = CELESTE;
    int phaser_ = PHASER;
    int pitchBend_ = PITCH_BEND;
    std::array<bool, NUMBER_OF_KEYS> hidden_{};
    bool naturals_ = false;
    int visibleKeys_ = NUMBER_OF_KEYS;
    std::vector<std::unique_ptr<MidiTrack>> undoBuffer_;
    int undoIndex_ = -1;
};

} // namespace quarn
