#include "knowledge/Wands.h"

#include "util/BitDefines.h"

#include <array>

namespace quarn {

namespace {

// The damage word of each entry, in bit order; none for the kinds without one.
constexpr std::array<const char*, Wands::ENTRIES> DAMAGE_TYPES = {
    nullptr, "fire",  nullptr, "frost", nullptr,    nullptr, nullptr, nullptr,
    nullptr, "frost", nullptr, nullptr, "physical", nullptr, "fire",  nullptr,
    nullptr, "shock", nullptr, nullptr, nullptr,    "shock"};

} // namespace

std::optional<std::string> Wands::getDamageType(int value) {
    const int index = BitDefines::getBit(value);
    if (index < 0 || index >= ENTRIES || !DAMAGE_TYPES[static_cast<std::size_t>(index)]) {
        return std::nullopt;
    }
    return DAMAGE_TYPES[static_cast<std::size_t>(index)];
}

// Only the two self-acting kinds are not aimed at a cell, whatever else the value is.
bool Wands::canBeCastOnMapTilesOnly(int value) {
    return value != CHANNELING && value != WISHING;
}

bool Wands::canBeCastOnAnyTarget(int) {
    return false;
}

bool Wands::mustBeAutoSelfCast(int value) {
    return value == CHANNELING || value == WISHING;
}

bool Wands::mustBeAutoItemCast(int) {
    return false;
}

} // namespace quarn
