#pragma once

namespace quarn {
class AreaAnimation;
} // namespace quarn

namespace quarn::test {

// Draws one frame of the level view onto a scratch picture, as the render loop does: the frame
// takes the pending repaint and draws it (the dungeon view's map drawing with its hero's death
// check), so a repaint found pending afterwards was asked for after the frame. One must be
// pending: a frame of the dungeon view that begins without one runs a step of the turn loop,
// which a test that only wants the view drawn must not get.
void drawPendingRepaint(AreaAnimation& view);

} // namespace quarn::test
