#pragma once

#include "gfx/Animation.h"
#include "gfx/ImageManager.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// What every widget that keeps its look in an offscreen picture shares: the picture and its
// stale mark, the font and colour of its text with the defaults of its kind, the enabled flag
// that changes how it is drawn, and whether it holds the keyboard focus.
//
// A widget says that its look changed in one call, lookChanged(): the picture is remade at the
// next frame and the scene is marked, so that the frame is drawn at all. Setting only one of the
// two leaves either an old picture in a new frame or a new picture in no frame.
class WidgetAnimation : public Animation {
public:
    const std::shared_ptr<Font>& getFont() const { return font_; }
    Color getColor() const { return color_; }
    bool hasFocus() const { return focusGained_; }

    // None selects the default of the widget's kind.
    virtual void setFont(std::shared_ptr<Font> font);
    virtual void setColor(std::optional<Color> color);
    using Animation::setEnabled;
    void setEnabled(bool flag) override;

    // Drawn from its properties and setters alone, which say when they change its look.
    bool changesByItself() const override { return false; }

protected:
    WidgetAnimation(std::string name, std::shared_ptr<Font> defaultFont, Color defaultColor);

    // The look changed: remake the picture at the next frame and mark the scene.
    void lookChanged();
    // Stores the value and says the look changed, unless it is the value already there. True
    // when it changed.
    template <typename T, typename V>
    bool changeLook(T& field, V&& value) {
        if (field == value) {
            return false;
        }
        field = std::forward<V>(value);
        lookChanged();
        return true;
    }
    // The geometry setters' common end: the bounds as given, and a new look when they differ.
    void setBoundsAndLook(int x, int y, int width, int height);
    // Bounds kept to a strip of equal rows: at least the strip's width, one row high (0 without
    // a strip).
    void setBoundsToStrip(int x, int y, int width, const std::shared_ptr<Image>& strip, int rows);
    // Draws the look at 0, 0. When it is stale or no longer fits the widget, it is remade first:
    // paint(g, width, height) draws into the cleared picture at the highest quality.
    template <typename Paint>
    void drawLook(Graphics& g, Paint paint) {
        const int w = getWidth();
        const int h = getHeight();
        ImageManager::drawLook(g, look_, stale_, w, h, [&] {
            if (!ImageManager::ensureSize(look_, w, h)) {
                return;
            }
            Graphics picture(look_);
            ImageManager::clearGraphicsSurface(&picture, w, h);
            ImageManager::setMaxGraphicsQuality(&picture);
            paint(picture, w, h);
            picture.release();
        });
    }
    // Follows focus gained and lost; true when the focus was lost.
    bool followFocus(const FocusEvent& event);

private:
    std::shared_ptr<Font> defaultFont_;
    Color defaultColor_;
    std::shared_ptr<Font> font_;
    Color color_;
    bool focusGained_ = false;
    std::shared_ptr<Image> look_;
    // Cleared when a render starts, so that a change made during the render leads to another.
    std::atomic<bool> stale_{true};
};

} // namespace quarn
