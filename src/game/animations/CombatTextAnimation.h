#pragma once

#include "gfx/MutatorListener.h"
#include "gfx/animations/LabelAnimation.h"

#include <memory>
#include <string>

namespace quarn {

class LocationMutator;
class OpacityMutator;
class ScaleMutator;

// A short coloured text ("$2+3", "$7-5") that pops up over a cell of the level, rises by about
// a cell with a little sideways drift, rests while it fades to half opacity and then vanishes.
// The dungeon view keeps a fixed set of them in its particle layer and reuses a hidden one.
class CombatTextAnimation : public LabelAnimation, public MutatorListener {
public:
    // How long the text rises and grows before it rests, in ms.
    static constexpr int RISE_TIME = 300;
    static constexpr int DEFAULT_DURATION = 1000;

    CombatTextAnimation();
    ~CombatTextAnimation() override;

    // 300 pixels on 48-pixel cells, else 200.
    static int getLabelWidth();

    void show(const std::string& text, int x, int y) { show(text, x, y, DEFAULT_DURATION); }
    // Shows the text centred on pixel (x, y) of the layer for RISE_TIME + duration ms; a label
    // still showing starts again with the new text.
    void show(const std::string& text, int x, int y, int duration);
    // Stops at once: hidden, full opacity again.
    void hide();

    // The end of the rise and rest hides the label, leaving it free.
    void handleMutatorEvent(MutatorEvent& event) override;

private:
    void stopAll();

    std::unique_ptr<LocationMutator> locMutator;
    std::unique_ptr<OpacityMutator> opaMutator;
    std::unique_ptr<ScaleMutator> sclMutator;
};

} // namespace quarn
