/*
 * Moves and fades one window through two mutators that report back to this class. slideIn and
 * slideOut share locationMutator and clear its key frames first, so a new slide replaces one still
 * running. handleMutatorEvent then decides from the mutator and the window's final position
 * whether to hide the root. Neither slide makes the root visible; that is up to the caller.
 */
#include "screens/GainOverlay.h"

#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "gfx/MutatorEvent.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "interfaces/ClientInterface.h"

namespace quarn {

// Half of any extra window height goes below the overlay's window, which keeps its distance from
// the middle. With normal sizes and h = 700 the offset is 104 + 50 = 154, so a window 200 high
// stands at y = 346.
GainOverlay::GainOverlay(int w, int h, int height, const std::string& name,
                         const std::string& heading, const std::string& stop)
    : windowWidth(pick(332, 498)), windowHeight(height),
      windowOffset(pick(104 + (h - 600) / 2, 145 + (h - 900) / 2)), nudgeOffset(pick(16, 24)),
      stopSound(stop) {
    screenRoot = std::make_shared<LayerAnimation>(0, 0, w, h, name + "Root");
    screenRoot->setFocusable(true);
    screenRoot->setClickable(true);
    windowAnimation = std::make_shared<WindowAnimation>(
        ImageDefines::getDefaultWindowPath(), (w - windowWidth) / 2,
        h - windowHeight - windowOffset, windowWidth, windowHeight, name + "Screen");
    windowAnimation->setVisible(true);
    screenRoot->addChild(windowAnimation);
    // The mutators get a raw pointer to the window. They are declared after windowAnimation and so
    // are destroyed before it is released.
    locationMutator = std::make_unique<LocationMutator>(windowAnimation.get(), this);
    opacityMutator = std::make_unique<OpacityMutator>(windowAnimation.get(), this);

    auto label = std::make_shared<LabelAnimation>(windowWidth / 2 - pick(150, 225), pick(20, 30),
                                                  pick(300, 450), pick(30, 45));
    label->setFont(FontDefines::getDefaultPopupFont());
    label->setColor(ColorDefines::WHITE_TEXT_COLOR);
    label->setAlign(LabelAnimation::ALIGN_CENTER);
    label->setText(heading);
    label->setVisible(true);
    windowAnimation->addChild(label);
}

// Defined here because the header only forward-declares the mutators, and unique_ptr needs their
// full types to delete them.
GainOverlay::~GainOverlay() = default;

int GainOverlay::pick(int normal, int high) {
    return ImageDefines::isHighResolution() ? high : normal;
}

void GainOverlay::requestFocus(const std::shared_ptr<Animation>& node) {
    if (auto client = Singletons::client; client && node) {
        client->requestFocus(node);
    }
}

bool GainOverlay::isVisible() const {
    return screenRoot->isVisible();
}

bool GainOverlay::isEnabled() const {
    return screenRoot->isEnabled();
}

std::pair<int, int> GainOverlay::restingPlace() const {
    return {(screenRoot->getWidth() - windowWidth) / 2,
            screenRoot->getHeight() - windowHeight - windowOffset};
}

// Each key frame starts where the one before ended, so the motion has no jumps. With y = 346 and n
// = 16 the window rises to 330, drops to 354, rises to 342 and settles at 346, in 400 ms after the
// delay.
void GainOverlay::slideIn(int delay) {
    const auto [x, y] = restingPlace();
    const int bottom = screenRoot->getHeight();
    const int n = nudgeOffset;
    locationMutator->stop();
    locationMutator->clearKeyFrames();
    if (delay > 0) {
        locationMutator->addKeyFrame(LocationKeyFrame(delay, x, bottom, x, bottom));
    }
    locationMutator->addKeyFrame(LocationKeyFrame(200, x, bottom, x, y - n));
    locationMutator->addKeyFrame(LocationKeyFrame(100, x, y - n, x, y + n / 2));
    locationMutator->addKeyFrame(LocationKeyFrame(50, x, y + n / 2, x, y - n / 4));
    locationMutator->addKeyFrame(LocationKeyFrame(50, x, y - n / 4, x, y));
    // Puts the window below the edge before the start, so it does not show at its old place first.
    windowAnimation->setLocation(x, bottom);
    locationMutator->start();
}

void GainOverlay::slideOut() {
    const int x = restingPlace().first;
    const int bottom = screenRoot->getHeight();
    locationMutator->stop();
    locationMutator->clearKeyFrames();
    // Starts from the current position, so a slide-in cut short turns back without a jump. It must
    // end exactly at the root's height, which handleMutatorEvent tests for.
    locationMutator->addKeyFrame(
        LocationKeyFrame(200, windowAnimation->getX(), windowAnimation->getY(), x, bottom));
    locationMutator->start();
}

void GainOverlay::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    if (event.getSource() == locationMutator.get()) {
        // Tells the two slides apart: only slideOut ends at the edge, while slideIn ends at the
        // resting place and leaves the overlay open. The sound plays for both.
        if (windowAnimation->getY() == screenRoot->getHeight()) {
            screenRoot->setVisible(false);
        }
        SoundDefines::playManagedSound(stopSound);
    } else if (event.getSource() == opacityMutator.get()) {
        screenRoot->setVisible(false);
    }
}

// Fades only the window, from full opacity over 500 ms. The root is hidden when the mutator ends,
// so until then it still covers the screen.
void GainOverlay::fadeOut() {
    opacityMutator->stop();
    opacityMutator->clearKeyFrames();
    opacityMutator->addKeyFrame(OpacityKeyFrame(500, 1.0, 0.0));
    opacityMutator->start();
}

} // namespace quarn
