#pragma once

#include "gfx/Animation.h"
#include "gfx/MutatorListener.h"

#include <memory>

namespace quarn {

class LocationMutator;

// What the move, cast, throw and shoot animations share: a cell-sized node turned and scaled
// about its centre, moved over the view by one location mutator, that tells one listener (the
// dungeon view) when it starts and when it ends. A stopped flight ends like a finished one, so
// the view resolves its outcome either way. It takes no input.
class ActionAnimation : public Animation, public MutatorListener {
public:
    ~ActionAnimation() override;

    // Whether the flight is under way.
    bool isRunning() const;
    // Ends the flight where it is; the listener hears the end as usual.
    virtual void stop();

    // The end or stop of the location mutator: hidden, then the listener hears event 4.
    void handleMutatorEvent(MutatorEvent& event) override;

    // The angle that turns a picture pointing up toward (x2, y2) from (x1, y1), plus the offset,
    // in whole degrees 0..359.
    static int angleTowards(int x1, int y1, int x2, int y2, int offset);

    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

protected:
    ActionAnimation(std::string name, AnimationListener* listener);

    void fire(int id);
    // One leg of `duration` ms from (x1, y1) to (x2, y2), started at once.
    void fly(int x1, int y1, int x2, int y2, std::int64_t duration);
    // Called before the listener hears the end.
    virtual void ending() {}

    std::unique_ptr<LocationMutator> locMutator;
};

} // namespace quarn
