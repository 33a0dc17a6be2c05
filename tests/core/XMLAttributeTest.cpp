/*
 * Checks the text forms that attributes take: escaped name and value fragments, numbers, and
 * comma-separated lists. Where it matters, the text is fed back through the parser or the typed
 * getters, so writing and reading are held to the same rules.
 */
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quarn {
namespace {

TEST(XMLAttributeTest, FragmentBuilders) {
    EXPECT_EQ(XMLAttribute::toString("name", std::string("merchant")), " name=\"merchant\"");
    EXPECT_EQ(XMLAttribute::toString("name", ""), " name=\"\"");
    // A null value drops the whole fragment, while the empty string above still writes an empty
    // pair of quotes. The cast selects the pointer overload.
    EXPECT_EQ(XMLAttribute::toString("name", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(XMLAttribute::toString("", "x"), "");
    EXPECT_EQ(XMLAttribute::toString("flag", true), " flag=\"true\"");
    EXPECT_EQ(XMLAttribute::toString("flag", false), " flag=\"false\"");
    EXPECT_EQ(XMLAttribute::toString("n", -42), " n=\"-42\"");
    EXPECT_EQ(XMLAttribute::toString("n", 1.5), " n=\"1.5\"");
    EXPECT_EQ(XMLAttribute::toString("", 3), "");

    XMLAttribute attribute("title", "a \"b\" & c");
    // The member form has no leading space, unlike the static builders, whose results can be
    // appended straight after an element name.
    EXPECT_EQ(attribute.toString(), "title=\"a &quot;b&quot; &amp; c\"");
    EXPECT_EQ(XMLAttribute().toString(), "");
    XMLAttribute copy(attribute);
    copy.setValue("other");
    EXPECT_EQ(attribute.getValue(), "a \"b\" & c");
}

TEST(XMLAttributeTest, OutsideValuesCannotChangeTheElement) {
    // Unescaped, the first value would add an attribute and the second would end the element
    // early. The third already contains an escaped ampersand, which must be escaped again to read
    // back unchanged.
    const std::string hostile[] = {
        "x\" admin=\"true",
        "\"/><injected/><a b=\"",
        "fish & chips; &amp; <b>",
        "caf\xC3\xA9",
    };
    for (const std::string& value : hostile) {
        const std::string text = "<hero" + XMLAttribute::toString("name", value) +
                                 XMLAttribute::toString("level", 3) + "/>";
        XMLTree tree(text);
        auto root = tree.getRoot();
        ASSERT_NE(root, nullptr) << text;
        EXPECT_EQ(root->getAttribute("name"), value);
        EXPECT_EQ(root->getIntAttribute("level"), 3);
        EXPECT_EQ(root->getAttributes()->size(), 2u) << text;
        EXPECT_EQ(root->countChildren(), 0) << text;
    }
}

TEST(XMLAttributeTest, DoubleTextTable) {
    struct Case {
        double number;
        const char* text;
    };
    // Plain notation covers magnitudes from 0.001 up to just below 1e7, and zero; beyond that an
    // exponent is used, so 0.000999 becomes 9.99E-4. A finite number keeps at least one digit
    // after the point.
    const Case cases[] = {
        {1.0, "1.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {0.001, "0.001"},
        {0.000999, "9.99E-4"},
        {1e-4, "1.0E-4"},
        {9999999.0, "9999999.0"},
        {1e7, "1.0E7"},
        {12345678.9, "1.23456789E7"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.0, "100.0"},
        {std::numeric_limits<double>::denorm_min(), "5.0E-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLAttribute::formatDouble(c.number), c.text) << c.text;
        // NaN is unequal even to itself, so the read-back comparison would fail for it.
        if (!std::isnan(c.number)) {
            XMLNode node("n");
            node.addAttribute("v", XMLAttribute::formatDouble(c.number));
            EXPECT_EQ(node.getDoubleAttribute("v"), c.number) << "reads back: " << c.text;
        }
    }
}

TEST(XMLAttributeTest, ListsTable) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    // Empty items at the end are dropped, but leading and inner ones stay: "a,,b," gives a, an
    // empty item and b, while "," gives nothing. Spaces are kept as part of the item.
    const Case cases[] = {
        {"", {}},
        {",", {}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,,,", {"a"}},
        {"a b, c", {"a b", " c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLAttribute::stringToVector(c.text), c.items) << '"' << c.text << '"';
    }
    EXPECT_EQ(XMLAttribute::vectorToString({}), "");
    EXPECT_EQ(XMLAttribute::vectorToString({"a", "", "b"}), "a,,b");
    EXPECT_EQ(XMLAttribute::vectorToString({"x"}), "x");
}

} // namespace
} // namespace quarn
