/*
 * Drives a Sequencer through a real SDL window and checks both directions: pixels that come out
 * and mouse events that reach a node. The tree and the handlers are set up before start(), then
 * the main thread loops, feeding window events in through Bridge and presenting the frames it
 * takes out. A dispatcher thread edits the label and the focus at the same time, holding the
 * static scene lock that the threads share. Both threads are ended before the pixels and the
 * recorded events are read.
 */
#include "gfx/Sequencer.h"

#include "GfxTestSupport.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace quarn {
namespace {

// Hands the window's input to the surface, as the application does.
struct Bridge : WindowListener {
    explicit Bridge(Sequencer& s) : surface(s) {}
    void keyEvent(KeyEvent& e) override { surface.dispatchKeyEvent(e); }
    void mouseEvent(MouseEvent& e) override { surface.dispatchMouseEvent(e); }
    void focusEvent(FocusEvent& e) override { surface.dispatchFocusEvent(e); }
    // Held by reference, so the surface must outlive the bridge; the test declares it earlier.
    Sequencer& surface;
};

// Sends a left button event through SDL's own queue, so it takes the path of real input:
// pollEvents, Bridge, surface. SDL copies the event on push, so a local is enough, and the memset
// leaves the fields not set here at zero.
void pushButton(std::uint32_t type, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

// Opens the real window (an X11 one under xvfb-run), runs the render thread for a few frames
// while input arrives on the main thread and a third thread changes the tree, and reads a
// frame back from the window.
TEST(SequencerWindowTest, RealWindowShowsTheTreeWhileInputAndUpdatesRace) {
    Window window;
    if (!window.open("Quarnhall test", Window::CENTERED, Window::CENTERED, 960, 600,
                     Window::Mode::Framed)) {
        GTEST_SKIP() << "no display";
    }
    Sequencer surface(window.getWidth(), window.getHeight());
    auto root = std::make_shared<LayerAnimation>(0, 0, 960, 600, "root");
    root->setVisible(true);
    surface.setRoot(root);
    surface.setFillColor(Color(0, 0, 96));

    std::vector<std::string> log;
    // Covers x 100 to 179 and y 100 to 139, which holds both the click at (120, 110) and the pixel
    // read at (140, 120).
    auto button = test::makeNode("button", nullptr, 100, 100, 80, 40);
    button->setFocusable(true);
    button->onUpdate = [](Graphics& g) {
        g.setColor(Color(0, 200, 0));
        g.fillRect(0, 0, 80, 40);
    };
    root->addChild(button);
    auto label = std::make_shared<LabelAnimation>(300, 300, 300, 30);
    label->setText("$1Frame");
    label->setVisible(true);
    root->addChild(label);
    auto mover = test::makeNode("mover", nullptr, 0, 500, 20, 20);
    root->addChild(mover);
    LocationMutator slide(mover.get(), nullptr);
    slide.addKeyFrame(LocationKeyFrame(200, 0, 500, 900, 500));

    // Both handlers capture the window by reference. It is declared before the surface and
    // therefore destroyed after it.
    surface.setFrameReadyHandler([&window] { window.wake(); });
    surface.setSystemCursorHandler([&window](bool blank) { window.setSystemCursorBlank(blank); });
    surface.setDefaultCursor(std::make_shared<MouseCursor>(test::solid(8, 8, 0xFFFFFFFF), 0, 0));
    surface.setSleepTime(5);
    {
        std::lock_guard<std::recursive_mutex> lock(Sequencer::sceneLock());
        slide.start(-1);
    }
    window.show();
    surface.start();

    // The "dispatcher": changes the tree under the scene lock while frames are drawn.
    std::atomic<bool> stop{false};
    std::thread dispatcher([&] {
        int n = 0;
        while (!stop) {
            {
                std::lock_guard<std::recursive_mutex> lock(Sequencer::sceneLock());
                // The first pass writes "0" and leaves n at 1, which focuses the button; the
                // second writes "1" and clears the focus, and so on in turn.
                label->setText("$1Frame " + std::to_string(n++ % 10));
                surface.requestFocus(n % 2 ? button : nullptr);
            }
            // Sleeps outside the lock's scope so that other threads can take the lock in between.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });

    Bridge bridge(surface);
    int shown = 0;
    // Bounds the loop: if frames stop coming, the count check fails instead of the test hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shown < 40 && std::chrono::steady_clock::now() < deadline) {
        // The count stays at 10 until another frame is taken, so the click may be pushed more than
        // once. The checks at the end ask for at least one press and one release.
        if (shown == 10) {
            pushButton(SDL_MOUSEBUTTONDOWN, 120, 110);
            pushButton(SDL_MOUSEBUTTONUP, 120, 110);
        }
        window.pollEvents(bridge, 50);
        if (auto frame = surface.takeFrame()) {
            window.present(*frame);
            ++shown;
        }
    }
    // The flag must be set before the join, or the dispatcher would loop on. After both joins the
    // button's events can be read without the lock.
    stop = true;
    dispatcher.join();
    surface.stopAndJoin();
    EXPECT_EQ(shown, 40);

    auto pixels = window.readPixels();
    ASSERT_TRUE(pixels);
    // The mask drops alpha. Blue 96 of the fill colour is 0x60, and green 200 of the button is
    // 0xC8.
    EXPECT_EQ(pixels->getRGB(5, 5) & 0xFFFFFF, 0x000060u);
    EXPECT_EQ(pixels->getRGB(140, 120) & 0xFFFFFF, 0x00C800u);
    // Where glyph pixels fall depends on the font, so one pixel of the exact colour anywhere in
    // this part of the label is enough.
    bool red = false;
    for (int x = 300; x < 400 && !red; ++x) {
        for (int y = 300; y < 330 && !red; ++y) {
            red = (pixels->getRGB(x, y) & 0xFFFFFF) == 0xFF3F3Fu;
        }
    }
    EXPECT_TRUE(red);
    bool pressed = false, released = false;
    for (const auto& m : button->mouse) {
        // Nodes get coordinates relative to themselves: 120 - 100 = 20 and 110 - 100 = 10.
        pressed = pressed || (m.id == MouseEvent::MOUSE_PRESSED && m.x == 20 && m.y == 10);
        released = released || m.id == MouseEvent::MOUSE_RELEASED;
    }
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(released);
    window.close();
}

} // namespace
} // namespace quarn
