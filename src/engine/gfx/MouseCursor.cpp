/*
 * Cuts one picture into a grid of equal cells and draws the selected cell so that its hot spot
 * lies on the pointer position. The constructor fixes the grid and the cell size for good. The
 * setters for place, hot spot and cell mark the scene changed only when the value differs, so
 * repeating a value asks for no new frame.
 */
#include "gfx/MouseCursor.h"

#include "gfx/Animation.h"
#include "gfx/ImageManager.h"

namespace quarn {

MouseCursor::MouseCursor(std::shared_ptr<Image> image, int hx, int hy, int nx, int ny)
    : image_(std::move(image)) {
    int width = image_ ? image_->getWidth() : 0;
    int height = image_ ? image_->getHeight() : 0;
    if (nx > 0 && ny > 0) {
        nx_ = nx;
        ny_ = ny;
    }
    // nx_ and ny_ are at least 1 here, so neither division can fail. The remainder is dropped: a
    // sheet 100 wide with 3 columns has cells 33 wide.
    w_ = width / nx_;
    h_ = height / ny_;
    hx_ = hx;
    hy_ = hy;
}

std::shared_ptr<MouseCursor> MouseCursor::load(const std::string& path, int hx, int hy, int nx,
                                               int ny) {
    auto image = ImageManager::loadManagedImage(path);
    if (!image) {
        return nullptr;
    }
    return std::make_shared<MouseCursor>(std::move(image), hx, hy, nx, ny);
}

void MouseCursor::setLocation(int x, int y) {
    if (x != x_ || y != y_) {
        x_ = x;
        y_ = y;
        Animation::markSceneChanged();
    }
}

void MouseCursor::setHotSpotX(int hx) {
    if (hx != hx_) {
        hx_ = hx;
        Animation::markSceneChanged();
    }
}

void MouseCursor::setHotSpotY(int hy) {
    if (hy != hy_) {
        hy_ = hy;
        Animation::markSceneChanged();
    }
}

void MouseCursor::setImageIndex(int index) {
    if (index >= 0 && index < nx_ * ny_ && index != imageIndex_) {
        imageIndex_ = index;
        Animation::markSceneChanged();
    }
}

// Views may draw the carried object beside the cursor.
void MouseCursor::setDragObject(std::any object) {
    dragObject_ = std::move(object);
    Animation::markSceneChanged();
}

void MouseCursor::dragLost() {
    // Taken out first: the source's handling may set the cursor again.
    std::function<void()> handler = std::move(dragLost_);
    // A moved-from std::function may still hold something, so it is emptied explicitly to keep to
    // one run.
    dragLost_ = nullptr;
    if (handler) {
        handler();
    }
}

void MouseCursor::update(Graphics& g) {
    if (!image_ || w_ <= 0 || h_ <= 0) {
        return;
    }
    // Cells count row by row: in a sheet of 3 columns, index 4 is column 1, row 1.
    int column = imageIndex_ % nx_;
    int row = imageIndex_ / nx_;
    g.drawImage(*image_, x_ - hx_, y_ - hy_, w_, h_, column * w_, row * h_, w_, h_);
}

std::string MouseCursor::toString() const {
    return "MouseCursor[index=" + std::to_string(imageIndex_) + ", size=" + std::to_string(w_) +
           "x" + std::to_string(h_) + ", hotSpot=" + std::to_string(hx_) + "," +
           std::to_string(hy_) + ", cells=" + std::to_string(nx_) + "x" + std::to_string(ny_) + "]";
}

} // namespace quarn
