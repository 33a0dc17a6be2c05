#include "gfx/MouseCursor.h"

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

void MouseCursor::setImageIndex(int index) {
    if (index >= 0 && index < nx_ * ny_) {
        imageIndex_ = index;
    }
}

void MouseCursor::update(Graphics& g) {
    if (!image_ || w_ <= 0 || h_ <= 0) {
        return;
    }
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
