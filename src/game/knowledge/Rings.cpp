/*
 * Supplies the name, description, base cost and probability of each ring from one fixed table. A
 * getter takes a single ring's bit, lets the table find the row by the bit's position, and picks a
 * column from it. Nothing here applies a ring's effect: the rules told in the descriptions are
 * plain text for display.
 */
#include "knowledge/Rings.h"

#include "knowledge/KnowledgeTable.h"

namespace quarn {

namespace {

// Texts and numbers are separate lists in a row, so this 0 and the 0 of BASECOST do not clash.
constexpr int DESC = 0;
// These two follow the order of the number pair in the rows: {150, 2} is cost 150, probability 2.
constexpr int BASECOST = 0;
constexpr int PROBABILITY = 1;

} // namespace

// Filled once, at the first call. Row i answers to the bit 2 to the power i, so the rows must keep
// the order of the constants: Ring of Grease is row 11 and GREASE is 2048. A new ring belongs at
// the end, along with a new constant, a larger ENTRIES and a wider RING_MASK.
const KnowledgeTable& Rings::table() {
    static const KnowledgeTable rows({
        {"Ring of Accuracy",
         {"Allows the wearer to re-roll misses with ranged and thrown weapons."},
         {150, 2}},
        {"Ring of Adornment", {"Looks impressive but contains no magical powers."}, {50, 5}},
        {"Ring of Brutality",
         {"Allows the wearer to re-roll misses with melee weapons."},
         {150, 2}},
        {"Ring of Clarity",
         {"Grants immunity against blind, deafen and silence effects."},
         {100, 3}},
        {"Ring of Control",
         {"Grants immunity against charm, confuse and paralyse effects."},
         {100, 3}},
        {"Ring of Deflection",
         {"Doubles the wearer's parry modifier. This effect does not stack."},
         {150, 2}},
        {"Ring of Elements", {"Grants immunity against fire, frost and shock effects."}, {125, 3}},
        {"Ring of Evasion",
         {"Increases either block, dodge or parry modifier by 1. This effect does not stack."},
         {175, 2}},
        {"Ring of Familiar",
         {"Summons and controls a whelp when equipped. This ring is destroyed if the whelp dies."},
         {100, 1}},
        {"Ring of Fortitude", {"Grants immunity against sleep and fear effects."}, {125, 3}},
        {"Ring of Freedom",
         {"Grants immunity against slow, knock back and polymorph effects."},
         {100, 3}},
        {"Ring of Grease",
         {"Forces the wearer to re-roll ranged hits. This ring cannot be unequipped."},
         {0, 2}},
        {"Ring of Haste",
         {"Grants a haste effect at the expense of doubling the food and water consumption rates."},
         {175, 2}},
        {"Ring of Hunger",
         {"Triples food consumption rate. This ring cannot be unequipped."},
         {0, 3}},
        {"Ring of Immunity",
         {"Grants immunity against poison, disease and curse effects."},
         {125, 3}},
        {"Ring of Outcasts",
         {"May contain up to three different enchants instead of one."},
         {50, 5}},
        {"Ring of Regeneration",
         {"Allows the wearer to re-roll failed energy regeneration checks and makes him vulnerable "
          "to fire."},
         {250, 1}},
        {"Ring of Resilience",
         {"Grants immunity against leech, drain and instant kill effects."},
         {100, 3}},
        {"Ring of Scholars",
         {"Automatically identifies scrolls and tomes when they are picked up."},
         {175, 2}},
        {"Ring of Searching",
         {"Grants a free search action and allows the wielder to re-roll failed search checks. "
          "This effect does not stack."},
         {100, 1}},
        {"Ring of Sustenance",
         {"Ignores food and water consumption on either even or odd game turns."},
         {150, 2}},
        {"Ring of Thirst",
         {"Triples water consumption rate. This ring cannot be unequipped."},
         {0, 3}},
    });
    return rows;
}

// Gives none for a set of rings, even when each bit in it is valid.
std::optional<std::string> Rings::getDesc(int value) {
    return table().getText(value, DESC);
}

// A result of 0 has two meanings: no such entry, or one of the three rings of CURSE_MASK, whose
// rows hold a cost of 0.
int Rings::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

// No row holds a 0 here, so unlike the base cost this number does tell a real ring from a value
// that matches none.
int Rings::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

} // namespace quarn
