/*
 * Plays a list of timed key frames against the clock. Key frames can be added or cleared only
 * while stopped, which keeps length_ equal to the sum of their durations during a run. After
 * start, each update turns the clock time into a time within the current loop and passes it to the
 * kind's mutate, which can use locate to find the key frame. Running out of time either begins
 * another loop or ends the run, and each change of state is raised to the listener.
 */
#include "gfx/Mutator.h"

#include "gfx/Animation.h"
#include "platform/Clock.h"

#include <cmath>

namespace quarn {

Mutator::Mutator(Animation* animation, MutatorListener* listener)
    : animation_(animation), listener_(listener) {
    if (animation_) {
        animation_->addMutator(this);
    }
}

Mutator::~Mutator() {
    if (animation_) {
        animation_->forgetMutator(this);
    }
}

void Mutator::appendKeyFrame(std::unique_ptr<KeyFrame> keyFrame) {
    if (running_ || !keyFrame) {
        return;
    }
    length_ += keyFrame->getTime();
    keyFrames_.push_back(std::move(keyFrame));
}

void Mutator::clearKeyFrames() {
    if (running_) {
        return;
    }
    keyFrames_.clear();
    length_ = 0;
}

void Mutator::start(int loops) {
    if (running_) {
        return;
    }
    startTime_ = Clock::millis();
    loops_ = loops == 0 ? 1 : loops;
    running_ = true;
    // A running mutator keeps the surface drawing; the first frame has to come.
    Animation::markSceneChanged();
    raise(MutatorEvent::MUTATOR_STARTED);
}

void Mutator::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    Animation::markSceneChanged();
    raise(MutatorEvent::MUTATOR_STOPPED);
}

void Mutator::update(std::int64_t now) {
    if (!running_) {
        return;
    }
    std::int64_t elapsed = now - startTime_;
    if (elapsed < length_) {
        mutate(elapsed);
        return;
    }
    // Endless mutators keep their negative count.
    if (loops_ > 0) {
        // With length 200, start 1000 and 2 loops, a tick at 1250 leaves 1 loop, moves the start
        // to 1200 and mutates at 50, so the 50 ms overrun is not lost.
        --loops_;
    }
    if (loops_ == 0) {
        // The last tick is set to exactly the length, so the property lands on its final value
        // however late the frame is.
        mutate(length_);
        // Cleared before the event is raised, so that a listener can call start again from its
        // handler.
        running_ = false;
        raise(MutatorEvent::MUTATOR_ENDED);
    } else {
        startTime_ += length_;
        mutate(now - startTime_);
        raise(MutatorEvent::MUTATOR_LOOPED);
    }
}

const KeyFrame* Mutator::getKeyFrame(int index) const {
    return index >= 0 && std::size_t(index) < keyFrames_.size()
               ? keyFrames_[std::size_t(index)].get()
               : nullptr;
}

const KeyFrame* Mutator::locate(std::int64_t time, double& f, bool& atEnd) const {
    atEnd = false;
    f = 0;
    if (keyFrames_.empty()) {
        return nullptr;
    }
    // Tested before the walk, whose strict comparison would pass over every key frame at this
    // time.
    if (time == length_) {
        atEnd = true;
        return keyFrames_.back().get();
    }
    std::int64_t s = 0;
    for (const auto& k : keyFrames_) {
        // With two key frames of 100 ms, time 150 gives the second one at fraction 0.5. A key
        // frame of duration 0 is passed over.
        if (s + k->getTime() > time) {
            f = fraction(time - s, k->getTime());
            return k.get();
        }
        s += k->getTime();
    }
    return nullptr;
}

double Mutator::fraction(std::int64_t time, std::int64_t duration) {
    if (duration <= 0) {
        return 0;
    }
    return double(time % duration) / double(duration);
}

Mutator::Point Mutator::getLinearLocation(int x1, int y1, int x2, int y2, double f) {
    return {int(x1 + double(x2 - x1) * f), int(y1 + double(y2 - y1) * f)};
}

Mutator::Point Mutator::getEllipseLocation(int x, int y, int radiusX, int radiusY, double rotation,
                                           double f) {
    // f is the part of a full turn, and rotation tilts the whole ellipse in degrees about its
    // centre.
    double angle = 360.0 * f * M_PI / 180.0;
    double dx = radiusX * std::cos(angle);
    double dy = radiusY * std::sin(angle);
    double turn = rotation * M_PI / 180.0;
    double rx = dx * std::cos(turn) - dy * std::sin(turn);
    double ry = dx * std::sin(turn) + dy * std::cos(turn);
    return {int(x + rx), int(y + ry)};
}

void Mutator::raise(int id) {
    MutatorEvent event(id, this);
    processMutatorEvent(event);
}

void Mutator::processMutatorEvent(MutatorEvent& event) {
    if (listener_) {
        listener_->handleMutatorEvent(event);
    }
}

std::string Mutator::toString() const {
    return std::string(kindName()) + "[running=" + (running_ ? "true" : "false") +
           ", loops=" + std::to_string(loops_) + ", length=" + std::to_string(length_) +
           ", animation=" + (animation_ ? animation_->toString() : std::string("null")) + "]";
}

} // namespace quarn
