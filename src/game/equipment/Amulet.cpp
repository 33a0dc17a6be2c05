/*
 * Turns an effect word, an enchant word and a cooldown into the resistances, name, description and
 * display rows of a worn item. The effect picks the wards, the base cooldown and the table text,
 * and decides whether a blessing can be changed, so it has to be set before setBaseCooldown and
 * setBlessed. What the player reads depends on two separate facts: whether the hero knows the kind
 * and whether this piece is identified. A static builder makes one template item per effect for
 * the item list.
 */
#include "equipment/Amulet.h"

#include "creatures/Player.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

namespace quarn {

Amulet::Amulet() : Item("amulet") {}

// The default constructor has finished before the body runs, so virtual calls made while loading
// reach this class's readKind; from Item's constructor they would not.
Amulet::Amulet(const std::shared_ptr<XMLNode>& node) : Amulet() {
    fromXMLNode(node);
}

// enchant_ is absent from the list and starts at 0 through its default initializer. A new field
// has to be added here by hand, or duplicate() loses its value.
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

// The head flag is ignored, so head and body get the same value. The parts add up: without an
// enchant bonus, a blessed amulet with only FIRE_WARD gives 0 + 0 + 8.
int Amulet::getFireResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FIRE) + protection() + ward(Amulets::FIRE_WARD);
}

int Amulet::getFrostResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_FROST) + protection() + ward(Amulets::FROST_WARD);
}

int Amulet::getShockResistance(bool) const {
    return enchantBonus(Enchants::SIGN_OF_SHOCK) + protection() + ward(Amulets::SHOCK_WARD);
}

void Amulet::setBaseCooldown() {
    setCooldown(Amulets::getBaseCooldown(effect_));
}

bool Amulet::isKindKnown() const {
    auto hero = ItemNotices::hero();
    return hero && hero->isAmuletKnown(effect_);
}

std::optional<std::string> Amulet::nameAs(bool identified) const {
    const bool known = isKindKnown();
    const auto marked = ItemNotices::markedName(*this, known);
    if (!identified) {
        return ItemNotices::unidentifiedName(*this, marked, known, "Amulet");
    }
    return blessingPrefixed(*this, marked);
}

std::optional<std::string> Amulet::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Amulet::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Amulet::getDesc() const {
    if (getStoredDesc()) {
        return getStoredDesc();
    }
    // Knowing the kind or having identified this piece is enough to get past the joke text.
    if (!isKindKnown() && !isIdentified()) {
        return std::string("Primarily used by people who have strangulation fantasies, but they "
                           "do occasionally work for others too.");
    }
    // The blessed texts need an identified piece; a known but unidentified one gets the plain
    // table text, which keeps its blessing hidden.
    if (isIdentified() && isBlessed() && effect_ == Amulets::FREE_ACTION) {
        return std::string("Grants one free action and immunity against slow effects.");
    }
    if (isIdentified() && isBlessed() && effect_ == Amulets::GHOST_FORM) {
        return std::string("Ethereal: Halves physical, poison and disease damage taken.");
    }
    return Amulets::getDesc(effect_);
}

std::optional<std::string> Amulet::effectRow() const {
    if (!isIdentified()) {
        return std::nullopt;
    }
    // These figures repeat the ones in ward() and protection(); change both places together.
    const std::string ward = isBlessed() ? "8" : "5";
    switch (effect_) {
    case Amulets::FIRE_WARD:
        return "Fire Resistance: " + ward;
    case Amulets::FROST_WARD:
        return "Frost Resistance: " + ward;
    case Amulets::SHOCK_WARD:
        return "Shock Resistance: " + ward;
    case Amulets::PROTECTION:
        return std::string(isBlessed() ? "All Resistances: 2" : "All Resistances: 1");
    default:
        return std::nullopt;
    }
}

int Amulet::getViewableRowCount() const {
    return (cooldown_ > 0 ? 1 : 0) + (effectRow() ? 1 : 0);
}

std::optional<std::string> Amulet::getViewableRow(int row) const {
    // The cooldown row shifts the effect row down. An identified, unblessed fire ward with
    // cooldown 3 shows the cooldown at row 0 and "Fire Resistance: 5" at row 1; at cooldown 0 the
    // resistance moves to row 0.
    const int first = cooldown_ > 0 ? 1 : 0;
    if (row == 0 && first == 1) {
        return "Cooldown: " + std::to_string(cooldown_) + " turns";
    }
    return row == first ? effectRow() : std::nullopt;
}

void Amulet::setEnchant(int enchant) {
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

// For the listed effects both true and false are ignored, so the blessing stays as it was.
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
            // Each template gets the table value at its own index as its effect, so BITS must hold
            // at least ENTRIES values.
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
