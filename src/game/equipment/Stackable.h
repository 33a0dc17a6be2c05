#pragma once

namespace quarn {

// Items that form stacks of pieces (arrows, coins). Their pictures are strips of equal frames,
// one per count, so that the picture grows with the stack.
class Stackable {
public:
    virtual ~Stackable() = default;

    virtual int getItemCount() const = 0;
    virtual int getStackSize() const = 0;
    // Frames in the map thumbnail strip and in the grid picture strip.
    virtual int getSmallImages() const = 0;
    virtual int getLargeImages() const = 0;
    // Stores the count held within the kind's bounds.
    virtual void setItemCount(int count) = 0;

    // The frame a view shows for a count: min(count, frames) - 1, kept inside the strip, so
    // that an empty stack or a strip of one frame never asks for frame -1.
    static int getFrame(int count, int frames) {
        if (frames <= 0) {
            return 0;
        }
        const int frame = (count < frames ? count : frames) - 1;
        return frame < 0 ? 0 : frame;
    }
    int getLargeFrame() const { return getFrame(getItemCount(), getLargeImages()); }
    int getSmallFrame() const { return getFrame(getItemCount(), getSmallImages()); }

protected:
    Stackable() = default;
    Stackable(const Stackable&) = default;
    Stackable& operator=(const Stackable&) = default;
};

} // namespace quarn
