/*
 * Describes the wand effects and answers how a wand is priced, aimed and what harm it does.
 * Descriptions, costs and probabilities come from a table built on the first call and kept until
 * the program ends. The damage words sit in a separate array indexed by bit number, so table rows,
 * array entries and the header's constants must keep the same order. The aiming and hostility
 * answers use neither and depend at most on the value passed in.
 */
#include "knowledge/Wands.h"

#include "knowledge/KnowledgeTable.h"

#include "util/BitDefines.h"

#include <array>

namespace quarn {

namespace {

constexpr int DESC = 0;
// Index into a row's number list, whereas DESC indexes its text list, so both can be 0. In {200,
// 3} the cost is 200 and the probability 3.
constexpr int BASECOST = 0;
constexpr int PROBABILITY = 1;

} // namespace

// Row position stands for the bit: Wishing is 524288, or 1 shifted by 19, and is the twentieth row
// with {500, 1}. A new wand needs its row, its constant and its damage entry at the same position,
// and a larger ENTRIES.
const KnowledgeTable& Wands::table() {
    static const KnowledgeTable rows({
        {"Wand of Blizzard",
         {"Shoots an amplified and enlarged frozen orb at the target location."},
         {200, 3}},
        {"Wand of Burning",
         {"Shoots a flaming stream at the target location hitting everyone on the path."},
         {100, 5}},
        {"Wand of Channeling",
         {"Allows the caster to channel a known spell through the wand."},
         {75, 5}},
        {"Wand of Chilling",
         {"Shoots a frozen stream at the target location hitting everyone on the path."},
         {100, 5}},
        {"Wand of Corruption",
         {"Creates a cloud of corruption at the target location hitting everyone inside."},
         {200, 3}},
        {"Wand of Crippling",
         {"Shoots a crippling stream at the target location hitting everyone on the path."},
         {100, 5}},
        {"Wand of Crushing",
         {"Causes a boulder to fall from the ceiling at the target location."},
         {150, 1}},
        {"Wand of Entrapment",
         {"Creates a web explosion at the target location trapping everyone inside."},
         {200, 2}},
        {"Wand of Excavation",
         {"The creator of this wand clearly favours brains over muscles."},
         {150, 3}},
        {"Wand of Freezing",
         {"Causes frost damage or instantly kills the target creature."},
         {150, 2}},
        {"Wand of Infection",
         {"Shoots an amplified and enlarged virulent orb at the target location."},
         {200, 3}},
        {"Wand of Inferno",
         {"Shoots an amplified and enlarged flaming orb at the target location."},
         {200, 3}},
        {"Wand of Knocking", {"Damages and knocks the target creature back."}, {200, 2}},
        {"Wand of Maelstrom",
         {"Creates a death vortex at the target location hitting everyone inside."},
         {200, 1}},
        {"Wand of Melting",
         {"Causes fire damage or instantly kills the target creature."},
         {150, 2}},
        {"Wand of Pollution",
         {"Shoots an amplified and enlarged venomous orb at the target location."},
         {200, 3}},
        {"Wand of Shifting", {"Teleports the caster to the target location."}, {75, 5}},
        {"Wand of Shocking",
         {"Shoots an electric stream at the target location hitting everyone on the path."},
         {100, 5}},
        {"Wand of Tempest",
         {"Shoots an amplified and enlarged electric orb at the target location."},
         {200, 3}},
        {"Wand of Wishing", {"Stroke me gently and your wish might just come true."}, {500, 1}},
        {"Wand of Wonders", {"The creator of this wand really likes to gamble."}, {250, 1}},
        {"Wand of Zapping",
         {"Causes shock damage or instantly kills the target creature."},
         {150, 2}},
    });
    return rows;
}

std::optional<std::string> Wands::getDesc(int value) {
    return table().getText(value, DESC);
}

int Wands::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

int Wands::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

namespace {

// The damage word of each entry, in bit order; none for the kinds without one.
constexpr std::array<const char*, Wands::ENTRIES> DAMAGE_TYPES = {
    nullptr, "fire",  nullptr, "frost", nullptr,    nullptr, nullptr, nullptr,
    nullptr, "frost", nullptr, nullptr, "physical", nullptr, "fire",  nullptr,
    nullptr, "shock", nullptr, nullptr, nullptr,    "shock"};

} // namespace

std::optional<std::string> Wands::getDamageType(int value) {
    // Turns the bit into an array position: KNOCKING is 4096, which is bit 12, and entry 12 reads
    // "physical". INFERNO is bit 11, where the entry is null, so it has no word.
    const int index = BitDefines::getBit(value);
    // The range is tested before the array is read. The null test must stay too, since building a
    // string from a null pointer is undefined behaviour.
    if (index < 0 || index >= ENTRIES || !DAMAGE_TYPES[static_cast<std::size_t>(index)]) {
        return std::nullopt;
    }
    return DAMAGE_TYPES[static_cast<std::size_t>(index)];
}

// Only the two self-acting kinds are not aimed at a cell, whatever else the value is.
bool Wands::canBeCastOnMapTilesOnly(int value) {
    // Compares whole values, not single bits: CHANNELING and WISHING combined (524292) equal
    // neither and count as aimed at a cell.
    return value != CHANNELING && value != WISHING;
}

bool Wands::canBeCastOnAnyTarget(int) {
    return false;
}

// The exact opposite of canBeCastOnMapTilesOnly, so every value has one way of aiming. A new
// self-acting wand has to be entered in both, or it would be reported as both aimed and self-cast.
bool Wands::mustBeAutoSelfCast(int value) {
    return value == CHANNELING || value == WISHING;
}

bool Wands::mustBeAutoItemCast(int) {
    return false;
}

// Every wand harms whatever it is aimed at, a creature or none.
bool Wands::isHostileAgainst(int, const Creature*) {
    return true;
}

} // namespace quarn
