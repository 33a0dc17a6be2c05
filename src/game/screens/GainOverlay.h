#pragma once

#include "gfx/MutatorListener.h"

#include <memory>
#include <string>
#include <utility>

namespace quarn {

class Animation;
class LayerAnimation;
class LocationMutator;
class OpacityMutator;
class WindowAnimation;

// What the ability and the talent gain overlays share: a root that covers the whole window, so
// that clicks and focus beside the overlay's own window stay in the overlay; that window,
// centred a little above the bottom edge, with its white heading; its slide up from the bottom
// edge with a nudge, and its fade-out. The overlay hides once its window has faded out or has
// slid back down below the edge.
class GainOverlay : public MutatorListener {
public:
    ~GainOverlay() override;
    GainOverlay(const GainOverlay&) = delete;
    GainOverlay& operator=(const GainOverlay&) = delete;

    bool isVisible() const;
    bool isEnabled() const;
    const std::shared_ptr<LayerAnimation>& getScreenRoot() const { return screenRoot; }

    // The end of a slide plays the stop sound.
    void handleMutatorEvent(MutatorEvent& event) override;

    // For the overlays' tests.
    const std::shared_ptr<WindowAnimation>& getWindow() const { return windowAnimation; }
    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }
    int getWindowOffset() const { return windowOffset; }
    int getNudgeOffset() const { return nudgeOffset; }

protected:
    // The nodes are named "<name>Root" and "<name>Screen".
    GainOverlay(int width, int height, int windowHeight, const std::string& name,
                const std::string& heading, const std::string& stopSound);

    // The value for the small tiles or the one for the large tiles, whichever are in use.
    static int pick(int normal, int high);
    static void requestFocus(const std::shared_ptr<Animation>& node);

    // Where the window rests: centred, its offset above the bottom edge.
    std::pair<int, int> restingPlace() const;
    // The window waits below the bottom edge for `delay` ms (0: not at all), slides up past its
    // resting place and settles there with a nudge.
    void slideIn(int delay);
    // From wherever the window is, back down below the bottom edge.
    void slideOut();
    void fadeOut();

    std::shared_ptr<LayerAnimation> screenRoot;
    std::shared_ptr<WindowAnimation> windowAnimation;
    int windowWidth;
    int windowHeight;
    int windowOffset;
    int nudgeOffset;

private:
    std::unique_ptr<LocationMutator> locationMutator;
    std::unique_ptr<OpacityMutator> opacityMutator;
    std::string stopSound;
};

} // namespace quarn
