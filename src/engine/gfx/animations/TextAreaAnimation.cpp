/*
 * Wraps a text into lines once, in setText, and afterwards draws the rows that the viewport
 * offsets select. The finished lines are published as one shared vector through an atomic store,
 * and readers take their own reference with an atomic load, so a new text can arrive while the old
 * one is being drawn. Wrapping also leaves the content's width and height for the viewport.
 * Nothing but setText wraps, so the bounds, the font and the bar thickness must be set before the
 * text. Keys and the wheel move the offsets or go out as action commands.
 */
#include "gfx/animations/TextAreaAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/WidgetSounds.h"

#include <atomic>

namespace quarn {

const std::shared_ptr<Font> TextAreaAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);

TextAreaAnimation::TextAreaAnimation(std::optional<std::string> path, int x, int y, int width,
                                     int height, ActionListener* listener, std::string name)
    : ViewportAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR) {
    actionListener_ = listener;
    if (path) {
        sheet_ = ImageManager::loadManagedImage(*path);
    }
    if (!sheet_) {
        setScrollBar(NO_BARS);
    }
    setBounds(x, y, width, height);
    setScrollBarThickness(20);
    setIncrement(20);
}

// The breaks made by wrapping come back as line feeds and the blanks at those breaks are gone, so
// the result can differ from what was set: "aa bb" in an area one word wide returns "aa\nbb".
std::optional<std::string> TextAreaAnimation::getText() const {
    std::shared_ptr<const Lines> lines = std::atomic_load(&lines_);
    if (!lines) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += (*lines)[i];
    }
    return text;
}

std::vector<std::string> TextAreaAnimation::getLines() const {
    std::shared_ptr<const Lines> lines = std::atomic_load(&lines_);
    return lines ? *lines : Lines{};
}

// Alignment is applied to each line while drawing, so the text needs no new wrapping. With a value
// other than the three constants drawContent skips the lines.
void TextAreaAnimation::setAlign(int align) {
    changeLook(align_, align);
}

namespace {

// Leading and trailing blanks and control characters removed.
std::string trim(const std::string& s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    // The cast matters where char is signed: the bytes of a UTF-8 letter outside ASCII would be
    // negative there, count as blanks and be cut off.
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') {
        --end;
    }
    return s.substr(begin, end - begin);
}

// Cut at every occurrence of the separator; empty pieces at the end are dropped.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Neighbouring separators leave an empty piece between them, which keeps double blanks and
    // empty paragraphs: "a  b" gives "a", "", "b". An empty text ends up with no pieces at all.
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    while (!pieces.empty() && pieces.back().empty()) {
        pieces.pop_back();
    }
    return pieces;
}

} // namespace

void TextAreaAnimation::setText(std::optional<std::string> text) {
    if (!text) {
        std::atomic_store(&lines_, std::shared_ptr<const Lines>());
        contentWidth_ = 0;
        contentHeight_ = 0;
        lookChanged();
        return;
    }
    // Reset first, because wrapping only ever raises this maximum.
    contentWidth_ = 0;
    std::vector<std::string> paragraphs;
    // A text without a line feed bypasses split, which would drop an empty one. So "" becomes one
    // empty line, while "\n" becomes none.
    if (text->find('\n') != std::string::npos) {
        paragraphs = split(*text, '\n');
    } else {
        paragraphs.push_back(*text);
    }
    int available = getWidth();
    if (sheet_ && getScrollBarThickness() > 0) {
        // A sixth of the sheet's width is kept free beside the text: with a sheet 120 wide, an
        // area of 300 wraps at 280.
        available -= sheet_->getWidth() / 6;
    }
    auto lines = std::make_shared<Lines>();
    for (const std::string& paragraph : paragraphs) {
        getWrappedLines(paragraph, available, *lines);
    }
    contentHeight_ = FontManager::getMaxHeight(getFont()) * int(lines->size());
    // Stored after the vector is complete and not changed afterwards; readers rely on that, as
    // they hold no lock.
    std::atomic_store(&lines_, std::shared_ptr<const Lines>(std::move(lines)));
    lookChanged();
}

namespace {

// Where a word wider than the line is cut: after the last path separator of the longest start
// that fits, or else after that start itself; always after at least one character, on a
// character's boundary.
std::size_t cutOfWord(const std::shared_ptr<Font>& font, const std::string& word, int available) {
    if (word.empty()) {
        return 0;
    }
    std::vector<std::size_t> ends;
    // Collects the byte offsets at which characters end, which is where the next byte is not a
    // UTF-8 continuation byte. A one-byte letter followed by a two-byte one gives 1 and 3.
    for (std::size_t i = 1; i <= word.size(); ++i) {
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) {
            ends.push_back(i);
        }
    }
    // The longest start that fits, found by halving: widths grow with the length.
    std::size_t low = 0;
    std::size_t high = ends.size();
    // low counts characters known to fit, high characters taken as too many; the caller has
    // already measured the whole word as too wide. With five characters of which three fit, the
    // pair goes 0/5, 2/5, 3/5, 3/4 and stops.
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        if (FontManager::getStringWidth(font, word.substr(0, ends[middle - 1])) <= available) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const std::size_t fits = low == 0 ? ends[0] : ends[low - 1];
    // If "/usr/sh" is the longest start of "/usr/share" that fits, the cut falls after "/usr/". A
    // separator at the very beginning is passed over, so that it does not stand alone on a line.
    const std::size_t separator = word.find_last_of("/\\", fits - 1);
    if (separator != std::string::npos && separator + 1 < fits && separator > 0) {
        return separator + 1;
    }
    return fits;
}

} // namespace

void TextAreaAnimation::getWrappedLines(const std::string& paragraph, int available, Lines& out) {
    const std::shared_ptr<Font>& font = getFont();
    const auto emit = [&](const std::string& line) {
        contentWidth_ = std::max(contentWidth_, FontManager::getStringWidth(font, line));
        out.push_back(line);
    };
    // A pending line of blanks alone is not emitted: in an area too narrow for its letters the
    // letters already stand on lines of their own, and the blanks between them would only add
    // empty lines.
    const auto emitWhole = [&](const std::string& line) {
        if (const std::string trimmed = trim(line); !trimmed.empty()) {
            emit(trimmed);
        }
    };
    // Remembered to tell at the end whether this paragraph has added a line, since out also holds
    // those of earlier paragraphs.
    const std::size_t first = out.size();
    std::vector<std::string> words = split(paragraph, ' ');
    std::string line;
    for (const std::string& word : words) {
        // The pending line ends in a blank, so the word can be appended directly. That blank is
        // not in the measured width until another word follows it.
        std::string candidate = line + word;
        int width = FontManager::getStringWidth(font, candidate);
        if (width <= available) {
            contentWidth_ = std::max(contentWidth_, width);
            line = candidate + " ";
            continue;
        }
        emitWhole(line);
        if (FontManager::getStringWidth(font, word) <= available) {
            line = word + " ";
            continue;
        }
        // A word wider than the line (a path, say) is cut where it must, so that it neither
        // runs out of the area nor needs a sideways scroll. Each cut takes at least one letter,
        // so the loop ends at any width, none or less included.
        std::string rest = word;
        while (!rest.empty() && FontManager::getStringWidth(font, rest) > available) {
            const std::size_t cut = cutOfWord(font, rest, available);
            emit(rest.substr(0, cut));
            rest = rest.substr(cut);
        }
        // The remainder starts the next line, so the following words can still join it.
        line = rest.empty() ? std::string() : rest + " ";
    }
    // An empty paragraph still stands as one empty line.
    if (const std::string last = trim(line); !last.empty() || out.size() == first) {
        emit(last);
    }
}

void TextAreaAnimation::update(Graphics& g) {
    drawLook(g, [this](Graphics& bg, int w, int h) { render(bg, w, h); });
}

void TextAreaAnimation::render(Graphics& bg, int, int) {
    std::shared_ptr<const Lines> lines = std::atomic_load(&lines_);
    if (lines && !lines->empty()) {
        // The text goes first because drawContent clears the viewable area; the base class then
        // draws over it.
        drawContent(bg, *lines);
        ViewportAnimation::update(bg);
    }
}

void TextAreaAnimation::drawContent(Graphics& g, const Lines& lines) {
    int lh = FontManager::getMaxHeight(getFont());
    int asc = FontManager::getAscent(getFont());
    if (lh <= 0) {
        return;
    }
    int vy = getViewportY();
    int vx = getViewportX();
    int first = vy / lh;
    int last = (vy + getHeight()) / lh;
    int rows = last - first;
    int dy = vy - first * lh;
    int vw = getViewableWidth();
    int vh = getViewableHeight();

    // Clip, colour and font are set on a copy, which leaves the caller's graphics as they were;
    // the copy is released at the end.
    Graphics sub = g.copy();
    sub.clipRect(0, 0, vw, vh);
    ImageManager::clearGraphicsSurface(&sub, vw, vh);
    ImageManager::setMaxGraphicsQuality(&sub);
    sub.setColor(getColor());
    sub.setFont(getFont());
    for (int i = 0; i < rows && first + i < int(lines.size()); ++i) {
        const std::string& line = lines[std::size_t(first) + std::size_t(i)];
        int baseline = -dy + i * lh + asc;
        int lineWidth = FontManager::getStringWidth(getFont(), line);
        int x;
        if (align_ == ALIGN_LEFT) {
            x = -vx;
        } else if (align_ == ALIGN_RIGHT) {
            x = vw - lineWidth - vx;
        } else if (align_ == ALIGN_CENTER) {
            // In a view 200 wide a line of 80 starts at 60, less the sideways offset.
            x = (vw - lineWidth) / 2 - vx;
        } else {
            continue;
        }
        sub.drawString(line, x, baseline);
    }
    sub.release();
}

void TextAreaAnimation::send(std::optional<std::string> command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void TextAreaAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(actionListener_, isEnabled(), event, actionCommand_);
}

void TextAreaAnimation::handleKeyEvent(KeyEvent& event) {
    // The base class gets the scrolling keys first, and the switch below still runs for them.
    if (isViewportKey(event.getKeyCode())) {
        ViewportAnimation::handleKeyEvent(event);
    }
    if (event.getID() == KeyEvent::KEY_PRESSED) {
        switch (event.getKeyCode()) {
        case KeyEvent::VK_ESCAPE:
            send(std::string(FOCUS_TRAVERSE_ESCAPE));
            break;
        case KeyEvent::VK_ENTER:
            send(actionCommand_);
            break;
        case KeyEvent::VK_TAB:
            send(std::string(event.isShiftDown() ? FOCUS_TRAVERSE_BACKWARD
                                                 : FOCUS_TRAVERSE_FORWARD));
            break;
        default:
            break;
        }
    }
    lookChanged();
}

void TextAreaAnimation::handleMouseEvent(MouseEvent& event) {
    // Compared again at the end, so a move by the wheel here or by the base class is noticed
    // alike.
    int oldX = getViewportX();
    int oldY = getViewportY();
    if (event.getID() == MouseEvent::MOUSE_WHEEL) {
        int step = event.getWheelRotation() * getIncrement();
        if (event.isControlDown()) {
            setViewportX(getViewportX() + step);
        } else {
            setViewportY(getViewportY() + step);
        }
    }
    ViewportAnimation::handleMouseEvent(event);
    if (getViewportX() != oldX || getViewportY() != oldY ||
        event.getID() == MouseEvent::MOUSE_RELEASED) {
        lookChanged();
    }
}

} // namespace quarn
