/*
 * Flies an item's picture to a target and turns it on the way. Position and angle run separately:
 * the base class moves the picture while an angle mutator spins it, so both have to be started and
 * stopped together. setData comes first, since animate and update depend on the item it stores.
 */
#include "animations/ThrowAnimation.h"

#include "creatures/Creature.h"
#include "defines/ImageDefines.h"
#include "equipment/Item.h"
#include "equipment/Stackable.h"
#include "equipment/Weapon.h"
#include "gfx/mutators/AngleKeyFrame.h"
#include "gfx/mutators/AngleMutator.h"
#include "platform/Image.h"

namespace quarn {

ThrowAnimation::ThrowAnimation(AnimationListener* listener)
    : ActionAnimation("ThrowAnimation", listener),
      angleMutator(std::make_unique<AngleMutator>(this, nullptr)) {}

ThrowAnimation::~ThrowAnimation() = default;

void ThrowAnimation::setData(const std::shared_ptr<Creature>& thrower,
                             const std::shared_ptr<Item>& thrown, int x, int y, int toHit,
                             int talentBit) {
    stop();
    source = thrower;
    item = thrown;
    stopX = x;
    stopY = y;
    result = toHit;
    talent = talentBit;
}

void ThrowAnimation::animate(int x1, int y1, int x2, int y2, int duration) {
    fire(AnimationEvent::ANIMATION_STARTED);
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    // Ends an earlier spin before the angle is set, so that it cannot turn a weapon that should be
    // held still.
    angleMutator->stop();
    if (weapon && weapon->isThrown() && weapon->isLarge()) {
        setAngle(angleTowards(x1, y1, x2, y2, LARGE_WEAPON_OFFSET));
    } else {
        setAngle(0);
        // Old key frames are removed first, or each throw would add another turn to the list.
        angleMutator->clearKeyFrames();
        // The full turn takes as long as the flight, so both end together.
        angleMutator->addKeyFrame(AngleKeyFrame(duration, 0, 360));
        angleMutator->start();
    }
    fly(x1, y1, x2, y2, duration);
}

void ThrowAnimation::stop() {
    angleMutator->stop();
    ActionAnimation::stop();
}

void ThrowAnimation::update(Graphics& g) {
    if (!item) {
        return;
    }
    std::shared_ptr<Image> picture = item->getSmallImage();
    if (!picture) {
        return;
    }
    int tw = ImageDefines::TILE_WIDTH;
    int th = ImageDefines::TILE_HEIGHT;
    if (const auto* stack = dynamic_cast<const Stackable*>(item.get());
        stack && item->isStackable()) {
        // Frame max(0, min(count - 1, pictures - 1)): an empty stack still shows its first.
        int pictures = std::max(picture->getWidth() / tw, 1);
        // With four pictures, two items show frame 1 and ten items show frame 3, the last. The
        // frame number times the tile width gives the left edge in the sheet.
        int frame = Stackable::getFrame(stack->getItemCount(), pictures);
        g.drawImage(*picture, 0, 0, tw, th, frame * tw, 0, tw, th);
        return;
    }
    g.drawImage(*picture, 0, 0);
}

int ThrowAnimation::getStartX() const {
    return source ? source->getX() : 0;
}

int ThrowAnimation::getStartY() const {
    return source ? source->getY() : 0;
}

} // namespace quarn
