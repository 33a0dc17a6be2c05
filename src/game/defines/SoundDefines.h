/*
 * Names the sounds of the game as static functions, grouped by what decides whether the hero hears
 * them: nothing, an outcome flag, a creature, a place, a shooter with a target, or an item.
 * Constants number the spell effects, and getSpellHitSound turns a hit effect into a path that
 * playSpellHitSound takes later, so choosing and playing a hit are two steps. Paths leave through
 * an Output, which setOutput can replace at run time. That output is common to the whole program,
 * as no object of this class can exist.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// Forward declarations are enough here, since the functions take these types by shared pointer or
// through a reference to an optional. A caller that builds an optional Location needs the full
// definition of Location.
class Creature;
class Item;
struct Location;

// The game's sound cues. Game code never names a sound file: it calls the cue of an event, and
// the cue decides whether the hero hears it, picks a variant and hands the path to the sound
// manager.
class SoundDefines {
public:
    // No object can be made, so what the cues remember between calls lives outside an instance and
    // is common to all callers.
    SoundDefines() = delete;

    static constexpr int NOTICE_RADIUS = 6;

    // Cast kinds and hit effects are numbered separately, both as plain int, so the compiler does
    // not notice a mix-up: 3 is SPELL_CAST_DISPEL here but SPELL_HIT_BUFF_1 among the hits.
    static constexpr int SPELL_CAST_BLAST = 0;
    static constexpr int SPELL_CAST_BUFF_1 = 1;
    static constexpr int SPELL_CAST_BUFF_2 = 2;
    static constexpr int SPELL_CAST_DISPEL = 3;
    static constexpr int SPELL_CAST_EFFECT = 4;

    // These nine values are indexes into SPELLS and have to follow its order: SPELL_HIT_DISPEL is
    // 6, and SPELLS[6] is spellHitDispel.wav. Inserting a value in the middle means shifting both
    // lists together.
    static constexpr int SPELL_HIT_BLAST_1 = 0;
    static constexpr int SPELL_HIT_BLAST_2 = 1;
    static constexpr int SPELL_HIT_BLAST_3 = 2;
    static constexpr int SPELL_HIT_BUFF_1 = 3;
    static constexpr int SPELL_HIT_BUFF_2 = 4;
    static constexpr int SPELL_HIT_BURST = 5;
    static constexpr int SPELL_HIT_DISPEL = 6;
    static constexpr int SPELL_HIT_EXPLODE = 7;
    static constexpr int SPELL_HIT_SWIRL = 8;

    // The size is written out: a tenth path without raising it does not compile, while a removed
    // path leaves a null pointer in the last slot.
    static constexpr const char* SPELLS[9] = {
        "sounds/spells/spellHitBlast1.wav", "sounds/spells/spellHitBlast2.wav",
        "sounds/spells/spellHitBlast3.wav", "sounds/spells/spellHitBuff1.wav",
        "sounds/spells/spellHitBuff2.wav",  "sounds/spells/spellHitBurst.wav",
        "sounds/spells/spellHitDispel.wav", "sounds/spells/spellHitExplode.wav",
        "sounds/spells/spellHitSwirl.wav"};

    // Where the cues send their paths: the sound manager, or a recorder in tests.
    class Output {
    public:
        // Lets an implementation be destroyed through a pointer to Output.
        virtual ~Output() = default;
        // The path alone identifies the sound asked about, so two variants of one cue count as two
        // different sounds.
        virtual bool isPlaying(const std::string& path) = 0;
        // Returns nothing, so a cue cannot learn from the call whether the sound really started.
        virtual void play(const std::string& path) = 0;
    };
    // Installs another output; none restores the sound manager.
    static void setOutput(std::shared_ptr<Output> output);

    // Hearing range.
    static bool isWithinHearRange(const std::shared_ptr<Creature>& c);
    // The optional lets a caller without a location say so instead of inventing coordinates. An
    // argument written as bare braces would be ambiguous with the creature overload.
    static bool isWithinHearRange(const std::optional<Location>& place);
    // Chooses without playing. The result may be empty, and playSpellHitSound takes a plain
    // string, so the caller has to test the result before passing it on.
    static std::optional<std::string> getSpellHitSound(const std::optional<Location>& place,
                                                       int effect);

    // Interface sounds.
    // A sound of the interface rather than of the level: it plays even for a deaf hero and
    // even while it is already playing.
    static void playManagedSound(const std::string& path);
    static void playDefaultClickSound();
    static void playDefaultCheckSound();
    static void playDefaultTabSound();

    // Fixed cues.
    static void playCantUseSound();
    static void playSwapWeaponsSound();
    static void playLightTorchSound();
    static void playDouseTorchSound();
    static void playTryOpenSound();
    static void playOpenDoorSound();
    static void playCloseDoorSound();
    static void playOpenGateSound();
    static void playCloseGateSound();
    static void playDropBoulderSound();
    static void playMoveBoulderSound();
    static void playAlarmTriggerSound();
    static void playRestSuccessSound();
    static void playRestFailureSound();
    static void playUseStairsSound();
    static void playSpawnSpiderSound();
    static void playSpawnUndeadSound();
    static void playInstantKillSound();
    static void playBearTrapSound();
    static void playSpikeTrapSound();
    static void playSpikedPitSound();
    static void playFailShroomsSound();
    static void playLootCoinsSound();
    static void playFlipCoinSound();
    static void playRearmWeaponSound();
    static void playUseCoinsSound();
    static void playUseShroomsSound();

    // Two-way cues.
    static void playBreakSound(bool glass);
    static void playPickLockSound(bool success);
    static void playDisarmBearTrapSound(bool success);
    static void playDisarmSpikeTrapSound(bool success);
    static void playDisarmMagicTrapSound(bool success);

    // Random cues.
    static void playKickFailSound();
    // The variant that played last is remembered between calls, so the outcome of a call depends
    // on earlier ones; forgetLastSoundVariants resets that memory.
    static void playSniffSnortSound();
    static void playWaterPitSound();

    // Cues of a creature near the hero.
    static void playDigWallSound(const std::shared_ptr<Creature>& c);
    static void playOnFireSound(const std::shared_ptr<Creature>& c);
    static void playMeleeHitSound(const std::shared_ptr<Creature>& c);
    static void playMeleeMissSound(const std::shared_ptr<Creature>& c);
    static void playMeleeBlockSound(const std::shared_ptr<Creature>& c);
    static void playMeleeParrySound(const std::shared_ptr<Creature>& c);
    static void playMoveSound(const std::shared_ptr<Creature>& c);

    // Cues at a place.
    static void playLoseHealthSound(const std::shared_ptr<Creature>& c);
    static void playSpellMiscastSound(const std::optional<Location>& place);
    static void playSpellCastSound(const std::optional<Location>& place, int kind);
    // A hit sound chosen by getSpellHitSound, unless it is playing already.
    static void playSpellHitSound(const std::string& path);

    // Missile cues: heard when the shooter is the hero or the target place is in range.
    static void playRangedHitSound(const std::shared_ptr<Creature>& shooter,
                                   const std::optional<Location>& target);
    static void playRangedMissSound(const std::shared_ptr<Creature>& shooter,
                                    const std::optional<Location>& target);
    static void playArrowLandsSound(const std::shared_ptr<Creature>& shooter,
                                    const std::optional<Location>& target);
    static void playThrownMissSound(const std::shared_ptr<Creature>& shooter,
                                    const std::optional<Location>& target);
    static void playThrownHitSound(const std::shared_ptr<Creature>& thrower,
                                   const std::optional<Location>& target);
    static void playThrownBreakSound(const std::shared_ptr<Creature>& thrower,
                                     const std::optional<Location>& target);

    // Hero cues: heard only when the creature is the hero itself.
    static void playDropItemSound(const std::shared_ptr<Creature>& c);
    // The test for the hero sits in the cue, so game code can report an event of whichever
    // creature it happens to without checking first.
    static void playBreakItemSound(const std::shared_ptr<Creature>& c);
    static void playAsleepSound(const std::shared_ptr<Creature>& c);
    static void playBlindedSound(const std::shared_ptr<Creature>& c);
    static void playCharmedSound(const std::shared_ptr<Creature>& c);
    static void playChilledSound(const std::shared_ptr<Creature>& c);
    static void playDeafenedSound(const std::shared_ptr<Creature>& c);
    static void playEnergisedSound(const std::shared_ptr<Creature>& c);
    static void playEnviousSound(const std::shared_ptr<Creature>& c);
    static void playFrenziedSound(const std::shared_ptr<Creature>& c);
    static void playGreedySound(const std::shared_ptr<Creature>& c);
    static void playHastenedSound(const std::shared_ptr<Creature>& c);
    static void playInsightfulSound(const std::shared_ptr<Creature>& c);
    static void playInvisibleSound(const std::shared_ptr<Creature>& c);
    static void playLevitatedSound(const std::shared_ptr<Creature>& c);
    static void playLustfulSound(const std::shared_ptr<Creature>& c);
    static void playPolymorphedSound(const std::shared_ptr<Creature>& c);
    static void playRecklessSound(const std::shared_ptr<Creature>& c);
    static void playShockedSound(const std::shared_ptr<Creature>& c);
    static void playSilencedSound(const std::shared_ptr<Creature>& c);
    static void playStunnedSound(const std::shared_ptr<Creature>& c);
    static void playVitalisedSound(const std::shared_ptr<Creature>& c);

    static void playEquipItemSound(const std::shared_ptr<Creature>& c);
    static void playSearchSound(const std::shared_ptr<Creature>& c);
    static void playGainCurseSound(const std::shared_ptr<Creature>& c);
    static void playPushSound(const std::shared_ptr<Creature>& c);
    static void playChargeSound(const std::shared_ptr<Creature>& c);
    static void playGulpSound(const std::shared_ptr<Creature>& c);
    static void playDrinkSound(const std::shared_ptr<Creature>& c);
    static void playSneezeSound(const std::shared_ptr<Creature>& c);
    static void playParalysedSound(const std::shared_ptr<Creature>& c);
    static void playSlowedSound(const std::shared_ptr<Creature>& c);
    static void playFearSound(const std::shared_ptr<Creature>& c);
    static void playHorrorSound(const std::shared_ptr<Creature>& c);
    static void playGroanSound(const std::shared_ptr<Creature>& c);
    static void playLaughSound(const std::shared_ptr<Creature>& c);
    static void playGaspSound(const std::shared_ptr<Creature>& c);
    static void playCoughSound(const std::shared_ptr<Creature>& c);
    static void playIdentifySound(const std::shared_ptr<Creature>& c);

    // Item cue: the loot sound of the item's kind.
    static void playLootItemSound(const std::shared_ptr<Item>& item);

private:
    // Private, so that outside code hands over a path through playManagedSound or
    // playSpellHitSound, the two public cues that take one.
    static void playSound(const std::string& path);
};

} // namespace quarn
