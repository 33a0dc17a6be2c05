#include "creatures/Player.h"

#include "defines/Singletons.h"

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

} // namespace quarn
