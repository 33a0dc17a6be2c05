/*
 * Moves a creature's picture from cell to cell by shifting this node, while update draws the
 * picture relative to it. setData stores who moves and where, after ending any move under way;
 * animate then builds the path as key frames and starts it. The creature is flagged as moving from
 * animate until ending clears the flag.
 */
#include "animations/MoveAnimation.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "defines/ImageDefines.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/Image.h"

namespace quarn {

MoveAnimation::MoveAnimation(AnimationListener* listener)
    : ActionAnimation("MoveAnimation", listener) {}

void MoveAnimation::setData(const std::shared_ptr<Creature>& mover,
                            const std::shared_ptr<Creature>& foe, int sx, int sy, int ex, int ey) {
    // A plain move has no point on the way, so the end is stored for both.
    store(mover, foe, false, sx, sy, ex, ey, ex, ey);
}

void MoveAnimation::setData(const std::shared_ptr<Creature>& mover,
                            const std::shared_ptr<Creature>& foe, int sx, int sy, int mx, int my,
                            int ex, int ey) {
    store(mover, foe, true, sx, sy, mx, my, ex, ey);
}

void MoveAnimation::store(const std::shared_ptr<Creature>& mover,
                          const std::shared_ptr<Creature>& foe, bool isCharge, int sx, int sy,
                          int mx, int my, int ex, int ey) {
    // The move under way ends with its own data before the new one takes its place.
    stop();
    // With no new mover the old one is released here, before source is overwritten and can no
    // longer be reached.
    if (!mover && source) {
        source->setMoving(false);
    }
    source = mover;
    target = foe;
    charge = isCharge;
    startX = sx;
    startY = sy;
    moveX = mx;
    moveY = my;
    stopX = ex;
    stopY = ey;
}

void MoveAnimation::animate(int x1, int y1, int x2, int y2, int x3, int y3, int duration,
                            int pause) {
    if (source) {
        source->setMoving(true);
    }
    fire(AnimationEvent::ANIMATION_STARTED);
    locMutator->clearKeyFrames();
    // With no separate middle point one frame takes the whole time. Otherwise each leg gets half
    // of it whatever its length, and an odd duration loses one: 301 gives 150 and 150.
    if (x2 == x3 && y2 == y3) {
        locMutator->addKeyFrame(LocationKeyFrame(duration, x1, y1, x2, y2));
    } else {
        locMutator->addKeyFrame(LocationKeyFrame(duration / 2, x1, y1, x2, y2));
        locMutator->addKeyFrame(LocationKeyFrame(duration / 2, x2, y2, x3, y3));
    }
    if (pause > 0) {
        // A frame from the end to the end holds the picture still, so the animation finishes only
        // after the pause.
        locMutator->addKeyFrame(LocationKeyFrame(pause, x3, y3, x3, y3));
    }
    locMutator->start();
    setVisible(true);
}

void MoveAnimation::ending() {
    if (source) {
        source->setMoving(false);
    }
}

void MoveAnimation::update(Graphics& g) {
    if (!source) {
        return;
    }
    std::shared_ptr<Image> image = source->getImage();
    if (!image) {
        return;
    }
    if (auto boss = std::dynamic_pointer_cast<Boss>(source)) {
        // Its anchor cell sits on the node.
        g.drawImage(*image, -boss->getCenterX() * ImageDefines::TILE_WIDTH,
                    -boss->getCenterY() * ImageDefines::TILE_HEIGHT);
        return;
    }
    // Standing on the node's cell, centred across it.
    g.drawImage(*image, -(image->getWidth() - ImageDefines::TILE_WIDTH) / 2,
                -(image->getHeight() - ImageDefines::TILE_HEIGHT));
}

} // namespace quarn
