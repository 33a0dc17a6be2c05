#include "dungeons/Area.h"

namespace quarn {

int Area::getShadowTile(int, int) const {
    return LIGHT_TILE;
}

bool Area::lineOfSight(int, int, int, int, int) const {
    return true;
}

} // namespace quarn
