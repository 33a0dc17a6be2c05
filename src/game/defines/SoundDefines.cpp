/*
 * Turns game events into sound file paths and plays them. A cue first decides whether the hero
 * would notice it, by distance, by sight or by being the one concerned, then picks a file, often
 * one of several numbered variants, and hands it to playSound. That function drops the cue for a
 * deafened hero or when the same file is still sounding, and otherwise passes it to the installed
 * output. The three default interface sounds skip this path. The memory of recent variants and the
 * output slot are shared by all callers, each behind its own mutex, and the two locks are never
 * held together.
 */
#include "defines/SoundDefines.h"
#include "defines/SoundVariants.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "logic/AI.h"
#include "sfx/BufferedSound.h"
#include "sfx/SoundManager.h"
#include "util/Random.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace quarn {

namespace {

// These counts must match the numbered files, which start at 0: with 3 kick sounds the names run
// from kickFail0.wav to kickFail2.wav. A count set too high would ask for a file that is not
// there.
constexpr int KICK_FAIL_SOUNDS = 3;
constexpr int LOSE_HEALTH_SOUNDS = 4;
constexpr int HUMAN_MOVE_SOUNDS = 3;
constexpr int SNIFF_SNORT_SOUNDS = 5;
constexpr int EQUIP_ITEM_SOUNDS = 8;
constexpr int MELEE_HIT_SOUNDS = 5;
constexpr int MELEE_MISS_SOUNDS = 7;
constexpr int MELEE_BLOCK_SOUNDS = 2;
constexpr int MELEE_PARRY_SOUNDS = 4;
constexpr int RANGED_HIT_SOUNDS = 2;
constexpr int RANGED_MISS_SOUNDS = 3;
constexpr int CURSE_SOUNDS = 2;
constexpr int FEAR_SOUNDS = 4;
constexpr int HORROR_SOUNDS = 2;
constexpr int GASP_SOUNDS = 4;
constexpr int SEARCH_SOUNDS = 7;
constexpr int GROAN_SOUNDS = 3;
constexpr int LAUGH_SOUNDS = 5;
constexpr int COUGH_SOUNDS = 2;
constexpr int IDENTIFY_SOUNDS = 2;
constexpr int WATER_PIT_SOUNDS = 3;
constexpr int THROWN_MISS_SOUNDS = 2;
constexpr int THROWN_HIT_SOUNDS = 2;
constexpr int THROWN_BREAK_SOUNDS = 2;
// Places up to twice the notice radius away can still be heard, but only if the hero sees them.
constexpr int SIGHT_RADIUS = 2 * SoundDefines::NOTICE_RADIUS;
// Nine blocks of twelve effects cover the numbers 0 to 107. This limit, the block size and the
// table below have to change together, or the division would index past the table.
constexpr int LAST_SPELL_HIT_EFFECT = 107;
constexpr int EFFECTS_PER_SPELL_HIT = 12;

// Which spell-hit sound each block of twelve particle effects uses.
constexpr int SPELL_HIT_BLOCKS[9] = {
    SoundDefines::SPELL_HIT_DISPEL,  SoundDefines::SPELL_HIT_BUFF_1,
    SoundDefines::SPELL_HIT_BUFF_2,  SoundDefines::SPELL_HIT_BURST,
    SoundDefines::SPELL_HIT_SWIRL,   SoundDefines::SPELL_HIT_BLAST_1,
    SoundDefines::SPELL_HIT_BLAST_2, SoundDefines::SPELL_HIT_BLAST_3,
    SoundDefines::SPELL_HIT_EXPLODE};

// The spell kind is used directly as the index, so the order here must follow the SPELL_CAST
// constants.
constexpr const char* SPELL_CASTS[5] = {
    "sounds/spells/spellCastBlast.wav", "sounds/spells/spellCastBuff1.wav",
    "sounds/spells/spellCastBuff2.wav", "sounds/spells/spellCastDispel.wav",
    "sounds/spells/spellCastEffect.wav"};

// The variant memory of the run, shared by every creature and hero. Cues run on three threads;
// the counters are guarded so that a cycling index never leaves its range.
std::mutex memoryMutex;
// In all of these, -1 means that nothing has been played yet: it equals no real index, so a random
// pick accepts any first draw, and a cycling pick starts at 0.
int lastMoveSound = -1;
int lastDualSound = -1;
int lastSearchSound = -1;
int lastCurseSound = -1;
int lastCoughSound = -1;
int lastGroanSound = -1;
int lastLaughSound = -1;
int lastIdentifySound = -1;
int lastGaspSound = -1;

// The output used when no other is installed; it forwards both calls to the SoundManager.
class ManagerOutput : public SoundDefines::Output {
public:
    bool isPlaying(const std::string& path) override {
        return SoundManager::isManagedSoundPlaying(path);
    }
    void play(const std::string& path) override { SoundManager::playManagedSound(path); }
};

std::mutex outputMutex;
std::shared_ptr<SoundDefines::Output> installedOutput;

// Creates the default output on first use. The caller gets its own shared pointer, so the object
// stays alive after the lock is released, even if setOutput replaces it in the meantime.
std::shared_ptr<SoundDefines::Output> output() {
    std::lock_guard<std::mutex> guard(outputMutex);
    if (!installedOutput) {
        installedOutput = std::make_shared<ManagerOutput>();
    }
    return installedOutput;
}

// Scales a draw from 0 up to but not including 1 and cuts off the fraction: with n = 5, a draw of
// 0.79 gives 3.95 and so index 3.
int uniformIndex(int n) {
    return static_cast<int>(Random::uniform() * n);
}

// The base comes without number or extension: "sounds/actions/waterPit" with 2 becomes
// "sounds/actions/waterPit2.wav".
std::string variant(const std::string& base, int index) {
    return base + std::to_string(index) + ".wav";
}

// Draws again until the index differs from the remembered one, so the same variant is not picked
// twice in a row. n must be at least 2: with a single variant the second call would loop forever.
// The lock is held across the draws, so that two threads cannot both compare with the same old
// value.
int nonRepeating(int& memory, int n) {
    std::lock_guard<std::mutex> guard(memoryMutex);
    int index = uniformIndex(n);
    while (index == memory) {
        index = uniformIndex(n);
    }
    memory = index;
    return index;
}

// Steps through the variants in order and wraps around: with n = 2 a fresh memory of -1 gives 0,
// 1, 0 and so on. A remembered value at or past the end also returns to 0.
int cycling(int& memory, int n) {
    std::lock_guard<std::mutex> guard(memoryMutex);
    memory = memory + 1 >= n ? 0 : memory + 1;
    return memory;
}

// Compares object identity, not contents. It is false for a null creature and also when no hero is
// in play, so two null pointers do not count as a match.
bool isHero(const std::shared_ptr<Creature>& c) {
    return c && c == std::static_pointer_cast<Creature>(Singletons::player);
}

// Reads the creature without a null test, so callers must have checked it first; the hero cues
// below do so through isHero.
const char* bySex(const std::shared_ptr<Creature>& c, const char* female, const char* male) {
    return c->isFemale() ? female : male;
}

// The hero's own shots are heard wherever they land. For other shooters the target place decides,
// not where the shooter stands.
bool missileHeard(const std::shared_ptr<Creature>& shooter, const std::optional<Location>& to) {
    return isHero(shooter) || SoundDefines::isWithinHearRange(to);
}

// Goes straight to the sound object, so interface clicks are heard even while the hero is
// deafened, and they are not held back when already playing.
void playDefault(const std::shared_ptr<BufferedSound>& sound) {
    if (sound) {
        sound->play();
    }
}

// Cuts the text at each comma. Empty pieces at the end are dropped but those in front or between
// are kept: "a,b," gives two pieces, "a,,b" gives three, and an empty text gives none.
std::vector<std::string> splitSteps(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The start may equal the length, as it does after a closing comma; substr then yields an
    // empty piece instead of failing.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    while (!pieces.empty() && pieces.back().empty()) {
        pieces.pop_back();
    }
    return pieces;
}

// Removes spaces and tabs at both ends; a text made of nothing else becomes empty.
std::string trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// Puts all variant memories back to their starting value under one lock, so no cue sees a
// half-finished reset. A newly added memory must join this list, or it would carry over.
void forgetLastSoundVariants() {
    std::lock_guard<std::mutex> guard(memoryMutex);
    for (int* memory :
         {&lastMoveSound, &lastDualSound, &lastSearchSound, &lastCurseSound, &lastCoughSound,
          &lastGroanSound, &lastLaughSound, &lastIdentifySound, &lastGaspSound}) {
        *memory = -1;
    }
}

// Passing null brings back the default output, which the next cue creates. The replaced output may
// be destroyed while the lock is held, so its destructor must not play a sound or call back into
// this function.
void SoundDefines::setOutput(std::shared_ptr<Output> replacement) {
    std::lock_guard<std::mutex> guard(outputMutex);
    installedOutput = std::move(replacement);
}

void SoundDefines::playSound(const std::string& path) {
    // With no hero in play there is nobody to be deaf: the cue simply plays.
    auto hero = Singletons::player;
    // A numbered path was chosen before this test, so the memories of recent variants move on even
    // when a deafened hero hears nothing.
    if (hero && hero->isDeafened()) {
        return;
    }
    // One pointer is kept for both calls, so the output that is asked whether the file is playing
    // is also the one that plays it.
    auto out = output();
    if (out->isPlaying(path)) {
        return;
    }
    out->play(path);
}

// The range is a square around the hero with its edges included: a creature exactly NOTICE_RADIUS
// away in both x and y is heard. Walls play no part here. Without a creature or a hero the answer
// is false, so cues that depend on it stay silent when no hero is in play.
bool SoundDefines::isWithinHearRange(const std::shared_ptr<Creature>& c) {
    auto hero = Singletons::player;
    if (!c || !hero) {
        return false;
    }
    return std::abs(c->getX() - hero->getX()) <= NOTICE_RADIUS &&
           std::abs(c->getY() - hero->getY()) <= NOTICE_RADIUS;
}

// Reaches further than the creature overload. Inside the notice square a place is heard without
// being seen; from there out to twice the radius a line of sight from the hero is needed; beyond
// that nothing is heard. The sight test comes last, so it runs only for places in the outer ring.
bool SoundDefines::isWithinHearRange(const std::optional<Location>& place) {
    auto hero = Singletons::player;
    if (!place || !hero) {
        return false;
    }
    int dx = std::abs(place->x - hero->getX());
    int dy = std::abs(place->y - hero->getY());
    if (dx <= NOTICE_RADIUS && dy <= NOTICE_RADIUS) {
        return true;
    }
    if (dx <= SIGHT_RADIUS && dy <= SIGHT_RADIUS) {
        return AI::canSee(hero->getArea(), hero, place->x, place->y);
    }
    return false;
}

// Returns the path instead of playing it, so the caller can start the sound later through
// playSpellHitSound, where deafness is tested once more. Nothing is returned for a deafened hero,
// a place out of range or an effect number outside 0 to 107.
std::optional<std::string> SoundDefines::getSpellHitSound(const std::optional<Location>& place,
                                                          int effect) {
    auto hero = Singletons::player;
    if (hero && hero->isDeafened()) {
        return std::nullopt;
    }
    if (!isWithinHearRange(place) || effect < 0 || effect > LAST_SPELL_HIT_EFFECT) {
        return std::nullopt;
    }
    // Effect 40 falls into block 40 / 12 = 3, which is the burst sound; effects 36 to 47 share it.
    return std::string(SPELLS[SPELL_HIT_BLOCKS[effect / EFFECTS_PER_SPELL_HIT]]);
}

void SoundDefines::playDefaultClickSound() {
    playDefault(SoundManager::DEFAULT_CLICK_SOUND);
}
void SoundDefines::playDefaultCheckSound() {
    playDefault(SoundManager::DEFAULT_CHECK_SOUND);
}
void SoundDefines::playDefaultTabSound() {
    playDefault(SoundManager::DEFAULT_TAB_SOUND);
}

// From here to playUseShroomsSound the cues have one fixed file and test neither distance nor who
// acts. The caller must decide whether the event concerns the hero.
void SoundDefines::playCantUseSound() {
    playSound("sounds/actions/cantUse.wav");
}
void SoundDefines::playSwapWeaponsSound() {
    playSound("sounds/actions/swapWeapons.wav");
}
void SoundDefines::playLightTorchSound() {
    playSound("sounds/actions/lightTorch.wav");
}
void SoundDefines::playDouseTorchSound() {
    playSound("sounds/actions/douseTorch.wav");
}
void SoundDefines::playTryOpenSound() {
    playSound("sounds/actions/tryOpen.wav");
}
void SoundDefines::playOpenDoorSound() {
    playSound("sounds/actions/openDoor.wav");
}
void SoundDefines::playCloseDoorSound() {
    playSound("sounds/actions/closeDoor.wav");
}
void SoundDefines::playOpenGateSound() {
    playSound("sounds/actions/openGate.wav");
}
void SoundDefines::playCloseGateSound() {
    playSound("sounds/actions/closeGate.wav");
}
void SoundDefines::playDropBoulderSound() {
    playSound("sounds/actions/dropBoulder.wav");
}
void SoundDefines::playMoveBoulderSound() {
    playSound("sounds/actions/moveBoulder.wav");
}
void SoundDefines::playAlarmTriggerSound() {
    playSound("sounds/actions/alarmTrigger.wav");
}
void SoundDefines::playRestSuccessSound() {
    playSound("sounds/actions/restSuccess.wav");
}
void SoundDefines::playRestFailureSound() {
    playSound("sounds/actions/restFailure.wav");
}
void SoundDefines::playUseStairsSound() {
    playSound("sounds/actions/useStairs.wav");
}
void SoundDefines::playSpawnSpiderSound() {
    playSound("sounds/actions/spawnSpider.wav");
}
void SoundDefines::playSpawnUndeadSound() {
    playSound("sounds/actions/spawnUndead.wav");
}
void SoundDefines::playInstantKillSound() {
    playSound("sounds/actions/instantKill.wav");
}
void SoundDefines::playBearTrapSound() {
    playSound("sounds/actions/bearTrap.wav");
}
void SoundDefines::playSpikeTrapSound() {
    playSound("sounds/actions/spikeTrap.wav");
}
void SoundDefines::playSpikedPitSound() {
    playSound("sounds/actions/spikedPit.wav");
}
void SoundDefines::playFailShroomsSound() {
    playSound("sounds/actions/failShrooms.wav");
}
void SoundDefines::playLootCoinsSound() {
    playSound("sounds/actions/lootCoins.wav");
}
void SoundDefines::playFlipCoinSound() {
    playSound("sounds/actions/flipCoin.wav");
}
void SoundDefines::playRearmWeaponSound() {
    playSound("sounds/actions/rearmWeapon.wav");
}
void SoundDefines::playUseCoinsSound() {
    playSound("sounds/actions/useCoins.wav");
}
void SoundDefines::playUseShroomsSound() {
    playSound("sounds/actions/useShrooms.wav");
}

void SoundDefines::playBreakSound(bool glass) {
    playSound(glass ? "sounds/actions/breakGlass.wav" : "sounds/actions/breakSolid.wav");
}
void SoundDefines::playPickLockSound(bool success) {
    playSound(success ? "sounds/actions/pickLockSuccess.wav" : "sounds/actions/pickLockFail.wav");
}
// The three disarm cues keep their outcome in the file number, 1 for success and 0 for failure, so
// these files are not interchangeable variants.
void SoundDefines::playDisarmBearTrapSound(bool success) {
    playSound(variant("sounds/actions/disarmBearTrap", success ? 1 : 0));
}
void SoundDefines::playDisarmSpikeTrapSound(bool success) {
    playSound(variant("sounds/actions/disarmSpikeTrap", success ? 1 : 0));
}
void SoundDefines::playDisarmMagicTrapSound(bool success) {
    playSound(variant("sounds/actions/disarmMagicTrap", success ? 1 : 0));
}

// These picks keep no memory, so the same variant may come twice in a row.
void SoundDefines::playKickFailSound() {
    playSound(variant("sounds/actions/kickFail", uniformIndex(KICK_FAIL_SOUNDS)));
}
void SoundDefines::playSniffSnortSound() {
    playSound(variant("sounds/effects/sniffSnort", uniformIndex(SNIFF_SNORT_SOUNDS)));
}
void SoundDefines::playWaterPitSound() {
    playSound(variant("sounds/actions/waterPit", uniformIndex(WATER_PIT_SOUNDS)));
}

// The next cues are heard by where the creature stands. A null creature is out of range and thus
// silent, so callers need not test for it.
void SoundDefines::playDigWallSound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound("sounds/actions/digWall.wav");
    }
}
void SoundDefines::playOnFireSound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound("sounds/effects/onFire.wav");
    }
}
void SoundDefines::playMeleeHitSound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound(variant("sounds/actions/meleeHit", uniformIndex(MELEE_HIT_SOUNDS)));
    }
}
void SoundDefines::playMeleeMissSound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound(variant("sounds/actions/meleeMiss", uniformIndex(MELEE_MISS_SOUNDS)));
    }
}
void SoundDefines::playMeleeBlockSound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound(variant("sounds/actions/meleeBlock", uniformIndex(MELEE_BLOCK_SOUNDS)));
    }
}
void SoundDefines::playMeleeParrySound(const std::shared_ptr<Creature>& c) {
    if (isWithinHearRange(c)) {
        playSound(variant("sounds/actions/meleeParry", uniformIndex(MELEE_PARRY_SOUNDS)));
    }
}

// The order of the tests decides the sound. A polymorphed creature moves like a rat whatever it
// was before, and since this comes ahead of the friend test, a polymorphed friend is heard while
// other friends are silent. After that a creature's own step sound wins over the common human
// footsteps, and one that is not humanoid and has no step sound makes no noise.
void SoundDefines::playMoveSound(const std::shared_ptr<Creature>& c) {
    if (!c || !isWithinHearRange(c)) {
        return;
    }
    if (c->isPolymorphed()) {
        playSound("sounds/actions/ratMove.wav");
        return;
    }
    if (c->isFriend(Singletons::player)) {
        return;
    }
    auto steps = c->getMoveSoundPath();
    if (steps) {
        // A path without a comma is a single step sound and is played exactly as given, without
        // trimming.
        if (steps->find(',') == std::string::npos) {
            playSound(*steps);
            return;
        }
        auto pieces = splitSteps(*steps);
        // Only a pair can alternate. "a.wav, b.wav" passes; "a.wav," shrinks to one piece and
        // stays silent, as do three pieces, and neither case advances the shared counter.
        if (pieces.size() != 2) {
            return;
        }
        // The counter belongs to all creatures with paired steps, not to each one: if two of them
        // move in turn, the first plays its first file and the second its second.
        const int index = cycling(lastDualSound, 2);
        // Trimming allows blanks around the comma, which would otherwise become part of the file
        // path.
        playSound(trim(pieces[static_cast<std::size_t>(index)]));
        return;
    }
    if (c->isHumanoid()) {
        playSound(
            variant("sounds/actions/humanMove", nonRepeating(lastMoveSound, HUMAN_MOVE_SOUNDS)));
    }
}

// The location is wrapped on purpose to choose the wider overload, so a wound that the hero can
// see is heard at up to twice the notice radius.
void SoundDefines::playLoseHealthSound(const std::shared_ptr<Creature>& c) {
    if (c && isWithinHearRange(std::optional<Location>(c->getLocation()))) {
        playSound(variant("sounds/actions/loseHealth", uniformIndex(LOSE_HEALTH_SOUNDS)));
    }
}
void SoundDefines::playSpellHitSound(const std::string& path) {
    playSound(path);
}

void SoundDefines::playSpellMiscastSound(const std::optional<Location>& place) {
    if (isWithinHearRange(place)) {
        playSound("sounds/spells/spellMiscast.wav");
    }
}
// The kind is checked before it is used as an index, so an unknown kind is silent instead of
// reading outside the table.
void SoundDefines::playSpellCastSound(const std::optional<Location>& place, int kind) {
    if (isWithinHearRange(place) && kind >= SPELL_CAST_BLAST && kind <= SPELL_CAST_EFFECT) {
        playSound(SPELL_CASTS[kind]);
    }
}

// This cue and the four after it share one rule for who hears a missile, and they draw a variant
// only once that rule is met.
void SoundDefines::playRangedHitSound(const std::shared_ptr<Creature>& shooter,
                                      const std::optional<Location>& target) {
    if (missileHeard(shooter, target)) {
        playSound(variant("sounds/actions/rangedHit", uniformIndex(RANGED_HIT_SOUNDS)));
    }
}
void SoundDefines::playRangedMissSound(const std::shared_ptr<Creature>& shooter,
                                       const std::optional<Location>& target) {
    if (missileHeard(shooter, target)) {
        playSound(variant("sounds/actions/rangedMiss", uniformIndex(RANGED_MISS_SOUNDS)));
    }
}
void SoundDefines::playArrowLandsSound(const std::shared_ptr<Creature>& shooter,
                                       const std::optional<Location>& target) {
    if (missileHeard(shooter, target)) {
        playSound("sounds/actions/arrowLands.wav");
    }
}
void SoundDefines::playThrownMissSound(const std::shared_ptr<Creature>& shooter,
                                       const std::optional<Location>& target) {
    if (missileHeard(shooter, target)) {
        playSound(variant("sounds/actions/thrownMiss", uniformIndex(THROWN_MISS_SOUNDS)));
    }
}
void SoundDefines::playThrownHitSound(const std::shared_ptr<Creature>& thrower,
                                      const std::optional<Location>& target) {
    if (missileHeard(thrower, target)) {
        playSound(variant("sounds/actions/thrownHit", uniformIndex(THROWN_HIT_SOUNDS)));
    }
}
void SoundDefines::playThrownBreakSound(const std::shared_ptr<Creature>& thrower,
                                        const std::optional<Location>& target) {
    if (missileHeard(thrower, target)) {
        playSound(variant("sounds/actions/thrownBreak", uniformIndex(THROWN_BREAK_SOUNDS)));
    }
}

// Defines a cue that sounds only when the creature is the hero. The path argument is pasted inside
// the test, so it is evaluated only for the hero: bySex never meets a null creature there, and
// other creatures do not move the variant memories. Turning this into a function that takes a
// finished path would lose both effects.
#define QUARN_HERO_CUE(name, path)                                                                 \
    void SoundDefines::name(const std::shared_ptr<Creature>& c) {                                  \
        if (isHero(c)) {                                                                           \
            playSound(path);                                                                       \
        }                                                                                          \
    }

// An argument may use c, the parameter name the macro gives to each function. Cues with voices for
// both sexes share one memory between them, so the two file sets need the same number of variants.
QUARN_HERO_CUE(playDropItemSound, "sounds/actions/dropItem.wav")
QUARN_HERO_CUE(playBreakItemSound, "sounds/actions/breakItem.wav")
QUARN_HERO_CUE(playAsleepSound, "sounds/effects/asleep.wav")
QUARN_HERO_CUE(playBlindedSound, "sounds/effects/blinded.wav")
QUARN_HERO_CUE(playCharmedSound, "sounds/effects/charmed.wav")
QUARN_HERO_CUE(playChilledSound, "sounds/effects/chilled.wav")
QUARN_HERO_CUE(playDeafenedSound, "sounds/effects/deafened.wav")
QUARN_HERO_CUE(playEnergisedSound, "sounds/effects/energised.wav")
QUARN_HERO_CUE(playEnviousSound, "sounds/effects/envious.wav")
QUARN_HERO_CUE(playFrenziedSound, "sounds/effects/frenzied.wav")
QUARN_HERO_CUE(playGreedySound, "sounds/effects/greedy.wav")
QUARN_HERO_CUE(playHastenedSound, "sounds/effects/hastened.wav")
QUARN_HERO_CUE(playInsightfulSound, "sounds/effects/insightful.wav")
QUARN_HERO_CUE(playInvisibleSound, "sounds/effects/invisible.wav")
QUARN_HERO_CUE(playLevitatedSound, "sounds/effects/levitated.wav")
QUARN_HERO_CUE(playLustfulSound, "sounds/effects/lustful.wav")
QUARN_HERO_CUE(playPolymorphedSound, "sounds/effects/polymorphed.wav")
QUARN_HERO_CUE(playRecklessSound, "sounds/effects/reckless.wav")
QUARN_HERO_CUE(playShockedSound, "sounds/effects/shocked.wav")
QUARN_HERO_CUE(playSilencedSound, "sounds/effects/silenced.wav")
QUARN_HERO_CUE(playStunnedSound, "sounds/effects/stunned.wav")
QUARN_HERO_CUE(playVitalisedSound, "sounds/effects/vitalised.wav")
QUARN_HERO_CUE(playEquipItemSound,
               variant("sounds/actions/equipItem", uniformIndex(EQUIP_ITEM_SOUNDS)))
QUARN_HERO_CUE(playSearchSound,
               variant("sounds/actions/search", cycling(lastSearchSound, SEARCH_SOUNDS)))
QUARN_HERO_CUE(playGainCurseSound,
               variant("sounds/effects/gainCurse", cycling(lastCurseSound, CURSE_SOUNDS)))
QUARN_HERO_CUE(playPushSound,
               bySex(c, "sounds/effects/femalePush.wav", "sounds/effects/malePush.wav"))
QUARN_HERO_CUE(playChargeSound,
               bySex(c, "sounds/effects/femaleCharge.wav", "sounds/effects/maleCharge.wav"))
QUARN_HERO_CUE(playGulpSound,
               bySex(c, "sounds/effects/femaleGulp.wav", "sounds/effects/maleGulp.wav"))
QUARN_HERO_CUE(playDrinkSound,
               bySex(c, "sounds/effects/femaleDrink.wav", "sounds/effects/maleDrink.wav"))
QUARN_HERO_CUE(playSneezeSound,
               bySex(c, "sounds/effects/femaleSneeze.wav", "sounds/effects/maleSneeze.wav"))
QUARN_HERO_CUE(playParalysedSound,
               bySex(c, "sounds/effects/femaleScream.wav", "sounds/effects/maleScream.wav"))
QUARN_HERO_CUE(playSlowedSound,
               bySex(c, "sounds/effects/femaleYawn.wav", "sounds/effects/maleYawn.wav"))
QUARN_HERO_CUE(playFearSound,
               variant(bySex(c, "sounds/effects/femaleFear", "sounds/effects/maleFear"),
                       uniformIndex(FEAR_SOUNDS)))
QUARN_HERO_CUE(playHorrorSound,
               variant(bySex(c, "sounds/effects/femaleHorror", "sounds/effects/maleHorror"),
                       uniformIndex(HORROR_SOUNDS)))
QUARN_HERO_CUE(playGroanSound,
               variant(bySex(c, "sounds/effects/femaleGroan", "sounds/effects/maleGroan"),
                       nonRepeating(lastGroanSound, GROAN_SOUNDS)))
QUARN_HERO_CUE(playLaughSound,
               variant(bySex(c, "sounds/effects/femaleLaugh", "sounds/effects/maleLaugh"),
                       nonRepeating(lastLaughSound, LAUGH_SOUNDS)))
QUARN_HERO_CUE(playGaspSound,
               variant(bySex(c, "sounds/effects/femaleGasp", "sounds/effects/maleGasp"),
                       nonRepeating(lastGaspSound, GASP_SOUNDS)))
QUARN_HERO_CUE(playCoughSound,
               variant(bySex(c, "sounds/effects/femaleCough", "sounds/effects/maleCough"),
                       cycling(lastCoughSound, COUGH_SOUNDS)))
QUARN_HERO_CUE(playIdentifySound,
               variant(bySex(c, "sounds/effects/femaleIdentify", "sounds/effects/maleIdentify"),
                       cycling(lastIdentifySound, IDENTIFY_SOUNDS)))

#undef QUARN_HERO_CUE

void SoundDefines::playLootItemSound(const std::shared_ptr<Item>& item) {
    // The runtime class of the item picks the sound, and the first match wins, so a class derived
    // from another one in this chain has to be tested before its base. A null item gets the
    // general loot sound instead of silence.
    const Item* i = item.get();
    if (i == nullptr) {
        playSound("sounds/actions/lootItem.wav");
    } else if (dynamic_cast<const Coin*>(i)) {
        // Goes through the coin cue, so looted coins sound the same whichever of the two functions
        // is called.
        playLootCoinsSound();
    } else if (dynamic_cast<const Arrow*>(i)) {
        playSound("sounds/actions/lootArrow.wav");
    } else if (dynamic_cast<const Ring*>(i)) {
        playSound("sounds/actions/lootRing.wav");
    } else if (dynamic_cast<const Amulet*>(i)) {
        playSound("sounds/actions/lootAmulet.wav");
    } else if (dynamic_cast<const Potion*>(i)) {
        playSound("sounds/actions/lootPotion.wav");
    } else if (dynamic_cast<const Scroll*>(i)) {
        playSound("sounds/actions/lootScroll.wav");
    } else if (dynamic_cast<const Tome*>(i)) {
        playSound("sounds/actions/lootTome.wav");
    } else if (dynamic_cast<const Wand*>(i)) {
        playSound("sounds/actions/lootWand.wav");
    } else if (dynamic_cast<const Tool*>(i)) {
        auto name = i->getName();
        // Traps are told apart from other tools by their name alone. The search is case-sensitive
        // and finds "Trap" anywhere in it; a tool without a name gets the general sound.
        bool trap = name && name->find("Trap") != std::string::npos;
        playSound(trap ? "sounds/actions/lootTrap.wav" : "sounds/actions/lootItem.wav");
    } else {
        playSound("sounds/actions/lootItem.wav");
    }
}

} // namespace quarn
