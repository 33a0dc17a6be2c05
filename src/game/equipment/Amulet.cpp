#include "equipment/Amulet.h"

#include "equipment/ItemList.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

namespace quarn {

Amulet::Amulet() : Item("amulet") {}

Amulet::Amulet(const std::shared_ptr<XMLNode>& node) : Amulet() {
    fromXMLNode(node);
}

Amulet::Amulet(const Amulet& other)
    : Item(other), Enchantable(other), effect_(other.effect_), cooldown_(other.cooldown_) {}

Item::Ptr Amulet::duplicate() const {
    return std::make_shared<Amulet>(*this);
}

void Amulet::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

void Amulet::setCooldown(int cooldown) {
    std::lock_guard guard(lock());
    cooldown_ = cooldown < 0 ? 0 : cooldown;
}

int Amulet::protection() const {
    if ((effect_ & Amulets::PROTECTION) == 0) {
        return 0;
    }
    return isBlessed() ? 2 : 1;
}

int Amulet::ward(int bit) const {
    if ((effect_ & bit) == 0) {
        return 0;
    }
    return isBlessed() ? 8 : 5;
}

int Amulet::getPhysicalResistance(bool) const {
    return enchantBonus(Enchants::SYMBOL_OF_MIGHT) + protection();
}

int Amulet::getDiseaseResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_DISEASE) + protection();
}

int Amulet::getPoisonResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_POISON) + protection();
}

int Amulet::getFireResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FIRE) + protection() + ward(Amulets::FIRE_WARD);
}

int Amulet::getFrostResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FROST) + protection() + ward(Amulets::FROST_WARD);
}

int Amulet::getShockResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_SHOCK) + protection() + ward(Amulets::SHOCK_WARD);
}

std::optional<std::string> Amulet::getIdentifiedName() const {
    return blessingPrefixed(*this, getStoredName());
}

void Amulet::setEnchant(int enchant) {
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

void Amulet::setBlessed(bool on) {
    switch (effect_) {
    case Amulets::ASPHYXIA:
    case Amulets::EXHAUSTION:
    case Amulets::PESTILENCE:
    case Amulets::SEVEN_KEYS:
    case Amulets::STONE_FORM:
    case Amulets::YENDOR:
        return;
    default:
        Item::setBlessed(on);
    }
}

void Amulet::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "enchant", enchant_);
    writeInt(node, "cooldown", cooldown_);
}

void Amulet::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "enchant", enchant_);
    readInt(node, "cooldown", cooldown_);
}

std::shared_ptr<XMLTree> Amulet::createAmuletList() {
    return ItemList::readOrBuild("data/amulets.xml", "Amulet list", 1, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Amulets::ENTRIES; ++i) {
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Amulet>();
            item->setName(Amulets::getName(effect));
            item->setSize(1, 1);
            item->setBaseCost(Amulets::getBaseCost(effect));
            item->setProperties((effect & Amulets::CURSE_MASK) > 0 ? WEARABLE + DISPELLABLE
                                                                   : WEARABLE);
            item->setProbability(Amulets::getProbability(effect));
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
