#pragma once

#include "SynthRandom.h"

#include <cstdint>
#include <vector>

namespace quarn {

// Builds one mono sound effect from a few voices (tones, filtered noise, bells, clicks and a
// formant voice) mixed into a buffer of a fixed length, then normalised to 16-bit PCM.
class SoundSynth {
public:
    static constexpr int RATE = 22050;

    enum class Wave { Sine, Triangle, Square, Saw };
    enum class Filter { LowPass, BandPass, HighPass };
    enum class Vowel { A, E, I, O, U, M };

    // A buffer of the given length in milliseconds, silent at first.
    SoundSynth(int lengthMs, std::uint64_t seed);

    int frames() const { return static_cast<int>(samples_.size()); }
    int lengthMs() const { return lengthMs_; }
    SynthRandom& random() { return random_; }

    // A tone gliding exponentially from f0 to f1 Hz. The envelope rises over attackMs and then
    // falls as (1 - t)^curve to silence at the end; curve 0 holds the level to the end.
    void tone(double startMs, double lengthMs, double f0, double f1, double amp,
              Wave wave = Wave::Sine, double attackMs = 3.0, double curve = 2.0,
              double vibratoHz = 0.0, double vibratoDepth = 0.0);
    // White noise through a resonant filter whose centre glides from c0 to c1 Hz.
    void noise(double startMs, double lengthMs, Filter filter, double c0, double c1, double q,
               double amp, double attackMs = 2.0, double curve = 2.0);
    // Noise whose loudness pulses at a rate (flapping, grinding, panting).
    void pulsedNoise(double startMs, double lengthMs, Filter filter, double centre, double q,
                     double amp, double rateHz, double depth);
    // A struck metal body: inharmonic partials with their own decay.
    void bell(double startMs, double freq, double amp, double decayMs);
    // Many tiny ticks scattered over a span (skittering, rattling, crackling).
    void clicks(double startMs, double lengthMs, int count, double amp, double freq);
    // A low body blow: a falling sine and a short low-passed noise burst.
    void thud(double startMs, double freq, double amp, double lengthMs);
    // A voiced sound: a glottal pulse at a gliding pitch shaped by the formants of a vowel
    // moving from v0 to v1, with breath noise mixed in (0 voiced only, 1 whispered).
    void voice(double startMs, double lengthMs, double f0, double f1, Vowel v0, Vowel v1,
               double amp, double breath, bool female, double vibratoHz = 5.0,
               double vibratoDepth = 0.01, double attackMs = 30.0, double curve = 1.0);

    // The mix normalised so its loudest sample reaches the given peak, with a short fade at
    // both ends so no sound starts or stops with a click, as 16-bit samples.
    std::vector<std::int16_t> pcm(double peak = 0.8) const;

private:
    double envelope(double t, double length, double attack, double curve) const;
    void add(int index, double value);

    int lengthMs_;
    std::vector<double> samples_;
    SynthRandom random_;
};

} // namespace quarn
