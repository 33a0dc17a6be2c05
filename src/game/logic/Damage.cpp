/*
 * Keeps a dice text with its harm bits, reads and writes both as an XML element, and does the
 * arithmetic on the per-kind amounts of a hit. Those amounts begin as negated resistances, gain
 * rolled damage through split and pass through storeIn into a Result, from which Channels::of
 * reads them back. The sums stay in 64 bits until storeIn narrows them to int.
 */
#include "logic/Damage.h"

#include "creatures/Creature.h"
#include "logic/Dice.h"
#include "logic/Result.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <climits>
#include <utility>

namespace quarn {

// One slot for the whole program: a second knock-back replaces a cell that has not been taken yet.
std::optional<Location> Damage::knockBackLocation;

Damage::Channels Damage::Channels::resistedBy(const Creature& target, bool critical) {
    Channels c;
    // Widened before the minus sign, because negating INT_MIN as an int would overflow. The
    // channels not set here stay 0.
    c.physical = -std::int64_t(target.getModifiedPhysicalResistance(critical));
    c.disease = -std::int64_t(target.getModifiedDiseaseResistance(critical));
    c.poison = -std::int64_t(target.getModifiedPoisonResistance(critical));
    c.fire = -std::int64_t(target.getModifiedFireResistance(critical));
    c.frost = -std::int64_t(target.getModifiedFrostResistance(critical));
    c.shock = -std::int64_t(target.getModifiedShockResistance(critical));
    return c;
}

void Damage::Channels::split(std::int64_t amount, const Damage& damage) {
    const bool physicalShare = damage.isPhysical();
    if (physicalShare) {
        physical += amount;
    }
    if (damage.isMagical()) {
        // A roll of 7 with the physical, magical and fire bits adds 7 physical, 3 magical and 3
        // fire; the odd point is lost in the division. With fire and poison alone, both get the
        // full 7.
        magical += physicalShare ? amount / 2 : amount;
    }
    const std::int64_t share = physicalShare || damage.isMagical() ? amount / 2 : amount;
    // Pairs each bit test with the address of its channel, so the loop can add through the
    // pointer. A new kind of harm needs a row here as well as in of and storeIn.
    const std::pair<bool, std::int64_t*> others[] = {
        {damage.isDisease(), &disease},
        {damage.isPoison(), &poison},
        {damage.isFire(), &fire},
        {damage.isFrost(), &frost},
        {damage.isShock(), &shock},
        {damage.drainsEnergy(), &energyDrain},
        {damage.drainsHealth(), &healthDrain},
        {damage.knocksBack(), &knockBack},
        {damage.isCorrosive(), &corrosion},
    };
    for (const auto& [carried, channel] : others) {
        if (carried) {
            *channel += share;
        }
    }
}

Damage::Channels Damage::Channels::of(const Result& r) {
    Channels c;
    c.physical = r.getPhysicalDamage();
    c.magical = r.getMagicalDamage();
    c.disease = r.getDiseaseDamage();
    c.poison = r.getPoisonDamage();
    c.fire = r.getFireDamage();
    c.frost = r.getFrostDamage();
    c.shock = r.getShockDamage();
    c.energyDrain = r.getEnergyDrainDamage();
    c.healthDrain = r.getHealthDrainDamage();
    c.knockBack = r.getKnockBackDamage();
    c.corrosion = r.getCorrosionDamage();
    return c;
}

void Damage::Channels::storeIn(Result& result) const {
    result.setPhysicalDamage(narrow(physical));
    result.setMagicalDamage(narrow(magical));
    result.setDiseaseDamage(narrow(disease));
    result.setPoisonDamage(narrow(poison));
    result.setFireDamage(narrow(fire));
    result.setFrostDamage(narrow(frost));
    result.setShockDamage(narrow(shock));
    result.setEnergyDrainDamage(narrow(energyDrain));
    result.setHealthDrainDamage(narrow(healthDrain));
    result.setKnockBackDamage(narrow(knockBack));
    result.setCorrosionDamage(narrow(corrosion));
}

int Damage::Channels::narrow(std::int64_t amount) {
    // The bounds are tested on the wide value, before the cast could change it: 3000000000 becomes
    // INT_MAX.
    if (amount > INT_MAX) {
        return INT_MAX;
    }
    return amount < INT_MIN ? INT_MIN : static_cast<int>(amount);
}

Damage::Damage(const std::optional<std::string>& text) : Damage(text, PHYSICAL) {}

Damage::Damage(const std::optional<std::string>& text, int bits) : properties(bits) {
    setExpression(text);
}

Damage::Damage(const std::shared_ptr<XMLNode>& node) {
    fromXMLNode(node);
}

int Damage::getDamage() const {
    // Each call rolls anew, so a caller that needs the same amount twice must keep it.
    return Dice::roll(expression);
}

void Damage::setExpression(const std::optional<std::string>& text) {
    expression = text && *text != "null" ? text : std::nullopt;
}

std::shared_ptr<XMLTree> Damage::toXMLTree() const {
    // Built as a node, not as text, so that the expression is entity-coded on its way out and
    // can never add attributes of its own.
    auto node = XMLNode::create("damage");
    if (expression) {
        node->addAttribute("expression", expression);
    }
    node->addAttribute("properties", std::to_string(properties));
    return XMLTree::create(node);
}

void Damage::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    // Unlike the properties, the expression is replaced even when the attribute is absent, so
    // reading into a used object drops its old dice text.
    setExpression(node->getAttribute("expression"));
    if (node->getAttribute("properties")) {
        properties = node->getIntAttribute("properties");
    }
}

} // namespace quarn
