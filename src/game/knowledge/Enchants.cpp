/*
 * Turns the enchantment bits of an item into name words and loot-tip lines. The prefix and the
 * suffix are taken from opposite ends of the set, and the PLAYER_ENCHANTED flag swaps the two
 * ends. Two exact sets bypass this and get a fixed suffix without a prefix. The loot tip picks one
 * enchantment by its position in the set and shows its name or its effect, depending on what the
 * hero knows. The wording comes from one static table read by column number, apart from the named
 * suffixes and the amounts added to some effects.
 */
#include "knowledge/Enchants.h"

#include "knowledge/KnowledgeTable.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Weapon.h"
#include "util/BitDefines.h"
#include "util/FalseAlarms.h"

namespace quarn {

namespace {

// Positions in the five texts of a row; reordering the texts means changing these as well.
constexpr int ARMOUR_EFFECT = 0;
constexpr int WEAPON_EFFECT = 1;
constexpr int PREFIX = 2;
constexpr int ARMOUR_SUFFIX = 3;
constexpr int WEAPON_SUFFIX = 4;

// The word of the set's lowest enchantment, or of its highest.
std::optional<std::string> wordOf(int set, bool lowest, int column) {
    // Only bits 0 to 29 are tried, so the flag at bit 30 is never taken for an enchantment, and a
    // set with nothing but the flag ends in nullopt.
    for (int i = 0; i < Enchants::ENTRIES; ++i) {
        const int bit = lowest ? i : Enchants::ENTRIES - 1 - i;
        const int value = BitDefines::BITS[static_cast<std::size_t>(bit)];
        if ((set & value) != 0) {
            return Enchants::table().getText(value, column);
        }
    }
    return std::nullopt;
}

// The named sets are matched whole, so one more enchantment or the flag turns them into ordinary
// sets. The Archmage set with the flag is 1342177286; its lowest bit is Charisma, which gives " of
// Charisma".
std::optional<std::string> suffixOf(int set, int column) {
    if (set == Enchants::OF_THE_ICE_QUEEN) {
        return " of the Ice Queen";
    }
    if (set == Enchants::OF_THE_ARCHMAGE) {
        return " of the Archmage";
    }
    if (set <= 0) {
        return std::nullopt;
    }
    // This test is the reverse of the one in getItemPrefix, which keeps the two words at opposite
    // ends. An armour with the set 17, Agility and Blinding, gets "Archer's " and " of Shade";
    // with the flag added it gets "Thief's " and " of Agility".
    return wordOf(set, (set & Enchants::PLAYER_ENCHANTED) != 0, column);
}

// The value of the index-th enchantment of the set, counted from bit 0; 0 when there is none.
int nthEnchant(int set, int index) {
    for (int i = 0; i < Enchants::ENTRIES; ++i) {
        const int value = BitDefines::BITS[static_cast<std::size_t>(i)];
        // The index drops only at bits that are set, because && skips the decrement for the
        // others. For set 17 and index 1, bit 0 lowers the index to 0 and bit 4 then returns 16.
        if ((set & value) != 0 && index-- == 0) {
            return value;
        }
    }
    return 0;
}

// What the enchantment does on the item, as the loot tip shows it.
std::string effectText(int enchant, const Item& item, const Player& hero) {
    // Comes before the weapon test because the table holds just the placeholder "+X Health" for
    // both kinds of item; the number has to come from the hero.
    if (enchant == Enchants::SYMBOL_OF_LIFE) {
        // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
        QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        return "+" + std::to_string(hero.getBaseHealthMultiplier()) + " Health";
        QUARN_GCC_FALSE_ALARM_END
    }
    if (dynamic_cast<const Weapon*>(&item)) {
        return Enchants::getWeaponEffectDesc(enchant).value_or("");
    }
    const std::string effect = Enchants::getArmourEffectDesc(enchant).value_or("");
    // The mask covers disease, poison, fire, frost, shock and might, whose armour texts name a
    // resistance without an amount. Other texts are returned as they stand.
    if ((enchant & Enchants::RESISTANCE_MASK) == 0) {
        return effect;
    }
    // The Sign of Fire reads "+2 / +0 Fire Resistance" on a helmet, "+0 / +2 Fire Resistance" on
    // other armour and "+1 Fire Resistance" on an item that is neither weapon nor armour.
    if (const auto* armour = dynamic_cast<const Armour*>(&item)) {
        return (armour->isHelmet() ? "+2 / +0 " : "+0 / +2 ") + effect;
    }
    return "+1 " + effect;
}

} // namespace

std::optional<std::string> Enchants::getLootTipName(int set, int index,
                                                    const std::shared_ptr<Item>& item) {
    const auto hero = Singletons::player;
    if (!hero || !item || set <= 0 || index < 0) {
        return std::nullopt;
    }
    // A caller can raise the index from 0 until the result is empty, since running past the last
    // enchantment gives 0 here.
    const int enchant = nthEnchant(set, index);
    if (enchant == 0) {
        return std::nullopt;
    }
    const bool known = hero->isEnchantKnown(enchant);
    // For the Seal of Blinding on an armour the line is "Seal of Blinding" at first, "Immune to
    // Blind (?)" once only the item is identified, and "Immune to Blind" once the hero knows the
    // seal.
    if (!item->isIdentified() && !known) {
        return getName(enchant);
    }
    return effectText(enchant, *item, *hero) + (known ? "" : " (?)");
}

// Row i belongs to the enchantment with bit i. Prefixes end in a space and suffixes begin with
// one, so they join a name directly.
const KnowledgeTable& Enchants::table() {
    static const KnowledgeTable rows({
        {"Mark of Agility",
         {"+1 Agility", "+1 Agility", "Archer's ", " of Agility", " of Agility"},
         {}},
        {"Mark of Charisma",
         {"+1 Charisma", "+1 Charisma", "Priest's ", " of Charisma", " of Charisma"},
         {}},
        {"Mark of Stamina",
         {"+1 Stamina", "+1 Stamina", "Wizard's ", " of Stamina", " of Stamina"},
         {}},
        {"Mark of Strength",
         {"+1 Strength", "+1 Strength", "Warrior's ", " of Strength", " of Strength"},
         {}},
        {"Seal of Blinding",
         {"Immune to Blind", "Chance to Blind", "Thief's ", " of Shade", " of Flash"},
         {}},
        {"Seal of Charming",
         {"Immune to Charm", "Chance to Charm", "Seducer's ", " of Command", " of Pleasing"},
         {}},
        {"Seal of Confusion",
         {"Immune to Confuse", "Chance to Confuse", "Clown's ", " of Order", " of Chaos"},
         {}},
        {"Seal of Deafening",
         {"Immune to Deafen", "Chance to Deafen", "Bard's ", " of Muffler", " of Noise"},
         {}},
        {"Seal of Draining",
         {"Immune to Energy Drain", "Drain Energy", "Slaver's ", " of Rebound", " of Draining"},
         {}},
        {"Seal of Knocking",
         {"Immune to Knockback", "Knockback", "Duelist's ", " of Stability", " of Striking"},
         {}},
        {"Seal of Leeching",
         {"Immune to Life Drain", "Drain Health", "Vampire's ", " of Buffer", " of Leeching"},
         {}},
        {"Seal of Morphing",
         {"Immune to Polymorph", "Chance to Polymorph", "Trickster's ", " of the Form",
          " of Squealing"},
         {}},
        {"Seal of Paralysis",
         {"Immune to Paralysis", "Chance to Paralyse", "Paralytic ", " of Activity",
          " of Paralysis"},
         {}},
        {"Seal of Silencing",
         {"Immune to Silence", "Chance to Silence", "Assassin's ", " of Speech", " of Muting"},
         {}},
        {"Seal of Sleeping",
         {"Immune to Sleep", "Chance to Sleep", "Sandman's ", " of Arousal", " of Calming"},
         {}},
        {"Seal of Slowing",
         {"Immune to Slow", "Chance to Slow", "Trapper's ", " of Advance", " of Impeding"},
         {}},
        {"Sigil of Curse",
         {"Immune to Curse Effects", "Chance to Bestow Curse", "Warlock's ", " of Mercy",
          " of Malice"},
         {}},
        {"Sigil of Disease",
         {"Disease Resistance", "+D6 Disease Damage", "Vermin's ", " of Remedy", " of Malady"},
         {}},
        {"Sigil of Poison",
         {"Poison Resistance", "+D6 Poison Damage", "Serpent's ", " of Foliage", " of Venom"},
         {}},
        {"Sign of Fire",
         {"Fire Resistance", "+D6 Fire Damage", "Flaming ", " of Dousing", " of Burning"},
         {}},
        {"Sign of Frost",
         {"Frost Resistance", "+D6 Frost Damage", "Frozen ", " of Thawing", " of Freezing"},
         {}},
        {"Sign of Shock",
         {"Shock Resistance", "+D6 Shock Damage", "Electric ", " of Grounding", " of Shocking"},
         {}},
        {"Symbol of Death",
         {"Immune to Instant Death", "Chance to Instantly Kill", "Deadly ", " of Spirit",
          " of Death"},
         {}},
        {"Symbol of Fear",
         {"Immune to Fear", "Chance to Fear", "Demonic ", " of Willpower", " of Panic"},
         {}},
        {"Symbol of Life",
         {"+X Health", "+X Health", "Cleric's ", " of Vigour", " of Vitality"},
         {}},
        {"Symbol of Light",
         {"+1 Light Radius", "+1 Light Radius", "Dweller's ", " of the Moon", " of the Sun"},
         {}},
        {"Symbol of Luck",
         {"Increases Chance to Crit", "Increases Chance to Crit", "Prophet's ", " of Faith",
          " of Truth"},
         {}},
        {"Symbol of Might",
         {"Physical Resistance", "+D3 Physical Damage", "Knight's ", " of Zorazari", " of Battle"},
         {}},
        {"Symbol of Power",
         {"+D3 Healing Power", "+D3 Spell Damage", "Arcanist's ", " of Healing", " of Sorcery"},
         {}},
        {"Symbol of Vigor", {"+1 Energy", "+1 Energy", "Jester's ", " of Potency", " of Zeal"}, {}},
    });
    return rows;
}

std::optional<std::string> Enchants::getArmourEffectDesc(int value) {
    return table().getText(value, ARMOUR_EFFECT);
}

std::optional<std::string> Enchants::getWeaponEffectDesc(int value) {
    return table().getText(value, WEAPON_EFFECT);
}

// The mask drops the flag before counting: 1073741841 is the flag plus 17 and counts 2.
int Enchants::getEnchantCount(int set) {
    return set <= 0 ? 0 : BitDefines::countBits(set & ENCHANT_MASK);
}

// A set with one enchantment takes both words from it: 1 gives "Archer's " here and " of Agility"
// as the suffix.
std::optional<std::string> Enchants::getItemPrefix(int set) {
    if (set <= 0 || set == OF_THE_ICE_QUEEN || set == OF_THE_ARCHMAGE) {
        return std::nullopt;
    }
    return wordOf(set, (set & PLAYER_ENCHANTED) == 0, PREFIX);
}

std::optional<std::string> Enchants::getArmourSuffix(int set) {
    return suffixOf(set, ARMOUR_SUFFIX);
}

std::optional<std::string> Enchants::getWeaponSuffix(int set) {
    return suffixOf(set, WEAPON_SUFFIX);
}

} // namespace quarn
