#pragma once

#include "animations/ActionAnimation.h"

#include <memory>

namespace quarn {

class Creature;

// A creature stepping, jumping, bumping into a foe or charging: the creature's picture moved
// from cell to cell over the level while the map leaves it out.
class MoveAnimation : public ActionAnimation {
public:
    explicit MoveAnimation(AnimationListener* listener);

    // A one-step move. A move still under way ends first, with its own data.
    void setData(const std::shared_ptr<Creature>& source, const std::shared_ptr<Creature>& target,
                 int startX, int startY, int stopX, int stopY);
    // A charge in two legs, through (moveX, moveY).
    void setData(const std::shared_ptr<Creature>& source, const std::shared_ptr<Creature>& target,
                 int startX, int startY, int moveX, int moveY, int stopX, int stopY);

    // View pixels and milliseconds; two legs share the duration, a pause holds the end point.
    void animate(int x1, int y1, int x2, int y2, int duration) {
        animate(x1, y1, x2, y2, x2, y2, duration, 0);
    }
    void animate(int x1, int y1, int x2, int y2, int duration, int pause) {
        animate(x1, y1, x2, y2, x2, y2, duration, pause);
    }
    void animate(int x1, int y1, int x2, int y2, int x3, int y3, int duration) {
        animate(x1, y1, x2, y2, x3, y3, duration, 0);
    }
    void animate(int x1, int y1, int x2, int y2, int x3, int y3, int duration, int pause);

    void update(Graphics& g) override;

    const std::shared_ptr<Creature>& getSource() const { return source; }
    const std::shared_ptr<Creature>& getTarget() const { return target; }
    bool isCharge() const { return charge; }
    int getStartX() const { return startX; }
    int getStartY() const { return startY; }
    int getMoveX() const { return moveX; }
    int getMoveY() const { return moveY; }
    int getStopX() const { return stopX; }
    int getStopY() const { return stopY; }

protected:
    void ending() override;

private:
    void store(const std::shared_ptr<Creature>& mover, const std::shared_ptr<Creature>& foe,
               bool isCharge, int sx, int sy, int mx, int my, int ex, int ey);

    std::shared_ptr<Creature> source;
    std::shared_ptr<Creature> target;
    bool charge = false;
    int startX = 0, startY = 0, moveX = 0, moveY = 0, stopX = 0, stopY = 0;
};

} // namespace quarn
