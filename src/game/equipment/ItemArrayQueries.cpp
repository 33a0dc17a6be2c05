// What a grid holds: the first item of a sort, one drawn at random, or whether there is one.

#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

namespace {

// Wraps a test on one concrete kind into a predicate over plain items, which firstWith and
// randomWith can run. An item of another kind fails the cast, so the test is not called for it.
template <typename Kind, typename Test>
auto kindWith(Test test) {
    return [test](const Item& item) {
        const auto* kind = dynamic_cast<const Kind*>(&item);
        return kind && test(*kind);
    };
}

// A class derived from Kind passes too, because dynamic_cast accepts derived objects.
template <typename Kind>
bool isKind(const Item& item) {
    return dynamic_cast<const Kind*>(&item) != nullptr;
}

bool isMeleeWeapon(const Weapon& weapon) {
    return weapon.isMelee();
}

// Looks for the text as a case-sensitive part of the name, not as the whole name: "Potion" also
// matches an item called "Cursed Potion". An empty text matches every item that has a name; an
// item without a name matches nothing.
bool hasName(const Item& item, const std::string& text) {
    const auto name = item.getName();
    return name && name->find(text) != std::string::npos;
}

} // namespace

// Walks items_ in list order, which need not be the order of the cells on the grid, and stops at
// the first item that passes. The walk dereferences the entries, so items_ must hold no null. The
// result shares ownership and stays valid after the item leaves the grid.
template <typename Test>
std::shared_ptr<Item> ItemArray::firstWith(Test test) const {
    // The test runs while the lock is held. The test in getFirstRangedWeapon calls containsArrows
    // and containsBolts, which come back here, so the mutex must be one that the same thread can
    // take again.
    std::lock_guard guard(lock_);
    for (const auto& item : items_) {
        if (test(*item)) {
            return item;
        }
    }
    return nullptr;
}

// Collects the passing items first and then makes a single draw, so the odds do not depend on how
// the failing items are spread between them. With nothing to pick from, no random number is drawn.
template <typename Test>
std::shared_ptr<Item> ItemArray::randomWith(Test test) const {
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<Item>> passing;
    for (const auto& item : items_) {
        if (test(*item)) {
            passing.push_back(item);
        }
    }
    if (passing.empty()) {
        return nullptr;
    }
    // With 4 passing items a draw of 0.6 gives 2.4, cut to index 2. A draw of 1.0 gives 4, which
    // min holds at 3. The subtraction cannot wrap below zero, as the empty list has already
    // returned.
    const auto count = passing.size();
    // A source that answers 1 or more still picks inside the list.
    const auto index = std::min(static_cast<std::size_t>(Random::uniform() * count), count - 1);
    return passing[index];
}

// Compares addresses, so a duplicate with equal values does not count as contained. A null item
// gives false.
bool ItemArray::contains(const std::shared_ptr<Item>& item) const {
    return item && firstWith([&item](const Item& listed) { return &listed == item.get(); });
}

// Matches part of a name as hasName does, so a short text can be answered by a longer-named item.
bool ItemArray::contains(const std::string& name) const {
    return getFirstItem(name) != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstItem(const std::string& name) const {
    return firstWith([&name](const Item& item) { return hasName(item, name); });
}

std::shared_ptr<Item> ItemArray::getRandomItem(const std::string& name) const {
    return randomWith([&name](const Item& item) { return hasName(item, name); });
}

// The type has to match exactly, unlike the partial match used for names.
std::shared_ptr<Item> ItemArray::getFirstItemByType(const std::string& type) const {
    return firstWith([&type](const Item& item) { return item.getType() == type; });
}

std::shared_ptr<Item> ItemArray::getRandomItem() const {
    return randomWith([](const Item&) { return true; });
}

// Built on the getter, so the question and the fetch share one rule. The lock is released in
// between, so a caller that asks first and fetches afterwards must still be ready for null when
// other threads change the grid.
bool ItemArray::containsMeleeWeapons() const {
    return getFirstMeleeWeapon() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstMeleeWeapon() const {
    return firstWith(kindWith<Weapon>(isMeleeWeapon));
}

bool ItemArray::containsSmallMeleeWeapons() const {
    return getFirstSmallMeleeWeapon() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstSmallMeleeWeapon() const {
    return firstWith(kindWith<Weapon>([](const Weapon& w) { return w.isMelee() && w.isSmall(); }));
}

bool ItemArray::containsMediumMeleeWeapons() const {
    return getFirstMediumMeleeWeapon() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstMediumMeleeWeapon() const {
    return firstWith(kindWith<Weapon>([](const Weapon& w) { return w.isMelee() && w.isMedium(); }));
}

bool ItemArray::containsLargeMeleeWeapons() const {
    return getFirstLargeMeleeWeapon() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstLargeMeleeWeapon() const {
    return firstWith(kindWith<Weapon>([](const Weapon& w) { return w.isMelee() && w.isLarge(); }));
}

bool ItemArray::containsRangedWeapons() const {
    return getFirstRangedWeapon() != nullptr;
}

// A ranged weapon counts only when this same grid also holds ammunition it takes: one that uses
// arrows is passed over if there are just bolts. Each candidate may start further walks over the
// list, and those run inside this walk.
std::shared_ptr<Item> ItemArray::getFirstRangedWeapon() const {
    return firstWith(kindWith<Weapon>([this](const Weapon& w) {
        return w.isRanged() &&
               ((w.usesArrows() && containsArrows()) || (w.usesBolts() && containsBolts()));
    }));
}

bool ItemArray::containsThrownWeapons() const {
    return getFirstThrownWeapon() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstThrownWeapon() const {
    return firstWith(kindWith<Weapon>([](const Weapon& w) { return w.isThrown(); }));
}

std::shared_ptr<Item> ItemArray::getRandomThrownWeapon() const {
    return randomWith(kindWith<Weapon>([](const Weapon& w) { return w.isThrown(); }));
}

bool ItemArray::containsArmours() const {
    return getFirstArmour() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstArmour() const {
    return firstWith(kindWith<Armour>([](const Armour& a) { return a.isArmour(); }));
}

bool ItemArray::containsHelmets() const {
    return getFirstHelmet() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstHelmet() const {
    return firstWith(kindWith<Armour>([](const Armour& a) { return a.isHelmet(); }));
}

bool ItemArray::containsShields() const {
    return getFirstShield() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstShield() const {
    return firstWith(isKind<Shield>);
}

bool ItemArray::containsArrows() const {
    return getFirstArrows() != nullptr;
}

// Arrows and bolts share the class Arrow, so the cast alone cannot tell them apart and the flag
// decides.
std::shared_ptr<Item> ItemArray::getFirstArrows() const {
    return firstWith(kindWith<Arrow>([](const Arrow& a) { return a.isArrow(); }));
}

bool ItemArray::containsBolts() const {
    return getFirstBolts() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstBolts() const {
    return firstWith(kindWith<Arrow>([](const Arrow& a) { return a.isBolt(); }));
}

bool ItemArray::containsAmulets() const {
    return firstWith(isKind<Amulet>) != nullptr;
}

// With uncursed set, an amulet that has a curse bit in its effect word is skipped; otherwise the
// first amulet of any sort is returned. Since containsAmulets ignores curses, it can be true while
// this returns null for an uncursed one.
std::shared_ptr<Item> ItemArray::getFirstAmulet(bool uncursed) const {
    return firstWith(kindWith<Amulet>([uncursed](const Amulet& a) {
        return !uncursed || (a.getEffect() & Amulets::CURSE_MASK) == 0;
    }));
}

bool ItemArray::containsRings() const {
    return firstWith(isKind<Ring>) != nullptr;
}

// Follows the same rule as getFirstAmulet, but with the curse mask of the rings, since the two
// kinds have their own effect words.
std::shared_ptr<Item> ItemArray::getFirstRing(bool uncursed) const {
    return firstWith(kindWith<Ring>([uncursed](const Ring& r) {
        return !uncursed || (r.getEffect() & Rings::CURSE_MASK) == 0;
    }));
}

bool ItemArray::containsScrolls() const {
    return firstWith(isKind<Scroll>) != nullptr;
}

bool ItemArray::containsPotions() const {
    return firstWith(isKind<Potion>) != nullptr;
}

bool ItemArray::containsWands() const {
    return firstWith(isKind<Wand>) != nullptr;
}

namespace {

// Food that restores nothing, or takes hunger away, does not count. The test is independent of
// quenches, so one item can serve both hunger and thirst.
bool feeds(const Food& food) {
    return food.getHungerRegen() > 0;
}

bool quenches(const Food& food) {
    return food.getThirstRegen() > 0;
}

} // namespace

bool ItemArray::containsHungerRegenFood() const {
    return getFirstHungerRegenFood() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstHungerRegenFood() const {
    return firstWith(kindWith<Food>(feeds));
}

std::shared_ptr<Item> ItemArray::getRandomHungerRegenFood() const {
    return randomWith(kindWith<Food>(feeds));
}

bool ItemArray::containsThirstRegenFood() const {
    return getFirstThirstRegenFood() != nullptr;
}

std::shared_ptr<Item> ItemArray::getFirstThirstRegenFood() const {
    return firstWith(kindWith<Food>(quenches));
}

std::shared_ptr<Item> ItemArray::getRandomThirstRegenFood() const {
    return randomWith(kindWith<Food>(quenches));
}

} // namespace quarn
