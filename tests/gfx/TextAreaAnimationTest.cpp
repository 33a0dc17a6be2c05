/*
 * Checks how a text area breaks text into lines, then how it aligns, paints and scrolls them.
 * Widths are measured with FontManager in the area's default font, so the cases are built around
 * real text widths instead of fixed pixel counts. Wrapping happens in setText() at the width the
 * area has then, which is why the tests create the area at its width first and set the text
 * afterwards. The results are read back as lines, as painted columns of a rendered image, or as
 * viewport offsets after key and mouse events are passed in directly.
 */
#include "gfx/animations/TextAreaAnimation.h"

#include "gfx/FontManager.h"
#include "util/Text.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

// The members outlive the areas, which are locals of the test bodies. make() enables the area
// because its keys are ignored otherwise.
class TextAreaAnimationTest : public ::testing::Test {
protected:
    // An area without sheet wraps at its full width.
    std::shared_ptr<TextAreaAnimation> make(int width, int height = 200,
                                            ActionListener* listener = nullptr,
                                            std::optional<std::string> sheet = std::nullopt) {
        auto area = std::make_shared<TextAreaAnimation>(sheet, 0, 0, width, height, listener);
        area->setVisible(true);
        area->setEnabled(true);
        return area;
    }
    static int width(const std::string& text) {
        return FontManager::getStringWidth(TextAreaAnimation::DEFAULT_FONT, text);
    }
    static int lineHeight() { return FontManager::getMaxHeight(TextAreaAnimation::DEFAULT_FONT); }

    test::SheetFolder sheets_;
    test::InterfaceSounds sounds_;
};

using Lines = std::vector<std::string>;

// Compares lines, rejoined text and height for one text and width at a time. getText() returns the
// wrapped lines joined by line feeds, not the string that was set: "abc def" one pixel too narrow
// comes back as "abc\ndef", and "a\n\n" comes back as "a".
TEST_F(TextAreaAnimationTest, TextIsCutAtLineFeedsAndWrappedAtBlanks) {
    const int both = width("abc def");
    const int longWord = width("abcdefghijkl");
    struct Case {
        const char* name;
        std::optional<std::string> text;
        int width;
        Lines lines;
        std::optional<std::string> joined;
    };
    // Absent and empty text differ: nullopt gives no lines and nullopt back, "" gives one empty
    // line. Line feeds alone give no lines yet return an empty string.
    const Case cases[] = {
        {"two words that fit", "abc def", both + 2, {"abc def"}, "abc def"},
        {"two words that do not", "abc def", both - 1, {"abc", "def"}, "abc\ndef"},
        {"an empty paragraph stays", "a\n\nb", 300, {"a", "", "b"}, "a\n\nb"},
        {"empty paragraphs at the end go", "a\n\n", 300, {"a"}, "a"},
        {"line feeds alone give no line", "\n\n", 300, {}, ""},
        {"a word that fits alone goes to the next line whole",
         "abc abcdefghijkl",
         longWord + 2,
         {"abc", "abcdefghijkl"},
         "abc\nabcdefghijkl"},
        {"two blanks inside stay, blanks at the ends go", "  a  b  ", 300, {"a  b"}, "a  b"},
        {"markup is text", "$1 gold", 300, {"$1 gold"}, "$1 gold"},
        {"no text", std::nullopt, 300, {}, std::nullopt},
        {"an empty text is one empty line", "", 300, {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = make(c.width);
        area->setText(c.text);
        EXPECT_EQ(area->getLines(), c.lines);
        EXPECT_EQ(area->getText(), c.joined);
        // Height follows the line count, so a text without lines has height 0 and an empty line
        // counts as a full one.
        EXPECT_EQ(area->getContentHeight(), lineHeight() * int(c.lines.size()));
    }
    (void)longWord;
}

// The longest start of the text that is not wider than the width.
std::string longestStart(const std::string& text, int room) {
    std::string start;
    // Steps byte by byte, so the text must consist of one-byte characters, as the word passed in
    // does. If even the first one is too wide, the result is empty.
    for (char c : text) {
        // Measures the whole candidate rather than summing single widths, as the width of a string
        // need not equal the sum of its letters.
        if (FontManager::getStringWidth(TextAreaAnimation::DEFAULT_FONT, start + c) > room) {
            break;
        }
        start += c;
    }
    return start;
}

// Some cases give exact lines; the loop then checks rules that hold for every case: more than one
// line, none empty, none too wide, and no letter lost or repeated.
TEST_F(TextAreaAnimationTest, AWordWiderThanTheAreaIsCutWhereItMust) {
    const std::string word = "abcdefghijkl";
    // Five pixels short of the word, so it cannot fit even on a line of its own and has to be cut.
    const int room = width(word) - 5;
    const std::string first = longestStart(word, room);
    const std::string rest = word.substr(first.size());
    struct Case {
        const char* name;
        std::string text;
        int width;
        // Empty: only the rules below are checked, the cut depending on the face's widths.
        Lines lines;
        bool cutAtSeparators;
    };
    // A short word before the long one keeps its own line, and the cut starts on the next. A short
    // word after it joins the remainder: "abcdefghijkl xy" ends with rest + " xy". The path's
    // width stops one letter short of "quarnhall", so the last slash within reach is the one after
    // "ann" and the first line has to end there or earlier.
    const Case cases[] = {
        {"a long word after a short one", "xy " + word, room, {"xy", first, rest}, false},
        {"a long first word starts no empty line",
         word + " xy",
         room,
         {first, rest + " xy"},
         false},
        {"a path is cut after its separators",
         "/home/ann/quarnhall/users/ann/hero.damaged",
         width("/home/ann/quarnhal"),
         {},
         true},
        {"a word without separators is cut between characters",
         "/abcdefghijklmnop",
         width("/abcd"),
         {},
         false},
        {"letters of two bytes stay whole",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         width("\u00e9\u00e9\u00e9"),
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = make(c.width);
        area->setText(c.text);
        const Lines lines = area->getLines();
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        EXPECT_GT(lines.size(), 1u);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_FALSE(line.empty()) << "no empty line";
            EXPECT_LE(width(line), c.width) << line;
            // A two-byte letter split between lines would leave invalid UTF-8 on both sides, which
            // decodes to the replacement character.
            EXPECT_EQ(Text::decode(line).find(U'\uFFFD'), std::u32string::npos)
                << "cut inside a letter";
            // The last line is exempt, as it ends where the text ends and not at a cut.
            if (c.cutAtSeparators && i + 1 < lines.size()) {
                EXPECT_EQ(line.back(), '/') << line;
            }
            joined += line;
        }
        // A blank at a line break is dropped, so blanks are removed from both sides before
        // comparing: "xy" and "abcdefghijkl" join without the blank that stood between them.
        std::string expected = c.text;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, expected);
        EXPECT_LE(area->getContentWidth(), c.width) << "no sideways scroll";
        EXPECT_FALSE(area->isHorizontalBarShown());
    }
}

// However little room the area has, even none or less (a window laid out smaller than its
// margins), every letter is shown once and in order, and no paragraph ends on an empty line.
TEST_F(TextAreaAnimationTest, AnyWidthCutsEveryLetterOnceWithoutAnEmptyLastLine) {
    const std::string letters = "abcdefW";
    int narrowest = width("a");
    for (char c : letters) {
        narrowest = std::min(narrowest, width(std::string(1, c)));
    }
    // These conditions make the cases mean what their names say. With the narrowest letter above
    // one pixel, the widths 1 and narrowest - 1 are too small for every letter used. "W" must be
    // wider than "c" to overflow, and " c" wider than "c" so that the blank cannot share its line.
    ASSERT_GT(narrowest, 1);
    ASSERT_LT(width("c"), width("W"));
    ASSERT_LT(width("c"), width(" c"));
    struct Case {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    };
    // With no usable room each letter still gets a line, and the blank between the words gives
    // none: "ab cd" becomes a, b, c, d.
    const Lines oneByOne = {"a", "b", "c", "d"};
    // Blanks at the ends must not leave an empty line behind, whereas an empty paragraph between
    // two others keeps its line even at width 0.
    const Case cases[] = {
        {"less than no room", "ab cd", -5, oneByOne},
        {"no room", "ab cd", 0, oneByOne},
        {"one pixel", "ab cd", 1, oneByOne},
        {"narrower than any letter", "ab cd", narrowest - 1, oneByOne},
        {"room enough", "ab cd", 300, {"ab cd"}},
        {"blanks at the ends and between, no room", "  ab  cd  ", -5, oneByOne},
        {"an empty paragraph still stands", "ab\n\ncd", 0, {"a", "b", "", "c", "d"}},
        {"an empty text is one empty line", "", -5, {""}},
        {"a letter wider than the area, then one that fits", "W c", width("c"), {"W", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = make(c.width);
        area->setText(c.text);
        EXPECT_EQ(area->getLines(), c.lines);
        EXPECT_EQ(area->getContentHeight(), lineHeight() * int(c.lines.size()));
    }
}

// The text fits in both + 10, but not once 26 pixels are set aside, which leaves both - 16. When
// the sheet cannot be loaded the area has no bars, nothing is set aside, and the same text stays
// on one line.
TEST_F(TextAreaAnimationTest, TheVerticalBarsRoomIsKeptFreeWhenWrapping) {
    auto sheet = sheets_.sheet("bars.png", 6, 3, 26, 26);
    const int both = width("abc def");
    auto area = make(both + 10, 200, nullptr, sheet);
    area->setText(std::string("abc def"));
    EXPECT_EQ(area->getLines(), (Lines{"abc", "def"})) << "26 pixels are kept for the bar";
    auto missing = make(both + 10, 200, nullptr, std::string("no/such/sheet.png"));
    EXPECT_EQ(missing->getScrollBar(), ViewportAnimation::NO_BARS);
    missing->setText(std::string("abc def"));
    EXPECT_EQ(missing->getLines(), (Lines{"abc def"}));
}

// The first and last painted column of the image, -1 when nothing is painted.
std::pair<int, int> paintedColumns(const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x) {
        for (int y = 0; y < image.getHeight(); ++y) {
            // The top byte is alpha, so a pixel counts as painted as soon as it is not fully
            // transparent. One such pixel settles the column, hence the break.
            if (image.getRGB(x, y) >> 24) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(TextAreaAnimationTest, LinesAreAlignedInTheViewableWidth) {
    const std::string line = "Hello";
    const int w = width(line);
    // With 41 pixels left over, the line starts at 0 for left, 41 for right and 20 for centre, as
    // 41 / 2 rounds down.
    const int area = w + 41; // an odd leftover
    struct Case {
        int align;
        int start; // where the line's advance begins
    };
    for (const Case& c :
         {Case{TextAreaAnimation::ALIGN_LEFT, 0}, Case{TextAreaAnimation::ALIGN_RIGHT, area - w},
          Case{TextAreaAnimation::ALIGN_CENTER, (area - w) / 2}}) {
        SCOPED_TRACE(c.align);
        auto text = make(area, 40);
        text->setAlign(c.align);
        text->setText(line);
        auto [first, last] = paintedColumns(*test::render(*text));
        // Glyph ink need not begin or end exactly at the advance, so a few pixels of slack are
        // allowed around the expected start and end.
        EXPECT_GE(first, c.start - 1);
        EXPECT_LE(first, c.start + 3);
        EXPECT_LE(last, c.start + w + 1);
    }
    auto none = make(area, 40);
    none->setAlign(9);
    none->setText(line);
    EXPECT_EQ(paintedColumns(*test::render(*none)).first, -1)
        << "an unknown alignment draws nothing";
}

// Follows the vertical offset through keys and wheel notches, then the commands and sounds of keys
// that do not scroll. The steps build on each other, since each expected offset starts from the
// one before.
TEST_F(TextAreaAnimationTest, KeysWheelAndCommands) {
    test::ActionRecorder recorder;
    auto area = make(200, 100, &recorder, sheets_.sheet("bars.png", 6, 3, 26, 26));
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    area->setText(text);
    // Content this much taller than the 100 pixel area lets the offset reach 40 without being
    // stopped at the end of the text.
    ASSERT_GT(area->getContentHeight(), 300);

    auto down = test::keyPress(KeyEvent::VK_DOWN);
    area->processKeyEvent(down);
    EXPECT_EQ(area->getViewportY(), 20);
    auto wheel = test::mouse(MouseEvent::MOUSE_WHEEL, 50, 50, MouseEvent::NOBUTTON, 0, 1);
    area->processMouseEvent(wheel);
    EXPECT_EQ(area->getViewportY(), 40) << "a notch toward the user scrolls one step down";
    // Two notches of 20 pixels undo the 40 scrolled so far.
    auto up = test::mouse(MouseEvent::MOUSE_WHEEL, 50, 50, MouseEvent::NOBUTTON, 0, -2);
    area->processMouseEvent(up);
    EXPECT_EQ(area->getViewportY(), 0);

    area->setEnabled(false);
    area->processKeyEvent(down);
    EXPECT_EQ(area->getViewportY(), 0) << "keys need an enabled area";
    area->processMouseEvent(wheel);
    EXPECT_EQ(area->getViewportY(), 20) << "the wheel does not";
    // The keys below are handled only while the area is enabled.
    area->setEnabled(true);

    // Enter reports an action whose command is nullopt, as none was set on this area; Escape and
    // Tab report focus commands. Three commands arrive, but two sounds.
    for (int code : {KeyEvent::VK_ENTER, KeyEvent::VK_ESCAPE, KeyEvent::VK_TAB}) {
        auto key = test::keyPress(code);
        area->processKeyEvent(key);
    }
    EXPECT_EQ(recorder.commands,
              (std::vector<std::optional<std::string>>{std::nullopt, "FOCUS_TRAVERSE_ESCAPE",
                                                       "FOCUS_TRAVERSE_FORWARD"}));
    EXPECT_EQ(sounds_.played(), (std::vector<std::string>{"click", "tab"}));

    // The earlier sounds are not in this result, so played() hands back what was recorded since
    // its last call. Without a listener Enter still clicks.
    auto silent = make(200);
    auto enter = test::keyPress(KeyEvent::VK_ENTER);
    silent->processKeyEvent(enter);
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"}) << "without a listener too";
}

TEST_F(TextAreaAnimationTest, CtrlWheelScrollsSidewaysAndTheThumbDragsTheText) {
    // Wrapped wide, then narrowed: the lines are not wrapped again and stick out sideways.
    auto area = make(400, 100, nullptr, sheets_.sheet("bars.png", 6, 3, 26, 26));
    area->setText(std::string("averyveryverylongwordindeed\nb\nc\nd\ne\nf\ng\nh"));
    area->setSize(120, 100);
    // Sideways scrolling needs lines wider than the view, which the narrowed area must provide.
    ASSERT_GT(area->getContentWidth(), area->getViewableWidth());
    auto sideways = test::mouse(MouseEvent::MOUSE_WHEEL, 5, 5, MouseEvent::NOBUTTON,
                                InputEvent::CTRL_DOWN_MASK, 1);
    // With Ctrl held, one notch moves the horizontal offset by the usual 20 pixels and leaves the
    // vertical one alone.
    area->processMouseEvent(sideways);
    EXPECT_EQ(area->getViewportX(), 20);
    EXPECT_EQ(area->getViewportY(), 0);

    area->setViewportX(0);
    const int vw = area->getViewableWidth();
    const int vh = area->getViewableHeight();
    auto thumb = area->getVerticalThumb();
    // Five pixels right of the viewable width lies on the vertical bar. The press on the thumb
    // must come first, since the drag is measured from it.
    auto press = test::mouse(MouseEvent::MOUSE_PRESSED, vw + 5, thumb.position);
    auto drag = test::mouse(MouseEvent::MOUSE_DRAGGED, vw + 5, thumb.position + 4);
    area->processMouseEvent(press);
    area->processMouseEvent(drag);
    // The text moves by the share of the content height that 4 pixels are of the track, which is
    // the viewable height less twice 26. With a content of 220 and a vh of 74, that would be 4 *
    // 220 / 22 = 40; the division rounds down.
    EXPECT_EQ(area->getViewportY(), 4 * area->getContentHeight() / (vh - 52));
}

// Setting a text does not pull the viewport back, so a caller that wants to show the new text from
// its top has to reset the offset itself.
TEST_F(TextAreaAnimationTest, AShorterTextKeepsTheOldOffset) {
    auto area = make(200, 40);
    area->setText(std::string("1\n2\n3\n4\n5\n6\n7\n8"));
    area->setViewportY(100);
    // Read back instead of assuming 100, because the offset may be limited by the content height.
    const int offset = area->getViewportY();
    ASSERT_GT(offset, 0);
    area->setText(std::string("short"));
    EXPECT_EQ(area->getViewportY(), offset);
    // The single line now lies wholly above the viewport, so the render leaves the image
    // unpainted.
    EXPECT_EQ(paintedColumns(*test::render(*area)).first, -1) << "no line lies in view";
}

} // namespace
} // namespace quarn
