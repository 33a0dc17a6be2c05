// What the hero keeps while a game goes on: the end of its turns, the level it stands on, the
// encounters to come and the score.
#include "creatures/Player.h"

#include "animations/GameAnimation.h"
#include "creatures/CreatureLock.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Shroom.h"
#include "equipment/Equipment.h"
#include "interfaces/ClientInterface.h"
#include "logic/Dice.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace quarn {

namespace {

// The spawned bits of the named encounters 1 to 9, in identifier order.
constexpr int NAMED_SPAWNED[9] = {
    Player::PRINCE_SPAWNED,      Player::ASSASSIN_SPAWNED, Player::BEARTAMER_SPAWNED,
    Player::ICE_QUEEN_SPAWNED,   Player::ARCHMAGE_SPAWNED, Player::TRICKSTER_SPAWNED,
    Player::SWORDMASTER_SPAWNED, Player::RANGER_SPAWNED,   Player::PALADIN_SPAWNED};

// The ghosts of the heroes of the town, in the town's order.
constexpr int HERO_SPAWNED[9] = {
    Player::DODADA_SPAWNED, Player::DIDUD_SPAWNED,  Player::DAVOD_SPAWNED,
    Player::RIVOD_SPAWNED,  Player::REREVE_SPAWNED, Player::ZEREZ_SPAWNED,
    Player::ZUDURO_SPAWNED, Player::DORUZ_SPAWNED,  Player::DIDEVE_SPAWNED};

// 100 × P(2D6 ≤ 2 + n) rounded half up, for n = 0 .. 10 and more.
constexpr int ENCOUNTER_PERCENT[11] = {3, 8, 17, 28, 42, 58, 72, 83, 92, 97, 100};

constexpr int MAX_FEASTS = 5;

// Each won 1-in-36 roll turns the blood first in the level's tile list into a mushroom patch,
// when that blood is still what the level shows on its cell.
void growMushrooms(Area& level) {
    const int blood = level.getBloodCount();
    for (int i = 0; i < blood; ++i) {
        if (Dice::roll("2D6") != 2) {
            continue;
        }
        auto first = level.getTile(0);
        if (!std::dynamic_pointer_cast<Blood>(first)) {
            continue;
        }
        const int x = first->getX();
        const int y = first->getY();
        if (level.getTile(x, y) != first) {
            continue;
        }
        level.removeTile(first);
        level.addTile(std::make_shared<Shroom>(), x, y, true);
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showBloodSpatter(x, y);
        }
    }
}

} // namespace

void Player::setTitle(const std::optional<std::string>& text) {
    CreatureLock guard(lock());
    title = text == "null" ? std::nullopt : text;
}

void Player::finishTurn(const std::shared_ptr<Area>& level) {
    // The creature's upkeep takes the hero's lock itself and lets it go for a landing, which may
    // reach other creatures; the hero's own count follows under the hero's lock.
    Creature::finishTurn(level);
    int request = 0;
    {
        CreatureLock guard(lock());
        statistics.inc(Statistics::TURNS_PLAYED);
        const int turns = statistics.get(Statistics::TURNS_PLAYED);
        const auto here = level ? level : getArea();
        if (turns % 10 == 0 && here) {
            growMushrooms(*here);
        }
        if (turns % 200 == 0) {
            request = ButtonDefines::SAVE_HERO_BUTTON;
        } else if (turns % 20 == 0) {
            request = ButtonDefines::SAVE_TEMP_DATA_EVENT;
        }
        Debugger::println("Player's current location is " + std::to_string(getX()) + ", " +
                              std::to_string(getY()) + ".",
                          2);
    }
    // The application saves the hero, which takes the hero's lock on its own.
    if (request != 0) {
        CreatureLock::later([request] {
            if (Singletons::client) {
                Singletons::client->buttonPressed(request);
            }
        });
    }
}

void Player::setArea(const std::shared_ptr<Area>& level) {
    // Called holding no creature lock (the lock check stops a caller that holds one): the
    // hero's own field is set under the hero's lock, which is then let go, and each other
    // creature of the level is pointed at it under its own lock, one after the other.
    Creature::setArea(level);
    if (!level) {
        return;
    }
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto other = level->getCreature(i);
        if (other && other.get() != this) {
            // The creature rule only: another hero on the level must not point us back.
            other->Creature::setArea(level);
        }
    }
}

int Player::getRandomUnspawnedHero() const {
    int left = 0;
    for (int bit : HERO_SPAWNED) {
        left += getEncounter(bit) ? 0 : 1;
    }
    if (left == 0) {
        return 0;
    }
    int k = static_cast<int>(Random::uniform() * left);
    for (int bit : HERO_SPAWNED) {
        if (getEncounter(bit)) {
            continue;
        }
        if (k == 0) {
            return bit;
        }
        --k;
    }
    return 0;
}

int Player::getRandomEncounter() const {
    int left = 0;
    for (int bit : NAMED_SPAWNED) {
        left += getEncounter(bit) ? 0 : 1;
    }
    if (left == 0 || Random::uniform() < 0.5) {
        return RANDOM_ENCOUNTER;
    }
    int k = static_cast<int>(Random::uniform() * left);
    for (int id = 1; id <= 9; ++id) {
        if (getEncounter(NAMED_SPAWNED[id - 1])) {
            continue;
        }
        if (k == 0) {
            return id;
        }
        --k;
    }
    return RANDOM_ENCOUNTER;
}

void Player::setEncounterModifier(int value) {
    CreatureLock guard(lock());
    feasts = std::clamp(value, 0, MAX_FEASTS);
}

int Player::getEncounterChance() const {
    const auto& gear = getEquipment();
    const int curses = gear->countCurses(true);
    const int luck = gear->getLuckModifier();
    const std::int64_t n = std::max<std::int64_t>(0, std::int64_t(curses) - luck) + feasts;
    return ENCOUNTER_PERCENT[std::min<std::int64_t>(n, 10)];
}

int Player::getScore() const {
    std::int64_t sum = getExperience();
    sum += getStatistic(Statistics::TURNS_PLAYED) / 100;
    sum += getCombinedGoldCoins();
    sum += getStatistic(Statistics::GOLD_SPENT);
    sum += 10 * std::int64_t(getNumberOfKnownAmulets() + getNumberOfKnownRings() +
                             getNumberOfKnownWands() + getNumberOfKnownScrolls() +
                             getNumberOfKnownPotions());
    sum += 25 * std::int64_t(getNumberOfKnownSpells());
    sum += 100 * std::int64_t(getNumberOfKnownTalents());
    sum += 50 * (std::int64_t(getStrengthModifier()) + getAgilityModifier() + getStaminaModifier() +
                 getCharismaModifier());
    std::int64_t resisted = 0;
    for (bool head : {true, false}) {
        resisted += std::int64_t(getModifiedPhysicalResistance(head)) +
                    getModifiedFireResistance(head) + getModifiedFrostResistance(head) +
                    getModifiedShockResistance(head) + getModifiedPoisonResistance(head) +
                    getModifiedDiseaseResistance(head);
    }
    sum += 25 * resisted;
    // Wrapped as 32-bit two's complement, as the score always was.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum)));
}

} // namespace quarn
