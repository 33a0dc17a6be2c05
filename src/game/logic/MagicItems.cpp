// Enchanting and transmuting items.

#include "logic/Magic.h"

#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/Coin.h"
#include "equipment/Enchantable.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <string>

namespace quarn {

using actions::say;
using actions::text;

namespace {

// With 30 bits the mask below is 1073741823, bits 0 to 29 set. The shift is done in int, so a 31st
// bit would no longer fit a positive 32-bit value.
constexpr int ENCHANT_BITS = 30;
constexpr int ALL_ENCHANTS = (1 << ENCHANT_BITS) - 1;
// A scripted or broken random source must not hang the game: far beyond any honest need.
constexpr int MAX_DRAWS = 10000;
constexpr int GOLD_PILE = 50;

// What the enchanting must know of the item before it changes it.
struct EnchantFacts {
    // Null marks an item that cannot be enchanted; the other fields then keep their defaults. Both
    // pointers refer to the item itself and own nothing.
    Enchantable* enchantable = nullptr;
    const Ring* ring = nullptr;
    bool shirt = false;
    bool orlun = false;
    bool outcasts = false;
    bool thrownOnly = false;
    int old = 0;      // the enchants, without the hero's mark
    int excluded = 0; // what may not be drawn
};

// Takes a snapshot before any change: the flags and masks stay as they were, while the two
// pointers still show the item's later state.
EnchantFacts factsOf(Item& item) {
    EnchantFacts facts;
    facts.enchantable = dynamic_cast<Enchantable*>(&item);
    if (!facts.enchantable) {
        return facts;
    }
    const auto* armour = dynamic_cast<const Armour*>(&item);
    facts.shirt = armour && armour->isShirt();
    facts.ring = dynamic_cast<const Ring*>(&item);
    facts.orlun = facts.ring && facts.ring->isRingOfOrlun();
    facts.outcasts = facts.ring && (facts.ring->getEffect() & Rings::OUTCASTS) != 0;
    const auto* weapon = dynamic_cast<const Weapon*>(&item);
    facts.thrownOnly = weapon && weapon->isThrown() && !weapon->isMelee();
    facts.old = facts.enchantable->getEnchant() & ALL_ENCHANTS;
    // An enchant already held cannot be drawn again: with bits 0 and 2 held, the excluded mask
    // starts at 5. A weapon that is thrown but not melee also excludes the whole THROWN_MASK.
    facts.excluded = facts.old | (facts.thrownOnly ? Enchants::THROWN_MASK : 0);
    return facts;
}

// Some enchant the item lacks and may hold is left to draw.
bool canDraw(const EnchantFacts& facts) {
    return facts.enchantable && (ALL_ENCHANTS & ~facts.excluded) != 0;
}

int capacityOf(const Item& item, const EnchantFacts& facts) {
    // The limits are 1, 3 and 6 enchants, or 2, 6 and 12 when blessed. The orlun test comes first,
    // so a ring that meets both conditions gets 6.
    const int base = facts.orlun ? 6 : (facts.outcasts ? 3 : 1);
    return item.isBlessed() ? base * 2 : base;
}

// One old enchant, chosen uniformly among those not protected, is removed.
int dropOneEnchant(int enchants, int kept) {
    const int bit = BitDefines::getRandomBit(enchants & ~kept, ENCHANT_BITS);
    // A negative bit index means nothing was picked and leaves the word as it was. With enchants 6
    // and kept 2, only bit 2 is a candidate, so the result is 2.
    return bit < 0 ? enchants : enchants & ~BitDefines::BITS[static_cast<std::size_t>(bit)];
}

// The hero's own magic meets an enchanted item that may resist it.
bool resists(const EnchantFacts& facts) {
    // These items pass without a dice roll. The enchantable pointer is used unchecked, so canDraw
    // must have succeeded before this is called.
    if (facts.shirt || facts.outcasts || facts.enchantable->getEnchant() <= 0) {
        return false;
    }
    const int roll = Dice::roll(std::string("2D6"));
    const int modifier = Singletons::player ? Singletons::player->getCriticalFailureModifier() : 0;
    // With modifier 0, a 2D6 roll of 2 or 3 resists, which is 3 cases in 36. A modifier of 2
    // raises the limit to 5, or 10 cases in 36.
    return roll - modifier <= 3;
}

// Draws, uniformly, one enchant outside the excluded ones; 0 when the source never gives one.
int drawEnchant(int excluded) {
    // Draws over all 30 bits and rejects excluded ones, which keeps the choice even among the
    // rest. With a single bit free, each draw succeeds once in 30, so the limit is practically out
    // of reach for a working random source.
    for (int draws = 0; draws < MAX_DRAWS; ++draws) {
        // A value of 0.5 gives index 15. The upper bound matters if the source returns exactly
        // 1.0, which would give 30, one past the last enchant bit.
        const int index =
            std::min(static_cast<int>(Random::uniform() * ENCHANT_BITS), ENCHANT_BITS - 1);
        const int candidate = BitDefines::BITS[static_cast<std::size_t>(index)];
        if ((candidate & excluded) == 0) {
            return candidate;
        }
    }
    Debugger::println("Magic.applyRandomEnchant: no new enchant drawn", Debugger::ERROR);
    return 0;
}

void learnEnchant(int enchant) {
    const auto& hero = Singletons::player;
    if (!hero) {
        return;
    }
    // Must be asked before the enchant is marked as known below, or the message would not appear
    // even the first time.
    if (!hero->isEnchantKnown(enchant)) {
        say("You gain knowledge about " + text(Enchants::getLowerCaseName(enchant)) + ".");
    }
    hero->setEnchantKnown(enchant, true);
}

void tellEquipmentChanged(Creature& creature) {
    creature.processCreatureEvent(CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, &creature, 0));
}

} // namespace

bool Magic::applyRandomEnchant(const std::shared_ptr<Item>& item) {
    return applyRandomEnchant(item, false);
}

// False means the item was left unchanged: it was null, had nothing left to draw, resisted the
// hero, or no enchant was drawn. Callers such as enchantItem take false as a failed attempt.
bool Magic::applyRandomEnchant(const std::shared_ptr<Item>& item, bool byHero) {
    if (!item) {
        return false;
    }
    const EnchantFacts facts = factsOf(*item);
    // An item read from a list may already hold everything it can: drawing would never end.
    if (!canDraw(facts)) {
        return false;
    }
    if (byHero && resists(facts)) {
        return false;
    }
    const int count = BitDefines::countBits(facts.old, ENCHANT_BITS);
    // The excluded mask includes every old enchant, so the one dropped further down cannot be the
    // one drawn here.
    const int added = drawEnchant(facts.excluded);
    if (added == 0) {
        return false;
    }
    int enchants = facts.old;
    if (facts.thrownOnly) {
        enchants &= ~Enchants::THROWN_MASK;
    }
    // At capacity the new enchant replaces an old one: a plain item with one enchant still has one
    // afterwards. Just one is dropped, so an item above its capacity keeps its count. For an
    // outcasts ring, the RING_OF_ORLUN bits are protected from the drop.
    if (count >= capacityOf(*item, facts)) {
        enchants = dropOneEnchant(enchants, facts.outcasts ? Enchants::RING_OF_ORLUN : 0);
    }
    // The word is rebuilt from facts.old, which lacks the hero's mark, so the mark remains only
    // when byHero sets it again.
    int word = added | enchants;
    if (byHero) {
        learnEnchant(added);
        word |= Enchants::PLAYER_ENCHANTED;
    }
    facts.enchantable->setEnchant(word);
    // facts.orlun holds the state before setEnchant, while the ring is asked again after it. The
    // challenge is therefore set only by the enchant that completes the ring, and this check must
    // stay below the write.
    if (facts.ring && !facts.orlun && facts.ring->isRingOfOrlun() && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::MY_PRECIOUS, true);
    }
    return true;
}

void Magic::enchantItem(const std::shared_ptr<Creature>& creature,
                        const std::shared_ptr<Item>& item) {
    enchantItem(creature, item, false);
}

void Magic::enchantItem(const std::shared_ptr<Creature>& creature,
                        const std::shared_ptr<Item>& item, bool retry) {
    if (!creature || !item || !dynamic_cast<Enchantable*>(item.get())) {
        return;
    }
    // Nothing left to add is no failed attempt: the item does not shatter for it.
    if (!canDraw(factsOf(*item))) {
        return;
    }
    const bool hero = actions::isHero(creature);
    // The second attempt runs only if the first failed, and it rolls for resistance afresh. With
    // modifier 0, retry lowers the chance of resisting from 1 in 12 to 1 in 144.
    if (applyRandomEnchant(item, hero) || (retry && applyRandomEnchant(item, hero))) {
        if (hero) {
            say(text(item->getTheName(true)) + " glows blue for a moment.");
            tellEquipmentChanged(*creature);
        }
        return;
    }
    // Reached when the attempts have failed. The shatter line and the equipment event depend on
    // the item really being removed, and only the hero gets them.
    if (creature->removeItem(item) && hero) {
        say(text(item->getTheName(true)) + " glows blue for a moment before shattering to pieces.");
        tellEquipmentChanged(*creature);
    }
}

void Magic::transmuteItem(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature,
                          const std::shared_ptr<Item>& item) {
    transmuteItem(area, creature, item, false);
}

void Magic::transmuteItem(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature,
                          const std::shared_ptr<Item>& item, bool doubled) {
    if (!area || !creature || !item) {
        return;
    }
    const bool hero = actions::isHero(creature);
    // Removal comes first and decides the rest: an item the creature cannot give up yields no
    // gold. The hero then loses 1 to 3 health instead.
    if (!creature->removeItem(item)) {
        if (hero) {
            say(std::string("You transmute some of your chest hairs into gold particles."));
            creature->adjustHealth(-Dice::roll(std::string("D3")));
        }
        return;
    }
    // A quarter of the base cost, rounded down but at least 1: cost 203 gives 50 and cost 3 gives
    // 1. Doubling follows the minimum, so cost 3 then gives 2.
    int value = std::max(1, item->getBaseCost() / 4);
    if (doubled) {
        value *= 2;
    }
    if (hero) {
        const std::string gold =
            value > 1 ? std::to_string(value) + " gold coins." : std::string("a gold coin.");
        say("You transmute " + text(item->getPrefixedName(false)) + " into " + gold);
    }
    // Splits the value into piles of at most 50: 120 becomes 50, 50 and 20.
    for (int left = value; left > 0; left -= GOLD_PILE) {
        auto pile = Item::createItem("Gold Coin");
        auto* coins = dynamic_cast<Coin*>(pile.get());
        // Casting a null pointer also gives null, so this one test covers both a pile that was not
        // created and one that is not a Coin.
        if (!coins) {
            Debugger::println("Magic.transmuteItem: no gold coin to make", Debugger::ERROR);
            return;
        }
        coins->setItemCount(std::min(left, GOLD_PILE));
        // The count is set before the pile reaches the floor, and the pile lies on the creature's
        // own cell before looting is tried.
        area->addStack(pile, creature->getX(), creature->getY());
        // A pile that does not fit in the pack stays on the floor.
        Actions::lootItem(area, creature, pile);
    }
}

} // namespace quarn
