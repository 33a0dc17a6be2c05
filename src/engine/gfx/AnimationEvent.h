#pragma once

#include <string>

namespace quarn {

class Animation;

// A lifecycle event of a node: something it plays started, stopped, looped or ended.
class AnimationEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int ANIMATION_STARTED = 1;
    static constexpr int ANIMATION_STOPPED = 2;
    static constexpr int ANIMATION_LOOPED = 3;
    static constexpr int ANIMATION_ENDED = 4;

    AnimationEvent(int id, Animation* source) : id_(id), source_(source) {}

    int getID() const { return id_; }
    Animation* getSource() const { return source_; }
    // "AnimationEvent (id=ANIMATION_ENDED, source=name [x,y,w,h])"
    std::string toString() const;
    static const char* idName(int id);

private:
    int id_;
    Animation* source_;
};

} // namespace quarn
