#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"
#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

namespace quarn {

// The twenty-four potion effects a hero can learn.
class Potions : public Knowledge, public KnowledgeNames<Potions> {
public:
    static constexpr int ENTRIES = 24;

    static constexpr int ANTIDOTE = 1;
    static constexpr int BLINDNESS = 2;
    static constexpr int BURNING = 4;
    static constexpr int CHARMING = 8;
    static constexpr int CONFUSION = 16;
    static constexpr int DEAFNESS = 32;
    static constexpr int DEATH = 64;
    static constexpr int DRAINING = 128;
    static constexpr int ENERGY = 256;
    static constexpr int HALITOSIS = 512;
    static constexpr int HEALING = 1024;
    static constexpr int ILLNESS = 2048;
    static constexpr int INSIGHT = 4096;
    static constexpr int ITCHING = 8192;
    static constexpr int LEECHING = 16384;
    static constexpr int PARALYSIS = 32768;
    static constexpr int SICKNESS = 65536;
    static constexpr int SILENCING = 131072;
    static constexpr int SLEEPING = 262144;
    static constexpr int SLOWNESS = 524288;
    static constexpr int SWELLING = 1048576;
    static constexpr int SWIFTNESS = 2097152;
    static constexpr int ROTTING = 4194304;
    static constexpr int WEAKNESS = 8388608;

    static constexpr int POTION_MASK = 16777215;
    // The potions that act as poisons, and those that act as diseases.
    static constexpr int POISON_MASK = 966906;
    static constexpr int DISEASE_MASK = 13707780;

    Potions() = default;
    explicit Potions(int bits) : Knowledge(bits) {}
    Potions(const Potions& other) = default;
    Potions& operator=(const Potions& other) = default;

    int getEntries() const override { return ENTRIES; }

    static const KnowledgeTable& table();
    // The entry's description; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getDesc(int value);
    // The base cost and probability of the item made from the entry; 0 for no entry.
    static int getBaseCost(int value);
    static int getProbability(int value);

    // The poison (a Poisons bit) that a poison potion applies; 0 for any other value.
    static int getPoisonEffect(int potion);
    // The disease (a Diseases bit) that a disease potion applies; 0 for any other value.
    static int getDiseaseEffect(int potion);
};

} // namespace quarn
