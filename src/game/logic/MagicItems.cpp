// Enchanting and transmuting items.

#include "logic/Magic.h"

#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Enchantable.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Random.h"

namespace quarn {

namespace {

constexpr int ENCHANT_BITS = 30;
constexpr int ALL_ENCHANTS = (1 << ENCHANT_BITS) - 1;
// A scripted or broken random source must not hang the game: far beyond any honest need.
constexpr int MAX_DRAWS = 10000;

int capacityOf(const Item& item, bool orlun, bool outcasts) {
    const int base = orlun ? 6 : (outcasts ? 3 : 1);
    return item.isBlessed() ? base * 2 : base;
}

// One old enchant of the word, chosen uniformly, is removed; the protected bits stay.
int dropOneEnchant(int enchants, int kept) {
    const int bit = BitDefines::getRandomBit(enchants & ~kept, ENCHANT_BITS);
    return bit < 0 ? enchants : enchants & ~BitDefines::BITS[static_cast<std::size_t>(bit)];
}

} // namespace

bool Magic::applyRandomEnchant(const std::shared_ptr<Item>& item) {
    auto* enchantable = dynamic_cast<Enchantable*>(item.get());
    if (!enchantable) {
        return false;
    }
    const auto* ring = dynamic_cast<const Ring*>(item.get());
    const bool orlun = ring && ring->isRingOfOrlun();
    const bool outcasts = ring && (ring->getEffect() & Rings::OUTCASTS) > 0;
    const auto* weapon = dynamic_cast<const Weapon*>(item.get());
    const bool thrownOnly = weapon && weapon->isThrown() && !weapon->isMelee();

    int enchants = enchantable->getEnchant() & ALL_ENCHANTS;
    const int count = BitDefines::countBits(enchants, ENCHANT_BITS);
    const int excluded = enchants | (thrownOnly ? Enchants::THROWN_MASK : 0);
    if ((ALL_ENCHANTS & ~excluded) == 0) {
        return false;
    }
    int added = 0;
    for (int draws = 0; added == 0; ++draws) {
        if (draws == MAX_DRAWS) {
            Debugger::println("Magic.applyRandomEnchant: no new enchant drawn", Debugger::ERROR);
            return false;
        }
        const int candidate = BitDefines::BITS[static_cast<std::size_t>(
            static_cast<int>(Random::uniform() * ENCHANT_BITS))];
        if ((candidate & excluded) == 0) {
            added = candidate;
        }
    }
    if (thrownOnly) {
        enchants &= ~Enchants::THROWN_MASK;
    }
    if (count >= capacityOf(*item, orlun, outcasts)) {
        enchants = dropOneEnchant(enchants, outcasts ? Enchants::RING_OF_ORLUN : 0);
    }
    enchantable->setEnchant(added | enchants);
    if (ring && !orlun && ring->isRingOfOrlun() && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::MY_PRECIOUS, true);
    }
    return true;
}

} // namespace quarn
