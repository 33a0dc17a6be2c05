#pragma once

#include "gfx/animations/ImageAnimation.h"
#include "gfx/mutators/OpacityMutator.h"

#include <memory>

namespace quarn {

// The game's logo, as the login, menu and account screens show it: the picture at three
// quarters of its size, turned about its middle, with a faint glow behind it that flares up
// once on request.
class LogoAnimation : public ImageAnimation {
public:
    static constexpr const char* LOGO_IMAGE = "interface/quarnLogo.png";
    static constexpr const char* BLOOM_IMAGE = "interface/logoBloom.png";
    // The glow's opacity at rest.
    static constexpr double REST_OPACITY = 0.2;
    static constexpr double PEAK_OPACITY = 0.8;
    // The flare rises for this long and falls for as long again.
    static constexpr int FLARE_TIME = 300;

    LogoAnimation(int x, int y);

    // Starts the flare; a flare already running goes on as it is.
    void showBloom();
    // The glow back at rest; a running flare is not stopped and ends at rest by itself.
    void hideBloom();

    const std::shared_ptr<ImageAnimation>& getBloom() const { return logoBloom; }
    OpacityMutator& getBloomMutator() { return *mutator; }

private:
    std::shared_ptr<ImageAnimation> logoBloom;
    // Declared after the glow, so it goes first.
    std::unique_ptr<OpacityMutator> mutator;
};

} // namespace quarn
