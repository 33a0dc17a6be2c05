#pragma once

#include "gfx/Animation.h"
#include "gfx/MouseCursor.h"
#include "gfx/MouseCursorEvent.h"
#include "gfx/MouseCursorListener.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The one drawing surface of the game window. Its render thread (run) redraws the whole scene
// graph into a back image, ticking the running mutators of every node it reaches, draws the
// software cursor on top and hands the finished frame to the main thread (takeFrame), which
// shows it. A frame is drawn only when something on screen may have changed: the scene was
// marked changed (Animation::getSceneRevision) since the last frame, or a node that would be
// drawn runs a mutator or changes by itself (Animation::changesByItself). A game waiting for a
// key thus costs a cheap check per pause instead of a frame. The main thread feeds it every key,
// focus, mouse, motion and wheel event (dispatch*), which it routes: keys to the focus owner, mouse
// events to the topmost node under the pointer. While a button is held it repeats MOUSE_TICKED
// events at an interval.
//
// The scene graph is shared between the render thread, the main thread and the event
// dispatcher, so all three hold sceneLock() (recursive) for one unit of work: one frame's tick
// and draw, one input event, one delivered event. Nobody holds it while sleeping or waiting.
class Sequencer {
public:
    static constexpr int MOUSE_TICKED = 508;
    static constexpr int MINIMUM_MOUSE_TICK_DELAY = 50;
    static constexpr int DEFAULT_MOUSE_TICK_DELAY = 333;

    // The lock of the scene graph and of the game state shared with it.
    static std::recursive_mutex& sceneLock();
    // The blank 1 by 1 cursor "Blank Cursor" that stands for the hidden system pointer.
    static const std::shared_ptr<MouseCursor>& CURSOR();

    // A surface of the window's inner size. The first surface constructed becomes
    // Animation::gfx.
    Sequencer(int width, int height);
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Raises the loop flag and starts the render thread on run(); does nothing while a thread
    // of an earlier start has not been joined.
    void start();
    // The render loop: frames while the loop flag is up, until setRunning(false) or a frame
    // fails (logged at level 3). It takes sceneLock() only while the flag is up, so a stop is
    // honoured however soon after start() it comes.
    void run();
    bool isRunning() const { return running_; }
    void setRunning(bool running) { running_ = running; }
    // Ends the loop and waits for the render thread; the caller may hold sceneLock().
    void stopAndJoin();

    // One frame: the move-to-top queue, the held-button repeat, the tick and draw of the tree,
    // the readout and the cursor, then the hand-over to takeFrame, whether or not anything
    // changed. Tests may call it directly instead of running the thread. Failures of node code
    // propagate.
    void drawFrame();
    // What run() does once per pause: the move-to-top queue and the held-button repeat, then
    // the rest of a frame only when something changed (frameWanted). True when it drew.
    bool drawFrameIfChanged();
    // Whether the next frame would differ from the last one drawn: none was drawn yet, the scene
    // was marked changed since, or a visible node runs a mutator or changes by itself.
    bool frameWanted() const;
    // The number of frames drawn since the last setSleepTime (or the start of the loop).
    std::int64_t getFramesDrawn() const { return framesDrawn_; }
    // The newest frame when one was finished since the last call, else none (main thread).
    std::shared_ptr<Image> takeFrame();
    // Called on the render thread after each frame was handed over (the window wakes its
    // event loop with it).
    void setFrameReadyHandler(std::function<void()> handler);
    // Called when the default cursor switches the system pointer between blank (true) and the
    // ordinary arrow (false).
    void setSystemCursorHandler(std::function<void(bool blank)> handler);
    bool isSystemCursorBlank() const { return systemCursorBlank_; }

    const std::shared_ptr<Animation>& getRoot() const { return root_; }
    void setRoot(std::shared_ptr<Animation> root);
    std::optional<Color> getFillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color);
    int getSleepTime() const { return sleepTime_; }
    // Also restarts the frame-rate measurement.
    void setSleepTime(int milliseconds);
    bool isFpsShown() const { return fpsShown_; }
    void setFpsShown(bool shown);
    // The frames per second the readout shows now: frames drawn, so a scene at rest reads low.
    int getFramesPerSecond() const;

    const std::shared_ptr<MouseCursor>& getMouseCursor() const { return mouseCursor_; }
    void setMouseCursor(const std::shared_ptr<MouseCursor>& cursor);
    const std::shared_ptr<MouseCursor>& getDefaultCursor() const { return defaultCursor_; }
    void setDefaultCursor(std::shared_ptr<MouseCursor> cursor);
    int getMouseTickDelay() const { return mouseTickDelay_; }
    // Below MINIMUM_MOUSE_TICK_DELAY stores the minimum.
    void setMouseTickDelay(int milliseconds);

    const std::shared_ptr<Animation>& getFocusOwner() const { return focusOwner_; }
    const std::shared_ptr<Animation>& getMouseOver() const { return mouseOver_; }
    void requestFocus(const std::shared_ptr<Animation>& node);
    void forwardFocusTo(const std::shared_ptr<Animation>& node) { focusForward_ = node; }
    // Queues a node with a parent to become the last of its siblings at the next frame.
    void moveTopMost(const std::shared_ptr<Animation>& node);

    void addMouseCursorListener(MouseCursorListener* listener);
    void removeMouseCursorListener(MouseCursorListener* listener);
    void processAnimationEvent(MouseCursorEvent& event);

    // The window's callbacks, on the main thread; each takes sceneLock() for its delivery.
    void dispatchKeyEvent(KeyEvent& event);
    void dispatchMouseEvent(MouseEvent& event);
    // The surface gained or lost the window's keyboard focus.
    void dispatchFocusEvent(FocusEvent& event);

    // The topmost visible, focusable or clickable node whose bounds (ends included, ancestors'
    // scale and rotation ignored) hold the point; none without one.
    std::shared_ptr<Animation> hitTest(int x, int y) const;

    // "Sequencer list:" and one indented line per node of the tree, depth first.
    std::string toString() const;

private:
    // drawFrame's parts: the work of every pause (queue and repeat), the tick and draw (both
    // under sceneLock()) and the hand-over.
    std::int64_t prepareFrame();
    bool drawSceneIfChanged();
    void drawScene(std::int64_t now);
    void handOverFrame();
    bool sceneChangesByItself() const;
    void drawTree(Graphics& base, std::int64_t now);
    void repeatHeldButtons(std::int64_t now);
    void drawReadout(Graphics& g);
    void deliver(const std::shared_ptr<Animation>& node, MouseEvent& event);
    void updateCursorFor(const std::shared_ptr<Animation>& hit, const MouseEvent& event);
    void announceHover(const std::shared_ptr<Animation>& hit, const MouseEvent& delivered);
    void changeFocus(const std::shared_ptr<Animation>& node);
    bool readoutOutOfDate() const;

    const int width_;
    const int height_;
    Thread thread_;
    std::atomic<bool> running_{false};
    std::shared_ptr<Animation> root_;
    std::optional<Color> fillColor_;
    std::atomic<int> sleepTime_{0};
    std::int64_t startTime_ = 0;
    std::int64_t framesDrawn_ = 0;
    // The scene's revision when the last frame began; none before the first frame.
    std::optional<std::uint64_t> drawnRevision_;
    bool fpsShown_ = false;
    // The figure the readout showed in the last frame, and when that frame was drawn: a resting
    // scene is drawn again once a second while the figure it would show has changed.
    std::optional<int> shownFps_;
    std::int64_t shownFpsTime_ = 0;
    std::shared_ptr<MouseCursor> mouseCursor_;
    std::shared_ptr<MouseCursor> defaultCursor_;
    std::shared_ptr<Animation> mouseOver_;
    std::shared_ptr<Animation> focusOwner_;
    std::shared_ptr<Animation> focusForward_;
    std::mutex transformsMutex_;
    std::vector<std::shared_ptr<Animation>> transforms_;
    int mousePressX_ = 0;
    int mousePressY_ = 0;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    bool middlePressed_ = false;
    std::int64_t mouseUpdateTime_ = 0;
    int mouseTickDelay_ = DEFAULT_MOUSE_TICK_DELAY;
    std::vector<MouseCursorListener*> mouseCursorListeners_;
    bool systemCursorBlank_ = false;
    std::function<void(bool)> systemCursorHandler_;

    // Three images: the render thread draws into back_, the newest finished frame waits in
    // ready_, and the main thread shows front_.
    std::mutex frameMutex_;
    std::shared_ptr<Image> back_;
    std::shared_ptr<Image> ready_;
    std::shared_ptr<Image> front_;
    bool frameReady_ = false;
    std::function<void()> frameReadyHandler_;
};

} // namespace quarn
