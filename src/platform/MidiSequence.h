#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

// A multi-track MIDI sequence with a tick timing of `resolution` ticks per quarter note. Each
// track keeps its events in tick order; events of the same tick keep the order they were added.
class MidiSequence {
public:
    // One timed message: a short message (status byte and its data bytes) or a meta event
    // (0xFF, type, length, data) as the file holds it.
    struct Event {
        long long tick = 0;
        std::vector<std::uint8_t> message;
    };

    class Track {
    public:
        void add(Event event);
        const std::vector<Event>& events() const { return events_; }
        // The tick of the last event (0 for an empty track).
        long long ticks() const { return events_.empty() ? 0 : events_.back().tick; }

    private:
        std::vector<Event> events_;
    };

    explicit MidiSequence(int resolution) : resolution_(resolution) {}

    int getResolution() const { return resolution_; }
    Track& createTrack();
    const std::vector<Track>& getTracks() const { return tracks_; }
    long long getTickLength() const;

    // A channel message: status = command + channel, then the data bytes the command has (one
    // for program change and channel pressure, else two). Throws std::invalid_argument for a
    // command that is no channel command, a channel outside 0..15 or data outside 0..127.
    static Event shortMessage(long long tick, int command, int channel, int data1, int data2);
    // A meta event of the given type (0..127) and data.
    static Event metaMessage(long long tick, int type, const std::vector<std::uint8_t>& data);

private:
    int resolution_;
    std::vector<Track> tracks_;
};

} // namespace quarn
