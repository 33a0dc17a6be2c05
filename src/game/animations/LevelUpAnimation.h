#pragma once

#include "gfx/Animation.h"
#include "gfx/MutatorListener.h"

#include <memory>

namespace quarn {

class Image;
class LocationMutator;
class OpacityMutator;

// The banner that announces a new hero level: it drops in from above the screen, bounces into
// place, holds for five seconds, fades out in one and hides itself.
class LevelUpAnimation : public Animation, public MutatorListener {
public:
    static constexpr const char* LEVEL_SCREEN = "interface/levelScreen.png";
    static constexpr const char* LEVEL_UP_SOUND = "sounds/interface/levelUpDing.wav";

    // Placed at the start position; starts hidden.
    LevelUpAnimation(int x0, int y0, int x1, int y1);
    ~LevelUpAnimation() override;

    // Shows the banner for the level; a banner already showing starts again from above.
    void animate(int level);
    int getLevel() const { return level; }

    void handleMutatorEvent(MutatorEvent& event) override;
    void update(Graphics& g) override;
    // A change of its own waits for the next frame; the display's movement is its mutators'.
    bool changesByItself() const override { return redraw; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // Baselines of the two lines in the current layout.
    static int getTitleTop();
    static int getLevelTop();

private:
    void fire(int id);
    void redrawBuffer();

    std::shared_ptr<Image> levelScreen;
    std::shared_ptr<Image> buffer;
    bool redraw = true;
    int level = 0;
    int x0;
    int y0;
    int x1;
    int y1;
    std::unique_ptr<LocationMutator> locationMutator;
    std::unique_ptr<OpacityMutator> opacityMutator;
};

} // namespace quarn
