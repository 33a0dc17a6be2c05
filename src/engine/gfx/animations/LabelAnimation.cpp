#include "gfx/animations/LabelAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"

namespace quarn {

LabelAnimation::LabelAnimation(int x, int y, int width, int height, std::string name)
    : Animation(std::move(name)) {
    setSize(width, height);
    setLocation(x, y);
    setColor(std::nullopt);
    setFont(nullptr);
}

LabelAnimation::LabelAnimation(const std::string& imagePath, int x, int y, std::string name)
    : Animation(std::move(name)) {
    image_ = ImageManager::loadManagedImage(imagePath);
    if (image_) {
        Animation::setBounds(getX(), getY(), image_->getWidth(), image_->getHeight());
    }
    setLocation(x, y);
    setColor(std::nullopt);
    setFont(nullptr);
}

void LabelAnimation::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    } else {
        font_ = DEFAULT_FONT;
    }
    redraw_ = true;
    markChanged();
}

void LabelAnimation::setColor(std::optional<Color> color) {
    color_ = color.value_or(DEFAULT_COLOR);
    redraw_ = true;
    markChanged();
}

void LabelAnimation::setText(std::optional<std::string> text) {
    // Views set their texts again and again: the same text re-renders (the background image
    // may have changed) but shows nothing new that would be worth a frame of its own.
    const bool changed = text != text_;
    text_ = std::move(text);
    redraw_ = true;
    if (changed) {
        markChanged();
    }
}

void LabelAnimation::setBounds(int x, int y, int width, int height) {
    if (image_) {
        width = image_->getWidth();
        height = image_->getHeight();
    }
    Animation::setBounds(x, y, width, height);
    redraw_ = true;
}

void LabelAnimation::update(Graphics& g) {
    if (!text_) {
        return;
    }
    if (redraw_.exchange(false) || !buffer_) {
        render();
    }
    if (buffer_) {
        g.drawImage(*buffer_, 0, 0);
    }
}

void LabelAnimation::render() {
    int w = getWidth();
    int h = getHeight();
    if (!ImageManager::ensureSize(buffer_, w, h)) {
        return;
    }
    Graphics bg(buffer_);
    ImageManager::clearGraphicsSurface(&bg, w, h);
    ImageManager::setMaxGraphicsQuality(&bg);
    if (image_) {
        bg.drawImage(*image_, 0, 0);
    }
    const std::string& text = *text_;
    std::string plain = getShadowString(text);
    int textWidth = FontManager::getStringWidth(font_, plain);
    int lineHeight = FontManager::getMaxHeight(font_);
    int ascent = FontManager::getAscent(font_);
    int x = 1;
    if (align_ == ALIGN_RIGHT) {
        x = w - textWidth - 1;
    } else if (align_ == ALIGN_CENTER) {
        x = (w - textWidth) / 2;
    }
    int y = (h - lineHeight) / 2 + ascent;

    bg.setFont(font_);
    bg.setColor(HARD_SHADOW);
    bg.drawString(plain, x + 1, y + 1);
    bg.setColor(SOFT_SHADOW);
    static constexpr int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 2}};
    for (const auto& o : offsets) {
        bg.drawString(plain, x + o[0], y + o[1]);
    }
    int pen = x;
    for (const StringToken& run : getStringTokens(text, color_)) {
        if (run.text.empty()) {
            continue;
        }
        bg.setColor(run.color);
        bg.drawString(run.text, pen, y);
        pen += FontManager::getStringWidth(font_, run.text);
    }
    bg.release();
}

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
            begun = false;
            break;
        }
        char next = text[i + 1];
        if (next == '$') {
            current += '$';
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
    for (const StringToken& run : getStringTokens(text, DEFAULT_COLOR)) {
        plain += run.text;
    }
    return plain;
}

} // namespace quarn
