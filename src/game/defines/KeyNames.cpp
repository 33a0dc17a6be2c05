/*
 * Turns a virtual-key code into the text shown for it, trying the cheapest rule first: codes whose
 * text can be computed from their range, then a table of word names, and finally the bare number.
 * No state is kept, so the same code gives the same text on each call.
 */
#include "defines/KeyNames.h"

#include "platform/InputEvent.h"
#include "util/FalseAlarms.h"

namespace quarn {

namespace {

struct Named {
    int code;
    const char* name;
};

// Keys whose names are words; letters, digits, the numeric pad and the function keys follow
// from their ranges.
constexpr Named NAMED_KEYS[] = {
    {KeyEvent::VK_BACK_SPACE, "BACK_SPACE"},
    {KeyEvent::VK_TAB, "TAB"},
    {KeyEvent::VK_ENTER, "ENTER"},
    {KeyEvent::VK_CLEAR, "CLEAR"},
    {KeyEvent::VK_SHIFT, "SHIFT"},
    {KeyEvent::VK_CONTROL, "CONTROL"},
    {KeyEvent::VK_ALT, "ALT"},
    {KeyEvent::VK_PAUSE, "PAUSE"},
    {KeyEvent::VK_CAPS_LOCK, "CAPS_LOCK"},
    {KeyEvent::VK_ESCAPE, "ESCAPE"},
    {KeyEvent::VK_SPACE, "SPACE"},
    {KeyEvent::VK_PAGE_UP, "PAGE_UP"},
    {KeyEvent::VK_PAGE_DOWN, "PAGE_DOWN"},
    {KeyEvent::VK_END, "END"},
    {KeyEvent::VK_HOME, "HOME"},
    {KeyEvent::VK_LEFT, "LEFT"},
    {KeyEvent::VK_UP, "UP"},
    {KeyEvent::VK_RIGHT, "RIGHT"},
    {KeyEvent::VK_DOWN, "DOWN"},
    {KeyEvent::VK_COMMA, "COMMA"},
    {KeyEvent::VK_MINUS, "MINUS"},
    {KeyEvent::VK_PERIOD, "PERIOD"},
    {KeyEvent::VK_SLASH, "SLASH"},
    {KeyEvent::VK_SEMICOLON, "SEMICOLON"},
    {KeyEvent::VK_EQUALS, "EQUALS"},
    {KeyEvent::VK_OPEN_BRACKET, "OPEN_BRACKET"},
    {KeyEvent::VK_BACK_SLASH, "BACK_SLASH"},
    {KeyEvent::VK_CLOSE_BRACKET, "CLOSE_BRACKET"},
    {KeyEvent::VK_MULTIPLY, "MULTIPLY"},
    {KeyEvent::VK_ADD, "ADD"},
    {KeyEvent::VK_SUBTRACT, "SUBTRACT"},
    {KeyEvent::VK_DECIMAL, "DECIMAL"},
    {KeyEvent::VK_DIVIDE, "DIVIDE"},
    {KeyEvent::VK_DELETE, "DELETE"},
    {KeyEvent::VK_NUM_LOCK, "NUM_LOCK"},
    {KeyEvent::VK_SCROLL_LOCK, "SCROLL_LOCK"},
    {KeyEvent::VK_PRINTSCREEN, "PRINTSCREEN"},
    {KeyEvent::VK_INSERT, "INSERT"},
    {KeyEvent::VK_BACK_QUOTE, "BACK_QUOTE"},
    {KeyEvent::VK_QUOTE, "QUOTE"},
    {KeyEvent::VK_PLUS, "PLUS"},
};

} // namespace

std::string KeyNames::getKeyText(int code) {
    if (code <= 0) {
        return std::string();
    }
    // These codes equal the ASCII codes of their characters, so the cast is the whole conversion:
    // 65 gives "A". The parentheses matter, as braces would build a two-character string from the
    // 1 and the code.
    if ((code >= KeyEvent::VK_0 && code <= KeyEvent::VK_9) ||
        (code >= KeyEvent::VK_A && code <= KeyEvent::VK_Z)) {
        return std::string(1, char(code));
    }
    if (code >= KeyEvent::VK_NUMPAD0 && code <= KeyEvent::VK_NUMPAD9) {
        return "NUMPAD" + std::to_string(code - KeyEvent::VK_NUMPAD0);
    }
    // The offset from VK_F1 starts at 0, hence the + 1: VK_F1 + 4 becomes "F5". Function keys
    // above F12 are not in the table either and come out as numbers.
    if (code >= KeyEvent::VK_F1 && code <= KeyEvent::VK_F12) {
        // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
        QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        return "F" + std::to_string(code - KeyEvent::VK_F1 + 1);
        QUARN_GCC_FALSE_ALARM_END
    }
    // A linear scan is enough for a table this short, and its order does not matter as long as no
    // code appears twice.
    for (const Named& key : NAMED_KEYS) {
        if (key.code == code) {
            return key.name;
        }
    }
    return std::to_string(code);
}

} // namespace quarn
