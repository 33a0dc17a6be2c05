#pragma once

namespace quarn {

// How the HUD's gauges share the row: each stands OVERLAP pixels into its left neighbour, so
// each draws its frame LEFT pixels in from its left edge and RIGHT pixels in from its right
// edge. The frames then meet edge to edge, one step wide, and none lies under the next.
class GaugeFrame {
public:
    GaugeFrame() = delete;

    static constexpr int OVERLAP = 13;
    static constexpr int LEFT = 6;
    static constexpr int RIGHT = OVERLAP - LEFT;
};

} // namespace quarn
