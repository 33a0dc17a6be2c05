#include "creatures/Player.h"

#include "creatures/CreatureEvent.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "util/BitDefines.h"

#include <mutex>

namespace quarn {

Player::Player() {
    setProperties((1 << MEDIUM) | (1 << HUMANOID) | (1 << DEADENED));
}

std::shared_ptr<Player> Player::create() {
    auto hero = std::make_shared<Player>();
    Singletons::player = hero;
    return hero;
}

void Player::setKnownCounts(int amulets, int rings, int wands, int scrolls, int potions,
                            int enchants) {
    knownAmulets = amulets;
    knownRings = rings;
    knownWands = wands;
    knownScrolls = scrolls;
    knownPotions = potions;
    knownEnchants = enchants;
}

bool Player::isSingleBit(int value) {
    return BitDefines::getBit(value) >= 0;
}

void Player::setChallenge(int bit, bool set) {
    if (!isSingleBit(bit)) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock());
    challenges = set ? (challenges | bit) : (challenges & ~bit);
}

void Player::setInTown(bool inTown) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (isInTown() == inTown) {
        return;
    }
    setChallenge(IS_IN_TOWN, inTown);
    processCreatureEvent(
        CreatureEvent(inTown ? CreatureEvent::TOWN_ENTERED : CreatureEvent::TOWN_EXITED, this, 0));
}

void Player::setEncounter(int bit, bool set) {
    if (!isSingleBit(bit)) {
        return;
    }
    bool legend = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock());
        encounters = set ? (encounters | bit) : (encounters & ~bit);
        legend = set && (encounters & UNIQUE_KILL_MASK) == UNIQUE_KILL_MASK;
    }
    // The profile announces and saves the reward: outside the hero's own lock.
    if (legend && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_LEGEND, true);
    }
}

bool Player::encounterInProgress() const {
    static constexpr int NAMED[][2] = {
        {PRINCE_SPAWNED, PRINCE_KILLED},           {ASSASSIN_SPAWNED, ASSASSIN_KILLED},
        {BEARTAMER_SPAWNED, BEARTAMER_KILLED},     {ICE_QUEEN_SPAWNED, ICE_QUEEN_KILLED},
        {ARCHMAGE_SPAWNED, ARCHMAGE_KILLED},       {TRICKSTER_SPAWNED, TRICKSTER_KILLED},
        {SWORDMASTER_SPAWNED, SWORDMASTER_KILLED}, {RANGER_SPAWNED, RANGER_KILLED},
        {PALADIN_SPAWNED, PALADIN_KILLED},         {DEDODU_SPAWNED, DEDODU_KILLED},
    };
    if (getEncounter(RANDOM_SPAWNED)) {
        return true;
    }
    for (const auto& pair : NAMED) {
        if (getEncounter(pair[0]) && !getEncounter(pair[1])) {
            return true;
        }
    }
    return false;
}

} // namespace quarn
