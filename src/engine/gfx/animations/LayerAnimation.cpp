/*
 * Gives a container node its name and bounds, and nothing more.
 */
#include "gfx/animations/LayerAnimation.h"

namespace quarn {

LayerAnimation::LayerAnimation(int x, int y, int width, int height, std::string name)
    : Animation(std::move(name)) {
    setBounds(x, y, width, height);
}

} // namespace quarn
