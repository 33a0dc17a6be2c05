#include "animations/CombatTextAnimation.h"

#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "gfx/mutators/ScaleMutator.h"
#include "platform/FontMetrics.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

CombatTextAnimation::CombatTextAnimation()
    : LabelAnimation(0, 0, getLabelWidth(), ImageDefines::TILE_HEIGHT, "CombatTextAnimation"),
      locMutator(std::make_unique<LocationMutator>(this, this)),
      opaMutator(std::make_unique<OpacityMutator>(this, nullptr)),
      sclMutator(std::make_unique<ScaleMutator>(this, nullptr)) {
    setAlign(ALIGN_CENTER);
    setFont(FontDefines::getDefaultCombatFont());
    setPivot(0.5, 0.5);
}

CombatTextAnimation::~CombatTextAnimation() = default;

int CombatTextAnimation::getLabelWidth() {
    return ImageDefines::isHighResolution() ? 300 : 200;
}

void CombatTextAnimation::stopAll() {
    locMutator->stop();
    opaMutator->stop();
    sclMutator->stop();
}

int CombatTextAnimation::getTextWidth() const {
    return FontMetrics(getFont()).stringWidth(getShadowString(getText().value_or("")));
}

bool CombatTextAnimation::covers(int y, const CombatTextAnimation& other) const {
    if (&other == this || !other.isVisible()) {
        return false;
    }
    // The texts are centred in their labels; a small gap keeps neighbours from touching.
    constexpr int GAP = 2;
    const int middle = restAt.x + getWidth() / 2;
    const int otherMiddle = other.restAt.x + other.getWidth() / 2;
    const int reach = (getTextWidth() + other.getTextWidth()) / 2 + GAP;
    return std::abs(middle - otherMiddle) < reach && std::abs(y - other.restAt.y) < getHeight();
}

void CombatTextAnimation::show(const std::string& text, int x, int y, int duration,
                               const std::vector<const CombatTextAnimation*>& others) {
    stopAll();
    // A negative rest would run the key frames backwards.
    std::int64_t rest = std::max(duration, 0);
    int tw = ImageDefines::TILE_WIDTH;
    int th = ImageDefines::TILE_HEIGHT;
    int sx = x - getWidth() / 2;
    int sy = y - getHeight() / 2;
    // Up to half a cell sideways either way; up by half a cell to less than one and a half.
    int ex = sx + int(Random::uniform() * tw) - tw / 2;
    int ey = sy - th / 2 - int(Random::uniform() * th);

    setText(text);
    restAt = {ex, ey};
    // Above every text it would cover; each lift clears one of them, so this ends.
    for (std::size_t lifts = 0; lifts <= others.size(); ++lifts) {
        const auto below = std::find_if(others.begin(), others.end(), [&](const auto* other) {
            return other && covers(ey, *other);
        });
        if (below == others.end()) {
            break;
        }
        ey = (*below)->restAt.y - getHeight();
        restAt.y = ey;
    }
    setLocation(sx, sy);
    setOpacity(1.0);
    setScale(0.5);

    locMutator->clearKeyFrames();
    locMutator->addKeyFrame(LocationKeyFrame(RISE_TIME, sx, sy, ex, ey));
    locMutator->addKeyFrame(LocationKeyFrame(rest, ex, ey, ex, ey));
    sclMutator->clearKeyFrames();
    sclMutator->addKeyFrame(ScaleKeyFrame(RISE_TIME, 0.5, 1.0));
    sclMutator->addKeyFrame(ScaleKeyFrame(rest, 1.0, 1.0));
    opaMutator->clearKeyFrames();
    opaMutator->addKeyFrame(OpacityKeyFrame(RISE_TIME, 1.0, 1.0));
    opaMutator->addKeyFrame(OpacityKeyFrame(rest, 1.0, 0.5));
    locMutator->start();
    opaMutator->start();
    sclMutator->start();
    setVisible(true);
}

void CombatTextAnimation::hide() {
    stopAll();
    setVisible(false);
    setOpacity(1.0);
}

void CombatTextAnimation::handleMutatorEvent(MutatorEvent& event) {
    // The fade ends at half opacity: the text goes at once rather than fading out fully.
    if (event.getID() == MutatorEvent::MUTATOR_ENDED && event.getSource() == locMutator.get()) {
        setVisible(false);
    }
}

} // namespace quarn
