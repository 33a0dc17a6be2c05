/*
 * Keeps a tree of scene nodes and passes events to their listeners. A parent owns its children
 * through shared pointers and they refer back weakly, so absolute position, angle, scale and
 * opacity are worked out on request by walking up to the root. Property setters mark the scene
 * changed only when a value differs, and edits of the child list mark it too. Mutators and
 * listeners are raw pointers that the node does not own, so listeners must be removed before they
 * die, while attached mutators are told when the node goes.
 */
#include "gfx/Animation.h"

#include "gfx/MouseCursor.h"
#include "gfx/Mutator.h"

#include <algorithm>

namespace quarn {

Sequencer* Animation::gfx = nullptr;

namespace {

// Stores a property and marks the scene changed when the value is a new one: a setter called
// with the value the node already has (every frame, by some views) leaves the scene at rest.
template <typename T>
void store(T& field, T value) {
    if (field != value) {
        field = value;
        Animation::markSceneChanged();
    }
}

} // namespace

Animation::Animation() {
    setScale(1);
    setPivot(0);
    setOpacity(1);
}

Animation::Animation(std::string name) : Animation() {
    setName(std::move(name));
}

Animation::~Animation() {
    // The loop walks the live list, so animationGone must not add or remove mutators on this node.
    for (Mutator* m : mutators_) {
        m->animationGone();
    }
    // Children outlive us only when someone else holds them; they then hang nowhere.
    for (auto& child : children_) {
        child->parent_.reset();
    }
}

// ---- tree ----

std::shared_ptr<Animation> Animation::getChild() const {
    return children_.empty() ? nullptr : children_.front();
}

// Returns -1 for a node without a living parent, and also when the parent's list does not hold it.
// The search is linear in the number of siblings.
int Animation::indexInParent() const {
    auto parent = parent_.lock();
    if (!parent) {
        return -1;
    }
    const auto& siblings = parent->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return int(i);
        }
    }
    return -1;
}

// Wraps around: the last of three siblings has index 2, and (2 + 1) % 3 gives the first. A node
// that is in no parent's list is its own neighbour.
std::shared_ptr<Animation> Animation::getNext() {
    int i = indexInParent();
    if (i < 0) {
        return shared_from_this();
    }
    const auto& siblings = parent_.lock()->children_;
    return siblings[(std::size_t(i) + 1) % siblings.size()];
}

std::shared_ptr<Animation> Animation::getPrev() {
    int i = indexInParent();
    if (i < 0) {
        return shared_from_this();
    }
    const auto& siblings = parent_.lock()->children_;
    // The size is added before 1 is taken off because the index is unsigned: for the first of
    // three, (0 + 3 - 1) % 3 gives 2, the last.
    return siblings[(std::size_t(i) + siblings.size() - 1) % siblings.size()];
}

// Negative indexes count from the end: of three children, -1 is the last, -3 the first, and -4
// gives null, as 3 does.
std::shared_ptr<Animation> Animation::getChild(int index) const {
    int n = int(children_.size());
    if (index >= 0) {
        return index < n ? children_[std::size_t(index)] : nullptr;
    }
    int fromEnd = n + index;
    return fromEnd >= 0 ? children_[std::size_t(fromEnd)] : nullptr;
}

void Animation::addChild(std::shared_ptr<Animation> node, int index) {
    // Taken by value: the caller's reference may point into the old parent's list.
    if (!node || node.get() == this) {
        return;
    }
    // The node leaves its old parent first, so it does not stand in two lists. When the old parent
    // is this node, index counts in the shortened list: moving a to 1 in a, b, c gives b, a, c.
    if (auto old = node->parent_.lock()) {
        old->removeChild(node);
    }
    node->parent_ = weak_from_this();
    // Children a node added in its own constructor could not learn their parent then (it was
    // not yet held by a shared_ptr); they learn it now that it is.
    for (const auto& child : node->children_) {
        if (child->parent_.expired()) {
            child->parent_ = node;
        }
    }
    // A negative index, or one at or past the end, appends.
    if (index < 0 || std::size_t(index) >= children_.size()) {
        children_.push_back(std::move(node));
    } else {
        children_.insert(children_.begin() + index, std::move(node));
    }
    markSceneChanged();
}

// Matches by identity and does nothing for a node that is not a direct child. The reference may
// point into children_ itself, so it must not be read after the erase.
void Animation::removeChild(const std::shared_ptr<Animation>& node) {
    if (!node) {
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), node);
    if (it != children_.end()) {
        children_.erase(it);
        markSceneChanged();
    }
}

// The returned pointer keeps the removed node alive for the caller; it is null when no child has
// the name.
std::shared_ptr<Animation> Animation::removeChild(const std::string& name) {
    auto node = findChild(name);
    removeChild(node);
    return node;
}

// Accepts the same negative indexes as getChild.
std::shared_ptr<Animation> Animation::removeChild(int index) {
    auto node = getChild(index);
    removeChild(node);
    return node;
}

// Looks at direct children only. Unnamed ones cannot match, and the first of several with the same
// name wins.
std::shared_ptr<Animation> Animation::findChild(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->hasName_ && child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// The root has depth 0, its children 1.
int Animation::getDepth() const {
    int depth = 0;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        ++depth;
    }
    return depth;
}

void Animation::swapChildren(const std::shared_ptr<Animation>& a,
                             const std::shared_ptr<Animation>& b) {
    if (!a || !b) {
        return;
    }
    auto ia = std::find(children_.begin(), children_.end(), a);
    auto ib = std::find(children_.begin(), children_.end(), b);
    // Both must be direct children, otherwise the order stays as it was.
    if (ia != children_.end() && ib != children_.end()) {
        std::iter_swap(ia, ib);
        markSceneChanged();
    }
}

// ---- geometry ----

int Animation::getAbsoluteX() const {
    // Plain sums of offsets, without the ancestors' scale or angle: a node at 5 in a parent at 100
    // in a root at 10 is at 115.
    int x = x_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        x += p->x_;
    }
    return x;
}

int Animation::getAbsoluteY() const {
    int y = y_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        y += p->y_;
    }
    return y;
}

// This and the setters below pass the unchanged values along to setBounds, so one place compares
// and marks.
void Animation::setX(int x) {
    setBounds(x, y_, width_, height_);
}
void Animation::setY(int y) {
    setBounds(x_, y, width_, height_);
}
void Animation::setWidth(int width) {
    setBounds(x_, y_, width, height_);
}
void Animation::setHeight(int height) {
    setBounds(x_, y_, width_, height);
}
void Animation::setLocation(int x, int y) {
    setBounds(x, y, width_, height_);
}
void Animation::setSize(int width, int height) {
    setBounds(x_, y_, width, height);
}

// All four values are compared at once, so a move and resize together mark the scene a single
// time.
void Animation::setBounds(int x, int y, int width, int height) {
    if (x == x_ && y == y_ && width == width_ && height == height_) {
        return;
    }
    markSceneChanged();
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}

// ---- appearance ----

int Animation::getAbsoluteAngle() const {
    // The sum is not brought back under 360: 300 in a parent at 100 gives 400.
    int angle = angle_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        angle += p->angle_;
    }
    return angle;
}

double Animation::getAbsoluteScaleX() const {
    // Scales multiply along the path, so 0.5 inside 0.5 gives 0.25 and one ancestor at 0 makes the
    // result 0.
    double s = scaleX_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        s *= p->scaleX_;
    }
    return s;
}

double Animation::getAbsoluteScaleY() const {
    double s = scaleY_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        s *= p->scaleY_;
    }
    return s;
}

double Animation::getAbsoluteOpacity() const {
    double o = opacity_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        o *= p->opacity_;
    }
    return o;
}

void Animation::setAngle(int angle) {
    // The remainder keeps the sign of the angle, hence the correction: -90 is stored as 270, 725
    // as 5 and 360 as 0.
    int r = angle % 360;
    store(angle_, r < 0 ? r + 360 : r);
}

void Animation::setScale(double sx, double sy) {
    setScaleX(sx);
    setScaleY(sy);
}

// "!(s >= 0)" also turns NaN into 0.
void Animation::setScaleX(double sx) {
    store(scaleX_, !(sx >= 0) ? 0 : sx);
}
void Animation::setScaleY(double sy) {
    store(scaleY_, !(sy >= 0) ? 0 : sy);
}

// A value outside 0 to 1, or NaN, is ignored and the old pivot stays.
void Animation::setPivot(double p) {
    if (p >= 0 && p <= 1) {
        store(pivotX_, p);
        store(pivotY_, p);
    }
}

// Each axis is checked by itself: 0.5 and 2 change the horizontal pivot and leave the vertical
// one.
void Animation::setPivot(double px, double py) {
    setPivotX(px);
    setPivotY(py);
}

void Animation::setPivotX(double px) {
    if (px >= 0 && px <= 1) {
        store(pivotX_, px);
    }
}

void Animation::setPivotY(double py) {
    if (py >= 0 && py <= 1) {
        store(pivotY_, py);
    }
}

void Animation::setOpacity(double opacity) {
    // Out-of-range values are dropped, not clamped: 1.2 leaves the former opacity. NaN fails both
    // comparisons and is dropped too.
    if (opacity >= 0 && opacity <= 1) {
        store(opacity_, opacity);
    }
}

std::shared_ptr<MouseCursor> Animation::getCursor() {
    return cursor_;
}

void Animation::setCursor(std::shared_ptr<MouseCursor> cursor) {
    // Compares pointers, so a different cursor object counts as a change even if it looks the
    // same.
    if (cursor != cursor_) {
        markSceneChanged();
        cursor_ = std::move(cursor);
    }
}

// ---- state ----

void Animation::setEnabled(bool flag) {
    store(enabled_, flag);
}
void Animation::setVisible(bool flag) {
    store(visible_, flag);
}
void Animation::setFocusable(bool flag) {
    store(focusable_, flag);
}
void Animation::setClickable(bool flag) {
    store(clickable_, flag);
}

// Applies the setter to the descendants, not to this node. Children are pushed in reverse because
// the stack is read from its back: with children A and B, and A1 under A, the order is A, A1, B.
// The shared pointers on the stack keep waiting nodes alive while setters run.
template <typename Setter>
void Animation::setDeep(Setter setter) {
    // Depth first with an explicit stack: a node before its children, children in order.
    std::vector<std::shared_ptr<Animation>> stack(children_.rbegin(), children_.rend());
    while (!stack.empty()) {
        std::shared_ptr<Animation> node = std::move(stack.back());
        stack.pop_back();
        setter(*node);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            stack.push_back(*it);
        }
    }
}

void Animation::setEnabled(bool flag, bool deep) {
    if (deep) {
        setDeep([flag](Animation& node) { node.setEnabled(flag); });
    }
    // The node's own flag is set last, after its descendants, and in the shallow case it is the
    // only one.
    store(enabled_, flag);
}

void Animation::setVisible(bool flag, bool deep) {
    if (deep) {
        setDeep([flag](Animation& node) { node.setVisible(flag); });
    }
    store(visible_, flag);
}

// ---- mutators and observers ----

void Animation::addMutator(Mutator* mutator) {
    // Null is ignored, but the same mutator may be listed more than once.
    if (mutator) {
        mutators_.push_back(mutator);
    }
}

// Takes out one entry only, so a mutator added twice stays attached once; forgetMutator below
// drops all its entries.
void Animation::removeMutator(Mutator* mutator) {
    auto it = std::find(mutators_.begin(), mutators_.end(), mutator);
    if (mutator && it != mutators_.end()) {
        mutators_.erase(it);
    }
}

void Animation::forgetMutator(Mutator* mutator) {
    mutators_.erase(std::remove(mutators_.begin(), mutators_.end(), mutator), mutators_.end());
}

// Unlike getChild, a negative index gives null here.
Mutator* Animation::getMutator(int index) const {
    return index >= 0 && std::size_t(index) < mutators_.size() ? mutators_[std::size_t(index)]
                                                               : nullptr;
}

namespace {

// Ignoring duplicates means a listener added twice is still called once per event, and one removal
// is enough to detach it.
template <typename T>
void addUnique(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

template <typename T>
void removeItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (item && it != list.end()) {
        list.erase(it);
    }
}

} // namespace

void Animation::addInputListener(InputListener* listener) {
    addUnique(inputListeners_, listener);
}
void Animation::removeInputListener(InputListener* listener) {
    removeItem(inputListeners_, listener);
}
void Animation::addAnimationListener(AnimationListener* listener) {
    addUnique(animationListeners_, listener);
}
void Animation::removeAnimationListener(AnimationListener* listener) {
    removeItem(animationListeners_, listener);
}

// The node's own handler runs before the listeners. The count is taken after it, so listeners it
// adds still get this event, while those added during the loop wait for the next. The second bound
// keeps the index inside the list if a listener removes entries.
void Animation::processKeyEvent(KeyEvent& event) {
    handleKeyEvent(event);
    std::size_t n = inputListeners_.size();
    for (std::size_t i = 0; i < n && i < inputListeners_.size(); ++i) {
        inputListeners_[i]->handleKeyEvent(event, this);
    }
}

// Same order and same bounds as for key events.
void Animation::processMouseEvent(MouseEvent& event) {
    handleMouseEvent(event);
    std::size_t n = inputListeners_.size();
    for (std::size_t i = 0; i < n && i < inputListeners_.size(); ++i) {
        inputListeners_[i]->handleMouseEvent(event, this);
    }
}

void Animation::processFocusEvent(FocusEvent& event) {
    handleFocusEvent(event);
    std::size_t n = inputListeners_.size();
    for (std::size_t i = 0; i < n && i < inputListeners_.size(); ++i) {
        inputListeners_[i]->handleFocusEvent(event, this);
    }
}

void Animation::processAnimationEvent(AnimationEvent& event) {
    // There is no handler of the node's own here; only listeners receive animation events.
    std::size_t n = animationListeners_.size();
    for (std::size_t i = 0; i < n && i < animationListeners_.size(); ++i) {
        animationListeners_[i]->handleAnimationEvent(event);
    }
}

// ---- names and text ----

void Animation::setName(std::string name) {
    name_ = std::move(name);
    // A separate flag tells a node without a name from one with a name, which findChild and
    // toString rely on.
    hasName_ = true;
}

void Animation::clearName() {
    name_.clear();
    hasName_ = false;
}

// Gives the name and the bounds relative to the parent, such as root [0,0,1440,900], with null for
// an unnamed node.
std::string Animation::toString() const {
    return (hasName_ ? name_ : std::string("null")) + " [" + std::to_string(x_) + "," +
           std::to_string(y_) + "," + std::to_string(width_) + "," + std::to_string(height_) + "]";
}

} // namespace quarn
