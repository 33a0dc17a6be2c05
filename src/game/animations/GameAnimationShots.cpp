/*
 * Sends thrown items and arrows on their way across the view. Both start methods pass their slots
 * to one shared helper, which turns the stored cells into pixels and the distance into a duration,
 * so the cells must be set before the call.
 */
#include "animations/GameAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "defines/ImageDefines.h"
#include "logic/Actions.h"

namespace quarn {

namespace {

constexpr int kThrowCellDuration = 70;
constexpr int kShotCellDuration = 50;

// The view pixel of the cell's top left corner.
int pixelX(const GameAnimation& view, int cx) {
    const int tw = ImageDefines::TILE_WIDTH;
    return view.getWidth() / 2 + (cx - view.getCenterX()) * tw - tw / 2;
}
int pixelY(const GameAnimation& view, int cy) {
    const int th = ImageDefines::TILE_HEIGHT;
    return view.getHeight() / 2 + (cy - view.getCenterY()) * th - th / 2;
}

// Works for any animation with start and stop cells and a matching animate. At 70 per cell, a
// flight over 3 cells lasts 210.
template <typename Flight>
void fly(const GameAnimation& view, Flight& anim, int perCell) {
    const int cells =
        Actions::getDistance(anim.getStartX(), anim.getStartY(), anim.getStopX(), anim.getStopY());
    anim.animate(pixelX(view, anim.getStartX()), pixelY(view, anim.getStartY()),
                 pixelX(view, anim.getStopX()), pixelY(view, anim.getStopY()), cells * perCell);
}

} // namespace

void GameAnimation::startThrowAnimation() {
    if (auto anim = std::dynamic_pointer_cast<ThrowAnimation>(throwAnimation)) {
        fly(*this, *anim, kThrowCellDuration);
    }
}

void GameAnimation::startShootAnimation() {
    for (int i = 0; i < SHOOT_ANIMATIONS; ++i) {
        auto anim = std::dynamic_pointer_cast<ShootAnimation>(shootAnimations[i]);
        // The first slot flies even without a source; later ones need one, which marks them as
        // filled.
        if (anim && (i == 0 || anim->getSource())) {
            fly(*this, *anim, kShotCellDuration);
        }
    }
}

} // namespace quarn
