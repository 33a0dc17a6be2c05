#pragma once

#include "gfx/Animation.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace quarn {

// Shows one cell of an image strip: a grid of nx columns by ny rows of equal cells, numbered
// row by row. The node's size is one cell; the cell shown is cut at the node's current size.
class ImageAnimation : public Animation {
public:
    // Unless both counts are positive the node takes the whole image and reports one cell. An
    // image that cannot be loaded leaves the node without size, so it is never drawn.
    ImageAnimation(const std::string& imagePath, int x, int y, int nx = 1, int ny = 1,
                   std::string name = "ImageAnimation");

    const std::shared_ptr<Image>& getImage() const { return image_; }
    int getImageCount() const { return nx_ * ny_; }
    int getHrzImageCount() const { return nx_; }
    int getVrtImageCount() const { return ny_; }
    int getImageIndex() const { return imageIndex_; }
    // Indices outside 0..count-1 are ignored.
    void setImageIndex(int index);

    void update(Graphics& g) override;
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    std::shared_ptr<Image> image_;
    int imageIndex_ = 0;
    int nx_ = 1;
    int ny_ = 1;
};

} // namespace quarn
