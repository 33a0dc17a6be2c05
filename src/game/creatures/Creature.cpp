/*
 * Keeps a creature's basic state and tells its listeners when that state changes. Setters lock the
 * creature, store the new value and then, where others show it, call notify, which walks the
 * listeners while the lock is still held. Worn items and status effects live in Equipment and
 * Effects objects tied to the creature; equipment changes return through handleEquipmentEvent, and
 * the condition tests ask both. Copying builds new containers bound to the new creature. Work that
 * reaches a second creature is put off through afterOwnLock, so that two creature locks are not
 * nested.
 */
#include "creatures/Creature.h"

#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "logic/Target.h"
#include "util/Identifier.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace quarn {

namespace {

// An ability of 7 gives a modifier of 0, since abilityModifier subtracts 7.
constexpr int BASE_ABILITY = 7;

constexpr int INVENTORY_WIDTH = 7;
constexpr int INVENTORY_HEIGHT = 7;

// Subtracting 1 flips the lowest set bit and those below it, so a single bit leaves nothing in
// common: 8 & 7 is 0, but 12 & 11 is 8. Zero and negative masks fail the first test.
bool isSingleBit(int mask) {
    return mask > 0 && (mask & (mask - 1)) == 0;
}

// Getters index the array by the ability constants, so the entries must stand in the order of
// those constants.
std::array<Ability, Ability::ABILITIES> averageAbilities() {
    return {Ability(Ability::STRENGTH, BASE_ABILITY), Ability(Ability::AGILITY, BASE_ABILITY),
            Ability(Ability::STAMINA, BASE_ABILITY), Ability(Ability::CHARISMA, BASE_ABILITY)};
}

std::array<Resistance, Resistance::RESISTANCES> noResistances() {
    return {Resistance(Resistance::PHYSICAL, 0), Resistance(Resistance::DISEASE, 0),
            Resistance(Resistance::POISON, 0),   Resistance(Resistance::FIRE, 0),
            Resistance(Resistance::FROST, 0),    Resistance(Resistance::SHOCK, 0)};
}

// A new grid of the same size holding a copy of every item where the original lies.
std::shared_ptr<ItemArray> copyOf(const std::shared_ptr<ItemArray>& grid) {
    // None must stay none: merchandise that is absent is what marks a creature as no merchant.
    if (!grid) {
        return nullptr;
    }
    auto copy = std::make_shared<ItemArray>(grid->getWidth(), grid->getHeight(),
                                            grid->isUsingTempLocations());
    for (int i = 0; i < grid->getItemCount(); ++i) {
        if (auto item = grid->getItem(i)) {
            // Each item is duplicated, so that using or changing it in one creature's pack leaves
            // the other's alone.
            copy->addItem(item->duplicate(), false);
        }
    }
    return copy;
}

} // namespace

Creature::Creature() : Creature(std::nullopt) {}

// Equipment and Effects receive this creature while it is still being built. The vitals are set
// last because the maxima may draw on abilities, gear and effects, and getMaxHealth resolves to
// Creature's own version here; a kind with another maximum must refill in its own constructor.
Creature::Creature(const std::optional<std::string>& kind)
    : identifier(Identifier::createUniqueID()), abilities(averageAbilities()),
      resistances(noResistances()),
      itemArray(std::make_shared<ItemArray>(INVENTORY_WIDTH, INVENTORY_HEIGHT)),
      equipment(std::make_shared<Equipment>(*this)), effects(std::make_shared<Effects>(*this)) {
    // From here on gear changes come back as handleEquipmentEvent calls.
    equipment->addEquipmentListener(this);
    setType(kind);
    health = getMaxHealth();
    energy = getMaxEnergy();
}

// Gear, effects, pack, stock, target and dialogue are built anew for the copy, while the area is
// shared. The picture is not taken over, hence the redraw mark. Friend and enemy ids come along as
// they are, but the creatures they name still list only the original's id, not the fresh one.
Creature::Creature(const Creature& other)
    : std::enable_shared_from_this<Creature>(), x(other.x), y(other.y),
      identifier(Identifier::createUniqueID()), type(other.type), health(other.health),
      energy(other.energy), hunger(other.hunger), thirst(other.thirst),
      properties(other.properties), attributes(other.attributes), abilities(other.abilities),
      resistances(other.resistances), experience(other.experience), knownSpells(other.knownSpells),
      knownTalents(other.knownTalents), itemArray(copyOf(other.itemArray)),
      merchandise(copyOf(other.merchandise)),
      target(other.target ? std::make_shared<Target>(*other.target) : nullptr),
      lightRadius(other.lightRadius), baseColor(other.baseColor), hairStyle(other.hairStyle),
      hairColor(other.hairColor), cloakColor(other.cloakColor), redraw(true), area(other.area),
      name(other.name), equipment(std::make_shared<Equipment>(*other.equipment, *this)),
      effects(std::make_shared<Effects>(*other.effects, *this)), friends(other.friends),
      enemies(other.enemies),
      dialogue(other.dialogue ? std::make_shared<Dialogue>(*other.dialogue) : nullptr),
      moveSound(other.moveSound), tilesetPath(other.tilesetPath) {
    // The channeler is one of the original's own items, so the copy channels nothing.
    equipment->addEquipmentListener(this);
}

Creature::~Creature() = default;

// A kind with its own class has to override this, as Boss does, or the result would be a plain
// Creature.
std::shared_ptr<Creature> Creature::duplicate() const {
    return std::make_shared<Creature>(*this);
}

bool Creature::isAt(int column, int row, int radius) const {
    if (radius < 0) {
        return false;
    }
    // The difference is taken in 64 bits, so far apart coordinates cannot overflow. Both axes are
    // tested separately, which makes a square: radius 1 covers nine cells, corners included.
    auto near = [radius](int a, int b) { return std::abs(std::int64_t(a) - b) <= radius; };
    return near(x, column) && near(y, row);
}

void Creature::setX(int column) {
    CreatureLock guard(mutex);
    x = column;
}

void Creature::setY(int row) {
    CreatureLock guard(mutex);
    y = row;
}

// Both coordinates are stored before the one notice, so listeners see the finished move. setX and
// setY send no notice.
void Creature::setLocation(int column, int row) {
    CreatureLock guard(mutex);
    x = column;
    y = row;
    notify(CreatureEvent::LOCATION_CHANGED, 0);
}

void Creature::setArea(const std::shared_ptr<Area>& level) {
    CreatureLock guard(mutex);
    // Held weakly: the creature does not keep its level alive, and getArea returns none once the
    // level is gone.
    area = level;
}

// The captured owner keeps the creature alive until the delayed work has run. Without a shared
// owner, as on the stack or during construction, the work runs before this returns.
void Creature::afterOwnLock(std::function<void(Creature&)> work) {
    auto self = weak_from_this().lock();
    if (!self) {
        work(*this);
        return;
    }
    CreatureLock::later([self, work = std::move(work)] { work(*self); });
}

bool Creature::isSubClass(const std::optional<std::string>& word) {
    return word && std::any_of(std::begin(SUB_CLASS_NAMES), std::end(SUB_CLASS_NAMES),
                               [&word](const char* kind) { return *word == kind; });
}

// Only the name is lowered, so a word with a capital letter never matches: "Rat" is not found in
// "giant rat". An empty word matches every stored name.
bool Creature::isInstanceOf(const std::optional<std::string>& word) const {
    if (!name || !word) {
        return false;
    }
    std::string lower = *name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(*word) != std::string::npos;
}

void Creature::setType(const std::optional<std::string>& kind) {
    if (!kind || *kind == "null") {
        return;
    }
    CreatureLock guard(mutex);
    type = *kind;
}

// ---- abilities and resistances

const Ability& Creature::getAbility(int index) const {
    // An index outside the range reads the first or last ability. setAbility has no such clamp, so
    // its callers must pass a valid constant.
    return abilities[std::size_t(std::clamp(index, 0, Ability::ABILITIES - 1))];
}

const Resistance& Creature::getResistance(int index) const {
    return resistances[std::size_t(std::clamp(index, 0, Resistance::RESISTANCES - 1))];
}

// Expects the caller to hold the lock. The old value is read before the store, since the notice
// has to carry it.
void Creature::setAbility(int index, int value, int eventId) {
    Ability& ability = abilities[std::size_t(index)];
    const int old = ability.getValue();
    ability.setValue(value);
    notify(eventId, old);
}

// Each notice goes out right after its own store, so a listener told of strength still reads the
// old agility, stamina and charisma.
void Creature::setAbilities(int strength, int agility, int stamina, int charisma) {
    CreatureLock guard(mutex);
    setAbility(Ability::STRENGTH, strength, CreatureEvent::STRENGTH_MODIFIED);
    setAbility(Ability::AGILITY, agility, CreatureEvent::AGILITY_MODIFIED);
    setAbility(Ability::STAMINA, stamina, CreatureEvent::STAMINA_MODIFIED);
    setAbility(Ability::CHARISMA, charisma, CreatureEvent::CHARISMA_MODIFIED);
    // Stamina moves the maximum health; the gauges re-read it.
    notify(CreatureEvent::HEALTH_MODIFIED, health);
}

void Creature::setStrength(int value) {
    CreatureLock guard(mutex);
    setAbility(Ability::STRENGTH, value, CreatureEvent::STRENGTH_MODIFIED);
}

void Creature::setAgility(int value) {
    CreatureLock guard(mutex);
    setAbility(Ability::AGILITY, value, CreatureEvent::AGILITY_MODIFIED);
}

void Creature::setStamina(int value) {
    CreatureLock guard(mutex);
    setAbility(Ability::STAMINA, value, CreatureEvent::STAMINA_MODIFIED);
    notify(CreatureEvent::HEALTH_MODIFIED, health);
}

void Creature::setCharisma(int value) {
    CreatureLock guard(mutex);
    setAbility(Ability::CHARISMA, value, CreatureEvent::CHARISMA_MODIFIED);
}

int Creature::baseResistance(int index) const {
    return resistances[std::size_t(index)].getValue();
}

void Creature::setResistance(int index, int value) {
    CreatureLock guard(mutex);
    Resistance& resistance = resistances[std::size_t(index)];
    const int old = resistance.getValue();
    resistance.setValue(value);
    // The event is found by adding the index, so the six resistance events must be numbered
    // consecutively, in the order of the resistance constants.
    notify(CreatureEvent::PHYSICAL_MODIFIED + index, old);
}

void Creature::setResistances(int physical, int disease, int poison, int fire, int frost,
                              int shock) {
    // Held over all six changes, so no other thread's setter comes between them; the nested lock
    // in setResistance works because the mutex is re-entrant.
    CreatureLock guard(mutex);
    // Matched to the resistances by position, so this list must follow the order of the constants.
    const int values[Resistance::RESISTANCES] = {physical, disease, poison, fire, frost, shock};
    for (int index = 0; index < Resistance::RESISTANCES; ++index) {
        setResistance(index, values[index]);
    }
}

// ---- bit sets

void Creature::setProperties(int bits) {
    CreatureLock guard(mutex);
    properties = bits;
}

void Creature::setAttributes(int bits) {
    CreatureLock guard(mutex);
    attributes = bits;
}

// Takes the bit's value, not its index. LARGE is index 4 and needs 16; passing 4 itself would be
// accepted and change SMALL, while 5, being two bits, is ignored.
void Creature::setProperty(int mask, bool on) {
    if (!isSingleBit(mask)) {
        return;
    }
    CreatureLock guard(mutex);
    properties = on ? (properties | mask) : (properties & ~mask);
}

void Creature::setAttribute(int mask, bool on) {
    if (!isSingleBit(mask)) {
        return;
    }
    CreatureLock guard(mutex);
    attributes = on ? (attributes | mask) : (attributes & ~mask);
}

void Creature::setFemale(bool on) {
    CreatureLock guard(mutex);
    setPropertyBit(FEMALE, on);
    redraw = true;
}

// ---- status effects

void Creature::addStatusEffect(int kind) {
    effects->addEffect(kind, -1, 0, std::nullopt);
}

// Effects can hold several entries of one kind, hence the loop. If the entry just removed is found
// again, the removal did not take, and going on would never end.
void Creature::removeStatusEffect(int kind) {
    while (auto found = effects->findEffect(kind)) {
        effects->removeEffect(found);
        if (effects->findEffect(kind) == found) {
            return;
        }
    }
}

bool Creature::isAffectedBy(int kind) const {
    return effects->findEffect(kind) != nullptr;
}

// Both ends count, so isCursed with 14 and 23 includes those two kinds. Empty entries are skipped.
bool Creature::anyEffectIn(int first, int last) const {
    for (int i = 0; i < effects->getEffectCount(); ++i) {
        auto entry = effects->getEffect(i);
        if (entry && entry->getType() >= first && entry->getType() <= last) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Item> Creature::getEquippedItem(int slot) const {
    return equipment->getItem(slot);
}

bool Creature::isEquipped(const std::shared_ptr<Item>& item) const {
    return equipment->isEquipped(item);
}

bool Creature::isEquipped(const std::optional<std::string>& text) const {
    return equipment->isEquipped(text);
}

std::shared_ptr<Item> Creature::setEquippedItem(int slot, const std::shared_ptr<Item>& item) {
    CreatureLock guard(mutex);
    // The slot's change is reported to handleEquipmentEvent, which locks again on this thread; the
    // mark below is set whether or not the item went in.
    auto out = equipment->setItem(slot, item);
    redraw = true;
    return out;
}

bool Creature::removeItem(const std::shared_ptr<Item>& item) {
    if (!item) {
        return false;
    }
    CreatureLock guard(mutex);
    // The pack is tried first, so an item is taken off the body only when the pack does not give
    // it up.
    if (itemArray && itemArray->removeItem(item)) {
        return true;
    }
    return equipment->removeItem(item);
}

void Creature::setAllItemsStatic() {
    CreatureLock guard(mutex);
    equipment->setAllItemsStatic();
    if (itemArray) {
        itemArray->setAllItemsStatic();
    }
}

void Creature::handleEquipmentEvent(const EquipmentEvent& event) {
    CreatureLock guard(mutex);
    redraw = true;
    const int id = event.getID();
    // Relies on the ids of all changes of worn items lying between these two. Events outside that
    // span still mark the sprite but are not passed on.
    if (id >= EquipmentEvent::ITEM_EQUIPPED && id <= EquipmentEvent::RINGS_SWAPPED) {
        notify(CreatureEvent::EQUIPMENT_CHANGED, 0);
    }
}

bool Creature::isAfraid() const {
    return isAffectedBy(Effects::AFRAID);
}
bool Creature::isAsleep() const {
    return isAffectedBy(Effects::ASLEEP);
}
bool Creature::isBlinded() const {
    return isAffectedBy(Effects::BLINDED);
}
bool Creature::isCharmed() const {
    return isAffectedBy(Effects::CHARMED) || isAffectedBy(Effects::ENSLAVE_DAEMON);
}
bool Creature::isConfused() const {
    return isAffectedBy(Effects::CONFUSED);
}
bool Creature::isDeafened() const {
    return isAffectedBy(Effects::DEAFENED);
}
bool Creature::isEnergised() const {
    return isAffectedBy(Effects::ENERGISED);
}
bool Creature::isEnvious() const {
    return isAffectedBy(Effects::ENVIOUS);
}
bool Creature::isFrenzied() const {
    return isAffectedBy(Effects::FRENZIED);
}
bool Creature::isGreedy() const {
    return isAffectedBy(Effects::GREEDY);
}
bool Creature::isHastened() const {
    return isAffectedBy(Effects::HASTENED);
}
bool Creature::isInsightful() const {
    return isAffectedBy(Effects::INSIGHTFUL);
}
bool Creature::isEthereal() const {
    return hasAttribute(ETHEREAL) || equipment->isEthereal();
}
// Worn gear counts here as well as the effect and the HIDDEN bit, so clearing one of the three
// need not make the creature visible.
bool Creature::isInvisible() const {
    return isAffectedBy(Effects::INVISIBLE) || equipment->isInvisible() || isHidden();
}
bool Creature::isLevitated() const {
    return isAffectedBy(Effects::LEVITATED);
}
bool Creature::isLustful() const {
    return isAffectedBy(Effects::LUSTFUL);
}
bool Creature::isParalysed() const {
    return isAffectedBy(Effects::PARALYSED);
}
bool Creature::isPolymorphed() const {
    return isAffectedBy(Effects::POLYMORPHED);
}
bool Creature::isReckless() const {
    return isAffectedBy(Effects::RECKLESS);
}
bool Creature::isSilenced() const {
    return isAffectedBy(Effects::SILENCED);
}
bool Creature::isSlowed() const {
    return isAffectedBy(Effects::SLOWED);
}
bool Creature::isStunned() const {
    return isAffectedBy(Effects::STUNNED);
}
bool Creature::isVitalised() const {
    return isAffectedBy(Effects::VITALISED);
}

// ---- knowledge

void Creature::setKnownSpells(int bits) {
    CreatureLock guard(mutex);
    knownSpells.setKnown(bits);
}

void Creature::setKnownTalents(int bits) {
    CreatureLock guard(mutex);
    knownTalents.setKnown(bits);
}

bool Creature::isTalentKnown(int bit) const {
    // The stored talents stay as they are, so active ones answer again once the polymorph ends;
    // the others keep working throughout.
    if (isPolymorphed() && Talents::isActiveTalent(bit)) {
        return false;
    }
    return knownTalents.isKnown(bit);
}

void Creature::setSpellKnown(int bit, bool on) {
    CreatureLock guard(mutex);
    knownSpells.setKnown(bit, on);
}

void Creature::setTalentKnown(int bit, bool on) {
    CreatureLock guard(mutex);
    knownTalents.setKnown(bit, on);
}

// ---- references

void Creature::setMerchandise(std::shared_ptr<ItemArray> goods) {
    CreatureLock guard(mutex);
    // Passing none ends the creature's trade, since isMerchant only tests for a stock.
    merchandise = std::move(goods);
}

void Creature::setChanneler(std::shared_ptr<Item> item) {
    CreatureLock guard(mutex);
    channeler = std::move(item);
}

void Creature::setTarget(std::shared_ptr<Target> aim) {
    CreatureLock guard(mutex);
    target = std::move(aim);
}

// ---- sprite

void Creature::setLightRadius(int radius) {
    CreatureLock guard(mutex);
    lightRadius = radius;
}

int Creature::getLightRadius() const {
    // The cast also counts a Player object that is not the current hero, so such a one keeps its
    // light when dead or invisible.
    const bool hero = isHero() || dynamic_cast<const Player*>(this) != nullptr;
    // isHuge is false under polymorph, so a huge body that dies polymorphed gives no light.
    const bool sees = (!isDead() || isHuge()) && !isInvisible();
    if (!hero && !sees) {
        return 0;
    }
    // Dark vision and fire together still add only one: gear 2, effects 0, own radius 1 and both
    // of these give 4.
    const bool brighter = isTalentKnown(Talents::DARK_VISION) || isAffectedBy(Effects::ON_FIRE);
    // Added in a wider type and then limited to the int range, so large radii cannot wrap round.
    const long long sum = static_cast<long long>(equipment->getLightRadius()) +
                          effects->getLightRadius() + lightRadius + (brighter ? 1 : 0);
    return sum > 2147483647LL ? 2147483647 : (sum < -2147483647LL ? -2147483647 : int(sum));
}

// ---- friends and sounds

std::optional<std::string> Creature::getMoveSoundPath() {
    // A kept "null" text counts as no step sound.
    if (moveSound && *moveSound == "null") {
        return std::nullopt;
    }
    return moveSound;
}

// ---- notices

void Creature::addCreatureListener(CreatureListener* listener) {
    CreatureLock guard(mutex);
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void Creature::removeCreatureListener(CreatureListener* listener) {
    CreatureLock guard(mutex);
    auto at = std::find(listeners.begin(), listeners.end(), listener);
    if (at != listeners.end()) {
        listeners.erase(at);
    }
}

void Creature::processCreatureEvent(const CreatureEvent& event) {
    CreatureLock guard(mutex);
    // By index with the length read anew: a listener appended while it is told hears it too.
    // One that leaves (itself or an earlier one) shifts the rest down; the walk goes on after
    // the listener just told, so the next one is not passed over.
    std::size_t i = 0;
    while (i < listeners.size()) {
        CreatureListener* told = listeners[i];
        told->handleCreatureEvent(event);
        auto at = std::find(listeners.begin(), listeners.end(), told);
        // With A, B and C registered, B at index 1 may remove A: B is then found at 0 and the walk
        // goes on at 1, which is C. If B removes itself, the index stays at 1, again C.
        i = at == listeners.end() ? i : std::size_t(at - listeners.begin()) + 1;
    }
}

// Only the old value is handed over, so callers store the new one first and listeners read it from
// the creature.
void Creature::notify(int id, int oldValue) {
    processCreatureEvent(CreatureEvent(id, this, oldValue));
}

} // namespace quarn
