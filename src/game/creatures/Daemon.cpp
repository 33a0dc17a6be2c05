/*
 * Builds daemons, from the creature list or from a saved node, and settles whom they side with.
 * Kinship widens the common friendship rule and narrows hostility.
 */
#include "creatures/Daemon.h"

namespace quarn {

Daemon::Daemon() : Creature(std::string("daemon")) {
    setName(std::string("Daemon"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(DAEMONS));
}

Daemon::Daemon(const std::string& listedName) : Creature(std::string("daemon")) {
    setName(std::string("Daemon"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(DAEMONS), listedName);
}

Daemon::Daemon(const std::shared_ptr<XMLNode>& node) : Creature(std::string("daemon")) {
    fromXMLNode(node);
}

std::shared_ptr<Creature> Daemon::duplicate() const {
    return std::make_shared<Daemon>(*this);
}

bool Daemon::isKin(const std::shared_ptr<Creature>& other) const {
    // A whelp counts only while it is hostile, an infernal always; null is no kin.
    return other &&
           (dynamic_cast<const Daemon*>(other.get()) ||
            (other->isNamedWith("whelp") && other->isHostile()) || other->isNamedWith("infernal"));
}

bool Daemon::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isFriendlyTowards(other) || isKin(other);
}

bool Daemon::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    // The common rule comes first, so a creature it calls hostile stays an enemy even if it is
    // kin. Otherwise everyone neither spared nor kin is an enemy.
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    return !sparesFromHostility(other) && !isKin(other);
}

} // namespace quarn
