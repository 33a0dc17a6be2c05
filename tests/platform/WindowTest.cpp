/*
 * Checks how SDL input is turned into the program's own key, mouse, window and drop events. The
 * static mappings are tested directly; for the rest a fixture opens a window, the tests push
 * hand-made SDL events into the queue, and drain() lets the window translate them for a Recorder,
 * whose lists are then compared. The SDL queue is shared by the whole process, so it is emptied
 * before each fixture test. Without a video driver the tests that need a window are skipped.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace quarn {
namespace {

TEST(WindowTest, KeySymbolsBecomeVirtualKeyCodes) {
    // Among them the zoom keys: a plus key of its own (on layouts that have one) and the keypad's.
    struct Case {
        int sym;
        int code;
    } cases[] = {
        {SDLK_RETURN, 10}, {SDLK_KP_ENTER, 10}, {SDLK_TAB, 9},       {SDLK_ESCAPE, 27},
        {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
        {SDLK_a, 65},      {SDLK_z, 90},        {SDLK_0, 48},        {SDLK_9, 57},
        {SDLK_KP_0, 96},   {SDLK_KP_1, 97},     {SDLK_KP_9, 105},    {SDLK_F1, 112},
        {SDLK_F4, 115},    {SDLK_PAGEUP, 33},   {SDLK_PAGEDOWN, 34}, {SDLK_END, 35},
        {SDLK_HOME, 36},   {SDLK_LSHIFT, 16},   {SDLK_RCTRL, 17},    {SDLK_LALT, 18},
        {SDLK_CLEAR, 12},  {SDLK_SPACE, 32},    {SDLK_BACKSPACE, 8}, {SDLK_DELETE, 127},
        {SDLK_MENU, 0},    {SDLK_KP_PLUS, 107}, {SDLK_PLUS, 521},    {SDLK_KP_MINUS, 109},
        {SDLK_MINUS, 45},
    };
    // Letters take their upper-case code, so SDLK_a (97) becomes 65. SDL numbers keypad 0 after
    // keypad 9, while the virtual codes start with 0 at 96, which is why both ends of that range
    // are in the table. A key without a counterpart gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Window::virtualKeyCode(c.sym), c.code) << SDL_GetKeyName(c.sym);
    }
    // Left and right variants of a modifier fold into one mask, and the mouse button state is
    // merged into the same value.
    EXPECT_EQ(Window::modifiers(KMOD_LSHIFT | KMOD_RCTRL, SDL_BUTTON(SDL_BUTTON_RIGHT)),
              InputEvent::SHIFT_DOWN_MASK | InputEvent::CTRL_DOWN_MASK |
                  InputEvent::BUTTON3_DOWN_MASK);
}

TEST(WindowTest, RealKeysCarryWhereTheySitOnTheKeyboard) {
    struct Case {
        int sym;
        int location;
    } cases[] = {
        {SDLK_ESCAPE, KeyEvent::KEY_LOCATION_STANDARD}, {SDLK_a, KeyEvent::KEY_LOCATION_STANDARD},
        {SDLK_KP_ENTER, KeyEvent::KEY_LOCATION_NUMPAD}, {SDLK_KP_0, KeyEvent::KEY_LOCATION_NUMPAD},
        {SDLK_LALT, KeyEvent::KEY_LOCATION_LEFT},       {SDLK_RCTRL, KeyEvent::KEY_LOCATION_RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window::keyLocation(c.sym), c.location) << SDL_GetKeyName(c.sym);
    }
    // An event made up in code has no location.
    KeyEvent made(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_ESCAPE, KeyEvent::CHAR_UNDEFINED);
    EXPECT_EQ(made.getKeyLocation(), KeyEvent::KEY_LOCATION_UNKNOWN);
}

// Copies the fields of each event into lists, in order of arrival. keys and locations grow
// together, so the same index in both means the same event.
struct Recorder : WindowListener {
    void keyEvent(KeyEvent& e) override {
        keys.push_back({e.getID(), e.getKeyCode(), e.getKeyChar(), e.getModifiers()});
        locations.push_back(e.getKeyLocation());
    }
    void mouseEvent(MouseEvent& e) override {
        mice.push_back(
            {e.getID(), e.getX(), e.getY(), e.getButton(), e.getWheelRotation(), e.getModifiers()});
    }
    void windowEvent(WindowEvent& e) override { windows.push_back(e.getID()); }
    void filesDropped(const std::vector<std::string>& f) override { drops.push_back(f); }
    struct Key {
        int id, code;
        char32_t ch;
        int mods;
        // Lets the tests compare a whole record, or a whole list of them, in one expectation.
        bool operator==(const Key&) const = default;
    };
    struct Mouse {
        int id, x, y, button, wheel, mods;
        bool operator==(const Mouse&) const = default;
    };
    std::vector<Key> keys;
    std::vector<int> locations;
    std::vector<Mouse> mice;
    std::vector<int> windows;
    // One inner list for each filesDropped call, so the grouping of files can be checked as well
    // as their names.
    std::vector<std::vector<std::string>> drops;
};

void push(SDL_Event e) {
    // SDL copies the event into its queue. A result of 0 would mean that an event filter dropped
    // it, so only 1 counts as success. The assertion leaves just this helper, not the calling
    // test.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event key(std::uint32_t type, SDL_Keycode sym, std::uint16_t mod) {
    SDL_Event e;
    // SDL_Event is a union; clearing all of it keeps fields that are not set here, such as the
    // window id and the repeat flag, at 0 instead of at stack garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event button(std::uint32_t type, std::uint8_t b, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    return e;
}

using Drops = std::vector<std::vector<std::string>>;

// A drop event as SDL makes it; the text is SDL's to free, as with a real drop.
SDL_Event dropEvent(std::uint32_t type, const char* text = nullptr) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.drop.file = text ? SDL_strdup(text) : nullptr;
    return e;
}

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window.open("test", Window::CENTERED, Window::CENTERED, 100, 100,
                         Window::Mode::Framed)) {
            // Skipping in SetUp keeps the test body from running with an unopened window.
            GTEST_SKIP() << "no video driver";
        }
        // Opening a window queues events of its own, which would otherwise mix with those the test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void drain() {
        while (window.pollEvents(recorder, 0) > 0) {
        }
    }
    Window window;
    Recorder recorder;
};

TEST_F(WindowEvents, KeysArriveAsPressedTypedAndReleasedRecords) {
    // The fixture asked for 100 x 100, so this shows that open raises a size below the minimum.
    EXPECT_EQ(window.getWidth(), Window::MINIMUM_WIDTH);
    EXPECT_EQ(window.getHeight(), Window::MINIMUM_HEIGHT);
    push(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    // One text event of three bytes holds two characters, A and the two-byte UTF-8 form of U+00E9,
    // and must give two typed records.
    std::strcpy(text.text.text, "A\xC3\xA9");
    push(text);
    push(key(SDL_KEYUP, SDLK_a, KMOD_LSHIFT));
    push(key(SDL_KEYDOWN, SDLK_RETURN, 0));
    push(key(SDL_KEYDOWN, SDLK_KP_7, 0));
    drain();
    using K = Recorder::Key;
    const int shift = InputEvent::SHIFT_DOWN_MASK;
    // Five SDL events give seven records: the press of A, two typed characters, its release,
    // Return pressed and typed, and the keypad press. SDL sends no text event for Return, so the
    // window has to add that typed record itself.
    ASSERT_EQ(recorder.keys.size(), 7u);
    // The key symbol is a lower-case a; the shift state turns the reported character into A.
    EXPECT_EQ(recorder.keys[0], (K{401, 65, U'A', shift}));
    EXPECT_EQ(recorder.keys[1].id, 400);
    EXPECT_EQ(recorder.keys[1].ch, U'A');
    EXPECT_EQ(recorder.keys[2].ch, U'\u00E9');
    EXPECT_EQ(recorder.keys[3], (K{402, 65, U'A', shift}));
    EXPECT_EQ(recorder.keys[4], (K{401, 10, U'\n', 0}));
    EXPECT_EQ(recorder.keys[5], (K{400, 0, U'\n', 0}));
    // Keypad 7 is 96 + 7. It adds no typed record here because no text event was pushed for it.
    EXPECT_EQ(recorder.keys[6].code, 103);
    // Real presses and releases say where the key is; typed records do not.
    const int standard = KeyEvent::KEY_LOCATION_STANDARD, none = KeyEvent::KEY_LOCATION_UNKNOWN;
    EXPECT_EQ(recorder.locations, (std::vector<int>{standard, none, none, standard, standard, none,
                                                    KeyEvent::KEY_LOCATION_NUMPAD}));
}

TEST_F(WindowEvents, MouseButtonsMotionAndWheelBecomeMouseRecords) {
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
    SDL_Event motion;
    std::memset(&motion, 0, sizeof motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 35;
    motion.motion.y = 45;
    motion.motion.state = SDL_BUTTON(SDL_BUTTON_RIGHT);
    push(motion);
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 35, 45));
    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    push(wheel);
    drain();
    using M = Recorder::Mouse;
    const int left = InputEvent::BUTTON1_DOWN_MASK, right = InputEvent::BUTTON3_DOWN_MASK;
    // A press carries the mask of its own button, a release no longer does. The left button goes
    // up where it went down and yields an extra click (500) after the release; the right one is
    // moved from 30, 40 to 35, 45 in between and yields none. Motion with a button held is a drag
    // (506). The wheel record takes the last pointer position, and its sign is turned round: SDL's
    // 1 becomes -1.
    std::vector<M> expected = {
        {501, 10, 20, 1, 0, left},  {502, 10, 20, 1, 0, 0},     {500, 10, 20, 1, 0, 0},
        {501, 30, 40, 3, 0, right}, {506, 35, 45, 0, 0, right}, {502, 35, 45, 3, 0, 0},
        {507, 35, 45, 0, -1, 0},
    };
    EXPECT_EQ(recorder.mice, expected);
}

TEST_F(WindowEvents, WindowCloseAndFileDropsAreReported) {
    SDL_Event close;
    std::memset(&close, 0, sizeof close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    // With no begin before it, a file counts as a complete drop and is handed on without waiting
    // for an end.
    push(dropEvent(SDL_DROPFILE, "/tmp/level.qhm"));
    drain();
    EXPECT_EQ(recorder.windows, (std::vector<int>{WindowEvent::WINDOW_CLOSING}));
    EXPECT_EQ(recorder.drops, (Drops{{"/tmp/level.qhm"}})) << "a file without a begin";
}

// SDL hands over a drop one file at a time; the listener hears of the whole drop at once.
TEST_F(WindowEvents, TheFilesOfOneDropArriveTogether) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Drops drops;
    };
    // Copying an SDL_Event copies only the pointer to its text, so each of these events may be
    // pushed just once.
    const Case cases[] = {
        {"one file",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPFILE, "/tmp/a.qhm"),
          dropEvent(SDL_DROPCOMPLETE)},
         {{"/tmp/a.qhm"}}},
        {"two files",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPFILE, "/tmp/a.qhm"),
          dropEvent(SDL_DROPFILE, "/tmp/b.qhm"), dropEvent(SDL_DROPCOMPLETE)},
         {{"/tmp/a.qhm", "/tmp/b.qhm"}}},
        {"two drops, one after the other",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPFILE, "/tmp/a.qhm"),
          dropEvent(SDL_DROPCOMPLETE), dropEvent(SDL_DROPBEGIN),
          dropEvent(SDL_DROPFILE, "/tmp/b.qhm"), dropEvent(SDL_DROPFILE, "/tmp/c.qhm"),
          dropEvent(SDL_DROPCOMPLETE)},
         {{"/tmp/a.qhm"}, {"/tmp/b.qhm", "/tmp/c.qhm"}}},
        {"text is no file",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPTEXT, "some words"),
          dropEvent(SDL_DROPCOMPLETE)},
         {}},
        {"text beside a file",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPTEXT, "some words"),
          dropEvent(SDL_DROPFILE, "/tmp/a.qhm"), dropEvent(SDL_DROPCOMPLETE)},
         {{"/tmp/a.qhm"}}},
        {"a drop that never completes is not handed on",
         {dropEvent(SDL_DROPBEGIN), dropEvent(SDL_DROPFILE, "/tmp/a.qhm")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is emptied for each case, but the window keeps its own state. The
        // unfinished drop therefore has to stay last, or its leftover file would be waiting when
        // another case starts.
        recorder.drops.clear();
        for (const SDL_Event& e : c.events) {
            push(e);
        }
        drain();
        EXPECT_EQ(recorder.drops, c.drops);
    }
    // The unfinished drop of the last case is forgotten by the next begin.
    recorder.drops.clear();
    push(dropEvent(SDL_DROPBEGIN));
    push(dropEvent(SDL_DROPFILE, "/tmp/d.qhm"));
    push(dropEvent(SDL_DROPCOMPLETE));
    drain();
    EXPECT_EQ(recorder.drops, (Drops{{"/tmp/d.qhm"}}));
}

TEST_F(WindowEvents, PresentedFrameCanBeReadBack) {
    // Before the first present there is no picture to read back.
    EXPECT_FALSE(window.readPixels());
    // The frame has the window's size, so its pixels and those read back share coordinates.
    auto frame = Image::create(window.getWidth(), window.getHeight());
    for (int y = 0; y < frame->getHeight(); ++y) {
        for (int x = 0; x < frame->getWidth(); ++x) {
            // The first 100 columns are red and the rest blue, which would also reveal swapped
            // colour channels.
            frame->setRGB(x, y, x < 100 ? 0xFFFF0000 : 0xFF0000FF);
        }
    }
    window.present(*frame);
    auto back = window.readPixels();
    ASSERT_TRUE(back);
    // Setting the alpha bits makes the comparison depend on colour alone, whatever alpha the
    // read-back gives.
    EXPECT_EQ(back->getRGB(5, 5) | 0xFF000000u, 0xFFFF0000u);
    // This point lies inside the window only because the minimum size applies; the 100 x 100 asked
    // for would not reach it.
    EXPECT_EQ(back->getRGB(500, 300) | 0xFF000000u, 0xFF0000FFu);
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// A start-up dialog beside the main window: its own small size, and closing it leaves the main
// window's text input (one switch for the whole program) on.
TEST(WindowDialogTest, DialogKeepsItsSizeAndLeavesTextInputToTheMainWindow) {
    Window main;
    if (!main.open("main", Window::CENTERED, Window::CENTERED, 960, 600, Window::Mode::Framed)) {
        GTEST_SKIP() << "no video driver";
    }
    Window dialog;
    // A dialog is exempt from the minimum size that open enforces, so the exact 480 x 300 must
    // come back.
    ASSERT_TRUE(dialog.openDialog("dialog", 480, 300));
    EXPECT_EQ(dialog.getWidth(), 480);
    EXPECT_EQ(dialog.getHeight(), 300);
    // The main window is still open here, so the next check sees whether closing the dialog
    // switched its text input off.
    dialog.close();
    EXPECT_TRUE(SDL_IsTextInputActive());
    main.close();
}

} // namespace
} // namespace quarn
