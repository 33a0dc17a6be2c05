#pragma once

#include "Sheet.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarn::test {

// The outline of a picture with its colours taken away: which pixels it covers, cut to the
// box they fill, centred in a square and sampled down to a fixed grid. Two pictures that only
// differ in colour, or in size, give the same mask.
class ShapeMask {
public:
    static constexpr int GRID = 24;

    // Covered pixels are the opaque ones unless another test is given.
    explicit ShapeMask(
        const Sheet& sheet, const std::function<bool(std::uint32_t)>& covers =
                                [](std::uint32_t argb) { return (argb >> 24) > 127; })
        : cells_(GRID * GRID, 0.0) {
        int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (covers(sheet.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            return;
        }
        const int side = std::max(right - left + 1, bottom - top + 1);
        const double x0 = left - (side - (right - left + 1)) / 2.0;
        const double y0 = top - (side - (bottom - top + 1)) / 2.0;
        // Each grid cell is the share of covered pixels in its part of the square.
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (!covers(sheet.pixel(x, y))) {
                    continue;
                }
                const int gx = std::clamp(static_cast<int>((x - x0) * GRID / side), 0, GRID - 1);
                const int gy = std::clamp(static_cast<int>((y - y0) * GRID / side), 0, GRID - 1);
                cells_[std::size_t(gy * GRID + gx)] += 1.0;
            }
        }
        const double perCell = static_cast<double>(side) * side / (GRID * GRID);
        for (double& c : cells_) {
            c = std::min(1.0, c / perCell);
        }
        empty_ = false;
    }

    bool empty() const { return empty_; }

    // How much two masks overlap, from 0 (nothing shared) to 1 (the same shape).
    double likeness(const ShapeMask& other) const {
        double shared = 0, either = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            shared += std::min(cells_[i], other.cells_[i]);
            either += std::max(cells_[i], other.cells_[i]);
        }
        return either == 0 ? 1.0 : shared / either;
    }

private:
    std::vector<double> cells_;
    bool empty_ = true;
};

} // namespace quarn::test
