/*
 * Wraps an SDL2 window for the engine: frames go out through a streaming texture, and input comes
 * back as listener callbacks. Opening is two-layered: open and openDialog choose size and flags,
 * and create brings up SDL, window, renderer and wake event type; close releases them in reverse.
 * Input takes one path: pollEvents drains SDL's queue and translate sends each event to the key,
 * mouse, window or drop translator, which calls the listener before returning. The mouse
 * translator keeps the last position and the press under way between events, and the drop
 * translator collects file names. Redrawing relies on the texture that the latest present filled.
 */
#include "platform/Window.h"

#include "platform/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quarn {

namespace {

// Log lines of the platform layer go to the standard error output: the engine's debug log
// lives above this layer.
void report(const std::string& what) {
    // SDL_GetError returns the message of the latest failure, so report has to run before cleanup
    // calls that could replace it.
    std::fprintf(stderr, "Window.%s: %s\n", what.c_str(), SDL_GetError());
}

// Decodes the UTF-8 of a text-input event into characters.
std::vector<char32_t> decode(const char* text) {
    // The lead byte gives its payload bits and the number of continuation bytes; each of those
    // adds six bits. For example E2 82 AC starts as 0x02, becomes 0x82 and ends as 0x20AC.
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        char32_t c = *s;
        int extra = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if (c >= 0x80) {
            ++s;
            continue; // a stray continuation byte
        }
        ++s;
        // Stops early at a byte that is not a continuation. The terminating zero is not one
        // either, so a sequence cut short cannot run past the end of the text; the bits gathered
        // so far are still pushed as a character.
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s) {
            c = (c << 6) | (*s & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

Window::Window() = default;

Window::~Window() {
    close();
}

// A second call while the window is open returns true and ignores its arguments. On success the
// window is still hidden until show is called.
bool Window::open(const std::string& title, int x, int y, int width, int height, Mode mode) {
    if (window_) {
        return true;
    }
    // Smaller requests are raised, so 800 x 500 opens as 960 x 600. create reads width_ and
    // height_, so they must be set before it is called.
    width_ = std::max(width, MINIMUM_WIDTH);
    height_ = std::max(height, MINIMUM_HEIGHT);
    std::uint32_t flags = SDL_WINDOW_HIDDEN;
    if (mode == Mode::Frameless) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else if (mode == Mode::FullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (!create(title, x, y, flags)) {
        return false;
    }
    // A desktop full-screen window takes the size of the desktop, not the one asked for, so the
    // real size is read back for getWidth and getHeight.
    if (mode == Mode::FullScreen) {
        SDL_GetWindowSize(window_, &width_, &height_);
    }
    // textInput_ records that this window turned text input on, so that close turns it off only
    // for the window that did so.
    SDL_StartTextInput();
    textInput_ = true;
    return true;
}

bool Window::openDialog(const std::string& title, int width, int height) {
    if (window_) {
        return true;
    }
    // At least one pixel each way; a zero or negative size becomes 1.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    return create(title, CENTERED, CENTERED, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
}

// Shared by open and openDialog, which set width_ and height_ first. On failure everything
// acquired so far is released again, so a later attempt starts afresh.
bool Window::create(const std::string& title, int x, int y, std::uint32_t flags) {
    // With this hint the click that gives the window focus also arrives as a mouse event. The next
    // one keeps a full-screen window up when it loses focus. Both are set before the window
    // exists.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL counts the initialisations of each subsystem, so every success here needs one matching
    // SDL_QuitSubSystem. close does that once there is a window, and it lets a dialog and the main
    // window come and go independently.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        report("open");
        return false;
    }
    // CENTERED is this class's own marker (INT_MIN) and has to be turned into SDL's; each axis is
    // decided separately.
    int px = x == CENTERED ? int(SDL_WINDOWPOS_CENTERED) : x;
    int py = y == CENTERED ? int(SDL_WINDOWPOS_CENTERED) : y;
    window_ = SDL_CreateWindow(title.c_str(), px, py, width_, height_, flags);
    if (!window_) {
        report("open");
        // close returns at once when window_ is null, so the subsystems have to be released here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // With no flags SDL picks a driver itself, preferring hardware ones; the software renderer is
    // asked for by name only when that fails.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        report("open");
        // The window exists by now, so close can undo both it and the subsystem count. It comes
        // after report, which needs the error text still in place.
        close();
        return false;
    }
    // Reserves an event type for wake. SDL returns the largest 32-bit value when no types are
    // left; wake checks for that and then does nothing.
    wakeEvent_ = SDL_RegisterEvents(1);
    return true;
}

bool Window::getScreenSize(int& width, int& height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        report("getScreenSize");
        return false;
    }
    SDL_DisplayMode mode;
    // The arguments are written only on success; after a failure the caller's values stand.
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (known) {
        width = mode.w;
        height = mode.h;
    } else {
        report("getScreenSize");
    }
    if (!known) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Otherwise the video subsystem stays up for the window that follows: connecting to the
    // display a second time straight after letting go of it can fail.
    return known;
}

// Does not start the video subsystem itself, so it can succeed only while something else keeps it
// up, such as an earlier successful getScreenSize or an open window.
bool Window::getUsableScreenSize(int& width, int& height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return false;
    }
    width = bounds.w;
    height = bounds.h;
    return true;
}

// May be called repeatedly: without a window it does nothing. It also serves create, when there is
// a window but no renderer, which is why each resource is tested by itself.
void Window::close() {
    if (!window_) {
        return;
    }
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order; destroying the renderer first would free the texture behind this pointer.
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // Text input is one switch for the whole program: a dialog closing leaves it alone.
    if (textInput_) {
        SDL_StopTextInput();
        textInput_ = false;
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Makes presentAgain and readPixels do nothing after a reopening until a new frame has been
    // presented.
    presented_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL lets it release what it keeps globally (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

void Window::show() {
    if (window_) {
        SDL_ShowWindow(window_);
    }
}

void Window::setTitle(const std::string& title) {
    if (window_) {
        SDL_SetWindowTitle(window_, title.c_str());
    }
}

void Window::requestFocus() {
    if (window_) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
    }
}

void Window::wake() {
    // Zero means create has not registered a type yet, and -1 that SDL had none left; neither may
    // be pushed as an event.
    if (wakeEvent_ == 0 || wakeEvent_ == std::uint32_t(-1)) {
        return;
    }
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = wakeEvent_;
    // SDL copies the event into its queue under its own lock, so the local variable may go out of
    // scope and the caller may be on another thread.
    SDL_PushEvent(&e);
}

// Waits for the first event only, then takes whatever else is queued without waiting. Wake events
// end the wait but are not counted, so a result of 0 means either a timeout or nothing but wakes.
// Events that translate ignores are counted.
int Window::pollEvents(WindowListener& listener, int timeoutMs) {
    if (!window_) {
        return 0;
    }
    SDL_Event e;
    int handled = 0;
    // SDL takes a timeout of -1 as waiting without limit; clamping turns negative values into a
    // plain check of the queue.
    if (SDL_WaitEventTimeout(&e, std::max(timeoutMs, 0)) == 0) {
        return 0;
    }
    do {
        if (e.type != wakeEvent_) {
            translate(e, listener);
            ++handled;
        }
    } while (SDL_PollEvent(&e));
    return handled;
}

void Window::present(const Image& frame) {
    if (!renderer_) {
        return;
    }
    // The texture is kept from frame to frame and rebuilt only when the frame size changes, for
    // example from 960 x 600 to 1280 x 720.
    if (!texture_ || textureWidth_ != frame.getWidth() || textureHeight_ != frame.getHeight()) {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              frame.getWidth(), frame.getHeight());
        // texture_ is now null, so the next present tries again and presentAgain draws nothing in
        // the meantime.
        if (!texture_) {
            report("present");
            return;
        }
        // Copies pixels as they are; with blending, a frame's alpha would mix it with the black
        // that presentAgain clears to.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = frame.getWidth();
        textureHeight_ = frame.getHeight();
    }
    // The pixels are passed on unconverted, so the frame must hold 32-bit ARGB with stride() as
    // the length of a row in bytes.
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
    // Has to be set before the call below, which returns early without it.
    presented_ = true;
    presentAgain();
}

void Window::presentAgain() {
    if (!renderer_ || !texture_ || !presented_) {
        return;
    }
    // The target has the size of the frame, not of the window, so nothing is scaled; a larger
    // window shows black to the right and below.
    SDL_Rect target{0, 0, textureWidth_, textureHeight_};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Cleared and drawn in full each time, because SDL leaves the back buffer's content undefined
    // after a present.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

// Draws into the back buffer and reads from there without presenting, so what is on the screen
// does not change. Returns null when there is no frame or the read fails.
std::shared_ptr<Image> Window::readPixels() {
    if (!renderer_ || !texture_ || !presented_) {
        return nullptr;
    }
    // What is left after a present is undefined, so draw the last frame again and read that.
    SDL_Rect target{0, 0, textureWidth_, textureHeight_};
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    auto out = Image::create(textureWidth_, textureHeight_);
    if (!out || SDL_RenderReadPixels(renderer_, &target, SDL_PIXELFORMAT_ARGB8888,
                                     out->writableData(), out->stride()) != 0) {
        report("readPixels");
        return nullptr;
    }
    out->markDirty();
    return out;
}

// SDL keeps the visibility of the cursor for the whole program, not for each window.
void Window::setSystemCursorBlank(bool blank) {
    if (!window_) {
        return;
    }
    if (blank) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) {
        SDL_SetCursor(arrow);
    }
    SDL_ShowCursor(SDL_ENABLE);
}

std::string Window::getClipboardText() const {
    // SDL hands over a buffer that the caller must free with SDL_free, so the text is copied
    // first. A null result becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool Window::setClipboardText(const std::string& text) {
    // The text passes as a C string, so it ends at the first zero character.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

int Window::keyLocation(int sym) {
    // SDL numbers the keypad from divide to period without gaps, including the operators, Enter
    // and the digits. Num Lock lies outside the range and counts as standard.
    if (sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD) {
        return KeyEvent::KEY_LOCATION_NUMPAD;
    }
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
    case SDLK_LGUI:
        return KeyEvent::KEY_LOCATION_LEFT;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_RGUI:
        return KeyEvent::KEY_LOCATION_RIGHT;
    default:
        return KeyEvent::KEY_LOCATION_STANDARD;
    }
}

// Runs of keys that are consecutive on both sides are mapped by offset, the rest one by one.
// SDLK_c, for instance, is two past SDLK_a and gives VK_A + 2. Left and right modifiers share one
// code; keyLocation tells them apart.
int Window::virtualKeyCode(int sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return KeyEvent::VK_A + (sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return KeyEvent::VK_0 + (sym - SDLK_0);
    }
    // SDL puts keypad 0 after keypad 9, so the run starts at 1 and the zero has its own case
    // below. Keypad 3 gives VK_NUMPAD0 + 1 + 2. Num Lock plays no part.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return KeyEvent::VK_NUMPAD0 + 1 + (sym - SDLK_KP_1);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return KeyEvent::VK_F1 + (sym - SDLK_F1);
    }
    switch (sym) {
    case SDLK_KP_0:
        return KeyEvent::VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
        return KeyEvent::VK_ENTER;
    case SDLK_TAB:
        return KeyEvent::VK_TAB;
    case SDLK_BACKSPACE:
        return KeyEvent::VK_BACK_SPACE;
    case SDLK_ESCAPE:
        return KeyEvent::VK_ESCAPE;
    case SDLK_SPACE:
        return KeyEvent::VK_SPACE;
    case SDLK_DELETE:
        return KeyEvent::VK_DELETE;
    case SDLK_INSERT:
        return KeyEvent::VK_INSERT;
    case SDLK_CLEAR:
        return KeyEvent::VK_CLEAR;
    case SDLK_LEFT:
        return KeyEvent::VK_LEFT;
    case SDLK_UP:
        return KeyEvent::VK_UP;
    case SDLK_RIGHT:
        return KeyEvent::VK_RIGHT;
    case SDLK_DOWN:
        return KeyEvent::VK_DOWN;
    case SDLK_HOME:
        return KeyEvent::VK_HOME;
    case SDLK_END:
        return KeyEvent::VK_END;
    case SDLK_PAGEUP:
        return KeyEvent::VK_PAGE_UP;
    case SDLK_PAGEDOWN:
        return KeyEvent::VK_PAGE_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyEvent::VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyEvent::VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyEvent::VK_ALT;
    case SDLK_PAUSE:
        return KeyEvent::VK_PAUSE;
    case SDLK_CAPSLOCK:
        return KeyEvent::VK_CAPS_LOCK;
    case SDLK_NUMLOCKCLEAR:
        return KeyEvent::VK_NUM_LOCK;
    case SDLK_SCROLLLOCK:
        return KeyEvent::VK_SCROLL_LOCK;
    case SDLK_PRINTSCREEN:
        return KeyEvent::VK_PRINTSCREEN;
    case SDLK_COMMA:
        return KeyEvent::VK_COMMA;
    case SDLK_MINUS:
        return KeyEvent::VK_MINUS;
    case SDLK_PERIOD:
        return KeyEvent::VK_PERIOD;
    case SDLK_SLASH:
        return KeyEvent::VK_SLASH;
    case SDLK_SEMICOLON:
        return KeyEvent::VK_SEMICOLON;
    case SDLK_EQUALS:
        return KeyEvent::VK_EQUALS;
    case SDLK_PLUS:
        return KeyEvent::VK_PLUS;
    case SDLK_LEFTBRACKET:
        return KeyEvent::VK_OPEN_BRACKET;
    case SDLK_BACKSLASH:
        return KeyEvent::VK_BACK_SLASH;
    case SDLK_RIGHTBRACKET:
        return KeyEvent::VK_CLOSE_BRACKET;
    case SDLK_BACKQUOTE:
        return KeyEvent::VK_BACK_QUOTE;
    case SDLK_QUOTE:
        return KeyEvent::VK_QUOTE;
    case SDLK_KP_MULTIPLY:
        return KeyEvent::VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return KeyEvent::VK_ADD;
    case SDLK_KP_MINUS:
        return KeyEvent::VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return KeyEvent::VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return KeyEvent::VK_DIVIDE;
    default:
        return KeyEvent::VK_UNDEFINED;
    }
}

int Window::modifiers(int mod, std::uint32_t buttons) {
    int out = 0;
    // The KMOD masks cover the left and the right key, so either one sets the bit. Lock keys and
    // extra mouse buttons have no bit here and are dropped. Ctrl with the right button held gives
    // CTRL_DOWN_MASK | BUTTON3_DOWN_MASK.
    if (mod & KMOD_SHIFT) {
        out |= InputEvent::SHIFT_DOWN_MASK;
    }
    if (mod & KMOD_CTRL) {
        out |= InputEvent::CTRL_DOWN_MASK;
    }
    if (mod & KMOD_ALT) {
        out |= InputEvent::ALT_DOWN_MASK;
    }
    if (mod & KMOD_GUI) {
        out |= InputEvent::META_DOWN_MASK;
    }
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) {
        out |= InputEvent::BUTTON1_DOWN_MASK;
    }
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) {
        out |= InputEvent::BUTTON2_DOWN_MASK;
    }
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) {
        out |= InputEvent::BUTTON3_DOWN_MASK;
    }
    return out;
}

void Window::translate(const SDL_Event& e, WindowListener& listener) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        translateKey(e, listener);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        translateMouse(e, listener);
        break;
    case SDL_WINDOWEVENT:
        translateWindow(e, listener);
        break;
    // A request to quit reaches the listener as the same event as the window's close button. SDL
    // by default also queues a quit when the last window is asked to close, so one close can be
    // reported twice.
    case SDL_QUIT: {
        WindowEvent closing(WindowEvent::WINDOW_CLOSING, Clock::millis());
        listener.windowEvent(closing);
        break;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        translateDrop(e, listener);
        break;
    default:
        break;
    }
}

// SDL reports a drop of several files one file at a time between a begin and a complete
// event; the listener gets them together, so that it can tell one file from many. A file that
// comes without a begin (an older SDL) is a drop of its own. Dropped text is no file.
void Window::translateDrop(const SDL_Event& e, WindowListener& listener) {
    switch (e.type) {
    case SDL_DROPBEGIN:
        dropping_ = true;
        // Drops names left over from a drop that never completed.
        dropped_.clear();
        return;
    case SDL_DROPFILE:
        if (e.drop.file) {
            dropped_.emplace_back(e.drop.file);
            // In SDL2 the receiver of a drop event owns the string, so it is freed once copied.
            SDL_free(e.drop.file);
        }
        // Inside a begin/complete pair the name only waits in dropped_; otherwise control goes on
        // to deliver it at once.
        if (dropping_) {
            return;
        }
        break;
    case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        return;
    case SDL_DROPCOMPLETE:
        dropping_ = false;
        break;
    default:
        return;
    }
    std::vector<std::string> files;
    // Empties dropped_ before the listener runs, so the next drop starts clean. A drop of text
    // alone leaves the list empty and makes no call.
    files.swap(dropped_);
    if (!files.empty()) {
        listener.filesDropped(files);
    }
}

// A printable key normally gives two SDL events: the key itself becomes KEY_PRESSED, and the text
// input that follows becomes KEY_TYPED. Keys that type a control character get no text event, so
// their KEY_TYPED is made here.
void Window::translateKey(const SDL_Event& e, WindowListener& listener) {
    std::int64_t now = Clock::millis();
    int mods = modifiers(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
    if (e.type == SDL_TEXTINPUT) {
        // One text event can carry several characters, for instance from an input method; each
        // becomes its own KEY_TYPED.
        for (char32_t c : decode(e.text.text)) {
            KeyEvent typed(KeyEvent::KEY_TYPED, now, mods, KeyEvent::VK_UNDEFINED, c);
            listener.keyEvent(typed);
        }
        return;
    }
    int sym = e.key.keysym.sym;
    // The key event carries the modifiers as they were when it happened, which may differ by now
    // from the current state used for text.
    mods = modifiers(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
    int code = virtualKeyCode(sym);
    // Keys that type a control character; text input does not report them.
    char32_t control = KeyEvent::CHAR_UNDEFINED;
    switch (code) {
    case KeyEvent::VK_ENTER:
        control = U'\n';
        break;
    case KeyEvent::VK_BACK_SPACE:
        control = U'\b';
        break;
    case KeyEvent::VK_TAB:
        control = U'\t';
        break;
    case KeyEvent::VK_ESCAPE:
        control = 27;
        break;
    case KeyEvent::VK_DELETE:
        control = 127;
        break;
    default:
        break;
    }
    char32_t ch = control;
    // Only symbols in printable ASCII give a character, and Shift is applied to letters alone:
    // Shift with a gives 97 - 97 + 65, which is 'A', while Shift with 1 stays '1' here. The text
    // event carries the character the layout really produced.
    if (ch == KeyEvent::CHAR_UNDEFINED && sym >= 32 && sym < 127) {
        ch = char32_t(sym);
        if (sym >= 'a' && sym <= 'z' && (mods & InputEvent::SHIFT_DOWN_MASK)) {
            ch = char32_t(sym - 'a' + 'A');
        }
    }
    int id = e.type == SDL_KEYDOWN ? KeyEvent::KEY_PRESSED : KeyEvent::KEY_RELEASED;
    KeyEvent key(id, now, mods, code, ch, keyLocation(sym));
    listener.keyEvent(key);
    // Sent after KEY_PRESSED and not on release. SDL repeats the key-down while a key is held, so
    // both are repeated too.
    if (id == KeyEvent::KEY_PRESSED && control != KeyEvent::CHAR_UNDEFINED) {
        KeyEvent typed(KeyEvent::KEY_TYPED, now, mods, KeyEvent::VK_UNDEFINED, control);
        listener.keyEvent(typed);
    }
}

void Window::translateMouse(const SDL_Event& e, WindowListener& listener) {
    std::int64_t now = Clock::millis();
    // This is the state at the time of handling, not of the event; several events may have been
    // queued since. The cases below correct it or use the event's own state.
    std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    int keymod = SDL_GetModState();
    auto button = [](std::uint8_t b) {
        switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseEvent::BUTTON1;
        case SDL_BUTTON_MIDDLE:
            return MouseEvent::BUTTON2;
        case SDL_BUTTON_RIGHT:
            return MouseEvent::BUTTON3;
        default:
            // Extra buttons are still reported as pressed and released, but without a button
            // number.
            return MouseEvent::NOBUTTON;
        }
    };
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        lastX_ = e.motion.x;
        lastY_ = e.motion.y;
        std::uint32_t held = e.motion.state;
        // The first real change of position rules out a click for good: a press at (10, 10), a
        // move to (11, 10) and back, then a release gives no MOUSE_CLICKED. Motion events that
        // repeat the same position do not count.
        if (pressStill_ && (lastX_ != pressX_ || lastY_ != pressY_)) {
            pressStill_ = false;
        }
        int id = held != 0 ? MouseEvent::MOUSE_DRAGGED : MouseEvent::MOUSE_MOVED;
        MouseEvent m(id, now, modifiers(keymod, held), lastX_, lastY_, 0, false,
                     MouseEvent::NOBUTTON);
        listener.mouseEvent(m);
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        lastX_ = e.button.x;
        lastY_ = e.button.y;
        int b = button(e.button.button);
        pressStill_ = true;
        pressX_ = lastX_;
        pressY_ = lastY_;
        MouseEvent m(MouseEvent::MOUSE_PRESSED, now,
                     modifiers(keymod, buttons | SDL_BUTTON(e.button.button)), lastX_, lastY_,
                     e.button.clicks, b == MouseEvent::BUTTON3, b);
        listener.mouseEvent(m);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        lastX_ = e.button.x;
        lastY_ = e.button.y;
        int b = button(e.button.button);
        int mods = modifiers(keymod, buttons & ~SDL_BUTTON(e.button.button));
        MouseEvent m(MouseEvent::MOUSE_RELEASED, now, mods, lastX_, lastY_, e.button.clicks, false,
                     b);
        listener.mouseEvent(m);
        // A press and release without a move in between is a click.
        if (pressStill_ && lastX_ == pressX_ && lastY_ == pressY_) {
            MouseEvent click(MouseEvent::MOUSE_CLICKED, now, mods, lastX_, lastY_, e.button.clicks,
                             false, b);
            listener.mouseEvent(click);
        }
        pressStill_ = false;
        break;
    }
    case SDL_MOUSEWHEEL: {
        int steps = e.wheel.y;
        // With a flipped direction SDL reports the opposite sign, so it is turned back first. A y
        // of 1 gives rotation -1 normally and 1 when flipped.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            steps = -steps;
        }
        // Purely horizontal scrolling has no y part and is not reported.
        if (steps == 0) {
            break;
        }
        // Away from the user (SDL's positive y) is a negative rotation.
        MouseEvent m(MouseEvent::MOUSE_WHEEL, now, modifiers(keymod, buttons), lastX_, lastY_, 0,
                     false, MouseEvent::NOBUTTON, -steps);
        listener.mouseEvent(m);
        break;
    }
    default:
        break;
    }
}

void Window::translateWindow(const SDL_Event& e, WindowListener& listener) {
    std::int64_t now = Clock::millis();
    auto window = [&](int id) {
        WindowEvent w(id, now);
        listener.windowEvent(w);
    };
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // The game draws a frame only when its picture changed, so what the window system lost
        // (the window was covered or restored) is shown again from the last frame.
        if (window_ && e.window.windowID == SDL_GetWindowID(window_)) {
            presentAgain();
        }
        break;
    case SDL_WINDOWEVENT_SHOWN:
        // SDL reports every showing, but the listener hears WINDOW_OPENED only for the first.
        if (!openedSent_) {
            openedSent_ = true;
            window(WindowEvent::WINDOW_OPENED);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        window(WindowEvent::WINDOW_CLOSING);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window(WindowEvent::WINDOW_ICONIFIED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window(WindowEvent::WINDOW_DEICONIFIED);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        // The window event comes before the focus event, both when focus is gained and when it is
        // lost.
        window(WindowEvent::WINDOW_ACTIVATED);
        FocusEvent f(FocusEvent::FOCUS_GAINED, now);
        listener.focusEvent(f);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        window(WindowEvent::WINDOW_DEACTIVATED);
        FocusEvent f(FocusEvent::FOCUS_LOST, now);
        listener.focusEvent(f);
        break;
    }
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: {
        int x = lastX_, y = lastY_;
        // Enter and leave events carry no position, so the current one is asked for; lastX_ and
        // lastY_ stay as they were.
        SDL_GetMouseState(&x, &y);
        int id = e.window.event == SDL_WINDOWEVENT_ENTER ? MouseEvent::MOUSE_ENTERED
                                                         : MouseEvent::MOUSE_EXITED;
        MouseEvent m(id, now, modifiers(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)), x,
                     y, 0, false, MouseEvent::NOBUTTON);
        listener.mouseEvent(m);
        break;
    }
    default:
        break;
    }
}

} // namespace quarn
