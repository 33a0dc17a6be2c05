#pragma once

namespace quarn {

// A straight (not premultiplied) RGBA colour with components 0..1.
struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    static Rgba bytes(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
    }
    // The colour lit (factor above 1) or shaded (below 1), alpha kept.
    Rgba scaled(double factor) const;
    // The colour moved toward another by t (0 keeps this one, 1 gives the other).
    Rgba mixed(const Rgba& other, double t) const;
};

} // namespace quarn
