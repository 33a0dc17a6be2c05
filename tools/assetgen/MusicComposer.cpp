/*
 * Composes short looping pieces in code and renders them as interleaved stereo samples. render()
 * looks up a piece's compose function by title; that function places notes by beat through the
 * instrument helpers, and each helper hands Mix::add a function giving one sample for a time in
 * seconds. The mix is circular, so notes and echoes that run past the end sound on at the
 * beginning and the loop has no seam. Echo comes after the last note and scaling to the final peak
 * last, since each works on the whole mix. Pitches are MIDI note numbers.
 */
#include "MusicComposer.h"

#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace quarn {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A sine table so that rendering many partials stays fast in every build type.
class SineTable {
public:
    // The table holds one entry more than this, so that interpolating from entry 4095 still finds
    // a right-hand neighbour.
    static constexpr int SIZE = 4096;
    SineTable() {
        for (int i = 0; i <= SIZE; ++i) {
            table_[static_cast<std::size_t>(i)] = std::sin(TWO_PI * i / SIZE);
        }
    }
    // sin(2 pi phase) for any phase.
    double at(double phase) const {
        // Phase counts in whole turns, not radians, and only its fraction matters: 2.25 becomes
        // 0.25 * 4096 = 1024, the entry where the sine is 1.
        const double p = (phase - std::floor(phase)) * SIZE;
        const int i = static_cast<int>(p);
        const double f = p - i;
        return table_[static_cast<std::size_t>(i)] * (1 - f) +
               table_[static_cast<std::size_t>(i) + 1] * f;
    }

private:
    std::array<double, SIZE + 1> table_{};
};

const SineTable& sine() {
    // Built on the first call and shared from then on.
    static const SineTable table;
    return table;
}

// Note 69 is 440 Hz and twelve steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The circular stereo mix a piece is rendered into.
class Mix {
public:
    // The frame count must be above zero, because positions are taken modulo it.
    Mix(long frames, double secondsPerBeat, std::uint64_t seed)
        : frames_(frames), spb_(secondsPerBeat), left_(static_cast<std::size_t>(frames)),
          right_(static_cast<std::size_t>(frames)), random_(seed) {}

    double beatSeconds() const { return spb_; }
    SynthRandom& random() { return random_; }

    // Adds a mono signal at a beat position for a number of seconds, panned -1..1.
    void add(double beat, double seconds, double pan, const std::function<double(double)>& f) {
        // The beat must not be negative, since the remainder below would then be negative too. The
        // function f is called once per sample in rising time, which the instruments that carry
        // state from sample to sample rely on.
        const long start = std::lround(beat * spb_ * MusicComposer::RATE);
        const long count = std::lround(seconds * MusicComposer::RATE);
        // Equal-power panning: the squares of both gains add up to 1, so loudness stays even
        // across the stereo field. Pan 0 gives about 0.707 on each side, and -1 puts everything on
        // the left.
        const double l = std::cos((pan + 1) * std::numbers::pi / 4);
        const double r = std::sin((pan + 1) * std::numbers::pi / 4);
        for (long i = 0; i < count; ++i) {
            const double v = f(static_cast<double>(i) / MusicComposer::RATE);
            // A tail beyond the end wraps to the start. The last bell of the login piece starts at
            // beat 15, or 10.71 s, and rings for 2.5 s; the loop is 11.43 s long, so its final
            // 1.79 s sound at the beginning.
            const auto at = static_cast<std::size_t>((start + i) % frames_);
            left_[at] += v * l;
            right_[at] += v * r;
        }
    }

    // A simple echo of the whole mix, also circular, to give the room some depth.
    void echo(double delaySeconds, double feedback, int repeats) {
        const auto d = static_cast<long>(delaySeconds * MusicComposer::RATE);
        // The repeats are taken from copies of the dry mix. Reading the buffers being written
        // would feed echoes back into later echoes. Repeat k comes k delays late with a gain of
        // feedback to the power k: 0.28, 0.078 and 0.022 for the values render() passes.
        std::vector<double> l = left_;
        std::vector<double> r = right_;
        double gain = feedback;
        for (int k = 1; k <= repeats; ++k, gain *= feedback) {
            for (long i = 0; i < frames_; ++i) {
                const auto from = static_cast<std::size_t>(i);
                const auto to = static_cast<std::size_t>((i + k * d) % frames_);
                // Cross the echoes over for width.
                left_[to] += (k % 2 ? r[from] : l[from]) * gain;
                right_[to] += (k % 2 ? l[from] : r[from]) * gain;
            }
        }
    }

    std::vector<float> interleaved(double peak) const {
        // The tiny starting value keeps a silent mix from dividing by zero; it comes out as zeros.
        double loudest = 1e-9;
        for (long i = 0; i < frames_; ++i) {
            loudest = std::max({loudest, std::abs(left_[static_cast<std::size_t>(i)]),
                                std::abs(right_[static_cast<std::size_t>(i)])});
        }
        // One gain for both channels keeps the stereo balance. With a loudest sample of 2.0 and a
        // peak of 0.7 everything is multiplied by 0.35.
        const double gain = peak / loudest;
        std::vector<float> out(static_cast<std::size_t>(frames_) * 2);
        for (long i = 0; i < frames_; ++i) {
            out[static_cast<std::size_t>(2 * i)] =
                static_cast<float>(left_[static_cast<std::size_t>(i)] * gain);
            out[static_cast<std::size_t>(2 * i + 1)] =
                static_cast<float>(right_[static_cast<std::size_t>(i)] * gain);
        }
        return out;
    }

private:
    long frames_;
    double spb_;
    std::vector<double> left_;
    std::vector<double> right_;
    // One generator serves all noise of a piece, drawn in the order the notes are added, so
    // inserting a drum hit changes the noise of those composed after it.
    SynthRandom random_;
};

// Envelope with a linear rise, a hold at full level and a release that falls as a square, so
// halfway through the release the level is 0.25. It reaches zero at attack + hold + release; a
// caller that renders a shorter span cuts the note off with a click.
double adsr(double t, double attack, double hold, double release) {
    if (t < attack) {
        return t / attack;
    }
    if (t < attack + hold) {
        return 1.0;
    }
    const double r = (t - attack - hold) / release;
    return r < 1.0 ? (1.0 - r) * (1.0 - r) : 0.0;
}

// Instruments -------------------------------------------------------------------------------

// A sine oscillator stepped by rotation: cheap per sample, exact enough for a few seconds.
struct Rotor {
    double c = 1.0;
    double s = 0.0;
    double dc = 1.0;
    double ds = 0.0;
    Rotor() = default;
    explicit Rotor(double hz)
        : dc(std::cos(TWO_PI * hz / MusicComposer::RATE)),
          ds(std::sin(TWO_PI * hz / MusicComposer::RATE)) {}
    double step() {
        const double out = s;
        // The new cosine waits in a temporary because the next line still needs the old one.
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        return out;
    }
};

// A plucked string of five harmonics, the nth starting at amp / n. ring is the length in seconds
// and also stretches the decay: the fundamental has fallen to about 0.7 percent at the end of any
// ring, so the cut is hardly heard.
void pluck(Mix& m, double beat, double note, double amp, double pan, double ring = 1.6) {
    const double f = midiToHz(note);
    // Each partial decays faster than the one below it; the decays run as products so a
    // note costs a few multiplications per sample.
    std::array<double, 5> level{};
    std::array<double, 5> fall{};
    std::array<Rotor, 5> partial{};
    for (std::size_t h = 0; h < level.size(); ++h) {
        level[h] = amp / static_cast<double>(h + 1);
        fall[h] =
            std::exp(-(1.8 + static_cast<double>(h + 1) * 1.3) * 1.6 / ring / MusicComposer::RATE);
        partial[h] = Rotor(f * static_cast<double>(h + 1));
    }
    // The arrays are captured by value and changed as the note runs, so each note starts from its
    // own fresh oscillators and levels.
    m.add(beat, ring, pan, [level, fall, partial](double t) mutable {
        double v = 0;
        for (std::size_t h = 0; h < level.size(); ++h) {
            v += partial[h].step() * level[h];
            level[h] *= fall[h];
        }
        // A rise over 3 ms takes the click out of the onset.
        return v * std::min(1.0, t / 0.003);
    });
}

// Holds the notes for the given beats with a slow swell. amp applies to each note, so a fuller
// chord is louder.
void pad(Mix& m, double beat, double beats, const std::vector<double>& notes, double amp,
         double pan) {
    const double seconds = beats * m.beatSeconds();
    for (double note : notes) {
        const double f = midiToHz(note);
        // The 0.8 s beyond the written length is the release, which overlaps the 0.5 s attack of
        // the following chord and blends the two.
        m.add(beat, seconds + 0.8, pan, [f, amp, seconds](double t) {
            const double env = adsr(t, 0.5, seconds - 0.5, 0.8);
            // The second oscillator is 0.3 percent sharp and starts at another phase; against the
            // first it beats slowly, about 0.66 times a second at 220 Hz, which keeps the sound
            // moving.
            return amp * env *
                   (sine().at(f * t) + 0.5 * sine().at(f * 1.003 * t + 0.3) +
                    0.25 * sine().at(2 * f * t) + 0.12 * sine().at(3 * f * t));
        });
    }
}

// Harmonics 1, 2, 3, 4 and 6 under a tremolo of 8 percent at 5.5 Hz; faster to speak and to fade
// than the pad.
void organ(Mix& m, double beat, double beats, const std::vector<double>& notes, double amp) {
    const double seconds = beats * m.beatSeconds();
    for (double note : notes) {
        const double f = midiToHz(note);
        m.add(beat, seconds + 0.5, 0.0, [f, amp, seconds](double t) {
            const double env = adsr(t, 0.15, seconds - 0.15, 0.5);
            const double trem = 1.0 + 0.08 * sine().at(5.5 * t);
            return amp * env * trem *
                   (sine().at(f * t) + 0.6 * sine().at(2 * f * t) + 0.3 * sine().at(3 * f * t) +
                    0.2 * sine().at(4 * f * t) + 0.1 * sine().at(6 * f * t));
        });
    }
}

// Plays one melody note, either as brass with seven harmonics or as a nearly pure flute-like tone.
void lead(Mix& m, double beat, double beats, double note, double amp, double pan, bool brass) {
    const double seconds = beats * m.beatSeconds();
    const double f = midiToHz(note);
    m.add(beat, seconds + 0.3, pan, [f, amp, seconds, brass](double t) {
        // The lower bound on the hold covers notes shorter than 0.1 s, which go straight from
        // attack to release.
        const double env = adsr(t, brass ? 0.03 : 0.06, std::max(0.0, seconds - 0.1), 0.3);
        const double vib = 1.0 + 0.004 * sine().at(5.2 * t) * std::min(1.0, t / 0.3);
        double v = 0;
        if (brass) {
            for (int h = 1; h <= 7; ++h) {
                // Harmonic h takes h / 25 seconds to reach its level, 0.04 s for the first and
                // 0.28 s for the seventh, so the tone brightens as it is blown.
                v += sine().at(f * vib * h * t) / (h * (brass ? 1.0 : 2.0)) *
                     std::min(1.0, t * 25.0 / h);
            }
        } else {
            v = sine().at(f * vib * t) + 0.15 * sine().at(3 * f * vib * t) +
                0.05 * sine().at(2 * f * vib * t);
        }
        return amp * env * v;
    });
}

// Frequency modulation by an oscillator at 3.5 times the pitch gives the uneven overtones of
// metal. The modulation dies away faster than the volume, so a bright strike settles into a plain
// tone.
void bellNote(Mix& m, double beat, double note, double amp, double pan) {
    const double f = midiToHz(note);
    m.add(beat, 2.5, pan, [f, amp](double t) {
        const double index = 2.0 * std::exp(-t * 3.0);
        // The index is in radians while the table counts turns, hence the division.
        return amp * std::exp(-t * 1.6) * std::min(1.0, t / 0.002) *
               sine().at(f * t + index * sine().at(3.5 * f * t) / TWO_PI);
    });
}

void bass(Mix& m, double beat, double beats, double note, double amp) {
    const double seconds = beats * m.beatSeconds();
    const double f = midiToHz(note);
    m.add(beat, seconds + 0.1, 0.0, [f, amp, seconds](double t) {
        const double env = adsr(t, 0.01, std::max(0.0, seconds - 0.06), 0.1);
        return amp * env *
               (sine().at(f * t) + 0.35 * sine().at(2 * f * t) + 0.1 * sine().at(3 * f * t));
    });
}

void kick(Mix& m, double beat, double amp) {
    m.add(beat, 0.35, 0.0, [amp](double t) {
        const double f = 45.0 + 80.0 * std::exp(-t * 30.0);
        // The pitch drops from 125 Hz towards 45 Hz, and this is the integral of that frequency,
        // the number of turns completed by time t. The drop adds 80 / 30, about 2.7 turns, to the
        // steady 45 per second.
        const double phase = 45.0 * t + 80.0 * (1.0 - std::exp(-t * 30.0)) / 30.0;
        (void)f;
        return amp * std::exp(-t * 9.0) * sine().at(phase);
    });
}

void snare(Mix& m, double beat, double amp) {
    SynthRandom& rng = m.random();
    // Holding the generator by reference is fine because add() runs the function to its end before
    // returning.
    m.add(beat, 0.25, 0.1, [amp, &rng](double t) {
        const double n = 2.0 * rng.next() - 1.0;
        return amp * (0.7 * n * std::exp(-t * 18.0) + 0.4 * sine().at(185 * t) * std::exp(-t * 25));
    });
}

void hat(Mix& m, double beat, double amp) {
    SynthRandom& rng = m.random();
    double prev = 0.0;
    m.add(beat, 0.08, -0.3, [amp, &rng, prev](double t) mutable {
        const double n = 2.0 * rng.next() - 1.0;
        // The difference between neighbouring noise samples cancels the slow changes and leaves
        // the hiss of a cymbal.
        const double high = n - prev;
        prev = n;
        return amp * 0.5 * high * std::exp(-t * 60.0);
    });
}

// The second tone lies a fifth above the note and fades sooner, so it colours the stroke but not
// the tail.
void timpani(Mix& m, double beat, double note, double amp) {
    const double f = midiToHz(note);
    m.add(beat, 1.2, 0.0, [f, amp](double t) {
        return amp * std::exp(-t * 3.5) * std::min(1.0, t / 0.004) *
               (sine().at(f * t) + 0.4 * sine().at(1.5 * f * t) * std::exp(-t * 6));
    });
}

// Arpeggiates the chord tones upward and back over a span of beats.
void arpeggio(Mix& m, double beat, double beats, const std::vector<double>& notes, double step,
              double amp, double pan) {
    // The division is cut to whole steps, so a remainder shorter than a step stays silent. The
    // list of notes must not be empty, because the index below is taken modulo its length.
    const int count = static_cast<int>(beats / step);
    std::vector<double> order = notes;
    // Walks back without repeating the top or the bottom note: a b c d is followed by c b, a cycle
    // of six. Eight steps therefore play a b c d c b a b.
    for (int i = static_cast<int>(notes.size()) - 2; i > 0; --i) {
        order.push_back(notes[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < count; ++i) {
        pluck(m, beat + i * step, order[static_cast<std::size_t>(i) % order.size()], amp,
              pan + 0.2 * std::sin(i * 0.7));
    }
}

// A melody note: start counted in beats from the beginning of the piece, length in beats, and MIDI
// pitch.
struct Note {
    double beat;
    double beats;
    double pitch;
};

void melody(Mix& m, const std::vector<Note>& notes, double amp, double pan, bool brass) {
    for (const Note& n : notes) {
        lead(m, n.beat, n.beats, n.pitch, amp, pan, brass);
    }
}

// The pieces -------------------------------------------------------------------------------

// Calm and stately: D minor, harp over a soft pad, a bell answering.
void loginScreen(Mix& m) {
    const std::vector<std::vector<double>> chords = {
        {50, 57, 62, 65}, {46, 53, 58, 62}, {41, 48, 57, 60}, {48, 55, 60, 64}};
    // Bars start every four beats, which must match the beats per bar given in pieces(). The first
    // note of each chord is the lowest, and the bass doubles it an octave down.
    for (int bar = 0; bar < 4; ++bar) {
        pad(m, bar * 4, 4, chords[static_cast<std::size_t>(bar)], 0.05, 0.0);
        arpeggio(m, bar * 4, 4, chords[static_cast<std::size_t>(bar)], 0.5, 0.16, 0.2);
        bass(m, bar * 4, 3.8, chords[static_cast<std::size_t>(bar)][0] - 12, 0.18);
    }
    const double tune[] = {74, 72, 69, 70, 69, 65, 67, 64};
    for (int i = 0; i < 8; ++i) {
        // Two bells to a bar, on beats 1, 3, 5 and so on up to 15, between the chord changes.
        bellNote(m, i * 2 + 1, tune[i], 0.12, -0.3);
    }
}

// Warm and thankful: F major, a flute tune over plucked chords.
void creditsScreen(Mix& m) {
    const std::vector<std::vector<double>> chords = {
        {53, 60, 65, 69}, {50, 57, 62, 65}, {46, 53, 58, 62}, {48, 55, 60, 64}};
    for (int bar = 0; bar < 4; ++bar) {
        // Steps of a third of a beat make twelve plucks a bar, a triplet flow under the even tune.
        arpeggio(m, bar * 4, 4, chords[static_cast<std::size_t>(bar)], 1.0 / 3.0, 0.12, -0.2);
        bass(m, bar * 4, 2, chords[static_cast<std::size_t>(bar)][0] - 12, 0.16);
        // The root was taken 12 down, so 5 down is the fifth above that low note: 48 over 41 in
        // the first bar.
        bass(m, bar * 4 + 2, 2, chords[static_cast<std::size_t>(bar)][0] - 5, 0.14);
        pad(m, bar * 4, 4, chords[static_cast<std::size_t>(bar)], 0.03, 0.0);
    }
    melody(m,
           {{0, 1.5, 72},
            {1.5, 0.5, 74},
            {2, 2, 77},
            {4, 1.5, 76},
            {5.5, 0.5, 74},
            {6, 2, 72},
            {8, 1, 70},
            {9, 1, 72},
            {10, 2, 74},
            {12, 1.5, 72},
            {13.5, 0.5, 70},
            {14, 2, 67}},
           0.16, 0.25, false);
}

// Bold and eager: C major march with drums and a brass call.
void heroScreen(Mix& m) {
    const std::vector<std::vector<double>> chords = {
        {48, 55, 60, 64}, {53, 57, 60, 65}, {55, 59, 62, 67}, {48, 55, 60, 64}};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        for (int beat = 0; beat < 4; ++beat) {
            // Root on the even beats, the fifth seven semitones higher on the odd ones; the two
            // plucks answer half a beat later.
            bass(m, bar * 4 + beat, 0.9, chord[0] - 12 + (beat % 2 ? 7 : 0), 0.2);
            pluck(m, bar * 4 + beat + 0.5, chord[2], 0.08, 0.3, 0.6);
            pluck(m, bar * 4 + beat + 0.5, chord[3], 0.08, -0.3, 0.6);
        }
        timpani(m, bar * 4, chord[0] - 12, 0.25);
        snare(m, bar * 4 + 1, 0.12);
        snare(m, bar * 4 + 3, 0.12);
        // Two lighter strokes lead into the next bar.
        snare(m, bar * 4 + 3.5, 0.07);
        snare(m, bar * 4 + 3.75, 0.07);
    }
    melody(m,
           {{0, 1, 67},
            {1, 0.5, 67},
            {1.5, 0.5, 72},
            {2, 2, 76},
            {4, 1, 77},
            {5, 1, 76},
            {6, 2, 72},
            {8, 1, 74},
            {9, 0.5, 74},
            {9.5, 0.5, 76},
            {10, 2, 79},
            {12, 1, 76},
            {13, 1, 74},
            {14, 2, 72}},
           0.12, 0.0, true);
}

// Mysterious and patient: a low drone in A, scattered plucks from a dark scale, far bells.
void gameScreen(Mix& m) {
    pad(m, 0, 16, {45, 52}, 0.07, 0.0);
    // Joins halfway through, one semitone above the drone's 45, for a slow rub in the second half.
    pad(m, 8, 8, {46}, 0.04, 0.2);
    const double scale[] = {57, 58, 60, 62, 64, 65, 69};
    const int order[] = {0, 2, 1, 4, 3, 6, 5, 2, 0, 4, 1, 3};
    for (int i = 0; i < 12; ++i) {
        // Each third pluck comes half a beat late, so no steady pulse forms. The last falls on
        // beat 15.16 and its ring carries over into the start of the loop.
        const double beat = i * 1.333 + (i % 3 == 2 ? 0.5 : 0.0);
        pluck(m, beat, scale[order[i]], 0.14, i % 2 ? 0.5 : -0.5, 2.2);
    }
    bellNote(m, 3, 81, 0.06, -0.6);
    bellNote(m, 11, 76, 0.06, 0.6);
    for (int bar = 0; bar < 4; ++bar) {
        timpani(m, bar * 4, 33, 0.12);
    }
}

// Calm and open: G major seventh chords on harp and pad.
void menuScreen(Mix& m) {
    const std::vector<std::vector<double>> chords = {
        {55, 59, 62, 66}, {52, 55, 59, 62}, {48, 52, 55, 59}, {50, 54, 57, 60}};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        pad(m, bar * 4, 4, chord, 0.04, 0.0);
        // The chord an octave higher in quarter-beat steps, sixteen plucks a bar.
        arpeggio(m, bar * 4, 4, {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[3] + 12}, 0.25,
                 0.08, 0.1);
        bass(m, bar * 4, 3.5, chord[0] - 12, 0.15);
    }
    melody(m, {{2, 2, 74}, {6, 2, 71}, {10, 2, 72}, {14, 2, 69}}, 0.1, -0.2, false);
}

// Mournful: E minor in three, slow organ and a falling line.
void deathScreen(Mix& m) {
    const std::vector<std::vector<double>> chords = {
        {52, 59, 64, 67}, {48, 55, 64, 67}, {45, 57, 60, 64}, {47, 54, 59, 63}};
    for (int bar = 0; bar < 4; ++bar) {
        // Three beats to a bar here, twelve in all, as the entry in pieces() says; the last melody
        // note ends exactly on beat 12.
        organ(m, bar * 3, 3, chords[static_cast<std::size_t>(bar)], 0.05);
        bass(m, bar * 3, 2.9, chords[static_cast<std::size_t>(bar)][0] - 12, 0.14);
    }
    melody(m, {{0, 2, 76}, {2, 1, 74}, {3, 2, 72}, {5, 1, 71}, {6, 2, 69}, {8, 1, 67}, {9, 3, 66}},
           0.13, 0.1, false);
}

// Urgent: D minor ostinato with driving drums.
void actionSound(Mix& m) {
    const double roots[] = {38, 38, 34, 36};
    for (int bar = 0; bar < 4; ++bar) {
        const double root = roots[bar];
        for (int s = 0; s < 16; ++s) {
            const double beat = bar * 4 + s * 0.25;
            // Sixteen short notes a bar, the last of each group of four jumping up an octave.
            bass(m, beat, 0.22, root + (s % 4 == 3 ? 12 : 0), 0.2);
            if (s % 2 == 0) {
                hat(m, beat, 0.25);
            }
        }
        kick(m, bar * 4, 0.5);
        kick(m, bar * 4 + 2, 0.5);
        kick(m, bar * 4 + 2.75, 0.3);
        snare(m, bar * 4 + 1, 0.25);
        snare(m, bar * 4 + 3, 0.25);
        pluck(m, bar * 4, root + 24, 0.15, -0.4, 0.8);
        pluck(m, bar * 4, root + 27, 0.12, 0.4, 0.8);
        pluck(m, bar * 4 + 1.5, root + 24, 0.12, -0.4, 0.6);
        pluck(m, bar * 4 + 1.5, root + 31, 0.1, 0.4, 0.6);
    }
    // The call fills the first and third bars and leaves the second and fourth to the drums and
    // bass.
    melody(m, {{0, 1.5, 74}, {1.5, 0.5, 77}, {2, 2, 76}, {8, 1.5, 70}, {9.5, 0.5, 72}, {10, 2, 73}},
           0.1, 0.0, true);
}

struct Score {
    const char* name;
    void (*compose)(Mix&);
};

// Each name must equal the title of its entry in pieces(); a title without a match here renders as
// silence.
const Score SCORES[] = {{"loginScreen", loginScreen}, {"creditsScreen", creditsScreen},
                        {"heroScreen", heroScreen},   {"gameScreen", gameScreen},
                        {"menuScreen", menuScreen},   {"deathScreen", deathScreen},
                        {"actionSound", actionSound}};

} // namespace

long MusicPiece::frames() const {
    // The loop length is a whole number of bars, so the beat runs on evenly across the seam. The
    // death piece has 12 beats at 66 a minute, 10.91 s.
    return std::lround(bars * beatsPerBar * 60.0 / tempo * MusicComposer::RATE);
}

const std::vector<MusicPiece>& MusicComposer::pieces() {
    // Bars and beats per bar must cover what the compose function writes, otherwise later notes
    // wrap round onto earlier ones.
    static const std::vector<MusicPiece> list = {
        {"sounds/loginScreen.ogg", "loginScreen", 4, 4, 84.0},
        {"sounds/creditsScreen.ogg", "creditsScreen", 4, 4, 96.0},
        {"sounds/heroScreen.ogg", "heroScreen", 4, 4, 116.0},
        {"sounds/gameScreen.ogg", "gameScreen", 4, 4, 88.0},
        {"sounds/menuScreen.ogg", "menuScreen", 4, 4, 92.0},
        {"sounds/deathScreen.ogg", "deathScreen", 4, 3, 66.0},
        {"sounds/actionSound.ogg", "actionSound", 4, 4, 140.0},
    };
    return list;
}

std::vector<float> MusicComposer::render(const MusicPiece& piece) {
    std::uint64_t seed = 7;
    for (char c : piece.title) {
        // Mixes the title into the seed, with unsigned arithmetic wrapping on overflow. The seed
        // depends on nothing else, so a piece gets the same one in each run, whatever else is
        // rendered.
        seed = seed * 131 + static_cast<unsigned char>(c);
    }
    Mix mix(piece.frames(), 60.0 / piece.tempo, seed);
    for (const Score& score : SCORES) {
        if (piece.title == score.name) {
            score.compose(mix);
        }
    }
    // The delay is three quarters of a beat, 0.54 s at tempo 84, so the repeats fall in rhythm at
    // any tempo.
    mix.echo(60.0 / piece.tempo * 0.75, 0.28, 3);
    return mix.interleaved(0.7);
}

} // namespace quarn
