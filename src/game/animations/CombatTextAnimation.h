#pragma once

#include "gfx/MutatorListener.h"
#include "gfx/animations/LabelAnimation.h"

#include <memory>
#include <string>
#include <vector>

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
    void show(const std::string& text, int x, int y, int duration) {
        show(text, x, y, duration, {});
    }
    // The same, rising further where its resting place would cover one of the other labels
    // still shown, so that texts up at once over one cell or its neighbours stand one above
    // the other.
    void show(const std::string& text, int x, int y, int duration,
              const std::vector<const CombatTextAnimation*>& others);
    // Stops at once: hidden, full opacity again.
    void hide();

    // The end of the rise and rest hides the label, leaving it free.
    void handleMutatorEvent(MutatorEvent& event) override;

    // Where the text rests after its rise.
    Point getRestLocation() const { return restAt; }
    // The width of the text's own characters, without its colour codes.
    int getTextWidth() const;

private:
    void stopAll();
    // Whether this label's text, resting at y, would cover the other's resting text.
    bool covers(int y, const CombatTextAnimation& other) const;

    std::unique_ptr<LocationMutator> locMutator;
    std::unique_ptr<OpacityMutator> opaMutator;
    std::unique_ptr<ScaleMutator> sclMutator;
    Point restAt{0, 0};
};

} // namespace quarn
