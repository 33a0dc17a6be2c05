#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"
#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

namespace quarn {

// The twenty-two ring effects a hero can learn.
class Rings : public Knowledge, public KnowledgeNames<Rings> {
public:
    static constexpr int ENTRIES = 22;

    static constexpr int ACCURACY = 1;
    static constexpr int ADORNMENT = 2;
    static constexpr int BRUTALITY = 4;
    static constexpr int CLARITY = 8;
    static constexpr int CONTROL = 16;
    static constexpr int DEFLECTION = 32;
    static constexpr int ELEMENTS = 64;
    static constexpr int EVASION = 128;
    static constexpr int FAMILIAR = 256;
    static constexpr int FORTITUDE = 512;
    static constexpr int FREEDOM = 1024;
    static constexpr int GREASE = 2048;
    static constexpr int HASTE = 4096;
    static constexpr int HUNGER = 8192;
    static constexpr int IMMUNITY = 16384;
    static constexpr int OUTCASTS = 32768;
    static constexpr int REGENERATION = 65536;
    static constexpr int RESILIENCE = 131072;
    static constexpr int SCHOLARS = 262144;
    static constexpr int SEARCHING = 524288;
    static constexpr int SUSTENANCE = 1048576;
    static constexpr int THIRST = 2097152;

    static constexpr int RING_MASK = 4194303;
    // Grease, Hunger and Thirst: the rings that bind themselves to the wearer.
    static constexpr int CURSE_MASK = 2107392;

    Rings() = default;
    explicit Rings(int bits) : Knowledge(bits) {}
    Rings(const Rings& other) = default;
    Rings& operator=(const Rings& other) = default;

    int getEntries() const override { return ENTRIES; }

    static const KnowledgeTable& table();
    // The entry's description; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getDesc(int value);
    // The base cost and probability of the item made from the entry; 0 for no entry.
    static int getBaseCost(int value);
    static int getProbability(int value);
};

} // namespace quarn
