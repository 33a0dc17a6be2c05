#pragma once

#include <string>
#include <vector>

namespace quarn {

// One piece of music: a short tune that loops without a seam, each in its own mood.
struct MusicPiece {
    std::string path;
    std::string title;
    int bars = 4;
    int beatsPerBar = 4;
    double tempo = 96.0; // beats per minute
    // The length in frames at MusicComposer::RATE.
    long frames() const;
};

// Composes and renders the game's music: the screens' themes and the fight music. The notes
// are written out in code; rendering mixes a few synthesised instruments into a circular
// buffer so that the tail of the last bar rings on into the first and the loop is seamless.
class MusicComposer {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

    static const std::vector<MusicPiece>& pieces();
    // Interleaved stereo samples in -1..1.
    static std::vector<float> render(const MusicPiece& piece);
};

} // namespace quarn
