#pragma once

namespace quarn {

class Animation;
class LocationMutator;

// What the dungeon view and the town share about a window that slides in from an edge: a switch
// that keeps the window open stops its mover, and a slide still under way must not end there.
class WindowSlide {
public:
    WindowSlide() = delete;

    // A window that does not stand at its rest place yet is slid on from where it stands to the
    // rest place over the given time; one at rest is left alone.
    static void carryOn(LocationMutator& mover, const Animation& window, int restX, int restY,
                        int time);
};

} // namespace quarn
