#include "equipment/Tome.h"

#include "equipment/ItemList.h"
#include "knowledge/Spells.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

namespace quarn {

Tome::Tome() : Item("tome") {}

Tome::Tome(const std::shared_ptr<XMLNode>& node) : Tome() {
    fromXMLNode(node);
}

Item::Ptr Tome::duplicate() const {
    return std::make_shared<Tome>(*this);
}

void Tome::setSpell(int spell) {
    std::lock_guard guard(lock());
    spell_ = spell;
}

void Tome::writeKind(XMLNode& node) const {
    writeInt(node, "spell", spell_);
}

void Tome::readKind(const XMLNode& node) {
    readInt(node, "spell", spell_);
}

std::shared_ptr<XMLTree> Tome::createTomeList() {
    return ItemList::readOrBuild("data/tomes.xml", "Tome list", 2, [] {
        static constexpr int SCHOOL_BITS[] = {CELESTIAL, DRACONIC, INFERNAL};
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Spells::ENTRIES; ++i) {
            const int spell = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Tome>();
            item->setName("Tome of " + Spells::getName(spell).value_or(""));
            item->setSize(2, 2);
            item->setBaseCost(Spells::getBaseCost(spell));
            item->setProperties(BURNABLE + READABLE + SCHOOL_BITS[i / 10]);
            item->setProbability(Spells::getProbability(spell));
            item->setSpell(spell);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
