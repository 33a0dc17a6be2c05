#pragma once

#include "gfx/Animation.h"

#include <memory>

namespace quarn {

class Creature;

// A creature in flight over the level: a step, a jump, a bump into a foe or a charge in two
// legs. The rules fill it in with setData when they decide the move; the dungeon view plays it
// and, for a charge, hands the charger back to the rules at its end.
class MoveAnimation : public Animation {
public:
    MoveAnimation() = default;

    // A one-step move: the first leg ends at the stop cell; not a charge. A null source after a
    // mover clears that mover's moving mark, so setData(nullptr, nullptr, 0, 0, 0, 0) resets.
    void setData(const std::shared_ptr<Creature>& mover, const std::shared_ptr<Creature>& aim,
                 int x0, int y0, int x1, int y1);
    // A charge in two legs: start to the move cell, then on to the stop cell.
    void setData(const std::shared_ptr<Creature>& mover, const std::shared_ptr<Creature>& aim,
                 int x0, int y0, int x1, int y1, int x2, int y2);

    const std::shared_ptr<Creature>& getSource() const { return source; }
    const std::shared_ptr<Creature>& getTarget() const { return target; }
    bool isCharge() const { return charge; }
    int getStartX() const { return startX; }
    int getStartY() const { return startY; }
    int getMoveX() const { return moveX; }
    int getMoveY() const { return moveY; }
    int getStopX() const { return stopX; }
    int getStopY() const { return stopY; }

    // Drawn by the view's move layer; takes no input.
    void update(Graphics&) override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    std::shared_ptr<Creature> source;
    std::shared_ptr<Creature> target;
    bool charge = false;
    int startX = 0;
    int startY = 0;
    int moveX = 0;
    int moveY = 0;
    int stopX = 0;
    int stopY = 0;
};

} // namespace quarn
