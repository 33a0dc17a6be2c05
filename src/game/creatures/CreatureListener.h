#pragma once

namespace quarn {

class CreatureEvent;

// Observes the changes of one creature (the game screen and the HUD watch the hero).
class CreatureListener {
public:
    virtual ~CreatureListener() = default;
    virtual void handleCreatureEvent(const CreatureEvent& event) = 0;
};

} // namespace quarn
