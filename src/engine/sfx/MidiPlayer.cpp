/*
 * Turns a set of track slots into MIDI sequences, plays them on a synthesizer and saves them as a
 * MIDI file. The slot index doubles as the MIDI channel. The play methods build a fresh sequence
 * from the slots and hand it to startSequence, which sets the pass count; the sequencer's
 * end-of-track message then comes back to meta, which rewinds for the next pass. Changes to
 * tracks, tempo or volume are therefore heard from the next play call on. After close there is no
 * sequencer, and playback calls do nothing, while editing and export still work.
 */
#include "sfx/MidiPlayer.h"

#include "platform/MidiFileWriter.h"
#include "platform/MidiSynth.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <stdexcept>

namespace quarn {

namespace {

constexpr const char* SOUNDBANK_FILE = "soundbank.gm";

// Program changes leave data2 at its default, since in MIDI they carry a single data byte.
MidiSequence::Event message(long long tick, int command, int channel, int data1, int data2 = 100) {
    return MidiSequence::shortMessage(tick, command, channel, data1, data2);
}

} // namespace

// A negative channel count gives a player without slots. The synthesizer stays in a local until
// the soundbank and sequencer are ready, and each later failure closes it before throwing.
MidiPlayer::MidiPlayer(int channels) : slots_(static_cast<std::size_t>(std::max(channels, 0))) {
    auto synth = std::make_unique<MidiSynth>();
    if (!synth->openSynthesizer()) {
        throw std::runtime_error("Unable to initialize synthesizer.");
    }
    if (FileManager::fileExists(SOUNDBANK_FILE)) {
        // The default bank is dropped before the file is loaded; without the file, a default bank
        // has to be present or construction fails.
        synth->unloadDefaultSoundbank();
        // Read from where it was found, so that a base path does not split the two.
        if (!synth->loadSoundbank(Debugger::getFullPath(SOUNDBANK_FILE))) {
            synth->close();
            throw std::runtime_error("Unable to initialize soundbank.");
        }
    } else if (!synth->hasDefaultSoundbank()) {
        synth->close();
        throw std::runtime_error("Unable to initialize soundbank.");
    }
    if (!synth->openSequencer()) {
        synth->close();
        throw std::runtime_error("Unable to initialize sequencer.");
    }
    // The callback captures a bare this, so the synthesizer must not outlive the player; the
    // destructor ensures this through close.
    synth->setMetaListener([this](int type) { meta(type); });
    sequencer_ = std::move(synth);
}

// Turns a constructor exception into a null result. The text goes to failure if the caller passed
// one; on success failure is left untouched.
std::shared_ptr<MidiPlayer> MidiPlayer::create(int channels, std::string* failure) {
    try {
        return std::make_shared<MidiPlayer>(channels);
    } catch (const std::exception& e) {
        Debugger::println(std::string("MidiPlayer: ") + e.what(), Debugger::DEBUG);
        if (failure != nullptr) {
            *failure = e.what();
        }
    }
    return nullptr;
}

MidiPlayer::~MidiPlayer() {
    close();
}

std::string MidiPlayer::toString() const {
    return toXMLTree()->toString();
}

std::shared_ptr<XMLTree> MidiPlayer::toXMLTree() const {
    auto node = XMLNode::create("player");
    node->addAttribute("tempo", std::to_string(tempo_));
    node->addAttribute("volume", std::to_string(volume_));
    node->addAttribute("transpose", std::to_string(transpose_));
    for (const auto& track : slots_) {
        // An empty slot is written as a "null" element to hold its place, because fromXMLNode
        // assigns children to slots by position.
        node->addChild(track ? track->toXMLTree()->getRoot() : XMLNode::create("null"));
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

// A null node restores the defaults and empties all slots. Otherwise absent attributes take their
// defaults and the children fill the slots in order.
void MidiPlayer::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        tempo_ = TEMPO;
        volume_ = VOLUME;
        transpose_ = TRANSPOSE;
        std::fill(slots_.begin(), slots_.end(), nullptr);
        return;
    }
    auto number = [&](const char* name, int absent) {
        return node->getAttribute(name) ? node->getIntAttribute(name) : absent;
    };
    setTempo(number("tempo", TEMPO));
    setVolume(number("volume", VOLUME));
    setTranspose(number("transpose", TRANSPOSE));
    std::size_t slot = 0;
    for (const auto& child : node->children()) {
        // Children beyond the slot count are ignored, and slots beyond the last child keep their
        // track. With three slots and the children "track" and "null", slot 0 is replaced, slot 1
        // emptied and slot 2 unchanged.
        if (slot >= slots_.size()) {
            break;
        }
        slots_[slot++] = child->getName() == "track" ? std::make_shared<MidiTrack>(child) : nullptr;
    }
}

// Scales the note's velocity by the track and player volumes, both percentages: note 100, track 50
// and player 80 give 40. An input out of range yields the middle value 64 instead of an error.
int MidiPlayer::combinedVolume(int noteVolume, int trackVolume) const {
    if (noteVolume < 0 || noteVolume > 127 || trackVolume < 0 || trackVolume > 100) {
        return 64;
    }
    double velocity = noteVolume * (trackVolume / 100.0) * (volume_ / 100.0);
    return std::clamp(static_cast<int>(velocity), 0, 127);
}

int MidiPlayer::combinedBalance(int noteBalance, int trackBalance) {
    if (noteBalance < 0 || noteBalance > 127 || trackBalance < 0 || trackBalance > 127) {
        return 64;
    }
    // A centred note (64) takes the track's balance; any other note counts three parts to the
    // track's one. Note 0 on a track at 64 gives 64 / 4 = 16.
    return noteBalance == 64 ? trackBalance : (3 * noteBalance + trackBalance) / 4;
}

// Puts the tempo and the track's sound settings at tick 0, ahead of the notes, so that the first
// note already sounds with them.
void MidiPlayer::addHead(MidiSequence::Track& target, int channel, const MidiTrack& track) const {
    if (tempo_ >= MIN_TEMPO && tempo_ <= MAX_TEMPO) {
        // Microseconds per quarter note, sent as three bytes, highest first: tempo 120 gives
        // 500000, which is 07 A1 20 in hex.
        int micros = 60000000 / tempo_;
        target.add(MidiSequence::metaMessage(0, 0x51,
                                             {static_cast<std::uint8_t>(micros >> 16),
                                              static_cast<std::uint8_t>(micros >> 8),
                                              static_cast<std::uint8_t>(micros)}));
    }
    target.add(message(0, PROGRAM, channel, track.getInstrument()));
    target.add(message(0, CONTROL, channel, DAMPER, track.getDamper()));
    target.add(message(0, CONTROL, channel, REVERB, track.getReverb()));
    target.add(message(0, CONTROL, channel, TREMOLO, track.getTremolo()));
    target.add(message(0, CONTROL, channel, CHORUS, track.getChorus()));
    target.add(message(0, CONTROL, channel, CELESTE, track.getCeleste()));
    target.add(message(0, CONTROL, channel, PHASER, track.getPhaser()));
    // The bend is split into its low and high seven bits, low first: 8192 becomes 0 and 64.
    target.add(
        message(0, PITCH_BEND, channel, track.getPitchBend() % 128, track.getPitchBend() / 128));
}

// Adds the notes that begin within start..start+length, the end excluded, with their ticks shifted
// so that start becomes 0. A note that began earlier is left out even if it would still be
// sounding.
void MidiPlayer::addTrack(MidiSequence& sequence, int channel, const MidiTrack& track, int start,
                          int length) const {
    // The percussion channel has its own fixed shift, as there the key selects a drum and not a
    // pitch.
    int transposed = channel == PERC_CHANNEL ? PERC_TRANSPOSE : transpose_;
    auto& target = sequence.createTrack();
    addHead(target, channel, track);
    // Summed in long long, so that a large start plus length does not overflow int.
    long long end = static_cast<long long>(start) + length;
    for (const auto& note : track.notes()) {
        long long offset = note->getOffset();
        if (track.isHidden(note->getValue()) || offset < start || offset >= end) {
            continue;
        }
        long long at = offset - start;
        int key = note->getValue() + transposed;
        // Sent before the note-on of the same tick, so the note starts with its own balance. The
        // setting belongs to the channel, so notes that overlap share the latest one.
        target.add(message(at, CONTROL, channel, BALANCE,
                           combinedBalance(note->getBalance(), track.getBalance())));
        target.add(message(at, NOTE_ON, channel, key,
                           combinedVolume(note->getVolume(), track.getVolume())));
        // The note-off is cut at the window's end: with start 16 and length 16, a note at 30
        // lasting 4 starts at tick 14 and ends at 16, not 18.
        target.add(
            message(std::min(offset + note->getLength() - start, static_cast<long long>(length)),
                    NOTE_OFF, channel, key, 0));
    }
    // Has no audible effect of its own, but places an event at the window's last tick, so trailing
    // silence belongs to the pass and loops keep their length.
    target.add(message(length, PROGRAM, channel, track.getInstrument()));
}

std::optional<MidiSequence> MidiPlayer::buildSequence(int start, int length) const {
    // A length of 0 or less means that of the longest unmuted track; if that is 0 too, there is
    // nothing to build.
    if (length <= 0) {
        length = getLength();
    }
    MidiSequence sequence(RESOLUTION);
    if (length <= 0) {
        return std::nullopt;
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const auto& track = slots_[slot];
        if (track && !track->isMuted()) {
            addTrack(sequence, static_cast<int>(slot), *track, start, length);
        }
    }
    if (sequence.getTracks().empty()) {
        return std::nullopt;
    }
    return sequence;
}

bool MidiPlayer::startSequence(const MidiSequence& sequence, int loops) {
    // Set before the sequencer starts, so that the end of a very short sequence already finds the
    // right count.
    loops_ = loops > 0 ? loops : 1;
    sequencer_->setSequence(sequence);
    sequencer_->start();
    return true;
}

bool MidiPlayer::play(int start, int length, int loops) {
    try {
        auto sequence = buildSequence(start, length);
        if (!sequence || !sequencer_ || !sequencer_->isSequencerOpen()) {
            return true; // nothing to play is no failure
        }
        return startSequence(*sequence, loops);
    } catch (const std::exception& e) {
        Debugger::println(std::string("MidiPlayer.play: ") + e.what(), Debugger::DEBUG);
    }
    return false;
}

// Plays a single slot through the same steps as play, but without checking the mute flag, so a
// muted track can be heard this way. An empty slot counts as success; a channel outside the slots
// is logged and returns false.
bool MidiPlayer::playChannel(int channel, int start, int length, int loops) {
    try {
        if (channel < 0 || channel >= static_cast<int>(slots_.size())) {
            throw std::out_of_range("no channel slot " + std::to_string(channel));
        }
        const auto& track = slots_[static_cast<std::size_t>(channel)];
        if (!track) {
            return true;
        }
        if (length <= 0) {
            length = track->getLength();
        }
        MidiSequence sequence(RESOLUTION);
        addTrack(sequence, channel, *track, start, length);
        if (!sequencer_ || !sequencer_->isSequencerOpen()) {
            return true;
        }
        return startSequence(sequence, loops);
    } catch (const std::exception& e) {
        Debugger::println(std::string("MidiPlayer.playChannel: ") + e.what(), Debugger::DEBUG);
    }
    return false;
}

// Sounds one key with the slot's instrument and effects. Volume and balance of both note and track
// come from the arguments, so values can be tried out without changing the track.
bool MidiPlayer::playNote(int channel, int key, int noteVolume, int noteBalance, int trackVolume,
                          int trackBalance) {
    try {
        if (channel < 0 || channel >= static_cast<int>(slots_.size())) {
            throw std::out_of_range("no channel slot " + std::to_string(channel));
        }
        const auto& track = slots_[static_cast<std::size_t>(channel)];
        if (!track || !sequencer_ || !sequencer_->isSequencerOpen()) {
            return true;
        }
        int transposed = channel == PERC_CHANNEL ? PERC_TRANSPOSE : transpose_;
        MidiSequence sequence(RESOLUTION);
        auto& target = sequence.createTrack();
        addHead(target, channel, *track);
        int velocity = combinedVolume(noteVolume, trackVolume);
        target.add(
            message(0, CONTROL, channel, BALANCE, combinedBalance(noteBalance, trackBalance)));
        target.add(message(0, NOTE_ON, channel, key + transposed, velocity));
        // Four ticks, the same as a note's default length.
        target.add(message(4, NOTE_OFF, channel, key + transposed, velocity));
        target.add(message(4, PROGRAM, channel, track->getInstrument()));
        return startSequence(sequence, 1);
    } catch (const std::exception& e) {
        Debugger::println(std::string("MidiPlayer.playNote: ") + e.what(), Debugger::DEBUG);
    }
    return false;
}

void MidiPlayer::stop() {
    if (sequencer_ && sequencer_->isSequencerOpen()) {
        sequencer_->stop();
        // The rewind is what sets stop apart from pause, which leaves the position alone for
        // resume.
        sequencer_->setMicrosecondPosition(0);
    }
}

void MidiPlayer::pause() {
    // The flag makes a second pause do nothing and lets resume start the sequencer only after a
    // pause.
    if (!paused_ && sequencer_ && sequencer_->isSequencerOpen()) {
        paused_ = true;
        sequencer_->stop();
    }
}

void MidiPlayer::resume() {
    if (paused_ && sequencer_ && sequencer_->isSequencerOpen()) {
        paused_ = false;
        sequencer_->start();
    }
}

// May be called repeatedly: the pointer is reset, and stop as well as the other users of the
// sequencer test it first.
void MidiPlayer::close() {
    stop();
    if (sequencer_) {
        sequencer_->close();
        sequencer_.reset();
    }
}

std::shared_ptr<MidiTrack> MidiPlayer::getMidiTrack(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) {
        return nullptr;
    }
    return slots_[static_cast<std::size_t>(slot)];
}

// Muted tracks do not count, so muting the longest one shortens a play call that gives no length.
int MidiPlayer::getLength() const {
    int length = 0;
    for (const auto& track : slots_) {
        if (track && !track->isMuted()) {
            length = std::max(length, track->getLength());
        }
    }
    return length;
}

// A negative instrument empties the slot. An existing track is changed in place, so callers that
// got it from getMidiTrack see the change; an empty slot gets a new track.
void MidiPlayer::setInstrument(int slot, int instrument) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) {
        return;
    }
    auto& track = slots_[static_cast<std::size_t>(slot)];
    if (instrument < 0) {
        track.reset();
    } else if (track) {
        track->setInstrument(instrument);
    } else {
        track = std::make_shared<MidiTrack>(instrument);
    }
}

void MidiPlayer::setTempo(int tempo) {
    tempo_ = std::clamp(tempo, MIN_TEMPO, MAX_TEMPO);
}

void MidiPlayer::setVolume(int volume) {
    volume_ = std::clamp(volume, MIN_VOLUME, MAX_VOLUME);
}

void MidiPlayer::setTranspose(int transpose) {
    // Only upward shifts are kept; a negative one is stored as 0.
    transpose_ = transpose < 0 ? 0 : transpose;
}

void MidiPlayer::meta(int type) {
    if (type != END_OF_TRACK || !sequencer_ || !sequencer_->isSequencerOpen()) {
        return;
    }
    // With three loops the count goes 3, 2, 1, 0: two restarts and, at the third end, none.
    if (--loops_ > 0) {
        sequencer_->setMicrosecondPosition(0);
        sequencer_->start();
    }
}

// Writes the whole length from tick 0, without the muted tracks, in the first file type the writer
// offers for the sequence. It needs no open sequencer; no notes to build, no usable type or an
// exception all give false.
bool MidiPlayer::exportAsMid(const std::string& path) const {
    try {
        auto sequence = buildSequence(0, 0);
        if (!sequence) {
            return false;
        }
        auto types = MidiFileWriter::getMidiFileTypes(*sequence);
        if (types.empty()) {
            return false;
        }
        auto bytes = MidiFileWriter::write(*sequence, types.front());
        return !bytes.empty() && FileManager::writeBinaryFile(path, bytes, true);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace quarn
