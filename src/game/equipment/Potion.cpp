#include "equipment/Potion.h"

#include "equipment/ItemList.h"
#include "knowledge/Potions.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

#include <algorithm>

namespace quarn {

Potion::Potion() : Item("potion") {}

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

void Potion::setPotency(int potency) {
    std::lock_guard guard(lock());
    potency_ = std::clamp(potency, MIN_POTENCY, MAX_POTENCY);
}

void Potion::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "potency", potency_);
}

void Potion::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "potency", potency_);
}

std::shared_ptr<XMLTree> Potion::createPotionList() {
    return ItemList::readOrBuild("data/potions.xml", "Potion list", 4, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Potions::ENTRIES; ++i) {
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
