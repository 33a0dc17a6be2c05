/*
 * Checks the generated sound effects as names, as files and as recipes. The name tables are
 * expanded into full paths, which must be in the manifest and on disk. Each sound in the manifest
 * is then decoded through SDL, opened on a clip of the audio device, and measured for format,
 * length, level, quiet ends and uniqueness. The last test renders a few recipes directly and
 * compares their lengths and how often their samples change sign, which stands in for pitch and
 * noise.
 */
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "SoundRecipes.h"
#include "platform/AudioDevice.h"
#include "platform/Clip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Every sound file the game's cues can build: single files, and numbered variants as a base
// and a count (base0.wav .. base(n-1).wav).
const char* const SINGLE_SOUNDS[] = {
    "interface/defaultClick", "interface/defaultCheck",   "interface/defaultTab",
    "interface/defaultTyped", "interface/heritageGained", "interface/showWindow",
    "interface/hideWindow",   "actions/cantUse",          "actions/swapWeapons",
    "actions/lightTorch",     "actions/douseTorch",       "actions/tryOpen",
    "actions/openDoor",       "actions/closeDoor",        "actions/openGate",
    "actions/closeGate",      "actions/dropBoulder",      "actions/moveBoulder",
    "actions/alarmTrigger",   "actions/restSuccess",      "actions/restFailure",
    "actions/useStairs",      "actions/spawnSpider",      "actions/spawnUndead",
    "actions/instantKill",    "actions/bearTrap",         "actions/spikeTrap",
    "actions/spikedPit",      "actions/failShrooms",      "actions/lootCoins",
    "actions/flipCoin",       "actions/rearmWeapon",      "actions/breakGlass",
    "actions/breakSolid",     "actions/pickLockSuccess",  "actions/pickLockFail",
    "actions/digWall",        "actions/arrowLands",       "actions/dropItem",
    "actions/breakItem",      "actions/lootItem",         "actions/lootArrow",
    "actions/lootRing",       "actions/lootAmulet",       "actions/lootPotion",
    "actions/lootScroll",     "actions/lootTome",         "actions/lootWand",
    "actions/lootTrap",       "actions/ratMove",          "actions/useCoins",
    "actions/useShrooms",     "actions/batMove",          "actions/dedoduMove",
    "actions/dogMove",        "actions/snailMove",        "actions/snakeMove",
    "actions/spiderMove",     "actions/whelpMove",        "actions/wolfMove",
    "effects/onFire",         "effects/asleep",           "effects/blinded",
    "effects/charmed",        "effects/chilled",          "effects/deafened",
    "effects/energised",      "effects/envious",          "effects/frenzied",
    "effects/greedy",         "effects/hastened",         "effects/insightful",
    "effects/invisible",      "effects/levitated",        "effects/lustful",
    "effects/polymorphed",    "effects/reckless",         "effects/shocked",
    "effects/silenced",       "effects/stunned",          "effects/vitalised",
    "spells/spellMiscast",    "spells/spellCastBlast",    "spells/spellCastBuff1",
    "spells/spellCastBuff2",  "spells/spellCastDispel",   "spells/spellCastEffect",
    "spells/spellHitBlast1",  "spells/spellHitBlast2",    "spells/spellHitBlast3",
    "spells/spellHitBuff1",   "spells/spellHitBuff2",     "spells/spellHitBurst",
    "spells/spellHitDispel",  "spells/spellHitExplode",   "spells/spellHitSwirl",
};

// The number is a count, not the last index: {"actions/disarmBearTrap", 2} stands for
// disarmBearTrap0.wav and disarmBearTrap1.wav. A new variant needs the count raised by one here,
// or its name is not checked.
const std::pair<const char*, int> VARIANT_SOUNDS[] = {
    {"actions/disarmBearTrap", 2}, {"actions/disarmSpikeTrap", 2}, {"actions/disarmMagicTrap", 2},
    {"actions/kickFail", 3},       {"effects/sniffSnort", 5},      {"actions/waterPit", 3},
    {"actions/meleeHit", 5},       {"actions/meleeMiss", 7},       {"actions/meleeBlock", 2},
    {"actions/meleeParry", 4},     {"actions/loseHealth", 4},      {"actions/rangedHit", 2},
    {"actions/rangedMiss", 3},     {"actions/thrownMiss", 2},      {"actions/thrownHit", 2},
    {"actions/thrownBreak", 2},    {"actions/equipItem", 8},       {"actions/search", 7},
    {"effects/gainCurse", 2},      {"actions/humanMove", 3},       {"actions/bearMove", 2},
    {"actions/drakeMove", 2},      {"actions/glutopodMove", 2},    {"actions/infernalMove", 2},
    {"actions/lasherMove", 2},     {"actions/mamalobMove", 2},     {"actions/wraithMove", 2},
};

// The hero's voice: one file or a number of variants, for each sex.
const std::pair<const char*, int> VOICES[] = {
    {"Push", 0},   {"Charge", 0}, {"Gulp", 0},  {"Drink", 0},    {"Sneeze", 0},
    {"Scream", 0}, {"Yawn", 0},   {"Fear", 4},  {"Horror", 2},   {"Groan", 3},
    {"Laugh", 5},  {"Gasp", 4},   {"Cough", 2}, {"Identify", 2},
};

// Expands the three tables into paths relative to the game folder, in the form the manifest uses
// as keys. The size of the result also serves as the lower limit for the number of sounds in the
// manifest.
std::vector<std::string> namedSounds() {
    std::vector<std::string> out;
    for (const char* s : SINGLE_SOUNDS) {
        out.push_back(std::string("sounds/") + s + ".wav");
    }
    for (const auto& [base, n] : VARIANT_SOUNDS) {
        for (int k = 0; k < n; ++k) {
            out.push_back(std::string("sounds/") + base + std::to_string(k) + ".wav");
        }
    }
    for (const char* sex : {"female", "male"}) {
        for (const auto& [what, n] : VOICES) {
            const std::string base = std::string("sounds/effects/") + sex + what;
            // A count of 0 means one file without a number, such as femalePush.wav, and the loop
            // below then does not run. Fear with 4 gives femaleFear0.wav to femaleFear3.wav.
            if (n == 0) {
                out.push_back(base + ".wav");
            }
            for (int k = 0; k < n; ++k) {
                out.push_back(base + std::to_string(k) + ".wav");
            }
        }
    }
    return out;
}

TEST(SoundFiles, EverySoundTheCuesCanNameIsGenerated) {
    for (const std::string& path : namedSounds()) {
        SCOPED_TRACE(path);
        const AssetEntry* entry = AssetManifest::find(path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, AssetKind::Sound);
        // Checked apart from the manifest, since an entry there does not prove that the file was
        // written.
        EXPECT_TRUE(std::filesystem::is_regular_file(test::clientDir() / path));
    }
}

// The samples are the raw data read as 16-bit values, so they make sense only if wavFormat reports
// that format; the test checks it separately.
struct Decoded {
    SDL_AudioSpec wavFormat{};
    std::vector<std::int16_t> samples;
};

// Decodes with the same reader the game's sound effects go through.
std::optional<Decoded> decodeWav(const std::vector<std::uint8_t>& bytes) {
    // SDL reads straight from the vector's memory, so the bytes must stay alive until decoding is
    // done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Decoded d;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream over to SDL, which closes it on success and on failure, so there is
    // nothing to release before returning. The reason for a failure stays in SDL_GetError, which
    // the caller prints.
    if (SDL_LoadWAV_RW(rw, 1, &d.wavFormat, &buffer, &length) == nullptr) {
        return std::nullopt;
    }
    // The length is in bytes, two per sample, and an odd last byte is dropped. The data must be
    // copied before SDL_FreeWAV releases the buffer.
    d.samples.resize(length / 2);
    std::memcpy(d.samples.data(), buffer, d.samples.size() * 2);
    SDL_FreeWAV(buffer);
    return d;
}

TEST(SoundFiles, EveryEffectDecodesAsShortAudibleSixteenBitPcm) {
    // Maps the hash of the samples to the first path that had them, so a duplicate can be reported
    // with its partner's name.
    std::map<std::size_t, std::string> seen;
    int count = 0;
    // Installed once before the loop, because every sound asks this device for a clip, and shut
    // down after the last one.
    const std::shared_ptr<AudioDevice> device = AudioDevice::install(AudioDevice::Backend::Manual);
    for (const AssetEntry& entry : AssetManifest::entries()) {
        if (entry.kind != AssetKind::Sound) {
            continue;
        }
        SCOPED_TRACE(entry.path);
        ++count;
        const std::vector<std::uint8_t> bytes = test::readBytes(test::clientDir() / entry.path);
        const std::optional<Decoded> d = decodeWav(bytes);
        ASSERT_TRUE(d.has_value()) << SDL_GetError();
        // The clip the game plays effects on takes the file and reports its length.
        const std::shared_ptr<Clip> clip = device->getClip();
        EXPECT_NO_THROW(clip->open(bytes));
        EXPECT_NEAR(clip->getMicrosecondLength() / 1000.0, entry.lengthMs, 1.0);
        clip->close();
        EXPECT_EQ(d->wavFormat.format, AUDIO_S16LSB);
        EXPECT_EQ(d->wavFormat.channels, 1);
        EXPECT_EQ(d->wavFormat.freq, SoundSynth::RATE);
        // A sound of 250 ms at 22050 Hz should have 5512 samples. The division drops the half
        // sample, hence the tolerance of 1 in the check below.
        const long expected = static_cast<long>(entry.lengthMs) * d->wavFormat.freq / 1000;
        EXPECT_NEAR(static_cast<long>(d->samples.size()), expected, 1);
        EXPECT_GE(entry.lengthMs, 30);
        EXPECT_LE(entry.lengthMs, 1500) << "effects are short";

        double energy = 0;
        int peak = 0;
        for (std::int16_t s : d->samples) {
            energy += static_cast<double>(s) * s;
            // Widened to int before taking the absolute value, because 32768, the size of the
            // lowest sample, does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // The root of the mean square. The lower limit of 1 avoids dividing by zero for an empty
        // sound, which is only rejected further down.
        const double rms = std::sqrt(energy / std::max<std::size_t>(d->samples.size(), 1));
        // Full scale is 32767, so the loudest sample must reach nearly half of it. The mean level
        // below catches a sound that is one loud spike in silence.
        EXPECT_GT(peak, 16000) << "not normalised to a clear level";
        EXPECT_GT(rms, 600.0) << "all but silent";
        // Starts and ends quietly, so no click is heard when a clip is cut in or out.
        ASSERT_FALSE(d->samples.empty());
        EXPECT_LT(std::abs(d->samples.front()), 400);
        EXPECT_LT(std::abs(d->samples.back()), 400);

        // No two files carry the same sound.
        const std::size_t hash = std::hash<std::string_view>()(std::string_view(
            reinterpret_cast<const char*>(d->samples.data()), d->samples.size() * 2));
        // emplace keeps the existing entry when the hash is already there, so it->second names the
        // earlier file. The hash covers the samples alone, not the WAV header.
        const auto [it, fresh] = seen.emplace(hash, entry.path);
        EXPECT_TRUE(fresh) << "same samples as " << it->second;
    }
    // The manifest may hold more sounds than the tables name, but not fewer. This also fails if
    // the loop found no sounds at all.
    EXPECT_GE(count, static_cast<int>(namedSounds().size()));
    AudioDevice::shutdown();
}

// A crude measure of how noisy a sound is: the share of sign changes between samples.
double crossingRate(const std::vector<std::int16_t>& samples) {
    // Zero counts as positive. The samples 5, -5, 5, -5 change sign three times and give 3 / 4 =
    // 0.75. Empty input gives 0 / 0, and since comparisons with that result are false, the
    // expectations using it fail.
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        changes += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    return static_cast<double>(changes) / static_cast<double>(samples.size());
}

// The recipes fit their names: a click is over at once, a spell's hiss is mostly high noise
// while a thud is low, a sword swing lasts longer than a click.
TEST(SoundFiles, RecipesFitTheirNames) {
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // samples. An unknown path is reported and gives an empty vector.
    auto render = [](const std::string& path) {
        const SoundRecipe* r = SoundRecipes::find(path);
        EXPECT_NE(r, nullptr) << path;
        return r == nullptr ? std::vector<std::int16_t>{} : SoundRecipes::render(*r);
    };
    const auto click = render("sounds/interface/defaultClick.wav");
    const auto swing = render("sounds/actions/meleeMiss0.wav");
    const auto hiss = render("sounds/actions/snakeMove.wav");
    const auto thud = render("sounds/actions/dropBoulder.wav");
    EXPECT_LT(click.size(), swing.size() / 2);
    EXPECT_GT(crossingRate(hiss), 3 * crossingRate(thud));
    // meleeMiss has seven variants, 0 to 6, so 7 is the first number past the end and must not be
    // found.
    EXPECT_EQ(SoundRecipes::find("sounds/actions/meleeMiss7.wav"), nullptr);

    // The window cues are short and tell opening from closing by the direction of their sweep.
    const auto show = render("sounds/interface/showWindow.wav");
    const auto hide = render("sounds/interface/hideWindow.wav");
    ASSERT_FALSE(show.empty());
    ASSERT_FALSE(hide.empty());
    EXPECT_LT(show.size(), swing.size());
    // Splits at size / 2, so with an odd length the middle sample goes to the second half: 5
    // samples become 2 and 3.
    const auto half = [](const std::vector<std::int16_t>& v, bool second) {
        const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
        return second ? std::vector<std::int16_t>(mid, v.end())
                      : std::vector<std::int16_t>(v.begin(), mid);
    };
    // More sign changes per sample mean a higher pitch, so a rising sweep has the greater rate in
    // its second half and a falling one in its first.
    EXPECT_GT(crossingRate(half(show, true)), crossingRate(half(show, false))) << "rising";
    EXPECT_LT(crossingRate(half(hide, true)), crossingRate(half(hide, false))) << "falling";
}

} // namespace
} // namespace quarn
