#pragma once

#include "creatures/Creature.h"

#include <memory>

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

    int getScore() const { return score; }
    void setScore(int value) { score = value; }

    // The hero never has a step sound of its own: it steps like any humanoid.
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }

private:
    int foundHeroes = 0;
    int killedUniques = 0;
    int knownAmulets = 0;
    int knownRings = 0;
    int knownWands = 0;
    int knownScrolls = 0;
    int knownPotions = 0;
    int knownEnchants = 0;
    int score = 0;
};

} // namespace quarn
