#pragma once

#include "gfx/KeyFrame.h"
#include "gfx/MutatorEvent.h"
#include "gfx/MutatorListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class Animation;

// Animates one property of one node along timed key frames. The render loop ticks a running
// mutator once per frame, before its node is drawn, with the frame's clock (update); the kind
// interpolates linearly and sets the property (mutate). Started and stopped events are raised
// on the caller's thread, looped and ended ones on the render thread.
//
// The mutator registers itself on its node and unregisters when destroyed; when the node goes
// first, the mutator is left without a node and does nothing. Like nodes, mutators are used
// under Sequencer::sceneLock().
class Mutator {
public:
    Mutator(Animation* animation, MutatorListener* listener);
    virtual ~Mutator();
    Mutator(const Mutator&) = delete;
    Mutator& operator=(const Mutator&) = delete;

    // Removes every key frame; ignored while running.
    void clearKeyFrames();
    void start() { start(1); }
    // 0 plays once, a negative count endlessly; ignored while running.
    void start(int loops);
    // Ignored unless running; the node keeps the values of the last tick.
    void stop();
    // One tick of the render loop at the clock time now.
    void update(std::int64_t now);

    bool isRunning() const { return running_; }
    std::int64_t getLength() const { return length_; }
    int getLoops() const { return loops_; }
    // None once the node has gone.
    Animation* getAnimation() const { return animation_; }
    MutatorListener* getMutatorListener() const { return listener_; }
    void setMutatorListener(MutatorListener* listener) { listener_ = listener; }
    int getKeyFrames() const { return int(keyFrames_.size()); }
    // None outside the range.
    const KeyFrame* getKeyFrame(int index) const;

    // The remainder of time / duration as a fraction of duration, in 0..1; 0 for a duration of
    // 0 or less.
    static double fraction(std::int64_t time, std::int64_t duration);
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    static Point getLinearLocation(int x1, int y1, int x2, int y2, double fraction);
    static Point getEllipseLocation(int x, int y, int radiusX, int radiusY, double rotation,
                                    double fraction);

    void processMutatorEvent(MutatorEvent& event);
    // e.g. "LocationMutator[running=true, loops=1, length=200, animation=name [0,0,10,10]]"
    std::string toString() const;

protected:
    // Sets the property for a time in ms since the start of the current loop.
    virtual void mutate(std::int64_t time) = 0;
    virtual const char* kindName() const = 0;

    // Appends a key frame of this kind (callers go through the kinds' typed addKeyFrame);
    // ignored while running.
    void appendKeyFrame(std::unique_ptr<KeyFrame> keyFrame);
    // The key frame the time falls into and the fraction within it; at exactly the length the
    // last key frame with atEnd set. None when the time lies beyond the last key frame.
    const KeyFrame* locate(std::int64_t time, double& fraction, bool& atEnd) const;

private:
    friend class Animation;
    void animationGone() { animation_ = nullptr; }
    void raise(int id);

    Animation* animation_;
    MutatorListener* listener_;
    std::vector<std::unique_ptr<KeyFrame>> keyFrames_;
    std::int64_t startTime_ = 0;
    bool running_ = false;
    std::int64_t length_ = 0;
    int loops_ = 0;
};

} // namespace quarn
