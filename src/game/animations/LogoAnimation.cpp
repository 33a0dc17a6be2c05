/*
 * Lays a second picture, the glow, over the logo's own node as a child and drives its opacity with
 * a mutator that holds two key frames and runs when showBloom starts it.
 */
#include "animations/LogoAnimation.h"

#include "defines/ImageDefines.h"

namespace quarn {

namespace {
constexpr double LOGO_SCALE = 0.75;
} // namespace

LogoAnimation::LogoAnimation(int x, int y)
    : ImageAnimation(*ImageDefines::getImagePath(std::string(LOGO_IMAGE)), x, y, 1, 1,
                     "LogoAnimation") {
    setPivot(0.5, 0.5);
    setScale(LOGO_SCALE);
    const bool high = ImageDefines::isHighResolution();
    logoBloom = std::make_shared<ImageAnimation>(
        *ImageDefines::getImagePath(std::string(BLOOM_IMAGE)), high ? -7 : -9, high ? -10 : -9);
    logoBloom->setPivot(0.5, 0.5);
    logoBloom->setOpacity(REST_OPACITY);
    logoBloom->setVisible(true);
    addChild(logoBloom);
    mutator = std::make_unique<OpacityMutator>(logoBloom.get(), nullptr);
    // The flare begins at 0.0, not at the resting 0.2, so the glow drops out first, climbs to 0.8
    // and then settles back at 0.2.
    mutator->addKeyFrame(OpacityKeyFrame(FLARE_TIME, 0.0, PEAK_OPACITY));
    mutator->addKeyFrame(OpacityKeyFrame(FLARE_TIME, PEAK_OPACITY, REST_OPACITY));
}

void LogoAnimation::showBloom() {
    mutator->start();
}

void LogoAnimation::hideBloom() {
    logoBloom->setOpacity(REST_OPACITY);
}

} // namespace quarn
