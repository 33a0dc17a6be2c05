/*
 * Draws one line of marked-up text with its shadows, over a background image if there is one.
 * getStringTokens splits the markup into coloured runs, and getShadowString joins their texts
 * again for measuring and for the shadows. render draws the shadows first and then the runs side
 * by side. getTextBounds measures and aligns through the same helpers, so its answer matches what
 * is drawn.
 */
#include "gfx/animations/LabelAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"

namespace quarn {

LabelAnimation::LabelAnimation(int x, int y, int width, int height, std::string name)
    : WidgetAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR) {
    setSize(width, height);
    setLocation(x, y);
}

LabelAnimation::LabelAnimation(const std::string& imagePath, int x, int y, std::string name)
    : WidgetAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR) {
    image_ = ImageManager::loadManagedImage(imagePath);
    if (image_) {
        // The qualified call sets the size through the base class and bypasses this class's
        // override.
        Animation::setBounds(getX(), getY(), image_->getWidth(), image_->getHeight());
    }
    setLocation(x, y);
}

void LabelAnimation::setText(std::optional<std::string> text) {
    // Views set their texts again and again over backgrounds that change under them: the same
    // text is a new look too.
    text_ = std::move(text);
    lookChanged();
}

void LabelAnimation::setAlign(int align) {
    changeLook(align_, align);
}

void LabelAnimation::setBounds(int x, int y, int width, int height) {
    if (image_) {
        width = image_->getWidth();
        height = image_->getHeight();
    }
    setBoundsAndLook(x, y, width, height);
}

void LabelAnimation::update(Graphics& g) {
    // render dereferences the text, so it needs one. Without a text the background image is not
    // drawn either.
    if (!text_) {
        return;
    }
    drawLook(g, [this](Graphics& bg, int w, int h) { render(bg, w, h); });
}

void LabelAnimation::render(Graphics& bg, int w, int h) {
    if (image_) {
        bg.drawImage(*image_, 0, 0);
    }
    const std::string& text = *text_;
    std::string plain = getShadowString(text);
    int textWidth = FontManager::getStringWidth(getFont(), plain);
    int lineHeight = FontManager::getMaxHeight(getFont());
    int ascent = FontManager::getAscent(getFont());
    int x = textLeft(w, textWidth);
    // The font line is centred and then lowered to its baseline: h 30, line height 20 and ascent
    // 15 give 5 + 15 = 20.
    int y = (h - lineHeight) / 2 + ascent;

    bg.setFont(getFont());
    // The shadows must all come before the coloured runs, or they would darken the letters.
    bg.setColor(HARD_SHADOW);
    bg.drawString(plain, x + 1, y + 1);
    bg.setColor(SOFT_SHADOW);
    static constexpr int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 2}};
    for (const auto& o : offsets) {
        bg.drawString(plain, x + o[0], y + o[1]);
    }
    int pen = x;
    for (const StringToken& run : getStringTokens(text, getColor())) {
        if (run.text.empty()) {
            continue;
        }
        bg.setColor(run.color);
        bg.drawString(run.text, pen, y);
        // Each run starts where the one before it ended, so the pen moves on by that run's own
        // width.
        pen += FontManager::getStringWidth(getFont(), run.text);
    }
}

int LabelAnimation::textLeft(int width, int textWidth) const {
    if (align_ == ALIGN_RIGHT) {
        // One pixel stays free at the right edge: a text 40 wide in a label 100 wide starts at 59.
        return width - textWidth - 1;
    }
    if (align_ == ALIGN_CENTER) {
        return (width - textWidth) / 2;
    }
    // An unknown align value also ends here and is treated as left.
    return 1;
}

std::optional<Animation::Rectangle> LabelAnimation::getTextBounds() const {
    if (!text_) {
        return std::nullopt;
    }
    const int textWidth = FontManager::getStringWidth(getFont(), getShadowString(*text_));
    if (textWidth <= 0) {
        return std::nullopt;
    }
    const int lineHeight = FontManager::getMaxHeight(getFont());
    return Rectangle{textLeft(getWidth(), textWidth), (getHeight() - lineHeight) / 2, textWidth,
                     lineHeight};
}

// Starting in colour C, "a$1b$$c" gives the run "a" in C and the run "b$c" in COLORS[1]. An empty
// text gives one empty run.
std::vector<LabelAnimation::StringToken> LabelAnimation::getStringTokens(const std::string& text,
                                                                         Color color) {
    std::vector<StringToken> runs;
    std::string current;
    bool begun = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '$') {
            current += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            // A final "$" closes the run and is dropped.
            runs.push_back({current, color});
            current.clear();
            // Keeps the code after the loop from adding an empty run, so "a$" gives just "a".
            begun = false;
            break;
        }
        char next = text[i + 1];
        if (next == '$') {
            current += '$';
            // Skips the second dollar sign, which would otherwise be read as the start of another
            // code.
            ++i;
        } else if (next >= '0' && next <= '7') {
            runs.push_back({current, color});
            current.clear();
            color = COLORS[std::size_t(next - '0')];
            ++i;
        } else {
            // Not a code: the "$" goes, colour 0 begins, the character stays as text.
            runs.push_back({current, color});
            current.clear();
            // The index is not moved on, so the next turn reads the character as text: "a$xb"
            // gives "a" and then "xb" in COLORS[0].
            color = COLORS[0];
        }
    }
    if (begun) {
        runs.push_back({current, color});
    }
    return runs;
}

std::string LabelAnimation::getShadowString(const std::string& text) {
    std::string plain;
    // The colour passed in has no effect here, since only the texts of the runs are used.
    for (const StringToken& run : getStringTokens(text, DEFAULT_COLOR)) {
        plain += run.text;
    }
    return plain;
}

} // namespace quarn
