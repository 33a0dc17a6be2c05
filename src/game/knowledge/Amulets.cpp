#include "knowledge/Amulets.h"

#include "util/BitDefines.h"

namespace quarn {

int Amulets::getBaseCooldown(int value) {
    const int index = BitDefines::getBit(value);
    return index >= 0 && index < ENTRIES ? COOLDOWNS[static_cast<std::size_t>(index)] : 0;
}

bool Amulets::canBeCastOnMapTilesOnly(int value) {
    return value == CONJURATION || value == EVOCATION || value == ILLUSION || value == NECROMANCY;
}

bool Amulets::canBeCastOnAnyTarget(int) {
    return false;
}

bool Amulets::mustBeAutoSelfCast(int value) {
    return value == ABJURATION;
}

bool Amulets::mustBeAutoItemCast(int value) {
    return value == DIVINATION || value == ENCHANTMENT || value == TRANSMUTATION;
}

} // namespace quarn
