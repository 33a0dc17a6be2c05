#pragma once

#include "gfx/AnimationEvent.h"
#include "gfx/AnimationListener.h"
#include "gfx/InputListener.h"
#include "platform/Graphics.h"
#include "platform/InputEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class MouseCursor;
class Mutator;
class Sequencer;

// The abstract node of the scene graph. A node holds its geometry relative to its parent, its
// visual state, its children in drawing order (first child lowest, last child on top), the
// mutators that animate it, an optional software cursor and two lists of observers.
//
// Ownership: a parent owns its children (shared_ptr); the parent link is weak. Mutators and
// observers are not owned: a mutator unregisters itself when it is destroyed, and a node tells
// its mutators when it goes away; observers must outlive their registration.
//
// Threads: nodes guard nothing themselves. Every thread that reads or changes a node that may
// hang in the drawn tree holds Sequencer::sceneLock() while it does.
class Animation : public std::enable_shared_from_this<Animation> {
public:
    // The drawing surface; set by the first Sequencer constructed.
    static Sequencer* gfx;

    static constexpr const char* FOCUS_TRAVERSE_ESCAPE = "FOCUS_TRAVERSE_ESCAPE";
    static constexpr const char* FOCUS_TRAVERSE_SELECT = "FOCUS_TRAVERSE_SELECT";
    static constexpr const char* FOCUS_TRAVERSE_FORWARD = "FOCUS_TRAVERSE_FORWARD";
    static constexpr const char* FOCUS_TRAVERSE_BACKWARD = "FOCUS_TRAVERSE_BACKWARD";

    // A new node is invisible, disabled, not focusable, not clickable, at 0,0 with size 0.
    Animation();
    explicit Animation(std::string name);
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // ---- tree ----
    std::shared_ptr<Animation> getParent() const { return parent_.lock(); }
    // The first child, or none.
    std::shared_ptr<Animation> getChild() const;
    // The following and preceding sibling in the parent's circular order; the node itself when
    // it hangs nowhere (or was removed).
    std::shared_ptr<Animation> getNext();
    std::shared_ptr<Animation> getPrev();
    // 0 and up from the first child, -1 the last, -n the first of n; none outside.
    std::shared_ptr<Animation> getChild(int index) const;
    std::shared_ptr<Animation> getLastChild() const { return getChild(-1); }
    // A node hanging under another parent is taken from there first. Children the node gained
    // in its constructor, before it was held by a shared_ptr, learn their parent here.
    void addChild(std::shared_ptr<Animation> node) { addChild(std::move(node), -1); }
    // Negative appends, 0 inserts first, a positive index gives the node that place (or
    // appends when the index is at least the number of children). None is ignored.
    void addChild(std::shared_ptr<Animation> node, int index);
    // Unlinks a child; the removed node keeps its parent link until it is added again. None
    // and nodes that are not children are ignored.
    void removeChild(const std::shared_ptr<Animation>& node);
    std::shared_ptr<Animation> removeChild(const std::string& name);
    std::shared_ptr<Animation> removeChild(const char* name) {
        return removeChild(std::string(name));
    }
    std::shared_ptr<Animation> removeChild(int index);
    std::shared_ptr<Animation> removeFirstChild() { return removeChild(0); }
    std::shared_ptr<Animation> removeLastChild() { return removeChild(-1); }
    // The first child whose name equals the text exactly; unnamed children never match.
    std::shared_ptr<Animation> findChild(const std::string& name) const;
    int countChildren() const { return int(children_.size()); }
    // The number of ancestors.
    int getDepth() const;
    // Exchanges the places of two children; anything else is ignored.
    void swapChildren(const std::shared_ptr<Animation>& a, const std::shared_ptr<Animation>& b);
    void swapChildren(int i, int j) { swapChildren(getChild(i), getChild(j)); }
    // The children in order (the draw walk and the hit test read this).
    const std::vector<std::shared_ptr<Animation>>& children() const { return children_; }

    // ---- geometry ----
    int getX() const { return x_; }
    int getY() const { return y_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getLeft() const { return x_; }
    int getTop() const { return y_; }
    int getRight() const { return x_ + width_; }
    int getBottom() const { return y_ + height_; }
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Rectangle {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rectangle&) const = default;
    };
    Point getLocation() const { return {x_, y_}; }
    Rectangle getBounds() const { return {x_, y_, width_, height_}; }
    // Sums over the node and all ancestors; scale, rotation and pivot are not counted.
    int getAbsoluteX() const;
    int getAbsoluteY() const;

    // Every geometry change goes through the overridable setBounds(x, y, width, height).
    virtual void setX(int x);
    virtual void setY(int y);
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    virtual void setLocation(int x, int y);
    virtual void setBounds(int x, int y, int width, int height);
    virtual void setSize(int width, int height);
    void setBounds(const Rectangle& r) { setBounds(r.x, r.y, r.width, r.height); }

    // ---- appearance ----
    int getAngle() const { return angle_; }
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    double getPivotX() const { return pivotX_; }
    double getPivotY() const { return pivotY_; }
    double getOpacity() const { return opacity_; }
    // Sums (angle) and products (scale, opacity) over the node and its ancestors.
    int getAbsoluteAngle() const;
    double getAbsoluteScaleX() const;
    double getAbsoluteScaleY() const;
    double getAbsoluteOpacity() const;
    // Stored brought into 0..359 (-90 gives 270).
    void setAngle(int angle);
    // A negative factor is stored as 0.
    void setScale(double s) { setScale(s, s); }
    void setScale(double sx, double sy);
    void setScaleX(double sx);
    void setScaleY(double sy);
    // Fractions outside 0..1 leave the value unchanged.
    void setPivot(double p);
    void setPivot(double px, double py);
    void setPivotX(double px);
    void setPivotY(double py);
    // Values outside 0..1 leave the opacity unchanged.
    void setOpacity(double opacity);
    virtual std::shared_ptr<MouseCursor> getCursor();
    void setCursor(std::shared_ptr<MouseCursor> cursor);

    // ---- state ----
    bool isEnabled() const { return enabled_; }
    bool isVisible() const { return visible_; }
    bool isFocusable() const { return focusable_; }
    bool isClickable() const { return clickable_; }
    virtual void setEnabled(bool flag);
    virtual void setVisible(bool flag);
    // deep: first the overridable one-flag setter on every descendant, depth first; then, deep
    // or not, this node's own field without its overridable setter.
    void setEnabled(bool flag, bool deep);
    void setVisible(bool flag, bool deep);
    void setFocusable(bool flag);
    void setClickable(bool flag);

    // ---- mutators and observers ----
    void addMutator(Mutator* mutator);
    void removeMutator(Mutator* mutator);
    int getMutators() const { return int(mutators_.size()); }
    Mutator* getMutator(int index) const;
    void addInputListener(InputListener* listener);
    void removeInputListener(InputListener* listener);
    void addAnimationListener(AnimationListener* listener);
    void removeAnimationListener(AnimationListener* listener);
    // The node's own handler, then each input listener in registration order. Observers added
    // during a dispatch are first called on the next event.
    void processKeyEvent(KeyEvent& event);
    void processMouseEvent(MouseEvent& event);
    void processFocusEvent(FocusEvent& event);
    // Each animation listener in registration order; the node itself does not react.
    void processAnimationEvent(AnimationEvent& event);

    // ---- names and text ----
    const std::string& getName() const { return name_; }
    bool hasName() const { return hasName_; }
    void setName(std::string name);
    void clearName();
    // "name [x,y,width,height]"; "null" in place of a missing name.
    std::string toString() const;

    // ---- change tracking ----
    // A count that grows whenever something a frame shows may have changed: a property, a flag
    // or the children of any node, a delivered input event, or a node's own mark
    // (markChanged). The surface draws a frame only when the count grew since its last frame,
    // or when a node it would draw still changes by itself (changesByItself).
    static std::uint64_t getSceneRevision() {
        return sceneRevision_.load(std::memory_order_acquire);
    }
    static void markSceneChanged() { sceneRevision_.fetch_add(1, std::memory_order_acq_rel); }
    // Whether the node's picture may differ in the next frame without anybody marking the
    // scene: it animates by itself, or it draws state that nobody tells it about. A node that
    // does not say otherwise answers true and is drawn in every frame. A node whose picture
    // follows only its properties and state that marks the scene when it changes answers false.
    // Asked on the render thread under the scene lock, between frames; keep it cheap.
    virtual bool changesByItself() const { return true; }

    // Draws the node for this frame, in its own frame: (0,0) is its top-left corner. The context
    // is the parent's extended by this node's transform, at its absolute opacity; no clip.
    virtual void update(Graphics& g) = 0;
    virtual void handleKeyEvent(KeyEvent& event) = 0;
    virtual void handleMouseEvent(MouseEvent& event) = 0;
    virtual void handleFocusEvent(FocusEvent& event) = 0;

protected:
    // Marks the scene changed: state of the subclass's own that its picture shows has changed.
    static void markChanged() { markSceneChanged(); }

private:
    friend class Mutator;
    void forgetMutator(Mutator* mutator);
    int indexInParent() const;
    template <typename Setter>
    void setDeep(Setter setter);

    std::weak_ptr<Animation> parent_;
    std::vector<std::shared_ptr<Animation>> children_;
    std::vector<Mutator*> mutators_;
    std::string name_;
    bool hasName_ = false;
    bool enabled_ = false;
    bool visible_ = false;
    bool focusable_ = false;
    bool clickable_ = false;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<MouseCursor> cursor_;
    int angle_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double pivotX_ = 0;
    double pivotY_ = 0;
    double opacity_ = 1;
    std::vector<InputListener*> inputListeners_;
    std::vector<AnimationListener*> animationListeners_;

    static inline std::atomic<std::uint64_t> sceneRevision_{0};
};

} // namespace quarn
