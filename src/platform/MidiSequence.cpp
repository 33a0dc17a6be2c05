/*
 * Builds timed MIDI messages and keeps them sorted within their tracks. shortMessage() and
 * metaMessage() check the message values and return a finished event, which Track::add() then
 * files by tick. The tick itself is checked only on adding. MidiFileWriter relies on this order
 * for its delta times.
 */
#include "platform/MidiSequence.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quarn {

void MidiSequence::Track::add(Event event) {
    if (event.tick < 0) {
        throw std::invalid_argument("negative tick: " + std::to_string(event.tick));
    }
    // After every event of the same or an earlier tick.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.tick,
                               [](long long tick, const Event& e) { return tick < e.tick; });
    // With ticks 0, 10, 10, 20 in the track, a new event at 10 goes in just before the 20.
    events_.insert(at, std::move(event));
}

// The reference is good only until the next createTrack(), which may move the tracks in memory.
MidiSequence::Track& MidiSequence::createTrack() {
    return tracks_.emplace_back();
}

long long MidiSequence::getTickLength() const {
    long long length = 0;
    for (const auto& track : tracks_) {
        length = std::max(length, track.ticks());
    }
    return length;
}

MidiSequence::Event MidiSequence::shortMessage(long long tick, int command, int channel, int data1,
                                               int data2) {
    if (command < 0x80 || command > 0xE0 || (command & 0x0F) != 0) {
        throw std::invalid_argument("command out of range: 0x" + std::to_string(command));
    }
    if (channel < 0 || channel > 15) {
        throw std::invalid_argument("channel out of range: " + std::to_string(channel));
    }
    if (data1 < 0 || data1 > 127 || data2 < 0 || data2 > 127) {
        throw std::invalid_argument("Invalid data byte value: " + std::to_string(data1) + ", " +
                                    std::to_string(data2));
    }
    Event event;
    event.tick = tick;
    // Command 0x90 on channel 3 gives status 0x93; the low four bits are known to be free for the
    // channel.
    event.message.push_back(static_cast<std::uint8_t>(command + channel));
    event.message.push_back(static_cast<std::uint8_t>(data1));
    // For these two commands data2 is dropped, yet it has already been range-checked, so callers
    // must still pass a valid value such as 0.
    if (command != 0xC0 && command != 0xD0) {
        event.message.push_back(static_cast<std::uint8_t>(data2));
    }
    return event;
}

MidiSequence::Event MidiSequence::metaMessage(long long tick, int type,
                                              const std::vector<std::uint8_t>& data) {
    // At most 127 data bytes, so that the length fits in a single variable-length byte.
    if (type < 0 || type > 127 || data.size() > 127) {
        throw std::invalid_argument("Invalid meta event");
    }
    Event event;
    event.tick = tick;
    // Made in its final size: GCC 12 warned falsely of a copy out of bounds when the data was
    // inserted after a three-byte brace list.
    event.message.assign(3 + data.size(), 0);
    event.message[0] = 0xFF;
    event.message[1] = static_cast<std::uint8_t>(type);
    event.message[2] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), event.message.begin() + 3);
    return event;
}

} // namespace quarn
