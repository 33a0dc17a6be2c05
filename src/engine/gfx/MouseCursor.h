#pragma once

#include "platform/Graphics.h"
#include "platform/Image.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace quarn {

// The software mouse cursor: one cell of a picture sheet with a hot spot, drawn by the surface
// as the last thing of every frame at the pointer position. It can carry a drag object.
class MouseCursor {
public:
    // nx columns, ny rows; unless both are positive the whole image is one cell. Without an
    // image the cursor has no size and draws nothing.
    MouseCursor(std::shared_ptr<Image> image, int hx, int hy, int nx, int ny);
    MouseCursor(std::shared_ptr<Image> image, int hx, int hy)
        : MouseCursor(std::move(image), hx, hy, 1, 1) {}
    // The image of ImageManager::loadManagedImage(path); none when it cannot be loaded, since a
    // cursor cannot be made without its picture.
    static std::shared_ptr<MouseCursor> load(const std::string& path, int hx = 0, int hy = 0,
                                             int nx = 1, int ny = 1);

    int getX() const { return x_; }
    int getY() const { return y_; }
    // The setters mark the scene changed (Animation::markSceneChanged) when the cursor's
    // picture or place changes: it is drawn as part of the frame.
    void setLocation(int x, int y);
    int getWidth() const { return w_; }
    int getHeight() const { return h_; }
    int getHotSpotX() const { return hx_; }
    int getHotSpotY() const { return hy_; }
    void setHotSpotX(int hx);
    void setHotSpotY(int hy);
    int getImageCount() const { return nx_ * ny_; }
    int getHrzImageCount() const { return nx_; }
    int getVrtImageCount() const { return ny_; }
    int getImageIndex() const { return imageIndex_; }
    // An index outside 0..count-1 is ignored.
    void setImageIndex(int index);
    const std::any& getDragObject() const { return dragObject_; }
    void setDragObject(std::any object);
    // What the drag's source does when its drag is lost: the surface, following the pointer
    // onto a node that shows another cursor, puts that cursor in this one's place while it
    // still carries its drag object, and the picture cannot come back. Run at most once.
    void setDragLostHandler(std::function<void()> handler) { dragLost_ = std::move(handler); }
    // Runs the handler, if one is set, and forgets it.
    void dragLost();
    const std::shared_ptr<Image>& getImage() const { return image_; }

    // Draws the current cell unscaled with its top-left corner at (x - hx, y - hy).
    void update(Graphics& g);
    // "MouseCursor[index=0, size=32x32, hotSpot=16,16, cells=3x1]"
    std::string toString() const;

private:
    std::shared_ptr<Image> image_;
    std::any dragObject_;
    std::function<void()> dragLost_;
    int imageIndex_ = 0;
    int x_ = 0;
    int y_ = 0;
    int w_ = 0;
    int h_ = 0;
    int hx_ = 0;
    int hy_ = 0;
    int nx_ = 1;
    int ny_ = 1;
};

} // namespace quarn
