#pragma once

#include "util/State.h"

#include <memory>
#include <vector>

namespace quarn {

class Area;
class Creature;
class StateMachine;

// Every creature of the hero's level but the hero observes, decides and acts, in list order,
// as many in one frame as act without an animation; while one's animation plays the loop waits
// for the view to report its end. Then the turn goes back to the wait state.
class CreatureLoopState : public State {
public:
    static constexpr int SLEEP = 0;
    static constexpr int READY = 1;
    static constexpr int WAIT = 2;
    static constexpr const char* NAME = "CreatureLoopState";

    explicit CreatureLoopState(StateMachine& stateMachine);

    void proceed() override;
    void handleStateEntry(State* previous) override;
    void handleStateExit(State* next) override;

    // The view reports the end of a creature's animation.
    void animationEnded();

    int getState() const { return state; }
    const std::vector<std::shared_ptr<Creature>>& getCreatures() const { return creatures; }
    int getIndex() const { return index; }

protected:
    // One creature's turn: it observes, decides and acts, or rests when it finds nothing to do.
    // True when it started an animation that the loop must wait for.
    virtual bool observeDecideAct(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& creature);

private:
    void collect(const std::shared_ptr<Area>& area);
    void runCreatures(const std::shared_ptr<Area>& area);
    void endLoop(const std::shared_ptr<Area>& area);

    int state = SLEEP;
    std::vector<std::shared_ptr<Creature>> creatures;
    int index = 0;
};

} // namespace quarn
