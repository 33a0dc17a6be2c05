/*
 * Adds to Creature an owner, alternating hands, a frost tally and relations decided by name. The
 * monster's own name selects a Pack, and isKin then tells whether another creature belongs with
 * it; both relation queries rest on that pair, so a change to isKin moves friendship and hostility
 * together. Each finished turn swaps the hand that getMainHandItem reports. Of these additions
 * only the owner is saved, so a loaded monster starts with its main hand and no frost.
 */
#include "creatures/Monster.h"

#include "creatures/Beast.h"
#include "creatures/CreatureLock.h"
#include "creatures/Daemon.h"
#include "creatures/Orc.h"
#include "creatures/Undead.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <climits>

namespace quarn {

Monster::Monster() : Creature(std::string("monster")) {
    setName(std::string("Monster"));
    setRandomLevel();
    initEverything(getCreatureListData(MONSTERS));
}

Monster::Monster(const std::string& listedName) : Creature(std::string("monster")) {
    setName(std::string("Monster"));
    setRandomLevel();
    initEverything(getCreatureListData(MONSTERS), listedName);
    // The alias comes after initEverything, which needs the row's own name.
    if (listedName == "Dark prince") {
        becomeKnownAs("Prince Morvek");
    }
}

// The hand, the bare-hand record and the frost belong to one fight and stay behind.
Monster::Monster(const Monster& other) : Creature(other), Familiar(other), owner(other.owner) {}

Monster::Monster(const std::shared_ptr<XMLNode>& node) : Creature(std::string("monster")) {
    fromXMLNode(node);
}

std::shared_ptr<Creature> Monster::duplicate() const {
    return std::make_shared<Monster>(*this);
}

std::shared_ptr<XMLTree> Monster::toXMLTree() const {
    CreatureLock guard(lock());
    auto tree = Creature::toXMLTree();
    if (owner) {
        tree->getRoot()->addAttribute("owner", owner);
    }
    return tree;
}

void Monster::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    Creature::fromXMLNode(node);
    if (node && node->getAttribute("owner")) {
        setOwner(node->getAttribute("owner"));
    }
}

void Monster::setOwner(const std::optional<std::string>& id) {
    // The text "null" counts as no owner, as an empty optional does.
    owner = id && *id != "null" ? id : std::nullopt;
}

// The first match wins. A name that fits no test, such as a banshee's, gives None and leaves
// relations to the common rule.
Monster::Pack Monster::pack() const {
    if (isBear()) {
        return Pack::Bear;
    }
    if (isDrake()) {
        return Pack::Drake;
    }
    if (isInfernal()) {
        return Pack::Infernal;
    }
    if (isMamalob() || isPapalob()) {
        return Pack::Lob;
    }
    if (isWraith()) {
        return Pack::Wraith;
    }
    if (isGlutopod()) {
        return Pack::Glutopod;
    }
    return isLasherOrSlicer() ? Pack::Lasher : Pack::None;
}

bool Monster::isKin(Pack own, const std::shared_ptr<Creature>& other) const {
    if (!other) {
        return false;
    }
    const Creature* o = other.get();
    const bool beast = dynamic_cast<const Beast*>(o) != nullptr;
    switch (own) {
    case Pack::Bear:
        return beast || o->isNamedWith("bear");
    case Pack::Drake:
        return beast || o->isNamedWith("drake");
    case Pack::Infernal:
        return dynamic_cast<const Daemon*>(o) || o->isNamedWith("whelp") ||
               o->isNamedWith("infernal");
    case Pack::Lob:
        return beast || dynamic_cast<const Orc*>(o) || o->isNamedWith("mamalob") ||
               o->isNamedWith("papalob");
    case Pack::Wraith:
        return beast || dynamic_cast<const Undead*>(o) || o->isNamedWith("wraith");
    case Pack::Glutopod:
        return beast || o->isNamedWith("glutopod");
    case Pack::Lasher:
        // Lashers and slicers count everyone but null as kin.
        return true;
    case Pack::None:
        break;
    }
    return false;
}

bool Monster::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isFriendlyTowards(other) || isKin(pack(), other);
}

bool Monster::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    const Pack own = pack();
    // These two packs add no foes of their own. For the others whoever is not kin is a foe unless
    // spared: an Orc is one to a bear but not to a papalob.
    if (own == Pack::None || own == Pack::Lasher || sparesFromHostility(other)) {
        return false;
    }
    return !isKin(own, other);
}

bool Monster::isLevitated() const {
    return Creature::isLevitated() || isWinged();
}

std::shared_ptr<Item> Monster::getMainHandItem() const {
    if (offhand) {
        // Asks Creature directly, since this class's own getOffhandItem always gives null. An
        // empty off hand falls through to the main one.
        if (auto off = Creature::getOffhandItem()) {
            return off;
        }
    }
    return Creature::getMainHandItem();
}

void Monster::finishTurn(const std::shared_ptr<Area>& level) {
    Creature::finishTurn(level);
    // Swapped last, so the common end of turn still sees the hand that was in use.
    offhand = !offhand;
}

void Monster::addFrostDamage(int amount) {
    // Summed in a wider type and clamped, so INT_MAX plus 5 stays INT_MAX and does not wrap to a
    // negative tally.
    const long long sum = static_cast<long long>(frostDamage) + amount;
    frostDamage = int(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

bool Monster::isFrozenToDeath() const {
    return frostDamage >= getMaxHealth();
}

} // namespace quarn
