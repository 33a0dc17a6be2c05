/*
 * Plays the level announcement as two timelines started together, one moving the banner and one
 * fading it, and paints its text into a buffer that is reused between frames. Calling animate
 * resets both timelines and marks the buffer stale; update repaints it at the next drawn frame.
 * Both timelines last 6000 ms, and the end of the movement alone reports the finish and hides the
 * banner, so their totals must stay equal.
 */
#include "animations/LevelUpAnimation.h"

#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/SoundDefines.h"
#include "gfx/AnimationEvent.h"
#include "gfx/ImageManager.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "platform/FontMetrics.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

#include <string>

namespace quarn {

LevelUpAnimation::LevelUpAnimation(int startX, int startY, int restX, int restY)
    : x0(startX), y0(startY), x1(restX), y1(restY),
      locationMutator(std::make_unique<LocationMutator>(this, this)),
      opacityMutator(std::make_unique<OpacityMutator>(this, nullptr)) {
    setName("LevelUpAnimation");
    setLocation(startX, startY);
    levelScreen = ImageDefines::loadImage(LEVEL_SCREEN);
    if (levelScreen) {
        setSize(levelScreen->getWidth(), levelScreen->getHeight());
    }
}

LevelUpAnimation::~LevelUpAnimation() = default;

int LevelUpAnimation::getTitleTop() {
    return ImageDefines::isHighResolution() ? 39 : 26;
}

int LevelUpAnimation::getLevelTop() {
    return ImageDefines::isHighResolution() ? 84 : 56;
}

void LevelUpAnimation::fire(int id) {
    AnimationEvent event(id, this);
    processAnimationEvent(event);
}

void LevelUpAnimation::animate(int newLevel) {
    level = newLevel;
    redraw = true;
    // At these levels the ability-gain overlay opens and plays its own sound.
    if (newLevel % 3 != 2) {
        SoundDefines::playManagedSound(LEVEL_UP_SOUND);
    }
    locationMutator->stop();
    fire(AnimationEvent::ANIMATION_STARTED);
    locationMutator->clearKeyFrames();
    // Each frame starts where the one before ended, or the banner would jump. With y1 = 40 it
    // waits, drops to 56, rebounds to 32, dips to 44 and settles at 40 after 1000 ms.
    locationMutator->addKeyFrame(LocationKeyFrame(400, x0, y0, x0, y0));
    locationMutator->addKeyFrame(LocationKeyFrame(400, x0, y0, x1, y1 + 16));
    locationMutator->addKeyFrame(LocationKeyFrame(100, x1, y1 + 16, x1, y1 - 8));
    locationMutator->addKeyFrame(LocationKeyFrame(50, x1, y1 - 8, x1, y1 + 4));
    locationMutator->addKeyFrame(LocationKeyFrame(50, x1, y1 + 4, x1, y1));
    locationMutator->addKeyFrame(LocationKeyFrame(5000, x1, y1, x1, y1));
    setLocation(x0, y0);
    locationMutator->start();
    opacityMutator->stop();
    opacityMutator->clearKeyFrames();
    opacityMutator->addKeyFrame(OpacityKeyFrame(5000, 1.0, 1.0));
    opacityMutator->addKeyFrame(OpacityKeyFrame(1000, 1.0, 0.0));
    // A finished run leaves the banner fully transparent, so opacity is restored before it is
    // shown again.
    setOpacity(1.0);
    opacityMutator->start();
    setVisible(true);
}

void LevelUpAnimation::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() == MutatorEvent::MUTATOR_ENDED) {
        // Listeners are called while the banner is still visible.
        fire(AnimationEvent::ANIMATION_ENDED);
        setVisible(false);
    }
}

void LevelUpAnimation::redrawBuffer() {
    Graphics g(buffer);
    // The buffer is reused, so without clearing, the previous level's text could show through.
    g.clearRect(0, 0, buffer->getWidth(), buffer->getHeight());
    ImageManager::setMaxGraphicsQuality(&g);
    if (levelScreen) {
        g.drawImage(*levelScreen, 0, 0);
    }
    const auto line = [&](const std::shared_ptr<Font>& font, const std::string& text, int top,
                          Color colour) {
        g.setFont(font);
        // Centres the text: 120 pixels in a banner 300 wide start at 90. The offset copy is drawn
        // first and forms a shadow.
        const int x = (getWidth() - FontMetrics(font).stringWidth(text)) / 2;
        g.setColor(ColorDefines::OVERLAY_COLOR);
        g.drawString(text, x + 1, top + 1);
        g.setColor(colour);
        g.drawString(text, x, top);
    };
    line(FontDefines::getDefaultValueFont(), "You have reached", getTitleTop(),
         Color(255, 255, 255));
    line(FontDefines::getDefaultLevelFont(), "Level " + std::to_string(level), getLevelTop(),
         ColorDefines::LEVEL_UP_TEXT_COLOR);
    g.release();
}

void LevelUpAnimation::update(Graphics& g) {
    // The mark is cleared only after a successful repaint, so a failed buffer allocation is tried
    // again at the next frame.
    if (redraw && getWidth() > 0 && getHeight() > 0 &&
        ImageManager::ensureSize(buffer, getWidth(), getHeight())) {
        redrawBuffer();
        redraw = false;
    }
    if (buffer) {
        g.drawImage(*buffer, 0, 0);
    }
}

} // namespace quarn
