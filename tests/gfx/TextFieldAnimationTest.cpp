/*
 * Feeds made-up key, mouse and focus events to a text field and checks what comes of them: its
 * text, caret, selection, geometry, sounds, log lines and pixels. The fixture draws a small frame
 * sheet for a layout, builds a visible, enabled field from it, and turns key codes or strings into
 * events. Key presses and typed characters are separate events, so editing keys go through one
 * helper and text through the other. Most tests build a fresh field, because caret, anchor and
 * text carry over from one event to the next. Where a fit or a position depends on the font, the
 * expected value is measured with FontManager instead of being written as a number.
 */
#include "gfx/animations/TextFieldAnimation.h"

#include "gfx/FontManager.h"
#include "util/Text.h"

#include "WidgetTestSupport.h"
#include "support/LogCapture.h"
#include "support/PictureColumns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::cellColor;
using test::differIn;

// The default text field frames: three columns in one row, 60 by 45 pixels at 32-pixel tiles
// and 90 by 60 at 48-pixel tiles.
struct Layout {
    // Serves both as the folder name of the generated sheet and as the trace label of the tests
    // that loop over the layouts.
    const char* name;
    // The width is that of all three frame columns together, so one column is 60 / 3 = 20 or 90 /
    // 3 = 30 pixels wide.
    int width, height;
};
constexpr Layout LAYOUTS[] = {{"32", 60, 45}, {"48", 90, 60}};

constexpr int SHIFT = InputEvent::SHIFT_DOWN_MASK;
constexpr int CTRL = InputEvent::CTRL_DOWN_MASK;

// Counts change events, so a test can tell how often the field reported, whether or not its text
// came out different.
class TextCounter : public TextListener {
public:
    void textValueChanged(TextEvent& event) override {
        EXPECT_EQ(event.getID(), TextEvent::TEXT_VALUE_CHANGED);
        ++changes;
    }
    int changes = 0;
};

class TextFieldAnimationTest : public ::testing::Test {
protected:
    // Writes a sheet of three cells in one row to the layout's own folder and loads the field from
    // that path. The listener is a plain pointer and must outlive its use by the field; without
    // one the commands go nowhere.
    std::shared_ptr<TextFieldAnimation> make(const Layout& layout, int width,
                                             ActionListener* listener = nullptr) {
        auto path = sheets_.sheet(std::string(layout.name) + "/field.png", 3, 1, layout.width / 3,
                                  layout.height);
        auto field = std::make_shared<TextFieldAnimation>(path, 0, 0, width, listener);
        field->setVisible(true);
        field->setEnabled(true);
        return field;
    }
    // Sends a press with no typed event after it, which is enough for caret, delete and command
    // keys but enters no character.
    static void press(TextFieldAnimation& field, int code, int modifiers = 0) {
        auto key = test::keyPress(code, modifiers);
        field.processKeyEvent(key);
    }
    // Decodes the text first, so there is one event per code point, not per byte: "hi" gives two
    // events, and a Cyrillic letter of two bytes gives one. No press event comes before them.
    static void type(TextFieldAnimation& field, const std::string& text, int modifiers = 0) {
        for (char32_t c : Text::decode(text)) {
            auto key = test::keyTyped(c, modifiers);
            field.processKeyEvent(key);
        }
    }

    // Holds the generated sheets and also lends its folder to the log file of the masking test.
    test::SheetFolder sheets_;
    // Its played() list starts afresh after each call, so a test sees just the sounds since it
    // last asked.
    test::InterfaceSounds sounds_;
};

// The default margins are 15 at the sides and 12 above and below: 200 - 2 * 15 = 170 and 45 - 2 *
// 12 = 21. A margin of -1 leaves that direction as it was, so after setMargin(20, -1) the box is
// 200 - 40 = 160 wide and still starts at y 12.
TEST_F(TextFieldAnimationTest, TheTextBoxIsTheFieldLessItsMargins) {
    auto field = make(LAYOUTS[0], 200);
    EXPECT_EQ(field->getBounds(), (Animation::Rectangle{0, 0, 200, 45}));
    EXPECT_EQ(field->getTextBounds(), (Animation::Rectangle{15, 12, 170, 21}));
    field->setMargin(20, -1);
    EXPECT_EQ(field->getTextBounds(), (Animation::Rectangle{20, 12, 160, 21}));
    // A width of 10 is raised to the three frame columns, 60, and the height of 99 gives way to
    // the frame's 45. The text box then keeps 60 - 2 * 20 = 20 pixels.
    field->setBounds(0, 0, 10, 99);
    EXPECT_EQ(field->getBounds(), (Animation::Rectangle{0, 0, 60, 45})) << "widened, frame height";
    EXPECT_EQ(field->getTextBounds(), (Animation::Rectangle{20, 12, 20, 21}));
}

// One step of a key script: a press of a key code, or the typing of a text.
struct Key {
    int code;
    int modifiers;
    // Null marks a key press. Otherwise the text is typed and the code is ignored; the modifiers
    // count either way.
    const char* typed;
};
Key k(int code, int modifiers = 0) {
    return {code, modifiers, nullptr};
}
// Carries no modifiers, so the cases that type with Ctrl held spell out the whole Key instead.
Key t(const char* text) {
    return {0, 0, text};
}

// Runs each script on a new field and compares text, caret and anchor at the end. Both indexes
// count characters, and an anchor of -1 means no selection. In the case of "Z", Right puts the
// caret at 1, Shift+End selects from 1 to 3, and typing replaces "bc", which gives "aZ" with the
// caret at 2.
TEST_F(TextFieldAnimationTest, KeysMoveTheCaretSelectWithShiftAndDelete) {
    struct Case {
        const char* name;
        // No value means the field has no text at all, which getText() keeps apart from an empty
        // string.
        std::optional<std::string> start;
        std::vector<Key> keys;
        std::optional<std::string> text;
        int caret;
        // The end of the selection that stays put while the caret moves: after End and Shift+Left
        // in "abc" it is 3 and the caret is 2.
        int anchor;
    };
    using K = KeyEvent;
    // Scripts start with the caret at 0, since setText does not move it to the end; that is why
    // many begin with End. VK_A + 21 is the code of V. In the Cyrillic case End gives 3 and Left
    // gives 2, so Backspace removes the middle letter and leaves the caret at 1, where counting
    // bytes would give other numbers.
    const Case cases[] = {
        {"shift+left from the end selects the last character",
         "abc",
         {k(K::VK_END), k(K::VK_LEFT, SHIFT)},
         "abc",
         2,
         3},
        {"backspace removes the selection",
         "abc",
         {k(K::VK_END), k(K::VK_LEFT, SHIFT), k(K::VK_BACK_SPACE)},
         "ab",
         2,
         -1},
        {"the anchor stays while shift is held",
         "abc",
         {k(K::VK_HOME), k(K::VK_RIGHT, SHIFT), k(K::VK_RIGHT, SHIFT)},
         "abc",
         2,
         0},
        {"a move without shift clears the selection",
         "abc",
         {k(K::VK_RIGHT, SHIFT), k(K::VK_RIGHT)},
         "abc",
         2,
         -1},
        {"left stops at 0, right at the end",
         "ab",
         {k(K::VK_LEFT), k(K::VK_END), k(K::VK_RIGHT)},
         "ab",
         2,
         -1},
        {"typing replaces the selection",
         "abc",
         {k(K::VK_RIGHT), k(K::VK_END, SHIFT), t("Z")},
         "aZ",
         2,
         -1},
        {"ctrl+a then a character replaces everything",
         "abc",
         {k(K::VK_A, CTRL), t("x")},
         "x",
         1,
         -1},
        {"ctrl+v and ctrl-typed letters insert nothing",
         "abc",
         {k(K::VK_A + 21, CTRL), {0, CTRL, "v"}},
         "abc",
         0,
         -1},
        {"ctrl+alt types",
         "abc",
         {k(K::VK_END), {0, CTRL | InputEvent::ALT_DOWN_MASK, "@"}},
         "abc@",
         4,
         -1},
        {"backspace at 0 and delete at the end do nothing",
         "abc",
         {k(K::VK_BACK_SPACE), k(K::VK_END), k(K::VK_DELETE)},
         "abc",
         3,
         -1},
        {"delete removes the character after the caret",
         "abc",
         {k(K::VK_RIGHT), k(K::VK_DELETE)},
         "ac",
         1,
         -1},
        {"backspace removes the character before the caret",
         "abc",
         {k(K::VK_END), k(K::VK_BACK_SPACE)},
         "ab",
         2,
         -1},
        {"deleting the only character leaves no text",
         "a",
         {k(K::VK_END), k(K::VK_BACK_SPACE)},
         std::nullopt,
         0,
         -1},
        {"deleting forward the only character leaves no text",
         "a",
         {k(K::VK_DELETE)},
         std::nullopt,
         0,
         -1},
        {"deleting a selection of everything leaves no text",
         "abc",
         {k(K::VK_A, CTRL), k(K::VK_DELETE)},
         std::nullopt,
         0,
         -1},
        {"escape clears the selection", "abc", {k(K::VK_A, CTRL), k(K::VK_ESCAPE)}, "abc", 3, -1},
        {"typing into an empty field", std::nullopt, {t("hi")}, "hi", 2, -1},
        {"characters, not bytes",
         "жук",
         {k(K::VK_END), k(K::VK_LEFT), k(K::VK_BACK_SPACE)},
         "жк",
         1,
         -1},
        {"caret keys without text",
         std::nullopt,
         {k(K::VK_END), k(K::VK_RIGHT, SHIFT)},
         std::nullopt,
         0,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = make(LAYOUTS[0], 200);
        // Set before the start text, because one case holds letters that the plain filter does not
        // take.
        field->setCyrillic(true);
        field->setText(c.start);
        for (const Key& key : c.keys) {
            if (key.typed) {
                type(*field, key.typed, key.modifiers);
            } else {
                press(*field, key.code, key.modifiers);
            }
        }
        // Compares optionals, so a field whose last character was deleted must report no value; an
        // empty string would fail here.
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(field->getCaretIndex(), c.caret);
        EXPECT_EQ(field->getSelectionIndex(), c.anchor);
    }
}

// Types one character into an empty field under each filter and checks that it is either stored
// and heard, or neither.
TEST_F(TextFieldAnimationTest, FiltersDecideWhichCharactersMayBeTyped) {
    struct Case {
        // "plain" matches none of the three names compared below, so it stands for a field with
        // all three switches off.
        const char* filter;
        char32_t c;
        bool taken;
    };
    // The rows sit on both sides of the filters' edges: 189 is plain but 233 is not, 233 is in the
    // Cyrillic set but 0x101 is not, and 0xFFFE is the last value tried that the universal filter
    // takes. The limited filter refuses even the space and the hyphen.
    const Case cases[] = {
        {"plain", U'a', true},        {"plain", U' ', true},      {"plain", U'~', true},
        {"plain", 167, true},         {"plain", 189, true},       {"plain", 233, false},
        {"plain", U'ж', false},       {"limited", U' ', false},   {"limited", U'-', false},
        {"limited", U'Q', true},      {"limited", U'7', true},    {"limited", 167, false},
        {"cyrillic", 233, true},      {"cyrillic", U'ж', true},   {"cyrillic", U'Ё', true},
        {"cyrillic", U'№', true},     {"cyrillic", U'€', true},   {"cyrillic", 0x101, false},
        {"universal", 0x101, true},   {"universal", U'中', true}, {"universal", 0xFFFE, true},
        {"universal", 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(std::uint32_t(c.c)));
        auto field = make(LAYOUTS[1], 300);
        // All three switches are set on each pass, so no more than one of them is on.
        field->setLimited(std::string(c.filter) == "limited");
        field->setCyrillic(std::string(c.filter) == "cyrillic");
        field->setUniversal(std::string(c.filter) == "universal");
        auto key = test::keyTyped(c.c);
        field->processKeyEvent(key);
        // A refused first character must leave the field without any text, so has_value() alone
        // tells the two outcomes apart.
        EXPECT_EQ(field->getText().has_value(), c.taken);
        if (c.taken) {
            // Compares decoded code points, because the stored string may take several bytes for
            // the one character.
            EXPECT_EQ(Text::decode(*field->getText()), std::u32string(1, c.c));
        }
        // A character that the filter refuses makes no sound, unlike one that passes the filter
        // but does not fit the box.
        EXPECT_EQ(sounds_.played(),
                  c.taken ? std::vector<std::string>{"typed"} : std::vector<std::string>{});
    }
}

TEST_F(TextFieldAnimationTest, CharacterTablesAndTextTests) {
    // The size and the two loops together fix the table's content: 0x410 to 0x44F is 64 letters,
    // and the four code points listed after them make 68. An added character fails the size check
    // and a missing one fails a lookup.
    EXPECT_EQ(TextFieldAnimation::CYRILLIC.size(), 68u);
    for (char32_t c = 0x410; c <= 0x44F; ++c) {
        EXPECT_NE(TextFieldAnimation::CYRILLIC.find(c), std::u32string::npos) << std::uint32_t(c);
    }
    for (char32_t c : {char32_t(0x401), char32_t(0x451), char32_t(0x2116), char32_t(0x20AC)}) {
        EXPECT_NE(TextFieldAnimation::CYRILLIC.find(c), std::u32string::npos) << std::uint32_t(c);
    }
    EXPECT_TRUE(TextFieldAnimation::isEnglish(std::string("Hello, world ½")));
    EXPECT_FALSE(TextFieldAnimation::isEnglish(std::string("Привет")));
    EXPECT_TRUE(TextFieldAnimation::isCyrillic(std::string("Привет, мир")));
    // An empty text passes because it holds no character that could fail, while the absence of a
    // text does not pass.
    EXPECT_TRUE(TextFieldAnimation::isEnglish(std::string()));
    EXPECT_FALSE(TextFieldAnimation::isEnglish(std::nullopt));
    EXPECT_FALSE(TextFieldAnimation::isUniversal(std::string("a\tb")));
    EXPECT_FALSE(TextFieldAnimation::isLimited(U'a', false));
}

// The box is 200 - 2 * 15 = 170 pixels wide, and a text must stay below that, not equal it. Typing
// one letter over and over finds the longest text that is taken, and the rest of the test tries to
// go beyond it by typing at the end, by typing in the middle and by setting the text.
TEST_F(TextFieldAnimationTest, TextIsTakenOnlyWhileItFitsTheTextBox) {
    auto field = make(LAYOUTS[0], 200);
    TextCounter counter;
    field->setTextListener(&counter);
    for (int i = 0; i < 40; ++i) {
        type(*field, "W");
    }
    const std::string full = *field->getText();
    const auto& font = field->getFont();
    // This pair brackets the limit: the stored text is narrower than the box, and one more letter
    // would reach or pass it.
    EXPECT_LT(FontManager::getStringWidth(font, full), 170);
    EXPECT_GE(FontManager::getStringWidth(font, full + "W"), 170);
    // The byte count can stand in for the character count because the text is plain ASCII.
    EXPECT_EQ(field->getCaretIndex(), int(full.size()));
    EXPECT_EQ(counter.changes, 40) << "the listener hears refused texts too";
    // Throws away the sounds of the 40 characters, so the next check hears one key alone.
    sounds_.played();

    type(*field, "W");
    EXPECT_EQ(field->getText(), full);
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"typed"}) << "the sound still plays";

    // Home and Right put the caret at 1, so a caret that moved on in spite of the refusal would
    // show up as 2.
    press(*field, KeyEvent::VK_HOME);
    press(*field, KeyEvent::VK_RIGHT);
    type(*field, "W");
    EXPECT_EQ(field->getText(), full);
    EXPECT_EQ(field->getCaretIndex(), 1) << "a refused character leaves the caret in place";

    field->setText(full + "WWWW");
    EXPECT_EQ(field->getText(), full);
    // Setting an empty string differs from setting no value: the field then has a text of length
    // 0.
    field->setText(std::string());
    EXPECT_EQ(field->getText(), std::string()) << "an empty text is a text";
}

// Covers the three effects of an echo character: what is shown, what is measured against the box,
// and what reaches the log. The log is opened at the FLOOD level before the first key, so that key
// lines are written to it.
TEST_F(TextFieldAnimationTest, MaskedFieldShowsAndMeasuresTheEchoAndLogsNothing) {
    test::LogCapture log(sheets_.path() / "log.txt", Debugger::FLOOD);
    auto field = make(LAYOUTS[0], 200);
    type(*field, "ab");
    // Proves that an unmasked field does log its keys; without this the later check that a line is
    // absent could pass for the wrong reason.
    EXPECT_TRUE(log.contains("Key pressed: a (97)")) << log.text();

    // The echo is a wide letter and the text typed next is narrow, so the two possible ways of
    // measuring give clearly different lengths. The characters already typed are masked as well,
    // so "ab" shows as "WW".
    field->setEchoChar(U'W');
    EXPECT_EQ(field->getDisplayedText(), std::string("WW"));
    for (int i = 0; i < 40; ++i) {
        type(*field, "i");
    }
    const std::string shown = *field->getDisplayedText();
    // There is one echo per code point of the text, and the echo takes one byte, so size() counts
    // the echoes.
    EXPECT_EQ(Text::codePointCount(*field->getText()), shown.size());
    EXPECT_NE(field->getText()->find("ii"), std::string::npos);
    EXPECT_LT(FontManager::getStringWidth(field->getFont(), shown), 170);
    EXPECT_GE(FontManager::getStringWidth(field->getFont(), shown + "W"), 170)
        << "the fit test measures the echo, not the text";
    // The letter i is typed only while the mask is on, so a line naming it could come from nowhere
    // but the masked field.
    EXPECT_FALSE(log.contains("Key pressed: i")) << log.text();

    field->setEchoChar(std::nullopt);
    EXPECT_EQ(field->getDisplayedText(), field->getText());
}

// Checks which command each key sends and that disabling the field stops the commands, but neither
// the sounds nor the typing.
TEST_F(TextFieldAnimationTest, CommandsReachAnEnabledListenerAndPlayTheirSounds) {
    test::ActionRecorder recorder;
    auto field = make(LAYOUTS[0], 200, &recorder);
    press(*field, KeyEvent::VK_ENTER);
    press(*field, KeyEvent::VK_TAB);
    press(*field, KeyEvent::VK_TAB, SHIFT);
    // Enter arrives with no command string, as none was set on this field, while Tab and Shift+Tab
    // carry fixed names for the two directions.
    EXPECT_EQ(recorder.commands,
              (std::vector<std::optional<std::string>>{std::nullopt, "FOCUS_TRAVERSE_FORWARD",
                                                       "FOCUS_TRAVERSE_BACKWARD"}));
    // Three presses give two entries, with a single "tab" for Tab and Shift+Tab together.
    EXPECT_EQ(sounds_.played(), (std::vector<std::string>{"click", "tab"}));
    field->setEnabled(false);
    press(*field, KeyEvent::VK_ENTER);
    type(*field, "q");
    // Still the three commands from before: the Enter on the disabled field clicked but sent
    // nothing.
    EXPECT_EQ(recorder.commands.size(), 3u);
    EXPECT_EQ(field->getText(), std::string("q")) << "a disabled field still types";
    EXPECT_EQ(sounds_.played(), (std::vector<std::string>{"click", "typed"}));
}

// The text box spans x 15 to 185 and y 12 to 33 in this 200 by 45 field. The presses at x 5 and
// 190 therefore fall beside it, and the one at y 40 falls below it.
TEST_F(TextFieldAnimationTest, TheMousePlacesTheCaretAndDragsASelection) {
    auto field = make(LAYOUTS[0], 200);
    auto pressAt = [&](int x, int y, int modifiers = 0) {
        auto e = test::mouse(MouseEvent::MOUSE_PRESSED, x, y, MouseEvent::BUTTON1, modifiers);
        field->processMouseEvent(e);
    };
    pressAt(5, 20);
    EXPECT_EQ(field->getCaretIndex(), 0) << "an empty field ignores presses";
    EXPECT_EQ(field->getSelectionIndex(), -1);

    field->setText(std::string("abcd"));
    pressAt(190, 20);
    EXPECT_EQ(field->getCaretIndex(), 4) << "right of the box: the end";
    pressAt(5, 20);
    EXPECT_EQ(field->getCaretIndex(), 0) << "left of the box: the start";
    pressAt(190, 40);
    EXPECT_EQ(field->getCaretIndex(), 0) << "below the box the caret stays";

    const auto& font = field->getFont();
    int ab = FontManager::getStringWidth(font, "ab");
    // Three pixels past the place where "ab" ends, counted from the box's left edge at 15. The
    // width is measured, so the test does not depend on the font's letter widths.
    pressAt(15 + ab + 2 + 1, 20);
    EXPECT_EQ(field->getCaretIndex(), 2) << "just right of the boundary after b";
    // With Shift the old caret, 2, becomes the anchor and the caret goes to the end, as x 180 is
    // still in the box but past the text.
    pressAt(180, 20, SHIFT);
    EXPECT_EQ(field->getSelectionIndex(), 2);
    EXPECT_EQ(field->getCaretIndex(), 4);

    // A plain press drops the selection and sets the caret to 0, which is where the drag then
    // anchors.
    pressAt(5, 20);
    auto drag = test::mouse(MouseEvent::MOUSE_DRAGGED, 190, 20, MouseEvent::NOBUTTON);
    field->processMouseEvent(drag);
    EXPECT_EQ(field->getSelectionIndex(), 0);
    EXPECT_EQ(field->getCaretIndex(), 4);
    auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 190, 20);
    field->processMouseEvent(release);
    pressAt(5, 20);
    auto drag2 = test::mouse(MouseEvent::MOUSE_DRAGGED, 100, 20, MouseEvent::NOBUTTON);
    // The release comes between press and drag, so the drag finds no button held and must not
    // select. The earlier press at x 5 has already cleared the old selection.
    field->processMouseEvent(release);
    field->processMouseEvent(drag2);
    EXPECT_EQ(field->getSelectionIndex(), -1) << "no drag selection after the release";
}

// The caret may stand at 0 to the length, so 3 is taken for "abc" and 4 is ignored. The anchor has
// a narrower range: at the length it turns into -1.
TEST_F(TextFieldAnimationTest, IndexSettersIgnoreWhatLiesOutsideTheText) {
    auto field = make(LAYOUTS[0], 200);
    field->setText(std::string("abc"));
    field->setCaretIndex(3);
    EXPECT_EQ(field->getCaretIndex(), 3);
    field->setCaretIndex(4);
    EXPECT_EQ(field->getCaretIndex(), 3);
    field->setSelectionIndex(2);
    EXPECT_EQ(field->getSelectionIndex(), 2);
    field->setSelectionIndex(3);
    EXPECT_EQ(field->getSelectionIndex(), -1) << "the length clears the selection";
}

TEST_F(TextFieldAnimationTest, RendersTheFrameTheCaretAndTheSelection) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        // The extra 17 pixels leave a middle that is no multiple of the column width: 197 - 2 * 20
        // = 157 and 287 - 2 * 30 = 227. The last middle tile must therefore be cut off where the
        // right column begins.
        const int width = 3 * layout.width + 17;
        auto field = make(layout, width);
        const int cw = layout.width / 3;
        // Gives the sheet colour expected at x: the first and last columns are drawn once at the
        // ends and the middle column is repeated between them.
        auto frameAt = [&](int x) { return cellColor(x < cw ? 0 : (x >= width - cw ? 2 : 1), 0); };
        auto frame = test::render(*field);
        // Looks at both pixels beside each seam as well as the outer edges, along row 0, which
        // lies above the text box.
        for (int x : {0, cw - 1, cw, width / 2, width - cw - 1, width - cw, width - 1}) {
            EXPECT_EQ(frame->getRGB(x, 0), frameAt(x)) << x;
        }

        field->setText(std::string("abc"));
        auto gained = test::focus(FocusEvent::FOCUS_GAINED);
        // The caret is drawn only while the field has the focus, so this has to come before the
        // renders that look for it.
        field->processFocusEvent(gained);
        const auto box = field->getTextBounds();
        const std::uint32_t caret = TextFieldAnimation::CARET_COLOR.argb();
        const int abc = FontManager::getStringWidth(field->getFont(), "abc");
        const int a = FontManager::getStringWidth(field->getFont(), "a");

        field->setCaretIndex(0);
        auto atStart = test::render(*field);
        // The two checks take opposite corners of the caret, so it must be two pixels wide and as
        // high as the box.
        EXPECT_EQ(atStart->getRGB(box.x, box.y), caret);
        EXPECT_EQ(atStart->getRGB(box.x + 1, box.y + box.height - 1), caret);

        press(*field, KeyEvent::VK_RIGHT);
        press(*field, KeyEvent::VK_END, SHIFT);
        // The pixel checks below rely on a selection from 1 to 3, so the test stops here if the
        // keys did not produce it.
        ASSERT_EQ(field->getSelectionIndex(), 1);
        auto selected = test::render(*field);
        EXPECT_EQ(selected->getRGB(box.x + abc, box.y), caret) << "the caret after the text";
        EXPECT_EQ(selected->getRGB(box.x + abc + 1, box.y + box.height - 1), caret);
        EXPECT_NE(selected->getRGB(box.x + a + 1, box.y), frameAt(box.x + a + 1)) << "highlighted";
        EXPECT_EQ(selected->getRGB(box.x + a - 1, box.y), frameAt(box.x + a - 1))
            << "before the anchor";
        // The caret covers the columns at abc and abc + 1, so abc + 3 is clear of it and must show
        // the bare frame.
        EXPECT_EQ(selected->getRGB(box.x + abc + 3, box.y), frameAt(box.x + abc + 3))
            << "after the caret";

        auto lost = test::focus(FocusEvent::FOCUS_LOST);
        field->processFocusEvent(lost);
        auto unfocused = test::render(*field);
        EXPECT_EQ(unfocused->getRGB(box.x + abc, box.y), frameAt(box.x + abc)) << "no caret";
        EXPECT_EQ(field->getSelectionIndex(), 1) << "the selection is kept";
    }
}

// A sheet that cannot be loaded gives the field no height, so render is handed a size of its own
// and must return a transparent pixel. The width of 200 is kept, which is why "abc" still fits.
TEST_F(TextFieldAnimationTest, WithoutItsFrameTheFieldDrawsNothingButStillTakesText) {
    TextFieldAnimation field("no/such/field.png", 0, 0, 200, nullptr);
    EXPECT_EQ(field.getHeight(), 0);
    EXPECT_EQ(test::render(field, 20, 20)->getRGB(5, 5), 0u);
    type(field, "abc");
    EXPECT_EQ(field.getText(), std::string("abc")) << "the fit test is by width only";
}

// Types the same long line twice, first with scrolling off and then with it on, and compares
// columns of the rendered pictures. The trailing room is a strip at the right of the text box that
// must look the same as in the empty field throughout.
TEST_F(TextFieldAnimationTest, AScrollingFieldTakesALongLineAndKeepsTheCaretInItsBox) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        auto field = make(layout, 300);
        auto gained = test::focus(FocusEvent::FOCUS_GAINED);
        field->processFocusEvent(gained);
        const int room = 80;
        field->setTrailingRoom(room);
        // The first column that text may not reach. At the smaller layout that is 15 + 270 - 80 =
        // 205.
        const int end = field->getTextBounds().x + field->getTextBounds().width - room;
        const auto empty = test::render(*field);
        const std::string line = "a line much longer than the box that is left for it";

        // Without scrolling the line stops where the box is full.
        type(*field, line);
        ASSERT_TRUE(field->getText());
        EXPECT_LT(field->getText()->size(), line.size());
        EXPECT_FALSE(differIn(*empty, *test::render(*field), end, field->getWidth()))
            << "text in the trailing room";

        // Removes the cut-off line first, so that the second typing starts from an empty field.
        field->setText(std::nullopt);
        field->setScrolling(true);
        type(*field, line);
        EXPECT_EQ(field->getText(), line) << "all of it is taken";
        const auto atEnd = test::render(*field);
        EXPECT_FALSE(differIn(*empty, *atEnd, end, field->getWidth()))
            << "text in the trailing room";
        // With the caret after the last character, the view must have moved so far that something
        // is drawn in the last six columns before the limit.
        EXPECT_TRUE(differIn(*empty, *atEnd, end - 6, end)) << "the caret is not in view";

        // A click near the box's left edge lands in the scrolled text, not at its start.
        auto click = test::mouse(MouseEvent::MOUSE_PRESSED, field->getTextBounds().x + 3,
                                 field->getHeight() / 2);
        field->processMouseEvent(click);
        // An unscrolled field would place the caret within the first letters here, so a high index
        // shows that the click position takes the scroll into account.
        EXPECT_GT(field->getCaretIndex(), 10);

        // Moving the caret to 0 has to scroll the view back, so the picture must differ from the
        // one taken at the end of the line.
        press(*field, KeyEvent::VK_HOME);
        const auto atStart = test::render(*field);
        EXPECT_TRUE(differIn(*atEnd, *atStart, 0, end)) << "the start did not come back";
        EXPECT_FALSE(differIn(*empty, *atStart, end, field->getWidth()));
        auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 0, 0);
        field->processMouseEvent(release);
    }
}

} // namespace
} // namespace quarn
