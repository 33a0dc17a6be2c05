/*
 * Builds a table of sound recipes, each a path, a length in milliseconds and a closure that draws
 * the sound into a SoundSynth. The add functions only store closures; nothing is synthesised until
 * render makes a synth for one recipe, runs its closure and reads the samples. The table is built
 * once, on first use, and shared read-only from then on. Small helpers such as footstep, chime and
 * fire serve several groups of recipes, so a change in one reaches each sound that calls it.
 */
#include "SoundRecipes.h"

#include <cstdint>
#include <string>

namespace quarn {

namespace {

using W = SoundSynth::Wave;
using F = SoundSynth::Filter;
using V = SoundSynth::Vowel;

// Hashes the path by XOR and multiply per byte, in the manner of FNV-1a, with unsigned overflow
// wrapping. The result depends on the text alone, so a recipe gets the same seed on each run and
// wherever it stands in the table; renaming a file changes its seed.
std::uint64_t seedOf(const std::string& path) {
    std::uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : path) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// Collects the recipes in the order they are added. Duplicate paths are not checked: both would be
// stored, and SoundRecipes::find would return only the first.
class Table {
public:
    std::vector<SoundRecipe> recipes;

    void add(const std::string& path, int ms, std::function<void(SoundSynth&)> build) {
        recipes.push_back(SoundRecipe{path, ms, std::move(build)});
    }
    // base0.wav .. base(n-1).wav, each built with its variant number.
    void variants(const std::string& base, int n, int ms,
                  const std::function<void(SoundSynth&, int)>& build) {
        for (int k = 0; k < n; ++k) {
            // The closure runs long after this loop has ended, so it holds its own copy of build
            // and of k; a reference would dangle or see the wrong number. With n of 0 nothing is
            // added.
            add(base + std::to_string(k) + ".wav", ms, [build, k](SoundSynth& s) { build(s, k); });
        }
    }
};

// Shared building blocks -------------------------------------------------------------------

void swordSwing(SoundSynth& s, double speed, double centre) {
    // A higher speed shortens the swing: 0.8 gives 325 ms and 1.4 about 186 ms. The halves run
    // from 20 to 20 + 0.6 len and from 20 + 0.4 len to 20 + len, so the slowest swing ends at 345,
    // inside the 380 ms of meleeMiss.
    const double len = 260.0 / speed;
    // Rising then falling, the halves overlapping so the turn has no edge.
    s.noise(20, len * 0.6, F::BandPass, centre * 0.3, centre, 2.5, 0.8, len * 0.45, 0.8);
    s.noise(20 + len * 0.4, len * 0.6, F::BandPass, centre, centre * 0.35, 2.5, 0.8, len * 0.15,
            1.5);
}

// Weight scales the thud alone, while tone raises the pitch of both the thud and the scuff after
// it. Tone 0 gives a thud at 70 and tone 1 at 110; callers stay within that range.
void footstep(SoundSynth& s, double at, double weight, double tone) {
    s.thud(at, 70 + tone * 40, 0.7 * weight, 90 + 60 * weight);
    s.noise(at + 5, 45, F::BandPass, 1800 + tone * 600, 1200, 2, 0.25, 2, 2);
}

// A burst of noise followed by four rising blips for the drops. Size stretches both the burst and
// the spacing of the blips.
void splash(SoundSynth& s, double at, double size) {
    s.noise(at, 250 * size, F::BandPass, 1800, 500, 1.5, 0.8, 4, 1.5);
    for (int i = 0; i < 4; ++i) {
        // The jitter of at most 40 is less than the spacing at the sizes in use (56 at size 0.8),
        // so the blips keep their order. At size 1.3 the last one starts no later than 60 + 273 +
        // 40 = 373.
        const double t = at + 60 + i * 70 * size + s.random().range(0, 40);
        const double f = s.random().range(300, 700);
        s.tone(t, 50, f, f * 2.2, 0.25, W::Sine, 2, 1.5);
    }
}

// Each clink is delayed by up to half a spread, which breaks the even beat but keeps the order.
// Six clinks with a spread of 60 have their last start between 300 and 330.
void coinClinks(SoundSynth& s, double at, int count, double spread) {
    for (int i = 0; i < count; ++i) {
        s.bell(at + i * spread + s.random().range(0, spread * 0.5), s.random().range(2800, 4600),
               0.3, 260);
    }
}

// The number of crackles follows the length, one per 25 ms, so long and short fires are equally
// dense: 600 ms gives 24. They stop at nine tenths of the length, before the roar does.
void fire(SoundSynth& s, double at, double len, double amp) {
    s.noise(at, len, F::BandPass, 500, 900, 0.8, amp, len * 0.3, 0.8);
    s.clicks(at, len * 0.9, static_cast<int>(len / 25), amp * 0.5, 2500);
}

// One size drives length, depth and debris together: a larger blast lasts longer, thuds lower and
// throws more clicks. Size 0.2 gives 400 ms of noise, a thud at 67 and 8 clicks; size 1.0 gives
// 800 ms, 55 and 16.
void explosion(SoundSynth& s, double size) {
    s.noise(0, 300 + 500 * size, F::LowPass, 3000, 150, 0.9, 1.0, 2, 1.6);
    s.thud(0, 70 - 15 * size, 1.0, 250 + 300 * size);
    s.clicks(30, 200 + 200 * size, static_cast<int>(6 + 10 * size), 0.25, 1800);
}

// Strikes the notes in list order, one each step, so the order of the list decides whether the
// chime rises or falls. The last note starts at (count - 1) * step and rings on for its decay,
// which the length of the recipe has to allow for; an empty list adds nothing.
void chime(SoundSynth& s, const std::vector<double>& notes, double step, double amp, double decay) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        s.bell(i * step, notes[i], amp, decay);
    }
}

// The cutoff travels from c0 to c1, and callers use both directions: 5000 to 8000 opens upwards,
// 7000 to 3000 closes down.
void magicHiss(SoundSynth& s, double at, double len, double c0, double c1, double amp) {
    s.noise(at, len, F::HighPass, c0, c1, 1.2, amp, len * 0.4, 1.0);
}

// Both layers share the same start and length, so a caller can time a thud against the end of the
// creak. The direction of f0 to f1 tells opening from closing.
void creak(SoundSynth& s, double at, double len, double f0, double f1) {
    // A door hinge: a rasping low pulse train through a nasal band.
    s.tone(at, len, f0, f1, 0.25, W::Saw, 40, 0.5, 23, 0.08);
    s.noise(at, len, F::BandPass, 900, 1300, 6, 0.15, 40, 0.5);
}

// The 30 ms noise is the strike and the bell is the ring that outlasts it. The strike is scaled
// from amp, so a quieter clang keeps the same balance.
void metalClang(SoundSynth& s, double at, double f, double amp) {
    s.bell(at, f, amp, 500);
    s.noise(at, 30, F::HighPass, 3000, 3000, 1, amp * 0.6, 0.5, 3);
}

// Voices --------------------------------------------------------------------------------------

double pitchOf(bool female) {
    // Base pitch of a voice. Each voice call in addVoices multiplies it, so a change here
    // transposes that whole set of cries and keeps their contours.
    return female ? 220.0 : 120.0;
}

// Adds the same set of cries for one sex under its own file prefix, such as
// "sounds/effects/femalePush.wav". The closures capture by value because p and female are gone by
// the time a recipe is rendered.
void addVoices(Table& t, bool female) {
    const std::string who = female ? "female" : "male";
    const std::string dir = "sounds/effects/" + who;
    const double p = pitchOf(female);
    t.add(dir + "Push.wav", 400, [=](SoundSynth& s) {
        s.voice(10, 300, p * 1.1, p * 0.9, V::U, V::A, 0.9, 0.25, female, 0, 0, 15, 1.5);
        s.noise(0, 120, F::BandPass, 700, 400, 2, 0.2, 10, 2);
    });
    // The breath runs from 0 to 90 and the shout starts at 60, so the intake leads into the voice
    // without a gap.
    t.add(dir + "Charge.wav", 800, [=](SoundSynth& s) {
        s.noise(0, 90, F::BandPass, 1600, 1200, 1.5, 0.3, 20, 1);
        s.voice(60, 680, p * 1.2, p * 1.5, V::A, V::A, 1.0, 0.15, female, 6, 0.03, 40, 0.8);
    });
    // The falling tone is the swallow, with its own pitches for each sex instead of multiples of
    // p. The closed-mouth hum begins at 150, just as the tone ends.
    t.add(dir + "Gulp.wav", 350, [=](SoundSynth& s) {
        s.tone(30, 120, female ? 340 : 260, female ? 160 : 120, 0.8, W::Sine, 5, 1.5);
        s.noise(25, 40, F::BandPass, 900, 900, 4, 0.3, 2, 3);
        s.voice(150, 150, p * 0.8, p * 0.7, V::M, V::M, 0.4, 0.1, female, 0, 0, 10, 2);
    });
    t.add(dir + "Drink.wav", 1000, [=](SoundSynth& s) {
        for (int i = 0; i < 3; ++i) {
            // Swallows start at 60, 340 and 620, and the noise of the last one is over at 780.
            // That leaves a short pause before the sigh at 870, which ends at 990 of 1000 ms; a
            // fourth swallow would run into it.
            const double at = 60 + i * 280;
            s.tone(at, 110, female ? 360 : 280, female ? 170 : 130, 0.7, W::Sine, 5, 1.5);
            s.noise(at, 160, F::LowPass, 900, 500, 1, 0.2, 20, 1);
        }
        s.voice(870, 120, p, p * 1.1, V::A, V::A, 0.5, 0.8, female, 0, 0, 20, 1);
    });
    t.add(dir + "Sneeze.wav", 900, [=](SoundSynth& s) {
        // The indrawn breath rises until 380, then 40 ms of silence set off the burst at 420. The
        // voice joins 10 ms after the burst and ends 10 ms before it.
        s.voice(0, 380, p * 1.2, p * 1.7, V::A, V::I, 0.6, 0.4, female, 0, 0, 100, 0.3);
        s.noise(420, 280, F::BandPass, 4200, 2600, 1.2, 1.0, 3, 1.5);
        s.voice(430, 260, p * 1.6, p * 1.1, V::U, V::U, 0.5, 0.3, female, 0, 0, 5, 1.5);
    });
    t.add(dir + "Scream.wav", 1000, [=](SoundSynth& s) {
        s.voice(0, 950, p * 2.9, p * 2.2, V::A, V::E, 1.0, 0.12, female, 7, 0.04, 30, 0.7);
    });
    t.add(dir + "Yawn.wav", 1300, [=](SoundSynth& s) {
        s.voice(0, 1250, p * 1.15, p * 0.75, V::A, V::O, 0.8, 0.45, female, 3, 0.015, 250, 0.6);
    });
    t.variants(dir + "Fear", 4, 650, [=](SoundSynth& s, int k) {
        // One opening vowel per variant, indexed by k, so the array must have at least as many
        // entries as the variant count given above.
        const V vowels[] = {V::O, V::A, V::E, V::U};
        s.noise(0, 90, F::BandPass, 1500, 2200, 1.5, 0.3, 30, 1);
        // Later variants are higher and longer. For k = 3 the female voice falls from 220 * 1.9 =
        // 418 to 220 * 1.45 = 319 and ends at 70 + 540 = 610, within the 650 ms.
        s.voice(70, 450 + 30 * k, p * (1.6 + 0.1 * k), p * (1.3 + 0.05 * k), vowels[k], V::O, 0.9,
                0.3, female, 9, 0.05, 20, 1.0);
    });
    t.variants(dir + "Horror", 2, 1100, [=](SoundSynth& s, int k) {
        s.voice(0, 1050, p * (2.4 + 0.3 * k), p * (1.2 + 0.1 * k), V::A, V::U, 1.0, 0.2, female, 6,
                0.04, 60, 0.8);
    });
    t.variants(dir + "Groan", 3, 700, [=](SoundSynth& s, int k) {
        // Indexed by k like the vowels of Fear: three variants, three entries.
        const V vowels[] = {V::O, V::U, V::A};
        // The start drops and the end climbs with k, so the contour turns over: 0.9 to 0.75 falls
        // for k = 0, 0.85 to 0.8 is nearly level, and 0.8 to 0.85 rises for k = 2.
        s.voice(0, 650, p * (0.9 - 0.05 * k), p * (0.75 + 0.05 * k), vowels[k], V::U, 0.9, 0.3,
                female, 4, 0.02, 80, 0.8);
    });
    t.variants(dir + "Laugh", 5, 850, [=](SoundSynth& s, int k) {
        // Gives 3, 4, 5, 3 and 4 beats for k = 0 to 4, while the gap shrinks from 160 to 120 ms.
        // The longest laugh is k = 2: its fifth beat starts at 575 and ends at 680, well within
        // 850.
        const int beats = 3 + k % 3;
        const double gap = 160 - 10 * k;
        for (int i = 0; i < beats; ++i) {
            // Each beat drops by 6% of the first one's pitch, so a fifth beat is at 76% of it.
            const double pitch = p * (1.5 + 0.1 * k) * (1.0 - 0.06 * i);
            s.noise(i * gap, 30, F::BandPass, 1400, 1400, 1.5, 0.25, 5, 2);
            // Voicing lasts three quarters of the gap, leaving a break before the next beat: 25 ms
            // when the gap is 160, 15 ms when it is 120. Without that break the laugh would run
            // together.
            s.voice(i * gap + 15, gap * 0.75, pitch, pitch * 0.92, k % 2 == 0 ? V::A : V::E, V::A,
                    0.9, 0.25, female, 0, 0, 10, 1.2);
        }
    });
    t.variants(dir + "Gasp", 4, 500, [=](SoundSynth& s, int k) {
        s.voice(0, 250 + 20 * k, p * 1.3, p * 1.6, V::A, k % 2 ? V::O : V::A, 0.8, 0.85, female, 0,
                0, 30, 0.5);
        // The second cry starts 10 ms after the first ends for each k, because both move by 20 *
        // k. For k = 3 it runs from 320 to 480 of 500 ms, which leaves little room for more
        // variants.
        s.voice(260 + 20 * k, 160, p * (1.5 + 0.1 * k), p * 1.3, V::A, V::A, 0.5, 0.3, female, 0, 0,
                8, 1.5);
    });
    t.variants(dir + "Cough", 2, 550, [=](SoundSynth& s, int k) {
        // Variant 0 coughs twice, 200 ms apart; variant 1 three times, 160 ms apart, with the last
        // noise ending at 440.
        for (int i = 0; i < 2 + k; ++i) {
            const double at = i * (200 - 40 * k);
            s.noise(at, 120, F::BandPass, 900, 600, 1.3, 0.9, 3, 1.5);
            s.voice(at, 110, p * 1.1, p * 0.9, V::A, V::O, 0.5, 0.6, female, 0, 0, 3, 1.5);
        }
    });
    t.variants(dir + "Identify", 2, 650, [=](SoundSynth& s, int k) {
        // Both variants rise like a question. Variant 0 opens from a hum into a vowel, variant 1
        // keeps the mouth closed throughout and sits higher.
        s.voice(0, 600, p * (0.95 + 0.1 * k), p * (1.3 + 0.15 * k), V::M, k ? V::M : V::U, 0.8, 0.1,
                female, 0, 0, 60, 0.6);
    });
}

// The tables -----------------------------------------------------------------------------------

void addInterface(Table& t) {
    t.add("sounds/interface/defaultClick.wav", 70, [](SoundSynth& s) {
        s.noise(0, 10, F::BandPass, 3200, 3200, 2, 0.7, 0.3, 3);
        s.tone(0, 50, 1900, 1300, 0.6, W::Sine, 0.5, 3);
    });
    // Two ticks, the second higher, make an on-and-off click; the noise shares the start of the
    // second tick at 40 to sharpen it.
    t.add("sounds/interface/defaultCheck.wav", 110, [](SoundSynth& s) {
        s.tone(0, 30, 1500, 1400, 0.6, W::Triangle, 0.5, 2);
        s.tone(40, 60, 2300, 2200, 0.6, W::Triangle, 0.5, 2.5);
        s.noise(40, 8, F::HighPass, 4000, 4000, 1, 0.3, 0.2, 3);
    });
    t.add("sounds/interface/defaultTab.wav", 90, [](SoundSynth& s) {
        s.tone(0, 80, 700, 640, 0.7, W::Triangle, 3, 2);
        s.tone(0, 50, 1050, 1000, 0.2, W::Sine, 3, 2);
    });
    t.add("sounds/interface/defaultTyped.wav", 40, [](SoundSynth& s) {
        s.noise(0, 8, F::BandPass, 4800, 4800, 2, 0.8, 0.2, 3);
        s.tone(0, 18, 2700, 2400, 0.3, W::Sine, 0.3, 3);
    });
    // A game window sliding in sweeps up; sliding out, the same sweep falls.
    t.add("sounds/interface/showWindow.wav", 150, [](SoundSynth& s) {
        s.tone(0, 150, 420, 980, 0.5, W::Sine, 8, 1.0);
        // An octave above the main sweep at each end, so the two stay in step. hideWindow swaps
        // start and end in both lines; a change to one recipe needs the same change in the other
        // to keep them mirrored.
        s.tone(0, 150, 840, 1960, 0.15, W::Sine, 8, 1.0);
    });
    t.add("sounds/interface/hideWindow.wav", 150, [](SoundSynth& s) {
        s.tone(0, 150, 980, 420, 0.5, W::Sine, 8, 1.0);
        s.tone(0, 150, 1960, 840, 0.15, W::Sine, 8, 1.0);
    });
    t.add("sounds/interface/heritageGained.wav", 1500, [](SoundSynth& s) {
        chime(s, {523.25, 659.25, 783.99, 1046.5}, 140, 0.5, 1000);
        // The held tone enters at 420, together with the fourth chime note (3 * 140), and sounds
        // an octave below it. A new step in the chime means moving this start too.
        s.tone(420, 1000, 523.25, 523.25, 0.2, W::Triangle, 80, 1.2);
    });
    // A rising fifth and octave, brighter and shorter than the heritage's chime.
    t.add("sounds/interface/levelUpDing.wav", 1200, [](SoundSynth& s) {
        s.bell(0, 783.99, 0.45, 500);
        s.bell(120, 1174.66, 0.4, 600);
        s.bell(240, 1567.98, 0.35, 800);
    });
}

void addActions(Table& t) {
    const std::string a = "sounds/actions/";
    t.add(a + "cantUse.wav", 280, [](SoundSynth& s) {
        s.tone(0, 100, 150, 140, 0.5, W::Square, 3, 0.5);
        s.tone(140, 120, 120, 110, 0.5, W::Square, 3, 0.8);
    });
    t.add(a + "swapWeapons.wav", 500, [](SoundSynth& s) {
        s.noise(0, 180, F::BandPass, 2500, 5200, 6, 0.6, 30, 1);
        // The first sweep goes up and the second comes back down after a 50 ms pause, one weapon
        // away and the other out; the bell at 400 falls near the end of the second sweep.
        s.noise(230, 180, F::BandPass, 5000, 2600, 6, 0.6, 20, 1);
        s.bell(400, 2400, 0.3, 200);
    });
    t.add(a + "lightTorch.wav", 800, [](SoundSynth& s) {
        s.noise(0, 40, F::BandPass, 2500, 3500, 2, 0.8, 1, 2);
        s.noise(50, 700, F::LowPass, 600, 1600, 1, 0.7, 250, 0.7);
        s.clicks(100, 650, 18, 0.3, 2200);
    });
    t.add(a + "douseTorch.wav", 700, [](SoundSynth& s) {
        s.noise(0, 650, F::HighPass, 2500, 5000, 1, 0.8, 10, 1.2);
        s.clicks(0, 400, 12, 0.25, 3000);
    });
    t.add(a + "tryOpen.wav", 380, [](SoundSynth& s) {
        for (int i = 0; i < 3; ++i) {
            // Three rattles 90 ms apart, each a little higher (1700, 1760, 1820), with the noise
            // on the same beat as the bell.
            s.bell(i * 90, 1700 + i * 60, 0.35, 90);
            s.noise(i * 90, 20, F::BandPass, 2000, 2000, 2, 0.4, 0.5, 3);
        }
    });
    t.add(a + "openDoor.wav", 1000, [](SoundSynth& s) {
        creak(s, 0, 800, 95, 150);
        s.thud(820, 110, 0.4, 150);
    });
    t.add(a + "closeDoor.wav", 700, [](SoundSynth& s) {
        // The creak falls where openDoor's rises, and the thud lands exactly when it ends at 380.
        // The two numbers belong together.
        creak(s, 0, 380, 150, 100);
        s.thud(380, 75, 1.0, 300);
    });
    t.add(a + "openGate.wav", 1300, [](SoundSynth& s) {
        s.pulsedNoise(0, 1200, F::LowPass, 380, 1, 0.6, 9, 0.6);
        s.clicks(0, 1200, 30, 0.35, 2600);
    });
    t.add(a + "closeGate.wav", 1000, [](SoundSynth& s) {
        s.clicks(0, 450, 14, 0.35, 2600);
        s.pulsedNoise(0, 450, F::LowPass, 380, 1, 0.5, 11, 0.6);
        // Rattle and rumble both stop at 450, so the clang and the thud at 460 stand alone as the
        // gate hits the ground.
        metalClang(s, 460, 310, 0.9);
        s.thud(460, 60, 0.8, 350);
    });
    t.add(a + "dropBoulder.wav", 1000, [](SoundSynth& s) {
        s.thud(0, 55, 1.0, 700);
        s.noise(0, 900, F::LowPass, 400, 120, 1, 0.8, 2, 1.2);
        s.clicks(80, 500, 10, 0.2, 900);
    });
    t.add(a + "moveBoulder.wav", 1100, [](SoundSynth& s) {
        s.pulsedNoise(0, 1050, F::LowPass, 260, 1.5, 0.9, 7, 0.5);
        s.clicks(0, 1000, 14, 0.2, 800);
    });
    t.add(a + "alarmTrigger.wav", 1000, [](SoundSynth& s) {
        for (int i = 0; i < 6; ++i) {
            // Alternates two pitches, starting on the higher: 1400, 1150, 1400 and so on. The
            // sixth strike is at 700 and its 240 ms bring it to 940 of 1000.
            s.bell(i * 140, i % 2 ? 1150 : 1400, 0.5, 240);
        }
    });
    t.add(a + "restSuccess.wav", 1000, [](SoundSynth& s) {
        // The three tones enter 150 ms apart but end together at 950, since each is shorter by as
        // much as it is late. They build a major chord.
        s.tone(0, 950, 392, 392, 0.35, W::Sine, 120, 1.2);
        s.tone(150, 800, 493.9, 493.9, 0.3, W::Sine, 120, 1.2);
        s.tone(300, 650, 587.3, 587.3, 0.3, W::Sine, 120, 1.2);
    });
    t.add(a + "restFailure.wav", 700, [](SoundSynth& s) {
        // Three notes in a row, each lower than the last and each starting where the one before
        // ends.
        s.tone(0, 220, 440, 440, 0.5, W::Triangle, 10, 0.8);
        s.tone(220, 220, 415.3, 415.3, 0.5, W::Triangle, 10, 0.8);
        s.tone(440, 250, 329.6, 320, 0.5, W::Triangle, 10, 1.5);
    });
    t.add(a + "useStairs.wav", 800, [](SoundSynth& s) {
        for (int i = 0; i < 4; ++i) {
            // Four steps at 0, 170, 340 and 510 ms whose thuds sink through 110, 100, 90 and 80 as
            // the tone drops by a quarter each time.
            footstep(s, i * 170, 0.8, 1.0 - i * 0.25);
        }
    });
    t.add(a + "spawnSpider.wav", 800, [](SoundSynth& s) {
        s.clicks(0, 750, 45, 0.5, 3500);
        magicHiss(s, 0, 500, 5000, 7000, 0.25);
    });
    t.add(a + "spawnUndead.wav", 1300, [](SoundSynth& s) {
        // Uses fixed pitches instead of pitchOf, lower than the base of either sex.
        s.voice(100, 1150, 85, 70, V::O, V::U, 0.8, 0.5, false, 3, 0.03, 300, 0.6);
        s.noise(0, 1250, F::LowPass, 200, 120, 1, 0.5, 300, 1);
    });
    t.add(a + "instantKill.wav", 700, [](SoundSynth& s) {
        s.noise(0, 160, F::BandPass, 5000, 900, 3, 0.8, 5, 1);
        s.thud(150, 80, 1.0, 400);
    });
    t.add(a + "bearTrap.wav", 600, [](SoundSynth& s) {
        s.noise(0, 25, F::HighPass, 3000, 3000, 1, 1.0, 0.3, 3);
        metalClang(s, 0, 880, 0.8);
        s.bell(10, 1690, 0.5, 350);
    });
    t.add(a + "spikeTrap.wav", 600, [](SoundSynth& s) {
        s.noise(0, 200, F::BandPass, 6500, 5000, 8, 0.8, 2, 1.5);
        s.bell(0, 3100, 0.3, 350);
        s.bell(30, 3700, 0.3, 300);
    });
    t.add(a + "spikedPit.wav", 900, [](SoundSynth& s) {
        s.noise(0, 350, F::BandPass, 1500, 400, 2, 0.6, 50, 0.5);
        // The rush of air ends at 350 and the landing follows at 360, so the fall is heard before
        // the impact.
        s.thud(360, 70, 1.0, 350);
        s.noise(370, 300, F::BandPass, 2400, 1200, 2, 0.6, 1, 2);
    });
    t.add(a + "failShrooms.wav", 550, [](SoundSynth& s) {
        s.pulsedNoise(0, 450, F::LowPass, 600, 3, 0.7, 14, 0.7);
        s.tone(0, 400, 220, 120, 0.4, W::Triangle, 20, 1.5);
    });
    t.add(a + "lootCoins.wav", 600, [](SoundSynth& s) { coinClinks(s, 0, 6, 60); });
    t.add(a + "flipCoin.wav", 900, [](SoundSynth& s) {
        s.bell(0, 3300, 0.6, 600);
        s.tone(0, 600, 3300, 3300, 0.2, W::Sine, 1, 1.5, 22, 0.002);
        // The coin comes down at 650, once the 600 ms spinning tone is over, and rings slightly
        // lower than when it was flipped.
        s.bell(650, 3000, 0.4, 200);
        s.noise(650, 30, F::HighPass, 4000, 4000, 1, 0.3, 0.5, 3);
    });
    t.add(a + "rearmWeapon.wav", 500, [](SoundSynth& s) {
        s.noise(0, 320, F::BandPass, 2400, 6000, 5, 0.7, 60, 0.8);
        s.bell(300, 3500, 0.3, 200);
    });
    t.add(a + "breakGlass.wav", 800, [](SoundSynth& s) {
        s.noise(0, 300, F::HighPass, 4000, 3000, 1, 0.8, 0.5, 2);
        for (int i = 0; i < 10; ++i) {
            // Ten shards at random times up to 400 and random pitches; a bell of 250 can therefore
            // reach 650 of the 800 ms.
            s.bell(s.random().range(0, 400), s.random().range(3000, 7000), 0.25, 250);
        }
    });
    t.add(a + "breakSolid.wav", 650, [](SoundSynth& s) {
        s.thud(0, 90, 0.8, 300);
        s.noise(0, 300, F::LowPass, 1500, 500, 1, 0.8, 1, 2);
        s.clicks(20, 400, 12, 0.3, 1200);
    });
    t.add(a + "breakItem.wav", 500, [](SoundSynth& s) {
        s.noise(0, 60, F::BandPass, 2200, 1600, 1.5, 1.0, 0.5, 2);
        s.clicks(40, 350, 9, 0.35, 2600);
    });
    t.add(a + "pickLockSuccess.wav", 500, [](SoundSynth& s) {
        s.clicks(0, 200, 3, 0.4, 3200);
        // The bolt turns at 300, after a pause of 100 ms behind the picking clicks, which marks
        // success apart from pickLockFail, where the scrape overlaps the clicks.
        s.tone(300, 150, 420, 380, 0.8, W::Triangle, 0.5, 3);
        s.noise(300, 30, F::BandPass, 1200, 1200, 2, 0.5, 0.3, 3);
    });
    t.add(a + "pickLockFail.wav", 450, [](SoundSynth& s) {
        s.clicks(0, 250, 6, 0.4, 2600);
        s.noise(200, 200, F::BandPass, 3000, 1500, 4, 0.4, 10, 1.5);
    });
    // The paired disarm sounds are written out by hand with 0 and 1 in their names, as variants
    // would number them, because the two differ in shape and not only in a few values.
    t.add(a + "disarmBearTrap0.wav", 550, [](SoundSynth& s) {
        s.clicks(0, 150, 3, 0.3, 2500);
        metalClang(s, 180, 850, 0.9);
    });
    t.add(a + "disarmBearTrap1.wav", 600, [](SoundSynth& s) {
        s.clicks(0, 250, 5, 0.3, 2500);
        s.tone(280, 300, 330, 190, 0.5, W::Sine, 2, 1.5, 18, 0.06);
    });
    t.add(a + "disarmSpikeTrap0.wav", 550, [](SoundSynth& s) {
        s.clicks(0, 120, 2, 0.3, 3000);
        s.noise(150, 200, F::BandPass, 6000, 4800, 8, 0.8, 2, 1.5);
        s.bell(150, 3300, 0.3, 300);
    });
    t.add(a + "disarmSpikeTrap1.wav", 500, [](SoundSynth& s) {
        s.clicks(0, 300, 6, 0.35, 2800);
        s.tone(350, 120, 600, 520, 0.5, W::Triangle, 0.5, 3);
    });
    t.add(a + "disarmMagicTrap0.wav", 650, [](SoundSynth& s) {
        s.tone(0, 500, 900, 150, 0.5, W::Saw, 2, 1.2);
        magicHiss(s, 0, 600, 3000, 1500, 0.5);
    });
    t.add(a + "disarmMagicTrap1.wav", 800, [](SoundSynth& s) {
        chime(s, {1568, 1318.5, 1046.5, 880}, 120, 0.3, 450);
        magicHiss(s, 0, 600, 6000, 4000, 0.15);
    });
    t.variants(a + "kickFail", 3, 320, [](SoundSynth& s, int k) {
        s.thud(0, 120 - 15 * k, 1.0, 200);
        s.noise(0, 60, F::BandPass, 800 + 200 * k, 600, 2, 0.5, 1, 2);
    });
    // Sizes 0.8, 1.05 and 1.3, so each higher variant is a bigger and slower splash.
    t.variants(a + "waterPit", 3, 800, [](SoundSynth& s, int k) { splash(s, 0, 0.8 + 0.25 * k); });
    t.add(a + "digWall.wav", 600, [](SoundSynth& s) {
        s.bell(0, 2200, 0.6, 150);
        s.noise(0, 40, F::HighPass, 3000, 3000, 1, 0.6, 0.3, 3);
        s.noise(20, 450, F::LowPass, 2200, 600, 1, 0.5, 5, 1.5);
        s.clicks(60, 450, 12, 0.25, 1500);
    });
    t.variants(a + "meleeHit", 5, 320, [](SoundSynth& s, int k) {
        s.thud(0, 150 - 12 * k, 1.0, 200 + 15 * k);
        s.noise(0, 70, F::BandPass, 900 + 180 * k, 500, 1.5, 0.7, 0.5, 2);
        // Only odd variants carry a ring of metal: 1700 for k = 1 and 2100 for k = 3. The others
        // are plain blows.
        if (k % 2 == 1) {
            s.bell(0, 1500 + 200 * k, 0.2, 150);
        }
    });
    t.variants(a + "meleeMiss", 7, 380,
               [](SoundSynth& s, int k) { swordSwing(s, 0.8 + 0.1 * k, 1600 + 180 * k); });
    t.variants(a + "meleeBlock", 2, 380, [](SoundSynth& s, int k) {
        s.tone(0, 180, 230 - 30 * k, 120, 0.9, W::Triangle, 0.5, 2.5);
        s.noise(0, 70, F::BandPass, 900 + 300 * k, 700, 2, 0.6, 0.3, 2);
        s.bell(0, 1300 + 400 * k, 0.15, 200);
    });
    t.variants(a + "meleeParry", 4, 500, [](SoundSynth& s, int k) {
        metalClang(s, 0, 1050 + 170 * k, 0.8);
        s.bell(5, 1600 + 230 * k, 0.4, 380);
    });
    t.variants(a + "rangedHit", 2, 320, [](SoundSynth& s, int k) {
        s.noise(0, 30, F::BandPass, 2500 + 600 * k, 2000, 2, 0.9, 0.3, 3);
        s.thud(0, 190 - 30 * k, 0.8, 180);
    });
    t.variants(a + "rangedMiss", 3, 320, [](SoundSynth& s, int k) {
        // The sweep narrows as k grows: 3000 to 6000 for k = 0, but 4000 to 5200 for k = 2.
        s.noise(0, 260, F::BandPass, 3000 + 500 * k, 6000 - 400 * k, 4, 0.8, 120, 0.8);
        s.tone(0, 260, 900 + 100 * k, 700, 0.1, W::Sine, 120, 1);
    });
    t.add(a + "arrowLands.wav", 400, [](SoundSynth& s) {
        s.thud(0, 140, 0.7, 150);
        s.tone(10, 360, 620, 600, 0.35, W::Triangle, 1, 1.5, 30, 0.03);
    });
    t.variants(a + "thrownMiss", 2, 450, [](SoundSynth& s, int k) {
        s.noise(0, 200, F::BandPass, 700 + 200 * k, 1200, 2, 0.5, 80, 1);
        s.thud(210, 100 + 20 * k, 0.7, 120);
        s.thud(300, 130 + 20 * k, 0.35, 90);
    });
    t.variants(a + "thrownHit", 2, 350, [](SoundSynth& s, int k) {
        s.thud(0, 100 + 25 * k, 1.0, 250);
        s.noise(0, 60, F::LowPass, 1400 + 400 * k, 500, 1, 0.6, 0.3, 2);
    });
    t.variants(a + "thrownBreak", 2, 550, [](SoundSynth& s, int k) {
        s.noise(0, 200, F::HighPass, 2500 + 1000 * k, 2000, 1, 0.8, 0.3, 2);
        s.clicks(10, 400, 10, 0.35, 2500 + 800 * k);
    });
    t.add(a + "useCoins.wav", 650, [](SoundSynth& s) { coinClinks(s, 0, 4, 130); });
    t.add(a + "useShrooms.wav", 550, [](SoundSynth& s) {
        for (int i = 0; i < 3; ++i) {
            s.noise(i * 160, 110, F::BandPass, 1300, 700, 1.5, 0.7, 10, 1.5);
        }
    });
    t.add(a + "dropItem.wav", 320, [](SoundSynth& s) {
        s.thud(0, 160, 0.8, 150);
        s.clicks(20, 200, 4, 0.25, 1600);
    });
    t.variants(a + "equipItem", 8, 400, [](SoundSynth& s, int k) {
        // Four materials over eight variants, so each material comes twice, as k and k + 4. The
        // second time it is pitched higher, since the values below use k itself: the buckle clicks
        // at 2500 for k = 1 and 2900 for k = 5.
        switch (k % 4) {
        case 0: // leather
            s.pulsedNoise(0, 300, F::BandPass, 900 + 50 * k, 3, 0.6, 18, 0.8);
            break;
        case 1: // buckle
            s.clicks(0, 150, 3, 0.5, 2400 + 100 * k);
            s.bell(200, 2600 + 100 * k, 0.25, 150);
            break;
        case 2: // mail
            s.clicks(0, 300, 16, 0.35, 3400 + 100 * k);
            break;
        default: // plate
            metalClang(s, 0, 700 + 60 * k, 0.6);
            break;
        }
        // Follows the switch, so all four materials end up with the same soft thud beneath them.
        s.thud(0, 180 + 10 * k, 0.3, 80);
    });
    t.variants(a + "search", 7, 550, [](SoundSynth& s, int k) {
        // Three to five rustles at independent random times, so they may overlap. The latest
        // starts by 380 and ends by 500, inside the 550 ms.
        for (int i = 0; i < 3 + k % 3; ++i) {
            const double at = s.random().range(0, 380);
            s.noise(at, 120, F::BandPass, 1500 + 250 * k, 2600, 1.5, 0.5, 30, 1.2);
        }
    });
    t.add(a + "lootItem.wav", 380, [](SoundSynth& s) {
        s.thud(0, 200, 0.5, 120);
        s.noise(30, 250, F::HighPass, 2500, 3500, 1, 0.3, 40, 1.5);
    });
    t.add(a + "lootArrow.wav", 400, [](SoundSynth& s) {
        for (int i = 0; i < 5; ++i) {
            // The jitter of up to 20 is below the 55 ms spacing, so the shafts rattle unevenly but
            // in order; the last one is over by 280.
            s.tone(i * 55 + s.random().range(0, 20), 40, 1100, 900, 0.5, W::Triangle, 0.3, 3);
        }
    });
    t.add(a + "lootRing.wav", 500, [](SoundSynth& s) { s.bell(0, 4100, 0.7, 450); });
    t.add(a + "lootAmulet.wav", 550, [](SoundSynth& s) {
        for (int i = 0; i < 5; ++i) {
            s.bell(i * 45, s.random().range(2400, 3400), 0.3, 250);
        }
    });
    t.add(a + "lootPotion.wav", 500, [](SoundSynth& s) {
        s.bell(0, 2800, 0.5, 250);
        s.pulsedNoise(60, 380, F::LowPass, 700, 2, 0.4, 6, 0.8);
    });
    t.add(a + "lootScroll.wav", 450, [](SoundSynth& s) {
        for (int i = 0; i < 6; ++i) {
            s.noise(i * 60 + s.random().range(0, 20), 50, F::HighPass, 3000, 4500, 1, 0.5, 5, 2);
        }
    });
    t.add(a + "lootTome.wav", 500, [](SoundSynth& s) {
        s.thud(0, 110, 0.9, 200);
        s.pulsedNoise(180, 280, F::HighPass, 2500, 1, 0.3, 25, 0.9);
    });
    t.add(a + "lootWand.wav", 550, [](SoundSynth& s) {
        s.tone(0, 60, 900, 800, 0.6, W::Triangle, 0.3, 3);
        chime(s, {2093, 2637, 3136}, 70, 0.25, 300);
    });
    t.add(a + "lootTrap.wav", 450, [](SoundSynth& s) {
        s.thud(0, 140, 0.6, 150);
        metalClang(s, 0, 600, 0.5);
        s.clicks(60, 300, 8, 0.3, 2800);
    });
    t.variants(a + "loseHealth", 4, 380, [](SoundSynth& s, int k) {
        // The cutoff falls with k (1100 down to 740) while the thud below rises (95 up to 125), so
        // the variants differ in character and not just in pitch.
        s.noise(0, 180, F::LowPass, 1100 - 120 * k, 300, 1.2, 0.9, 0.5, 2);
        s.thud(0, 95 + 10 * k, 0.8, 220);
    });
}

void addSteps(Table& t) {
    const std::string a = "sounds/actions/";
    t.add(a + "ratMove.wav", 280, [](SoundSynth& s) {
        s.clicks(0, 200, 6, 0.4, 2800);
        s.tone(180, 60, 3000, 3600, 0.3, W::Sine, 5, 1);
    });
    // The tones 0, 0.4 and 0.8 put the thud at 70, 86 and 102, at full weight.
    t.variants(a + "humanMove", 3, 320, [](SoundSynth& s, int k) { footstep(s, 0, 1.0, 0.4 * k); });
    t.add(a + "batMove.wav", 400, [](SoundSynth& s) {
        s.pulsedNoise(0, 350, F::LowPass, 900, 1, 0.8, 13, 0.95);
        s.tone(300, 70, 5200, 4600, 0.2, W::Sine, 3, 1);
    });
    t.variants(a + "bearMove", 2, 600, [](SoundSynth& s, int k) {
        s.thud(0, 55 + 10 * k, 1.0, 300);
        s.tone(150, 420, 68 + 8 * k, 60, 0.45, W::Saw, 60, 0.8, 18, 0.05);
    });
    t.add(a + "dedoduMove.wav", 450, [](SoundSynth& s) {
        s.tone(0, 150, 220, 520, 0.6, W::Sine, 5, 1);
        s.tone(200, 150, 260, 560, 0.6, W::Sine, 5, 1);
    });
    t.add(a + "dogMove.wav", 350, [](SoundSynth& s) {
        for (int i = 0; i < 3; ++i) {
            s.thud(i * 90, 190, 0.3, 60);
        }
        s.pulsedNoise(0, 330, F::BandPass, 1300, 2, 0.45, 9, 0.9);
    });
    t.variants(a + "drakeMove", 2, 650, [](SoundSynth& s, int k) {
        s.noise(0, 400, F::LowPass, 500 + 150 * k, 250, 1, 0.8, 150, 1);
        s.tone(200, 420, 95 - 10 * k, 75, 0.45, W::Saw, 80, 0.8, 12, 0.06);
    });
    t.variants(a + "glutopodMove", 2, 550, [](SoundSynth& s, int k) {
        s.pulsedNoise(0, 500, F::LowPass, 450 + 100 * k, 3, 0.7, 5 + 2 * k, 0.8);
        for (int i = 0; i < 3; ++i) {
            s.tone(80 + i * 130, 60, 180 + 40 * k, 420, 0.3, W::Sine, 3, 1.5);
        }
    });
    t.variants(a + "infernalMove", 2, 650, [](SoundSynth& s, int k) {
        fire(s, 0, 600, 0.7);
        s.tone(0, 600, 55 + 10 * k, 50, 0.4, W::Saw, 100, 0.8);
    });
    t.variants(a + "lasherMove", 2, 500, [](SoundSynth& s, int k) {
        s.noise(0, 180, F::BandPass, 800, 4000 + 1000 * k, 3, 0.5, 140, 0.3);
        // The crack starts at 180, the moment the rising swish ends; move the two together.
        s.noise(180, 40, F::HighPass, 3000, 3000, 1, 1.0, 0.3, 3);
    });
    t.variants(a + "mamalobMove", 2, 650, [](SoundSynth& s, int k) {
        s.thud(0, 50 + 8 * k, 1.0, 350);
        // A second, slightly lower thud at 280 makes this a heavy double step instead of a single
        // one.
        s.thud(280, 46 + 8 * k, 0.9, 330);
        s.noise(0, 600, F::LowPass, 150, 100, 1, 0.5, 50, 1);
    });
    t.add(a + "snailMove.wav", 550,
          [](SoundSynth& s) { s.pulsedNoise(0, 520, F::LowPass, 320, 4, 0.7, 3, 0.7); });
    t.add(a + "snakeMove.wav", 550,
          [](SoundSynth& s) { s.noise(0, 520, F::HighPass, 4000, 5000, 1, 0.8, 200, 0.8); });
    t.add(a + "spiderMove.wav", 380, [](SoundSynth& s) { s.clicks(0, 350, 24, 0.5, 4200); });
    t.add(a + "whelpMove.wav", 380, [](SoundSynth& s) {
        s.pulsedNoise(0, 250, F::LowPass, 1200, 1, 0.5, 16, 0.9);
        s.tone(200, 150, 700, 520, 0.3, W::Saw, 20, 1, 20, 0.04);
    });
    t.add(a + "wolfMove.wav", 320, [](SoundSynth& s) {
        s.thud(0, 170, 0.35, 60);
        s.thud(120, 160, 0.35, 60);
        s.noise(180, 120, F::BandPass, 2200, 1600, 2, 0.35, 30, 1.5);
    });
    t.variants(a + "wraithMove", 2, 750, [](SoundSynth& s, int k) {
        s.noise(0, 700, F::BandPass, 500 + 200 * k, 1300, 4, 0.7, 250, 0.8);
        s.tone(0, 700, 220 + 40 * k, 200, 0.15, W::Sine, 250, 0.8, 5, 0.03);
    });
}

void addEffects(Table& t) {
    const std::string e = "sounds/effects/";
    t.add(e + "asleep.wav", 1000, [](SoundSynth& s) {
        s.tone(0, 300, 659.3, 659.3, 0.35, W::Sine, 30, 1);
        // Each of the falling notes begins 20 ms before the one above it ends, which keeps the
        // line unbroken.
        s.tone(280, 300, 554.4, 554.4, 0.35, W::Sine, 30, 1);
        s.tone(560, 420, 440, 440, 0.35, W::Sine, 30, 1.5);
        s.pulsedNoise(0, 950, F::LowPass, 500, 1, 0.2, 1.5, 0.9);
    });
    t.add(e + "blinded.wav", 800, [](SoundSynth& s) {
        s.noise(0, 300, F::LowPass, 2500, 400, 1, 0.7, 100, 1);
        s.tone(250, 500, 330, 320, 0.3, W::Triangle, 10, 1.5);
    });
    t.add(e + "charmed.wav", 1000, [](SoundSynth& s) {
        chime(s, {523.3, 587.3, 659.3, 784, 880, 1046.5}, 70, 0.3, 600);
    });
    t.add(e + "chilled.wav", 1000, [](SoundSynth& s) {
        s.clicks(0, 600, 20, 0.3, 5000);
        chime(s, {4200, 5200, 4700}, 180, 0.2, 500);
        magicHiss(s, 0, 900, 6000, 7000, 0.15);
    });
    t.add(e + "deafened.wav", 1400, [](SoundSynth& s) {
        s.thud(0, 60, 1.0, 300);
        s.tone(50, 1300, 4000, 4000, 0.25, W::Sine, 200, 1.5);
    });
    t.add(e + "energised.wav", 900, [](SoundSynth& s) {
        s.tone(0, 850, 200, 800, 0.4, W::Saw, 100, 1, 12, 0.02);
        magicHiss(s, 200, 600, 3000, 6000, 0.2);
    });
    t.add(e + "envious.wav", 900, [](SoundSynth& s) {
        s.tone(0, 850, 440, 430, 0.35, W::Triangle, 100, 1, 4, 0.02);
        // Starts about a semitone above the first tone and drifts up to 476 while the other sinks
        // to 430, so the clash widens.
        s.tone(0, 850, 466.2, 476, 0.35, W::Triangle, 100, 1, 5, 0.02);
    });
    t.add(e + "frenzied.wav", 800, [](SoundSynth& s) {
        for (int i = 0; i < 6; ++i) {
            s.thud(i * 110, 90, 0.7, 100);
        }
        s.tone(0, 750, 90, 110, 0.3, W::Saw, 50, 0.8, 25, 0.1);
    });
    t.add(e + "greedy.wav", 800, [](SoundSynth& s) {
        coinClinks(s, 0, 3, 80);
        chime(s, {784, 987.8, 1174.7}, 110, 0.3, 500);
    });
    t.add(e + "hastened.wav", 700, [](SoundSynth& s) {
        s.noise(0, 500, F::BandPass, 600, 5000, 3, 0.6, 300, 0.5);
        for (int i = 0; i < 8; ++i) {
            // The shrinking factor crowds the ticks together: they start at 0, 64, 116, 156, 184,
            // 200, 204 and 196. The index appears twice in the product, so a change to the count
            // or the factor shifts more than the spacing.
            s.tone(i * (70 - 6 * i), 20, 2000, 2000, 0.25, W::Triangle, 0.5, 3);
        }
    });
    t.add(e + "insightful.wav", 1000, [](SoundSynth& s) {
        s.bell(0, 1318.5, 0.4, 900);
        s.bell(0, 1975.5, 0.3, 800);
        s.bell(150, 2637, 0.25, 700);
    });
    t.add(e + "invisible.wav", 1000, [](SoundSynth& s) {
        s.tone(0, 950, 1200, 500, 0.3, W::Sine, 5, 1.5, 9, 0.02);
        magicHiss(s, 0, 900, 4000, 2000, 0.3);
    });
    t.add(e + "levitated.wav", 1000, [](SoundSynth& s) {
        s.tone(0, 950, 300, 700, 0.35, W::Sine, 300, 0.8, 6, 0.03);
        s.pulsedNoise(0, 900, F::BandPass, 1800, 2, 0.25, 8, 0.8);
    });
    t.add(e + "lustful.wav", 1000, [](SoundSynth& s) {
        s.tone(0, 950, 220, 330, 0.4, W::Triangle, 200, 1, 5, 0.02);
        // Enters 100 ms late but ends with the first tone at 950. It is a major third above it at
        // both ends: 277.2 over 220 and 415.3 over 330.
        s.tone(100, 850, 277.2, 415.3, 0.25, W::Triangle, 200, 1, 5, 0.02);
    });
    t.add(e + "polymorphed.wav", 900, [](SoundSynth& s) {
        s.tone(0, 850, 300, 300, 0.4, W::Triangle, 20, 1, 6, 0.4);
        s.noise(0, 850, F::BandPass, 800, 2400, 3, 0.3, 200, 1);
    });
    t.add(e + "reckless.wav", 700, [](SoundSynth& s) {
        s.tone(0, 220, 233.1, 233.1, 0.5, W::Saw, 10, 0.5);
        s.tone(250, 400, 349.2, 349.2, 0.5, W::Saw, 10, 1.2);
    });
    t.add(e + "shocked.wav", 700, [](SoundSynth& s) {
        s.tone(0, 600, 60, 60, 0.4, W::Square, 2, 1.5);
        s.clicks(0, 600, 30, 0.5, 4000);
        s.noise(0, 600, F::HighPass, 3000, 3000, 1, 0.4, 1, 1.5);
    });
    t.add(e + "silenced.wav", 900,
          [](SoundSynth& s) { s.noise(0, 700, F::BandPass, 3000, 2500, 1, 0.8, 400, 0.2); });
    t.add(e + "stunned.wav", 1000, [](SoundSynth& s) {
        s.thud(0, 80, 0.8, 200);
        for (int i = 0; i < 3; ++i) {
            s.tone(150 + i * 100, 700, 2400 + 300 * i, 2600 + 300 * i, 0.15, W::Sine, 20, 1, 11,
                   0.04);
        }
    });
    t.add(e + "onFire.wav", 800, [](SoundSynth& s) {
        s.noise(0, 200, F::LowPass, 400, 2000, 1, 0.6, 150, 0.2);
        fire(s, 100, 650, 0.8);
    });
    t.add(e + "vitalised.wav", 900, [](SoundSynth& s) {
        s.thud(0, 60, 0.6, 120);
        s.thud(160, 55, 0.5, 120);
        chime(s, {392, 523.3, 659.3}, 120, 0.25, 600);
    });
    t.variants(e + "sniffSnort", 5, 450, [](SoundSynth& s, int k) {
        // Two different sounds share one set of numbers: variants 0 to 2 are one, two and three
        // sniffs, variants 3 and 4 are snorts. Changing the count or this limit changes the mix.
        if (k < 3) {
            for (int i = 0; i <= k; ++i) {
                s.noise(i * 110, 90, F::BandPass, 2000 + 200 * k, 2600, 2, 0.6, 40, 1);
            }
        } else {
            s.noise(0, 200, F::LowPass, 500 + 100 * k, 300, 2, 0.8, 10, 1.2);
            // Here k is 3 or 4, so the growl starts at 155 or 175 and falls to 80.
            s.tone(0, 180, 95 + 20 * k, 80, 0.35, W::Saw, 10, 1.2, 30, 0.1);
        }
    });
    t.variants(e + "gainCurse", 2, 1000, [](SoundSynth& s, int k) {
        // The two saw tones stay about a semitone apart, and k lowers both starts by the same 10
        // to keep that friction.
        s.tone(0, 950, 146.8 - 10 * k, 130, 0.4, W::Saw, 200, 1);
        s.tone(0, 950, 155.6 - 10 * k, 138, 0.3, W::Saw, 200, 1);
        s.noise(0, 900, F::BandPass, 2000 + 500 * k, 1200, 3, 0.3, 300, 1);
    });
    // The voices are effects too: their files lie in the same folder, so they join the table here,
    // first the female set and then the male one.
    addVoices(t, true);
    addVoices(t, false);
}

void addSpells(Table& t) {
    const std::string p = "sounds/spells/";
    t.add(p + "spellMiscast.wav", 800, [](SoundSynth& s) {
        s.tone(0, 600, 420, 90, 0.45, W::Saw, 10, 1.2, 30, 0.1);
        s.clicks(0, 700, 20, 0.35, 1800);
    });
    t.add(p + "spellCastBlast.wav", 750, [](SoundSynth& s) {
        s.noise(0, 700, F::BandPass, 500, 4500, 2, 0.8, 500, 0.3);
        s.tone(0, 700, 200, 800, 0.25, W::Saw, 500, 0.3);
    });
    t.add(p + "spellCastBuff1.wav", 800, [](SoundSynth& s) {
        // Five rising notes; spellCastDispel uses the same step, loudness and decay with falling
        // notes, so the two read as opposites.
        chime(s, {784, 880, 1046.5, 1174.7, 1318.5}, 90, 0.3, 400);
        magicHiss(s, 0, 600, 5000, 8000, 0.1);
    });
    t.add(p + "spellCastBuff2.wav", 900, [](SoundSynth& s) {
        // The notes of a chord all start together and swell as one, unlike chime, which would
        // strike them in turn.
        for (double f : {523.3, 659.3, 784.0}) {
            s.tone(0, 850, f, f, 0.25, W::Sine, 500, 0.5, 6, 0.01);
        }
    });
    t.add(p + "spellCastDispel.wav", 800, [](SoundSynth& s) {
        chime(s, {1568, 1396.9, 1174.7, 987.8, 784}, 90, 0.3, 400);
        magicHiss(s, 0, 700, 7000, 3000, 0.2);
    });
    t.add(p + "spellCastEffect.wav", 800, [](SoundSynth& s) {
        s.tone(0, 750, 600, 640, 0.4, W::Sine, 100, 1, 7, 0.08);
        magicHiss(s, 0, 750, 4000, 6000, 0.25);
    });
    // The three blasts grow by size: 0.2, 0.5 and 0.8. The larger two add fire from 50 onwards,
    // with 20 and then 32 crackles, and spellHitExplode tops the row with 1.0.
    t.add(p + "spellHitBlast1.wav", 650, [](SoundSynth& s) { explosion(s, 0.2); });
    t.add(p + "spellHitBlast2.wav", 800, [](SoundSynth& s) {
        explosion(s, 0.5);
        fire(s, 50, 500, 0.3);
    });
    t.add(p + "spellHitBlast3.wav", 1000, [](SoundSynth& s) {
        explosion(s, 0.8);
        fire(s, 50, 800, 0.4);
    });
    t.add(p + "spellHitBuff1.wav", 800, [](SoundSynth& s) {
        chime(s, {1046.5, 1318.5, 1568, 2093}, 100, 0.3, 450);
    });
    t.add(p + "spellHitBuff2.wav", 900, [](SoundSynth& s) {
        for (double f : {392.0, 493.9, 587.3, 784.0}) {
            // Each note slides up by 1%, so the whole chord sharpens together without changing its
            // intervals.
            s.tone(0, 850, f, f * 1.01, 0.22, W::Triangle, 150, 1.2);
        }
        magicHiss(s, 100, 500, 6000, 8000, 0.1);
    });
    t.add(p + "spellHitBurst.wav", 800, [](SoundSynth& s) {
        s.noise(0, 60, F::BandPass, 1500, 800, 1.5, 1.0, 0.5, 2);
        for (int i = 0; i < 8; ++i) {
            // Eight splinters scattered between 60 and 460, so none sounds before the opening
            // burst of 60 ms has passed.
            s.bell(60 + s.random().range(0, 400), s.random().range(2500, 5000), 0.2, 250);
        }
    });
    t.add(p + "spellHitDispel.wav", 900, [](SoundSynth& s) {
        s.noise(0, 500, F::BandPass, 4000, 800, 3, 0.7, 480, 0.1);
        // The tone starts at 480, 20 ms before the noise ends, so the drop seems to cut the sweep
        // off.
        s.tone(480, 350, 700, 200, 0.5, W::Triangle, 1, 2);
    });
    t.add(p + "spellHitExplode.wav", 1300, [](SoundSynth& s) {
        explosion(s, 1.0);
        // The explosion's own noise lasts 800 ms at size 1.0; this lower rumble carries the tail
        // on to 1250.
        s.noise(0, 1250, F::LowPass, 300, 60, 1, 0.5, 50, 1);
    });
    t.add(p + "spellHitSwirl.wav", 1000, [](SoundSynth& s) {
        s.pulsedNoise(0, 950, F::BandPass, 1400, 3, 0.8, 5, 0.8);
        s.tone(0, 950, 500, 900, 0.2, W::Sine, 200, 1, 5, 0.1);
    });
}

// Runs the groups one after another, which fixes the order seen by callers of all(). A new group
// is missing from the table until it is called here.
std::vector<SoundRecipe> build() {
    Table t;
    addInterface(t);
    addActions(t);
    addSteps(t);
    addEffects(t);
    addSpells(t);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // vector and its closures would be copied.
    return std::move(t.recipes);
}

} // namespace

// The table is built on the first call, and the language guarantees that this happens once even
// with several threads. It is never changed afterwards, so the reference, and pointers into it,
// hold until the program shuts down.
const std::vector<SoundRecipe>& SoundRecipes::all() {
    static const std::vector<SoundRecipe> recipes = build();
    return recipes;
}

// Compares whole paths, case included, and walks the table from the front. An unknown path gives
// nullptr; a hit points into the shared table, so the caller must not delete it.
const SoundRecipe* SoundRecipes::find(const std::string& path) {
    for (const SoundRecipe& r : all()) {
        if (r.path == path) {
            return &r;
        }
    }
    return nullptr;
}

// Each call makes a fresh synth from the recipe's length and path, so nothing carries over from
// one sound to the next and the order of rendering does not matter. The samples are read only
// after the closure has added its parts.
std::vector<std::int16_t> SoundRecipes::render(const SoundRecipe& recipe) {
    SoundSynth synth(recipe.lengthMs, seedOf(recipe.path));
    recipe.build(synth);
    return synth.pcm();
}

} // namespace quarn
