#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

// For every text the reader accepts, its written form reads back as a tree that writes the same
// text again: a damaged file saved once is never "repaired" into a third file on the next save.
// The XML fuzz harness checks the same on every input it makes; the inputs it found are here too.
void expectFixedPoint(const std::string& text) {
    const XMLTree first(text);
    const std::string written = first.toString();
    if (!first.getRoot()) {
        EXPECT_EQ(written, "") << text;
        return;
    }
    const XMLTree second(written);
    ASSERT_NE(second.getRoot(), nullptr) << "written form of [" << text << "] does not read:\n"
                                         << written;
    EXPECT_EQ(second.toString(), written) << "read from [" << text << "]";
}

TEST(XMLTreeFixedPointTest, WrittenFormIsAFixedPoint) {
    const std::string texts[] = {
        // The writer's own layouts.
        "<dialogue name=\"merchant\" entry=\"intro\">\n"
        "  <choices id=\"intro\" title=\"You see a stern STR_MAN who looks like an "
        "adventurer.\">\n"
        "    <choice title=\"What do you do?\" response=\"Straight to business eh?\" "
        "next=\"intro_job\"/>\n"
        "  </choices>\n"
        "</dialogue>\n",
        "<a/>",
        "<root a=\"1\"><child b=\"2\"/></root>",
        "<r><a></a></r>",
        "<r><s><t>abc</t></s></r>",
        "<a v=\"&lt;&gt;&amp;&equal;&quot; caf&#233; &#55357;&#56832;\">x &amp; y</a>",
        "<a v=\"\nfirst\nsecond\n\"/>",
        // The reader's liberties.
        "<r>\r\n  <a x=\"1\"/>\r\n  some notes here\r\n  <b/>\r\n</r>\r\n",
        "// a comment line\n<anim width=\"32\">\n  // more notes\n  <emitter x=\"1\"/>\n</anim>\n",
        "<r><!-- note=\"1\"/></r>",
        "<a z= \"3\" w='4' v=\"5\"/>",
        "<r><a></wrong></r><second/>",
        "<r>before<c>kept</c>after</r>",
        "<r\n>\n<c x=\"1\"\n/>\n<d\ne/>\n</r>",
        // Damaged texts: cut short, stray units, failed entities, odd text and blanks.
        "<r><a><b/></a",
        "<r><a x=\"1\"/><b y=\"2",
        "<r><a>text",
        "<r><a>text</",
        "<r a=\"fish &amp chips\" b=\"2\"><leaf>x & y</leaf></r>",
        "<r><c>  </c><d>    </d><e>x  </e></r>",
        "<r><s><t>    </t></s></r>",
        "<r>\xff\xfe<c v=\"\xc3\x28\xff\"/></r>",
        "<r><c/>\n</r>\n</r>\n<x/>",
        "<<r>>",
        "<r x=\"1\"\n\n/>",
        "<r><c>&#0;&#-1;&#65536;</c></r>",
    };
    for (const std::string& text : texts) {
        expectFixedPoint(text);
    }
}

// Inputs the fuzz harnesses found, each a plain case here once it was mended.
TEST(XMLTreeFixedPointTest, FuzzFindings) {
    struct Finding {
        std::string text;
        bool hasRoot;
    };
    const Finding findings[] = {
        // Element names holding "<" and ">": refused, as the writer could not give them back.
        {std::string("<\n<><><<><</-/"), false},
    };
    test::TempDir dir;
    test::LogCapture log(dir / "findings.txt", Debugger::ERROR);
    for (const Finding& finding : findings) {
        EXPECT_EQ(XMLTree(finding.text).getRoot() != nullptr, finding.hasRoot) << finding.text;
        expectFixedPoint(finding.text);
    }
}

} // namespace
} // namespace quarn
