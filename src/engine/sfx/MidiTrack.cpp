/*
 * Keeps a flat list of shared notes next to the sound settings and a table of hidden keys; addNote
 * orders the list by offset within one key, not across keys. Edits by key first pass isHidden,
 * which also rejects keys out of range, and adding, range lookup and range removal share one
 * overlap test. Copy and paste work on duplicates with shifted offsets, and pasting goes through
 * addNote so that its checks hold. Undo stores whole copies of the track, so addUndoEntry has to
 * run before the edit it should revert. XML carries the notes and settings but not the undo stack.
 */
#include "sfx/MidiTrack.h"

#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

// Each entry covers eight consecutive programs of NAMES: Violin is program 40, and 40 / 8 = 5
// gives Strings.
const std::array<const char*, 16> MidiTrack::FAMILIES = {
    "Piano",         "Chromatic Perc.", "Organ",      "Guitar",        "Bass",       "Strings",
    "Ensemble",      "Brass",           "Reed",       "Pipe",          "Synth Lead", "Synth Pad",
    "Synth Effects", "Ethnic",          "Percussive", "Sound Effects",
};

// Indexed by the zero-based General MIDI program number, so the order is fixed; a moved entry
// would show a name that differs from the sound played.
const std::array<const char*, 128> MidiTrack::NAMES = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-Tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavi",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (Nylon)",
    "Acoustic Guitar (Steel)",
    "Electric Guitar (Jazz)",
    "Electric Guitar (Clean)",
    "Electric Guitar (Muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (Finger)",
    "Electric Bass (Pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth. Strings 1",
    "Synth. Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth. Brass 1",
    "Synth. Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (Square)",
    "Lead 2 (Sawtooth)",
    "Lead 3 (Calliope)",
    "Lead 4 (Chiff)",
    "Lead 5 (Charang)",
    "Lead 6 (Voice)",
    "Lead 7 (Fifths)",
    "Lead 8 (Bass + Lead)",
    "Pad 1 (New Age)",
    "Pad 2 (Warm)",
    "Pad 3 (Polysynth)",
    "Pad 4 (Choir)",
    "Pad 5 (Bowed)",
    "Pad 6 (Metallic)",
    "Pad 7 (Halo)",
    "Pad 8 (Sweep)",
    "FX 1 (Rain)",
    "FX 2 (Soundtrack)",
    "FX 3 (Crystal)",
    "FX 4 (Atmosphere)",
    "FX 5 (Brightness)",
    "FX 6 (Goblins)",
    "FX 7 (Echoes)",
    "FX 8 (Sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bag Pipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// Each set names twelve consecutive entries of PERCUSSIONS: entry 14, Crash Cymbal 1, lies in set
// 14 / 12 = 1.
const std::array<const char*, 4> MidiTrack::PERC_SETS = {
    "Drums, Snares, Hi-hats & Low Toms",
    "Lo-Mid-High Toms, Cymbals & Bells",
    "Bongos, Congas, Timbales & Shit",
    "Whistles, Blocks & Triangles",
};

// Entry i is General MIDI percussion key i + 35: Acoustic Bass Drum is key 35, and Open Triangle,
// entry 46, is key 81. The last entry lies past that range and rounds the table up to four full
// sets of twelve.
const std::array<const char*, 48> MidiTrack::PERCUSSIONS = {
    "Acoustic Bass Drum",
    "Bass Drum 1",
    "Side Stick",
    "Acoustic Snare",
    "Hand Clap",
    "Electric Snare",
    "Low Floor Tom",
    "Closed Hi-Hat",
    "High Floor Tom",
    "Pedal Hi-Hat",
    "Low Tom",
    "Open Hi-Hat",
    "Low-Mid Tom",
    "Hi-Mid Tom",
    "Crash Cymbal 1",
    "High Tom",
    "Ride Cymbal 1",
    "Chinese Cymbal",
    "Ride Bell",
    "Tambourine",
    "Splash Cymbal",
    "Cowbell",
    "Crash Cymbal 2",
    "Vibraslap",
    "Ride Cymbal 2",
    "Hi Bongo",
    "Low Bongo",
    "Mute Hi Conga",
    "Open Hi Conga",
    "Low Conga",
    "High Timbale",
    "Low Timbale",
    "High Agogo",
    "Low Agogo",
    "Cabasa",
    "Maracas",
    "Short Whistle",
    "Long Whistle",
    "Short Guiro",
    "Long Guiro",
    "Claves",
    "Hi Wood Block",
    "Low Wood Block",
    "Mute Cuica",
    "Open Cuica",
    "Mute Triangle",
    "Open Triangle",
    "Filler Dongle",
};

// One octave starting at C. A key is looked up by its remainder modulo 12, so key 13 reads entry 1
// and is black.
const std::array<bool, 12> MidiTrack::BLACK_KEYS = {false, true,  false, true,  false, false,
                                                    true,  false, true,  false, true,  false};
// The exact complement of BLACK_KEYS; a change to one table needs the opposite change in the
// other.
const std::array<bool, 12> MidiTrack::WHITE_KEYS = {true,  false, true,  false, true,  true,
                                                    false, true,  false, true,  false, true};

namespace {

// The spans [a, a + la) and [b, b + lb) overlap in the sense of the note grid: b starts at or
// after a and before its end, or b starts at or before a and ends after a's start.
bool overlaps(long long a, long long la, long long b, long long lb) {
    // The sums are long long so that an offset near the int limit plus a length cannot wrap. Ends
    // are exclusive: [0, 4) and [4, 8) only touch and do not overlap, while [0, 5) and [4, 8) do.
    // A span of length 0 still overlaps a longer one that covers its start.
    return (b >= a && b < a + la) || (b <= a && b + lb > a);
}

bool overlapsRange(const MidiNote& note, int start, int length) {
    return overlaps(note.getOffset(), note.getLength(), start, length);
}

} // namespace

MidiTrack::MidiTrack(int instrument) {
    setInstrument(instrument);
}

// The undo buffer and its index are left out of the list and start empty. A snapshot that carried
// the stack would hold all earlier snapshots again.
MidiTrack::MidiTrack(const MidiTrack& other)
    : Extensible(other), instrument_(other.instrument_), muted_(other.muted_),
      length_(other.length_), volume_(other.volume_), dampened_(false), balance_(other.balance_),
      reverb_(other.reverb_), tremolo_(other.tremolo_), chorus_(other.chorus_),
      celeste_(other.celeste_), phaser_(other.phaser_), pitchBend_(other.pitchBend_),
      hidden_(other.hidden_), naturals_(other.naturals_), visibleKeys_(other.visibleKeys_) {
    notes_.reserve(other.notes_.size());
    for (const auto& note : other.notes_) {
        // New note objects, so that a later change to a note of the live track cannot alter the
        // stored one.
        notes_.push_back(std::make_shared<MidiNote>(*note));
    }
}

// The members already hold their defaults here, so a node without an instrument attribute gives
// instrument 0. During construction the virtual call resolves to this class's own version.
MidiTrack::MidiTrack(const std::shared_ptr<XMLNode>& node) {
    fromXMLNode(node);
}

std::string MidiTrack::toString() const {
    return toXMLTree()->toString();
}

// Writes one attribute per setting and one child per note, notes on hidden keys included. The
// count of visible keys is not stored, since fromXMLNode recounts it from the hidden string.
std::shared_ptr<XMLTree> MidiTrack::toXMLTree() const {
    auto node = XMLNode::create("track");
    auto add = [&](const char* name, int value) {
        node->addAttribute(name, std::to_string(value));
    };
    auto flag = [&](const char* name, bool value) {
        node->addAttribute(name, std::string(value ? "true" : "false"));
    };
    add("instrument", instrument_);
    flag("muted", muted_);
    add("length", length_);
    add("volume", volume_);
    flag("dampened", dampened_);
    add("balance", balance_);
    add("reverb", reverb_);
    add("tremolo", tremolo_);
    add("chorus", chorus_);
    add("celeste", celeste_);
    add("phaser", phaser_);
    add("pitchbend", pitchBend_);
    flag("naturals", naturals_);
    // One character per key, key 0 first. The string has to be exactly NUMBER_OF_KEYS long,
    // because fromXMLNode ignores any other length.
    std::string hidden(NUMBER_OF_KEYS, '0');
    for (int key = 0; key < NUMBER_OF_KEYS; ++key) {
        hidden[static_cast<std::size_t>(key)] = hidden_[static_cast<std::size_t>(key)] ? '1' : '0';
    }
    node->addAttribute("hidden", hidden);
    for (const auto& note : notes_) {
        node->addChild(note->toXMLTree()->getRoot());
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

// Leaves the instrument and the notes alone. The hidden table and visibleKeys_ have to be reset
// together, as setHidden only adjusts the count by differences.
void MidiTrack::resetSettings() {
    muted_ = false;
    dampened_ = false;
    naturals_ = false;
    length_ = LENGTH;
    volume_ = VOLUME;
    balance_ = BALANCE;
    reverb_ = REVERB;
    tremolo_ = TREMOLO;
    chorus_ = CHORUS;
    celeste_ = CELESTE;
    phaser_ = PHASER;
    pitchBend_ = PITCH_BEND;
    hidden_.fill(false);
    visibleKeys_ = NUMBER_OF_KEYS;
}

// A null node resets the settings and the instrument but keeps the notes. With a node, a missing
// instrument attribute keeps the current instrument, whereas the other missing settings go back to
// their defaults.
void MidiTrack::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        instrument_ = 0;
        resetSettings();
        return;
    }
    auto has = [&](const char* name) { return node->getAttribute(name).has_value(); };
    auto number = [&](const char* name, int absent) {
        return has(name) ? node->getIntAttribute(name) : absent;
    };
    auto flag = [&](const char* name) { return has(name) && node->getBooleanAttribute(name); };
    if (has("instrument")) {
        setInstrument(node->getIntAttribute("instrument"));
    }
    muted_ = flag("muted");
    dampened_ = flag("dampened");
    naturals_ = flag("naturals");
    // The setters bring stored numbers into range: a volume of 150 loads as 100, a negative length
    // as 64.
    setLength(number("length", LENGTH));
    setVolume(number("volume", VOLUME));
    setBalance(number("balance", BALANCE));
    setReverb(number("reverb", REVERB));
    setTremolo(number("tremolo", TREMOLO));
    setChorus(number("chorus", CHORUS));
    setCeleste(number("celeste", CELESTE));
    setPhaser(number("phaser", PHASER));
    setPitchBend(number("pitchbend", PITCH_BEND));
    // Starts with all keys visible, so a missing or wrongly sized string hides nothing and the
    // count below begins at 72.
    hidden_.fill(false);
    visibleKeys_ = NUMBER_OF_KEYS;
    auto hidden = node->getAttribute("hidden");
    if (hidden && hidden->size() == NUMBER_OF_KEYS) {
        for (std::size_t key = 0; key < hidden->size(); ++key) {
            // The table is written directly, so the saved state is taken as it stands whatever
            // naturals_ says, and the count has to be kept here by hand.
            if ((*hidden)[key] == '1') {
                hidden_[key] = true;
                --visibleKeys_;
            }
        }
    }
    for (const auto& child : node->children()) {
        // Appended directly, in child order: addNote would refuse the notes on keys just marked
        // hidden, which the track has to keep.
        notes_.push_back(std::make_shared<MidiNote>(child));
    }
}

// A key out of range counts as hidden, so callers that test this first reject bad keys too. The
// range tests come first to keep the table from being read out of bounds.
bool MidiTrack::isHidden(int key) const {
    return key < 0 || key >= NUMBER_OF_KEYS || hidden_[static_cast<std::size_t>(key)];
}

// A number out of range is ignored, not clamped, and the old instrument stays. getName indexes
// NAMES with this field unchecked and relies on that.
void MidiTrack::setInstrument(int instrument) {
    if (instrument >= 0 && instrument < INSTRUMENTS) {
        instrument_ = instrument;
    }
}

// Zero is a valid length and there is no upper limit; a negative value selects the default.
void MidiTrack::setLength(int length) {
    length_ = length < 0 ? LENGTH : length;
}

// The limit is 100 here, not the 127 of the controller settings below, so 120 is stored as 100.
void MidiTrack::setVolume(int volume) {
    volume_ = std::clamp(volume, MIN_VOLUME, MAX_VOLUME);
}

// Clamps to the seven-bit range of a MIDI controller value, with 64 as the centre.
void MidiTrack::setBalance(int balance) {
    balance_ = std::clamp(balance, MIN_BALANCE, MAX_BALANCE);
}

void MidiTrack::setReverb(int reverb) {
    reverb_ = std::clamp(reverb, MIN_REVERB, MAX_REVERB);
}

void MidiTrack::setTremolo(int tremolo) {
    tremolo_ = std::clamp(tremolo, MIN_TREMOLO, MAX_TREMOLO);
}

void MidiTrack::setChorus(int chorus) {
    chorus_ = std::clamp(chorus, MIN_CHORUS, MAX_CHORUS);
}

void MidiTrack::setCeleste(int celeste) {
    celeste_ = std::clamp(celeste, MIN_CELESTE, MAX_CELESTE);
}

void MidiTrack::setPhaser(int phaser) {
    phaser_ = std::clamp(phaser, MIN_PHASER, MAX_PHASER);
}

// MIDI pitch bend is a 14-bit value, hence the limit 16383; at the centre, 8192, the pitch is
// unchanged.
void MidiTrack::setPitchBend(int pitchBend) {
    pitchBend_ = std::clamp(pitchBend, MIN_PITCH_BEND, MAX_PITCH_BEND);
}

void MidiTrack::setHidden(int key, bool hidden) {
    if (key < 0 || key >= NUMBER_OF_KEYS) {
        return;
    }
    // Whites-only mode wins over the argument for black keys. Switching the mode on does not touch
    // the table, so a black key becomes hidden only once this method is called for it.
    bool next = (naturals_ && isBlackKey(key)) ? true : hidden;
    auto& current = hidden_[static_cast<std::size_t>(key)];
    // The count moves only on a real change. Hiding a key twice would otherwise leave visibleKeys_
    // too low and make allKeysHidden wrong.
    if (current != next) {
        visibleKeys_ += next ? -1 : 1;
        current = next;
    }
}

// False outside 0..71, as is isWhiteKey, so neither is the plain negation of the other.
bool MidiTrack::isBlackKey(int key) {
    return key >= 0 && key < NUMBER_OF_KEYS &&
           BLACK_KEYS[static_cast<std::size_t>(key % KEYS_PER_PATTERN)];
}

bool MidiTrack::isWhiteKey(int key) {
    return key >= 0 && key < NUMBER_OF_KEYS &&
           WHITE_KEYS[static_cast<std::size_t>(key % KEYS_PER_PATTERN)];
}

// Compares key and time span, not identity: a note already in the track collides with itself
// unless its length is 0.
bool MidiTrack::collides(const MidiNote& note) const {
    return std::any_of(notes_.begin(), notes_.end(), [&](const NotePtr& other) {
        return other->getValue() == note.getValue() &&
               overlaps(other->getOffset(), other->getLength(), note.getOffset(), note.getLength());
    });
}

// Returns the insert position, or -1 when the note overlaps another on its key. With notes [0, 4)
// and [8, 12) on the key, a new [4, 8) gets the index of the second, and [4, 9) gets -1. Without a
// later note on the key the position is the end of the list.
int MidiTrack::findIndex(const MidiNote& note) const {
    int place = -1;
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const MidiNote& other = *notes_[i];
        if (other.getValue() != note.getValue()) {
            continue;
        }
        if (overlaps(other.getOffset(), other.getLength(), note.getOffset(), note.getLength())) {
            return -1;
        }
        // Keeps the first later note but goes on looping, since an overlap found further on still
        // has to refuse the note.
        if (place < 0 && other.getOffset() > note.getOffset()) {
            place = static_cast<int>(i);
        }
    }
    return place < 0 ? static_cast<int>(notes_.size()) : place;
}

// Refuses a null note, a negative offset, a hidden or invalid key and an overlap, each time
// leaving the list unchanged.
bool MidiTrack::addNote(const NotePtr& note) {
    if (!note || note->getOffset() < 0 || isHidden(note->getValue())) {
        return false;
    }
    int place = findIndex(*note);
    if (place < 0) {
        return false;
    }
    // The track shares the caller's object. Moving that note afterwards bypasses the overlap check
    // and the ordering done here.
    notes_.insert(notes_.begin() + place, note);
    return true;
}

bool MidiTrack::removeNote(const NotePtr& note) {
    if (!note || isHidden(note->getValue())) {
        return false;
    }
    auto at = std::find(notes_.begin(), notes_.end(), note);
    if (at == notes_.end()) {
        return false;
    }
    notes_.erase(at);
    return true;
}

// A note that lies only partly in the range is removed whole, not shortened: start 7 with length 1
// removes a note at 0 of length 8.
void MidiTrack::removeNotes(int key, int start, int length) {
    if (isHidden(key) || start < 0 || length <= 0) {
        return;
    }
    std::erase_if(notes_, [&](const NotePtr& note) {
        return note->getValue() == key && overlapsRange(*note, start, length);
    });
}

// The index counts list positions across all keys, hidden ones included.
MidiTrack::NotePtr MidiTrack::getNote(int index) const {
    if (index < 0 || index >= static_cast<int>(notes_.size())) {
        return nullptr;
    }
    return notes_[static_cast<std::size_t>(index)];
}

// Finds the note covering a tick: offset 4 with length 4 answers to ticks 4 to 7. A note of length
// 0 is not found.
MidiTrack::NotePtr MidiTrack::getNote(int key, int tick) const {
    if (isHidden(key)) {
        return nullptr;
    }
    for (const auto& note : notes_) {
        if (note->getValue() == key && note->getOffset() <= tick &&
            static_cast<long long>(tick) <
                static_cast<long long>(note->getOffset()) + note->getLength()) {
            return note;
        }
    }
    return nullptr;
}

// Hands out the track's own notes, not copies, so a change made through them changes the track. A
// hidden key, an invalid range and no match all give none, so a returned list has at least one
// note.
std::optional<MidiTrack::Notes> MidiTrack::getNotes(int key, int start, int length) const {
    if (isHidden(key)) {
        return std::nullopt;
    }
    Notes found;
    if (start >= 0 && length > 0) {
        for (const auto& note : notes_) {
            if (note->getValue() == key && overlapsRange(*note, start, length)) {
                found.push_back(note);
            }
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    return found;
}

// Clears notes on hidden keys as well, unlike the overloads below, and sets the length to 0
// instead of the default. The sound settings stay.
void MidiTrack::removeAll() {
    notes_.clear();
    length_ = 0;
}

void MidiTrack::removeAll(int key) {
    if (isHidden(key)) {
        return;
    }
    std::erase_if(notes_, [&](const NotePtr& note) { return note->getValue() == key; });
}

void MidiTrack::removeAll(int start, int length) {
    if (start < 0 || length <= 0) {
        return;
    }
    std::erase_if(notes_, [&](const NotePtr& note) {
        return !isHidden(note->getValue()) && overlapsRange(*note, start, length);
    });
}

// Pastes note by note, not all or nothing: what addNote refuses is dropped silently and the rest
// goes in. Each copy is also checked against those pasted before it. The source notes keep their
// offsets.
void MidiTrack::addTimeshiftedNotes(const Notes& notes, int shift) {
    for (const auto& note : notes) {
        if (!note) {
            continue;
        }
        auto copy = std::make_shared<MidiNote>(*note);
        copy->setOffset(note->getOffset() + shift);
        addNote(copy);
    }
}

// The copies' offsets are relative to start: from start 16, a note at 20 gets offset 4, and
// pasting it with shift 32 puts it at 36.
std::optional<MidiTrack::Notes> MidiTrack::getTimeshiftedNotes(int start, int length) const {
    Notes copies;
    for (const auto& note : notes_) {
        if (!isHidden(note->getValue()) && overlapsRange(*note, start, length)) {
            auto copy = std::make_shared<MidiNote>(*note);
            copy->setOffset(note->getOffset() - start);
            copies.push_back(copy);
        }
    }
    if (copies.empty()) {
        return std::nullopt;
    }
    return copies;
}

bool MidiTrack::containsNote(int key) const {
    if (isHidden(key)) {
        return false;
    }
    return std::any_of(notes_.begin(), notes_.end(),
                       [&](const NotePtr& note) { return note->getValue() == key; });
}

// Asks whether the note's time on its key is taken, not whether this object is in the list. Null
// counts as contained, which matches addNote refusing it.
bool MidiTrack::containsNote(const NotePtr& note) const {
    return !note || collides(*note);
}

// Tells before a paste whether any note would overlap, working on a temporary copy so the source
// is not moved. Hidden keys are not considered, so addNote may still refuse a note after this
// returns false.
bool MidiTrack::containsTimeshiftedNotes(const Notes& notes, int shift) const {
    return std::any_of(notes.begin(), notes.end(), [&](const NotePtr& note) {
        if (!note) {
            return false;
        }
        MidiNote shifted(*note);
        shifted.setOffset(note->getOffset() + shift);
        return collides(shifted);
    });
}

// The index is the position of the newest entry and has to rise with each push; -1 stands for an
// empty stack.
void MidiTrack::addUndoEntry() {
    undoBuffer_.push_back(std::make_unique<MidiTrack>(*this));
    ++undoIndex_;
}

void MidiTrack::clearUndoEntries() {
    undoBuffer_.clear();
    undoIndex_ = -1;
}

bool MidiTrack::canUndo() const {
    return undoIndex_ >= 0 && undoIndex_ < static_cast<int>(undoBuffer_.size());
}

// Restores the newest entry and drops it; there is no redo. Note pointers obtained earlier no
// longer belong to the track, so removeNote does not find them.
void MidiTrack::undo() {
    if (!canUndo()) {
        return;
    }
    // Moved out before its slot is erased, because the restoring below still reads the entry.
    auto entry = std::move(undoBuffer_[static_cast<std::size_t>(undoIndex_)]);
    undoBuffer_.erase(undoBuffer_.begin() + undoIndex_);
    --undoIndex_;
    notes_.clear();
    for (const auto& note : entry->notes_) {
        notes_.push_back(std::make_shared<MidiNote>(*note));
    }
    // The damper is left as it is: snapshots hold it as off, so restoring it would switch it off
    // with every undo.
    hidden_ = entry->hidden_;
    instrument_ = entry->instrument_;
    muted_ = entry->muted_;
    length_ = entry->length_;
    volume_ = entry->volume_;
    balance_ = entry->balance_;
    reverb_ = entry->reverb_;
    tremolo_ = entry->tremolo_;
    chorus_ = entry->chorus_;
    celeste_ = entry->celeste_;
    phaser_ = entry->phaser_;
    pitchBend_ = entry->pitchBend_;
    naturals_ = entry->naturals_;
    visibleKeys_ = entry->visibleKeys_;
}

} // namespace quarn
