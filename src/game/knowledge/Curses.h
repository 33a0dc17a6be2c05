/*
 * Gives each curse its own bit and ties the bits to a table of names, so that any set of curses
 * fits in one int.
 */
#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <optional>
#include <string>

namespace quarn {

class KnowledgeTable;

// The ten curse effects, by name only.
class Curses : public Knowledge, public KnowledgeNames<Curses> {
public:
    // Must equal the number of rows, since it bounds the random picks and the count of unknown
    // curses.
    static constexpr int ENTRIES = 10;

    // Bit i stands for row i: Hunger is 16, bit 4, the fifth row.
    static constexpr int CURSE_OF_AGONY = 1;
    static constexpr int CURSE_OF_ENVY = 2;
    static constexpr int CURSE_OF_GLUTTONY = 4;
    static constexpr int CURSE_OF_GREED = 8;
    static constexpr int CURSE_OF_HUNGER = 16;
    static constexpr int CURSE_OF_LUST = 32;
    static constexpr int CURSE_OF_PRIDE = 64;
    static constexpr int CURSE_OF_SLOTH = 128;
    static constexpr int CURSE_OF_THIRST = 256;
    static constexpr int CURSE_OF_WRATH = 512;

    Curses() = default;
    explicit Curses(int bits) : Knowledge(bits) {}
    Curses(const Curses& other) = default;
    Curses& operator=(const Curses& other) = default;

    int getEntries() const override { return ENTRIES; }

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
