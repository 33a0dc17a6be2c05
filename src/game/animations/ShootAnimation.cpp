/*
 * Flies an arrow's picture from one point to another and keeps the shot's data for reading through
 * the getters. setData loads a shot, animate then turns the picture towards the target and starts
 * the flight, and update draws it.
 */
#include "animations/ShootAnimation.h"

#include "creatures/Creature.h"
#include "defines/ImageDefines.h"
#include "equipment/Arrow.h"
#include "platform/Image.h"

namespace quarn {

ShootAnimation::ShootAnimation(AnimationListener* listener)
    : ActionAnimation("ShootAnimation", listener) {}

void ShootAnimation::setData(const std::shared_ptr<Creature>& shooter,
                             const std::shared_ptr<Arrow>& shot, int x, int y, int toHit,
                             int talentBit) {
    // Comes before the fields change, so that ending the old flight still finds the old shot's
    // data.
    stop();
    source = shooter;
    arrow = shot;
    stopX = x;
    stopY = y;
    result = toHit;
    talent = talentBit;
}

void ShootAnimation::animate(int x1, int y1, int x2, int y2, int duration) {
    fire(AnimationEvent::ANIMATION_STARTED);
    setAngle(angleTowards(x1, y1, x2, y2, ARROW_OFFSET));
    fly(x1, y1, x2, y2, duration);
}

void ShootAnimation::update(Graphics& g) {
    if (!arrow) {
        return;
    }
    if (std::shared_ptr<Image> picture = arrow->getSmallImage()) {
        int tw = ImageDefines::TILE_WIDTH;
        int th = ImageDefines::TILE_HEIGHT;
        g.drawImage(*picture, 0, 0, tw, th, 0, 0, tw, th);
    }
}

int ShootAnimation::getStartX() const {
    // Read from the shooter's present position, not from one stored with the shot.
    return source ? source->getX() : 0;
}

int ShootAnimation::getStartY() const {
    return source ? source->getY() : 0;
}

} // namespace quarn
