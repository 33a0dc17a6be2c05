/*
 * Turns a ring's effect word and enchant word into stat bonuses, names, descriptions, costs and
 * viewable rows. The stat getters add the part that comes from the enchant to the part that comes
 * from the effect, and the effect's part depends on whether the ring is blessed. Names and
 * descriptions also ask the hero whether the kind has been learnt, and show less while it has not.
 * The bonuses test effect bits, while the switches and cost checks compare the whole word, so the
 * two agree only for a ring that holds a single effect bit, as the built ring list gives it.
 */
#include "equipment/Ring.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

namespace quarn {

namespace {

// MARK_OF_AGILITY, MARK_OF_CHARISMA, MARK_OF_STAMINA and MARK_OF_STRENGTH.
constexpr int FOUR_MARKS = 15;

} // namespace

Ring::Ring() : Item("ring") {}

// Delegating to Ring() first means that the base classes and the zeroed fields exist before the
// node is read. Virtual calls made during the read reach Ring's own overrides, but not those of a
// class derived from Ring.
Ring::Ring(const std::shared_ptr<XMLNode>& node) : Ring() {
    fromXMLNode(node);
}

// enchant_ is left out of the initialiser list and so falls back to its in-class 0. Defaulting
// this constructor would carry the enchant over, and duplicate() would then return enchanted
// copies.
Ring::Ring(const Ring& other) : Item(other), Enchantable(other), effect_(other.effect_) {}

Item::Ptr Ring::duplicate() const {
    return std::make_shared<Ring>(*this);
}

void Ring::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

int Ring::getStrength() const {
    return Enchantable::getStrength() + blessedOnly(Rings::BRUTALITY);
}

int Ring::getAgility() const {
    return Enchantable::getAgility() + blessedOnly(Rings::ACCURACY);
}

int Ring::getStamina() const {
    return Enchantable::getStamina() + blessedOnly(Rings::CLARITY);
}

int Ring::getCharisma() const {
    return Enchantable::getCharisma() + blessedOnly(Rings::CONTROL);
}

int Ring::getHealthMultiplier() const {
    return Enchantable::getHealthMultiplier() + plainOrBlessed(Rings::FORTITUDE);
}

int Ring::getLightRadius() const {
    return Enchantable::getLightRadius() + blessedOnly(Rings::SEARCHING);
}

// Unlike the light radius, this has no enchant part: a blessed ring of searching gives 1 to both
// radii, any other ring 0 here.
int Ring::getSearchRadius() const {
    return blessedOnly(Rings::SEARCHING);
}

// Comes from the enchant alone, as no ring effect adds to it. The flag is unnamed here and in the
// other resistances because a ring answers the same for either value.
int Ring::getPhysicalResistance(bool) const {
    return enchantBonus(Enchants::SYMBOL_OF_MIGHT);
}

int Ring::getDiseaseResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_DISEASE) + plainOrBlessed(Rings::IMMUNITY) +
           blessedOnly(Rings::RESILIENCE);
}

int Ring::getPoisonResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_POISON) + plainOrBlessed(Rings::IMMUNITY) +
           blessedOnly(Rings::RESILIENCE);
}

// Shared by fire, frost and shock, which differ only in the enchant bit they pass. On top of the
// enchant bonus, an elements ring adds 1, or 2 when blessed; a freedom ring adds 1 when blessed
// and otherwise 0.
int Ring::chromatic(int enchantBit) const {
    return enchantBonus(enchantBit) + plainOrBlessed(Rings::ELEMENTS) + blessedOnly(Rings::FREEDOM);
}

int Ring::getFireResistance(bool) const {
    return chromatic(Enchants::SIGN_OF_FIRE);
}

int Ring::getFrostResistance(bool) const {
    return chromatic(Enchants::SIGN_OF_FROST);
}

int Ring::getShockResistance(bool) const {
    return chromatic(Enchants::SIGN_OF_SHOCK);
}

// Without a hero the kind counts as unknown, so names and descriptions can still be asked for
// then.
bool Ring::isKindKnown() const {
    auto hero = ItemNotices::hero();
    return hero && hero->isRingKnown(effect_);
}

std::optional<std::string> Ring::nameAs(bool identified) const {
    if (isRingOfOrlun()) {
        return std::string("Ring of Orlun");
    }
    const bool known = isKindKnown();
    const auto marked = ItemNotices::markedName(*this, known);
    if (!identified) {
        return ItemNotices::unidentifiedName(*this, marked, known, "Ring");
    }
    return blessingPrefixed(*this, marked);
}

std::optional<std::string> Ring::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Ring::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Ring::getDesc() const {
    if (isRingOfOrlun()) {
        // With no key configuration the challenge counts as not yet met, which selects the longer
        // text that mentions invisibility.
        const bool spent = Singletons::keyConfig &&
                           Singletons::keyConfig->getChallenge(RewardDefines::NO_MORE_PRECIOUS);
        return std::string(spent ? "Another ring to rule them all. This one is now your precious!"
                                 : "Another ring to rule them all. This one also makes you "
                                   "invisible and it is now your precious!");
    }
    // A stored description wins over the texts below, even for a ring of an unknown kind.
    if (getStoredDesc()) {
        return getStoredDesc();
    }
    // Either a learnt kind or an identified ring is enough to get past the general text.
    if (!isKindKnown() && !isIdentified()) {
        return std::string("In addition to being signs of spousal servitude, some rings can "
                           "provide incredibly powerful effects.");
    }
    // Needs the ring itself to be identified: a learnt kind alone falls through to the plain
    // description, so the text does not give away the blessing.
    if (isIdentified() && isBlessed()) {
        switch (effect_) {
        case Rings::EVASION:
            return std::string("Increases either block, dodge or parry modifier by 2. This "
                               "effect does not stack.");
        case Rings::HASTE:
            return std::string(
                "Grants a haste effect without affecting food and water consumption rates.");
        case Rings::OUTCASTS:
            return std::string("May contain up to six different enchants instead of one.");
        case Rings::SCHOLARS:
            return std::string("Automatically identifies wands, potions, scrolls and tomes when "
                               "they are picked up.");
        case Rings::SUSTENANCE:
            return std::string("Completely ignores food and water consumption.");
        default:
            break;
        }
    }
    return Rings::getDesc(effect_);
}

int Ring::getBaseCost() const {
    if (effect_ == Rings::FAMILIAR && isBlessed()) {
        return ItemNotices::toCost(3.0 * getStoredBaseCost());
    }
    return getStoredBaseCost();
}

Ring::Rows Ring::rows() const {
    // An unidentified ring shows no rows, which keeps its effect hidden even when its kind is
    // known.
    if (!isIdentified()) {
        return {};
    }
    const bool blessed = isBlessed();
    const std::string level = blessed ? "2" : "1";
    // Builds rows whose number is the level, matching plainOrBlessed(): a blessed ring of immunity
    // gives "Disease Resistance: 2" and "Poison Resistance: 2", an unblessed one gives 1 in both.
    const auto both = [&](std::initializer_list<const char*> names) {
        Rows r;
        for (const char* name : names) {
            r.lines.push_back(std::string(name) + level);
        }
        return r;
    };
    // Hides the member function of the same name inside rows(). An unblessed ring gets no lines,
    // though repeatLast is still set, so readers must test for empty lines first.
    const auto blessedOnly = [&](std::initializer_list<const char*> lines) {
        Rows r;
        r.repeatLast = true;
        if (blessed) {
            r.lines.assign(lines.begin(), lines.end());
        }
        return r;
    };
    switch (effect_) {
    case Rings::ELEMENTS:
        return both({"Fire Resistance: ", "Frost Resistance: ", "Shock Resistance: "});
    case Rings::DEFLECTION:
        return both({"Max Parry Modifier: +"});
    case Rings::EVASION:
        return both({"Max Block Modifier: +", "Max Dodge Modifier: +", "Max Parry Modifier: +"});
    case Rings::FORTITUDE: {
        auto hero = ItemNotices::hero();
        if (!hero) {
            return {};
        }
        // The hero's base multiplier scaled by the ring's level: a base of 5 shows 5, or 10 when
        // blessed. Without a hero there is nothing to scale, hence the empty result above.
        const int health = hero->getBaseHealthMultiplier() * (blessed ? 2 : 1);
        return {{"Increase Health: " + std::to_string(health)}, false};
    }
    case Rings::GREASE:
        return {{"Random: Drop Melee Weapon"}, false};
    case Rings::IMMUNITY:
        return both({"Disease Resistance: ", "Poison Resistance: "});
    case Rings::REGENERATION:
        return both({"Regeneration: "});
    case Rings::ACCURACY:
        return blessedOnly({"+1 Agility"});
    case Rings::BRUTALITY:
        return blessedOnly({"+1 Strength"});
    case Rings::CLARITY:
        return blessedOnly({"+1 Stamina"});
    case Rings::CONTROL:
        return blessedOnly({"+1 Charisma"});
    case Rings::FREEDOM:
        return blessedOnly({"Fire Resistance: 1", "Frost Resistance: 1", "Shock Resistance: 1"});
    case Rings::RESILIENCE:
        return blessedOnly({"Disease Resistance: 1", "Poison Resistance: 1"});
    default:
        return {};
    }
}

int Ring::getViewableRowCount() const {
    return static_cast<int>(rows().lines.size());
}

std::optional<std::string> Ring::getViewableRow(int row) const {
    const Rows r = rows();
    // The empty test must come before the repeat below, where count - 1 would otherwise become -1
    // for an unblessed ring.
    if (row < 0 || r.lines.empty()) {
        return std::nullopt;
    }
    const auto count = static_cast<int>(r.lines.size());
    if (row >= count) {
        if (!r.repeatLast) {
            return std::nullopt;
        }
        // For a blessed ring of freedom count is 3, so row 7 becomes 2 and gives "Shock
        // Resistance: 1". The row count still reports 3.
        row = count - 1;
    }
    return r.lines[static_cast<std::size_t>(row)];
}

void Ring::setEnchant(int enchant) {
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

void Ring::setBlessed(bool on) {
    // The check uses the effect held at the time of the call, so set the effect before the
    // blessing; setEffect() does not take back a blessing already given.
    if (effect_ == Rings::ADORNMENT || effect_ == Rings::GREASE || effect_ == Rings::HUNGER ||
        effect_ == Rings::THIRST) {
        return;
    }
    Item::setBlessed(on);
}

bool Ring::isRingOfOrlun() const {
    // All four low bits must be set, and higher bits do not matter: 31 & 15 is 15 and passes, 7 &
    // 15 is 7 and fails.
    return (enchant_ & FOUR_MARKS) == FOUR_MARKS;
}

void Ring::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "enchant", enchant_);
}

void Ring::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "enchant", enchant_);
}

std::shared_ptr<XMLTree> Ring::createRingList() {
    return ItemList::readOrBuild("data/rings.xml", "Ring list", 1, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Rings::ENTRIES; ++i) {
            // Each row takes the single bit at its index as its effect, so Rings::ENTRIES must not
            // exceed the length of BITS.
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Ring>();
            item->setName(Rings::getName(effect));
            item->setSize(1, 1);
            item->setBaseCost(Rings::getBaseCost(effect));
            // Rings whose effect lies in the curse mask can also be dispelled.
            item->setProperties((effect & Rings::CURSE_MASK) > 0 ? WEARABLE + DISPELLABLE
                                                                 : WEARABLE);
            item->setProbability(Rings::getProbability(effect));
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
