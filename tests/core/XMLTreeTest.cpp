#include "xml/XMLTree.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <thread>

namespace quarn {
namespace {

std::string write(const std::string& text) {
    return XMLTree(text).toString();
}

TEST(XMLTreeTest, ShippedLayoutReadsAndWritesBackByteForByte) {
    const std::string dialogue =
        "<dialogue name=\"merchant\" entry=\"intro\">\n"
        "  <choices id=\"intro\" title=\"You see a stern STR_MAN who looks like an "
        "adventurer.\">\n"
        "    <choice title=\"What do you do?\" response=\"Straight to business eh? Well, I'm a "
        "merchant.\" next=\"intro_job\"/>\n"
        "  </choices>\n"
        "</dialogue>\n";
    XMLTree tree(dialogue);
    ASSERT_NE(tree.getRoot(), nullptr);
    EXPECT_EQ(tree.toString(), dialogue);
    auto choice = tree.findNode("choice");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getAttribute("response"), "Straight to business eh? Well, I'm a merchant.");
    EXPECT_EQ(choice->getHeight(), 2);
}

TEST(XMLTreeTest, SmallLayouts) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"", ""},
        {"no element here", ""},
        {"<a/>", "<a/>\n"},
        {"<root a=\"1\"><child b=\"2\"/></root>", "<root a=\"1\">\n  <child b=\"2\"/>\n</root>\n"},
        {"<a></a>", "<a></a>\n"},
        {"<a>text</a>", "<a>text</a>\n"},
        {"<r><a></a></r>", "<r>\n  <a>  </a>\n</r>\n"},
        {"<r><s><t>abc</t></s></r>", "<r>\n  <s>\n    <t>abc    </t>\n  </s>\n</r>\n"},
        // Children win over text: text of an element with children is not written.
        {"<r>lost<c/>after</r>", "<r>\n  <c/>\n</r>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.text), c.written) << c.text;
    }
}

TEST(XMLTreeTest, LeafTextKeepsItsValueOverRepeatedSaves) {
    XMLTree tree("<r><s><t>abc</t><e></e><b>  two  </b></s></r>");
    std::string text = tree.toString();
    for (int round = 0; round < 3; ++round) {
        XMLTree again(text);
        EXPECT_EQ(again.findNode("t")->getData(), "abc") << round;
        EXPECT_EQ(again.findNode("e")->getData(), "") << round;
        EXPECT_EQ(again.findNode("b")->getData(), "  two  ") << round;
        EXPECT_EQ(again.toString(), text) << "the text form is stable, round " << round;
        text = again.toString();
    }
    // Only exactly the indentation goes: fewer blanks than that are the text's own.
    XMLTree shallow("<r>\n  <s>\n    <t>x  </t>\n  </s>\n</r>\n");
    EXPECT_EQ(shallow.findNode("t")->getData(), "x  ");
}

TEST(XMLTreeTest, EntityCodingTable) {
    struct Case {
        std::string text;
        std::string coded;
    };
    const Case cases[] = {
        {"plain 'text'\twith\ttabs\r\n", "plain 'text'\twith\ttabs\r\n"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"x=\"1\" & y", "x&equal;&quot;1&quot; &amp; y"},
        {"caf\xC3\xA9", "caf&#233;"},
        {"\xE2\x82\xAC", "&#8364;"},
        {"\xF0\x9F\x98\x80", "&#55357;&#56832;"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLTree::addEntities(c.text), c.coded);
        EXPECT_EQ(XMLTree::parseEntities(c.coded), c.text);
    }
}

TEST(XMLTreeTest, ParseEntitiesTable) {
    struct Case {
        const char* coded;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"&#65;", "A"},
        {"&#65601;", "A"}, // the unit is the number modulo 65536
        {"&#x41;", std::nullopt},
        {"&#;", std::nullopt},
        {"&#12a;", std::nullopt},
        {"it&apos;s", "its"},
        {"a&nbsp b;c", "ac"},
        {"fish & chips", std::nullopt},
        {"&quot;&amp;&lt;&gt;&equal;", "\"&<>="},
        {"&#55357;&#56832;", "\xF0\x9F\x98\x80"},
        {"&#55357;x", "\xED\xA0\xBDx"}, // a lone surrogate survives in its three-byte form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLTree::parseEntities(c.coded), c.text) << c.coded;
    }
    EXPECT_EQ(XMLTree::addEntities("\xED\xA0\xBDx"), "&#55357;x");
    EXPECT_EQ(XMLTree::addEntities("bad\xFFutf8"), "bad&#65533;utf8");
}

TEST(XMLTreeTest, FailedDecodingIsLoggedAndLeavesValueAbsent) {
    std::stringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    const int level = Debugger::getDebugLevel();
    Debugger::setDebugLevel(Debugger::ERROR);
    XMLTree tree("<r a=\"fish &amp chips\" b=\"2\"><leaf>x & y</leaf></r>");
    Debugger::setDebugLevel(level);
    std::cout.rdbuf(saved);

    EXPECT_EQ(captured.str(), "XMLTree.parseEntities failed to parse:\nfish &amp chips\n"
                              "XMLTree.parseEntities failed to parse:\nx & y\n");
    auto root = tree.getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getAttribute("a"), std::nullopt);
    EXPECT_EQ(root->getIntAttribute("a"), XMLNode::INT_FALLBACK);
    EXPECT_EQ(root->getAttribute("b"), "2") << "reading goes on after a failed value";
    EXPECT_EQ(root->findChild("leaf")->getData(), std::nullopt);
    EXPECT_EQ(tree.toString(), "<r b=\"2\">\n  <leaf/>\n</r>\n");
}

TEST(XMLTreeTest, OutsideTextRoundTripsThroughValuesAndLeafText) {
    const std::string values[] = {
        "<b>\"quoted\" & = sign</b>",
        "caf\xC3\xA9 \xF0\x9F\x98\x80",
        "\nstarts with a line feed\nand has more\n",
        "  blanks around  ",
        "",
    };
    for (const std::string& value : values) {
        auto root = XMLNode::create("r");
        root->addAttribute("v", value);
        auto leaf = XMLNode::create("leaf");
        leaf->setData(value);
        auto mid = XMLNode::create("mid");
        mid->addChild(leaf);
        root->addChild(mid);
        XMLTree tree;
        tree.setRoot(root);
        const std::string text = tree.toString();
        for (char c : text) {
            EXPECT_LT(static_cast<unsigned char>(c), 128) << "the coded form is 7-bit";
        }
        XMLTree back(text);
        ASSERT_NE(back.getRoot(), nullptr) << text;
        EXPECT_EQ(back.getRoot()->getAttribute("v"), value);
        EXPECT_EQ(back.findNode("leaf")->getData(), value);
        EXPECT_EQ(back.toVector().size(), 3u) << "no value adds an element";
    }
}

TEST(XMLTreeTest, MalformedTextHasNoRoot) {
    const char* cases[] = {
        "<?xml version=\"1.0\"?>\n<a/>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=\"1\"\n\nx/>",
        "</a><b/>",
        // Blanks around a name become part of it, and a name holds no blank: two blanks, a
        // blank before "=", a blank before "/>" (which makes "/" and what follows a name).
        "<a  x=\"1\"/>",
        "<a y =\"2\"/>",
        "<a x=\"1\" /><b y=\"2\"/>",
    };
    for (const char* text : cases) {
        XMLTree tree(text);
        EXPECT_EQ(tree.getRoot(), nullptr) << text;
        EXPECT_EQ(tree.toString(), "") << text;
    }
    EXPECT_EQ(XMLTree(static_cast<const char*>(nullptr)).getRoot(), nullptr);
}

TEST(XMLTreeTest, ReaderLiberties) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        // Carriage returns at line ends and free comment text between elements.
        {"<r>\r\n  <a x=\"1\"/>\r\n  some notes here\r\n  <b/>\r\n</r>\r\n",
         "<r>\n  <a x=\"1\"/>\n  <b/>\n</r>\n"},
        // A comment is an element whose attribute name swallows the comment.
        {"<r><!-- note=\"1\"/></r>", "<r>\n  <!-- note=\"1\"/>\n</r>\n"},
        // A blank after "=" is skipped; an apostrophe value is not one: the reader waits for the
        // next double quote.
        {"<a z= \"3\" w='4' v=\"5\"/>", "<a z=\"3\" w=\"5\"/>\n"},
        // Close tags are not compared; a second top-level element is ignored.
        {"<r><a></wrong></r><second/>", "<r>\n  <a>  </a>\n</r>\n"},
        // Text in front of a child and after a child's end is dropped.
        {"<r>before<c>kept</c>after</r>", "<r>\n  <c>kept  </c>\n</r>\n"},
        // Line feeds between tags and inside names vanish.
        {"<r\n>\n<c x=\"1\"\n/>\n<d\ne/>\n</r>", "<r>\n  <c x=\"1\"/>\n  <de/>\n</r>\n"},
        // The text ends inside a close tag: what was built is kept, open elements included.
        {"<r><a><b/></a", "<r>\n  <a>\n    <b/>\n  </a>\n</r>\n"},
        {"<r><a x=\"1\"/><b y=\"2", "<r>\n  <a x=\"1\"/>\n  <b/>\n</r>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.text), c.written) << c.text;
    }
    XMLTree values("<a v=\"\nfirst\nsecond\n\"/>");
    EXPECT_EQ(values.getRoot()->getAttribute("v"), "\nfirst\nsecond\n");
    EXPECT_EQ(values.toString(), "<a v=\"\nfirst\nsecond\n\"/>\n");
}

// Line feeds inside tags are skipped wherever they stand, so a text with one after every unit
// of every tag reads as the same tree (this drives the reader's unit-by-unit states through the
// whole writer's form).
TEST(XMLTreeTest, LineFeedsInsideTagsChangeNothing) {
    const std::string texts[] = {
        "<dialogue name=\"merchant\" entry=\"intro\">\n"
        "  <choices id=\"intro\" title=\"a &amp; b\">\n"
        "    <choice title=\"What?\" next=\"intro_job\"/>\n"
        "    <line>Well &lt;met&gt;    </line>\n"
        "    <empty a=\"\">    </empty>\n"
        "  </choices>\n"
        "</dialogue>\n",
        "<a x=\"1\" y=\"2\"/>",
        "<r><c/><d v=\"caf&#233;\"></d></r>",
    };
    for (const std::string& text : texts) {
        std::string spread;
        bool inValue = false;
        bool inText = false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            spread += c;
            if (c == '"') {
                inValue = !inValue;
            } else if (!inValue && c == '>') {
                inText = true;
            } else if (!inValue && c == '<') {
                inText = false;
            }
            // A leaf's text is kept only when "</" follows it directly.
            const bool closeTagOpens = c == '<' && k + 1 < text.size() && text[k + 1] == '/';
            if (!inValue && !inText && !closeTagOpens) {
                spread += '\n';
            }
        }
        const XMLTree expected(text);
        const XMLTree tree(spread);
        ASSERT_NE(tree.getRoot(), nullptr) << spread;
        EXPECT_EQ(tree.toString(), expected.toString()) << spread;
    }
}

// An attachment that counts its copies.
class Tag : public XMLObject {
public:
    explicit Tag(int value) : value_(value) {}
    std::unique_ptr<XMLObject> Clone() const override { return std::make_unique<Tag>(value_ + 1); }
    int value() const { return value_; }

private:
    int value_;
};

TEST(XMLTreeTest, CopiesAreDeepAndDetached) {
    XMLTree tree("<r a=\"1\"><c n=\"1\"><g/></c><c n=\"2\">t</c></r>");
    tree.getRoot()->getChild()->setObject(std::make_unique<Tag>(7));
    XMLTree copy(tree);
    ASSERT_NE(copy.getRoot(), tree.getRoot());
    EXPECT_EQ(copy.toString(), tree.toString());
    copy.findNode("g")->setName("changed");
    EXPECT_NE(tree.findNode("g"), nullptr) << "the source is untouched";

    auto source = tree.getRoot()->getChild();
    auto node = XMLNode::copy(source);
    EXPECT_TRUE(node->equals(*source));
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNext(), node);
    EXPECT_EQ(node->getChild()->getParent(), node);
    ASSERT_NE(node->getObject(), nullptr);
    EXPECT_NE(node->getObject(), source->getObject());
    EXPECT_EQ(static_cast<Tag*>(node->getObject())->value(), 8);

    XMLTree fromNode(source);
    EXPECT_EQ(fromNode.toString(), "<c n=\"1\">\n  <g/>\n</c>\n");
    EXPECT_EQ(XMLTree(XMLTree()).getRoot(), nullptr);
    EXPECT_EQ(XMLTree(XMLNode::Ptr()).getRoot(), nullptr);
}

TEST(XMLTreeTest, SearchesFollowDocumentOrder) {
    XMLTree tree("<r><a id=\"1\"><b id=\"2\"/><a id=\"3\"/></a><b id=\"4\"><a id=\"2\"/></b></r>");
    auto ids = [](const std::vector<XMLNode::Ptr>& nodes) {
        std::string out;
        for (const auto& node : nodes) {
            out += node->getAttribute("id").value_or("-");
        }
        return out;
    };
    EXPECT_EQ(ids(tree.toVector()), "-12342");
    EXPECT_EQ(tree.findNode("b")->getAttribute("id"), "2");
    EXPECT_EQ(tree.findNode("none"), nullptr);
    EXPECT_EQ(tree.findNodeByAttribute("id", "2")->getName(), "b");
    EXPECT_EQ(ids(tree.listNodesByName("a")), "132");
    EXPECT_EQ(ids(tree.listNodesByAttribute("id", "2")), "22");
    EXPECT_TRUE(tree.listNodesByName("none").empty());

    // From a start element: it and the following siblings round the ring.
    auto second = tree.getRoot()->getChild(1);
    EXPECT_EQ(ids(XMLTree::listNodesByName(second, "a")), "213");
    EXPECT_EQ(XMLTree::findNodeByAttribute(second, "id", "3")->getName(), "a");
}

TEST(XMLTreeTest, TreeSortVisitsEveryElement) {
    XMLTree tree("<r><x k=\"b\"><y k=\"2\"/><y k=\"1\"/></x><x k=\"a\"><y k=\"9\"/><y "
                 "k=\"10\"/></x></r>");
    tree.sortChildrenByAttribute("k");
    EXPECT_EQ(tree.toString(), "<r>\n"
                               "  <x k=\"a\">\n    <y k=\"10\"/>\n    <y k=\"9\"/>\n  </x>\n"
                               "  <x k=\"b\">\n    <y k=\"1\"/>\n    <y k=\"2\"/>\n  </x>\n"
                               "</r>\n");
    tree.sortChildrenByAttribute("k", true);
    EXPECT_EQ(tree.findNode("y")->getAttribute("k"), "2");
}

// Nodes of one read tree may be edited afterwards, also on different threads once they sit in
// trees of their own; their lists then grow on the heap and are given back there.
TEST(XMLTreeTest, ReadTreesCanBeEditedAndSplitAcrossThreads) {
    XMLTree tree("<r><a x=\"1\"><k/></a><b y=\"2\"/></r>");
    auto a = tree.getRoot()->removeChild("a");
    auto b = tree.getRoot()->removeChild("b");
    auto edit = [](const XMLNode::Ptr& node) {
        for (int i = 0; i < 200; ++i) {
            node->addAttribute("n" + std::to_string(i), std::string(40, 'v'));
            node->addChild(XMLNode::create("c"));
        }
        for (int i = 0; i < 150; ++i) {
            node->removeFirstChild();
            node->removeAttribute("n" + std::to_string(i));
        }
    };
    std::thread first(edit, a);
    std::thread second(edit, b);
    first.join();
    second.join();
    tree = XMLTree();
    EXPECT_EQ(a->countChildren(), 51);
    EXPECT_EQ(a->getAttributes()->size(), 51u);
    EXPECT_EQ(b->countChildren(), 50);
    EXPECT_EQ(b->getAttribute("y"), "2");
    EXPECT_EQ(XMLTree(a).findNode("k"), nullptr) << "the first children went first";
}

// The reader refuses such depths (below), but code can still build them.
TEST(XMLTreeTest, DeepTreesCostNoCallStack) {
    constexpr int depth = 100000;
    // Built from the leaf up, so that no step walks the chain.
    auto top = XMLNode::create("leaf");
    top->setData("x");
    for (int i = 0; i < depth; ++i) {
        auto parent = XMLNode::create("n");
        parent->addChild(top);
        top = parent;
    }
    XMLTree tree;
    tree.setRoot(top);
    top.reset();
    auto found = tree.findNode("leaf");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getHeight(), depth);
    found.reset();
    EXPECT_EQ(tree.toVector().size(), static_cast<std::size_t>(depth) + 1);
    XMLTree copy(tree);
    EXPECT_EQ(copy.listNodesByName("leaf").size(), 1u);
    tree.sortChildrenByAttribute("k");
}

std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i <= depth; ++i) {
        text += "<n>";
    }
    text += "x";
    for (std::size_t i = 0; i <= depth; ++i) {
        text += "</n>";
    }
    return text;
}

TEST(XMLTreeTest, NestingDeeperThanTheLimitIsMalformed) {
    test::TempDir dir;
    {
        test::LogCapture log(dir / "deep.txt", Debugger::ERROR);
        // The deepest element has depth ancestors.
        const XMLTree deepest(nested(XMLTree::MAX_DEPTH));
        ASSERT_NE(deepest.getRoot(), nullptr);
        const auto all = deepest.toVector();
        EXPECT_EQ(all.back()->getHeight(), static_cast<int>(XMLTree::MAX_DEPTH));
        EXPECT_EQ(all.back()->getData(), "x");
        EXPECT_EQ(XMLTree(deepest.toString()).toString(), deepest.toString());
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
    // One level more, and far more (a small text that would otherwise write out as gigabytes).
    for (const std::size_t depth : {XMLTree::MAX_DEPTH + 1, std::size_t{100000}}) {
        test::LogCapture log(dir / ("deeper" + std::to_string(depth) + ".txt"), Debugger::ERROR);
        const XMLTree tree(nested(depth));
        EXPECT_EQ(tree.getRoot(), nullptr) << depth;
        EXPECT_EQ(tree.toString(), "");
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"XMLTree refused a text nested deeper than 256 levels"});
    }
    // Depth counts open elements only: closed siblings do not add up.
    std::string wide = "<r>";
    for (int i = 0; i < 1000; ++i) {
        wide += "<a><b/></a>";
    }
    wide += "</r>";
    EXPECT_EQ(XMLTree(wide).toVector().size(), 2001u);
}

// The 14 bytes a fuzzer first found: element names holding "<" and ">".
constexpr char FIRST_FINDING[] = "<\n<><><<><</-/";

TEST(XMLTreeTest, NamesTheWriterCannotGiveBackAreMalformed) {
    const char* cases[] = {
        FIRST_FINDING,
        // Element names.
        "<a<b/>",
        "<a=b/>",
        "<\"a\"/>",
        "<a'b/>",
        "<a&amp;b/>",
        "<a\tb/>",
        "<a\rb/>",
        "<r><c<d/></r>",
        // Attribute names.
        "<r a b=\"1\"/>",
        "<r a/b=\"1\"/>",
        "<r \"a\"=\"1\"/>",
        "<r a<b=\"1\"/>",
        "<r a>b=\"1\"/>",
        "<r><c x=\"1\" y\tz=\"2\"/></r>",
        // Also on the way into the stray unit after a value.
        "<r a b=\"1\"x/>",
        // The refused name is the one line: its value is not decoded any more.
        "<r a b=\"fish &amp chips\"/>",
    };
    test::TempDir dir;
    for (const char* text : cases) {
        test::LogCapture log(dir / "names.txt", Debugger::ERROR);
        const XMLTree tree(text);
        EXPECT_EQ(tree.getRoot(), nullptr) << text;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << text << "\n" << log.text();
        EXPECT_TRUE(lines[0].starts_with("XMLTree refused a malformed text: the name \""))
            << lines[0];
    }
}

TEST(XMLTreeTest, LegalNamesReadAndRoundTrip) {
    const std::string names[] = {
        "a",        "msg",  "a-b", "a_b", "a.b", "x1", "abc:def", "gr\u00f6\u00dfe", "\u540d\u524d",
        "monster*", "orc+", "?pi", "!--",
    };
    for (const std::string& name : names) {
        const std::string text = "<" + name + " " + name + "=\"v\"><" + name + "/></" + name + ">";
        const XMLTree tree(text);
        ASSERT_NE(tree.getRoot(), nullptr) << name;
        EXPECT_EQ(tree.getRoot()->getName(), name);
        EXPECT_EQ(tree.getRoot()->getAttribute(name), "v");
        ASSERT_NE(tree.getRoot()->getChild(), nullptr);
        EXPECT_EQ(tree.getRoot()->getChild()->getName(), name);
        const std::string written = tree.toString();
        EXPECT_EQ(written,
                  "<" + name + " " + name + "=\"v\">\n  <" + name + "/>\n</" + name + ">\n");
        EXPECT_EQ(XMLTree(written).toString(), written) << name;
    }
}

// The reader takes names and values in steps of several units at once; what it finds must not
// depend on where in such a step a unit stands, nor on how close to the end of the text a name or
// value ends.
TEST(XMLTreeTest, NamesAndValuesOfEveryLengthRead) {
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string name(length, 'n');
            std::string value(length, 'v');
            // "#" and a control unit may stand in a name, the end of a value is its quote.
            name[at] = at % 2 == 0 ? '#' : '\x01';
            value[at] = '"';
            const std::string coded = value.substr(0, at) + "&quot;" + value.substr(at + 1);
            const std::string text = "<" + name + " " + name + "=\"" + coded + "\"/>";
            const XMLTree tree(text);
            ASSERT_NE(tree.getRoot(), nullptr) << text;
            EXPECT_EQ(tree.getRoot()->getName(), name) << text;
            EXPECT_EQ(tree.getRoot()->getAttribute(name), value) << text;
            EXPECT_EQ(tree.toString(), text + "\n");

            // The same name with a blank at that place is refused wherever the blank stands.
            std::string refused(length + 1, 'n');
            refused[at + 1] = '<';
            EXPECT_EQ(XMLTree("<" + refused + "/>").getRoot(), nullptr) << refused;
            refused[at + 1] = ' ';
            EXPECT_EQ(XMLTree("<r " + refused + "=\"1\"/>").getRoot(), nullptr) << refused;

            // A value that ends right before the end of the text, and a leaf text close to it.
            const std::string open = "<r a=\"" + value.substr(0, at) + "\"/";
            const XMLTree cut(open);
            ASSERT_NE(cut.getRoot(), nullptr) << open;
            EXPECT_EQ(cut.getRoot()->getAttribute("a"), value.substr(0, at)) << open;
            const XMLTree leaf("<r>" + std::string(at, 't') + "</r>");
            EXPECT_EQ(leaf.getRoot()->getData(), std::string(at, 't'));
        }
    }
}

} // namespace
} // namespace quarn
