// Identification: the item learns its name, and the hero learns the kind and the enchants.

#include "animations/CombatLogAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Tome.h"
#include "equipment/Wand.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "logic/Magic.h"
#include "util/BitDefines.h"

#include <optional>
#include <string>

namespace quarn {

namespace {

// Bits 0 to 29 are tried, so the largest value tested is 1 << 29 = 536870912 and the shift in
// identifyItem stays within a 32-bit int. An enchant on a higher bit would not be taught.
constexpr int ENCHANT_BITS = 30;

// One thing to teach, with the pair of Player methods that ask about it and mark it. The pointers
// let learn serve the six item kinds and the enchants alike; both must be set before learn runs,
// as it calls them unchecked.
struct KindLesson {
    int value = 0;
    std::optional<std::string> name;
    bool (Player::*known)(int) const = nullptr;
    void (Player::*learn)(int, bool) = nullptr;
};

// A spell without a name stays nameless here, so learn marks it as known without printing a line.
std::optional<std::string> tomeName(int spell) {
    const auto name = Spells::getLowerCaseName(spell);
    return name ? std::optional<std::string>("tome of " + *name) : std::nullopt;
}

// The kind the item teaches: its effect (or a tome's spell) with the name and the hero's list.
std::optional<KindLesson> kindLessonOf(const Item& item) {
    if (const auto* amulet = dynamic_cast<const Amulet*>(&item)) {
        const int v = amulet->getEffect();
        return KindLesson{v, Amulets::getLowerCaseName(v), &Player::isAmuletKnown,
                          &Player::setAmuletKnown};
    }
    if (const auto* ring = dynamic_cast<const Ring*>(&item)) {
        const int v = ring->getEffect();
        return KindLesson{v, Rings::getLowerCaseName(v), &Player::isRingKnown,
                          &Player::setRingKnown};
    }
    if (const auto* scroll = dynamic_cast<const Scroll*>(&item)) {
        const int v = scroll->getEffect();
        return KindLesson{v, Scrolls::getLowerCaseName(v), &Player::isScrollKnown,
                          &Player::setScrollKnown};
    }
    if (const auto* potion = dynamic_cast<const Potion*>(&item)) {
        const int v = potion->getEffect();
        return KindLesson{v, Potions::getLowerCaseName(v), &Player::isPotionKnown,
                          &Player::setPotionKnown};
    }
    if (const auto* wand = dynamic_cast<const Wand*>(&item)) {
        const int v = wand->getEffect();
        return KindLesson{v, Wands::getLowerCaseName(v), &Player::isWandKnown,
                          &Player::setWandKnown};
    }
    if (const auto* tome = dynamic_cast<const Tome*>(&item)) {
        const int v = tome->getSpell();
        return KindLesson{v, tomeName(v), &Player::isTomeKnown, &Player::setTomeKnown};
    }
    // An item of no listed kind has no lesson of this sort, but identifyItem still goes on to its
    // enchants.
    return std::nullopt;
}

// The hero is asked before being marked, since the line is only for new knowledge. The mark is set
// even when there is no log or no name to print.
void learn(Player& hero, const KindLesson& lesson) {
    if (!(hero.*lesson.known)(lesson.value) && Singletons::combatLog && lesson.name) {
        Singletons::combatLog->println("You gain knowledge about " + *lesson.name + ".");
    }
    (hero.*lesson.learn)(lesson.value, true);
}

} // namespace

void Magic::identifyItem(const std::shared_ptr<Creature>& creature,
                         const std::shared_ptr<Item>& item) {
    if (!creature || !item) {
        return;
    }
    // This comes before the hero check, so an item identified by another creature is marked too,
    // though nobody learns from it.
    item->setIdentified(true);
    auto* hero = dynamic_cast<Player*>(creature.get());
    if (!hero) {
        return;
    }
    // Only a value with exactly one bit set is taught: 8 passes, while 0 has no bit and 6 has two,
    // and both are passed over.
    if (const auto kind = kindLessonOf(*item); kind && BitDefines::countBits(kind->value) == 1) {
        learn(*hero, *kind);
    }
    const auto* enchantable = dynamic_cast<const Enchantable*>(item.get());
    const int enchants = enchantable ? enchantable->getEnchant() : 0;
    // Unlike the kind, a mixed enchant is taught bit by bit: 5 gives the lessons 1 and 4. Zero or
    // a negative value ends the loop at once.
    for (int bit = 0; enchants > 0 && bit < ENCHANT_BITS; ++bit) {
        const int value = 1 << bit;
        if ((enchants & value) != 0) {
            learn(*hero, {value, Enchants::getLowerCaseName(value), &Player::isEnchantKnown,
                          &Player::setEnchantKnown});
        }
    }
    if (hero->getEquipment()) {
        hero->getEquipment()->checkSilverSpoonHeritage();
    }
}

} // namespace quarn
