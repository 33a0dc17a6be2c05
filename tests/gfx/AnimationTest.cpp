/*
 * These tests pin down the behaviour of the Animation scene node through small trees of recording
 * nodes: child order, parent links, value ranges, values combined over ancestors, and event
 * delivery. Nodes are held by shared_ptr, and siblings form a ring in which the parent knows the
 * first. Tree tests compare the joined child names, while tests of calls and events rely on
 * overrides that count or on a shared log. Each test builds its own nodes, so no state passes
 * between them.
 */
#include "gfx/Animation.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::RecordingNode;

// The null second argument means the node gets no log; the listener test builds its node directly
// because it needs one.
std::shared_ptr<RecordingNode> node(const std::string& name) {
    return std::make_shared<RecordingNode>(name, nullptr);
}

// Names are joined without a separator, so one-letter names keep the expected strings unambiguous.
// Every index below countChildren() must yield a node, since the result is dereferenced unchecked.
std::string order(const Animation& parent) {
    std::string out;
    for (int i = 0; i < parent.countChildren(); ++i) {
        out += parent.getChild(i)->getName();
    }
    return out;
}

TEST(AnimationTest, NewNodeStartsHiddenDisabledAndEmpty) {
    auto n = node("n");
    EXPECT_FALSE(n->isVisible());
    EXPECT_FALSE(n->isEnabled());
    EXPECT_FALSE(n->isFocusable());
    EXPECT_FALSE(n->isClickable());
    EXPECT_EQ(n->getBounds(), (Animation::Rectangle{0, 0, 0, 0}));
    EXPECT_EQ(n->getScaleX(), 1);
    EXPECT_EQ(n->getOpacity(), 1);
    // A node without siblings is a ring of one, so it is its own neighbour on both sides.
    EXPECT_EQ(n->getNext(), n);
    EXPECT_EQ(n->getPrev(), n);
    EXPECT_FALSE(n->getChild());
}

TEST(AnimationTest, AddChildPlacesByIndex) {
    // The parent holds a and b before n goes in. Index 1 puts n between them, giving "anb"; an
    // index past the end, such as 7, or any of the negative ones appends.
    struct Case {
        int index;
        const char* expected;
    } cases[] = {{0, "nab"}, {1, "anb"}, {2, "abn"}, {7, "abn"}, {-1, "abn"}, {-5, "abn"}};
    for (const Case& c : cases) {
        auto parent = node("p");
        parent->addChild(node("a"));
        parent->addChild(node("b"));
        parent->addChild(node("n"), c.index);
        EXPECT_EQ(order(*parent), c.expected) << "index " << c.index;
        EXPECT_EQ(parent->findChild("n")->getParent(), parent);
    }
    auto parent = node("p");
    parent->addChild(node("a"));
    // A null child is ignored, so the count stays at 1.
    parent->addChild(nullptr);
    EXPECT_EQ(parent->countChildren(), 1);
}

TEST(AnimationTest, GetChildCountsFromBothEnds) {
    auto parent = node("p");
    EXPECT_FALSE(parent->getChild(0));
    EXPECT_FALSE(parent->getChild(-1));
    auto a = node("a");
    parent->addChild(a);
    EXPECT_EQ(parent->getChild(-1), a);
    EXPECT_FALSE(parent->getChild(-2));
    EXPECT_FALSE(parent->getChild(1));
    auto b = node("b"), c = node("c");
    parent->addChild(b);
    parent->addChild(c);
    // Negative indexes count back from the end: with three children -1 is c and -3 is a. One step
    // beyond either end gives null instead of wrapping round the ring.
    EXPECT_EQ(parent->getChild(-3), a);
    EXPECT_EQ(parent->getLastChild(), c);
    EXPECT_EQ(b->getNext(), c);
    EXPECT_EQ(c->getNext(), a); // the ring closes
    EXPECT_EQ(a->getPrev(), c);
}

TEST(AnimationTest, RemovalKeepsTheParentLinkAndPassesTheFirstPlace) {
    auto parent = node("p");
    auto a = node("a"), b = node("b"), c = node("c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    parent->removeChild(a);
    // Removing the first child must hand the first place to its successor, or the parent would
    // lose b and c as well.
    EXPECT_EQ(parent->getChild(), b);
    EXPECT_EQ(a->getParent(), parent);
    EXPECT_EQ(parent->removeChild("c"), c);
    EXPECT_FALSE(parent->removeChild("zz"));
    // Only b is left after a and c have gone, so index 0 finds it and the parent ends up empty.
    EXPECT_EQ(parent->removeChild(0), b);
    EXPECT_FALSE(parent->getChild());
    EXPECT_EQ(parent->countChildren(), 0);
    parent->removeChild(std::shared_ptr<Animation>());

    // Re-adding after removal (the move to the top) appends to the same parent.
    parent->addChild(a);
    parent->addChild(b);
    // The removed node still names this parent, so addChild must not take that link as proof that
    // the node is already in the ring.
    parent->removeChild(a);
    parent->addChild(a);
    EXPECT_EQ(order(*parent), "ba");

    // Adding a node that hangs elsewhere detaches it first.
    auto other = node("o");
    other->addChild(b);
    EXPECT_EQ(order(*parent), "a");
    EXPECT_EQ(b->getParent(), other);
}

TEST(AnimationTest, FindChildTakesTheEarlierOfSharedNamesAndSkipsUnnamed) {
    auto parent = node("p");
    auto first = node("x"), second = node("x");
    auto unnamed = std::make_shared<RecordingNode>("", nullptr);
    // Having no name differs from having an empty one: the lookup of "" must miss this node, and
    // toString prints null for it.
    unnamed->clearName();
    parent->addChild(unnamed);
    parent->addChild(first);
    parent->addChild(second);
    EXPECT_EQ(parent->findChild("x"), first);
    EXPECT_FALSE(parent->findChild(""));
    EXPECT_EQ(unnamed->toString(), "null [0,0,0,0]");
}

TEST(AnimationTest, SwapExchangesPlacesIncludingTheFirst) {
    auto parent = node("p");
    for (const char* n : {"a", "b", "c", "d"}) {
        parent->addChild(node(n));
    }
    // Swapping a and c involves the first place, so the parent's link to its first child has to
    // move too.
    parent->swapChildren(0, 2);
    EXPECT_EQ(order(*parent), "cbad");
    parent->swapChildren(parent->getChild(1), parent->getChild(2));
    EXPECT_EQ(order(*parent), "cabd");
    // Index 9 has no child, so the swap does nothing.
    parent->swapChildren(0, 9);
    EXPECT_EQ(order(*parent), "cabd");
}

TEST(AnimationTest, AngleScalePivotAndOpacityKeepTheirRanges) {
    // Stored angles lie in 0 to 359. 725 loses two full turns and becomes 5, -90 becomes 270, and
    // negative full turns must give 0, not 360.
    struct AngleCase {
        int in, stored;
    } angles[] = {{725, 5}, {-90, 270}, {-360, 0}, {-720, 0}, {359, 359}, {360, 0}};
    auto n = node("n");
    for (const auto& c : angles) {
        n->setAngle(c.in);
        EXPECT_EQ(n->getAngle(), c.stored) << c.in;
    }
    // A negative scale is raised to 0, unlike opacity and pivot below, where a value out of range
    // is refused and the old one stays.
    n->setScale(-2);
    EXPECT_EQ(n->getScaleX(), 0);
    EXPECT_EQ(n->getScaleY(), 0);
    n->setScale(2, 3);
    EXPECT_EQ(n->getScaleY(), 3);
    n->setOpacity(0.4);
    n->setOpacity(1.5);
    n->setOpacity(-0.1);
    EXPECT_EQ(n->getOpacity(), 0.4);
    // The axes are checked separately: x refuses 2 and stays at 0, while y accepts 0.5.
    n->setPivot(2, 0.5);
    EXPECT_EQ(n->getPivotX(), 0);
    EXPECT_EQ(n->getPivotY(), 0.5);
    n->setPivot(1.5);
    EXPECT_EQ(n->getPivotY(), 0.5);
}

TEST(AnimationTest, AbsoluteValuesCombineAncestors) {
    auto root = node("root"), parent = node("parent"), child = node("child");
    root->addChild(parent);
    parent->addChild(child);
    parent->setLocation(100, 20);
    child->setLocation(10, 5);
    parent->setOpacity(0.5);
    child->setOpacity(0.5);
    parent->setAngle(350);
    child->setAngle(20);
    parent->setScale(2);
    child->setScale(3, 0.5);
    // Locations are plain sums, 100 + 10 and 20 + 5; the parent's scale of 2 and its angle leave
    // them alone.
    EXPECT_EQ(child->getAbsoluteX(), 110);
    EXPECT_EQ(child->getAbsoluteY(), 25);
    EXPECT_DOUBLE_EQ(child->getAbsoluteOpacity(), 0.25);
    // The sum 350 + 20 is not wrapped, so an absolute angle can exceed the range kept for a stored
    // one.
    EXPECT_EQ(child->getAbsoluteAngle(), 370);
    EXPECT_DOUBLE_EQ(child->getAbsoluteScaleX(), 6);
    EXPECT_DOUBLE_EQ(child->getAbsoluteScaleY(), 1);
    EXPECT_EQ(child->getDepth(), 2);
}

// A node that builds its own child, as widgets with parts do, before any shared_ptr holds it.
class Composite : public RecordingNode {
public:
    Composite() : RecordingNode("composite", nullptr), part(node("part")) {
        // While the constructor runs no shared_ptr owns this object, so the part joins the
        // children without a usable parent link.
        addChild(part);
        part->setLocation(7, 3);
    }
    std::shared_ptr<RecordingNode> part;
};

TEST(AnimationTest, ChildrenAddedInAConstructorLearnTheirParentWhenItIsAdded) {
    auto composite = std::make_shared<Composite>();
    EXPECT_EQ(composite->part->getParent(), nullptr) << "nobody held the node yet";
    auto root = node("root");
    // This call supplies the missing link. Without it the part's absolute position would leave out
    // the composite's 100 and 50.
    root->addChild(composite);
    composite->setLocation(100, 50);
    EXPECT_EQ(composite->part->getParent(), composite);
    EXPECT_EQ(composite->part->getAbsoluteX(), 107);
    EXPECT_EQ(composite->part->getAbsoluteY(), 53);
    EXPECT_EQ(composite->part->getDepth(), 2);

    // A child that hangs somewhere else keeps its parent when the node moves.
    auto other = node("other");
    auto moved = node("moved");
    other->addChild(moved);
    auto again = node("again");
    again->addChild(other);
    EXPECT_EQ(moved->getParent(), other);
}

// Counts calls of the four-int setBounds. The using declaration keeps the Rectangle overload
// visible, which the override would otherwise hide.
class BoundsWatcher : public RecordingNode {
public:
    BoundsWatcher() : RecordingNode("w", nullptr) {}
    using Animation::setBounds;
    void setBounds(int x, int y, int w, int h) override {
        ++calls;
        Animation::setBounds(x, y, w, h);
    }
    int calls = 0;
};

TEST(AnimationTest, EveryGeometrySetterPassesThroughSetBounds) {
    // The node lives on the stack, so these setters must work without a shared_ptr owner.
    BoundsWatcher w;
    w.setX(1);
    w.setY(2);
    w.setWidth(3);
    w.setHeight(4);
    w.setLocation(5, 6);
    w.setSize(7, 8);
    w.setBounds(Animation::Rectangle{9, 10, 11, 12});
    EXPECT_EQ(w.calls, 7);
    EXPECT_EQ(w.getBounds(), (Animation::Rectangle{9, 10, 11, 12}));
    // The right and bottom edges are exclusive: 9 + 11 = 20 and 10 + 12 = 22.
    EXPECT_EQ(w.getRight(), 20);
    EXPECT_EQ(w.getBottom(), 22);
    EXPECT_EQ(w.toString(), "w [9,10,11,12]");
}

TEST(AnimationTest, DeepVisibilityCallsDescendantOverridesButNotTheOwn) {
    auto top = node("top"), a = node("a"), b = node("b"), a1 = node("a1");
    top->addChild(a);
    top->addChild(b);
    a->addChild(a1);
    top->setVisible(true, true);
    // The two-argument form sets the flag of the node it is called on without going through that
    // node's override, yet reaches each descendant's override exactly once, grandchild a1
    // included.
    EXPECT_EQ(top->visibleCalls, 0);
    EXPECT_TRUE(top->isVisible());
    for (auto* n : {a.get(), b.get(), a1.get()}) {
        EXPECT_EQ(n->visibleCalls, 1) << n->getName();
        EXPECT_TRUE(n->isVisible());
    }
    // With false as the second argument the change stops at this node, so a stays visible.
    top->setVisible(false, false);
    EXPECT_FALSE(top->isVisible());
    EXPECT_TRUE(a->isVisible());
    top->setEnabled(true, true);
    EXPECT_TRUE(a1->isEnabled());
}

TEST(AnimationTest, ObserversAreCalledOnceInOrderAfterTheNode) {
    std::vector<std::string> log;
    auto n = std::make_shared<RecordingNode>("n", &log);
    // Implements both listener interfaces and writes to the same log as the node, so the log shows
    // the order between them.
    struct Listener : InputListener, AnimationListener {
        Listener(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
        void handleKeyEvent(KeyEvent&, Animation* node) override {
            log->push_back(name + " key " + node->getName());
        }
        void handleMouseEvent(MouseEvent&, Animation*) override {}
        void handleFocusEvent(FocusEvent&, Animation*) override {}
        void handleAnimationEvent(AnimationEvent& e) override {
            log->push_back(name + " " + AnimationEvent::idName(e.getID()));
        }
        std::string name;
        std::vector<std::string>* log;
    } first("first", &log), second("second", &log);
    n->addInputListener(&first);
    n->addInputListener(&second);
    // Registering first again neither adds a second call nor moves it behind second, and the null
    // is ignored.
    n->addInputListener(&first);
    n->addInputListener(nullptr);
    KeyEvent key(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_ENTER, KeyEvent::CHAR_UNDEFINED);
    n->processKeyEvent(key);
    EXPECT_EQ(log, (std::vector<std::string>{"n key 401", "first key n", "second key n"}));

    log.clear();
    n->removeInputListener(&first);
    n->processKeyEvent(key);
    EXPECT_EQ(log, (std::vector<std::string>{"n key 401", "second key n"}));

    log.clear();
    // Animation listeners are registered apart from input listeners, and here too a repeated
    // registration yields one call.
    n->addAnimationListener(&second);
    n->addAnimationListener(&second);
    AnimationEvent ended(AnimationEvent::ANIMATION_ENDED, n.get());
    n->processAnimationEvent(ended);
    EXPECT_EQ(log, (std::vector<std::string>{"second ANIMATION_ENDED"}));
    EXPECT_EQ(ended.toString(), "AnimationEvent (id=ANIMATION_ENDED, source=n [0,0,0,0])");
}

} // namespace
} // namespace quarn
