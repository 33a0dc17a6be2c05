#include "equipment/Wand.h"

#include "equipment/ItemList.h"
#include "knowledge/Wands.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

#include <algorithm>

namespace quarn {

Wand::Wand() : Item("wand") {}

Wand::Wand(const std::shared_ptr<XMLNode>& node) : Wand() {
    fromXMLNode(node);
}

Item::Ptr Wand::duplicate() const {
    return std::make_shared<Wand>(*this);
}

void Wand::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

void Wand::setMastery(int mastery) {
    std::lock_guard guard(lock());
    mastery_ = std::clamp(mastery, MIN_MASTERY, MAX_MASTERY);
}

int Wand::getMaxCharges() const {
    switch (effect_) {
    case Wands::CHANNELING:
    case Wands::EXCAVATION:
    case Wands::SHIFTING:
        return 6;
    case Wands::WISHING:
        return 1;
    default:
        return 3;
    }
}

void Wand::setCharges(int charges) {
    std::lock_guard guard(lock());
    charges_ = std::clamp(charges, 0, getMaxCharges());
}

void Wand::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "mastery", mastery_);
    writeInt(node, "charges", charges_);
}

void Wand::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "mastery", mastery_);
    // The one value not stored as read: a file cannot hand a wand more charges than its effect
    // allows.
    if (node.getAttribute("charges")) {
        setCharges(node.getIntAttribute("charges"));
    }
}

std::shared_ptr<XMLTree> Wand::createWandList() {
    return ItemList::readOrBuild("data/wands.xml", "Wand list", 1, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Wands::ENTRIES; ++i) {
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Wand>();
            item->setName(Wands::getName(effect));
            item->setSize(1, 2);
            item->setBaseCost(Wands::getBaseCost(effect));
            item->setProperties(0);
            item->setProbability(Wands::getProbability(effect));
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
