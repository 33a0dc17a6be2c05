/*
 * Assigns one bit to each disease, which lets the inherited set operations and name lookups work
 * on plain int values.
 */
#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <optional>
#include <string>

namespace quarn {

class KnowledgeTable;

// The nine diseases, by name only.
class Diseases : public Knowledge, public KnowledgeNames<Diseases> {
public:
    static constexpr int ENTRIES = 9;

    // The values are powers of two without gaps, because the bit number is the row number: Dungeon
    // Fever is 16, bit 4, the fifth row.
    static constexpr int ACHING_MUSCLE = 1;
    static constexpr int BLOODY_FLUX = 2;
    static constexpr int BONE_PLAGUE = 4;
    static constexpr int BURNING_LUNG = 8;
    static constexpr int DUNGEON_FEVER = 16;
    static constexpr int ITCHING_GROIN = 32;
    static constexpr int PUTRID_BREATH = 64;
    static constexpr int SWOLLEN_JOINT = 128;
    static constexpr int ROTTING_FLESH = 256;

    Diseases() = default;
    explicit Diseases(int bits) : Knowledge(bits) {}
    Diseases(const Diseases& other) = default;
    Diseases& operator=(const Diseases& other) = default;

    // Tells the base class where the table ends, so random picks stay below bit 9.
    int getEntries() const override { return ENTRIES; }

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
