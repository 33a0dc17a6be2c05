#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {

// The hero. Only what the account-wide rules read of it is here so far.
class Player : public Creature {
public:
    // The nine heroes of the final encounter, one found bit each, in table order.
    static constexpr int HERO_DODADA = 1;
    static constexpr int HERO_DIDUD = 2;
    static constexpr int HERO_DAVOD = 4;
    static constexpr int HERO_RIVOD = 8;
    static constexpr int HERO_REREVE = 16;
    static constexpr int HERO_ZEREZ = 32;
    static constexpr int HERO_ZUDURO = 64;
    static constexpr int HERO_DORUZ = 128;
    static constexpr int HERO_DIDEVE = 256;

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

    // The hero's own challenge bits.
    static constexpr int FINAL_PHASE_1 = 1024;
    // Cleared whenever the hero lights a wall torch.
    static constexpr int DARK_PASSENGER = 16;

    Player();

    // Makes a hero and registers it as the current one, as loading a save does.
    static std::shared_ptr<Player> create();

    bool hasFoundDodada() const { return (foundHeroes & HERO_DODADA) != 0; }
    bool hasFoundDidud() const { return (foundHeroes & HERO_DIDUD) != 0; }
    bool hasFoundDavod() const { return (foundHeroes & HERO_DAVOD) != 0; }
    bool hasFoundRivod() const { return (foundHeroes & HERO_RIVOD) != 0; }
    bool hasFoundRereve() const { return (foundHeroes & HERO_REREVE) != 0; }
    bool hasFoundZerez() const { return (foundHeroes & HERO_ZEREZ) != 0; }
    bool hasFoundZuduro() const { return (foundHeroes & HERO_ZUDURO) != 0; }
    bool hasFoundDoruz() const { return (foundHeroes & HERO_DORUZ) != 0; }
    bool hasFoundDideve() const { return (foundHeroes & HERO_DIDEVE) != 0; }
    void setFoundHeroes(int bits) { foundHeroes = bits; }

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

    // Sets or clears one challenge bit; a value that is not a single bit is ignored.
    void setChallenge(int bit, bool on);
    int getChallenges() const { return challenges; }
    // The first phase of the final battle has begun.
    bool isFinalPhaseOne() const { return (challenges & FINAL_PHASE_1) != 0; }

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

private:
    static int getMaskedIndex(Appearance kind, int bitNumber);

    int foundHeroes = 0;
    int killedUniques = 0;
    int knownAmulets = 0;
    int knownRings = 0;
    int knownWands = 0;
    int knownScrolls = 0;
    int knownPotions = 0;
    int knownEnchants = 0;
    int score = 0;
    int challenges = 0;
};

} // namespace quarn
