#pragma once

#include "platform/Image.h"

#include <algorithm>

namespace quarn::test {

// Whether two pictures of one size differ anywhere in the columns [from, to): where a widget
// drew something that the other picture lacks.
inline bool differIn(const Image& a, const Image& b, int from, int to) {
    for (int x = std::max(from, 0); x < std::min(to, a.getWidth()); ++x) {
        for (int y = 0; y < a.getHeight(); ++y) {
            if (a.getRGB(x, y) != b.getRGB(x, y)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace quarn::test
