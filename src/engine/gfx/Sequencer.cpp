/*
 * Draws a tree of nodes frame by frame and feeds it mouse, key and focus events. Under the
 * recursive scene lock, prepareFrame applies queued reordering and repeats held buttons, then
 * drawScene ticks the mutators and paints into the back image; the render loop skips the painting
 * when frameWanted finds nothing new. Finished images rotate through three buffers under a
 * separate mutex: handOverFrame swaps back with ready, takeFrame swaps ready with front. Event
 * dispatch takes the same scene lock, so handlers do not run in the middle of a frame drawn by
 * another thread.
 */
#include "gfx/Sequencer.h"

#include "gfx/ImageManager.h"
#include "gfx/Mutator.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "util/Debugger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

const std::shared_ptr<Font>& readoutFont() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(Font::SANS_SERIF, 0, 12);
    return font;
}

} // namespace

// A local static is built at first use, whatever order the source files are initialised in. The
// mutex is recursive because handlers called under it may call methods here that lock it again.
std::recursive_mutex& Sequencer::sceneLock() {
    static std::recursive_mutex lock;
    return lock;
}

// One shared cursor with a transparent 1x1 picture. A node offering it shows no visible cursor,
// whereas a node offering null gets the default cursor.
const std::shared_ptr<MouseCursor>& Sequencer::CURSOR() {
    static const std::shared_ptr<MouseCursor> blank =
        std::make_shared<MouseCursor>(ImageManager::createImage(1, 1), 0, 0);
    return blank;
}

Sequencer::Sequencer(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    CURSOR();
    back_ = Image::create(width_, height_);
    ready_ = Image::create(width_, height_);
    front_ = Image::create(width_, height_);
    // The first sequencer becomes the shared one; a later one does not displace it, and the
    // destructor clears the pointer only if it is its own.
    if (!Animation::gfx) {
        Animation::gfx = this;
    }
}

Sequencer::~Sequencer() {
    stopAndJoin();
    if (Animation::gfx == this) {
        Animation::gfx = nullptr;
    }
}

// ---- the render loop ----

void Sequencer::start() {
    if (thread_.joinable()) {
        return; // one loop at a time
    }
    // Raised here rather than by the thread, so that a stop asked for at once is not undone.
    running_ = true;
    thread_.start([this] { run(); }, "render");
}

void Sequencer::stopAndJoin() {
    // Lowered before the interrupt, so that the loop finds it false once it wakes from its pause.
    running_ = false;
    // When called on the render thread itself, a join would wait for its own end; the loop then
    // just leaves at its next check.
    if (thread_.joinable() && !thread_.isCurrent()) {
        thread_.interrupt();
        thread_.join();
    }
}

void Sequencer::run() {
    // The scene lock is only tried while the loop is wanted: whoever stops the loop may hold it
    // while waiting for this thread to end.
    std::unique_lock<std::recursive_mutex> scene(sceneLock(), std::defer_lock);
    if (!running_ || !Thread::lockWhile(scene, running_)) {
        return;
    }
    startTime_ = Clock::millis();
    framesDrawn_ = 0;
    // A loop starts with a frame, whatever was drawn before: its window was just shown.
    drawnRevision_.reset();
    scene.unlock();
    while (running_) {
        if (!Thread::lockWhile(scene, running_)) {
            break;
        }
        try {
            // The lock covers only preparing and drawing. It is released before the hand-over, so
            // the frame handler does not run under the loop's hold on the scene.
            const bool drawn = drawSceneIfChanged();
            scene.unlock();
            if (drawn) {
                handOverFrame();
            }
        } catch (const std::exception& e) {
            // Leaving the function releases the scene lock through unique_lock's destructor if the
            // failure came while it was held.
            Debugger::println("Sequencer.run: a frame failed, the render loop stops", 3);
            Debugger::printStackTrace(e, 3);
            running_ = false;
            break;
        } catch (...) {
            Debugger::println("Sequencer.run: a frame failed with an unknown error, the render "
                              "loop stops",
                              3);
            running_ = false;
            break;
        }
        // The pause comes after the lock is released, which is when input and other threads can
        // change the scene.
        int pause = sleepTime_;
        if (pause > 0) {
            Thread::sleep(pause);
        } else {
            Thread::yield();
        }
    }
}

// Draws on the caller's thread without asking whether anything changed.
void Sequencer::drawFrame() {
    {
        Lock lock(sceneLock());
        drawScene(prepareFrame());
    }
    handOverFrame();
}

bool Sequencer::drawFrameIfChanged() {
    bool drawn = false;
    {
        Lock lock(sceneLock());
        drawn = drawSceneIfChanged();
    }
    if (drawn) {
        handOverFrame();
    }
    return drawn;
}

bool Sequencer::drawSceneIfChanged() {
    // Has to come before frameWanted: a held button's tick marks the scene changed, and that must
    // count for this frame.
    const std::int64_t now = prepareFrame();
    if (!frameWanted()) {
        return false;
    }
    drawScene(now);
    return true;
}

bool Sequencer::frameWanted() const {
    Lock lock(sceneLock());
    // An empty drawnRevision_ counts as changed, so the first frame of a loop is always drawn.
    return !drawnRevision_ || *drawnRevision_ != Animation::getSceneRevision() ||
           readoutOutOfDate() || sceneChangesByItself();
}

// The nodes the draw walk would reach: does one of them run a mutator, or would one that is
// drawn change by itself?
bool Sequencer::sceneChangesByItself() const {
    // An invisible root hides its whole tree, as in drawTree.
    if (!root_ || !root_->isVisible()) {
        return false;
    }
    const auto changing = [](const Animation& node) {
        // A running mutator counts even on a node without size, because drawTree ticks it there
        // too; changesByItself matters only for a node that would be painted.
        for (int i = 0; i < node.getMutators(); ++i) {
            const Mutator* m = node.getMutator(i);
            if (m && m->isRunning()) {
                return true;
            }
        }
        return node.getWidth() > 0 && node.getHeight() > 0 && node.changesByItself();
    };
    if (changing(*root_)) {
        return true;
    }
    // One entry per open tree level, in place of recursion; next is the index of the child to
    // visit next.
    struct Level {
        const Animation* parent;
        std::size_t next;
    };
    std::vector<Level> stack{{root_.get(), 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        const auto& children = level.parent->children();
        if (level.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        const Animation& node = *children[level.next++];
        if (!node.isVisible()) {
            continue;
        }
        if (changing(node)) {
            return true;
        }
        if (node.countChildren() > 0) {
            // The push may move the stack's storage, so level must not be used after it.
            stack.push_back({&node, 0});
        }
    }
    return false;
}

std::int64_t Sequencer::prepareFrame() {
    std::vector<std::shared_ptr<Animation>> queued;
    {
        std::lock_guard<std::mutex> guard(transformsMutex_);
        // Swapped out so that the mutex is not held while the tree is changed; nodes queued from
        // now on wait for the next frame.
        queued.swap(transforms_);
    }
    for (const auto& node : queued) {
        // Siblings are drawn in list order, later ones over earlier ones, so the node is taken out
        // and added anew. One that has lost its parent since being queued is skipped.
        if (auto parent = node->getParent()) {
            parent->removeChild(node);
            parent->addChild(node);
        }
    }
    std::int64_t now = Clock::millis();
    repeatHeldButtons(now);
    return now;
}

void Sequencer::drawScene(std::int64_t now) {
    // Whatever is marked from here on, by the tick and draw included, is for the next frame.
    drawnRevision_ = Animation::getSceneRevision();
    // Queued and done band by band at the end: thousands of small draws over a large frame
    // would otherwise each reach memory outside the processor's cache.
    Graphics g = Graphics::deferred(back_);
    if (fillColor_) {
        Graphics fill = g.copy();
        // Source replaces pixels instead of blending. The back image still holds an earlier frame,
        // which would otherwise show through a translucent fill colour.
        fill.setComposite(Graphics::Composite::Source);
        fill.setColor(*fillColor_);
        fill.fillRect(0, 0, width_, height_);
    }
    if (root_) {
        drawTree(g, now);
    }
    // Counted before the readout is drawn, so the number shown includes this frame.
    ++framesDrawn_;
    if (fpsShown_) {
        drawReadout(g);
    }
    if (mouseCursor_) {
        Graphics top = g.copy();
        mouseCursor_->update(top);
    }
    // Carries out the queued drawing while back_ is still the image being drawn; handOverFrame
    // swaps it afterwards.
    g.flush();
    g.release();
}

void Sequencer::handOverFrame() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> guard(frameMutex_);
        // If the previous ready frame was not taken, it becomes the back image and is drawn over:
        // the newest frame wins.
        std::swap(back_, ready_);
        frameReady_ = true;
        // Copied so that it can be called after the mutex is released. A handler that calls
        // takeFrame at once would otherwise block on frameMutex_, which is not recursive.
        handler = frameReadyHandler_;
    }
    if (handler) {
        handler();
    }
}

std::shared_ptr<Image> Sequencer::takeFrame() {
    std::lock_guard<std::mutex> guard(frameMutex_);
    // Each finished frame is given out at most once; null means nothing new since the last call.
    if (!frameReady_) {
        return nullptr;
    }
    // Drawing touches only back_, so the returned image keeps its content until the next
    // successful takeFrame puts it back into rotation.
    std::swap(ready_, front_);
    frameReady_ = false;
    return front_;
}

void Sequencer::setFrameReadyHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(frameMutex_);
    frameReadyHandler_ = std::move(handler);
}

void Sequencer::setSystemCursorHandler(std::function<void(bool)> handler) {
    systemCursorHandler_ = std::move(handler);
}

namespace {

// The node's context: its parent level's, moved to the node and turned and scaled about the
// pivot, at the node's absolute opacity.
Graphics nodeContext(const Graphics& parent, const Animation& node) {
    Graphics g = parent;
    ImageManager::setMaxGraphicsQuality(&g);
    // Opacity multiplies down the tree: a node at 0.5 under a parent at 0.5 is drawn at 0.25.
    g.setComposite(Graphics::Composite::SourceOver, parent.getAlpha() * node.getOpacity());
    // The common case of an unturned, unscaled node needs only a shift.
    if (node.getAngle() == 0 && node.getScaleX() == 1 && node.getScaleY() == 1) {
        g.translate(node.getX(), node.getY());
        return g;
    }
    // The pivot is a fraction of the node's size. At x 10, width 100 and pivot 0.5, px is 50, and
    // the point 60 in the parent stays fixed while the node turns and scales around it.
    double px = node.getPivotX() * node.getWidth();
    double py = node.getPivotY() * node.getHeight();
    g.translate(node.getX() + px, node.getY() + py);
    g.rotate(node.getAngle() * M_PI / 180.0);
    g.scale(node.getScaleX(), node.getScaleY());
    g.translate(-px, -py);
    return g;
}

void tickMutators(Animation& node, std::int64_t now) {
    // The count is read on every step: a listener may add or remove mutators.
    for (int i = 0; i < node.getMutators(); ++i) {
        Mutator* m = node.getMutator(i);
        if (m && m->isRunning()) {
            m->update(now);
        }
    }
}

} // namespace

// Walks the tree depth first with an explicit stack and paints each node before its children, so
// children lie over their parent. A child's context is built from its parent's, so it moves, turns
// and fades along. An invisible node hides everything below it. Handlers run during the walk may
// change the tree, hence the shared pointers held for the root and for each open level.
void Sequencer::drawTree(Graphics& base, std::int64_t now) {
    struct Level {
        std::shared_ptr<Animation> parent;
        std::size_t next;
        Graphics context;
    };
    // Keeps the root alive even if a handler calls setRoot during the walk.
    std::shared_ptr<Animation> root = root_;
    if (!root->isVisible()) {
        return;
    }
    // The root's context starts from the surface's, with its ancestors' opacity (normally none).
    Graphics start = base.copy();
    if (auto above = root->getParent()) {
        start.setComposite(Graphics::Composite::SourceOver, above->getAbsoluteOpacity());
    }
    // Ticked before the context is built, so that a position or opacity set by a mutator shows in
    // this same frame.
    tickMutators(*root, now);
    Graphics rootContext = nodeContext(start, *root);
    if (root->getWidth() > 0 && root->getHeight() > 0) {
        // The node paints on its own copy; what it does to that context does not reach its
        // children.
        Graphics g = rootContext;
        root->update(g);
    }
    std::vector<Level> stack;
    if (root->countChildren() > 0) {
        stack.push_back({root, 0, std::move(rootContext)});
    }
    while (!stack.empty()) {
        Level& level = stack.back();
        const auto& children = level.parent->children();
        // The size is read anew at each step, since a tick or an update may have changed the child
        // list.
        if (level.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        // A copy of the pointer, not a reference into the list, because a handler may remove the
        // node while it is being drawn.
        std::shared_ptr<Animation> node = children[level.next++];
        if (!node->isVisible()) {
            continue;
        }
        tickMutators(*node, now);
        // A listener run by a tick may have hidden the node.
        if (!node->isVisible()) {
            continue;
        }
        Graphics context = nodeContext(level.context, *node);
        if (node->getWidth() > 0 && node->getHeight() > 0) {
            Graphics g = context;
            node->update(g);
        }
        // A node without size paints nothing itself, but its children are still visited.
        if (node->countChildren() > 0) {
            // Last use of this step: the push may move the stack's storage and leave level
            // dangling.
            stack.push_back({std::move(node), 0, std::move(context)});
        }
    }
}

void Sequencer::repeatHeldButtons(std::int64_t now) {
    // Waits for more than the delay: with a delay of 500 and a last time of 1000, the next tick
    // comes at 1501 or later. Nothing is sent while no node is under the pointer.
    if (!mouseOver_ || now <= mouseUpdateTime_ + mouseTickDelay_) {
        return;
    }
    struct Held {
        bool held;
        int modifiers;
        int button;
    } buttons[] = {{leftPressed_, InputEvent::BUTTON1_DOWN_MASK, MouseEvent::BUTTON1},
                   {middlePressed_, InputEvent::BUTTON2_DOWN_MASK, MouseEvent::BUTTON2},
                   {rightPressed_, InputEvent::BUTTON3_DOWN_MASK, MouseEvent::BUTTON3}};
    // Held here so that all three buttons reach the same living node, even if a handler changes
    // mouseOver_.
    std::shared_ptr<Animation> over = mouseOver_;
    for (const Held& b : buttons) {
        if (b.held) {
            // A fresh event for each button, because deliver shifts its coordinates.
            MouseEvent tick(MOUSE_TICKED, now, b.modifiers, mousePressX_, mousePressY_, 1, false,
                            b.button);
            Animation::markSceneChanged();
            deliver(over, tick);
        }
    }
    // Set to now rather than advanced by the delay, so a slow frame is not followed by a burst of
    // catch-up ticks.
    mouseUpdateTime_ = now;
}

bool Sequencer::readoutOutOfDate() const {
    // Lets an otherwise idle scene refresh its number, but only when it differs and at least a
    // second after it was last drawn.
    return fpsShown_ && Clock::millis() - shownFpsTime_ >= 1000 &&
           shownFps_ != getFramesPerSecond();
}

void Sequencer::drawReadout(Graphics& g) {
    shownFps_ = getFramesPerSecond();
    shownFpsTime_ = Clock::millis();
    Graphics text = g.copy();
    text.setComposite(Graphics::Composite::SourceOver, 1.0);
    text.setColor(Color(255, 255, 255));
    text.setFont(readoutFont());
    text.drawString("FPS: " + std::to_string(*shownFps_), 20, 30);
}

// An average since the loop started or the sleep time was last set, not the current rate: 120
// frames in 2000 ms give 60.
int Sequencer::getFramesPerSecond() const {
    double seconds = double(Clock::millis() - startTime_) / 1000.0;
    double fps = double(framesDrawn_) / seconds;
    // No frames in no time is 0/0, which is not a number. Frames in no time are infinite and
    // caught below, since converting a double outside int's range is undefined.
    if (std::isnan(fps)) {
        return 0;
    }
    if (fps >= double(INT_MAX)) {
        return INT_MAX;
    }
    if (fps <= double(INT_MIN)) {
        return INT_MIN;
    }
    return int(fps);
}

void Sequencer::setRoot(std::shared_ptr<Animation> root) {
    Lock lock(sceneLock());
    root_ = std::move(root);
    Animation::markSceneChanged();
}

void Sequencer::setFillColor(std::optional<Color> color) {
    Lock lock(sceneLock());
    fillColor_ = color;
    Animation::markSceneChanged();
}

void Sequencer::setFpsShown(bool shown) {
    Lock lock(sceneLock());
    fpsShown_ = shown;
    Animation::markSceneChanged();
}

void Sequencer::setSleepTime(int milliseconds) {
    Lock lock(sceneLock());
    sleepTime_ = milliseconds;
    // The average starts over, because frames drawn with the old pause would distort it.
    startTime_ = Clock::millis();
    framesDrawn_ = 0;
}

// ---- cursors ----

void Sequencer::setMouseCursor(const std::shared_ptr<MouseCursor>& cursor) {
    Lock lock(sceneLock());
    std::shared_ptr<MouseCursor> old = mouseCursor_;
    if (cursor) {
        if (old && old != cursor) {
            // The new cursor takes over the old one's place, so it does not appear elsewhere until
            // the next mouse move.
            cursor->setLocation(old->getX(), old->getY());
        }
        mouseCursor_ = cursor;
    } else {
        if (old && defaultCursor_ && old != defaultCursor_) {
            defaultCursor_->setLocation(old->getX(), old->getY());
        }
        // May itself be null, in which case no cursor is drawn by the surface.
        mouseCursor_ = defaultCursor_;
    }
    if (mouseCursor_ != old) {
        Animation::markSceneChanged();
        MouseCursorEvent event(MouseCursorEvent::CURSOR_CHANGED, old, mouseCursor_);
        processAnimationEvent(event);
    }
}

void Sequencer::setDefaultCursor(std::shared_ptr<MouseCursor> cursor) {
    {
        Lock lock(sceneLock());
        defaultCursor_ = std::move(cursor);
        // With a default cursor set, the system's own pointer is to be hidden; setting null asks
        // for it back.
        systemCursorBlank_ = defaultCursor_ != nullptr;
        Animation::markSceneChanged();
    }
    // Called after the block has given up its hold on the scene lock. The cursor now shown is not
    // replaced here; the default is picked up by a later mouse move or setMouseCursor(nullptr).
    if (systemCursorHandler_) {
        systemCursorHandler_(systemCursorBlank_);
    }
}

void Sequencer::setMouseTickDelay(int milliseconds) {
    Lock lock(sceneLock());
    mouseTickDelay_ = std::max(milliseconds, MINIMUM_MOUSE_TICK_DELAY);
}

void Sequencer::addMouseCursorListener(MouseCursorListener* listener) {
    Lock lock(sceneLock());
    // Null is ignored, and a listener already in the list is not added twice, so it hears each
    // event once.
    if (listener && std::find(mouseCursorListeners_.begin(), mouseCursorListeners_.end(),
                              listener) == mouseCursorListeners_.end()) {
        mouseCursorListeners_.push_back(listener);
    }
}

void Sequencer::removeMouseCursorListener(MouseCursorListener* listener) {
    Lock lock(sceneLock());
    auto it = std::find(mouseCursorListeners_.begin(), mouseCursorListeners_.end(), listener);
    if (it != mouseCursorListeners_.end()) {
        mouseCursorListeners_.erase(it);
    }
}

void Sequencer::processAnimationEvent(MouseCursorEvent& event) {
    Lock lock(sceneLock());
    // Listeners added by a handler are not called for this event; the second bound keeps the index
    // valid when one is removed.
    std::size_t n = mouseCursorListeners_.size();
    for (std::size_t i = 0; i < n && i < mouseCursorListeners_.size(); ++i) {
        mouseCursorListeners_[i]->handleMouseCursorEvent(event);
    }
}

// ---- focus ----

void Sequencer::requestFocus(const std::shared_ptr<Animation>& node) {
    Lock lock(sceneLock());
    changeFocus(node);
}

void Sequencer::changeFocus(const std::shared_ptr<Animation>& node) {
    // Focused widgets look different, and their handlers need not say so.
    Animation::markSceneChanged();
    std::int64_t now = Clock::millis();
    // The old owner hears of its loss first, while focusOwner_ still names it.
    if (std::shared_ptr<Animation> owner = focusOwner_) {
        FocusEvent lost(FocusEvent::FOCUS_LOST, now);
        owner->processFocusEvent(lost);
    }
    if (node) {
        FocusEvent gained(FocusEvent::FOCUS_GAINED, now);
        node->processFocusEvent(gained);
    }
    // Read after both handlers have run. If set, it wins over node: node is told at once that it
    // lost the focus, and the forwarded node becomes the owner without a gained event from here.
    if (focusForward_) {
        if (node) {
            FocusEvent lost(FocusEvent::FOCUS_LOST, now);
            node->processFocusEvent(lost);
        }
        focusOwner_ = std::move(focusForward_);
        focusForward_ = nullptr;
    } else {
        focusOwner_ = node;
    }
}

void Sequencer::moveTopMost(const std::shared_ptr<Animation>& node) {
    if (!node || !node->getParent()) {
        return;
    }
    // Only queued, under its own mutex: prepareFrame does the reordering before the draw walk
    // begins, so this request does not disturb a child list being walked.
    std::lock_guard<std::mutex> guard(transformsMutex_);
    transforms_.push_back(node);
}

// ---- input ----

std::shared_ptr<Animation> Sequencer::hitTest(int x, int y) const {
    Lock lock(sceneLock());
    if (!root_ || !root_->isVisible()) {
        return nullptr;
    }
    struct Level {
        const Animation* parent;
        std::size_t next;
        int absX, absY;
    };
    std::shared_ptr<Animation> hit;
    auto candidate = [x, y](const Animation& n, int ax, int ay) {
        // The rectangle is made of position and size alone; a node that is neither focusable nor
        // clickable lets the hit pass to what lies beneath.
        return (n.isFocusable() || n.isClickable()) && x >= ax && x <= ax + n.getWidth() &&
               y >= ay && y <= ay + n.getHeight();
    };
    int rootX = root_->getAbsoluteX();
    int rootY = root_->getAbsoluteY();
    if (candidate(*root_, rootX, rootY)) {
        hit = root_;
    }
    std::vector<Level> stack{{root_.get(), 0, rootX, rootY}};
    while (!stack.empty()) {
        Level& level = stack.back();
        const auto& children = level.parent->children();
        if (level.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        const std::shared_ptr<Animation>& node = children[level.next++];
        if (!node->isVisible()) {
            continue;
        }
        int ax = level.absX + node->getX();
        int ay = level.absY + node->getY();
        if (candidate(*node, ax, ay)) {
            // The walk follows the drawing order, so the last match is the topmost one. Children
            // are tested even when their parent was missed, since they may reach outside it.
            hit = node;
        }
        if (node->countChildren() > 0) {
            stack.push_back({node.get(), 0, ax, ay});
        }
    }
    return hit;
}

void Sequencer::deliver(const std::shared_ptr<Animation>& node, MouseEvent& event) {
    // Shifts the caller's event in place: 120, 80 on a node at 100, 50 becomes 20, 30. A caller
    // that still needs the surface position has to copy the event first.
    event.translatePoint(-node->getAbsoluteX(), -node->getAbsoluteY());
    node->processMouseEvent(event);
}

void Sequencer::updateCursorFor(const std::shared_ptr<Animation>& hit, const MouseEvent& event) {
    std::shared_ptr<MouseCursor> cursor;
    // A disabled node's own cursor is not used; it gets the default, like empty ground.
    if (hit && hit->isEnabled()) {
        cursor = hit->getCursor();
    }
    if (!cursor) {
        cursor = defaultCursor_;
    }
    if (cursor != mouseCursor_) {
        Animation::markSceneChanged();
        // A cursor swapped away with its drag object on it is gone for good: no node offers it
        // again. Its source is told, so that the dragged thing does not stay hidden with it.
        if (std::shared_ptr<MouseCursor> lost = mouseCursor_;
            lost && lost->getDragObject().has_value()) {
            // Run while mouseCursor_ still names the old cursor. Whatever the handler sets there
            // is replaced by the assignment below.
            lost->dragLost();
        }
    }
    mouseCursor_ = cursor;
    if (mouseCursor_) {
        mouseCursor_->setLocation(event.getX(), event.getY());
    }
}

void Sequencer::announceHover(const std::shared_ptr<Animation>& hit, const MouseEvent& delivered) {
    // Moving within one node announces nothing. On a change the new node hears entered before the
    // old one hears exited, and mouseOver_ still names the old node during both.
    if (hit != mouseOver_) {
        if (hit) {
            MouseEvent entered(MouseEvent::MOUSE_ENTERED, delivered.getWhen(),
                               delivered.getModifiers(), delivered.getX(), delivered.getY(),
                               delivered.getClickCount(), delivered.isPopupTrigger(),
                               delivered.getButton());
            hit->processMouseEvent(entered);
        }
        if (std::shared_ptr<Animation> old = mouseOver_) {
            MouseEvent exited(MouseEvent::MOUSE_EXITED, delivered.getWhen(),
                              delivered.getModifiers(), delivered.getX(), delivered.getY(),
                              delivered.getClickCount(), delivered.isPopupTrigger(),
                              delivered.getButton());
            old->processMouseEvent(exited);
        }
    }
    mouseOver_ = hit;
}

void Sequencer::dispatchMouseEvent(MouseEvent& event) {
    Lock lock(sceneLock());
    // A handler may change what it draws without telling: every delivery earns a frame.
    Animation::markSceneChanged();
    switch (event.getID()) {
    case MouseEvent::MOUSE_EXITED:
        // When the pointer leaves the surface, a node's cursor gives way to the default before the
        // event goes on as the ones below do.
        setMouseCursor(nullptr);
        [[fallthrough]];
    case MouseEvent::MOUSE_CLICKED:
    case MouseEvent::MOUSE_ENTERED:
    case MouseEvent::MOUSE_WHEEL: {
        mouseOver_ = hitTest(event.getX(), event.getY());
        // The local pointer keeps the node alive while its handler runs, even if mouseOver_
        // changes meanwhile.
        if (std::shared_ptr<Animation> hit = mouseOver_) {
            deliver(hit, event);
        }
        break;
    }
    case MouseEvent::MOUSE_PRESSED: {
        // Taken before the flags change, to tell the first button from a further one.
        bool anyHeld = leftPressed_ || middlePressed_ || rightPressed_;
        switch (event.getButton()) {
        case MouseEvent::BUTTON1:
            leftPressed_ = true;
            break;
        case MouseEvent::BUTTON2:
            middlePressed_ = true;
            break;
        case MouseEvent::BUTTON3:
            rightPressed_ = true;
            break;
        default:
            break;
        }
        // Only the first button starts the wait for repeat ticks; another one pressed meanwhile
        // joins the running rhythm.
        if (!anyHeld) {
            mouseUpdateTime_ = Clock::millis();
        }
        // Stored in surface coordinates, before deliver shifts the event; the repeat ticks start
        // from these.
        mousePressX_ = event.getX();
        mousePressY_ = event.getY();
        mouseOver_ = hitTest(event.getX(), event.getY());
        if (std::shared_ptr<Animation> hit = mouseOver_) {
            deliver(hit, event);
            // Focus moves after the press is delivered, so the node sees the press before its
            // gained event. Pressing a node that is not focusable leaves the focus where it was.
            if (hit != focusOwner_ && hit->isFocusable()) {
                changeFocus(hit);
            }
        }
        break;
    }
    case MouseEvent::MOUSE_RELEASED: {
        switch (event.getButton()) {
        case MouseEvent::BUTTON1:
            leftPressed_ = false;
            break;
        case MouseEvent::BUTTON2:
            middlePressed_ = false;
            break;
        case MouseEvent::BUTTON3:
            rightPressed_ = false;
            break;
        default:
            break;
        }
        std::shared_ptr<Animation> target = hitTest(event.getX(), event.getY());
        if (!target) {
            // A release over no node still reaches the focus owner, so a widget pressed earlier
            // can learn that the button is up.
            target = focusOwner_;
        }
        if (target) {
            deliver(target, event);
        }
        break;
    }
    case MouseEvent::MOUSE_MOVED:
    case MouseEvent::MOUSE_DRAGGED: {
        bool dragged = event.getID() == MouseEvent::MOUSE_DRAGGED;
        if (dragged) {
            // Repeat ticks follow the pointer during a drag instead of staying where the press
            // was.
            mousePressX_ = event.getX();
            mousePressY_ = event.getY();
        }
        std::shared_ptr<Animation> hit = hitTest(event.getX(), event.getY());
        // Needs surface coordinates, so it runs before the delivery shifts the event.
        updateCursorFor(hit, event);
        // A drag that leaves every node goes on to the focus owner; a plain move over no node is
        // delivered to none.
        std::shared_ptr<Animation> target = hit ? hit : (dragged ? focusOwner_ : nullptr);
        MouseEvent surfacePosition = event;
        if (target) {
            deliver(target, event);
        }
        // Entered and exited carry the position as the hit node saw it, or the surface's.
        announceHover(hit, hit ? event : surfacePosition);
        break;
    }
    default:
        break;
    }
}

void Sequencer::dispatchKeyEvent(KeyEvent& event) {
    Lock lock(sceneLock());
    Animation::markSceneChanged();
    // Keys go to the focus owner alone, wherever the pointer is; without an owner they are
    // dropped.
    if (std::shared_ptr<Animation> owner = focusOwner_) {
        owner->processKeyEvent(event);
    }
}

void Sequencer::dispatchFocusEvent(FocusEvent& event) {
    Lock lock(sceneLock());
    Animation::markSceneChanged();
    if (std::shared_ptr<Animation> owner = focusOwner_) {
        owner->processFocusEvent(event);
    }
}

// ---- text form ----

std::string Sequencer::toString() const {
    Lock lock(sceneLock());
    std::string out = "Sequencer list:\n";
    if (!root_) {
        return out;
    }
    // The number is the depth, indented by two blanks per level, so the root starts with two.
    std::vector<std::pair<const Animation*, int>> stack{{root_.get(), 1}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        out += std::string(std::size_t(level) * 2, ' ') + node->toString() + "\n";
        const auto& children = node->children();
        // Pushed in reverse, so that they are popped, and listed, in drawing order with each
        // node's subtree directly below it. Invisible nodes are listed too.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({it->get(), level + 1});
        }
    }
    return out;
}

} // namespace quarn
