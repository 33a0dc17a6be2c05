/*
 * Gives a shield its block limits, bash damage and enchant word, and derives resistances and parts
 * of its name from the enchant. A shield is built from the list table, from an XML node or as a
 * copy, and writeKind and readKind carry its values to and from XML under the same attribute
 * names. Bare hands are one shared shield made on first use, whose enchant cannot be set.
 */
#include "equipment/Shield.h"

#include "equipment/ItemList.h"
#include "knowledge/Enchants.h"
#include "logic/Damage.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"

namespace quarn {

Shield::Shield() : Item("shield") {}

Shield::Shield(const std::shared_ptr<XMLNode>& node) : Shield() {
    fromXMLNode(node);
}

// enchant_ and shared_ are not in the list and start from their defaults, so a copy of the
// bare-fist shield is an ordinary shield that accepts an enchant.
Shield::Shield(const Shield& other)
    : Item(other), Enchantable(other), minBlockMod_(other.minBlockMod_),
      maxBlockMod_(other.maxBlockMod_), imageIndex_(other.imageIndex_),
      damage_(copyDamage(other.damage_)) {}

const std::shared_ptr<Shield>& Shield::FIST() {
    // A function-local static is initialised once even when several threads arrive together, and
    // shared_ is set inside the initialiser, before any caller can hold the object.
    static const std::shared_ptr<Shield> fist = [] {
        auto shared = createFist();
        shared->shared_ = true;
        return shared;
    }();
    return fist;
}

std::shared_ptr<Shield> Shield::createFist() {
    auto fist = std::make_shared<Shield>();
    fist->setName("Fist");
    fist->setDamage(std::make_shared<Damage>("1", Damage::PHYSICAL));
    fist->setProperties(STATIC + WIELDABLE);
    return fist;
}

Item::Ptr Shield::duplicate() const {
    return std::make_shared<Shield>(*this);
}

void Shield::setMinBlockModifier(int value) {
    std::lock_guard guard(lock());
    minBlockMod_ = value;
}

void Shield::setMaxBlockModifier(int value) {
    std::lock_guard guard(lock());
    maxBlockMod_ = value;
}

void Shield::setImageIndex(int index) {
    std::lock_guard guard(lock());
    imageIndex_ = index;
}

void Shield::setDamage(const std::shared_ptr<Damage>& damage) {
    std::lock_guard guard(lock());
    damage_ = damage;
}

int Shield::getPhysicalResistance(bool) const {
    return enchantBonus(Enchants::SYMBOL_OF_MIGHT);
}

int Shield::getDiseaseResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_DISEASE);
}

int Shield::getPoisonResistance(bool) const {
    return enchantBonus(Enchants::SIGIL_OF_POISON);
}

int Shield::getFireResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FIRE);
}

int Shield::getFrostResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FROST);
}

int Shield::getShockResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_SHOCK);
}

std::optional<std::string> Shield::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Shield::getIdentifiedName() const {
    return nameAs(true);
}

// getName passes the current identification, while getIdentifiedName passes true to get the full
// name without touching the flag. With no stored name the empty optional goes back before any
// prefix is built.
std::optional<std::string> Shield::nameAs(bool identified) const {
    auto stored = getStoredName();
    if (!stored) {
        return stored;
    }
    return protectiveName(*this, *stored, identified, enchant_);
}

std::optional<std::string> Shield::getDesc() const {
    if (auto stored = getStoredDesc()) {
        return stored;
    }
    return "Casting other than Celestial spells can be very difficult while wielding a shield.";
}

std::optional<std::string> Shield::getViewableRow(int row) const {
    switch (row) {
    case 0:
        return "Min Block Modifier: +" + std::to_string(minBlockMod_);
    case 1:
        return "Max Block Modifier: +" + std::to_string(maxBlockMod_);
    case 2:
        return damageRow("Shield Bash Damage: ", damage_);
    default:
        return std::nullopt;
    }
}

std::shared_ptr<Shield> Shield::getStaticShield(const std::optional<std::string>& name) {
    // Two empty optionals compare equal, so a missing name is rejected before the comparison.
    if (!name || FIST()->getName() != name) {
        return nullptr;
    }
    return FIST();
}

void Shield::setEnchant(int enchant) {
    // Read without the lock: shared_ changes only inside the initialiser in FIST, before the
    // object is handed out.
    if (shared_) {
        Debugger::println("Shield.setEnchant: the shared fist is left as it is", Debugger::DEBUG);
        return;
    }
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

void Shield::writeKind(XMLNode& node) const {
    writeInt(node, "minblockmod", minBlockMod_);
    writeInt(node, "maxblockmod", maxBlockMod_);
    writeInt(node, "imageindex", imageIndex_);
    writeInt(node, "enchant", enchant_);
    writeDamage(node, damage_);
}

void Shield::readKind(const XMLNode& node) {
    readInt(node, "minblockmod", minBlockMod_);
    readInt(node, "maxblockmod", maxBlockMod_);
    readInt(node, "imageindex", imageIndex_);
    readInt(node, "enchant", enchant_);
    readDamage(node, damage_);
}

namespace {

// The eight ints are initialised by position, so swapped columns would still compile.
struct ShieldRow {
    const char* name;
    int width, height, baseCost, probability, properties, minBlock, maxBlock, imageIndex;
    const char* damage;
    const char* image;
};

// The four names come twice: the second set costs more, is rarer and has its own picture index, as
// with Buckler at cost 25 and probability 10 against cost 40 and probability 2. A name alone does
// not pick out one row.
const ShieldRow SHIELD_ROWS[] = {
    {"Buckler", 2, 2, 25, 10, 524288, 1, 2, 8, "D3", "shields/buckler.png"},
    {"Target", 2, 2, 50, 10, 524288, 1, 3, 9, "D3+1", "shields/target.png"},
    {"Shield", 2, 3, 100, 10, 524288, 1, 4, 10, "D6", "shields/shield.png"},
    {"Barrier", 2, 3, 125, 5, 524288, 1, 5, 11, "D6", "shields/barrier.png"},
    {"Buckler", 2, 2, 40, 2, 524288, 1, 2, 12, "D3+1", "shields/buckler1.png"},
    {"Target", 2, 2, 75, 2, 524288, 1, 3, 13, "D6", "shields/target1.png"},
    {"Shield", 2, 3, 125, 2, 524288, 2, 4, 14, "D6", "shields/shield1.png"},
    {"Barrier", 2, 3, 150, 1, 524288, 2, 5, 15, "D6", "shields/barrier1.png"},
};

} // namespace

std::shared_ptr<XMLTree> Shield::createShieldList() {
    return ItemList::readOrBuild("data/shields.xml", "Shield list", 8, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : SHIELD_ROWS) {
            auto item = std::make_shared<Shield>();
            // applyRow takes the properties before the probability, the reverse of their order in
            // ShieldRow. The null is the description, which leaves getDesc to fall back on its
            // standing note.
            ItemList::applyRow(*item, {row.name, nullptr, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setMinBlockModifier(row.minBlock);
            item->setMaxBlockModifier(row.maxBlock);
            item->setImageIndex(row.imageIndex);
            // A new Damage for each shield, since setDamage keeps the pointer it is given and the
            // rows would otherwise share one object.
            item->setDamage(std::make_shared<Damage>(row.damage, Damage::PHYSICAL));
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
