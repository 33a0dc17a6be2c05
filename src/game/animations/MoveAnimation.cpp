#include "animations/MoveAnimation.h"

#include "creatures/Creature.h"

namespace quarn {

void MoveAnimation::setData(const std::shared_ptr<Creature>& mover,
                            const std::shared_ptr<Creature>& aim, int x0, int y0, int x1, int y1) {
    setData(mover, aim, x0, y0, x1, y1, x1, y1);
    charge = false;
}

void MoveAnimation::setData(const std::shared_ptr<Creature>& mover,
                            const std::shared_ptr<Creature>& aim, int x0, int y0, int x1, int y1,
                            int x2, int y2) {
    if (!mover && source) {
        source->setMoving(false);
    }
    source = mover;
    target = aim;
    charge = true;
    startX = x0;
    startY = y0;
    moveX = x1;
    moveY = y1;
    stopX = x2;
    stopY = y2;
}

} // namespace quarn
