/*
 * Checks the knowledge tables, classes of static getters keyed by one-bit values, against a
 * tab-separated reference file. The getters of each table are gathered into a TableReader, where
 * an empty function means the table has no such column, and the entry constants are gathered by
 * name. The first test walks the file row by row and compares the constant, its bit and each
 * column, then checks that no table has fewer or more rows than it declares. The other tests need
 * no file: they cover values that are not entries, lookup by title, and the masks built from
 * entries. A new entry therefore needs its constant in the list here as well as its row in the
 * reference file.
 */
#include "support/game/GameTest.h"

#include "knowledge/Amulets.h"
#include "knowledge/Curses.h"
#include "knowledge/Diseases.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

using Text = std::function<std::optional<std::string>(int)>;
using Number = std::function<int(int)>;

// How the test reads one table class: its getters by column of the reference file.
struct TableReader {
    // Number of rows. Entries take bits 0 to entries - 1, so 1 << entries is the first value past
    // the table.
    int entries;
    // This getter and the next two are set for each table, so the tests call them without asking
    // whether they are there.
    Text name;
    Text sentence;
    Text lower;
    // Left empty for tables without descriptions; calling an empty std::function throws, so ask
    // before calling.
    Text desc;
    Number cost;
    // Set or left empty together with cost: the test of invalid values asks only for cost before
    // it calls both.
    Number probability;
    // Columns from the eleventh cell on, in the order of the file. Their count must equal the
    // number of cells after the tenth.
    std::vector<Text> extras;
};

// Puts a numeric extra in the same form as a text one. The comparison is then by characters, so a
// cell for 7 must read 7 and not 07.
std::optional<std::string> number(int n) {
    return std::to_string(n);
}

// Fills the fields by position, so the order here must follow the order of the struct. The empty
// braces leave description, cost, probability and extras unset, for the caller to add.
template <class T>
TableReader namesOf() {
    return {T::ENTRIES, &T::getName, &T::getUpperCaseName, &T::getLowerCaseName, {}, {}, {}, {}};
}

// The item effect tables have descriptions, base costs and probabilities besides the names.
template <class T>
TableReader itemEffectsOf() {
    // Starts from the names and adds the three columns on top, so extras stays empty until the
    // caller sets it.
    auto reader = namesOf<T>();
    reader.desc = &T::getDesc;
    reader.cost = &T::getBaseCost;
    reader.probability = &T::getProbability;
    return reader;
}

// Builds one reader per table. The keys must match the first cell of the reference rows letter for
// letter, since rows find their reader by it; they also prefix the names in constants().
std::map<std::string, TableReader> readers() {
    std::map<std::string, TableReader> all;
    all["Spells"] = namesOf<Spells>();
    all["Spells"].desc = &Spells::getDesc;
    all["Spells"].cost = &Spells::getBaseCost;
    all["Spells"].probability = &Spells::getProbability;
    // Two extra columns: the school as a number, then 1 for the charisma modifier or 0 for the
    // stamina one.
    all["Spells"].extras = {[](int v) { return number(Spells::getSchool(v)); },
                            [](int v) {
                                // Exactly one of the two modifier tests holds for a spell.
                                if (Spells::usesCharismaModifier(v) ==
                                    Spells::usesStaminaModifier(v)) {
                                    // This text equals neither 0 nor 1, so a spell that breaks the
                                    // rule fails in the ordinary cell comparison, with this answer
                                    // in the message.
                                    return std::optional<std::string>("both or neither");
                                }
                                // The two tests differ by now, so asking one of them settles both.
                                return number(Spells::usesCharismaModifier(v) ? 1 : 0);
                            }};
    all["Talents"] = namesOf<Talents>();
    all["Talents"].desc = &Talents::getDesc;
    // isActiveTalent is also false for values that are no talent, so passive here means something
    // only for a real row.
    all["Talents"].extras = {[](int v) {
        return std::optional<std::string>(Talents::isActiveTalent(v) ? "active" : "passive");
    }};
    all["Enchants"] = namesOf<Enchants>();
    // Five extra columns, in file order: armour effect, weapon effect, item prefix, armour suffix,
    // weapon suffix. Swapping two of them would compare each with the other's cell.
    all["Enchants"].extras = {&Enchants::getArmourEffectDesc, &Enchants::getWeaponEffectDesc,
                              [](int v) { return Enchants::getItemPrefix(v); },
                              [](int v) { return Enchants::getArmourSuffix(v); },
                              [](int v) { return Enchants::getWeaponSuffix(v); }};
    all["Curses"] = namesOf<Curses>();
    all["Poisons"] = namesOf<Poisons>();
    all["Diseases"] = namesOf<Diseases>();
    all["Amulets"] = itemEffectsOf<Amulets>();
    // An amulet may have no spell, and its cell then reads (none). The conversion is needed
    // because expectText looks for a text in every cell it compares, so a bare nullopt could never
    // match. A dash would mean something else: that the whole table lacks the column.
    const auto orNone = [](std::optional<std::string> text) {
        return std::optional<std::string>(text.value_or("(none)"));
    };
    // orNone is captured by value because the functions are returned in the map and outlive this
    // call; a reference to the local would dangle.
    all["Amulets"].extras = {[](int v) { return number(Amulets::getBaseCooldown(v)); },
                             [orNone](int v) { return orNone(Amulets::getSpellName(v)); },
                             [orNone](int v) { return orNone(Amulets::getSpellDesc(v)); }};
    // Without extras a table's rows must have exactly ten cells, as for rings, potions and wands.
    all["Rings"] = itemEffectsOf<Rings>();
    all["Scrolls"] = itemEffectsOf<Scrolls>();
    // One extra column, so a scroll row has eleven cells.
    all["Scrolls"].extras = {[](int v) { return number(Scrolls::getTargetType(v)); }};
    all["Potions"] = itemEffectsOf<Potions>();
    all["Wands"] = itemEffectsOf<Wands>();
    return all;
}

// Every entry constant, by table and name.
std::map<std::string, int> constants() {
// Makes the key from the source text and the value from the constant itself: CONSTANT(Spells,
// CURE_POISON) gives the key Spells.CURE_POISON. The table name is part of the key because entry
// names repeat between tables, as BURNING does in Potions and Wands.
#define CONSTANT(table, name)                                                                      \
    { #table "." #name, table::name }
    // The order of the list does not matter, since the map sorts by key and bit order is checked
    // from the file. A renamed or removed constant stops the build here; a reference row whose
    // constant is not listed fails when it is looked up.
    return {
        CONSTANT(Spells, CURE_DISEASE),
        CONSTANT(Spells, CURE_POISON),
        CONSTANT(Spells, DISPEL_MAGIC),
        CONSTANT(Spells, DIVINE_GRACE),
        CONSTANT(Spells, DIVINE_MIGHT),
        CONSTANT(Spells, DIVINE_REACH),
        CONSTANT(Spells, HEALING_TOUCH),
        CONSTANT(Spells, HEALING_WAVE),
        CONSTANT(Spells, RENEWING_TOUCH),
        CONSTANT(Spells, TURN_UNDEAD),
        CONSTANT(Spells, AMPLIFY_MAGIC),
        CONSTANT(Spells, ELECTRIC_ORB),
        CONSTANT(Spells, ENLARGE_ORB),
        CONSTANT(Spells, FLAMING_ORB),
        CONSTANT(Spells, FROZEN_ORB),
        CONSTANT(Spells, ILLUMINATION),
        CONSTANT(Spells, MAGE_ARMOUR),
        CONSTANT(Spells, MIRROR_IMAGE),
        CONSTANT(Spells, REMOVE_CURSE),
        CONSTANT(Spells, TELEKINESIS),
        CONSTANT(Spells, BANISH_DAEMON),
        CONSTANT(Spells, BESTOW_CURSE),
        CONSTANT(Spells, CAPTURE_SOUL),
        CONSTANT(Spells, DEMONIC_VISAGE),
        CONSTANT(Spells, ENSLAVE_DAEMON),
        CONSTANT(Spells, PLANE_SHIFT),
        CONSTANT(Spells, RELEASE_SOUL),
        CONSTANT(Spells, SUMMON_DAEMON),
        CONSTANT(Spells, VENOMOUS_ORB),
        CONSTANT(Spells, VIRULENT_ORB),
        CONSTANT(Talents, AIMED_SHOT),
        CONSTANT(Talents, MULTI_SHOT),
        CONSTANT(Talents, QUICK_SHOT),
        CONSTANT(Talents, STEADY_SHOT),
        CONSTANT(Talents, BLADE_FLURRY),
        CONSTANT(Talents, DEADLY_THROW),
        CONSTANT(Talents, HEROIC_CHARGE),
        CONSTANT(Talents, CRUSHING_BLOW),
        CONSTANT(Talents, KILLING_BLOW),
        CONSTANT(Talents, SWEEPING_BLOW),
        CONSTANT(Talents, SHIELD_BASH),
        CONSTANT(Talents, SILENT_MOVE),
        CONSTANT(Talents, LITERACY_COMMON),
        CONSTANT(Talents, LITERACY_CELESTIAL),
        CONSTANT(Talents, LITERACY_DRACONIC),
        CONSTANT(Talents, LITERACY_INFERNAL),
        CONSTANT(Talents, FOCUSED_CAST),
        CONSTANT(Talents, SILENT_CAST),
        CONSTANT(Talents, DARK_VISION),
        CONSTANT(Talents, DUAL_WIELD),
        CONSTANT(Talents, KEEN_EYE),
        CONSTANT(Talents, SIXTH_SENSE),
        CONSTANT(Talents, STRONG_WILL),
        CONSTANT(Talents, TRAP_MASTER),
        CONSTANT(Enchants, MARK_OF_AGILITY),
        CONSTANT(Enchants, MARK_OF_CHARISMA),
        CONSTANT(Enchants, MARK_OF_STAMINA),
        CONSTANT(Enchants, MARK_OF_STRENGTH),
        CONSTANT(Enchants, SEAL_OF_BLINDING),
        CONSTANT(Enchants, SEAL_OF_CHARMING),
        CONSTANT(Enchants, SEAL_OF_CONFUSION),
        CONSTANT(Enchants, SEAL_OF_DEAFENING),
        CONSTANT(Enchants, SEAL_OF_DRAINING),
        CONSTANT(Enchants, SEAL_OF_KNOCKING),
        CONSTANT(Enchants, SEAL_OF_LEECHING),
        CONSTANT(Enchants, SEAL_OF_MORPHING),
        CONSTANT(Enchants, SEAL_OF_PARALYSIS),
        CONSTANT(Enchants, SEAL_OF_SILENCING),
        CONSTANT(Enchants, SEAL_OF_SLEEPING),
        CONSTANT(Enchants, SEAL_OF_SLOWING),
        CONSTANT(Enchants, SIGIL_OF_CURSE),
        CONSTANT(Enchants, SIGIL_OF_DISEASE),
        CONSTANT(Enchants, SIGIL_OF_POISON),
        CONSTANT(Enchants, SIGN_OF_FIRE),
        CONSTANT(Enchants, SIGN_OF_FROST),
        CONSTANT(Enchants, SIGN_OF_SHOCK),
        CONSTANT(Enchants, SYMBOL_OF_DEATH),
        CONSTANT(Enchants, SYMBOL_OF_FEAR),
        CONSTANT(Enchants, SYMBOL_OF_LIFE),
        CONSTANT(Enchants, SYMBOL_OF_LIGHT),
        CONSTANT(Enchants, SYMBOL_OF_LUCK),
        CONSTANT(Enchants, SYMBOL_OF_MIGHT),
        CONSTANT(Enchants, SYMBOL_OF_POWER),
        CONSTANT(Enchants, SYMBOL_OF_VIGOR),
        CONSTANT(Curses, CURSE_OF_AGONY),
        CONSTANT(Curses, CURSE_OF_ENVY),
        CONSTANT(Curses, CURSE_OF_GLUTTONY),
        CONSTANT(Curses, CURSE_OF_GREED),
        CONSTANT(Curses, CURSE_OF_HUNGER),
        CONSTANT(Curses, CURSE_OF_LUST),
        CONSTANT(Curses, CURSE_OF_PRIDE),
        CONSTANT(Curses, CURSE_OF_SLOTH),
        CONSTANT(Curses, CURSE_OF_THIRST),
        CONSTANT(Curses, CURSE_OF_WRATH),
        CONSTANT(Poisons, BLINDING_POISON),
        CONSTANT(Poisons, CHARMING_POISON),
        CONSTANT(Poisons, CONFUSING_POISON),
        CONSTANT(Poisons, DEADLY_POISON),
        CONSTANT(Poisons, DEAFENING_POISON),
        CONSTANT(Poisons, DRAINING_POISON),
        CONSTANT(Poisons, LEECHING_POISON),
        CONSTANT(Poisons, PARALYTIC_POISON),
        CONSTANT(Poisons, SILENCING_POISON),
        CONSTANT(Poisons, SLEEPING_POISON),
        CONSTANT(Poisons, SLOWING_POISON),
        CONSTANT(Diseases, ACHING_MUSCLE),
        CONSTANT(Diseases, BLOODY_FLUX),
        CONSTANT(Diseases, BONE_PLAGUE),
        CONSTANT(Diseases, BURNING_LUNG),
        CONSTANT(Diseases, DUNGEON_FEVER),
        CONSTANT(Diseases, ITCHING_GROIN),
        CONSTANT(Diseases, PUTRID_BREATH),
        CONSTANT(Diseases, SWOLLEN_JOINT),
        CONSTANT(Diseases, ROTTING_FLESH),
        CONSTANT(Amulets, ABJURATION),
        CONSTANT(Amulets, ASPHYXIA),
        CONSTANT(Amulets, CONJURATION),
        CONSTANT(Amulets, DIVINATION),
        CONSTANT(Amulets, ENCHANTMENT),
        CONSTANT(Amulets, EVOCATION),
        CONSTANT(Amulets, EXHAUSTION),
        CONSTANT(Amulets, FIRE_WARD),
        CONSTANT(Amulets, FREE_ACTION),
        CONSTANT(Amulets, FROST_WARD),
        CONSTANT(Amulets, GHOST_FORM),
        CONSTANT(Amulets, ILLUSION),
        CONSTANT(Amulets, NECROMANCY),
        CONSTANT(Amulets, NINE_LIVES),
        CONSTANT(Amulets, PESTILENCE),
        CONSTANT(Amulets, PROTECTION),
        CONSTANT(Amulets, REFLECTION),
        CONSTANT(Amulets, SEVEN_KEYS),
        CONSTANT(Amulets, SHOCK_WARD),
        CONSTANT(Amulets, STONE_FORM),
        CONSTANT(Amulets, TRANSMUTATION),
        CONSTANT(Amulets, YENDOR),
        CONSTANT(Rings, ACCURACY),
        CONSTANT(Rings, ADORNMENT),
        CONSTANT(Rings, BRUTALITY),
        CONSTANT(Rings, CLARITY),
        CONSTANT(Rings, CONTROL),
        CONSTANT(Rings, DEFLECTION),
        CONSTANT(Rings, ELEMENTS),
        CONSTANT(Rings, EVASION),
        CONSTANT(Rings, FAMILIAR),
        CONSTANT(Rings, FORTITUDE),
        CONSTANT(Rings, FREEDOM),
        CONSTANT(Rings, GREASE),
        CONSTANT(Rings, HASTE),
        CONSTANT(Rings, HUNGER),
        CONSTANT(Rings, IMMUNITY),
        CONSTANT(Rings, OUTCASTS),
        CONSTANT(Rings, REGENERATION),
        CONSTANT(Rings, RESILIENCE),
        CONSTANT(Rings, SCHOLARS),
        CONSTANT(Rings, SEARCHING),
        CONSTANT(Rings, SUSTENANCE),
        CONSTANT(Rings, THIRST),
        CONSTANT(Scrolls, AGGRAVATION),
        CONSTANT(Scrolls, AMNESIA),
        CONSTANT(Scrolls, ANIMATION),
        CONSTANT(Scrolls, BANISHMENT),
        CONSTANT(Scrolls, BLESSING),
        CONSTANT(Scrolls, DARKNESS),
        CONSTANT(Scrolls, DETECTION),
        CONSTANT(Scrolls, DISLOCATION),
        CONSTANT(Scrolls, DISPEL),
        CONSTANT(Scrolls, ENCHANTING),
        CONSTANT(Scrolls, IDENTIFY),
        CONSTANT(Scrolls, INVISIBILITY),
        CONSTANT(Scrolls, KNOWLEDGE),
        CONSTANT(Scrolls, LEVITATION),
        CONSTANT(Scrolls, LIGHT),
        CONSTANT(Scrolls, POLYMORPH),
        CONSTANT(Scrolls, RECHARGING),
        CONSTANT(Scrolls, SUMMONING),
        CONSTANT(Scrolls, TELEPORT),
        CONSTANT(Scrolls, TURNING),
        CONSTANT(Potions, ANTIDOTE),
        CONSTANT(Potions, BLINDNESS),
        CONSTANT(Potions, BURNING),
        CONSTANT(Potions, CHARMING),
        CONSTANT(Potions, CONFUSION),
        CONSTANT(Potions, DEAFNESS),
        CONSTANT(Potions, DEATH),
        CONSTANT(Potions, DRAINING),
        CONSTANT(Potions, ENERGY),
        CONSTANT(Potions, HALITOSIS),
        CONSTANT(Potions, HEALING),
        CONSTANT(Potions, ILLNESS),
        CONSTANT(Potions, INSIGHT),
        CONSTANT(Potions, ITCHING),
        CONSTANT(Potions, LEECHING),
        CONSTANT(Potions, PARALYSIS),
        CONSTANT(Potions, SICKNESS),
        CONSTANT(Potions, SILENCING),
        CONSTANT(Potions, SLEEPING),
        CONSTANT(Potions, SLOWNESS),
        CONSTANT(Potions, SWELLING),
        CONSTANT(Potions, SWIFTNESS),
        CONSTANT(Potions, ROTTING),
        CONSTANT(Potions, WEAKNESS),
        CONSTANT(Wands, BLIZZARD),
        CONSTANT(Wands, BURNING),
        CONSTANT(Wands, CHANNELING),
        CONSTANT(Wands, CHILLING),
        CONSTANT(Wands, CORRUPTION),
        CONSTANT(Wands, CRIPPLING),
        CONSTANT(Wands, CRUSHING),
        CONSTANT(Wands, ENTRAPMENT),
        CONSTANT(Wands, EXCAVATION),
        CONSTANT(Wands, FREEZING),
        CONSTANT(Wands, INFECTION),
        CONSTANT(Wands, INFERNO),
        CONSTANT(Wands, KNOCKING),
        CONSTANT(Wands, MAELSTROM),
        CONSTANT(Wands, MELTING),
        CONSTANT(Wands, POLLUTION),
        CONSTANT(Wands, SHIFTING),
        CONSTANT(Wands, SHOCKING),
        CONSTANT(Wands, TEMPEST),
        CONSTANT(Wands, WISHING),
        CONSTANT(Wands, WONDERS),
        CONSTANT(Wands, ZAPPING),
    };
#undef CONSTANT
}

// Turns each backslash followed by n into a line break, since a row is a single line of the file
// and cannot hold a real one. The four characters a, backslash, n, b become three. Other
// backslashes are copied as they are, including one at the very end.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Steps over the n as well, or it would be copied after the line break.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Reads the reference file into rows of cells. If the file cannot be opened the first getline
// fails and the result is empty, which the caller has to check, because a loop over no rows would
// compare nothing.
std::vector<std::vector<std::string>> referenceRows() {
    std::ifstream in(std::string(QUARN_TEST_DATA) + "/knowledge-tables.tsv");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with # carry no row. The empty test comes first, so
        // line[0] is a real character.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsOf(line);
        // An empty cell between two tabs is kept as an empty string, but nothing is produced after
        // a final tab. A row whose last cell is empty thus comes out one cell short and fails the
        // count of extras or the minimum of ten.
        for (std::string cell; std::getline(cellsOf, cell, '\t');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Compares one text cell. A lone dash states that the table has no such column, and the getter
// must then be empty, so a column added to a reader but not to the file is noticed too.
void expectText(const Text& getter, int value, const std::string& expected,
                const std::string& where) {
    if (expected == "-") {
        EXPECT_FALSE(getter) << where << ": the table has this column";
        return;
    }
    // Calling an empty function would throw. The assertion leaves only this helper, so the caller
    // goes on with the next column.
    ASSERT_TRUE(getter) << where << ": the table lacks this column";
    // The expected text is wrapped in an optional, so a getter that returns nullopt fails even
    // against an empty cell.
    EXPECT_EQ(getter(value), std::optional<std::string>(unescape(expected))) << where;
}

// Works as expectText does, with the cell read as an integer. std::stoi throws on a cell that does
// not start with a number, so any cell other than the dash must hold one.
void expectNumber(const Number& getter, int value, const std::string& expected,
                  const std::string& where) {
    if (expected == "-") {
        EXPECT_FALSE(getter) << where << ": the table has this column";
        return;
    }
    ASSERT_TRUE(getter) << where << ": the table lacks this column";
    EXPECT_EQ(getter(value), std::stoi(expected)) << where;
}

// Adds no state of its own; the tests that need the readers build them afresh.
class KnowledgeTablesTest : public test::GameTest {};

// The cells of a row are: table, bit, value, constant name, title, sentence form, lower-case form,
// description, cost, probability, then the extras of that table. Failures in single columns are
// collected, while a row that cannot be resolved ends the test.
TEST_F(KnowledgeTablesTest, EveryRowMatchesTheReference) {
    const auto tables = readers();
    const auto named = constants();
    // Rows counted so far per table. A table is created at 0 on first use, which is also the bit
    // its first row must have.
    std::map<std::string, int> rowsSeen;
    const auto rows = referenceRows();
    // With no rows the loop below would pass without comparing anything.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // Must come before any indexing: the fixed columns reach up to row[9].
        ASSERT_GE(row.size(), 10u);
        const std::string where = row[0] + " " + row[3];
        const auto table = tables.find(row[0]);
        // Has to stop the test, since the next line reads through the iterator.
        ASSERT_NE(table, tables.end()) << where;
        const TableReader& reader = table->second;
        const int bit = std::stoi(row[1]);
        const int value = std::stoi(row[2]);
        // The counter gives the bit expected next and then moves on: a table's first row must say
        // 0, its second 1. A gap, a repeat or a swapped pair fails, while rows of other tables may
        // stand in between.
        EXPECT_EQ(bit, rowsSeen[row[0]]++) << where << ": rows out of bit order";
        // The bit and the value are two cells of the file that must agree: bit 5 goes with 32.
        EXPECT_EQ(value, 1 << bit) << where;
        // The key is joined as the CONSTANT macro builds it, for example Rings.HASTE.
        const auto constant = named.find(row[0] + "." + row[3]);
        ASSERT_NE(constant, named.end()) << where;
        EXPECT_EQ(constant->second, value) << where;
        expectText(reader.name, value, row[4], where + " title");
        expectText(reader.sentence, value, row[5], where + " sentence");
        expectText(reader.lower, value, row[6], where + " lower");
        expectText(reader.desc, value, row[7], where + " description");
        expectNumber(reader.cost, value, row[8], where + " cost");
        expectNumber(reader.probability, value, row[9], where + " probability");
        // The subtraction is unsigned and cannot wrap, because at least ten cells were asserted
        // above. Equal counts also keep the index into extras within range below: an amulet row
        // has 13 cells for its 3 extras.
        ASSERT_EQ(reader.extras.size(), row.size() - 10) << where;
        for (std::size_t i = 10; i < row.size(); ++i) {
            // Columns are counted from 1 in the message, so cell index 10 is reported as column
            // 11.
            expectText(reader.extras[i - 10], value, row[i],
                       where + " column " + std::to_string(i + 1));
        }
    }
    // The opposite direction, from the tables to the file. A table with no rows at all has a count
    // of 0 here and fails, though the loop above never met it.
    for (const auto& [name, reader] : tables) {
        EXPECT_EQ(rowsSeen[name], reader.entries) << name;
        // Past the last row there is nothing.
        EXPECT_EQ(reader.name(1 << reader.entries), std::nullopt) << name;
    }
}

// A value that is not exactly one entry's bit must get an empty answer from each getter, not that
// of the nearest row or of its lowest bit.
TEST_F(KnowledgeTablesTest, OnlyASingleEntryBitHasARow) {
    const auto tables = readers();
    for (const auto& [name, reader] : tables) {
        // In order: no bit, all bits, bits 0 and 1, bits 1 and 2, bit 30 alone, the sign bit
        // alone, and a valid bit 0 with bit 30 added. Bit 30 lies past even the largest tables,
        // whose 30 entries end at bit 29. The lowest int is written as a subtraction because
        // 2147483648 does not fit an int, and the list needs a single element type.
        for (int value : {0, -1, 3, 6, 1 << 30, -2147483647 - 1, 1 | (1 << 30)}) {
            EXPECT_EQ(reader.name(value), std::nullopt) << name << " " << value;
            EXPECT_EQ(reader.sentence(value), std::nullopt) << name << " " << value;
            EXPECT_EQ(reader.lower(value), std::nullopt) << name << " " << value;
            if (reader.desc) {
                EXPECT_EQ(reader.desc(value), std::nullopt) << name << " " << value;
            }
            // Cost answers for probability too, as the readers set both or neither.
            if (reader.cost) {
                // These getters return a plain int, so 0 takes the place of nullopt.
                EXPECT_EQ(reader.cost(value), 0) << name << " " << value;
                EXPECT_EQ(reader.probability(value), 0) << name << " " << value;
            }
        }
    }
    // Having a named constant does not make a value an entry: these two have no title.
    EXPECT_EQ(Spells::getName(Spells::ARCANE_SPELLS), std::nullopt);
    EXPECT_EQ(Talents::getName(Talents::SEVENTH_TALENT), std::nullopt);
    // The ten curses take bits 0 to 9, so 1024, which is 1 << 10, is the first value past them.
    EXPECT_EQ(Curses::getName(1024), std::nullopt);
    // The getter does not strip a potency from a poison. Code that holds the two combined has to
    // mask the potency off before it asks for the name.
    EXPECT_EQ(Poisons::getName(Poisons::SLEEPING_POISON | Poisons::POTENCY_1), std::nullopt);
    // No school is -1, unlike the 0 of the cost and probability getters, so callers must not test
    // the school against 0 for that.
    EXPECT_EQ(Spells::getSchool(Spells::ARCANE_SPELLS), -1);
    EXPECT_EQ(Spells::getSchool(Spells::VENOMOUS_ORB), 2);
    EXPECT_EQ(Spells::getSchool(Spells::TELEKINESIS), 1);
    // Both modifier tests are false for no spell, so the rule that exactly one holds, checked in
    // readers(), covers real spells only.
    EXPECT_FALSE(Spells::usesStaminaModifier(0));
    EXPECT_FALSE(Spells::usesCharismaModifier(0));
    // The first is a passive talent and the second no talent entry at all; a false answer alone
    // does not tell them apart.
    EXPECT_FALSE(Talents::isActiveTalent(Talents::LITERACY_COMMON));
    EXPECT_FALSE(Talents::isActiveTalent(Talents::SEVENTH_TALENT));
}

// Lookup goes from title to value and takes only the exact title: other capitals or a trailing
// blank find nothing. Not found is 0, which can never be an entry because each entry has one bit
// set.
TEST_F(KnowledgeTablesTest, NamesAreFoundByTheirExactTitle) {
    struct Case {
        // Optional because the lookups also accept an absent name, which must give 0 just as an
        // empty one does.
        std::optional<std::string> text;
        int talent;
        int spell;
    };
    const Case cases[] = {
        {"Aimed Shot", Talents::AIMED_SHOT, 0},
        {"Literacy: Common", Talents::LITERACY_COMMON, 0},
        {"Trap Master", Talents::TRAP_MASTER, 0},
        {"aimed shot", 0, 0},
        {"Aimed Shot ", 0, 0},
        {"Literacy: common", 0, 0},
        {"Cure Disease", 0, Spells::CURE_DISEASE},
        {"Cure disease", 0, 0},
        {"Virulent Orb", 0, Spells::VIRULENT_ORB},
        {"", 0, 0},
        {std::nullopt, 0, 0},
    };
    // Both lookups get every text, so a talent's title must also find no spell, and the other way
    // round.
    for (const auto& c : cases) {
        EXPECT_EQ(Talents::getTalentByName(c.text), c.talent) << c.text.value_or("(none)");
        EXPECT_EQ(Spells::getSpellByName(c.text), c.spell) << c.text.value_or("(none)");
    }
}

// Rebuilds each mask from its members and compares, so a bit too many fails as well as a bit too
// few.
TEST_F(KnowledgeTablesTest, MasksHoldTheirNamedMembers) {
    struct Case {
        const char* name;
        int mask;
        // A member may itself be a mask, as RING_OF_ORLUN is within THROWN_MASK and
        // RESISTANCE_MASK within DAMAGE_MASK.
        std::vector<int> members;
    };
    // Where the single member is (1 << ENTRIES) - 1 the mask must cover the whole table: 22
    // entries give 4194303, bits 0 to 21. The case labelled Talents::PASSIVE_MASK compares the
    // union of the active and passive masks; how they divide the talents is checked after the
    // loop.
    const Case cases[] = {
        {"Enchants::RING_OF_ORLUN",
         Enchants::RING_OF_ORLUN,
         {Enchants::MARK_OF_AGILITY, Enchants::MARK_OF_CHARISMA, Enchants::MARK_OF_STAMINA,
          Enchants::MARK_OF_STRENGTH}},
        {"Enchants::OF_THE_ICE_QUEEN",
         Enchants::OF_THE_ICE_QUEEN,
         {Enchants::SYMBOL_OF_LIFE, Enchants::SYMBOL_OF_POWER, Enchants::SYMBOL_OF_VIGOR}},
        {"Enchants::OF_THE_ARCHMAGE",
         Enchants::OF_THE_ARCHMAGE,
         {Enchants::MARK_OF_CHARISMA, Enchants::MARK_OF_STAMINA, Enchants::SYMBOL_OF_POWER}},
        {"Enchants::THROWN_MASK",
         Enchants::THROWN_MASK,
         {Enchants::RING_OF_ORLUN, Enchants::SYMBOL_OF_LIFE, Enchants::SYMBOL_OF_LIGHT,
          Enchants::SYMBOL_OF_LUCK, Enchants::SYMBOL_OF_POWER, Enchants::SYMBOL_OF_VIGOR}},
        {"Enchants::DAMAGE_MASK",
         Enchants::DAMAGE_MASK,
         {Enchants::SEAL_OF_DRAINING, Enchants::SEAL_OF_KNOCKING, Enchants::SEAL_OF_LEECHING,
          Enchants::RESISTANCE_MASK}},
        {"Enchants::RESISTANCE_MASK",
         Enchants::RESISTANCE_MASK,
         {Enchants::SIGIL_OF_DISEASE, Enchants::SIGIL_OF_POISON, Enchants::SIGN_OF_FIRE,
          Enchants::SIGN_OF_FROST, Enchants::SIGN_OF_SHOCK, Enchants::SYMBOL_OF_MIGHT}},
        {"Enchants::EFFECT_MASK",
         Enchants::EFFECT_MASK,
         {Enchants::SEAL_OF_BLINDING, Enchants::SEAL_OF_CHARMING, Enchants::SEAL_OF_CONFUSION,
          Enchants::SEAL_OF_DEAFENING, Enchants::SEAL_OF_MORPHING, Enchants::SEAL_OF_PARALYSIS,
          Enchants::SEAL_OF_SILENCING, Enchants::SEAL_OF_SLEEPING, Enchants::SEAL_OF_SLOWING,
          Enchants::SIGIL_OF_CURSE, Enchants::SYMBOL_OF_DEATH, Enchants::SYMBOL_OF_FEAR}},
        {"Spells::SPELL_MASK",
         Spells::SPELL_MASK,
         {Spells::CELESTIAL_MASK, Spells::DRACONIC_MASK, Spells::INFERNAL_MASK}},
        {"Talents::PASSIVE_MASK",
         Talents::PASSIVE_MASK | Talents::ACTIVE_MASK,
         {(1 << Talents::ENTRIES) - 1}},
        {"Rings::CURSE_MASK", Rings::CURSE_MASK, {Rings::GREASE, Rings::HUNGER, Rings::THIRST}},
        {"Amulets::CURSE_MASK",
         Amulets::CURSE_MASK,
         {Amulets::ASPHYXIA, Amulets::EXHAUSTION, Amulets::PESTILENCE, Amulets::STONE_FORM}},
        {"Scrolls::CURSE_MASK",
         Scrolls::CURSE_MASK,
         {Scrolls::AGGRAVATION, Scrolls::AMNESIA, Scrolls::DARKNESS}},
        {"Scrolls::NOVICE_MASK",
         Scrolls::NOVICE_MASK,
         {Scrolls::AGGRAVATION, Scrolls::AMNESIA, Scrolls::ANIMATION, Scrolls::BLESSING,
          Scrolls::DETECTION, Scrolls::DISLOCATION, Scrolls::DISPEL, Scrolls::ENCHANTING,
          Scrolls::IDENTIFY, Scrolls::KNOWLEDGE, Scrolls::TELEPORT}},
        {"Potions::POISON_MASK",
         Potions::POISON_MASK,
         {Potions::BLINDNESS, Potions::CHARMING, Potions::CONFUSION, Potions::DEAFNESS,
          Potions::DEATH, Potions::DRAINING, Potions::LEECHING, Potions::PARALYSIS,
          Potions::SILENCING, Potions::SLEEPING, Potions::SLOWNESS}},
        {"Potions::DISEASE_MASK",
         Potions::DISEASE_MASK,
         {Potions::BURNING, Potions::HALITOSIS, Potions::ILLNESS, Potions::ITCHING,
          Potions::SICKNESS, Potions::SWELLING, Potions::ROTTING, Potions::WEAKNESS}},
        {"Rings::RING_MASK", Rings::RING_MASK, {(1 << Rings::ENTRIES) - 1}},
        {"Amulets::AMULET_MASK", Amulets::AMULET_MASK, {(1 << Amulets::ENTRIES) - 1}},
        {"Wands::WAND_MASK", Wands::WAND_MASK, {(1 << Wands::ENTRIES) - 1}},
        {"Scrolls::SCROLL_MASK", Scrolls::SCROLL_MASK, {(1 << Scrolls::ENTRIES) - 1}},
        {"Potions::POTION_MASK", Potions::POTION_MASK, {(1 << Potions::ENTRIES) - 1}},
        {"Enchants::ENCHANT_MASK", Enchants::ENCHANT_MASK, {(1 << Enchants::ENTRIES) - 1}},
    };
    for (const auto& c : cases) {
        int all = 0;
        for (int member : c.members) {
            // Tested before the member is added, as the union would hide a bit listed twice.
            // Members 1 and 2 pass and give 3; adding 2 again would leave 3 unchanged but fails
            // here.
            EXPECT_EQ(all & member, 0) << c.name << ": members overlap";
            all |= member;
        }
        EXPECT_EQ(c.mask, all) << c.name;
    }
    // Together with the union checked in the loop, this puts each talent on exactly one side.
    EXPECT_EQ(Talents::ACTIVE_MASK & Talents::PASSIVE_MASK, 0);
    // Active talents fill the lowest bits without a gap, so a new one has to go before the first
    // passive talent, which moves the bits of those after it.
    EXPECT_EQ(Talents::ACTIVE_MASK, (1 << Talents::ACTIVE_TALENTS) - 1);
}

} // namespace
} // namespace quarn
