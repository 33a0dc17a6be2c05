/*
 * Starts the flights and steps whose cells and creatures were stored in the animation slots
 * beforehand. Each start method casts its slot to the concrete type, turns the stored cells into
 * view pixels and calls animate with a duration. A slot of another type, or an empty one, is
 * passed over. The pixels depend on the size and centre of the view at the moment of the call, so
 * both must be settled before a start.
 */
#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "defines/ImageDefines.h"
#include "logic/Actions.h"

namespace quarn {

namespace {

// A step takes this long in total; the values below are per cell and are multiplied by the
// distance.
constexpr int kStepDuration = 200;
constexpr int kChargeCellDuration = 100;
constexpr int kCastCellDuration = 50;
constexpr int kShotCellDuration = 50;
constexpr int kThrowCellDuration = 70;

struct Pixel {
    int x;
    int y;
};

// The view pixel of the cell's top left corner.
Pixel pixelOf(const GameAnimation& view, int cx, int cy) {
    // The centre cell is drawn around the middle of the view, hence the half tile taken off. With
    // a view 640 wide and tiles of 32, for example, the centre cell starts at 320 - 16 = 304 and
    // its right neighbour at 336.
    const int tw = ImageDefines::TILE_WIDTH;
    const int th = ImageDefines::TILE_HEIGHT;
    return {view.getWidth() / 2 + (cx - view.getCenterX()) * tw - tw / 2,
            view.getHeight() / 2 + (cy - view.getCenterY()) * th - th / 2};
}

} // namespace

void GameAnimation::startMoveAnimation() {
    auto anim = std::dynamic_pointer_cast<MoveAnimation>(moveAnimation);
    if (!anim) {
        return;
    }
    const Pixel a = pixelOf(*this, anim->getStartX(), anim->getStartY());
    const Pixel b = pixelOf(*this, anim->getStopX(), anim->getStopY());
    anim->animate(a.x, a.y, b.x, b.y, kStepDuration);
}

// A charge runs through three points: start, the stored move cell and stop. The duration counts
// only the distance from start to stop, so 4 cells take 400 wherever the middle point lies.
void GameAnimation::startChargeAnimation() {
    auto anim = std::dynamic_pointer_cast<MoveAnimation>(moveAnimation);
    if (!anim) {
        return;
    }
    const int cells = Actions::getDistance(anim->getStartX(), anim->getStartY(), anim->getStopX(),
                                           anim->getStopY());
    const Pixel a = pixelOf(*this, anim->getStartX(), anim->getStartY());
    const Pixel b = pixelOf(*this, anim->getMoveX(), anim->getMoveY());
    const Pixel c = pixelOf(*this, anim->getStopX(), anim->getStopY());
    anim->animate(a.x, a.y, b.x, b.y, c.x, c.y, cells * kChargeCellDuration);
}

// The time grows with the distance, which keeps the speed even: 6 cells take 300.
void GameAnimation::startCastAnimation() {
    auto anim = std::dynamic_pointer_cast<CastAnimation>(castAnimation);
    if (!anim) {
        return;
    }
    const int cells = Actions::getDistance(anim->getStartX(), anim->getStartY(), anim->getStopX(),
                                           anim->getStopY());
    const Pixel a = pixelOf(*this, anim->getStartX(), anim->getStartY());
    const Pixel b = pixelOf(*this, anim->getStopX(), anim->getStopY());
    anim->animate(a.x, a.y, b.x, b.y, cells * kCastCellDuration);
}

void GameAnimation::startShootAnimation() {
    for (int i = 0; i < SHOOT_ANIMATIONS; ++i) {
        // Each arrow gets its own distance and duration, so arrows of one shot may land at
        // different times.
        auto anim = std::dynamic_pointer_cast<ShootAnimation>(shootAnimations[i]);
        // The first arrow always flies; the others only when a multi shot filled them.
        if (!anim || (i > 0 && !anim->getSource())) {
            continue;
        }
        const int cells = Actions::getDistance(anim->getStartX(), anim->getStartY(),
                                               anim->getStopX(), anim->getStopY());
        const Pixel a = pixelOf(*this, anim->getStartX(), anim->getStartY());
        const Pixel b = pixelOf(*this, anim->getStopX(), anim->getStopY());
        anim->animate(a.x, a.y, b.x, b.y, cells * kShotCellDuration);
    }
}

void GameAnimation::startThrowAnimation() {
    auto anim = std::dynamic_pointer_cast<ThrowAnimation>(throwAnimation);
    if (!anim) {
        return;
    }
    // A throw is slower per cell than a shot: 5 cells take 350 against 250.
    const int cells = Actions::getDistance(anim->getStartX(), anim->getStartY(), anim->getStopX(),
                                           anim->getStopY());
    const Pixel a = pixelOf(*this, anim->getStartX(), anim->getStartY());
    const Pixel b = pixelOf(*this, anim->getStopX(), anim->getStopY());
    anim->animate(a.x, a.y, b.x, b.y, cells * kThrowCellDuration);
}

} // namespace quarn
