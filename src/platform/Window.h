#pragma once

#include "platform/Image.h"
#include "platform/InputEvent.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace quarn {

// Receives what the window reports, on the thread that runs Window::pollEvents (the main
// thread). Every callback has an empty default.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void keyEvent(KeyEvent&) {}
    virtual void mouseEvent(MouseEvent&) {}
    // The window gained (FOCUS_GAINED) or lost (FOCUS_LOST) the keyboard focus.
    virtual void focusEvent(FocusEvent&) {}
    virtual void windowEvent(WindowEvent&) {}
    // The files of one drop onto the window, as full paths, all of them in one call.
    virtual void filesDropped(const std::vector<std::string>&) {}
};

// The game's one window over SDL2: framed, frameless or full screen, showing the frames the
// render thread hands over, and translating SDL's input into the engine's records (event ids,
// modifier bits and virtual key codes). SDL wants one thread for all of this: every operation
// except wake() runs on the thread that opened the window.
class Window {
public:
    enum class Mode { Framed, Frameless, FullScreen };

    static constexpr int MINIMUM_WIDTH = 960;
    static constexpr int MINIMUM_HEIGHT = 600;
    // Lets the window system place the window.
    static constexpr int CENTERED = INT_MIN;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, hidden, with an inner size of at least MINIMUM_WIDTH x MINIMUM_HEIGHT;
    // false (with a level-3 log line) when the display cannot be used.
    bool open(const std::string& title, int x, int y, int width, int height, Mode mode);
    // Opens a small frameless window of exactly that size, hidden and centred on the screen, for
    // a dialog beside the main window (no minimum size, no text input).
    bool openDialog(const std::string& title, int width, int height);
    // The size of the first display's desktop; false (with a line on the error output) when
    // there is no display to use. On success the video subsystem stays initialised for the
    // windows the caller opens next.
    static bool getScreenSize(int& width, int& height);
    // The part of the first display that windows may use (the desktop less its panels and
    // docks); false, leaving the values alone, when the display does not tell.
    static bool getUsableScreenSize(int& width, int& height);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    void show();
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    void setTitle(const std::string& title);
    // Asks the window system for the keyboard focus.
    void requestFocus();

    // Hands every pending event to the listener, first waiting up to timeoutMs for one.
    // Returns the number of events handled.
    int pollEvents(WindowListener& listener, int timeoutMs);
    // Wakes a pollEvents that is waiting; safe from any thread.
    void wake();
    // Shows the image 1:1 from the top-left corner.
    void present(const Image& frame);
    // The pixels of the last presented frame as the window's renderer holds them; none
    // before the first present.
    std::shared_ptr<Image> readPixels();

    // The system pointer: blank (the engine draws its own) or the ordinary arrow.
    void setSystemCursorBlank(bool blank);
    std::string getClipboardText() const;
    bool setClipboardText(const std::string& text);

    // The virtual key code of an SDL key symbol; VK_UNDEFINED for keys without one.
    static int virtualKeyCode(int sdlKeycode);
    // Where the key of an SDL key symbol sits: the keypad, the left or right modifier, else the
    // standard part of the keyboard (never unknown: the key is real).
    static int keyLocation(int sdlKeycode);
    // The engine's modifier bits for SDL key modifiers and mouse button state.
    static int modifiers(int sdlKeymod, std::uint32_t sdlButtons);

private:
    bool create(const std::string& title, int x, int y, std::uint32_t flags);
    void translate(const SDL_Event& event, WindowListener& listener);
    void translateKey(const SDL_Event& event, WindowListener& listener);
    void translateMouse(const SDL_Event& event, WindowListener& listener);
    void translateWindow(const SDL_Event& event, WindowListener& listener);
    void translateDrop(const SDL_Event& event, WindowListener& listener);
    // Shows the last presented frame again.
    void presentAgain();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool presented_ = false;
    bool textInput_ = false;
    bool openedSent_ = false;
    std::uint32_t wakeEvent_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    bool pressStill_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
    // The files of the drop under way, between SDL's begin and complete events.
    bool dropping_ = false;
    std::vector<std::string> dropped_;
};

} // namespace quarn
