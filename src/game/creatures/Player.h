#pragma once

#include "creatures/Creature.h"
#include "creatures/Statistics.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {

class Armour;

// The hero. Only what the account-wide rules read of it is here so far.
class Player : public Creature {
public:
    // The unique foes of the encounter challenge, one killed bit each, in table order.
    static constexpr int PRINCE = 1;
    static constexpr int ASSASSIN = 2;
    static constexpr int BEARTAMER = 4;
    static constexpr int ICE_QUEEN = 8;
    static constexpr int ARCHMAGE = 16;
    static constexpr int TRICKSTER = 32;
    static constexpr int SWORDMASTER = 64;
    static constexpr int RANGER = 128;
    static constexpr int PALADIN = 256;

    // The six appearance masks, one for the whole program. Entry k of a mask is the bit number
    // of the effect (or spell) that picture k shows on an unidentified item.
    enum class Appearance { AMULETS, RINGS, WANDS, SCROLLS, POTIONS, SPELLS };
    // "0".."9", "A".."U": the characters of a mask's text form, one per entry.
    static constexpr const char* MASK_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTU";

    // The hero's own state bits: one-game conditions of account rewards and the game's course.
    static constexpr int STRANGE_TRIP = 1;
    static constexpr int PANDAMONIUM = 2;
    static constexpr int THE_GHOSTBUSTER = 4;
    static constexpr int AGAINST_THE_ODDS = 8;
    static constexpr int DARK_PASSENGER = 16;
    static constexpr int PEACEFUL_HIPPIE = 32;
    static constexpr int THE_BUBBLE_BOY = 64;
    static constexpr int FIRST_WISH = 128;
    static constexpr int SECOND_WISH = 256;
    static constexpr int THIRD_WISH = 512;
    static constexpr int FINAL_PHASE_1 = 1024;
    static constexpr int FINAL_PHASE_2 = 2048;
    static constexpr int FINAL_PHASE_3 = 4096;
    static constexpr int FINAL_PHASE_4 = 8192;
    static constexpr int GAME_OVER = 16384;
    static constexpr int CRUEL = 32768;
    static constexpr int FAIR = 65536;
    static constexpr int GENTLE = 131072;
    static constexpr int VERDICT = 262144;
    static constexpr int IS_IN_TOWN = 524288;
    static constexpr int RESET_DUNGEON = 1048576;
    // Bits 21 to 29: the nine heroes of the town, each found in a grave, in table order.
    static constexpr int FOUND_DODADA = 2097152;
    static constexpr int FOUND_DIDUD = 4194304;
    static constexpr int FOUND_DAVOD = 8388608;
    static constexpr int FOUND_RIVOD = 16777216;
    static constexpr int FOUND_REREVE = 33554432;
    static constexpr int FOUND_ZEREZ = 67108864;
    static constexpr int FOUND_ZUDURO = 134217728;
    static constexpr int FOUND_DORUZ = 268435456;
    static constexpr int FOUND_DIDEVE = 536870912;
    static constexpr int FIRST_HERO = 21;
    static constexpr int LAST_HERO = 29;
    static constexpr int HERO_MASK = 1071644672;
    static constexpr int DUNGEON_CLEARED = 1073741824;
    static constexpr int WISH_MASK = 896;
    static constexpr int WISE_MASK = 229376;
    static constexpr int JUST_MASK = 98304;
    static constexpr int KIND_MASK = 196608;
    // What the hero is worth to its killer, and the ability total of a new hero.
    static constexpr int KILL_EXPERIENCE = 10;
    static constexpr int BASE_ABILITY_SCORE = 28;

    // Encounter bits: spawned and killed for each named encounter, and the random one.
    static constexpr int RANDOM_SPAWNED = 1;
    static constexpr int PRINCE_SPAWNED = 2;
    static constexpr int PRINCE_MORPHED = 4;
    static constexpr int PRINCE_KILLED = 8;
    static constexpr int ASSASSIN_SPAWNED = 16;
    static constexpr int ASSASSIN_KILLED = 32;
    static constexpr int BEARTAMER_SPAWNED = 64;
    static constexpr int BEARTAMER_KILLED = 128;
    static constexpr int ICE_QUEEN_SPAWNED = 256;
    static constexpr int ICE_QUEEN_KILLED = 512;
    static constexpr int ARCHMAGE_SPAWNED = 1024;
    static constexpr int ARCHMAGE_KILLED = 2048;
    static constexpr int TRICKSTER_SPAWNED = 4096;
    static constexpr int TRICKSTER_KILLED = 8192;
    static constexpr int SWORDMASTER_SPAWNED = 16384;
    static constexpr int SWORDMASTER_KILLED = 32768;
    static constexpr int RANGER_SPAWNED = 65536;
    static constexpr int RANGER_KILLED = 131072;
    static constexpr int PALADIN_SPAWNED = 262144;
    static constexpr int PALADIN_KILLED = 524288;
    static constexpr int DEDODU_SPAWNED = 1048576;
    static constexpr int DEDODU_KILLED = 2097152;
    // The killed bits of the nine named encounters (Dedodu is not one of them).
    static constexpr int UNIQUE_KILL_MASK = 699048;

    Player();

    // Makes a hero and registers it as the current one, as loading a save does.
    static std::shared_ptr<Player> create();

    bool hasFoundDodada() const { return getChallenge(FOUND_DODADA); }
    bool hasFoundDidud() const { return getChallenge(FOUND_DIDUD); }
    bool hasFoundDavod() const { return getChallenge(FOUND_DAVOD); }
    bool hasFoundRivod() const { return getChallenge(FOUND_RIVOD); }
    bool hasFoundRereve() const { return getChallenge(FOUND_REREVE); }
    bool hasFoundZerez() const { return getChallenge(FOUND_ZEREZ); }
    bool hasFoundZuduro() const { return getChallenge(FOUND_ZUDURO); }
    bool hasFoundDoruz() const { return getChallenge(FOUND_DORUZ); }
    bool hasFoundDideve() const { return getChallenge(FOUND_DIDEVE); }
    // How many of the nine found bits are set.
    int getNumberOfHeroesFound() const;
    // The index 0..8 of a hero not yet found, each equally likely (one draw); -1 when all nine
    // are found (no draw).
    int getRandomUnfoundHero() const;
    // Sets or clears one bit as setChallenge does; once all nine heroes are found the account
    // owns the heroes' heritage.
    void setHeroFound(int bit, bool found);

    bool princeKilled() const { return (killedUniques & PRINCE) != 0; }
    bool assassinKilled() const { return (killedUniques & ASSASSIN) != 0; }
    bool beartamerKilled() const { return (killedUniques & BEARTAMER) != 0; }
    bool iceQueenKilled() const { return (killedUniques & ICE_QUEEN) != 0; }
    bool archmageKilled() const { return (killedUniques & ARCHMAGE) != 0; }
    bool tricksterKilled() const { return (killedUniques & TRICKSTER) != 0; }
    bool swordmasterKilled() const { return (killedUniques & SWORDMASTER) != 0; }
    bool rangerKilled() const { return (killedUniques & RANGER) != 0; }
    bool paladinKilled() const { return (killedUniques & PALADIN) != 0; }
    void setKilledUniques(int bits) { killedUniques = bits; }

    int getNumberOfKnownAmulets() const { return knownAmulets; }
    int getNumberOfKnownRings() const { return knownRings; }
    int getNumberOfKnownWands() const { return knownWands; }
    int getNumberOfKnownScrolls() const { return knownScrolls; }
    int getNumberOfKnownPotions() const { return knownPotions; }
    int getNumberOfKnownEnchants() const { return knownEnchants; }
    void setKnownCounts(int amulets, int rings, int wands, int scrolls, int potions, int enchants);

    // Sets or clears one state bit; a value that is not a single bit is ignored.
    void setChallenge(int bit, bool on);
    // Clears one state bit: the hero broke that condition.
    void challengeFailed(int bit) { setChallenge(bit, false); }
    // True when any of the bits is set.
    bool getChallenge(int bits) const { return (challenges & bits) != 0; }
    int getChallenges() const { return challenges; }
    bool isStrangeTrip() const { return getChallenge(STRANGE_TRIP); }
    bool isPandamonium() const { return getChallenge(PANDAMONIUM); }
    bool isGhostBuster() const { return getChallenge(THE_GHOSTBUSTER); }
    bool isAgainstTheOdds() const { return getChallenge(AGAINST_THE_ODDS); }
    bool isDarkPassenger() const { return getChallenge(DARK_PASSENGER); }
    bool isPeacefulHippie() const { return getChallenge(PEACEFUL_HIPPIE); }
    bool isBubbleBoy() const { return getChallenge(THE_BUBBLE_BOY); }
    bool isFinalPhaseOne() const { return getChallenge(FINAL_PHASE_1); }
    bool isFinalPhaseTwo() const { return getChallenge(FINAL_PHASE_2); }
    bool isFinalPhaseThree() const { return getChallenge(FINAL_PHASE_3); }
    bool isFinalPhaseFour() const { return getChallenge(FINAL_PHASE_4); }
    bool isGameOver() const { return getChallenge(GAME_OVER); }
    bool isCruel() const { return getChallenge(CRUEL); }
    bool isFair() const { return getChallenge(FAIR); }
    bool isGentle() const { return getChallenge(GENTLE); }
    bool isVerdictShown() const { return getChallenge(VERDICT); }
    bool isInTown() const { return getChallenge(IS_IN_TOWN); }
    bool canResetDungeon() const { return getChallenge(RESET_DUNGEON); }
    bool isDungeonCleared() const { return getChallenge(DUNGEON_CLEARED); }
    // True only when every bit of the mask is set.
    bool hasWishedThrice() const { return (challenges & WISH_MASK) == WISH_MASK; }
    bool isWise() const { return (challenges & WISE_MASK) == WISE_MASK; }
    bool isJust() const { return (challenges & JUST_MASK) == JUST_MASK; }
    bool isKind() const { return (challenges & KIND_MASK) == KIND_MASK; }

    // The id of the creature that last took 25 or more health from the hero in one blow.
    const std::optional<std::string>& getWarriorTarget() const { return warriorTarget; }
    void setWarriorTarget(const std::optional<std::string>& id);

    // How the hero died, as the score list tells it; none while the hero lives.
    const std::optional<std::string>& getCauseOfDeath() const { return causeOfDeath; }
    // None and the text "null" leave the hero alive.
    void setCauseOfDeath(const std::optional<std::string>& cause);

    // The game counters (ids of Statistics): -1 for an id outside 0..7, which the setters
    // ignore.
    int getStatistic(int id) const { return statistics.get(id); }
    void setStatistic(int id, int value);
    // Ignored for an amount of 0 or less.
    void incStatistic(int id, int amount);
    // One more; the third reflex save unlocks the account's lightning reflexes, the third
    // hidden magic trap found its arcane gimmickry.
    void incStatistic(int id);

    // The shirt's colour is the hero's base colour; 0 is black.
    bool isBlackShirt() const { return getBaseColor() == 0; }

    // ---- the shirt, worn under missing body armour
    // A new shirt ("Robe" for a heroine) with the enchant bits; the old one is dropped.
    void createShirt(int enchant);
    // Never none: every hero is made with one.
    const std::shared_ptr<Armour>& getShirt() const { return shirt; }
    bool isRedShirt() const { return getBaseColor() == 1; }
    bool isGreenShirt() const { return getBaseColor() == 2; }
    bool isBlueShirt() const { return getBaseColor() == 3; }
    bool isOrangeShirt() const { return getBaseColor() == 4; }
    bool isYellowShirt() const { return getBaseColor() == 5; }
    bool isPinkShirt() const { return getBaseColor() == 6; }
    bool isWhiteShirt() const { return getBaseColor() == 7; }

    int getKillExperience() const override { return KILL_EXPERIENCE; }
    int getBaseAbilityScore() const override { return BASE_ABILITY_SCORE; }

    // Announces TOWN_ENTERED or TOWN_EXITED when the flag changes.
    void setInTown(bool inTown);

    bool getEncounter(int bits) const { return (encounters & bits) != 0; }
    // Sets or clears one bit; anything but a single bit is ignored.
    void setEncounter(int bit, bool set);
    // A named encounter spawned and not yet killed, or a random one spawned.
    bool encounterInProgress() const;

    int getScore() const { return score; }
    void setScore(int value) { score = value; }

    // A random permutation of 0..n-1, one draw per entry.
    static std::vector<int> createKnowledgeMask(int n);
    // The same within each of the groups of n / groups entries, which never mix.
    static std::vector<int> createKnowledgeMask(int n, int groups);
    // A mask from its text form; a character outside the digits gives 0.
    static std::vector<int> createKnowledgeMask(const std::string& text);
    // The text form of a mask.
    static std::string getKnowledgeMaskString(const std::vector<int>& mask);
    // New appearances for every kind, as each new hero gets (spells shuffled within their
    // schools). The masks are made once before first use in any case.
    static void createKnowledgeMasks();
    static std::vector<int> getKnowledgeMask(Appearance kind);
    // Replaces one mask, as loading a hero does.
    static void setKnowledgeMask(Appearance kind, std::vector<int> mask);
    // The picture number that shows the effect with the bit number b; -1 when none does.
    static int getMaskedAmuletIndex(int b) { return getMaskedIndex(Appearance::AMULETS, b); }
    static int getMaskedRingIndex(int b) { return getMaskedIndex(Appearance::RINGS, b); }
    static int getMaskedWandIndex(int b) { return getMaskedIndex(Appearance::WANDS, b); }
    static int getMaskedScrollIndex(int b) { return getMaskedIndex(Appearance::SCROLLS, b); }
    static int getMaskedPotionIndex(int b) { return getMaskedIndex(Appearance::POTIONS, b); }
    static int getMaskedSpellIndex(int b) { return getMaskedIndex(Appearance::SPELLS, b); }

    std::shared_ptr<Creature> duplicate() const override;
    // As for any creature; reaching level 7 unlocks the account's potion of antidote, level 14
    // its potion of healing.
    void gainExperience(int amount) override;

    // The hero never has a step sound of its own: it steps like any humanoid.
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }
    // The hero is drawn from the human sheet.
    std::optional<std::string> getTilesetImagePath() override {
        return std::string("creatures/humans.png");
    }

    // ---- the kinds of items the hero has learnt
    // Each test is true when any bit of the argument is known. Each setter adds or removes the
    // bits; an addition that completes a table (not the tomes) unlocks its account heritage,
    // and removing never takes a heritage back.
    bool isAmuletKnown(int bits) const { return amuletKinds.isKnown(bits); }
    bool isRingKnown(int bits) const { return ringKinds.isKnown(bits); }
    bool isWandKnown(int bits) const { return wandKinds.isKnown(bits); }
    bool isTomeKnown(int spells) const { return tomeKinds.isKnown(spells); }
    bool isScrollKnown(int bits) const override { return scrollKinds.isKnown(bits); }
    bool isPotionKnown(int bits) const override { return potionKinds.isKnown(bits); }
    bool isEnchantKnown(int bits) const { return enchantKinds.isKnown(bits); }
    void setAmuletKnown(int bits, bool on);
    void setRingKnown(int bits, bool on);
    void setWandKnown(int bits, bool on);
    void setTomeKnown(int spells, bool on);
    void setScrollKnown(int bits, bool on);
    void setPotionKnown(int bits, bool on);
    void setEnchantKnown(int bits, bool on);
    const Amulets& getKnownAmulets() const { return amuletKinds; }
    const Rings& getKnownRings() const { return ringKinds; }
    const Wands& getKnownWands() const { return wandKinds; }
    const Spells& getKnownTomes() const { return tomeKinds; }
    const Scrolls& getKnownScrolls() const { return scrollKinds; }
    const Potions& getKnownPotions() const { return potionKinds; }
    const Enchants& getKnownEnchants() const { return enchantKinds; }

    // True when the account owns the heirloom of the hero's shirt colour (the base colour 0 to
    // 7 gives the heirloom 1 shifted by it); false for any other colour or without a profile.
    bool isShirtEnchantable() const;

private:
    static int getMaskedIndex(Appearance kind, int bitNumber);

    static bool isSingleBit(int value);

    int challenges = 0;
    int encounters = 0;
    int killedUniques = 0;
    int knownAmulets = 0;
    int knownRings = 0;
    int knownWands = 0;
    int knownScrolls = 0;
    int knownPotions = 0;
    int knownEnchants = 0;
    int score = 0;
    std::optional<std::string> warriorTarget;
    std::optional<std::string> causeOfDeath;
    std::shared_ptr<Armour> shirt;
    Statistics statistics;

    // The learnt item kinds.
    Amulets amuletKinds;
    Rings ringKinds;
    Wands wandKinds;
    Spells tomeKinds;
    Scrolls scrollKinds;
    Potions potionKinds;
    Enchants enchantKinds;
};

} // namespace quarn
