#pragma once

#include "platform/MidiSequence.h"

#include <cstdint>
#include <vector>

namespace quarn {

// Writes a sequence as a Standard MIDI File: the header chunk and one track chunk per track,
// each track's events with variable-length delta times (no running status) and an end-of-track
// meta event at the tick of its last event.
class MidiFileWriter {
public:
    // The file types that can hold the sequence: 0 (single track) and 1 for one track, 1 for
    // more; none for a sequence without tracks.
    static std::vector<int> getMidiFileTypes(const MidiSequence& sequence);
    // Throws std::invalid_argument when the type cannot hold the sequence.
    static std::vector<std::uint8_t> write(const MidiSequence& sequence, int type);
};

} // namespace quarn
