/*
 * Keeps the nine item slots of a creature and works out what the worn pieces do for it. A change
 * goes through the fitting rules, which settle the slots first, then post events to the listeners,
 * then let the creature bring its vitals back within their maximum. Events that equip or swap
 * something on the hero also run the reward checks. Sums, limits and immunities are not cached:
 * each call reads the slots again, with the secondary flag choosing which pair of hands counts.
 * Saving and loading work on the slots directly, without rules or events.
 */
#include "equipment/Equipment.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

// Indexed by slot number, so the order must follow the slot constants. Both toXMLTree and
// fromXMLNode use these strings, and a changed string would leave items in existing saves without
// a slot.
const std::array<const char*, Equipment::SLOTS> Equipment::NAMES = {
    "pri_mh", "pri_oh", "sec_mh", "sec_oh", "helmet", "armour", "amulet", "ring_1", "ring_2"};

namespace {

// None for an empty slot as well as for an item that carries no enchant word, because a
// dynamic_cast of a null pointer gives null. Callers can therefore pass a slot unchecked.
const Enchantable* enchantable(const std::shared_ptr<Item>& item) {
    return dynamic_cast<const Enchantable*>(item.get());
}

// Shares ownership with the slot; none for an empty slot or for anything but a weapon.
std::shared_ptr<Weapon> asWeapon(const std::shared_ptr<Item>& item) {
    return std::dynamic_pointer_cast<Weapon>(item);
}

// A weapon that is not marked two-handed fits as one-handed: natural weapons, rocks and
// throwing weapons carry neither hand bit.
bool isTwoHander(const std::shared_ptr<Item>& item) {
    auto weapon = asWeapon(item);
    return weapon && weapon->isTwoHanded();
}

bool isArrows(const std::shared_ptr<Item>& item) {
    return dynamic_cast<const Arrow*>(item.get()) != nullptr;
}

bool isShield(const std::shared_ptr<Item>& item) {
    return dynamic_cast<const Shield*>(item.get()) != nullptr;
}

// The hero's own challenge bit for wearing a cursed amulet and two cursed rings.
constexpr int AGAINST_THE_ODDS = 8;

bool isValidSlot(int slot) {
    return slot >= 0 && slot < Equipment::SLOTS;
}

} // namespace

Equipment::Equipment(Creature& owner) : creature(owner) {}

// Items are duplicated rather than shared, so a later change to one creature's item does not show
// on the other's. The inactive weapon set is copied too.
Equipment::Equipment(const Equipment& other, Creature& owner)
    : Extensible(other), secondary(other.secondary), creature(owner) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (other.equipment[slot]) {
            equipment[slot] = other.equipment[slot]->duplicate();
        }
    }
}

// The member defaults are in place before the node is read, so a null node or one without children
// leaves nine empty slots and the primary set active.
Equipment::Equipment(const std::shared_ptr<XMLNode>& node, Creature& owner) : creature(owner) {
    fromXMLNode(node);
}

Equipment::ItemPtr Equipment::getItem(int slot) const {
    return isValidSlot(slot) ? equipment[slot] : nullptr;
}

bool Equipment::contains(const ItemPtr& item) const {
    if (!item) {
        return false;
    }
    // Compares pointers, not contents: an equal duplicate of a held item is not found.
    for (const auto& held : equipment) {
        if (held == item) {
            return true;
        }
    }
    return false;
}

bool Equipment::isWorn(int slot) const {
    if (secondary) {
        return slot != PRI_MH && slot != PRI_OH;
    }
    return slot != SEC_MH && slot != SEC_OH;
}

// Leaves out the inactive weapon set, so its items give no bonus, curse or immunity until the sets
// are switched.
std::vector<Equipment::ItemPtr> Equipment::wornItems() const {
    std::vector<ItemPtr> worn;
    for (int slot : {mainSlot(), offSlot(), 4, 5, 6, 7, 8}) {
        if (equipment[slot]) {
            worn.push_back(equipment[slot]);
        }
    }
    return worn;
}

// Tests for the very object of the player singleton, so a copy of the hero does not count, nor
// does the hero while the singleton is unset. The cast to Creature makes both sides addresses of
// the same base part.
bool Equipment::isHero() const {
    return Singletons::player &&
           static_cast<const Creature*>(Singletons::player.get()) == &creature;
}

// The shirt is kept apart from wornItems, so only callers that ask for it here count it. Name
// searches, curse counts and the random pick do not see it.
std::shared_ptr<Armour> Equipment::standInShirt() const {
    if (equipment[ARMOUR] || !isHero()) {
        return nullptr;
    }
    return Singletons::player->getShirt();
}

// The text may match any part of the name, and items without an identified name are passed over.
// The ring and amulet tests below rely on this to find a piece by its table name.
bool Equipment::isEquipped(const std::optional<std::string>& text) const {
    if (!text) {
        return false;
    }
    for (const auto& item : wornItems()) {
        auto name = item->getIdentifiedName();
        if (name && name->find(*text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Equipment::ItemPtr Equipment::getRandomItem() const {
    auto worn = wornItems();
    if (worn.empty()) {
        return nullptr;
    }
    // With three worn items a roll of 0.5 gives 1.5, cut to index 1. The bound on the next line
    // keeps the index valid even if the roll came out as 1.
    auto index = static_cast<std::size_t>(Random::uniform() * static_cast<double>(worn.size()));
    return worn[std::min(index, worn.size() - 1)];
}

// ---- fitting ----

Equipment::ItemPtr Equipment::setItem(int slot, const ItemPtr& item) {
    // No item means emptying the slot: swapItem then returns what was there. A slot number out of
    // range changes nothing and returns none.
    if (!item) {
        if (isValidSlot(slot)) {
            return swapItem(slot, nullptr);
        }
        handleExertion();
        return nullptr;
    }
    // Picks the pair of hands that the two-hander rules look at. Naming a secondary slot while the
    // primary set is active selects slots 2 and 3, so an item can be fitted into the set that is
    // not in use.
    bool secondSet = secondary || slot == SEC_MH || slot == SEC_OH;
    int m = secondSet ? SEC_MH : PRI_MH;
    int o = secondSet ? SEC_OH : PRI_OH;
    switch (slot) {
    case PRI_MH:
    case SEC_MH:
        return fitMainHand(slot, m, o, item);
    case PRI_OH:
    case SEC_OH:
        return fitOffHand(slot, m, o, item);
    case HELMET:
    case ARMOUR: {
        auto armour = std::dynamic_pointer_cast<Armour>(item);
        // An Armour object can be a helmet or body armour, so the class alone does not decide;
        // each slot also asks for its own kind.
        bool fits = armour && (slot == HELMET ? armour->isHelmet() : armour->isArmour());
        return fits ? swapItem(slot, item) : refuse(item, {});
    }
    case AMULET:
        return dynamic_cast<const Amulet*>(item.get()) ? swapItem(slot, item) : refuse(item, {});
    case RING_1:
    case RING_2:
        return dynamic_cast<const Ring*>(item.get()) ? swapItem(slot, item) : refuse(item, {});
    default:
        return refuse(item, {});
    }
}

Equipment::ItemPtr Equipment::fitMainHand(int slot, int m, int o, const ItemPtr& item) {
    auto weapon = asWeapon(item);
    if (!weapon) {
        return refuse(item, {});
    }
    // A one-hander never conflicts with the other hand, and a two-hander does not when that hand
    // is empty. Everything after this deals with a two-hander meeting an occupied off hand.
    if (!weapon->isTwoHanded() || !equipment[o]) {
        return swapItem(slot, item);
    }
    // Arrows may stay in the off hand behind a ranged two-hander; it is the one pairing in which a
    // two-hander leaves that hand filled.
    bool bowWithArrows = weapon->isRanged() && isArrows(equipment[o]);
    // Both hands are full, and only one displaced item can be returned. A bow taking the main hand
    // with arrows behind it displaces just the old weapon; any other two-hander would displace two
    // items and is refused.
    if (equipment[m]) {
        return bowWithArrows ? swapItem(m, item) : refuse(item, NO_FREE_HANDS);
    }
    if (bowWithArrows) {
        equipment[m] = item;
        post(EquipmentEvent::ITEM_EQUIPPED, m, item, nullptr);
        handleExertion();
        return nullptr;
    }
    ItemPtr offhand = equipment[o];
    // The place is checked before any slot changes, so a refusal leaves the equipment as it was.
    if (isShield(offhand) && !hasFreePlaceFor(offhand, item)) {
        return refuse(item, noFreeSpaceLine(offhand));
    }
    // Both slots are settled before the first event, so a listener that reads the equipment finds
    // the final state. The displaced item is told of first, then the new one, and the caller
    // receives the displaced one to put away.
    equipment[o] = nullptr;
    equipment[m] = item;
    post(EquipmentEvent::ITEM_UNEQUIPPED, o, nullptr, offhand);
    post(EquipmentEvent::ITEM_EQUIPPED, m, item, nullptr);
    handleExertion();
    return offhand;
}

Equipment::ItemPtr Equipment::fitOffHand(int slot, int m, int o, const ItemPtr& item) {
    // A two-hander belongs in the main hand only, whatever the hands hold now.
    if (isTwoHander(item)) {
        return refuse(item, NOT_IN_OFFHAND);
    }
    bool weaponOrShield = asWeapon(item) || isShield(item);
    if (!weaponOrShield && !isArrows(item)) {
        return refuse(item, {});
    }
    // With an empty main hand or a one-hander there, the off hand is simply swapped. Past this
    // point the main hand holds a two-hander.
    if (!isTwoHander(equipment[m])) {
        return swapItem(slot, item);
    }
    if (isArrows(item)) {
        return fitArrowsBehindTwoHander(m, o, item);
    }
    // The two-hander and the off-hand item would both have to go, but only one can be handed back.
    if (equipment[o]) {
        return refuse(item, NO_FREE_HANDS);
    }
    ItemPtr twoHander = equipment[m];
    // A weapon or shield pushes the two-hander out, so the two-hander needs a place in the
    // backpack first. The mirror case is in fitMainHand, where the two-hander comes in and the off
    // hand gives way.
    if (!hasFreePlaceFor(twoHander, item)) {
        return refuse(item, noFreeSpaceLine(twoHander));
    }
    equipment[m] = nullptr;
    equipment[o] = item;
    post(EquipmentEvent::ITEM_UNEQUIPPED, m, nullptr, twoHander);
    post(EquipmentEvent::ITEM_EQUIPPED, o, item, nullptr);
    handleExertion();
    return twoHander;
}

// Called only with a two-hander in slot m, which is why the weapon cast is used without a test. A
// ranged one stays and at most the old off-hand item is displaced; any other must leave the main
// hand and needs a place first.
Equipment::ItemPtr Equipment::fitArrowsBehindTwoHander(int m, int o, const ItemPtr& item) {
    ItemPtr twoHander = equipment[m];
    bool ranged = asWeapon(twoHander)->isRanged();
    if (!ranged && !hasFreePlaceFor(twoHander, item)) {
        return refuse(item, noFreeSpaceLine(twoHander));
    }
    // The slot that gives up its item. For the primary set, a bow in slot 0 gives 1, so old arrows
    // come back; a two-handed sword gives 0, so the sword comes back.
    int leftSlot = ranged ? o : m;
    ItemPtr displaced = equipment[leftSlot];
    equipment[leftSlot] = nullptr;
    equipment[o] = item;
    if (displaced) {
        post(EquipmentEvent::ITEM_UNEQUIPPED, leftSlot, nullptr, displaced);
    }
    post(EquipmentEvent::ITEM_EQUIPPED, o, item, nullptr);
    handleExertion();
    return displaced;
}

// Applies no fitting rule; callers must have tested the slot number and the item. One event is
// posted for the change, or none when the slot was empty and stays so, and the old item goes back
// to the caller.
Equipment::ItemPtr Equipment::swapItem(int slot, const ItemPtr& item) {
    ItemPtr old = equipment[slot];
    equipment[slot] = item;
    if (old && item) {
        post(EquipmentEvent::ITEMS_SWAPPED, slot, item, old);
    } else if (old) {
        post(EquipmentEvent::ITEM_UNEQUIPPED, slot, nullptr, old);
    } else if (item) {
        post(EquipmentEvent::ITEM_EQUIPPED, slot, item, nullptr);
    }
    handleExertion();
    return old;
}

// Without a line the refusal is silent for everyone, as when a helmet is offered to a ring slot.
// With a line, the hero gets the text, if there is a combat log, and the sound in any case.
Equipment::ItemPtr Equipment::refuse(const ItemPtr& item, const std::string& line) {
    if (line.empty()) {
        handleExertion();
        return item;
    }
    // Creatures built from the lists are fitted too; only the hero's refusals are the player's
    // business.
    if (isHero()) {
        if (Singletons::combatLog) {
            Singletons::combatLog->println(line);
        }
        SoundDefines::playCantUseSound();
    }
    return item;
}

std::string Equipment::noFreeSpaceLine(const ItemPtr& item) const {
    std::string name = item->getName().value_or("null");
    for (auto& c : name) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "You don't have enough free space to unequip your " + name + ".";
}

// A creature without a backpack has no free place, so whatever depends on this check is refused
// for it. Nothing is moved here; the answer only decides whether the swap may go on.
bool Equipment::hasFreePlaceFor(const ItemPtr& displaced, const ItemPtr& incoming) const {
    auto backpack = creature.getItemArray();
    return backpack && backpack->getVacantLocationIgnoringItem(displaced, incoming).has_value();
}

// Returns the item without putting it anywhere, so the caller must keep it or it is lost from the
// creature. An empty slot posts no event.
Equipment::ItemPtr Equipment::removeItem(int slot) {
    if (!isValidSlot(slot)) {
        return nullptr;
    }
    ItemPtr old = equipment[slot];
    equipment[slot] = nullptr;
    if (old) {
        post(EquipmentEvent::ITEM_UNEQUIPPED, slot, nullptr, old);
    }
    handleExertion();
    return old;
}

bool Equipment::removeItem(const ItemPtr& item) {
    if (!item) {
        return false;
    }
    // Searches both weapon sets and stops at the first slot that holds this very object.
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (equipment[slot] == item) {
            removeItem(slot);
            return true;
        }
    }
    return false;
}

void Equipment::setPrimaryWeaponSet() {
    secondary = false;
    // A change of set names no slot and no items, hence -1 and the nulls. As a swap event it still
    // sets off the reward checks, since other hands now count as worn.
    post(EquipmentEvent::ITEMS_SWAPPED, -1, nullptr, nullptr);
    handleExertion();
}

void Equipment::setSecondaryWeaponSet() {
    secondary = true;
    post(EquipmentEvent::ITEMS_SWAPPED, -1, nullptr, nullptr);
    handleExertion();
}

void Equipment::toggleWeaponSet() {
    secondary = !secondary;
    post(EquipmentEvent::ITEMS_SWAPPED, -1, nullptr, nullptr);
    handleExertion();
}

// Trades the hands of the active set. Each hand must hold a weapon or nothing; with a shield or
// arrows in either, nothing happens and no event is posted.
void Equipment::swapWeapons() {
    int m = mainSlot();
    int o = offSlot();
    auto isHandWeapon = [](const ItemPtr& item) { return !item || asWeapon(item); };
    if (!isHandWeapon(equipment[m]) || !isHandWeapon(equipment[o])) {
        return;
    }
    // The same items stay worn, so the bonuses do not change and the vitals need no adjusting. The
    // same holds for swapRings.
    std::swap(equipment[m], equipment[o]);
    post(EquipmentEvent::WEAPONS_SWAPPED, -1, equipment[m], equipment[o]);
}

void Equipment::swapRings() {
    std::swap(equipment[RING_1], equipment[RING_2]);
    post(EquipmentEvent::RINGS_SWAPPED, -1, equipment[RING_1], equipment[RING_2]);
}

void Equipment::setAllItemsStatic() {
    for (const auto& item : equipment) {
        if (item) {
            item->setStatic(true);
        }
    }
}

// Must follow each change to what is worn: losing a piece that raised a maximum can leave the
// current value above it.
void Equipment::handleExertion() {
    creature.keepVitalsWithinMaximum();
}

// ---- events ----

void Equipment::post(int id, int slot, const ItemPtr& equipped, const ItemPtr& unequipped) {
    processEquipmentEvent(EquipmentEvent(id, slot, equipped, unequipped, this));
}

void Equipment::addEquipmentListener(EquipmentListener* listener) {
    if (!listener) {
        return;
    }
    // Keeps each listener in the list once, so one event is not told to it twice and a single
    // removal is enough.
    for (auto* known : equipmentListeners) {
        if (known == listener) {
            return;
        }
    }
    equipmentListeners.push_back(listener);
}

void Equipment::removeEquipmentListener(EquipmentListener* listener) {
    if (!listener) {
        return;
    }
    std::erase(equipmentListeners, listener);
}

void Equipment::processEquipmentEvent(const EquipmentEvent& event) {
    // A listener may unregister itself while it is told.
    auto listeners = equipmentListeners;
    for (auto* listener : listeners) {
        listener->handleEquipmentEvent(event);
    }
    // Taking something off, or trading hands or rings, does not run the reward checks.
    bool rewardsCount = event.getID() == EquipmentEvent::ITEM_EQUIPPED ||
                        event.getID() == EquipmentEvent::ITEMS_SWAPPED;
    if (!rewardsCount || !isHero()) {
        return;
    }
    checkSilverSpoonHeritage();
    // The challenge mark is cleared by the first equip or swap that leaves the amulet or a ring
    // missing or not cursed. It is never set here.
    if (!checkAgainstTheOddsChallenge()) {
        Singletons::player->setChallenge(AGAINST_THE_ODDS, false);
    }
}

std::string EquipmentEvent::toString() const {
    // Looked up by event id, so the order must match the id constants. An id outside the table is
    // printed as its number.
    static const char* const ids[] = {"UNKNOWN_EVENT", "ITEM_EQUIPPED",   "ITEM_UNEQUIPPED",
                                      "ITEMS_SWAPPED", "WEAPONS_SWAPPED", "RINGS_SWAPPED"};
    auto text = [](const std::shared_ptr<Item>& item) {
        return item ? item->toString().value_or("null") : std::string("null");
    };
    std::string idName = id_ >= 0 && id_ <= RINGS_SWAPPED ? ids[id_] : std::to_string(id_);
    return "EquipmentEvent (id=" + idName + ", slot=" + std::to_string(slot_) +
           ", equipped=" + text(equipped_) + ", unequipped=" + text(unequipped_) +
           ", source=Equipment)\n";
}

// ---- sums ----

namespace {

template <typename Getter>
int sum(const std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Armour>& shirt,
        Getter getter) {
    int total = 0;
    for (const auto& item : items) {
        if (const auto* bonus = enchantable(item)) {
            total += getter(*bonus);
        }
    }
    if (shirt) {
        total += getter(static_cast<const Enchantable&>(*shirt));
    }
    return total;
}

} // namespace

// Defines one summing getter per line below. The Equipment method and the Enchantable method it
// adds up must share a name, as the macro uses it for both.
#define QUARN_EQUIPMENT_SUM(NAME)                                                                  \
    int Equipment::NAME() const {                                                                  \
        return sum(wornItems(), standInShirt(), [](const Enchantable& e) { return e.NAME(); });    \
    }
QUARN_EQUIPMENT_SUM(getStrength)
QUARN_EQUIPMENT_SUM(getAgility)
QUARN_EQUIPMENT_SUM(getStamina)
QUARN_EQUIPMENT_SUM(getCharisma)
QUARN_EQUIPMENT_SUM(getHealthMultiplier)
QUARN_EQUIPMENT_SUM(getEnergyModifier)
QUARN_EQUIPMENT_SUM(getLuckModifier)
QUARN_EQUIPMENT_SUM(getLightRadius)
QUARN_EQUIPMENT_SUM(getSearchRadius)
#undef QUARN_EQUIPMENT_SUM

// The shirt answers only for the body.
#define QUARN_EQUIPMENT_RESISTANCE(NAME)                                                           \
    int Equipment::NAME(bool head) const {                                                         \
        return sum(wornItems(), head ? nullptr : standInShirt(),                                   \
                   [head](const Enchantable& e) { return e.NAME(head); });                         \
    }
QUARN_EQUIPMENT_RESISTANCE(getPhysicalResistance)
QUARN_EQUIPMENT_RESISTANCE(getDiseaseResistance)
QUARN_EQUIPMENT_RESISTANCE(getPoisonResistance)
QUARN_EQUIPMENT_RESISTANCE(getFireResistance)
QUARN_EQUIPMENT_RESISTANCE(getFrostResistance)
QUARN_EQUIPMENT_RESISTANCE(getShockResistance)
#undef QUARN_EQUIPMENT_RESISTANCE

int Equipment::getWeightModifier() const {
    // Reads the body-armour slot alone; the shirt that stands in for the sums has no say here.
    auto armour = std::dynamic_pointer_cast<Armour>(equipment[ARMOUR]);
    return armour ? armour->getWeightModifier() : 0;
}

int Equipment::countCurses(bool identifiedOnly) const {
    int count = 0;
    for (const auto& item : wornItems()) {
        if (item->isCursed() && (!identifiedOnly || item->isIdentified())) {
            ++count;
        }
    }
    return count;
}

int Equipment::getCriticalFailureModifier() const {
    // Each point of luck cancels one curse, identified or not. Three cursed items and 1 luck give
    // 2; one cursed item and 2 luck give 0, not a negative number.
    return std::max(0, countCurses(false) - getLuckModifier());
}

int Equipment::getCriticalSuccessModifier() const {
    // Luck counts up to 5 here; 7 luck still gives 5.
    return std::min(getLuckModifier(), 5);
}

// Counts items, not bits: an item that has several of the asked bits adds 1. Without armour both
// active hands are counted; with it, the shield, slots 4 to 8 and the shirt. A shield therefore
// appears in both counts.
int Equipment::countEnchants(int bits, bool armour) const {
    auto shares = [bits](const ItemPtr& item) {
        const auto* e = enchantable(item);
        return e && (e->getEnchant() & bits) != 0;
    };
    int count = 0;
    if (!armour) {
        count += shares(equipment[mainSlot()]) ? 1 : 0;
        count += shares(equipment[offSlot()]) ? 1 : 0;
        return count;
    }
    if (isShield(equipment[offSlot()]) && shares(equipment[offSlot()])) {
        ++count;
    }
    for (int slot = HELMET; slot <= RING_2; ++slot) {
        count += shares(equipment[slot]) ? 1 : 0;
    }
    if (auto shirt = standInShirt(); shirt && (shirt->getEnchant() & bits) != 0) {
        ++count;
    }
    return count;
}

// ---- combat limits ----

int Equipment::getMinBlockModifier() const {
    // A shield decides alone. Without one, a large main-hand weapon gives 1 to a creature that
    // knows SWEEPING_BLOW.
    if (auto shield = std::dynamic_pointer_cast<Shield>(equipment[offSlot()])) {
        return shield->getMinBlockModifier();
    }
    auto main = asWeapon(equipment[mainSlot()]);
    return main && main->isLarge() && creature.isTalentKnown(Talents::SWEEPING_BLOW) ? 1 : 0;
}

int Equipment::getMaxBlockModifier() const {
    int limit = 0;
    if (auto shield = std::dynamic_pointer_cast<Shield>(equipment[offSlot()])) {
        limit = shield->getMaxBlockModifier();
    } else {
        auto main = asWeapon(equipment[mainSlot()]);
        limit = main && main->isLarge() && creature.isTalentKnown(Talents::SWEEPING_BLOW) ? 1 : 0;
    }
    // The ring is added whether or not there is anything to block with, so a plain ring of evasion
    // alone gives 1.
    return limit + getRingOfEvasionModifier();
}

int Equipment::getMaxDodgeModifier() const {
    // Starts at 5, and the stricter of helmet and body armour wins. The ring is added after the
    // cap: a helmet limit of 3, an armour limit of 4 and a blessed ring of evasion give 3 + 2 = 5.
    int limit = 5;
    for (int slot : {HELMET, ARMOUR}) {
        if (auto armour = std::dynamic_pointer_cast<Armour>(equipment[slot])) {
            limit = std::min(limit, armour->getMaxDodgeModifier());
        }
    }
    return limit + getRingOfEvasionModifier();
}

int Equipment::getMaxCastModifier() const {
    // Found like the dodge limit, but no ring raises it, so the result is never above 5.
    int limit = 5;
    for (int slot : {HELMET, ARMOUR}) {
        if (auto armour = std::dynamic_pointer_cast<Armour>(equipment[slot])) {
            limit = std::min(limit, armour->getMaxCastModifier());
        }
    }
    return limit;
}

int Equipment::getMaxParryModifier() const {
    auto main = asWeapon(equipment[mainSlot()]);
    const auto& off = equipment[offSlot()];
    auto offWeapon = asWeapon(off);
    int limit = 0;
    // The first case that fits decides: a small off-hand weapon, then a medium main-hand weapon
    // with the off hand empty, then a large one with the talent. A medium weapon beside a shield
    // therefore adds nothing.
    if (offWeapon && offWeapon->isSmall()) {
        limit = offWeapon->getMaxParryModifier();
    } else if (main && main->isMedium() && !off) {
        limit = main->getMaxParryModifier();
    } else if (main && main->isLarge() && creature.isTalentKnown(Talents::SWEEPING_BLOW)) {
        limit = 1;
    }
    // Deflection takes the place of evasion rather than adding to it, so with both rings worn only
    // deflection raises the parry limit.
    if (isEquipped(Rings::getName(Rings::DEFLECTION))) {
        return limit + getRingOfDeflectionModifier();
    }
    return limit + getRingOfEvasionModifier();
}

// Gives 2 for a blessed ring and 1 for any other, cursed ones included. The search stops at the
// first match, so two rings with the same effect do not add up.
int Equipment::ringModifier(int ringBit) const {
    for (int slot : {RING_1, RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment[slot]);
        if (ring && (ring->getEffect() & ringBit) != 0) {
            return ring->isBlessed() ? 2 : 1;
        }
    }
    return 0;
}

int Equipment::getRingOfEvasionModifier() const {
    return ringModifier(Rings::EVASION);
}

int Equipment::getRingOfDeflectionModifier() const {
    return ringModifier(Rings::DEFLECTION);
}

// ---- immunities ----

bool Equipment::isRingWorn(int ringBit) const {
    return isEquipped(Rings::getName(ringBit));
}

bool Equipment::isAmuletWorn(int amuletBit) const {
    return isEquipped(Amulets::getName(amuletBit));
}

// Enchants on weapons do not count towards immunities, but those on a shield or the hero's shirt
// do.
bool Equipment::hasArmourEnchant(int enchantBit) const {
    return countEnchants(enchantBit, true) > 0;
}

// In these tests any one source is enough, and a second one adds nothing. Ring and amulet are
// matched by name, enchants by their bit.
bool Equipment::isImmuneToFire() const {
    return isRingWorn(Rings::ELEMENTS) || isAmuletWorn(Amulets::FIRE_WARD);
}
bool Equipment::isImmuneToFrost() const {
    return isRingWorn(Rings::ELEMENTS) || isAmuletWorn(Amulets::FROST_WARD);
}
bool Equipment::isImmuneToShock() const {
    return isRingWorn(Rings::ELEMENTS) || isAmuletWorn(Amulets::SHOCK_WARD);
}
bool Equipment::isImmuneToCurse() const {
    return isRingWorn(Rings::IMMUNITY) || hasArmourEnchant(Enchants::SIGIL_OF_CURSE);
}
bool Equipment::isImmuneToPoison() const {
    return isRingWorn(Rings::IMMUNITY);
}
bool Equipment::isImmuneToDisease() const {
    return isRingWorn(Rings::IMMUNITY);
}
bool Equipment::isImmuneToBlind() const {
    return isRingWorn(Rings::CLARITY) || hasArmourEnchant(Enchants::SEAL_OF_BLINDING);
}
bool Equipment::isImmuneToCharm() const {
    return isRingWorn(Rings::CONTROL) || hasArmourEnchant(Enchants::SEAL_OF_CHARMING);
}
bool Equipment::isImmuneToConfusion() const {
    return isRingWorn(Rings::CONTROL) || hasArmourEnchant(Enchants::SEAL_OF_CONFUSION);
}
bool Equipment::isImmuneToDeafen() const {
    return isRingWorn(Rings::CLARITY) || hasArmourEnchant(Enchants::SEAL_OF_DEAFENING);
}
bool Equipment::isImmuneToEnergyDrain() const {
    return isRingWorn(Rings::RESILIENCE) || hasArmourEnchant(Enchants::SEAL_OF_DRAINING);
}
bool Equipment::isImmuneToFear() const {
    return isRingWorn(Rings::FORTITUDE) || hasArmourEnchant(Enchants::SYMBOL_OF_FEAR);
}
bool Equipment::isImmuneToHealthDrain() const {
    return isRingWorn(Rings::RESILIENCE) || hasArmourEnchant(Enchants::SEAL_OF_LEECHING);
}
bool Equipment::isImmuneToInstantDeath() const {
    return isRingWorn(Rings::RESILIENCE) || hasArmourEnchant(Enchants::SYMBOL_OF_DEATH);
}
bool Equipment::isImmuneToKnockBack() const {
    return isRingWorn(Rings::FREEDOM) || hasArmourEnchant(Enchants::SEAL_OF_KNOCKING);
}
bool Equipment::isImmuneToParalysis() const {
    return isRingWorn(Rings::CONTROL) || hasArmourEnchant(Enchants::SEAL_OF_PARALYSIS);
}
bool Equipment::isImmuneToPolymorph() const {
    return isRingWorn(Rings::FREEDOM) || hasArmourEnchant(Enchants::SEAL_OF_MORPHING);
}
bool Equipment::isImmuneToSilence() const {
    return isRingWorn(Rings::CLARITY) || hasArmourEnchant(Enchants::SEAL_OF_SILENCING);
}
bool Equipment::isImmuneToSleep() const {
    return isRingWorn(Rings::FORTITUDE) || hasArmourEnchant(Enchants::SEAL_OF_SLEEPING);
}
bool Equipment::isImmuneToSlow() const {
    return isRingWorn(Rings::FREEDOM) || isAmuletWorn(Amulets::FREE_ACTION) ||
           hasArmourEnchant(Enchants::SEAL_OF_SLOWING);
}
bool Equipment::isImmuneToStun() const {
    return isAmuletWorn(Amulets::PROTECTION);
}
bool Equipment::isEthereal() const {
    return isAmuletWorn(Amulets::GHOST_FORM);
}
bool Equipment::isVulnerableToFire() const {
    return isRingWorn(Rings::REGENERATION);
}

bool Equipment::isInvisible() const {
    // While this challenge is on, the ring gives no invisibility at all. Without a key
    // configuration the test is passed over.
    if (Singletons::keyConfig &&
        Singletons::keyConfig->getChallenge(RewardDefines::NO_MORE_PRECIOUS)) {
        return false;
    }
    // Either hand will do: a plain ring on the first hand does not hide the marked one on
    // the second.
    for (int slot : {RING_1, RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(equipment[slot]);
        if (ring && ring->isRingOfOrlun()) {
            return true;
        }
    }
    return false;
}

// ---- rewards ----

void Equipment::checkSilverSpoonHeritage() const {
    auto profile = Singletons::keyConfig;
    if (!profile || profile->getHeritage(RewardDefines::THE_SILVER_SPOON)) {
        return;
    }
    // All seven worn slots must hold an item with a non-zero enchant word. An empty slot fails the
    // test, so a two-hander with a bare off hand does not qualify, and the shirt does not stand in
    // for body armour.
    for (int slot : {mainSlot(), offSlot(), 4, 5, 6, 7, 8}) {
        const auto* e = enchantable(equipment[slot]);
        if (!e || e->getEnchant() == 0) {
            return;
        }
    }
    profile->setHeritage(RewardDefines::THE_SILVER_SPOON, true);
}

bool Equipment::checkAgainstTheOddsChallenge() const {
    for (int slot : {AMULET, RING_1, RING_2}) {
        if (!equipment[slot] || !equipment[slot]->isCursed()) {
            return false;
        }
    }
    return true;
}

// ---- element ----

std::shared_ptr<XMLTree> Equipment::toXMLTree() const {
    auto root = XMLNode::create("equipment");
    root->addAttribute("secondary", secondary ? "true" : "false");
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (!equipment[slot]) {
            continue;
        }
        // The slot name goes on a copy, so the node that the item handed out is not marked with
        // it.
        auto child = XMLNode::copy(equipment[slot]->toXMLTree()->getRoot());
        child->addAttribute("slot", NAMES[slot]);
        root->addChild(child);
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

void Equipment::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    // Without the attribute the active set stays as it was. Slots that no child names keep their
    // items as well.
    if (node->getAttribute("secondary")) {
        secondary = node->getBooleanAttribute("secondary");
    }
    for (const auto& child : node->children()) {
        auto slotName = child->getAttribute("slot");
        // A child with no slot name, or one not in NAMES, is passed over. If two children name the
        // same slot, the later one replaces the earlier.
        for (int slot = 0; slotName && slot < SLOTS; ++slot) {
            if (*slotName == NAMES[slot]) {
                equipment[slot] = Item::createSubClass(child);
                break;
            }
        }
    }
}

} // namespace quarn
