/*
 * Draws one cell of a grid image, chosen by an index that setImageIndex checks against the grid
 * and update turns into a column and a row.
 */
#include "gfx/animations/ImageAnimation.h"

#include "gfx/ImageManager.h"

namespace quarn {

ImageAnimation::ImageAnimation(const std::string& imagePath, int x, int y, int nx, int ny,
                               std::string name)
    : Animation(std::move(name)), image_(ImageManager::loadManagedImage(imagePath)) {
    int width = image_ ? image_->getWidth() : 0;
    int height = image_ ? image_->getHeight() : 0;
    if (nx > 0 && ny > 0) {
        nx_ = nx;
        ny_ = ny;
        // The division drops any remainder: an image 100 wide in 3 columns has cells 33 wide.
        setSize(width / nx, height / ny);
    } else {
        setSize(width, height);
    }
    setLocation(x, y);
}

void ImageAnimation::setImageIndex(int index) {
    if (index >= 0 && index < nx_ * ny_ && index != imageIndex_) {
        imageIndex_ = index;
        markChanged();
    }
}

void ImageAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    int w = getWidth();
    int h = getHeight();
    // Cells are counted along the rows: with 4 columns, index 6 is column 2 of row 1.
    int column = imageIndex_ % nx_;
    int row = imageIndex_ / nx_;
    g.drawImage(*image_, 0, 0, w, h, column * w, row * h, w, h);
}

} // namespace quarn
