/*
 * Builds a sound by adding layers into one buffer of doubles, which pcm() then turns into 16-bit
 * samples. Bells, clicks and thuds are made from tone() and noise(), and every layer reaches the
 * buffer through add(), so layers may overlap and run in any time order. Since pcm() scales the
 * whole mix, the amp values only set the balance between layers. Noise, pulsed noise, clicks and
 * voices draw from one shared generator, so adding, removing or reordering such calls changes the
 * random detail of those after them.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Phase counts whole cycles and only its fraction matters, so callers can let it grow. The
// triangle starts at its top: 1 at phase 0, -1 at 0.5. The square stops at 0.7, below the peak of
// the others.
double waveAt(SoundSynth::Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case SoundSynth::Wave::Sine:
        return std::sin(TWO_PI * p);
    case SoundSynth::Wave::Triangle:
        return 4.0 * std::abs(p - 0.5) - 1.0;
    case SoundSynth::Wave::Square:
        return p < 0.5 ? 0.7 : -0.7;
    case SoundSynth::Wave::Saw:
        return 2.0 * p - 1.0;
    }
    return 0.0;
}

// A Chamberlin state-variable filter; stable for centres up to about a sixth of the rate.
struct StateVariable {
    // Filter memory carried from sample to sample; each layer needs its own instance, starting at
    // rest.
    double low = 0.0;
    double band = 0.0;
    double run(double in, double centre, double q, SoundSynth::Filter filter) {
        // The clamp caps the centre at about 3392 Hz, which gives f of about 0.93; higher requests
        // simply stay there.
        const double f =
            2.0 * std::sin(std::numbers::pi * std::clamp(centre, 20.0, SoundSynth::RATE / 6.5) /
                           SoundSynth::RATE);
        const double damp = 1.0 / std::max(q, 0.5);
        // The order matters: low takes the band of the previous sample, high needs the new low,
        // and band is updated last from high.
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        switch (filter) {
        case SoundSynth::Filter::LowPass:
            return low;
        case SoundSynth::Filter::BandPass:
            return band;
        case SoundSynth::Filter::HighPass:
            return high;
        }
        return low;
    }
};

// Centres in Hz of the three resonances that voice() filters its source through.
struct Formants {
    double f1, f2, f3;
};

Formants formantsOf(SoundSynth::Vowel v) {
    switch (v) {
    case SoundSynth::Vowel::A:
        return {780, 1240, 2500};
    case SoundSynth::Vowel::E:
        return {500, 1850, 2550};
    case SoundSynth::Vowel::I:
        return {320, 2250, 3000};
    case SoundSynth::Vowel::O:
        return {500, 860, 2450};
    case SoundSynth::Vowel::U:
        return {350, 680, 2350};
    case SoundSynth::Vowel::M:
        return {260, 1100, 2300};
    }
    return {500, 1500, 2500};
}

} // namespace

// The buffer holds at least 1 ms, so a zero or negative length still gives 22 frames, while
// lengthMs_ keeps the value passed in. Widening to size_t comes before the multiplication by RATE;
// 100 ms gives 2205 frames.
SoundSynth::SoundSynth(int lengthMs, std::uint64_t seed)
    : lengthMs_(lengthMs),
      samples_(static_cast<std::size_t>(std::max(lengthMs, 1)) * RATE / 1000, 0.0), random_(seed) {}

// Times are in seconds here, while callers take milliseconds. Rise and fall are multiplied, so a
// long attack also lowers the peak. With curve 2 and the attack over, the level halfway is 0.25.
double SoundSynth::envelope(double t, double length, double attack, double curve) const {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = curve > 0.0 ? std::pow(1.0 - t / length, curve) : 1.0;
    // The last 4 ms ramp down linearly, so even curve 0 ends without a step.
    const double tail = std::min(1.0, (length - t) / 0.004);
    return rise * fall * tail;
}

// Frames outside the buffer are dropped, so a layer may start before it or ring past its end.
void SoundSynth::add(int index, double value) {
    if (index >= 0 && index < frames()) {
        samples_[static_cast<std::size_t>(index)] += value;
    }
}

void SoundSynth::tone(double startMs, double lengthMs, double f0, double f1, double amp, Wave wave,
                      double attackMs, double curve, double vibratoHz, double vibratoDepth) {
    const int start = static_cast<int>(startMs * RATE / 1000);
    const int count = static_cast<int>(lengthMs * RATE / 1000);
    const double length = lengthMs / 1000.0;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The ratio needs f0 and f1 to be non-zero and of the same sign. A glide from 400 to 100
        // Hz passes 200 Hz halfway, an equal musical interval on each side.
        const double glide = f0 * std::pow(f1 / f0, t / length);
        const double f = glide * (1.0 + vibratoDepth * std::sin(TWO_PI * vibratoHz * t));
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += f / RATE;
        add(start + i, amp * envelope(t, length, attackMs / 1000.0, curve) * waveAt(wave, phase));
    }
}

void SoundSynth::noise(double startMs, double lengthMs, Filter filter, double c0, double c1,
                       double q, double amp, double attackMs, double curve) {
    const int start = static_cast<int>(startMs * RATE / 1000);
    const int count = static_cast<int>(lengthMs * RATE / 1000);
    const double length = lengthMs / 1000.0;
    StateVariable svf;
    // Band-pass output loses level as the band narrows; make up for it so q shapes colour.
    const double gain = filter == Filter::BandPass ? std::sqrt(std::max(q, 0.5)) : 1.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double centre = c0 * std::pow(c1 / c0, t / length);
        // One number is drawn per frame, even for frames that add() will drop.
        const double white = 2.0 * random_.next() - 1.0;
        add(start + i, amp * gain * envelope(t, length, attackMs / 1000.0, curve) *
                           svf.run(white, centre, q, filter));
    }
}

void SoundSynth::pulsedNoise(double startMs, double lengthMs, Filter filter, double centre,
                             double q, double amp, double rateHz, double depth) {
    const int start = static_cast<int>(startMs * RATE / 1000);
    const int count = static_cast<int>(lengthMs * RATE / 1000);
    const double length = lengthMs / 1000.0;
    StateVariable svf;
    const double gain = filter == Filter::BandPass ? std::sqrt(std::max(q, 0.5)) : 1.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The pulse swings between 1 - depth and 1, starting at its quietest. With depth 0.8 and
        // 10 Hz it goes from 0.2 up to 1 at 50 ms.
        const double pulse = 1.0 - depth * (0.5 + 0.5 * std::cos(TWO_PI * rateHz * t));
        const double white = 2.0 * random_.next() - 1.0;
        add(start + i, amp * gain * pulse * envelope(t, length, 0.01, 0.6) *
                           svf.run(white, centre, q, filter));
    }
}

void SoundSynth::bell(double startMs, double freq, double amp, double decayMs) {
    // Partials of a struck bar or bell: far from harmonic, the higher ones dying sooner.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double levels[] = {1.0, 0.55, 0.3, 0.15};
    for (int k = 0; k < 4; ++k) {
        // For a decay of 1000 ms the four partials last 1000, 625, about 455 and about 357 ms.
        tone(startMs, decayMs / (1.0 + k * 0.6), freq * ratios[k], freq * ratios[k],
             amp * levels[k], Wave::Sine, 1.0, 3.0);
    }
}

// Ticks may overlap and are not sorted in time. Each pairs a falling tone with a shorter noise
// burst centred at 1.5 times its pitch.
void SoundSynth::clicks(double startMs, double lengthMs, int count, double amp, double freq) {
    for (int i = 0; i < count; ++i) {
        const double at = startMs + random_.next() * lengthMs;
        const double f = freq * random_.range(0.7, 1.4);
        tone(at, 12.0, f, f * 0.8, amp * random_.range(0.4, 1.0), Wave::Triangle, 0.3, 4.0);
        noise(at, 6.0, Filter::BandPass, f * 1.5, f * 1.5, 3.0, amp * 0.5, 0.2, 3.0);
    }
}

// At 80 Hz the sine falls to 40 Hz, while the noise, over half the length, closes from 400 to 160
// Hz.
void SoundSynth::thud(double startMs, double freq, double amp, double lengthMs) {
    tone(startMs, lengthMs, freq, freq * 0.5, amp, Wave::Sine, 1.5, 2.5);
    noise(startMs, lengthMs * 0.5, Filter::LowPass, freq * 5.0, freq * 2.0, 1.0, amp * 0.7, 1.0,
          3.0);
}

void SoundSynth::voice(double startMs, double lengthMs, double f0, double f1, Vowel v0, Vowel v1,
                       double amp, double breath, bool female, double vibratoHz,
                       double vibratoDepth, double attackMs, double curve) {
    const int start = static_cast<int>(startMs * RATE / 1000);
    const int count = static_cast<int>(lengthMs * RATE / 1000);
    const double length = lengthMs / 1000.0;
    const Formants a = formantsOf(v0);
    const Formants b = formantsOf(v1);
    const double shift = female ? 1.17 : 1.0;
    StateVariable s1;
    StateVariable s2;
    StateVariable s3;
    StateVariable tilt;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double u = t / length;
        // The random term shifts the pitch by up to about 0.2 percent per sample, so the voice
        // isn't perfectly steady.
        const double pitch = f0 * std::pow(f1 / f0, u) *
                             (1.0 + vibratoDepth * std::sin(TWO_PI * vibratoHz * t) +
                              0.004 * (random_.next() - 0.5));
        phase += pitch / RATE;
        const double p = phase - std::floor(phase);
        // A glottal pulse: a quick closing edge then a slow opening, softened by a low-pass.
        const double glottal = tilt.run(p < 0.1 ? 1.0 - p * 10.0 : -(p - 0.1) / 0.9 * 0.3, 2400.0,
                                        0.7, Filter::LowPass);
        // Drawn even when breath is 0, so changing breath leaves the random sequence as it was.
        const double white = 2.0 * random_.next() - 1.0;
        const double source = (1.0 - breath) * glottal * 3.0 + breath * white * 0.6;
        // Formants move in a straight line, unlike the pitch. From A to O the first is 640 Hz
        // halfway, or about 749 Hz with the female shift.
        const double f1c = (a.f1 + (b.f1 - a.f1) * u) * shift;
        const double f2c = (a.f2 + (b.f2 - a.f2) * u) * shift;
        const double f3c = (a.f3 + (b.f3 - a.f3) * u) * shift;
        // The three filters run side by side on the same source, with the higher formants weighted
        // down.
        const double out = s1.run(source, f1c, 7.0, Filter::BandPass) +
                           0.6 * s2.run(source, f2c, 9.0, Filter::BandPass) +
                           0.3 * s3.run(source, f3c, 10.0, Filter::BandPass);
        add(start + i, amp * envelope(t, length, attackMs / 1000.0, curve) * out);
    }
}

std::vector<std::int16_t> SoundSynth::pcm(double peak) const {
    const int n = frames();
    const int fadeIn = RATE / 1000;
    const int fadeOut = RATE * 3 / 1000;
    // Fading a copy leaves the mix untouched, so pcm() can be called again or more layers added
    // afterwards.
    std::vector<double> faded = samples_;
    for (int i = 0; i < n; ++i) {
        double& v = faded[static_cast<std::size_t>(i)];
        if (i < fadeIn) {
            v *= static_cast<double>(i) / fadeIn;
        }
        // In buffers shorter than both fades together, a sample can be scaled by both.
        if (n - 1 - i < fadeOut) {
            v *= static_cast<double>(n - 1 - i) / fadeOut;
        }
    }
    double loudest = 0.0;
    for (double s : faded) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Measured after the fades, so the peak holds for what is actually output. A silent mix gets
    // gain 0 instead of a division by zero.
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> out(faded.size());
    for (std::size_t i = 0; i < faded.size(); ++i) {
        // The clamp keeps a peak above 1 from overflowing 16 bits. At peak 0.8 the loudest sample
        // becomes 26214 or -26214.
        out[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(faded[i] * gain, -1.0, 1.0) * 32767.0));
    }
    return out;
}

} // namespace quarn
