/*
 * Exercises the XML node as an attribute list and as a member of a ring of siblings: typed
 * reading, editing, moving, searching, sorting and comparing. Trees are built either from
 * one-letter child names or by parsing text, and results are mostly compared as a joined string of
 * names or as written XML, which checks order and content at once. Links to parent and siblings
 * are checked as well, since moving or removing a node has to update both rings.
 */
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quarn {
namespace {

// The children's names joined, for order checks.
std::string names(const XMLNode::Ptr& node) {
    std::string out;
    for (const auto& child : node->children()) {
        out += child->getName();
    }
    return out;
}

// Makes one child per character, in order, so names() on a fresh parent gives the argument back.
XMLNode::Ptr parentOf(const std::string& childNames) {
    auto parent = XMLNode::create("p");
    for (char c : childNames) {
        parent->addChild(XMLNode::create(std::string(1, c)));
    }
    return parent;
}

TEST(XMLNodeTest, TypedGettersTable) {
    struct Case {
        const char* value;
        int asInt;
        std::int64_t asLong;
    };
    // The integer getters take an optional minus and digits, nothing else: a plus sign, a space or
    // a decimal point gives the fallback. Range is judged per type, so 2147483648 falls back as an
    // int but reads normally as a long.
    const Case cases[] = {
        {"12", 12, 12},
        {"-0", 0, 0},
        {"-17", -17, -17},
        {"+1", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {" 1", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"1 ", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"1.0", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"0x10", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"-", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", XMLNode::INT_FALLBACK, 2147483648LL},
        {"9223372036854775807", XMLNode::INT_FALLBACK, INT64_MAX},
        {"9223372036854775808", XMLNode::INT_FALLBACK, XMLNode::LONG_FALLBACK},
    };
    for (const Case& c : cases) {
        XMLNode node("n");
        node.addAttribute("v", c.value);
        EXPECT_EQ(node.getIntAttribute("v"), c.asInt) << '"' << c.value << '"';
        EXPECT_EQ(node.getLongAttribute("v"), c.asLong) << '"' << c.value << '"';
    }
    XMLNode empty("n");
    // A missing attribute reads as the smallest int or 64-bit value, the smallest positive double,
    // or false. Callers who must tell these from stored values need getAttribute, which returns an
    // empty optional.
    EXPECT_EQ(empty.getIntAttribute("v"), -2147483648);
    EXPECT_EQ(empty.getLongAttribute("v"), INT64_MIN);
    EXPECT_EQ(empty.getDoubleAttribute("v"), std::numeric_limits<double>::denorm_min());
    EXPECT_FALSE(empty.getBooleanAttribute("v"));
}

TEST(XMLNodeTest, DoubleAndBooleanGetters) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    // More lenient than the integer getters: a plus sign and surrounding spaces are accepted. Text
    // that is no number gives the fallback, but a number out of range does not: 1e400 becomes
    // infinity and 1e-400 becomes zero.
    const std::pair<const char*, double> doubles[] = {
        {"1.5", 1.5},
        {"-2", -2.0},
        {"1.0E-4", 1e-4},
        {"3e2", 300.0},
        {".5", 0.5},
        {" 7.25 ", 7.25},
        {"+1", 1.0},
        {"abc", tiny},
        {"1.2.3", tiny},
        {"", tiny},
        {"1e400", HUGE_VAL},
        {"1e-400", 0.0},
        {"-Infinity", -HUGE_VAL},
    };
    for (const auto& [text, expected] : doubles) {
        XMLNode node("n");
        node.addAttribute("v", text);
        EXPECT_EQ(node.getDoubleAttribute("v"), expected) << '"' << text << '"';
    }
    // Just the exact lower-case words true, yes and y count; a capital or a trailing space makes
    // the value false.
    const std::pair<const char*, bool> booleans[] = {
        {"true", true}, {"yes", true},    {"y", true}, {"True", false},
        {"1", false},   {"false", false}, {"", false}, {"yes ", false},
    };
    for (const auto& [text, expected] : booleans) {
        XMLNode node("n");
        node.addAttribute("v", text);
        EXPECT_EQ(node.getBooleanAttribute("v"), expected) << '"' << text << '"';
    }
}

TEST(XMLNodeTest, AttributeEditing) {
    XMLNode node("n");
    EXPECT_EQ(node.getAttributes(), std::nullopt) << "no attributes is absent, not empty";
    node.addAttribute("a", "1");
    node.addAttribute("b", "2");
    // Adding does not look for an existing name, so the node now holds two attributes called a.
    node.addAttribute("a", "3");
    EXPECT_EQ(node.getAttribute("a"), "1") << "the first match wins";
    EXPECT_EQ(node.getAttribute("A"), std::nullopt) << "case counts";
    node.setAttribute("a", "4");
    // Setting a name that is not there does nothing, as the written node below shows;
    // setOrAddAttribute is the call that appends.
    node.setAttribute("missing", "5");
    node.setOrAddAttribute("b", "6");
    node.setOrAddAttribute("c", "7");
    // Renames the first a in place. The second one, with value 3, keeps its name and is what
    // removeAttribute finds next.
    node.setAttributeName("a", "z");
    EXPECT_EQ(node.toString(), "<n z=\"4\" b=\"6\" a=\"3\" c=\"7\"/>");
    EXPECT_EQ(node.removeAttribute("a"), "3");
    EXPECT_EQ(node.removeAttribute("a"), std::nullopt);
    EXPECT_EQ(node.getAttributes()->size(), 3u);

    // Replaces the whole list, whereas addAttributes appends to it and ignores an absent list.
    node.setAttributes(XMLNode::Attributes{{"x", "1"}});
    node.addAttributes(std::nullopt);
    node.addAttributes(XMLNode::Attributes{{"y", "2"}});
    EXPECT_EQ(node.toString(), "<n x=\"1\" y=\"2\"/>");
    // An attribute given no value reads as missing and is not written.
    node.addAttribute("none", std::nullopt);
    EXPECT_EQ(node.getAttribute("none"), std::nullopt);
    EXPECT_EQ(node.toString(), "<n x=\"1\" y=\"2\"/>");
    node.setOrAddAttribute("none", "now");
    EXPECT_EQ(node.getAttribute("none"), std::nullopt) << "still the first of that name";
}

// What the reader refuses, code cannot set either: the writer could not give such a name back.
TEST(XMLNodeTest, NamesThatCannotBeWrittenBackAreRefused) {
    const std::string refused[] = {"a<b", "a b", "a/b", "\"a\"", "a=b",  "",
                                   "a>b", "a'b", "a&b", "a\tb",  "a\nb", "a\rb"};
    test::TempDir dir;
    for (const std::string& name : refused) {
        // A fresh capture for each name, so the line count at the end covers this name's refusals
        // alone.
        test::LogCapture log(dir / "refused.txt", Debugger::ERROR);
        EXPECT_EQ(XMLNode::create(name)->getName(), "") << name;
        auto node = XMLNode::create("n");
        node->setName(name);
        node->addAttribute("k", "1");
        node->addAttribute(name, "2");
        node->setOrAddAttribute(name, "3");
        node->setAttributeName("k", name);
        node->addAttributes(XMLNode::Attributes{{"j", "4"}, {name, "5"}});
        // A refused name spoils only its own entry: j from the same list is still added, and k
        // survives the failed rename.
        EXPECT_EQ(node->toString(), "<n k=\"1\" j=\"4\"/>") << name;
        node->setAttributes(XMLNode::Attributes{{name, "6"}});
        // When the only entry is refused the node has no attributes at all, not an empty list.
        EXPECT_EQ(node->getAttributes(), std::nullopt) << name;
        // One line for each refused call: create, setName, addAttribute, setOrAddAttribute,
        // setAttributeName, addAttributes and setAttributes. A new call with the bad name in this
        // loop changes the number.
        EXPECT_EQ(log.lines().size(), 7u) << name << "\n" << log.text();
    }
    const std::string legal[] = {"a",  "msg",     "a-b",           "a_b", "a.b",
                                 "x1", "abc:def", "\u00e9t\u00e9", "orc+"};
    for (const std::string& name : legal) {
        auto node = XMLNode::create("n");
        node->setName(name);
        node->addAttribute(name, "v");
        EXPECT_EQ(node->getName(), name);
        EXPECT_EQ(node->getAttribute(name), "v");
        XMLTree tree(node);
        // Written, parsed and written again, the text must stay the same. The tree ends its output
        // with a newline.
        EXPECT_EQ(XMLTree(tree.toString()).toString(), "<" + name + " " + name + "=\"v\"/>\n");
    }
}

TEST(XMLNodeTest, ChildPositions) {
    auto p = parentOf("abc");
    // Positions refer to the ring as it stands at each call: abc becomes xabc, then xaybc, then
    // xaybcz, and the negative position appends w.
    p->addChild(XMLNode::create("x"), 0);
    p->addChild(XMLNode::create("y"), 2);
    p->addChild(XMLNode::create("z"), 5); // equal to the count: appends
    p->addChild(XMLNode::create("w"), -3);
    EXPECT_EQ(names(p), "xaybczw");
    EXPECT_EQ(p->countChildren(), 7);
    // An index past the end gives null, but a negative one gives the last child.
    EXPECT_EQ(p->getChild(7), nullptr);
    EXPECT_EQ(p->getChild(-5)->getName(), "w");
    EXPECT_EQ(p->getLastChild()->getName(), "w");
    EXPECT_EQ(p->getChild()->getName(), "x");
    EXPECT_EQ(p->indexOf(p->findChild("b")), 3);
    // The search goes by identity, so another node with the same name is not found.
    EXPECT_EQ(p->indexOf(XMLNode::create("b")), -1);
    // With no children there is no last one to fall back on, so even a negative index gives null.
    EXPECT_EQ(XMLNode::create("e")->getChild(-1), nullptr);

    // The children form a ring.
    EXPECT_EQ(p->getLastChild()->getNext(), p->getChild());
    EXPECT_EQ(p->getChild()->getPrev(), p->getLastChild());
    EXPECT_EQ(p->findChild("y")->getNext()->getName(), "b");
    auto alone = XMLNode::create("alone");
    // A node without siblings is a ring of one, so next and previous are never null here.
    EXPECT_EQ(alone->getNext(), alone);
    EXPECT_EQ(alone->getPrev(), alone);
}

TEST(XMLNodeTest, RemovingChildren) {
    auto p = parentOf("abcdef");
    p->findChild("c")->addAttribute("k", "v");
    auto b = p->findChild("b");
    p->removeChild(b);
    // A removed node loses its parent and closes into a ring of its own, ready to be added
    // elsewhere.
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(b->getNext(), b);
    EXPECT_EQ(p->removeChild("e")->getName(), "e");
    EXPECT_EQ(p->removeChild(std::string("none")), nullptr);
    // With b and e gone the ring is a, c, d, f, so index 1 is c.
    EXPECT_EQ(p->removeChild(1)->getName(), "c");
    EXPECT_EQ(p->removeFirstChild()->getName(), "a");
    EXPECT_EQ(p->removeLastChild()->getName(), "f");
    EXPECT_EQ(names(p), "d");
    p->removeChild(XMLNode::create("d")); // not a child: nothing
    // The only child that carried k was c, which has already been taken out.
    EXPECT_EQ(p->removeChildByAttribute("k", "v"), nullptr);
    p->removeFirstChild();
    EXPECT_EQ(p->getChild(), nullptr);
    EXPECT_EQ(p->removeFirstChild(), nullptr);
}

TEST(XMLNodeTest, MovingAndLinking) {
    auto first = parentOf("ab");
    auto second = parentOf("c");
    auto a = first->getChild();
    // No removal is needed first: adding a node that already has a parent takes it out of its old
    // ring.
    second->addChild(a);
    EXPECT_EQ(names(first), "b") << "a node is in one ring only";
    EXPECT_EQ(names(second), "ca");
    EXPECT_EQ(a->getParent(), second);

    // A node cannot become its own descendant.
    a->addChild(second);
    // Both calls are ignored, since second is the parent of a and the other argument is a itself.
    a->addChild(a);
    EXPECT_EQ(a->countChildren(), 0);

    // setChild takes the whole ring from the given child on; null lets go of all.
    auto target = XMLNode::create("t");
    // The ring of second is c, a. Starting at index 1 it reads a, c, which becomes the order under
    // target, and second is left without children.
    target->setChild(second->getChild(1));
    EXPECT_EQ(names(target), "ac");
    EXPECT_EQ(second->countChildren(), 0);
    EXPECT_EQ(target->getChild()->getParent(), target);
    target->setChild(nullptr);
    EXPECT_EQ(target->countChildren(), 0);
    EXPECT_EQ(a->getParent(), nullptr);

    a->setParent(first);
    EXPECT_EQ(a->getParent(), first);
    EXPECT_EQ(first->indexOf(a), -1) << "setParent sets the link only";
    EXPECT_EQ(a->getHeight(), 0);

    // A child outlives its parent safely.
    XMLNode::Ptr orphan;
    {
        // The parent is released at the end of this block while orphan still holds the child,
        // whose links must then no longer lead to the parent.
        auto temporary = parentOf("o");
        orphan = temporary->getChild();
    }
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(orphan->getNext(), orphan);
}

TEST(XMLNodeTest, FindChildByAttributes) {
    // Both children have a="1", so a lookup by a and b succeeds only if every pair is compared,
    // not just the first.
    XMLTree tree("<r><c a=\"1\" b=\"2\" n=\"one\"/><c a=\"1\" b=\"3\" n=\"two\"/></r>");
    auto root = tree.getRoot();
    EXPECT_EQ(root->findChildByAttribute("b", "3")->getAttribute("n"), "two");
    EXPECT_EQ(root->findChildByAttribute("b", "4"), nullptr);
    EXPECT_EQ(root->findChildByAttributes({"a", "b"}, {"1", "3"})->getAttribute("n"), "two");
    EXPECT_EQ(root->findChildByAttributes({"a", "b"}, {"1", "9"}), nullptr);
    // Names and values are matched by position, so lists of different length find nothing. Two
    // empty lists set no condition and give the first child.
    EXPECT_EQ(root->findChildByAttributes({"a", "b"}, {"1"}), nullptr);
    EXPECT_EQ(root->findChildByAttributes({}, {})->getAttribute("n"), "one");
    EXPECT_EQ(root->removeChildByAttribute("n", "one")->getAttribute("b"), "2");
    EXPECT_EQ(root->countChildren(), 1);
}

TEST(XMLNodeTest, ReverseAndSortChildren) {
    struct Case {
        const char* text;
        bool descending;
        const char* order; // the "n" attributes after sorting
    };
    // Values are compared as text. Where the same children are sorted both ways, the descending
    // order is the ascending one reversed, so x and y, which lack the attribute, also change
    // places: 12xy becomes yx21.
    const Case cases[] = {
        {"<p><c v=\"b\" n=\"b\"/><c v=\"a\" n=\"a\"/><c v=\"c\" n=\"c\"/></p>", false, "abc"},
        {"<p><c v=\"b\" n=\"b\"/><c v=\"a\" n=\"a\"/><c v=\"c\" n=\"c\"/></p>", true, "cba"},
        // Byte order: upper case before lower case, 10 before 9; a tie goes to the first in
        // the ring as it stands at that step (the swaps moved "a" behind "x").
        {"<p><c v=\"9\" n=\"9\"/><c v=\"10\" n=\"1\"/><c v=\"a\" n=\"a\"/><c v=\"B\" n=\"B\"/>"
         "<c v=\"a\" n=\"x\"/></p>",
         false, "19Bxa"},
        // Children without the attribute follow, or come first when descending.
        {"<p><c n=\"x\"/><c v=\"2\" n=\"2\"/><c n=\"y\"/><c v=\"1\" n=\"1\"/></p>", false, "12xy"},
        {"<p><c n=\"x\"/><c v=\"2\" n=\"2\"/><c n=\"y\"/><c v=\"1\" n=\"1\"/></p>", true, "yx21"},
        {"<p><c n=\"x\"/><c n=\"y\"/></p>", true, "yx"},
    };
    for (const Case& c : cases) {
        XMLTree tree(c.text);
        auto root = tree.getRoot();
        root->sortChildrenByAttribute("v", c.descending);
        std::string order;
        for (const auto& child : root->children()) {
            // Each child in the table needs an n attribute, because the optional is dereferenced
            // unchecked.
            order += *child->getAttribute("n");
        }
        EXPECT_EQ(order, c.order) << c.text << (c.descending ? " descending" : "");
        // Reordering must also repair the backward link from first to last, which the forward
        // order string would not reveal.
        EXPECT_EQ(root->getChild()->getPrev(), root->getLastChild()) << "the ring is intact";
        EXPECT_EQ(root->indexOf(root->getLastChild()), root->countChildren() - 1);
    }
    auto p = parentOf("abcde");
    p->reverseChildren();
    EXPECT_EQ(names(p), "edcba");
    // The index follows the new order, so a moves from position 0 to 4.
    EXPECT_EQ(p->indexOf(p->findChild("a")), 4);
}

TEST(XMLNodeTest, SortByNameAndAttribute) {
    XMLTree tree("<p><b v=\"2\"/><a v=\"9\"/><x/><b v=\"1\"/><a v=\"10\"/><c v=\"5\"/></p>");
    auto root = tree.getRoot();
    // Groups by name first, then sorts by value as text within a name, which puts a10 before a9.
    // The child x has no v and is printed with a dash.
    root->sortChildrenByNameAndAttribute("v");
    std::string order;
    for (const auto& child : root->children()) {
        order += child->getName() + child->getAttribute("v").value_or("-") + " ";
    }
    EXPECT_EQ(order, "a10 a9 b1 b2 c5 x- ");
    // Here x stays last even though its name is the greatest, so children without the attribute do
    // not move to the front as they do in a descending sortChildrenByAttribute.
    root->sortChildrenByNameAndAttribute("v", true);
    order.clear();
    for (const auto& child : root->children()) {
        order += child->getName() + child->getAttribute("v").value_or("-") + " ";
    }
    EXPECT_EQ(order, "c5 b1 b2 a10 a9 x- ") << "names descend, values still ascend";
}

TEST(XMLNodeTest, OwnLineComparisons) {
    // The first two children are identical, the third has the same tag but a child instead of
    // text, and the fourth differs in its attribute value.
    XMLTree tree("<r><c a=\"1\">t</c><c a=\"1\">t</c><c a=\"1\"><d/></c><c a=\"2\"/></r>");
    auto root = tree.getRoot();
    auto c0 = root->getChild(0);
    auto c1 = root->getChild(1);
    auto c2 = root->getChild(2);
    auto c3 = root->getChild(3);
    EXPECT_TRUE(c0->equals(*c1));
    EXPECT_EQ(c0->compareTo(*c1), 0);
    EXPECT_FALSE(c0->equals(*c2)) << "with and without children differ";
    EXPECT_FALSE(c2->equals(*c3));
    EXPECT_LT(c2->compareTo(*c3), 0);
    EXPECT_GT(c3->compareTo(*c2), 0);
    // The two string overloads compare different things: compareTo takes the node's written line,
    // equals takes its name.
    EXPECT_EQ(c0->compareTo(std::string("<c a=\"1\">t</c>")), 0);
    EXPECT_TRUE(c0->equals(std::string("c")));
    // A node with children writes only its opening tag here; the child and the closing tag are not
    // part of its own line.
    EXPECT_EQ(c2->toString(), "<c a=\"1\">");
    // Two levels give four spaces, written before the opening tag and again before the closing
    // tag, even though both stand on the same line.
    EXPECT_EQ(c0->toString(2), "    <c a=\"1\">t    </c>");
}

} // namespace
} // namespace quarn
