/*
 * Turns an amulet value into its texts, cost, spell and targeting. The lookups expect a value with
 * exactly one bit set and use the number of that bit as the row index, so the rows, the constants
 * and the cooldowns share one order. A value that fits no row gives an empty result, 0 or false,
 * not an error. Whether an amulet casts a spell is not stored on its own; it follows from the
 * spell description in its row.
 */
#include "knowledge/Amulets.h"

#include "knowledge/KnowledgeTable.h"

#include "util/BitDefines.h"

namespace quarn {

namespace {

// A row keeps texts and numbers in two separate lists, so the column numbers start again at 0:
// DESC belongs with getText and BASECOST with getNumber.
constexpr int DESC = 0;
constexpr int SPELL_NAME = 1;
constexpr int SPELL_DESC = 2;
constexpr int BASECOST = 0;
constexpr int PROBABILITY = 1;

} // namespace

// Row i must describe the constant with bit i: Conjuration is 4, bit 2, so it is the third row.
// Moving or inserting a row without the same change to the constants and COOLDOWNS would give the
// amulets behind it the wrong data.
const KnowledgeTable& Amulets::table() {
    // Built on the first call and shared by later ones; the language runs this initialisation once
    // even when several threads arrive together.
    static const KnowledgeTable rows({
        {"Amulet of Abjuration",
         {"Teaches a spell that creates a shield around yourself.", "Divine Shield",
          "Creates a shield around the caster that absorbs damage until it breaks."},
         {250, 1}},
        {"Amulet of Asphyxia",
         {"Suffocates the wearer over time. This amulet cannot be unequipped.", std::nullopt,
          std::nullopt},
         {0, 2}},
        {"Amulet of Conjuration",
         {"Teaches a spell that conjures daemons out of thin air.", "Conjure Daemon",
          "Summons a lesser daemon at the target location and enslaves it."},
         {250, 1}},
        {"Amulet of Divination",
         {"Teaches a spell that identifies magical properties of an item.", "Identify Item",
          "Identifies the targeted item in the caster's inventory."},
         {250, 1}},
        {"Amulet of Enchantment",
         {"Teaches a spell that enchants an item with magical properties.", "Enchant Item",
          "Enchants the targeted item in the caster's inventory with a random enchant."},
         {250, 1}},
        {"Amulet of Evocation",
         {"Teaches an orb spell that causes a moderate elemental explosion.", "Elemental Orb",
          "Causes fire, frost and shock damage to the target and all adjacent creatures."},
         {250, 1}},
        {"Amulet of Exhaustion",
         {"Exhausts the wearer over time. This amulet cannot be unequipped.", std::nullopt,
          std::nullopt},
         {0, 2}},
        {"Amulet of Fire Ward",
         {"Grants immunity against fire effects.", std::nullopt, std::nullopt},
         {150, 3}},
        {"Amulet of Free Action",
         {"Grants a haste effect and immunity against slow effects.", std::nullopt, std::nullopt},
         {250, 1}},
        {"Amulet of Frost Ward",
         {"Grants immunity against frost effects.", std::nullopt, std::nullopt},
         {150, 3}},
        {"Amulet of Ghost Form",
         {"Ethereal: Halves physical, poison and disease damage but doubles magical, fire, and "
          "frost damage taken.",
          std::nullopt, std::nullopt},
         {175, 2}},
        {"Amulet of Illusion",
         {"Teaches a spell that creates a clone of another creature.", "Clone Creature",
          "Creates a clone of the target creature that aids the caster for awhile."},
         {150, 1}},
        {"Amulet of Necromancy",
         {"Teaches a spell that turns dead humans into undead familiars.", "Animate Dead",
          "Permanently turns a dead human into an undead familiar."},
         {250, 1}},
        {"Amulet of Nine Lives",
         {"Restores the wearer to full health and energy upon death... (sometimes)", std::nullopt,
          std::nullopt},
         {200, 2}},
        {"Amulet of Pestilence",
         {"Oh my G'awd... they killed Ken'nih. You bastards!", std::nullopt, std::nullopt},
         {0, 2}},
        {"Amulet of Protection",
         {"Grants immunity against stun effects.", std::nullopt, std::nullopt},
         {125, 3}},
        {"Amulet of Reflection",
         {"Reflects weapon and orb spell damage back at the attacker... (sometimes)", std::nullopt,
          std::nullopt},
         {200, 2}},
        {"Amulet of Seven Keys",
         {"Allows the wearer to automatically pick locked doors and containers.", std::nullopt,
          std::nullopt},
         {200, 2}},
        {"Amulet of Shock Ward",
         {"Grants immunity against shock effects.", std::nullopt, std::nullopt},
         {150, 3}},
        {"Amulet of Stone Form",
         {"Turns the wearer to stone over time. This amulet cannot be unequipped.", std::nullopt,
          std::nullopt},
         {0, 2}},
        {"Amulet of Transmutation",
         {"Teaches a spell that transmutes an item into gold coins.", "Transmute Item",
          "Transmutes the targeted item in the caster's inventory into gold coins."},
         {250, 1}},
        {"Amulet of Yendor",
         {"Adorable piece of jewelry, contains no magical powers though.", std::nullopt,
          std::nullopt},
         {100, 5}},
    });
    return rows;
}

std::optional<std::string> Amulets::getDesc(int value) {
    return table().getText(value, DESC);
}

// A result of 0 has two meanings: a value without a row, or one of the four self-binding amulets,
// whose rows hold a cost of 0.
int Amulets::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

int Amulets::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

std::optional<std::string> Amulets::getSpellName(int value) {
    return table().getText(value, SPELL_NAME);
}

// "Divine Shield" becomes "Divine shield". An empty name is passed on as it is, because the
// conversion needs a real string.
std::optional<std::string> Amulets::getUpperCaseSpellName(int value) {
    const auto name = getSpellName(value);
    return name ? std::optional<std::string>(KnowledgeTable::toSentenceForm(*name)) : name;
}

std::optional<std::string> Amulets::getLowerCaseSpellName(int value) {
    const auto name = getSpellName(value);
    return name ? std::optional<std::string>(KnowledgeTable::toLowerForm(*name)) : name;
}

std::optional<std::string> Amulets::getSpellDesc(int value) {
    return table().getText(value, SPELL_DESC);
}

// Abjuration has a spell description and gives true; Yendor holds nullopt in that column and gives
// false.
bool Amulets::isArcaneItem(int value) {
    return getSpellDesc(value).has_value();
}

// Cooldowns come from the header's array, not from the table, so the index is checked here before
// use. Evocation is 32, bit 5, and yields 120; 4194304 is bit 22, past the last entry, and yields
// 0.
int Amulets::getBaseCooldown(int value) {
    const int index = BitDefines::getBit(value);
    return index >= 0 && index < ENTRIES ? COOLDOWNS[static_cast<std::size_t>(index)] : 0;
}

// Together with the self-cast and item-cast tests below, this splits the eight spell amulets into
// groups of four, one and three without overlap. A new spell amulet has to be added to one of
// them, or none of the tests will claim it.
bool Amulets::canBeCastOnMapTilesOnly(int value) {
    return value == CONJURATION || value == EVOCATION || value == ILLUSION || value == NECROMANCY;
}

// No amulet spell takes both cells and pack items, so the value is ignored.
bool Amulets::canBeCastOnAnyTarget(int) {
    return false;
}

bool Amulets::mustBeAutoSelfCast(int value) {
    return value == ABJURATION;
}

bool Amulets::mustBeAutoItemCast(int value) {
    return value == DIVINATION || value == ENCHANTMENT || value == TRANSMUTATION;
}

// The creature is only compared with null and never read. Necromancy also aims at a cell but is
// left out, so this list cannot be replaced by canBeCastOnMapTilesOnly.
bool Amulets::isHostileAgainst(int value, const Creature* creature) {
    return creature && (value == CONJURATION || value == EVOCATION || value == ILLUSION);
}

} // namespace quarn
