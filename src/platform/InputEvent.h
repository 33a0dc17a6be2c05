#pragma once

#include <cstdint>
#include <string>

namespace quarn {

// The input records the window hands to the engine, with the window toolkit's event ids,
// modifier bits and virtual key codes that key bindings are stored in. InputEvent holds what
// all of them share; KeyEvent, MouseEvent, FocusEvent and WindowEvent are the records.
class InputEvent {
public:
    // Modifier bits (the "down" masks).
    static constexpr int SHIFT_DOWN_MASK = 64;
    static constexpr int CTRL_DOWN_MASK = 128;
    static constexpr int META_DOWN_MASK = 256;
    static constexpr int ALT_DOWN_MASK = 512;
    static constexpr int BUTTON1_DOWN_MASK = 1024;
    static constexpr int BUTTON2_DOWN_MASK = 2048;
    static constexpr int BUTTON3_DOWN_MASK = 4096;

    InputEvent(int id, std::int64_t when, int modifiers)
        : id_(id), when_(when), modifiers_(modifiers) {}
    virtual ~InputEvent() = default;
    InputEvent(const InputEvent&) = default;
    InputEvent& operator=(const InputEvent&) = default;

    int getID() const { return id_; }
    std::int64_t getWhen() const { return when_; }
    int getModifiers() const { return modifiers_; }
    bool isShiftDown() const { return (modifiers_ & SHIFT_DOWN_MASK) != 0; }
    bool isControlDown() const { return (modifiers_ & CTRL_DOWN_MASK) != 0; }
    bool isAltDown() const { return (modifiers_ & ALT_DOWN_MASK) != 0; }
    bool isMetaDown() const { return (modifiers_ & META_DOWN_MASK) != 0; }
    // A handler may mark an event as used; the engine itself never looks at the mark.
    void consume() { consumed_ = true; }
    bool isConsumed() const { return consumed_; }

private:
    int id_;
    std::int64_t when_;
    int modifiers_;
    bool consumed_ = false;
};

class KeyEvent : public InputEvent {
public:
    static constexpr int KEY_TYPED = 400;
    static constexpr int KEY_PRESSED = 401;
    static constexpr int KEY_RELEASED = 402;

    // The key character of presses and releases of keys that type nothing.
    static constexpr char32_t CHAR_UNDEFINED = 0xFFFF;

    // Virtual key codes.
    static constexpr int VK_UNDEFINED = 0;
    static constexpr int VK_BACK_SPACE = 8;
    static constexpr int VK_TAB = 9;
    static constexpr int VK_ENTER = 10;
    static constexpr int VK_CLEAR = 12;
    static constexpr int VK_SHIFT = 16;
    static constexpr int VK_CONTROL = 17;
    static constexpr int VK_ALT = 18;
    static constexpr int VK_PAUSE = 19;
    static constexpr int VK_CAPS_LOCK = 20;
    static constexpr int VK_ESCAPE = 27;
    static constexpr int VK_SPACE = 32;
    static constexpr int VK_PAGE_UP = 33;
    static constexpr int VK_PAGE_DOWN = 34;
    static constexpr int VK_END = 35;
    static constexpr int VK_HOME = 36;
    static constexpr int VK_LEFT = 37;
    static constexpr int VK_UP = 38;
    static constexpr int VK_RIGHT = 39;
    static constexpr int VK_DOWN = 40;
    static constexpr int VK_COMMA = 44;
    static constexpr int VK_MINUS = 45;
    static constexpr int VK_PERIOD = 46;
    static constexpr int VK_SLASH = 47;
    static constexpr int VK_0 = 48; // VK_0 .. VK_9 are 48 .. 57
    static constexpr int VK_9 = 57;
    static constexpr int VK_SEMICOLON = 59;
    static constexpr int VK_EQUALS = 61;
    static constexpr int VK_A = 65; // VK_A .. VK_Z are 65 .. 90
    static constexpr int VK_Z = 90;
    static constexpr int VK_OPEN_BRACKET = 91;
    static constexpr int VK_BACK_SLASH = 92;
    static constexpr int VK_CLOSE_BRACKET = 93;
    static constexpr int VK_NUMPAD0 = 96; // VK_NUMPAD0 .. VK_NUMPAD9 are 96 .. 105
    static constexpr int VK_NUMPAD9 = 105;
    static constexpr int VK_MULTIPLY = 106;
    static constexpr int VK_ADD = 107;
    static constexpr int VK_SUBTRACT = 109;
    static constexpr int VK_DECIMAL = 110;
    static constexpr int VK_DIVIDE = 111;
    static constexpr int VK_F1 = 112; // VK_F1 .. VK_F12 are 112 .. 123
    static constexpr int VK_F2 = 113;
    static constexpr int VK_F3 = 114;
    static constexpr int VK_F4 = 115;
    static constexpr int VK_F12 = 123;
    static constexpr int VK_DELETE = 127;
    static constexpr int VK_NUM_LOCK = 144;
    static constexpr int VK_SCROLL_LOCK = 145;
    static constexpr int VK_PRINTSCREEN = 154;
    static constexpr int VK_INSERT = 155;
    static constexpr int VK_BACK_QUOTE = 192;
    static constexpr int VK_QUOTE = 222;
    static constexpr int VK_PLUS = 521; // a plus key of its own, on layouts that have one

    // Where the key sits on the keyboard. The window gives every real press and release a
    // location; an event made up in code (and a typed event) has none, which lets a handler
    // tell a key the player pressed from one another part of the game sent.
    static constexpr int KEY_LOCATION_UNKNOWN = 0;
    static constexpr int KEY_LOCATION_STANDARD = 1;
    static constexpr int KEY_LOCATION_LEFT = 2;
    static constexpr int KEY_LOCATION_RIGHT = 3;
    static constexpr int KEY_LOCATION_NUMPAD = 4;

    KeyEvent(int id, std::int64_t when, int modifiers, int keyCode, char32_t keyChar,
             int keyLocation = KEY_LOCATION_UNKNOWN)
        : InputEvent(id, when, modifiers), keyCode_(keyCode), keyChar_(keyChar),
          keyLocation_(keyLocation) {}

    int getKeyCode() const { return keyCode_; }
    char32_t getKeyChar() const { return keyChar_; }
    int getKeyLocation() const { return keyLocation_; }
    // The key character as UTF-8 (empty for CHAR_UNDEFINED).
    std::string getKeyText() const;
    std::string toString() const;

private:
    int keyCode_;
    char32_t keyChar_;
    int keyLocation_;
};

class MouseEvent : public InputEvent {
public:
    static constexpr int MOUSE_CLICKED = 500;
    static constexpr int MOUSE_PRESSED = 501;
    static constexpr int MOUSE_RELEASED = 502;
    static constexpr int MOUSE_MOVED = 503;
    static constexpr int MOUSE_ENTERED = 504;
    static constexpr int MOUSE_EXITED = 505;
    static constexpr int MOUSE_DRAGGED = 506;
    static constexpr int MOUSE_WHEEL = 507;

    static constexpr int NOBUTTON = 0;
    static constexpr int BUTTON1 = 1; // left
    static constexpr int BUTTON2 = 2; // middle
    static constexpr int BUTTON3 = 3; // right

    MouseEvent(int id, std::int64_t when, int modifiers, int x, int y, int clickCount,
               bool popupTrigger, int button, int wheelRotation = 0)
        : InputEvent(id, when, modifiers), x_(x), y_(y), clickCount_(clickCount),
          popupTrigger_(popupTrigger), button_(button), wheelRotation_(wheelRotation) {}

    int getX() const { return x_; }
    int getY() const { return y_; }
    // Moves the position in place by the offset.
    void translatePoint(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }
    int getClickCount() const { return clickCount_; }
    bool isPopupTrigger() const { return popupTrigger_; }
    int getButton() const { return button_; }
    // Wheel steps: negative away from the user (up), positive towards (down).
    int getWheelRotation() const { return wheelRotation_; }
    std::string toString() const;

private:
    int x_;
    int y_;
    int clickCount_;
    bool popupTrigger_;
    int button_;
    int wheelRotation_;
};

class FocusEvent : public InputEvent {
public:
    static constexpr int FOCUS_GAINED = 1004;
    static constexpr int FOCUS_LOST = 1005;

    // Focus events of the engine are never temporary and have no opposite component.
    FocusEvent(int id, std::int64_t when) : InputEvent(id, when, 0) {}
    bool isTemporary() const { return false; }
    std::string toString() const;
};

class WindowEvent : public InputEvent {
public:
    static constexpr int WINDOW_OPENED = 200;
    static constexpr int WINDOW_CLOSING = 201;
    static constexpr int WINDOW_CLOSED = 202;
    static constexpr int WINDOW_ICONIFIED = 203;
    static constexpr int WINDOW_DEICONIFIED = 204;
    static constexpr int WINDOW_ACTIVATED = 205;
    static constexpr int WINDOW_DEACTIVATED = 206;

    WindowEvent(int id, std::int64_t when) : InputEvent(id, when, 0) {}
    std::string toString() const;
};

} // namespace quarn
