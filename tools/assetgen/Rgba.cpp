/*
 * Does the colour arithmetic for Rgba: scaling clamps each channel, so 0.8 lit by 1.5 gives 1.0,
 * while mixing does not clamp.
 */
#include "Rgba.h"

#include <algorithm>

namespace quarn {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

Rgba Rgba::scaled(double factor) const {
    return {clamp01(r * factor), clamp01(g * factor), clamp01(b * factor), a};
}

Rgba Rgba::mixed(const Rgba& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

} // namespace quarn
