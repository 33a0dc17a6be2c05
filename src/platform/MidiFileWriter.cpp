/*
 * Serialises a sequence into the bytes of a MIDI file in memory. write() first checks the type and
 * the limits of the 16-bit header fields, so a rejected sequence produces no bytes. Each track is
 * then built in a buffer of its own, because a chunk's length stands before its data.
 */
#include "platform/MidiFileWriter.h"

#include <stdexcept>

namespace quarn {

namespace {

// High byte first, as MIDI files require: 6 becomes 00 00 00 06.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Collects groups of seven bits from the lowest up, then emits them in reverse; the top bit marks
// every byte but the last. 200 becomes 0x81 0x48. Ten bytes are enough for 64 bits.
void putVariable(std::vector<std::uint8_t>& out, unsigned long long value) {
    std::uint8_t bytes[10];
    int count = 0;
    bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[count++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    }
    while (count > 0) {
        out.push_back(bytes[--count]);
    }
}

bool isEndOfTrack(const std::vector<std::uint8_t>& message) {
    return message.size() >= 2 && message[0] == 0xFF && message[1] == 0x2F;
}

} // namespace

std::vector<int> MidiFileWriter::getMidiFileTypes(const MidiSequence& sequence) {
    switch (sequence.getTracks().size()) {
    case 0:
        return {};
    case 1:
        return {0, 1};
    default:
        return {1};
    }
}

std::vector<std::uint8_t> MidiFileWriter::write(const MidiSequence& sequence, int type) {
    const auto& tracks = sequence.getTracks();
    // The resolution stops at 0x7FFF because a set top bit in that field would mean SMPTE timing.
    if (tracks.empty() || (type == 0 && tracks.size() != 1) || (type != 0 && type != 1) ||
        tracks.size() > 0xFFFF || sequence.getResolution() <= 0 ||
        sequence.getResolution() > 0x7FFF) {
        throw std::invalid_argument("MIDI file type not supported for this sequence");
    }
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, type);
    put16(out, static_cast<int>(tracks.size()));
    put16(out, sequence.getResolution());
    for (const auto& track : tracks) {
        std::vector<std::uint8_t> body;
        long long last = 0;
        for (const auto& event : track.events()) {
            if (isEndOfTrack(event.message)) {
                continue; // written once, at the end
            }
            // Track::add() keeps ticks ascending from 0, so the difference cannot be negative and
            // wrap to a huge delta.
            putVariable(body, static_cast<unsigned long long>(event.tick - last));
            last = event.tick;
            body.insert(body.end(), event.message.begin(), event.message.end());
        }
        putVariable(body, 0);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace quarn
