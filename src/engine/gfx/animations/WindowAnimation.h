#pragma once

#include "gfx/Animation.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace quarn {

// A rectangular frame of any size drawn from a sheet of 3 by 3 cells (corners, edges tiled
// along the sides, the centre tiled over the inside), cached in an image of its own. It can be
// dragged inside its parent (movable) and hidden by Escape (closable).
class WindowAnimation : public Animation {
public:
    // A size below the sheet's is raised to it. Without its sheet (it could not be loaded) the
    // window keeps the size it was given and draws no frame.
    WindowAnimation(const std::string& path, int x, int y, int width, int height,
                    std::string name = "WindowAnimation");

    bool isClosable() const { return closable_; }
    bool isMovable() const { return movable_; }
    void setClosable(bool flag) { closable_ = flag; }
    void setMovable(bool flag) { movable_ = flag; }
    // Moves the window inside its parent, flush with its far edge when it is larger.
    void setDragLocation(int x, int y);

    void update(Graphics& g) override;
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    // Escape hides a closable, enabled window.
    void handleKeyEvent(KeyEvent& event) override;
    // Dragging a movable window.
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent&) override {}

    const std::shared_ptr<Image>& getImage() const { return image_; }
    // Draws the frame that many pixels in from the left and the right edge, leaving the rest
    // of the window clear: windows that overlap their neighbours by a fixed step show frames
    // that meet instead of lying under each other. An inset that would leave the frame
    // narrower than its two corners is not taken.
    void setFrameInsets(int left, int right);
    int getFrameLeft() const { return frameLeft_; }
    int getFrameRight() const { return frameRight_; }

private:
    void render(int w, int h);

    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> buffer_;
    bool closable_ = false;
    bool movable_ = false;
    bool pressed_ = false;
    int mpx_ = 0;
    int mpy_ = 0;
    int frameLeft_ = 0;
    int frameRight_ = 0;
};

} // namespace quarn
