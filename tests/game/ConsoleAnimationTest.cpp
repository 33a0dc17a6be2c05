/*
 * Drives the console through key, mouse and focus events and checks its text, history walk,
 * language boxes, slide and layout. The fixture writes the pictures the console loads, and each
 * test then makes a console under a shared root. Events mostly go straight to the node; focus
 * requests pass through the recording client to the surface, and the client's codes show what
 * Enter sent. Slides move only when a test advances a ManualClock and then calls tick, so both
 * steps are needed before a position is checked.
 */
#include "support/game/GameTest.h"

#include "animations/ConsoleAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

using Text = std::optional<std::string>;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// The console over a headless surface that the recording application hands focus requests to,
// with the text field and the three filter strips written as plain pictures.
class ConsoleAnimationTest : public RegistryTest {
protected:
    // The pictures must exist before a test makes a console, and the tile size must be set before
    // the image paths are asked for. Giving the client the surface is what lets show() move the
    // focus and the tests read its owner.
    void SetUp() override {
        RegistryTest::SetUp();
        ImageDefines::setTileSize(32);
        writeImage(ImageDefines::getDefaultTextFieldPath(), 60, 45);
        for (const auto& [name, width] : kStrips) {
            writeImage(*ImageDefines::getImagePath(name), width, 4 * 55);
        }
        client->surface = &surface;
    }

    // The image manager caches by path beyond a single test, so each written path is unloaded
    // before the base teardown runs; otherwise a later test could get this test's picture.
    void TearDown() override {
        for (const std::string& path : written) {
            ImageManager::unloadManagedImage(path);
        }
        RegistryTest::TearDown();
    }

    // Saves a blank picture below the test's folder, then drops what the manager may hold under
    // the same path, so that the next load reads the new file. The path is remembered for
    // TearDown.
    void writeImage(const std::string& path, int width, int height) {
        auto image = Image::create(width, height);
        std::filesystem::create_directories((dir / path).parent_path());
        ASSERT_TRUE(image->savePng((dir / path).string()));
        ImageManager::unloadManagedImage(path);
        written.push_back(path);
    }

    // The root keeps the console alive until it is removed, so tests that make one per case take
    // it off the root at the end of each round.
    std::shared_ptr<ConsoleAnimation> makeConsole() {
        auto console = std::make_shared<ConsoleAnimation>(kWindowWidth, kWindowHeight);
        root->addChild(console);
        return console;
    }

    // A press carries a key code and no character, while type() below sends characters without a
    // code. One real keystroke is therefore both calls, press first, and a test that uses only one
    // of them exercises half of it.
    static void press(Animation& node, int code, int modifiers = 0) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, modifiers, code, KeyEvent::CHAR_UNDEFINED);
        node.processKeyEvent(event);
    }

    static void type(Animation& node, const std::u32string& text) {
        for (char32_t c : text) {
            KeyEvent event(KeyEvent::KEY_TYPED, 0, 0, KeyEvent::VK_UNDEFINED, c);
            node.processKeyEvent(event);
        }
    }

    // Replaces the whole line before pressing Enter, so nothing left from an earlier entry gets
    // mixed in. An empty Text sends Enter with no line at all.
    static void enter(ConsoleAnimation& console, const Text& line) {
        console.setText(line);
        press(console, KeyEvent::VK_ENTER);
    }

    // A left click in the middle of the box, as the surface delivers it.
    static void click(CheckBoxAnimation& box) {
        for (int id : {MouseEvent::MOUSE_PRESSED, MouseEvent::MOUSE_RELEASED}) {
            MouseEvent event(id, 0, 0, box.getWidth() / 2, box.getHeight() / 2, 1, false,
                             MouseEvent::BUTTON1);
            box.processMouseEvent(event);
        }
    }

    // One frame of the render thread for the console's slide.
    static void tick(ConsoleAnimation& console) { console.getMover().update(Clock::millis()); }

    // Order: common, orcish, demonic. The widths differ, so a box that took another's strip shows
    // up in the layout checks.
    static constexpr std::pair<const char*, int> kStrips[] = {{"interface/commonFilter.png", 47},
                                                              {"interface/orcishFilter.png", 45},
                                                              {"interface/demonicFilter.png", 50}};

    Sequencer surface{kWindowWidth, kWindowHeight};
    std::shared_ptr<LayerAnimation> root =
        std::make_shared<LayerAnimation>(0, 0, kWindowWidth, kWindowHeight);
    std::vector<std::string> written;
};

struct WalkKeys {
    const char* name;
    int up;
    int down;
    // What the key types after its press (none for the arrows, or the keypad with NumLock off).
    char32_t typedUp = 0;
    char32_t typedDown = 0;
};

// Up and Down must act the same from the arrows and the keypad. With NumLock on, the keypad also
// sends '8' or '2' after the press; that character has to be swallowed, or a recalled "B" would
// become "B8".
TEST_F(ConsoleAnimationTest, UpAndDownWalkTheHistory) {
    for (const WalkKeys& keys :
         {WalkKeys{"arrows", KeyEvent::VK_UP, KeyEvent::VK_DOWN},
          WalkKeys{"keypad", KeyEvent::VK_NUMPAD0 + 8, KeyEvent::VK_NUMPAD0 + 2},
          WalkKeys{"keypad with NumLock on", KeyEvent::VK_NUMPAD0 + 8, KeyEvent::VK_NUMPAD0 + 2,
                   U'8', U'2'}}) {
        SCOPED_TRACE(keys.name);
        // The window system sends a key's character after its press.
        const auto walkKey = [&keys](Animation& node, int code) {
            press(node, code);
            const char32_t typed = code == keys.up ? keys.typedUp : keys.typedDown;
            if (typed != 0) {
                type(node, std::u32string(1, typed));
            }
        };
        auto console = makeConsole();
        console->show();
        console->setText("unsent");
        walkKey(*console, keys.up);
        EXPECT_EQ(console->getText(), Text("unsent")) << "an empty history recalls nothing";

        enter(*console, "A");
        enter(*console, "B");
        console->setText("draft");
        struct Step {
            int key;
            Text text;
        };
        // With A and B stored, Up gives B, then A, and stays at A, the oldest. Down returns to B
        // and then steps past the newest to no text; the draft is not brought back. The caret
        // stands at the end of the recalled line, or at 0 when there is none.
        const std::vector<Step> walk = {{keys.up, "B"},
                                        {keys.up, "A"},
                                        {keys.up, "A"},
                                        {keys.down, "B"},
                                        {keys.down, std::nullopt},
                                        {keys.down, std::nullopt}};
        for (std::size_t i = 0; i < walk.size(); ++i) {
            walkKey(*console, walk[i].key);
            EXPECT_EQ(console->getText(), walk[i].text) << "step " << i;
            const int length = walk[i].text ? int(walk[i].text->size()) : 0;
            EXPECT_EQ(console->getCaretIndex(), length) << "step " << i;
        }
        // A second show starts the walk from the newest line again.
        walkKey(*console, keys.up);
        // The walk now stands at A, so B after the next show() and Up can only come from a walk
        // that began anew.
        walkKey(*console, keys.up);
        console->show();
        walkKey(*console, keys.up);
        EXPECT_EQ(console->getText(), Text("B"));
        root->removeChild(console);
    }
}

// Five Enters give five broadcast codes, whatever the line was. The history keeps three: the
// omitted command is matched exactly, so "/Edit new" stays, repeated lines are both kept, and
// empty or missing texts are dropped even when added directly.
TEST_F(ConsoleAnimationTest, EnterKeepsChatButNotOmittedCommandsAndAlwaysSendsBroadcast) {
    auto console = makeConsole();
    console->addOmittedCommand("/edit new");
    console->addOmittedCommand(std::nullopt);
    enter(*console, "/edit new");
    enter(*console, "/Edit new"); // case matters
    enter(*console, "hello");
    enter(*console, "hello");
    enter(*console, std::nullopt);
    console->addHistoryEntry("");
    console->addHistoryEntry(std::nullopt);
    EXPECT_EQ(console->getHistory(), (std::vector<std::string>{"/Edit new", "hello", "hello"}));
    EXPECT_EQ(client->codes, std::vector<int>(5, ButtonDefines::BROADCAST_BUTTON));
    // The application decides what follows: the console neither clears nor hides itself.
    EXPECT_EQ(console->getText(), std::nullopt);
}

// The client here copies the history at the moment the button code arrives. Finding the line
// already in it fixes the order, store first and notify second, which a check after Enter has
// returned could not tell.
TEST_F(ConsoleAnimationTest, EnterReachesTheApplicationAfterTheLineIsStored) {
    auto console = makeConsole();
    struct ReadingClient : RecordingClient {
        std::shared_ptr<ConsoleAnimation> console;
        std::vector<std::string> historyAtPress;
        void buttonPressed(int code) override {
            RecordingClient::buttonPressed(code);
            historyAtPress = console->getHistory();
        }
    };
    auto reading = std::make_shared<ReadingClient>();
    reading->console = console;
    // The console looks up the client in the registry, so the replacement has to stand there
    // before Enter is pressed.
    Singletons::client = reading;
    enter(*console, "say this");
    EXPECT_EQ(reading->codes, std::vector<int>{119});
    EXPECT_EQ(reading->historyAtPress, std::vector<std::string>{"say this"});
    // The client stays in the registry, so it lets go of the console here instead of keeping it
    // alive after the test.
    reading->console.reset();
}

// One box clicked on a new console, which starts with demonic checked. language is the expected
// getLanguage(), equal to the box's index, and cleared tells whether the click empties the line:
// it does when the language changes, not when the checked box is clicked again.
struct BoxCase {
    const char* name;
    int box; // 0 common, 1 orcish, 2 demonic
    bool cyrillic;
    bool universal;
    int language;
    bool cleared;
};

TEST_F(ConsoleAnimationTest, LanguageBoxesBehaveAsRadioButtons) {
    const std::vector<BoxCase> cases = {
        {"common from demonic", 0, false, false, 0, true},
        {"orcish from demonic", 1, true, false, 1, true},
        {"demonic again stays checked", 2, false, true, 2, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto console = makeConsole();
        const std::shared_ptr<CheckBoxAnimation> boxes[] = {
            console->getCommonBox(), console->getOrcishBox(), console->getDemonicBox()};
        EXPECT_TRUE(console->isUniversal()) << "a new console writes demonic";
        EXPECT_EQ(console->getLanguage(), 2);
        enter(*console, "old");
        enter(*console, "older");
        // Two stored lines are needed to see later whether the walk ended: after this Up, a walk
        // that went on would give "old" next, a new one gives "older" again.
        press(*console, KeyEvent::VK_UP);
        ASSERT_EQ(console->getText(), Text("older"));
        click(*boxes[c.box]);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(boxes[b]->isChecked(), b == c.box) << "box " << b;
        }
        EXPECT_EQ(console->isCyrillic(), c.cyrillic);
        EXPECT_EQ(console->isUniversal(), c.universal);
        EXPECT_EQ(console->getLanguage(), c.language);
        EXPECT_EQ(console->getText(), c.cleared ? Text() : Text("older"));
        // Any toggle ends the walk: Up starts again from the newest line.
        press(*console, KeyEvent::VK_UP);
        EXPECT_EQ(console->getText(), Text("older"));

        // Clicking the checked box again leaves it checked and keeps the line.
        console->setText("kept");
        click(*boxes[c.box]);
        EXPECT_TRUE(boxes[c.box]->isChecked());
        EXPECT_EQ(console->getText(), Text("kept"));
        EXPECT_EQ(console->getLanguage(), c.language);
        root->removeChild(console);
    }
}

// Goes through dispatchMouseEvent, so the surface needs a visible root and has to find the box
// itself. The slide is finished first because the console starts below the window's lower edge,
// where no click reaches it. The point is in window coordinates, the console's position plus the
// box's plus half the box's size.
TEST_F(ConsoleAnimationTest, AClickInTheWindowReachesTheBoxUnderThePointer) {
    ManualClock clock;
    root->setVisible(true);
    surface.setRoot(root);
    auto console = makeConsole();
    console->show();
    clock.advance(ConsoleAnimation::SLIDE_TIME);
    tick(*console);
    auto box = console->getOrcishBox();
    const int x = console->getX() + box->getX() + box->getWidth() / 2;
    const int y = console->getY() + box->getY() + box->getHeight() / 2;
    for (int id : {MouseEvent::MOUSE_PRESSED, MouseEvent::MOUSE_RELEASED}) {
        MouseEvent event(id, 0, 0, x, y, 1, false, MouseEvent::BUTTON1);
        surface.dispatchMouseEvent(event);
    }
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(console->getDemonicBox()->isChecked());
    EXPECT_EQ(console->getLanguage(), Singletons::ORCISH);
    surface.setRoot(nullptr);
}

// Each click changes the language and so empties the line, which is why every expected text starts
// afresh. Characters the chosen language does not take are dropped one by one while the others
// stay: orcish loses the third, common the second and third.
TEST_F(ConsoleAnimationTest, FiltersDecideWhatCanBeTyped) {
    auto console = makeConsole();
    console->setText(std::nullopt);
    type(*console, U"aж日");
    EXPECT_EQ(console->getText(), Text("aж日")) << "demonic takes everything";
    click(*console->getOrcishBox());
    type(*console, U"aж日");
    EXPECT_EQ(console->getText(), Text("aж"));
    click(*console->getCommonBox());
    type(*console, U"aж日");
    EXPECT_EQ(console->getText(), Text("a"));
}

// A single character decides for the whole text: "Hello ж" needs 1 because of its last letter. An
// empty text fits the smallest language, while a missing one gives 2. Being outside ASCII is not
// the test, as "§½" is still 0 but "é" needs 1.
TEST(ConsoleLanguageTest, TextsNeedTheSmallestLanguageThatTakesThem) {
    const std::vector<std::pair<Text, int>> cases = {{"Hello, world! 123", 0},
                                                     {"", 0},
                                                     {"§½", 0},
                                                     {"привет", 1},
                                                     {"Hello ж", 1},
                                                     {"café", 1},
                                                     {"€", 1},
                                                     {"日本", 2},
                                                     {"Ω", 2},
                                                     {std::nullopt, 2}};
    for (const auto& [text, language] : cases) {
        EXPECT_EQ(ConsoleAnimation::getLanguage(text), language) << text.value_or("(none)");
    }
}

// y grows downward, so the hidden console stands at the window's height and rises by the bottom
// offset. A slide lasts 150 ms: 75 puts it halfway. hide() then has to start from that height, not
// from the raised place, and 1 + 149 ms later it is at the bottom, where it stops being visible.
// The second part turns a slide round twice, and the last call wins.
TEST_F(ConsoleAnimationTest, HideDuringTheSlideUpComesBackDownFromWhereItWas) {
    ManualClock clock;
    auto console = makeConsole();
    const int shown = kWindowHeight - ConsoleAnimation::getBottomOffset();
    EXPECT_FALSE(console->isVisible());
    console->show();
    EXPECT_TRUE(console->isVisible());
    clock.advance(75);
    tick(*console);
    const int halfway = console->getY();
    EXPECT_EQ(halfway, kWindowHeight - ConsoleAnimation::getBottomOffset() / 2);
    EXPECT_GT(halfway, shown);

    console->hide();
    clock.advance(1);
    tick(*console);
    EXPECT_GE(console->getY(), halfway);
    EXPECT_LT(console->getY(), kWindowHeight);
    EXPECT_TRUE(console->isVisible()) << "visible while it slides";
    clock.advance(149);
    tick(*console);
    EXPECT_EQ(console->getY(), kWindowHeight);
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(console->getMover().isRunning());

    // Shown again during the slide down: it ends up raised and visible.
    console->show();
    clock.advance(50);
    tick(*console);
    console->hide();
    console->show();
    clock.advance(150);
    tick(*console);
    EXPECT_EQ(console->getY(), shown);
    EXPECT_TRUE(console->isVisible());
}

// show() remembers who had the focus so that Escape, Tab and Shift+Tab can return it. The second
// show() comes while the console itself is the owner; if it were remembered then, Escape would
// hand the focus back to the console. Leaving keeps the unfinished text for the next show.
TEST_F(ConsoleAnimationTest, EscapeGivesTheFocusBackAndKeepsTheText) {
    ManualClock clock;
    auto view = std::make_shared<LayerAnimation>(0, 0, 10, 10);
    view->setFocusable(true);
    root->addChild(view);
    surface.requestFocus(view);
    auto console = makeConsole();

    console->show();
    EXPECT_EQ(surface.getFocusOwner(), console);
    console->show(); // already focused: the view stays remembered
    console->setText("half a thought");
    press(*console, KeyEvent::VK_ESCAPE);
    EXPECT_EQ(surface.getFocusOwner(), view);
    clock.advance(150);
    tick(*console);
    EXPECT_FALSE(console->isVisible());

    console->show();
    EXPECT_EQ(console->getText(), Text("half a thought"));
    for (int modifiers : {0, InputEvent::SHIFT_DOWN_MASK}) {
        press(*console, KeyEvent::VK_TAB, modifiers);
        EXPECT_EQ(surface.getFocusOwner(), view);
        // Takes the focus back so that the next round has something to give up.
        console->show();
    }
    EXPECT_TRUE(client->codes.empty()) << "traversal sends nothing to the application";
}

// showForKey() lets the opening key's own character go by, since it arrives after the console is
// shown. The wait must end at that character or at the next press: in the third case nothing was
// typed, and the '/' that follows must still appear. The G at the end of the line guards against
// blocking the letter itself.
TEST_F(ConsoleAnimationTest, TheKeyThatOpensTheConsoleIsNotTypedIntoIt) {
    constexpr int kG = KeyEvent::VK_A + 6;
    // As the window system sends a key: its press, then the character it types (if any).
    struct Opener {
        const char* name;
        int code;
        int modifiers;
        std::optional<char32_t> typed;
    };
    const Opener openers[] = {
        {"G", kG, 0, U'g'},
        {"Shift+G", kG, InputEvent::SHIFT_DOWN_MASK, U'G'},
        {"a key that types nothing", KeyEvent::VK_F1 + 4, 0, std::nullopt},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        auto console = makeConsole();
        press(*console, o.code, o.modifiers); // the press went to the view, which opened it
        console->showForKey();
        if (o.typed) {
            type(*console, std::u32string(1, *o.typed));
        }
        // The player's own line follows, each key pressed and then typed; a G among them is
        // typed like any other letter.
        for (char32_t c : std::u32string(U"/help g")) {
            // Letters map to codes by their distance from 'a', so apart from the slash and the
            // space this line may hold only lower-case letters.
            press(*console, c == U'/'   ? KeyEvent::VK_SLASH
                            : c == U' ' ? KeyEvent::VK_SPACE
                                        : KeyEvent::VK_A + int(c - U'a'));
            type(*console, std::u32string(1, c));
        }
        EXPECT_EQ(console->getText(), Text("/help g"));
        root->removeChild(console);
    }
}

TEST_F(ConsoleAnimationTest, ReleasingShiftInTheConsoleOrLeavingItPutsTheHistoryAway) {
    auto console = makeConsole();
    console->show();
    combatLog->showHistory();
    // Another key's release leaves it; Shift's puts it away, though the view showed it.
    KeyEvent other(KeyEvent::KEY_RELEASED, 0, 0, KeyEvent::VK_A + 6, U'g');
    console->processKeyEvent(other);
    EXPECT_TRUE(combatLog->isHistoryShown());
    // The code comes from the key configuration, since the console compares with the key set for
    // SHIFT there.
    KeyEvent shift(KeyEvent::KEY_RELEASED, 0, 0, keyConfig->getKeyCode(KeyDefines::SHIFT),
                   KeyEvent::CHAR_UNDEFINED);
    console->processKeyEvent(shift);
    EXPECT_FALSE(combatLog->isHistoryShown());
    // Nor does it stay when the keys leave the console with Shift still held.
    combatLog->showHistory();
    FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
    console->processFocusEvent(lost);
    EXPECT_FALSE(combatLog->isHistoryShown());
}

// Stops a slide 40 ms after its start. The tick 200 ms later shows that the mover was stopped as
// well; if it still ran, it would lift the console away from the bottom. The text is kept, as with
// a normal hide.
TEST_F(ConsoleAnimationTest, HideAtOnceLeavesNoSlideBehind) {
    ManualClock clock;
    auto console = makeConsole();
    console->show();
    console->setText("typed");
    clock.advance(40);
    tick(*console);
    console->hideAtOnce();
    EXPECT_FALSE(console->isVisible());
    EXPECT_EQ(console->getY(), kWindowHeight);
    clock.advance(200);
    tick(*console);
    EXPECT_EQ(console->getY(), kWindowHeight);
    EXPECT_FALSE(console->isVisible());
    EXPECT_EQ(console->getText(), Text("typed"));
}

// Expected places for one tile size and window width. The console is half the window wide. The
// boxes' x are in its own frame and lie 7 pixels apart: 469 + 47 + 7 = 523 and 523 + 45 + 7 = 575.
struct PlaceCase {
    int tile;
    int window;
    int width;
    int commonX, orcishX, demonicX;
};

TEST_F(ConsoleAnimationTest, PlacesItselfAndItsBoxesByTheLayout) {
    // The larger layout reads its own text field picture, and its height of 60 becomes the
    // console's, as 45 does in the smaller one. The picture's width plays no part in the expected
    // width.
    writeImage("images/48x48/interface/defaultTextField.png", 90, 60);
    for (const PlaceCase& c :
         {PlaceCase{32, 1280, 640, 469, 523, 575}, PlaceCase{48, 1920, 960, 787, 841, 893}}) {
        SCOPED_TRACE(c.tile);
        ImageDefines::setTileSize(c.tile);
        auto made = std::make_shared<ConsoleAnimation>(c.window, 900, "SecondConsole");
        root->addChild(made);
        ConsoleAnimation& console = *made;
        EXPECT_EQ(console.getName(), "SecondConsole");
        EXPECT_EQ(console.getX(), (c.window - c.width) / 2);
        EXPECT_EQ(console.getY(), 900);
        EXPECT_EQ(console.getWidth(), c.width);
        EXPECT_EQ(console.getHeight(), c.tile == 32 ? 45 : 60);
        EXPECT_EQ(console.getTextBounds().x, c.tile == 32 ? 15 : 20);
        EXPECT_EQ(console.getTextBounds().y, c.tile == 32 ? 12 : 16);
        EXPECT_EQ(console.getCommonBox()->getX(), c.commonX);
        EXPECT_EQ(console.getOrcishBox()->getX(), c.orcishX);
        EXPECT_EQ(console.getDemonicBox()->getX(), c.demonicX);
        for (const auto& box :
             {console.getCommonBox(), console.getOrcishBox(), console.getDemonicBox()}) {
            // The boxes stand 5 pixels above the console's upper edge. They take clicks but never
            // the focus, so choosing a language leaves the keys with the console.
            EXPECT_EQ(box->getY(), -5);
            EXPECT_EQ(box->getParent().get(), &console);
            EXPECT_FALSE(box->isFocusable());
            EXPECT_TRUE(box->isClickable() && box->isVisible() && box->isEnabled());
        }
        EXPECT_EQ(console.getOrcishBox()->getWidth(), 45);
        EXPECT_FALSE(console.isVisible());
        root->removeChild(made);
    }
    ImageDefines::setTileSize(32);
}

} // namespace
} // namespace quarn::test
