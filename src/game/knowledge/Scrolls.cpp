#include "knowledge/Scrolls.h"

#include "util/BitDefines.h"

namespace quarn {

int Scrolls::getTargetType(int value) {
    const int index = BitDefines::getBit(value);
    return index >= 0 && index < ENTRIES ? TARGET_TYPES[static_cast<std::size_t>(index)] : 0;
}

bool Scrolls::canBeCastOnMapTilesOnly(int value) {
    return getTargetType(value) == MAP_TARGET;
}

bool Scrolls::canBeCastOnAnyTarget(int value) {
    return getTargetType(value) == ANY_TARGET;
}

bool Scrolls::mustBeAutoSelfCast(int value) {
    return getTargetType(value) == SELF_TARGET;
}

bool Scrolls::mustBeAutoItemCast(int value) {
    return getTargetType(value) == ITEM_TARGET;
}

} // namespace quarn
