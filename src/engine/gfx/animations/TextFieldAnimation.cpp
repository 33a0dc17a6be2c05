/*
 * Edits one line of text held as code points, next to an equally long string that is shown, so the
 * caret and selection indexes hold for both even when a mask is used. Edits from keys and from
 * setText pass through setChars, which checks the width, clamps the caret, drops the selection and
 * tells the listener; the editing methods set their final caret after it returns. The mouse finds
 * its index through placeCaret, whose geometry must match that of drawText. Drawing first lets
 * followCaret settle the scroll offset, then draws text, caret and highlight.
 */
#include "gfx/animations/TextFieldAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"
#include "util/Debugger.h"
#include "util/Text.h"

#include <algorithm>

namespace quarn {

const std::shared_ptr<Font> TextFieldAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);

// Keyboard layout order, small letters before capitals.
const std::u32string TextFieldAnimation::CYRILLIC = U"ёйцукенгшщзхъфывапролджэячсмитьбю"
                                                    U"ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"
                                                    U"№€";

TextFieldAnimation::TextFieldAnimation(const std::string& imagePath, int x, int y, int width,
                                       ActionListener* listener, std::string name)
    : WidgetAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR) {
    image_ = ImageManager::loadManagedImage(imagePath);
    textBox_ = {};
    actionListener_ = listener;
    selectionIndex_ = -1;
    setSize(width, image_ ? image_->getHeight() : 0);
    // Comes after setSize because the text box is computed from the widget's size: at a width of
    // 200 the margin of 15 leaves a box 170 wide.
    setMargin(15, 12);
    setFocusable(true);
    setLocation(x, y);
    setCaretColor(std::nullopt);
}

std::optional<std::string> TextFieldAnimation::getText() const {
    if (!text_) {
        return std::nullopt;
    }
    return Text::encode(*text_);
}

std::optional<std::string> TextFieldAnimation::getDisplayedText() const {
    if (!echo_) {
        return std::nullopt;
    }
    return Text::encode(*echo_);
}

void TextFieldAnimation::setAlign(int align) {
    align_ = align;
    lookChanged();
}

void TextFieldAnimation::setMargin(int horizontal, int vertical) {
    // A negative margin leaves that direction unchanged.
    if (horizontal >= 0) {
        textBox_.x = horizontal;
        textBox_.width = getWidth() - 2 * horizontal;
    }
    if (vertical >= 0) {
        textBox_.y = vertical;
        textBox_.height = getHeight() - 2 * vertical;
    }
    lookChanged();
}

void TextFieldAnimation::setTrailingRoom(int pixels) {
    // The room comes off the box width used for the fit test, the alignment and the clip. A text
    // already accepted is not measured again.
    changeLook(trailingRoom_, std::max(pixels, 0));
}

void TextFieldAnimation::setScrolling(bool on) {
    changeLook(scrolling_, on);
}

int TextFieldAnimation::boxWidth() const {
    return textBox_.width - trailingRoom_;
}

void TextFieldAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    // The passed height is ignored. The box is then computed again from its kept left and top
    // margins, which also serve as the right and bottom ones.
    setBoundsToStrip(x, y, width, image_, 1);
    textBox_.width = getWidth() - 2 * textBox_.x;
    textBox_.height = getHeight() - 2 * textBox_.y;
}

void TextFieldAnimation::setCaretIndex(int index) {
    // An index equal to the length is valid and stands after the last character; one out of range
    // leaves the caret where it is.
    if (text_ && index >= 0 && index <= int(text_->size())) {
        caretIndex_ = index;
    }
    lookChanged();
}

void TextFieldAnimation::setCaretColor(std::optional<Color> color) {
    caretColor_ = color.value_or(CARET_COLOR);
    // The highlight takes the caret's colour with its own fourth component, since drawText fills
    // it over letters already drawn.
    selectionColor_ = Color(caretColor_.r, caretColor_.g, caretColor_.b, 63);
    lookChanged();
}

void TextFieldAnimation::setEchoChar(std::optional<char32_t> echo) {
    echoChar_ = echo;
    // A masked field always shows the mask, even of a text whose mask would not be taken.
    if (text_) {
        echo_ = display(*text_);
    }
    // Passes a copy of the text through the common path, so the selection is dropped and the
    // listener is told here too.
    setChars(text_);
}

void TextFieldAnimation::setSelectionIndex(int index) {
    // This is the selection's fixed end and the caret is its moving end, on either side of it; -1
    // means no selection.
    if (text_ && index >= 0 && index < int(text_->size())) {
        selectionIndex_ = index;
    } else {
        selectionIndex_ = -1;
    }
    lookChanged();
}

void TextFieldAnimation::setText(std::optional<std::string> text) {
    if (!text) {
        setChars(std::nullopt);
    } else {
        setChars(Text::decode(*text));
    }
}

std::u32string TextFieldAnimation::display(const std::u32string& chars) const {
    if (echoChar_) {
        return std::u32string(chars.size(), *echoChar_);
    }
    return chars;
}

int TextFieldAnimation::width(const std::u32string& chars) const {
    return FontManager::getStringWidth(getFont(), Text::encode(chars));
}

// A missing text clears the field. A text that is too wide leaves the old one in place, yet the
// selection is dropped and the listener is told in that case as well.
void TextFieldAnimation::setChars(std::optional<std::u32string> chars) {
    if (!chars) {
        text_.reset();
        echo_.reset();
        caretIndex_ = 0;
    } else {
        std::u32string candidate = display(*chars);
        int length = int(chars->size());
        // The comparison is strict: in a box 170 wide a text of 169 is taken and one of 170 is
        // not. A scrolling field takes every width.
        if (scrolling_ || width(candidate) < boxWidth()) {
            text_ = std::move(*chars);
            echo_ = std::move(candidate);
        }
        // The caret can only move down here, so it stays inside the text whether the new one was
        // taken or the old one kept.
        caretIndex_ = std::min(caretIndex_, length);
    }
    selectionIndex_ = -1;
    // The listener runs before the editing methods set their final caret, so during the call it
    // finds the merely clamped one.
    if (textListener_) {
        TextEvent event(this, TextEvent::TEXT_VALUE_CHANGED);
        textListener_->textValueChanged(event);
    }
    lookChanged();
}

bool TextFieldAnimation::isLimited(char32_t c, bool on) {
    // The flag is part of the test so that mayType can join the sets with a plain "or": a set that
    // is switched off accepts nothing.
    return on && ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'));
}

bool TextFieldAnimation::isEnglish(char32_t c, bool on) {
    return on && ((c >= 32 && c <= 127) || c == 167 || c == 189);
}

bool TextFieldAnimation::isCyrillic(char32_t c, bool on) {
    return on && ((c >= 32 && c <= 255) || CYRILLIC.find(c) != std::u32string::npos);
}

bool TextFieldAnimation::isUniversal(char32_t c, bool on) {
    return on && c >= 32 && c <= 65534;
}

namespace {
template <typename Test>
bool allPass(const std::optional<std::string>& text, Test test) {
    if (!text) {
        return false;
    }
    std::u32string chars = Text::decode(*text);
    // A missing text fails, but an empty one passes, because all_of holds for an empty range.
    return std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return test(c, true); });
}
} // namespace

bool TextFieldAnimation::isEnglish(const std::optional<std::string>& text) {
    return allPass(text, [](char32_t c, bool on) { return isEnglish(c, on); });
}

bool TextFieldAnimation::isCyrillic(const std::optional<std::string>& text) {
    return allPass(text, [](char32_t c, bool on) { return isCyrillic(c, on); });
}

bool TextFieldAnimation::isUniversal(const std::optional<std::string>& text) {
    return allPass(text, [](char32_t c, bool on) { return isUniversal(c, on); });
}

bool TextFieldAnimation::mayType(char32_t c) const {
    // The limited flag chooses between the first two sets; the other two add to that choice. With
    // the universal set on, the limit therefore no longer narrows what can be typed.
    return isLimited(c, limited_) || isEnglish(c, !limited_) || isCyrillic(c, cyrillic_) ||
           isUniversal(c, universal_);
}

void TextFieldAnimation::typeCharacter(char32_t c) {
    // With a mask set, the typed characters stay out of the log.
    if (!echoChar_) {
        Debugger::println("Key pressed: " + Text::encode(std::u32string(1, c)) + " (" +
                              std::to_string(std::uint32_t(c)) + ")",
                          Debugger::FLOOD);
    }
    if (!mayType(c)) {
        return;
    }
    WidgetSounds::playTyped();
    // The selection goes first, so the new character lands where it began. It stays deleted even
    // if that character is then refused for its width.
    if (selectionIndex_ >= 0) {
        deleteSelectedText();
    }
    std::u32string next = text_.value_or(std::u32string());
    next.insert(std::size_t(std::min(caretIndex_, int(next.size()))), 1, c);
    int caret = caretIndex_;
    setChars(next);
    // The caret advances only if the text was really taken and the listener has not replaced it
    // meanwhile. Typing "b" into "ac" at caret 1 gives "abc" and caret 2.
    if (text_ && *text_ == next) {
        caretIndex_ = caret + 1;
    }
}

void TextFieldAnimation::deleteSelectedText() {
    if (!text_ || selectionIndex_ < 0) {
        return;
    }
    // The anchor may lie on either side of the caret: anchor 4 and caret 1 delete characters 1 to
    // 3. Both ends are limited to the text's length.
    int from = std::min(selectionIndex_, caretIndex_);
    int to = std::min(std::max(selectionIndex_, caretIndex_), int(text_->size()));
    if (from >= to) {
        selectionIndex_ = -1;
        return;
    }
    std::u32string next = *text_;
    next.erase(std::size_t(from), std::size_t(to - from));
    // A field emptied by deleting holds no text rather than an empty one; backspace and
    // deleteForward keep to this as well.
    if (next.empty()) {
        setChars(std::nullopt);
        return;
    }
    setChars(next);
    caretIndex_ = from;
}

void TextFieldAnimation::backspace() {
    if (!text_) {
        return;
    }
    WidgetSounds::playTyped();
    if (selectionIndex_ >= 0) {
        deleteSelectedText();
        return;
    }
    if (caretIndex_ <= 0) {
        return;
    }
    std::u32string next = *text_;
    next.erase(std::size_t(caretIndex_ - 1), 1);
    // Computed before setChars, which may clamp the caret itself. From "abc" at caret 3 it already
    // lowers it to 2, and subtracting one afterwards would give 1.
    int caret = caretIndex_ - 1;
    setChars(next.empty() ? std::nullopt : std::optional<std::u32string>(next));
    caretIndex_ = text_ ? caret : 0;
}

void TextFieldAnimation::deleteForward() {
    if (!text_) {
        return;
    }
    WidgetSounds::playTyped();
    if (selectionIndex_ >= 0) {
        deleteSelectedText();
        return;
    }
    if (caretIndex_ >= int(text_->size())) {
        return;
    }
    std::u32string next = *text_;
    next.erase(std::size_t(caretIndex_), 1);
    // Deleting forward leaves the caret in place: "abc" at caret 1 becomes "ac", still at 1.
    int caret = caretIndex_;
    setChars(next.empty() ? std::nullopt : std::optional<std::u32string>(next));
    caretIndex_ = text_ ? caret : 0;
}

// Must run before the caret moves, because the anchor takes the caret's old place. From caret 2,
// two steps right with Shift leave the anchor at 2 and the caret at 4; a step without Shift drops
// the selection.
void TextFieldAnimation::applySelectionRule(bool shift) {
    if (shift && text_) {
        if (selectionIndex_ < 0) {
            selectionIndex_ = caretIndex_;
        }
    } else {
        selectionIndex_ = -1;
    }
}

void TextFieldAnimation::send(std::optional<std::string> command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void TextFieldAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(actionListener_, isEnabled(), event, actionCommand_);
}

void TextFieldAnimation::handleKeyEvent(KeyEvent& event) {
    // Called up front so that one call covers all the early returns below.
    lookChanged();
    bool ctrl = event.isControlDown();
    bool alt = event.isAltDown();
    if (event.getID() == KeyEvent::KEY_TYPED) {
        char32_t c = event.getKeyChar();
        // Control characters arrive with their key presses, handled below; Ctrl alone types
        // nothing, Ctrl with Alt (the third level of a layout) does.
        if (c < 32 || c == 127 || c == KeyEvent::CHAR_UNDEFINED || (ctrl && !alt)) {
            return;
        }
        typeCharacter(c);
        return;
    }
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    bool shift = event.isShiftDown();
    int length = text_ ? int(text_->size()) : 0;
    switch (event.getKeyCode()) {
    case KeyEvent::VK_ESCAPE:
        selectionIndex_ = -1;
        send(std::string(FOCUS_TRAVERSE_ESCAPE));
        return;
    case KeyEvent::VK_ENTER:
        send(actionCommand_);
        return;
    case KeyEvent::VK_TAB:
        send(std::string(shift ? FOCUS_TRAVERSE_BACKWARD : FOCUS_TRAVERSE_FORWARD));
        return;
    case KeyEvent::VK_LEFT:
        applySelectionRule(shift);
        if (caretIndex_ > 0) {
            --caretIndex_;
        }
        return;
    case KeyEvent::VK_RIGHT:
        applySelectionRule(shift);
        if (text_ && caretIndex_ < length) {
            ++caretIndex_;
        }
        return;
    case KeyEvent::VK_HOME:
        applySelectionRule(shift);
        caretIndex_ = 0;
        return;
    case KeyEvent::VK_END:
        applySelectionRule(shift);
        caretIndex_ = length;
        return;
    case KeyEvent::VK_BACK_SPACE:
        backspace();
        return;
    case KeyEvent::VK_DELETE:
        deleteForward();
        return;
    default:
        break;
    }
    // The anchor goes to the start and the caret to the end. The typed event of the same keystroke
    // is turned away above by the test for Ctrl.
    if (ctrl && event.getKeyCode() == KeyEvent::VK_A && text_) {
        selectionIndex_ = 0;
        caretIndex_ = length;
    }
}

void TextFieldAnimation::placeCaret(int px, int py) {
    if (!echo_) {
        return;
    }
    const std::u32string& d = *echo_;
    int w = width(d);
    // The text's start must be found as drawText places it: scrolled when left-aligned, otherwise
    // with room for the caret bar of two pixels, or half of that when centred.
    int offset = -scroll_;
    if (align_ == ALIGN_RIGHT) {
        offset = boxWidth() - w - 2;
    } else if (align_ == ALIGN_CENTER) {
        offset = (boxWidth() - w) / 2 - 1;
    }
    // A point above or below the box leaves the caret alone, while one to its left or right goes
    // to the start or the end.
    if (py < textBox_.y || py > textBox_.y + textBox_.height) {
        return;
    }
    int length = int(d.size());
    if (px < textBox_.x) {
        caretIndex_ = 0;
        return;
    }
    if (px > textBox_.x + boxWidth()) {
        caretIndex_ = length;
        return;
    }
    int q = px - (textBox_.x + offset);
    if (q < 0) {
        caretIndex_ = 0;
        return;
    }
    if (q > w) {
        caretIndex_ = length;
        return;
    }
    int s = 0;
    for (int i = 0; i < length; ++i) {
        int c = FontManager::getCharWidth(getFont(), d[std::size_t(i)]);
        // Characters right of the caret are drawn two pixels further right.
        int qi = caretIndex_ <= i ? q - 2 : q;
        if (s <= qi && qi < s + c) {
            // The left half of a character puts the caret before it, the right half after it: for
            // one starting at 30 and 10 wide, 34 goes before and 35 after. A point that matches no
            // character, such as one on the caret bar between two letters, leaves the caret
            // unchanged.
            caretIndex_ = qi < s + c / 2 ? i : i + 1;
            return;
        }
        s += c;
    }
}

void TextFieldAnimation::handleMouseEvent(MouseEvent& event) {
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 && text_) {
            if (event.isShiftDown()) {
                if (selectionIndex_ < 0) {
                    // A click with Shift extends from the old caret, so the anchor is set before
                    // placeCaret moves it.
                    selectionIndex_ = caretIndex_;
                }
            } else {
                selectionIndex_ = -1;
            }
            placeCaret(event.getX(), event.getY());
            leftPressed_ = true;
            lookChanged();
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            leftPressed_ = false;
        }
        break;
    case MouseEvent::MOUSE_DRAGGED:
        if (leftPressed_ && text_) {
            // The first drag fixes the anchor where the press put the caret; later drags move only
            // the caret.
            if (selectionIndex_ < 0) {
                selectionIndex_ = caretIndex_;
            }
            placeCaret(event.getX(), event.getY());
            lookChanged();
        }
        break;
    default:
        break;
    }
}

void TextFieldAnimation::handleFocusEvent(FocusEvent& event) {
    followFocus(event);
}

void TextFieldAnimation::update(Graphics& g) {
    // render dereferences the image without a test of its own and relies on this one.
    if (!image_) {
        return;
    }
    drawLook(g, [this](Graphics& bg, int w, int h) { render(bg, w, h); });
}

void TextFieldAnimation::render(Graphics& bg, int w, int) {
    // The image holds three cells side by side: left end, middle and right end. With an image 30
    // wide and a field of 100, the ends take 10 each and the middle is tiled over the 80 between
    // them.
    int cw = image_->getWidth() / 3;
    int ih = image_->getHeight();
    TileDrawing::drawCell(bg, *image_, 0, 0, cw, ih, 0, 0);
    TileDrawing::drawCell(bg, *image_, 2 * cw, 0, cw, ih, w - cw, 0);
    TileDrawing::tileHorizontally(bg, *image_, cw, 0, cw, ih, cw, 0, w - 2 * cw);

    bool caretShown = hasFocus() && isEnabled();
    if (echo_) {
        // Must come before drawText, which reads the scroll offset settled here.
        followCaret();
        Graphics box = bg.copy();
        box.clipRect(textBox_.x, textBox_.y, boxWidth(), textBox_.height);
        box.translate(textBox_.x, textBox_.y);
        drawText(box);
        box.release();
    } else if (caretShown) {
        // Without a text only the caret is drawn, at the place the alignment would give an empty
        // one.
        int x = textBox_.x;
        if (align_ == ALIGN_RIGHT) {
            x = textBox_.x + boxWidth() - 2;
        } else if (align_ == ALIGN_CENTER) {
            x = textBox_.x + boxWidth() / 2 - 1;
        }
        bg.setColor(caretColor_);
        bg.fillRect(x, textBox_.y, 2, textBox_.height);
    }
}

void TextFieldAnimation::followCaret() {
    if (!scrolling_ || align_ != ALIGN_LEFT || !echo_) {
        scroll_ = 0;
        return;
    }
    const std::u32string& d = *echo_;
    // The caret bar is two pixels wide and stands right of the characters before it.
    const int room = boxWidth() - 2;
    const int caret = width(d.substr(0, std::size_t(std::min(caretIndex_, int(d.size())))));
    const int whole = width(d);
    // Starting from the old offset keeps the text still while the caret remains in view. With a
    // room of 100, a caret at 130 scrolls to 30; moved back to 20, it scrolls to 20. A text
    // shorter than the room ends at offset 0.
    int scroll = scroll_;
    if (caret - scroll > room) {
        scroll = caret - room;
    }
    if (caret < scroll) {
        scroll = caret;
    }
    // Scrolled no further than the text's end needs.
    scroll = std::max(0, std::min(scroll, whole - room));
    scroll_ = scroll;
}

// In the text box's own coordinates.
void TextFieldAnimation::drawText(Graphics& g) {
    const std::u32string& d = *echo_;
    int length = int(d.size());
    int w = width(d);
    int lineHeight = FontManager::getMaxHeight(getFont());
    // Centres the line in the box and then goes down to the baseline: a box of 26, a line height
    // of 19 and an ascent of 15 give 18.
    int y = (textBox_.height - (lineHeight + 1)) / 2 + FontManager::getAscent(getFont());
    bool caretShown = hasFocus() && isEnabled();
    int x = -scroll_;
    if (align_ == ALIGN_RIGHT) {
        x = boxWidth() - w - (caretShown ? 2 : 0);
    } else if (align_ == ALIGN_CENTER) {
        x = (boxWidth() - w) / 2 - (caretShown ? 1 : 0);
    }
    int bh = textBox_.height;
    int caret = std::min(caretIndex_, length);
    // A missing selection stays -1 through this minimum, so the tests below still recognise it.
    int anchor = std::min(selectionIndex_, length);
    auto prefix = [&](int n) { return width(d.substr(0, std::size_t(n))); };
    g.setFont(getFont());

    auto text = [&](const std::u32string& part, int at) {
        g.setColor(getColor());
        g.drawString(Text::encode(part), at, y);
    };
    auto caretBar = [&](int at) {
        g.setColor(caretColor_);
        g.fillRect(at, 0, 2, bh);
    };
    auto highlight = [&](int from, int span) {
        g.setColor(selectionColor_);
        g.fillRect(from, 0, span, bh);
    };

    // Without the focus, or when disabled, the text is drawn in one piece and no highlight
    // appears, though the selection itself is kept.
    if (!caretShown) {
        text(d, x);
    } else if (caret == 0) {
        caretBar(x);
        text(d, x + 2);
        if (anchor > 0) {
            highlight(x + 2, prefix(anchor));
        }
    } else if (caret == length) {
        text(d, x);
        caretBar(x + w);
        if (anchor >= 0) {
            int from = x + prefix(anchor);
            highlight(from, x + w - from);
        }
    } else {
        // The text is split at the caret and its second part moved two pixels right to make room
        // for the bar; placeCaret allows for the same shift.
        int before = prefix(caret);
        text(d.substr(0, std::size_t(caret)), x);
        caretBar(x + before);
        text(d.substr(std::size_t(caret)), x + before + 2);
        // The highlight stops at the bar or begins behind it. With characters 10 wide, x at 0 and
        // the caret at 3, anchor 1 fills 20 pixels from 10, and anchor 5 fills 20 from 32.
        if (anchor >= 0 && anchor < caret) {
            int from = x + prefix(anchor);
            highlight(from, x + before - from);
        } else if (anchor >= caret) {
            highlight(x + before + 2,
                      width(d.substr(std::size_t(caret), std::size_t(anchor - caret))));
        }
    }
}

} // namespace quarn
