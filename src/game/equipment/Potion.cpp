/*
 * Carries a potion from its name and price to its use on a creature. usePotion either coats the
 * user's weapon or applies the effect to the drinker or target, and its result says whether the
 * potion is spent. The bit number of the effect word selects a row of ACTIONS, while the potency
 * sets the dice, the duration and the strength. Whether the hero knows the kind decides how names
 * and messages read, and drinking or being affected teaches it. A blessed potion refills once and
 * loses its blessing.
 */
#include "equipment/Potion.h"

#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/SoundDefines.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "equipment/Poisonable.h"
#include "equipment/Weapon.h"
#include "knowledge/Poisons.h"
#include "knowledge/Potions.h"
#include "logic/Dice.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

enum class Acts { ANTIDOTE, POISON, DISEASE, ENERGY, HEALING, STATUS };

// Rows that lead to addStatus need a name, because it is turned into a std::string for the
// refreshed line. Poison and disease rows leave it null, as their names are looked up in Effects.
struct Action {
    Acts acts;
    int effect;       // the status effect it adds, 0 for none
    const char* name; // the name of a status effect in the refreshed line
};

// What each potion does, by the bit number of its effect.
constexpr std::array<Action, Potions::ENTRIES> ACTIONS = {{
    {Acts::ANTIDOTE, 0, nullptr},
    {Acts::POISON, Effects::BLINDING_POISON, nullptr},
    {Acts::DISEASE, Effects::BURNING_LUNG, nullptr},
    {Acts::POISON, Effects::CHARMING_POISON, nullptr},
    {Acts::POISON, Effects::CONFUSING_POISON, nullptr},
    {Acts::POISON, Effects::DEAFENING_POISON, nullptr},
    {Acts::POISON, Effects::DEADLY_POISON, nullptr},
    {Acts::POISON, Effects::DRAINING_POISON, nullptr},
    {Acts::ENERGY, Effects::ENERGISED, "energised effect"},
    {Acts::DISEASE, Effects::PUTRID_BREATH, nullptr},
    {Acts::HEALING, Effects::VITALISED, "vitalised effect"},
    {Acts::DISEASE, Effects::BONE_PLAGUE, nullptr},
    {Acts::STATUS, Effects::INSIGHTFUL, "insightful effect"},
    {Acts::DISEASE, Effects::ITCHING_GROIN, nullptr},
    {Acts::POISON, Effects::LEECHING_POISON, nullptr},
    {Acts::POISON, Effects::PARALYTIC_POISON, nullptr},
    {Acts::DISEASE, Effects::BLOODY_FLUX, nullptr},
    {Acts::POISON, Effects::SILENCING_POISON, nullptr},
    {Acts::POISON, Effects::SLEEPING_POISON, nullptr},
    {Acts::POISON, Effects::SLOWING_POISON, nullptr},
    {Acts::DISEASE, Effects::SWOLLEN_JOINT, nullptr},
    {Acts::STATUS, Effects::HASTENED, "hastened effect"},
    {Acts::DISEASE, Effects::ROTTING_FLESH, nullptr},
    {Acts::DISEASE, Effects::ACHING_MUSCLE, nullptr},
}};

// The dice of a potency: "pD6", or one die at potency 0.
std::string potencyDice(int potency) {
    // Potency 3 gives "3D6", a roll of 3 to 18. Potency 0 needs its own case, since "0D6" would
    // roll no dice.
    return potency > 0 ? std::to_string(potency) + "D6" : std::string("D6");
}

} // namespace

Potion::Potion() : Item("potion") {}

// The element is read here rather than in a constructor of Item, from where a virtual call could
// not reach the overrides in Potion.
Potion::Potion(const std::shared_ptr<XMLNode>& node) : Potion() {
    fromXMLNode(node);
}

Item::Ptr Potion::duplicate() const {
    return std::make_shared<Potion>(*this);
}

void Potion::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

// A blessing counts as full potency without changing the stored value. Code that prices or saves
// the potion therefore reads potency_, while code that applies it calls this method.
int Potion::getPotency() const {
    return isBlessed() ? MAX_POTENCY : potency_;
}

void Potion::setPotency(int potency) {
    std::lock_guard guard(lock());
    potency_ = std::clamp(potency, MIN_POTENCY, MAX_POTENCY);
}

// ---- names and price

bool Potion::isKindKnownByHero() const {
    // Without a hero the kind counts as unknown.
    auto hero = ItemNotices::hero();
    return hero && hero->isPotionKnown(effect_);
}

// At most one quality word is put in front, and the order of the checks ranks them: a potion both
// blessed and potent reads just "Blessed". A potion without a stored name stays without one when
// it is named as identified.
std::optional<std::string> Potion::nameAs(bool identified) const {
    const bool known = isKindKnownByHero();
    const auto marked = ItemNotices::markedName(*this, known);
    if (!identified) {
        return ItemNotices::unidentifiedName(*this, marked, known, "Potion");
    }
    if (!marked) {
        return marked;
    }
    if (isBlessed()) {
        return "Blessed " + *marked;
    }
    if (isCursed()) {
        return "Cursed " + *marked;
    }
    if (isDiluted()) {
        return "Diluted " + *marked;
    }
    return isPotent() ? "Potent " + *marked : *marked;
}

std::optional<std::string> Potion::getName() const {
    return nameAs(isIdentified());
}

// Identification and knowledge of the kind are separate, so shop stock of an unknown kind still
// ends in " (?)" here.
std::optional<std::string> Potion::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Potion::getDesc() const {
    // A description stored on the item itself takes precedence and is shown even for an unknown
    // kind.
    if (getStoredDesc()) {
        return getStoredDesc();
    }
    if (isKindKnownByHero() || isIdentified()) {
        return Potions::getDesc(effect_);
    }
    return std::string("Remember that most potions are made by mixing mucus and excrements of "
                       "some unspecified animal.");
}

int Potion::getBaseCost() const {
    // Uses the stored potency, so a blessing does not raise the base cost; getTradeCost adds its
    // own factor for that. A base of 10 at potency 2 gives 10 * 1.5 = 15.
    return ItemNotices::toCost(getStoredBaseCost() * ItemNotices::qualityFactor(potency_));
}

// ---- use

bool Potion::consume(const std::shared_ptr<Creature>& c) {
    return usePotion(c, nullptr);
}

// No target means that the user drinks. With a target the effect goes straight to it, without
// coating, drinking message or refill. The result is false without a user or when the potion has
// refilled itself, and true when it is used up.
bool Potion::usePotion(const std::shared_ptr<Creature>& user,
                       const std::shared_ptr<Creature>& target) {
    if (!user) {
        return false;
    }
    const bool drunk = !target;
    if (drunk) {
        // A known poison goes on the weapon instead of down the throat. coatWeapon stands last
        // because it changes the weapon, so the cheaper conditions must hold first; if it refuses,
        // the potion is drunk after all.
        if (user->isPotionKnown(effect_) && (effect_ & Potions::POISON_MASK) != 0 &&
            coatWeapon(*user)) {
            if (isBlessed()) {
                refill(*user);
                return false;
            }
            return true;
        }
        // Comes before the effect, so that the kind is already known when the effect prints its
        // lines.
        announceDrink(*user);
    }
    // Must run before the refill, which lifts the blessing and so drops getPotency back to the
    // stored value.
    applyEffect(*user, drunk ? *user : *target);
    if (drunk && isBlessed()) {
        refill(*user);
        return false;
    }
    return true;
}

namespace {

// The fist and the natural weapons are one object shared by every creature that strikes with
// them: poison spread on one would coat them all.
bool isSharedWeapon(const std::shared_ptr<Item>& item) {
    // The objects are compared, not the names alone: a weapon that merely shares its name with a
    // static one may be coated.
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon &&
           (weapon == Weapon::FIST() || weapon == Weapon::getStaticWeapon(weapon->getName()));
}

} // namespace

// A false result leaves the weapon untouched, so usePotion can carry on with drinking. An empty
// hand ends up here too, as the cast of a null pointer gives null.
bool Potion::coatWeapon(Creature& user) {
    auto weapon = user.getMainHandItem();
    auto* coat = dynamic_cast<Poisonable*>(weapon.get());
    if (!coat || isSharedWeapon(weapon)) {
        return false;
    }
    const int poison = Potions::getPoisonEffect(effect_);
    // The average is cut to a whole number: a weapon at potency 2 and a potion at 3 give 2. A
    // blessed potion sets 3 whatever the weapon carried, even if that lowers it.
    const int potency = isBlessed() ? 3 : (coat->getPotency() + getPotency()) / 2;
    coat->addPoison(poison, potency);
    user.processCreatureEvent(CreatureEvent(CreatureEvent::EFFECTS_CHANGED, &user, 0));
    if (ItemNotices::isHero(&user)) {
        ItemNotices::println("You apply " + Poisons::getLowerCaseName(poison).value_or("") +
                             " on your " + weapon->getLowerCaseName().value_or("") + ".");
        // The cue goes by the kind of item; this one is not handed out.
        SoundDefines::playLootItemSound(std::shared_ptr<Item>(std::shared_ptr<Item>(), this));
    }
    return true;
}

void Potion::announceDrink(Creature& user) {
    if (!ItemNotices::isHero(&user)) {
        return;
    }
    auto hero = ItemNotices::hero();
    SoundDefines::playDrinkSound(user.shared_from_this());
    // The first drink teaches the hero the kind, yet an unidentified potion is still announced as
    // unknown in that moment. From the second drink on, the line uses the potion's name.
    if (!hero->isPotionKnown(effect_)) {
        hero->setPotionKnown(effect_, true);
        if (!isIdentified()) {
            ItemNotices::println("You drink an unknown potion.");
            return;
        }
    }
    ItemNotices::println("You drink " + getPrefixedName(false).value_or("") + ".");
}

// Potency is raised to at least 3 and not lowered: 1 becomes 3, while 4 stays. With the blessing
// gone, the next use spends the potion.
void Potion::refill(Creature& user) {
    if (ItemNotices::isHero(&user)) {
        ItemNotices::println(getTheName(true).value_or("") + " magically refills.");
        ItemNotices::showRefillEffect(user);
    }
    std::lock_guard guard(lock());
    potency_ = std::max(potency_, 3);
    setBlessed(false);
}

int Potion::getDefaultDuration() const {
    // Potency 2 rolls 2D6, which gives a duration of 20 to 120. Every call rolls anew.
    return Dice::roll(potencyDice(getPotency())) * 10;
}

void Potion::applyEffect(const Creature& user, Creature& affected) {
    const int bit = BitDefines::getBit(effect_);
    // An effect word that maps to no row does nothing here, though usePotion still counts the
    // potion as used.
    if (bit < 0 || bit >= Potions::ENTRIES) {
        return;
    }
    const Action& action = ACTIONS[static_cast<std::size_t>(bit)];
    switch (action.acts) {
    case Acts::ANTIDOTE:
        cure(affected);
        break;
    case Acts::POISON:
        addPoison(user, affected, action.effect);
        break;
    case Acts::DISEASE:
        addDisease(user, affected, action.effect);
        break;
    case Acts::ENERGY:
        // Even at potency 0 the drinker gains one point of energy.
        affected.adjustEnergy(std::max(getPotency(), 1));
        addStatus(user, affected, action.effect, action.name);
        break;
    case Acts::HEALING:
        heal(affected);
        addStatus(user, affected, action.effect, action.name);
        break;
    case Acts::STATUS:
        addStatus(user, affected, action.effect, action.name);
        break;
    }
}

// An immune creature gets no effect, just the line for the hero. Otherwise the result of
// addPoisonEffect picks between the affected and the refreshed message.
void Potion::addPoison(const Creature& user, Creature& affected, int kind) {
    if (affected.isImmuneToPoison()) {
        printNoEffect(affected);
        return;
    }
    const std::string name = Effects::getLowerCaseName(kind).value_or("");
    if (affected.getEffects()->addPoisonEffect(kind, getDefaultDuration(), getPotency(),
                                               user.getID())) {
        printAffected(affected, name);
    } else {
        printRefreshed(affected, name);
    }
}

void Potion::addDisease(const Creature& user, Creature& affected, int kind) {
    if (affected.isImmuneToDisease()) {
        printNoEffect(affected);
        return;
    }
    const std::string name = Effects::getLowerCaseName(kind).value_or("");
    // The strength is halved and cut, so potency 3 gives 1 and potency 1 gives 0, but the duration
    // is still rolled with the full potency.
    if (affected.getEffects()->addDiseaseEffect(kind, getDefaultDuration(), getPotency() / 2,
                                                user.getID())) {
        printAffected(affected, name);
    } else {
        printRefreshed(affected, name);
    }
}

// Unlike poison and disease, a newly added status prints no line from here; just a refreshed one
// does.
void Potion::addStatus(const Creature& user, Creature& affected, int kind, const char* name) {
    if (!affected.getEffects()->addStatusEffect(kind, getDefaultDuration(), getPotency(),
                                                user.getID())) {
        printRefreshed(affected, name);
    }
}

// Removes one poison or disease per pass, as many as the potency and at least one. Potency 3
// against two ailments removes both, and the third pass finds none and stops.
void Potion::cure(Creature& affected) {
    const int passes = std::max(getPotency(), 1);
    const bool seen = ItemNotices::heroSees(affected);
    bool removed = false;
    for (int i = 0; i < passes; ++i) {
        const auto& effects = affected.getEffects();
        Effects::Ptr ailment;
        // Each pass searches from the start again, because a removal may shift the positions of
        // the remaining effects.
        for (int k = 0; k < effects->getEffectCount() && !ailment; ++k) {
            auto effect = effects->getEffect(k);
            if (effect && (effect->isPoisonEffect() || effect->isDiseaseEffect())) {
                ailment = effect;
            }
        }
        if (!ailment) {
            break;
        }
        // Any creature in the hero's sight gets its removal lines, whereas the no-effect line
        // below is for the hero alone.
        if (seen) {
            if (auto line = Effects::getRemoveString(affected, ailment->getType())) {
                ItemNotices::println(*line);
            }
        }
        effects->removeEffect(ailment);
        removed = true;
    }
    if (!removed) {
        printNoEffect(affected);
    }
}

void Potion::heal(Creature& affected) {
    // Heals a roll of the potency dice, so 2 to 12 at potency 2, and then takes away one damage
    // effect if there is one.
    affected.adjustHealth(Dice::roll(potencyDice(getPotency())), std::nullopt);
    const auto& effects = affected.getEffects();
    if (auto damage = effects->findDamageEffect()) {
        effects->removeDamageEffect(damage);
    }
}

// ---- the potion's own lines, for the hero only

void Potion::printNoEffect(const Creature& c) const {
    if (!ItemNotices::isHero(&c)) {
        return;
    }
    ItemNotices::println(isKindKnownByHero() ? Potions::getUpperCaseName(effect_).value_or("") +
                                                   " has no effect on you."
                                             : std::string("Potion has no effect on you."));
}

void Potion::printAffected(const Creature& c, const std::string& name) const {
    if (!ItemNotices::isHero(&c)) {
        return;
    }
    auto hero = ItemNotices::hero();
    // Being affected reveals the kind as well, which matters when the hero is the target and
    // announceDrink has not run. The hero cannot be null here, since isHero has just matched it.
    if (!hero->isPotionKnown(effect_)) {
        hero->setPotionKnown(effect_, true);
    }
    ItemNotices::println("You are affected by " + name + ".");
}

// Leaves the hero's knowledge as it is, so an unknown kind is called just "the potion".
void Potion::printRefreshed(const Creature& c, const std::string& name) const {
    if (!ItemNotices::isHero(&c)) {
        return;
    }
    ItemNotices::println(isKindKnownByHero()
                             ? "Your " + name + " is refreshed by " +
                                   Potions::getLowerCaseName(effect_).value_or("") + "."
                             : "Your " + name + " is refreshed by the potion.");
}

// ---- element

void Potion::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    // Saves the stored potency; getPotency would turn a blessing into a lasting maximum.
    writeInt(node, "potency", potency_);
}

void Potion::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "potency", potency_);
    // A damaged value is corrected on loading, as potency_ also feeds the price and the dice
    // directly.
    potency_ = ItemNotices::checkLevelRead(*this, "potency", potency_);
}

// The rows below serve just when the list file cannot be used, so a change to them does not reach
// a list that still reads well.
std::shared_ptr<XMLTree> Potion::createPotionList() {
    return ItemList::readOrBuild("data/potions.xml", "Potion list", 4, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Potions::ENTRIES; ++i) {
            // Each row carries a single effect bit, which applyEffect needs to find the matching
            // entry in ACTIONS.
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Potion>();
            item->setName(Potions::getName(effect));
            item->setSize(1, 2);
            item->setBaseCost(Potions::getBaseCost(effect));
            item->setProperties(BURNABLE + FREEZABLE + FRAGILE + THROWABLE + DRINKABLE);
            item->setProbability(Potions::getProbability(effect));
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
