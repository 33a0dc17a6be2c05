/*
 * Tells a listener what happened to a mutator's run, as an id together with the mutator concerned.
 */
#pragma once

#include <string>

namespace quarn {

class Mutator;

class MutatorEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int MUTATOR_STARTED = 1;
    static constexpr int MUTATOR_STOPPED = 2;
    static constexpr int MUTATOR_LOOPED = 3;
    static constexpr int MUTATOR_ENDED = 4;

    MutatorEvent(int id, Mutator* source) : id_(id), source_(source) {}

    int getID() const { return id_; }
    Mutator* getSource() const { return source_; }
    // "MutatorEvent (id=MUTATOR_ENDED, source=...)" and a line break.
    std::string toString() const;
    static const char* idName(int id);

private:
    int id_;
    // Not owned: the pointer is valid only while the mutator lives, so don't keep it beyond that.
    Mutator* source_;
};

} // namespace quarn
