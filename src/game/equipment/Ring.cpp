#include "equipment/Ring.h"

#include "equipment/ItemList.h"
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

Ring::Ring(const std::shared_ptr<XMLNode>& node) : Ring() {
    fromXMLNode(node);
}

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

int Ring::getSearchRadius() const {
    return blessedOnly(Rings::SEARCHING);
}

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

std::optional<std::string> Ring::getIdentifiedName() const {
    if (isRingOfOrlun()) {
        return std::string("Ring of Orlun");
    }
    return blessingPrefixed(*this, getStoredName());
}

void Ring::setEnchant(int enchant) {
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

void Ring::setBlessed(bool on) {
    if (effect_ == Rings::ADORNMENT || effect_ == Rings::GREASE || effect_ == Rings::HUNGER ||
        effect_ == Rings::THIRST) {
        return;
    }
    Item::setBlessed(on);
}

bool Ring::isRingOfOrlun() const {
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
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Ring>();
            item->setName(Rings::getName(effect));
            item->setSize(1, 1);
            item->setBaseCost(Rings::getBaseCost(effect));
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
