/*
 * Sets up orcs from the orc list or from an XML node and settles whom they side with. The
 * list-based constructors fix name, level and looks before initEverything; the node constructor
 * leaves its setup to fromXMLNode. One kinship test feeds both attitude checks, so kin count as
 * friends and escape the orc's own hostility.
 */
#include "creatures/Orc.h"

#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

namespace quarn {

Orc::Orc() : Creature(std::string("orc")) {
    setName(std::string("Orc"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(ORCS));
}

Orc::Orc(const std::string& listedName) : Creature(std::string("orc")) {
    setName(std::string("Orc"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(ORCS), listedName);
    if (listedName != "Orc boss") {
        return;
    }
    for (int slot : {Equipment::PRI_MH, Equipment::PRI_OH}) {
        const auto item = getEquippedItem(slot);
        // Each hand rolls on its own and an empty one not at all; 4, 5 or 6 enchants, an even
        // chance.
        if (item && Dice::roll("D6") >= 4) {
            Magic::applyRandomEnchant(item);
            item->setDamaged(false);
        }
    }
}

Orc::Orc(const std::shared_ptr<XMLNode>& node) : Creature(std::string("orc")) {
    fromXMLNode(node);
}

std::shared_ptr<Creature> Orc::duplicate() const {
    return std::make_shared<Orc>(*this);
}

bool Orc::isKin(const std::shared_ptr<Creature>& other) const {
    return other && (dynamic_cast<const Orc*>(other.get()) || other->isNamedWith("wolf") ||
                     other->isNamedWith("spider") || other->isNamedWith("mamalob") ||
                     other->isNamedWith("papalob"));
}

bool Orc::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isFriendlyTowards(other) || isKin(other);
}

bool Orc::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    // The common rule comes first, so kin that it calls hostile stay hostile.
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    return !sparesFromHostility(other) && !isKin(other);
}

} // namespace quarn
