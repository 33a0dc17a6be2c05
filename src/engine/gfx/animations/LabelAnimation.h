#pragma once

#include "gfx/animations/WidgetAnimation.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// A one-line text label with the colour markup "$0".."$7" (colour codes), "$$" (a dollar sign),
// drawn with a hard and four soft shadow passes, optionally over a background image. It keeps
// its look in a private buffer that it re-renders only after a setter marked it stale.
class LabelAnimation : public WidgetAnimation {
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTER = 2;

    // "SansSerif", bold, 16. Inline, so that it is made before any static of a file that
    // includes this header (widgets derive their own defaults from it).
    static inline const std::shared_ptr<Font> DEFAULT_FONT =
        std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);
    static constexpr Color DEFAULT_COLOR{223, 159, 0};
    static constexpr Color HARD_SHADOW{0, 0, 0};
    static constexpr Color SOFT_SHADOW{0, 0, 0, 127};
    static constexpr std::array<Color, 8> COLORS = {
        Color(223, 159, 0), Color(255, 63, 63),  Color(0, 255, 0),     Color(111, 111, 255),
        Color(255, 255, 0), Color(191, 31, 191), Color(191, 191, 191), Color(255, 255, 255)};

    // One run of text and the colour it is drawn in.
    struct StringToken {
        std::string text;
        Color color;
        bool operator==(const StringToken&) const = default;
    };

    LabelAnimation(int x, int y, int width, int height, std::string name = "LabelAnimation");
    // Sized to the background image from the shared cache. Without that image (it could not be
    // loaded) the label behaves as a plain label of size 0 until it is given a size.
    LabelAnimation(const std::string& imagePath, int x, int y, std::string name = "LabelAnimation");

    const std::optional<std::string>& getText() const { return text_; }
    int getAlign() const { return align_; }
    const std::shared_ptr<Image>& getImage() const { return image_; }
    // setFont and setColor: none selects DEFAULT_FONT and DEFAULT_COLOR.
    // None: the label draws nothing at all.
    void setText(std::optional<std::string> text);
    void setAlign(int align);
    // A label with a background image keeps the image's size; only the position changes.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;

    // Where the text stands in the label's own frame, its markup left out: as wide as the text
    // and one font line high. None without a text, or with one that shows no character.
    std::optional<Rectangle> getTextBounds() const;

    void update(Graphics& g) override;
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // The runs of a marked-up text, starting in the given colour. A run is closed at every
    // colour code, empty or not.
    static std::vector<StringToken> getStringTokens(const std::string& text, Color color);
    // The text with its markup removed: exactly the characters the runs show.
    static std::string getShadowString(const std::string& text);

private:
    // Draws the look into the cleared picture of the widget's size.
    void render(Graphics& g, int width, int height);
    // The left edge of a text of that width in a label of the given width.
    int textLeft(int width, int textWidth) const;

    std::optional<std::string> text_;
    int align_ = ALIGN_LEFT;
    std::shared_ptr<Image> image_;
};

} // namespace quarn
