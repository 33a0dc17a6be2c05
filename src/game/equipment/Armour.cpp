/*
 * Implements body armour, helmets and shirts as one class in which property bits, not subclasses,
 * decide the rules. The six resistance getters pass a base value and an enchant bit to one shared
 * helper, which also checks that the piece covers the part asked for. Shirts differ in three
 * places: their name takes the hero's colour, their blessing can come from an heirloom, and their
 * display rows leave out the resistances. The built-in table at the end supplies the templates for
 * the armour list.
 */
#include "equipment/Armour.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/ItemList.h"
#include "knowledge/Enchants.h"
#include "xml/XMLNode.h"

#include <array>

namespace quarn {

Armour::Armour() : Item("armour") {}

Armour::Armour(const std::shared_ptr<XMLNode>& node) : Armour() {
    fromXMLNode(node);
}

// enchant_ is not listed, so its default initializer makes it 0 in the copy. Any other new field
// must be added here, or duplicate() drops it without a compile error.
Armour::Armour(const Armour& other)
    : Item(other), Enchantable(other), resistance_(other.resistance_), chromatic_(other.chromatic_),
      maxDodgeMod_(other.maxDodgeMod_), maxCastMod_(other.maxCastMod_),
      weightMod_(other.weightMod_), imageIndex_(other.imageIndex_) {}

Item::Ptr Armour::duplicate() const {
    return std::make_shared<Armour>(*this);
}

void Armour::setPhysicalResistance(int value) {
    std::lock_guard guard(lock());
    resistance_ = value;
}

void Armour::setChromaticResistance(int value) {
    std::lock_guard guard(lock());
    chromatic_ = value;
}

// A negative value is dropped rather than raised to 0, so the earlier limit survives; 0 itself is
// valid and is what plate armour uses.
void Armour::setMaxDodgeModifier(int value) {
    if (value < 0) {
        return;
    }
    std::lock_guard guard(lock());
    maxDodgeMod_ = value;
}

void Armour::setMaxCastModifier(int value) {
    if (value < 0) {
        return;
    }
    std::lock_guard guard(lock());
    maxCastMod_ = value;
}

void Armour::setWeightModifier(int value) {
    if (value < 0) {
        return;
    }
    std::lock_guard guard(lock());
    weightMod_ = value;
}

void Armour::setImageIndex(int index) {
    std::lock_guard guard(lock());
    imageIndex_ = index;
}

// Coverage is tested before the enchantment, so an enchant bit adds nothing to the part a piece
// doesn't cover. Plate Armour has base 5: with SYMBOL_OF_MIGHT it gives 5 + 2 = 7 for the body and
// 0 for the head. For the body only the ARMOUR bit counts; the SHIRT bit alone protects nothing.
int Armour::protection(bool head, int base, int bit) const {
    bool covers = head ? isHelmet() : isArmour();
    if (!covers) {
        return 0;
    }
    return base + ((enchant_ & bit) != 0 ? 2 : 0);
}

int Armour::getPhysicalResistance(bool head) const {
    return protection(head, resistance_, Enchants::SYMBOL_OF_MIGHT);
}

int Armour::getDiseaseResistance(bool head) const {
    return protection(head, chromatic_, Enchants::SIGIL_OF_DISEASE);
}

int Armour::getPoisonResistance(bool head) const {
    return protection(head, chromatic_, Enchants::SIGIL_OF_POISON);
}

int Armour::getFireResistance(bool head) const {
    return protection(head, chromatic_, Enchants::SIGN_OF_FIRE);
}

int Armour::getFrostResistance(bool head) const {
    return protection(head, chromatic_, Enchants::SIGN_OF_FROST);
}

int Armour::getShockResistance(bool head) const {
    return protection(head, chromatic_, Enchants::SIGN_OF_SHOCK);
}

namespace {

// The order follows BLACK_SHIRT (0) to WHITE_SHIRT (7), since the hero's base colour is the index.
// The trailing space separates the colour from the stored name.
const std::array<const char*, 8> SHIRT_COLOURS = {"Black ",  "Red ",    "Green ", "Blue ",
                                                  "Orange ", "Yellow ", "Pink ",  "White "};

// Without a hero, or with a colour outside 0 to 7, the prefix is empty and the shirt keeps its
// plain stored name.
std::string shirtColour() {
    const auto hero = Singletons::player;
    if (!hero) {
        return "";
    }
    const int colour = hero->getBaseColor();
    if (colour < 0 || colour >= static_cast<int>(SHIRT_COLOURS.size())) {
        return "";
    }
    return SHIRT_COLOURS[static_cast<std::size_t>(colour)];
}

} // namespace

std::optional<std::string> Armour::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Armour::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Armour::nameAs(bool identified) const {
    auto stored = getStoredName();
    if (!stored) {
        return stored;
    }
    // The colour is joined on before protectiveName runs, so that call receives colour and stored
    // name as one string. For a hero with base colour 1 the name passed on starts with "Red ".
    std::string name = isShirt() ? shirtColour() + *stored : *stored;
    return protectiveName(*this, name, identified, enchant_);
}

// A shirt without the heirloom, or with no key configuration loaded, falls through to the ordinary
// item state.
bool Armour::isBlessed() const {
    if (isShirt() && Singletons::keyConfig &&
        Singletons::keyConfig->getHeirloom(RewardDefines::OVER_9000)) {
        return true;
    }
    return Item::isBlessed();
}

std::optional<std::string> Armour::getDesc() const {
    if (auto stored = getStoredDesc()) {
        return stored;
    }
    if (isHelmet()) {
        return "Note that wearing a helmet may hinder spellcasting, dodging, climbing and or "
               "jumping.";
    }
    return "Note that wearing an armour may hinder spellcasting, dodging, climbing and or jumping.";
}

// Must agree with getViewableRow: the fifth row exists there only for a weight other than 0. Plate
// Armour, weight 3, has five rows; Leather Armour, weight 0, has four.
int Armour::getViewableRowCount() const {
    if (isShirt()) {
        return 2;
    }
    return weightMod_ != 0 ? 5 : 4;
}

std::optional<std::string> Armour::getViewableRow(int row) const {
    const auto number = [](const char* label, int value) {
        return std::string(label) + std::to_string(value);
    };
    // Has to come before the shirt shift below; otherwise row -1 of a shirt would become row 1 and
    // show the chromatic resistance.
    if (row < 0) {
        return std::nullopt;
    }
    if (isShirt()) {
        // A shirt shows only the two limits.
        row += 2;
        // Shirt rows 0 and 1 have become 2 and 3, the dodge and cast limits. Without this check
        // shirt row 2 would reach case 4 and could show a weight row that the count leaves out.
        if (row > 3) {
            return std::nullopt;
        }
    }
    switch (row) {
    case 0:
        return number("Physical Resistance: ", resistance_);
    case 1:
        return number("Chromatic Resistance: ", chromatic_);
    case 2:
        return number("Max Dodge Modifier: ", maxDodgeMod_);
    case 3:
        return number("Max Cast Modifier: ", maxCastMod_);
    case 4:
        if (weightMod_ == 0) {
            return std::nullopt;
        }
        // The stored weight is a penalty, so 3 is shown as "-3". A negative value, which the
        // setter refuses, would bring its own sign.
        return weightMod_ > 0 ? number("Weight Modifier: -", weightMod_)
                              : number("Weight Modifier: ", weightMod_);
    default:
        return std::nullopt;
    }
}

void Armour::setEnchant(int enchant) {
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

void Armour::writeKind(XMLNode& node) const {
    writeInt(node, "resistance", resistance_);
    writeInt(node, "chromatic", chromatic_);
    // Written twice, as the shipped lists carry it; readers take the first.
    writeInt(node, "resistance", resistance_);
    writeInt(node, "maxdodgemod", maxDodgeMod_);
    writeInt(node, "maxcastmod", maxCastMod_);
    writeInt(node, "weightmod", weightMod_);
    writeInt(node, "imageindex", imageIndex_);
    writeInt(node, "enchant", enchant_);
}

// Values go straight into the fields, past the setters and their checks for negatives. The
// attribute names must match those in writeKind.
void Armour::readKind(const XMLNode& node) {
    readInt(node, "resistance", resistance_);
    readInt(node, "chromatic", chromatic_);
    readInt(node, "maxdodgemod", maxDodgeMod_);
    readInt(node, "maxcastmod", maxCastMod_);
    readInt(node, "weightmod", weightMod_);
    readInt(node, "imageindex", imageIndex_);
    readInt(node, "enchant", enchant_);
}

namespace {

// The table fills this by position, and eleven neighbouring fields are ints, so a swapped pair
// would still compile.
struct ArmourRow {
    const char* name;
    int width, height, baseCost, probability, properties, resistance, chromatic, maxDodge, maxCast,
        weight, imageIndex;
    const char* image;
};

// The property word selects the kind: 34603008 contains ARMOUR, 68157440 contains HELMET, and
// 202375168 contains HELMET and CLOSED, which separates helms from caps. The royal pieces have
// probability 0 and share image and image index with the plate ones.
const ArmourRow ARMOUR_ROWS[] = {
    {"Padded Armour", 2, 2, 25, 10, 34603008, 1, 1, 4, 4, 0, 115, "armours/paddedArmour.png"},
    {"Leather Armour", 2, 2, 50, 8, 34603008, 2, 1, 3, 3, 0, 116, "armours/leatherArmour.png"},
    {"Studded Armour", 2, 2, 100, 6, 34603008, 3, 2, 2, 2, 1, 117, "armours/studdedArmour.png"},
    {"Chain Armour", 2, 3, 150, 4, 34603008, 4, 2, 1, 1, 2, 118, "armours/chainArmour.png"},
    {"Plate Armour", 2, 3, 200, 2, 34603008, 5, 2, 0, 0, 3, 119, "armours/plateArmour.png"},
    {"Royal Armour", 2, 3, 1000, 0, 34603008, 5, 3, 3, 3, 0, 119, "armours/plateArmour.png"},
    {"Leather Cap", 2, 1, 20, 10, 68157440, 1, 1, 4, 4, 0, 121, "helmets/leatherCap.png"},
    {"Studded Cap", 2, 1, 40, 8, 68157440, 2, 1, 3, 3, 0, 122, "helmets/studdedCap.png"},
    {"Plate Cap", 2, 1, 60, 6, 68157440, 3, 1, 2, 3, 0, 123, "helmets/plateCap.png"},
    {"Leather Helm", 2, 2, 40, 8, 202375168, 2, 1, 3, 2, 0, 124, "helmets/leatherHelm.png"},
    {"Studded Helm", 2, 2, 70, 6, 202375168, 3, 2, 2, 2, 0, 125, "helmets/studdedHelm.png"},
    {"Chain Helm", 2, 2, 100, 4, 202375168, 4, 2, 1, 1, 0, 126, "helmets/chainHelm.png"},
    {"Plate Helm", 2, 2, 150, 2, 202375168, 5, 2, 0, 0, 0, 127, "helmets/plateHelm.png"},
    {"Royal Helm", 2, 2, 150, 0, 202375168, 5, 3, 3, 3, 0, 127, "helmets/plateHelm.png"},
};

} // namespace

std::shared_ptr<XMLTree> Armour::createArmourList() {
    return ItemList::readOrBuild("data/armours.xml", "Armour list", 16, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : ARMOUR_ROWS) {
            auto item = std::make_shared<Armour>();
            ItemList::applyRow(*item, {row.name, nullptr, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setPhysicalResistance(row.resistance);
            item->setChromaticResistance(row.chromatic);
            item->setMaxDodgeModifier(row.maxDodge);
            item->setMaxCastModifier(row.maxCast);
            item->setWeightModifier(row.weight);
            item->setImageIndex(row.imageIndex);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
