#pragma once

#include <string>

namespace quarn {

class State;

// What a StateMachine tells its listener about a transition, at once and on the caller's thread.
class StateEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int STATE_CHANGED = 1;
    static constexpr int STATE_ENTERED = 2;
    static constexpr int STATE_EXITED = 3;

    StateEvent(int id, State* source, State* opposite)
        : id_(id), source_(source), opposite_(opposite) {}

    int getID() const { return id_; }
    // The state the event is about; may be nullptr (the old state of the first change).
    State* getSource() const { return source_; }
    // The other state of the transition; may be nullptr.
    State* getOpposite() const { return opposite_; }
    // "StateEvent (id=STATE_ENTERED, source=b, opposite=a)" and a line feed; none is null.
    std::string toString() const;

private:
    int id_;
    State* source_;
    State* opposite_;
};

} // namespace quarn
