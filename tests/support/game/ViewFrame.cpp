/*
 * Runs a single update of an area view into a throwaway image, checking the repaint request before
 * and after.
 */
#include "support/game/ViewFrame.h"

#include "animations/AreaAnimation.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace quarn::test {

void drawPendingRepaint(AreaAnimation& view) {
    if (!view.getRepaint()) {
        // ADD_FAILURE records the failure without leaving the function, so the return is what
        // keeps update() from running.
        ADD_FAILURE() << "no repaint is pending: the frame would run a step of the turn loop";
        return;
    }
    auto out = Image::create(64, 48);
    Graphics g = Graphics::deferred(out);
    view.update(g);
    g.flush();
    EXPECT_EQ(view.getRepaint(), std::nullopt) << "the frame left a repaint pending";
}

} // namespace quarn::test
