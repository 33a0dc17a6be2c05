/*
 * Turns input records into text: the typed character as UTF-8, and a short description of each
 * kind of event with its id as a name where one is known.
 */
#include "platform/InputEvent.h"

namespace quarn {

std::string KeyEvent::getKeyText() const {
    char32_t c = keyChar_;
    std::string out;
    // Values from 0x110000 up lie beyond Unicode, so they give an empty string just as a key
    // without a character does.
    if (c == CHAR_UNDEFINED || c >= 0x110000) {
        return out;
    }
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The lead byte holds the top bits and each following byte six more: 0xE9 gives 0xC3 0xA9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string KeyEvent::toString() const {
    const char* name = getID() == KEY_TYPED     ? "KEY_TYPED"
                       : getID() == KEY_PRESSED ? "KEY_PRESSED"
                                                : "KEY_RELEASED";
    // The character is printed as its code number, so control characters stay readable and
    // CHAR_UNDEFINED shows as 65535.
    return std::string("KeyEvent[") + name + ",keyCode=" + std::to_string(keyCode_) +
           ",keyChar=" + std::to_string(std::uint32_t(keyChar_)) +
           ",modifiers=" + std::to_string(getModifiers()) + "]";
}

std::string MouseEvent::toString() const {
    static const char* names[] = {"MOUSE_CLICKED", "MOUSE_PRESSED", "MOUSE_RELEASED",
                                  "MOUSE_MOVED",   "MOUSE_ENTERED", "MOUSE_EXITED",
                                  "MOUSE_DRAGGED", "MOUSE_WHEEL",   "MOUSE_TICKED"};
    // The table follows the id order from 500: MOUSE_WHEEL, 507, gives index 7. Ids outside the
    // table are printed as numbers.
    int index = getID() - MOUSE_CLICKED;
    std::string name = index >= 0 && index < 9 ? names[index] : std::to_string(getID());
    return "MouseEvent[" + name + ",(" + std::to_string(x_) + "," + std::to_string(y_) +
           "),button=" + std::to_string(button_) + ",modifiers=" + std::to_string(getModifiers()) +
           ",clickCount=" + std::to_string(clickCount_) + "]";
}

std::string FocusEvent::toString() const {
    return getID() == FOCUS_GAINED ? "FocusEvent[FOCUS_GAINED]" : "FocusEvent[FOCUS_LOST]";
}

std::string WindowEvent::toString() const {
    return "WindowEvent[" + std::to_string(getID()) + "]";
}

} // namespace quarn
