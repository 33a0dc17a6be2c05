#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <optional>
#include <string>

namespace quarn {

class KnowledgeTable;

// The eleven poisons, by name, and the poison word of a weapon: poison bits 0 to 10 and a potency
// of 0 to 5 in bits 27 to 29.
class Poisons : public Knowledge, public KnowledgeNames<Poisons> {
public:
    static constexpr int ENTRIES = 11;

    static constexpr int BLINDING_POISON = 1;
    static constexpr int CHARMING_POISON = 2;
    static constexpr int CONFUSING_POISON = 4;
    static constexpr int DEADLY_POISON = 8;
    static constexpr int DEAFENING_POISON = 16;
    static constexpr int DRAINING_POISON = 32;
    static constexpr int LEECHING_POISON = 64;
    static constexpr int PARALYTIC_POISON = 128;
    static constexpr int SILENCING_POISON = 256;
    static constexpr int SLEEPING_POISON = 512;
    static constexpr int SLOWING_POISON = 1024;

    static constexpr int EFFECT_MASK = 2047;
    static constexpr int POTENCY_1 = 134217728;
    static constexpr int POTENCY_2 = 268435456;
    static constexpr int POTENCY_3 = 536870912;
    static constexpr int POTENCY_MASK = 939524096;
    static constexpr int MAX_POTENCY = 5;

    Poisons() = default;
    explicit Poisons(int bits) : Knowledge(bits) {}
    Poisons(const Poisons& other) = default;
    Poisons& operator=(const Poisons& other) = default;

    int getEntries() const override { return ENTRIES; }

    static int getPotency(int word);
    // The word with its potency replaced (kept within 0 to 5).
    static int setPoison(int word, int potency);
    // The word's poisons joined with the new ones, at the new potency (kept within 0 to 5).
    static int addPoison(int effects, int word, int potency);
    // The poisons in the word; 0 for a word of 0 or less.
    static int getPoisonCount(int word);
    // The title name of the index-th poison of the word, counted from bit 0; none when there is
    // no such poison.
    static std::optional<std::string> getLootTipName(int word, int index);

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
