#pragma once

namespace quarn {

// A notification of an audio line (clip or PCM output line) about a change of its state.
struct LineEvent {
    enum class Type { Open, Close, Start, Stop };
    Type type = Type::Open;
    // The line's position in its own frames when the event was made.
    long long framePosition = 0;
};

// Receives line notifications on the audio system's event thread, never on the caller's.
class LineListener {
public:
    virtual ~LineListener() = default;
    virtual void update(const LineEvent& event) = 0;
};

} // namespace quarn
