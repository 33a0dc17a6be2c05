#pragma once

#include "creatures/Creature.h"
#include "creatures/Hotkey.h"
#include "creatures/Statistics.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class Armour;
class ItemArray;

// The hero: the one creature the user controls. Beside the creature it keeps the account
// rewards it starts with, the looks of unidentified items, the kinds it has identified, six
// hotkeys, the game counters, its state and encounter bits, the town's stock and its shirt.
class Player : public Creature {
public:
    // The town's seven stocks.
    static constexpr int TOWN_ITEMS = 7;
    static constexpr int WEAPONS = 0;
    static constexpr int ARMOURS = 1;
    static constexpr int SHIELDS = 2;
    static constexpr int ARROWS = 3;
    static constexpr int JEWELRY = 4;
    static constexpr int ARCANE = 5;
    static constexpr int RATIONS = 6;
    static constexpr int TOWN_WIDTH = 14;
    static constexpr int TOWN_HEIGHT = 3;
    static constexpr int HOTKEYS = 6;

    // What getRandomEncounter answers.
    static constexpr int RANDOM_ENCOUNTER = 0;
    static constexpr int THE_DARK_PRINCE = 1;
    static constexpr int MASTER_ASSASSIN = 2;
    static constexpr int BEARTAMER_GARETH = 3;
    static constexpr int ICE_QUEEN_ALTARA = 4;
    static constexpr int ARCHMAGE_GYFFENDAL = 5;
    static constexpr int RYAN_THE_TRICKSTER = 6;
    static constexpr int SWORDMASTER_LOGAR = 7;
    static constexpr int RANGER_SATYR_DAE = 8;
    static constexpr int DUZAZ_THE_PALADIN = 9;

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
    // The one-game conditions a new hero starts with.
    static constexpr int CHALLENGE_MASK = 55;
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
    // Bits 22 to 30: the ghosts of the nine heroes of the town called into the final battle.
    static constexpr int DODADA_SPAWNED = 4194304;
    static constexpr int DIDUD_SPAWNED = 8388608;
    static constexpr int DAVOD_SPAWNED = 16777216;
    static constexpr int RIVOD_SPAWNED = 33554432;
    static constexpr int REREVE_SPAWNED = 67108864;
    static constexpr int ZEREZ_SPAWNED = 134217728;
    static constexpr int ZUDURO_SPAWNED = 268435456;
    static constexpr int DORUZ_SPAWNED = 536870912;
    static constexpr int DIDEVE_SPAWNED = 1073741824;
    // The killed bits of the nine named encounters (Dedodu is not one of them).
    static constexpr int UNIQUE_KILL_MASK = 699048;

    // A bare hero: the creature part, its properties and a plain shirt; the state a save is
    // read into.
    Player();
    // A new hero for hero creation from the heritage bits that apply to it: new appearances,
    // a stocked town and the starting gear and knowledge the heritages give.
    explicit Player(int heritage);
    // A copy under a fresh id: no hotkeys, title, id or next area of its own.
    Player(const Player& other);

    // Makes a hero and registers it as the current one, as loading a save does.
    static std::shared_ptr<Player> create();
    // Loads a saved hero element under the scene lock. The hero is the current one before any
    // of the element is read, so everything built while reading finds it.
    static std::shared_ptr<Player> load(const std::shared_ptr<XMLNode>& element);
    // The first level of the dungeon chain the last load read, handed over once: a level holds
    // its creatures and the hero only points back at its level, so whoever shows the game
    // keeps the chain. None when no level was read or the hero stands on none.
    std::shared_ptr<Area> takeLoadedDungeon();

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // The id the loaded element carried; names the hero's snapshot file.
    const std::optional<std::string>& getPlayerID() const { return playerid; }
    const std::optional<std::string>& getTitle() const { return title; }
    void setTitle(const std::optional<std::string>& text);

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

    // The ghost of a hero not yet called into the final battle, each equally likely (one
    // draw): its spawned bit; 0 when all nine came (no draw).
    int getRandomUnspawnedHero() const;

    int getNumberOfKnownAmulets() const { return amuletKinds.getKnownEntries(); }
    int getNumberOfKnownRings() const { return ringKinds.getKnownEntries(); }
    int getNumberOfKnownWands() const { return wandKinds.getKnownEntries(); }
    int getNumberOfKnownTomes() const { return tomeKinds.getKnownEntries(); }
    int getNumberOfKnownScrolls() const { return scrollKinds.getKnownEntries(); }
    int getNumberOfKnownPotions() const { return potionKinds.getKnownEntries(); }
    int getNumberOfKnownEnchants() const { return enchantKinds.getKnownEntries(); }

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
    void setCruel(bool on) { setChallenge(CRUEL, on); }
    void setFair(bool on) { setChallenge(FAIR, on); }
    void setGentle(bool on) { setChallenge(GENTLE, on); }
    void setVerdictShown(bool on) { setChallenge(VERDICT, on); }
    void setResetDungeon(bool on) { setChallenge(RESET_DUNGEON, on); }
    void setDungeonCleared(bool on) { setChallenge(DUNGEON_CLEARED, on); }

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

    // ---- the next level
    // The file name (no folder) of the user map chosen to be the next level made; none when
    // there is none. A copy, taken under the hero's lock: the server's reply may set it while
    // the turn loop reads it.
    std::optional<std::string> getNextArea() const;
    // Keeps only a user map's name (19 digits with "T" allowed at 8 and "M" at 15, then
    // ".qhm") whose file exists in "maps/"; anything else, and none, clear the next area.
    void setNextArea(const std::optional<std::string>& fileName);
    static bool isUserMapName(const std::string& fileName);

    int getKillExperience() const override { return KILL_EXPERIENCE; }
    int getBaseAbilityScore() const override { return BASE_ABILITY_SCORE; }

    // Announces TOWN_ENTERED or TOWN_EXITED when the flag changes.
    void setInTown(bool inTown);

    bool getEncounter(int bits) const { return (encounters & bits) != 0; }
    // Sets or clears one bit; anything but a single bit is ignored.
    void setEncounter(int bit, bool set);
    // A named encounter spawned and not yet killed, or a random one spawned.
    bool encounterInProgress() const;

    int getEncounters() const { return encounters; }
    bool randomSpawned() const { return getEncounter(RANDOM_SPAWNED); }
    bool princeSpawned() const { return getEncounter(PRINCE_SPAWNED); }
    bool princeMorphed() const { return getEncounter(PRINCE_MORPHED); }
    bool princeKilled() const { return getEncounter(PRINCE_KILLED); }
    bool assassinSpawned() const { return getEncounter(ASSASSIN_SPAWNED); }
    bool assassinKilled() const { return getEncounter(ASSASSIN_KILLED); }
    bool beartamerSpawned() const { return getEncounter(BEARTAMER_SPAWNED); }
    bool beartamerKilled() const { return getEncounter(BEARTAMER_KILLED); }
    bool iceQueenSpawned() const { return getEncounter(ICE_QUEEN_SPAWNED); }
    bool iceQueenKilled() const { return getEncounter(ICE_QUEEN_KILLED); }
    bool archmageSpawned() const { return getEncounter(ARCHMAGE_SPAWNED); }
    bool archmageKilled() const { return getEncounter(ARCHMAGE_KILLED); }
    bool tricksterSpawned() const { return getEncounter(TRICKSTER_SPAWNED); }
    bool tricksterKilled() const { return getEncounter(TRICKSTER_KILLED); }
    bool swordmasterSpawned() const { return getEncounter(SWORDMASTER_SPAWNED); }
    bool swordmasterKilled() const { return getEncounter(SWORDMASTER_KILLED); }
    bool rangerSpawned() const { return getEncounter(RANGER_SPAWNED); }
    bool rangerKilled() const { return getEncounter(RANGER_KILLED); }
    bool paladinSpawned() const { return getEncounter(PALADIN_SPAWNED); }
    bool paladinKilled() const { return getEncounter(PALADIN_KILLED); }
    bool dedoduSpawned() const { return getEncounter(DEDODU_SPAWNED); }
    bool dedoduKilled() const { return getEncounter(DEDODU_KILLED); }
    bool dodadaSpawned() const { return getEncounter(DODADA_SPAWNED); }
    bool didudSpawned() const { return getEncounter(DIDUD_SPAWNED); }
    bool davodSpawned() const { return getEncounter(DAVOD_SPAWNED); }
    bool rivodSpawned() const { return getEncounter(RIVOD_SPAWNED); }
    bool rereveSpawned() const { return getEncounter(REREVE_SPAWNED); }
    bool zerezSpawned() const { return getEncounter(ZEREZ_SPAWNED); }
    bool zuduroSpawned() const { return getEncounter(ZUDURO_SPAWNED); }
    bool doruzSpawned() const { return getEncounter(DORUZ_SPAWNED); }
    bool dideveSpawned() const { return getEncounter(DIDEVE_SPAWNED); }
    // The named encounter to spawn next: while some of the nine are left, half the time one
    // of them, each equally likely; otherwise the random encounter (0).
    int getRandomEncounter() const;
    // The feasts since the last encounter ended, 0 to 5.
    int getEncounterModifier() const { return feasts; }
    // Clamped to 0..5.
    void setEncounterModifier(int value);
    // The chance in percent of a random encounter: identified curses worn beyond the luck of
    // the worn items, plus the feasts, raise it.
    int getEncounterChance() const;

    // Experience, turns, gold, identified kinds, spells, talents, abilities and resistances,
    // summed wide and wrapped to 32 bits at the end.
    int getScore() const;

    // ---- turns and levels
    // The creature's upkeep, then one more turn counted: blood may turn to mushrooms every
    // 10th turn, the application is asked for a save every 200th and a snapshot every 20th.
    void finishTurn(const std::shared_ptr<Area>& level) override;
    // Also points every other creature of the level at it.
    void setArea(const std::shared_ptr<Area>& level) override;

    // ---- learning
    // As for any creature, then the school masteries, the wizard's challenge and the notice.
    void setSpellKnown(int bit, bool on) override;
    // As for any creature, then the talent heritages (the seventh talent only its own) and the
    // notice.
    void setTalentKnown(int bit, bool on) override;
    // True when the worn amulet casts a spell.
    bool isArcaneSpellKnown() const;

    // ---- the town's stock
    // Empties and refills all seven grids.
    void createTownItems();
    std::array<std::shared_ptr<ItemArray>, TOWN_ITEMS>& getTownItems() { return townItems; }
    const std::array<std::shared_ptr<ItemArray>, TOWN_ITEMS>& getTownItems() const {
        return townItems;
    }

    // ---- hotkeys
    // Binds the slot (0..5) to exactly one spell or one talent; any other pair unbinds it. A
    // slot outside 0..5 is ignored.
    void setHotkey(int slot, int spell, int talent);
    // The first slot bound to exactly that pair; -1 when none is.
    int getHotkey(int spell, int talent) const;
    // The first slot bound to the worn amulet's spell; -1 when none is.
    int getArcaneSpellHotkey() const;
    // 0 for an unbound slot or one outside 0..5.
    int getHotkeyedSpell(int slot) const;
    int getHotkeyedTalent(int slot) const;
    // Unbinds what the hero can no longer use, each with a line and a notice; arcane tells
    // whether the amulet's spell is still there.
    void checkAndResetHotkeys(bool arcane);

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

    void giveStartingItems(int heritage);
    void putInHand(int slot, const std::shared_ptr<Item>& item);
    void pack(const std::shared_ptr<Item>& item);
    void talentRewards(int bit, bool on);
    void unbindHotkey(int slot, int eventId, int value);
    void readHotkeys(const XMLNode& element);
    void readMasks(const XMLNode& element);
    void readKnownLists(const XMLNode& element);
    void readCounters(const XMLNode& element);
    // The hero's own attributes and town stock, under the hero's lock; gives the level index.
    int readHeroAttributes(const XMLNode& element);
    void placeOnLevels(std::vector<std::shared_ptr<Area>>& levels, int index);
    void writeHeroAttributes(XMLNode& root) const;
    void writeTownItems(XMLNode& root) const;
    // Every level of the chain the level is in, holding no creature lock.
    static void writeLevels(XMLNode& root, const std::shared_ptr<Area>& level);

    int challenges = 0;
    int encounters = 0;
    int feasts = 0;
    std::optional<std::string> title;
    std::optional<std::string> playerid;
    std::array<std::optional<Hotkey>, HOTKEYS> hotkeys;
    std::array<std::shared_ptr<ItemArray>, TOWN_ITEMS> townItems;
    std::optional<std::string> warriorTarget;
    // Held from a load until the game takes it.
    std::shared_ptr<Area> loadedDungeon;
    // Where a hero whose level index was damaged stands after the creature part is read.
    std::optional<Location> fallbackCell;
    std::optional<std::string> causeOfDeath;
    std::shared_ptr<Armour> shirt;
    std::optional<std::string> nextArea;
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
