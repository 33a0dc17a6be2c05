/*
 * Packs a weapon's poison bits and one shared potency into a single int, and reads the count, the
 * level and the names back out. The writers clear the potency field before filling it, while the
 * readers mask out the part they want. Names come from the table, whose row order must match the
 * bit constants.
 */
#include "knowledge/Poisons.h"

#include "knowledge/KnowledgeTable.h"
#include "util/BitDefines.h"

namespace quarn {

namespace {

constexpr int POTENCY_SHIFT = 27;

int clampPotency(int potency) {
    return potency < 0 ? 0 : potency > Poisons::MAX_POTENCY ? Poisons::MAX_POTENCY : potency;
}

} // namespace

const KnowledgeTable& Poisons::table() {
    static const KnowledgeTable rows({
        {"Blinding Poison", {}, {}},
        {"Charming Poison", {}, {}},
        {"Confusing Poison", {}, {}},
        {"Deadly Poison", {}, {}},
        {"Deafening Poison", {}, {}},
        {"Draining Poison", {}, {}},
        {"Leeching Poison", {}, {}},
        {"Paralytic Poison", {}, {}},
        {"Silencing Poison", {}, {}},
        {"Sleeping Poison", {}, {}},
        {"Slowing Poison", {}, {}},
    });
    return rows;
}

int Poisons::getPotency(int word) {
    return (word & POTENCY_MASK) >> POTENCY_SHIFT;
}

int Poisons::setPoison(int word, int potency) {
    return (word & ~POTENCY_MASK) | (clampPotency(potency) << POTENCY_SHIFT);
}

// Masking after the OR drops the potency bits of both inputs, so two levels can't blend: word 8 at
// potency 2 joined with 1 at potency 1 gives poisons 9 at potency 1.
int Poisons::addPoison(int effects, int word, int potency) {
    return ((word | effects) & ~POTENCY_MASK) | (clampPotency(potency) << POTENCY_SHIFT);
}

int Poisons::getPoisonCount(int word) {
    return word <= 0 ? 0 : BitDefines::countBits(word & EFFECT_MASK);
}

std::optional<std::string> Poisons::getLootTipName(int word, int index) {
    if (word <= 0 || index < 0) {
        return std::nullopt;
    }
    for (int bit = 0; bit < ENTRIES; ++bit) {
        const int value = BitDefines::BITS[static_cast<std::size_t>(bit)];
        // The && makes index fall only on a bit that is set. For word 10 and index 1, bit 1 lowers
        // it to 0 and bit 3 then matches, giving Deadly Poison.
        if ((word & value) != 0 && index-- == 0) {
            return getName(value);
        }
    }
    return std::nullopt;
}

} // namespace quarn
