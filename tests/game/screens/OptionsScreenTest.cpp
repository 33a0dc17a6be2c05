/*
 * Presses keys on the widgets of an OptionsScreen and checks the key bindings, volumes, help texts
 * and the sliding volume layer. A key event reaches the screen through the widget, changes the
 * shared keyConfig at once and shows up in the labels; changes made directly in keyConfig appear
 * after the next setVisible(true). Buttons are addressed by their position on the screen and
 * bindings by action number, with KEY_LAYOUT translating between the two. Time comes from a manual
 * clock, so the layer moves only when a test advances it and updates the mover.
 */
#include "screens/OptionsScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyNames.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/Clock.h"
#include "sfx/SoundManager.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

// These are positions in KEY_LAYOUT, not action numbers; use action() before passing one to
// keyConfig or KeyDefines. They must follow the layout if it is reordered.
constexpr int MOVE_N = 24;  // position of "Move N"
constexpr int JUMP = 11;    // position of "Jump", whose default key is Q
constexpr int HOTKEY_3 = 6; // position of "Hotkey 3"
constexpr int CHAT = 10;    // position of "Chat"

class OptionsScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The clock exists before the screen, because showing the screen starts the slide.
        // Finishing that slide here lets each test begin with the layer at rest.
        clock = std::make_unique<ManualClock>();
        screen = std::make_unique<OptionsScreen>(1024, 768);
        screen->setVisible(true);
        finishSlide();
    }
    void TearDown() override {
        // The screen goes first, while the clock its mover depends on still exists.
        screen.reset();
        clock.reset();
        ScreenTest::TearDown();
    }

    // A key pressed while the node has the focus: the widget first, then the screen.
    static void press(const std::shared_ptr<Animation>& node, int code) {
        // The event carries no character, so a binding can only come from the key code.
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        node->processKeyEvent(event);
    }
    static void gainFocus(const std::shared_ptr<Animation>& node) {
        FocusEvent event(FocusEvent::FOCUS_GAINED, 0);
        node->processFocusEvent(event);
    }
    // The optional key is the one the screen calls primary, and the default key the secondary one.
    // An absent text is read as "", so an unbound key compares as empty.
    std::string optional(int position) const {
        return screen->getPrimaryKey(position)->getText().value_or("");
    }
    std::string fallback(int position) const {
        return screen->getSecondaryKey(position)->getText().value_or("");
    }
    // Red marks a default key that some action also uses as its optional key.
    bool red(int position) const {
        return screen->getSecondaryKey(position)->getColor() == ColorDefines::RED_TEXT_COLOR;
    }
    int action(int position) const { return OptionsScreen::KEY_LAYOUT[std::size_t(position)]; }
    // Runs the volume layer's slide to its end, as the render loop would.
    void finishSlide() {
        clock->advance(OptionsScreen::SLIDE_TIME);
        // The accessor returns a const mover, but it moves only in update(), hence the cast.
        // Without this call the advanced clock alone would leave the layer where it was.
        const_cast<LocationMutator&>(screen->getVolumeMover()).update(Clock::millis());
    }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<OptionsScreen> screen;
};

TEST_F(OptionsScreenTest, TheFirstShowingListsTheDefaultProfile) {
    // Listed by position, so entry 11 is "Q" for Jump and entry 24 is "NUMPAD8" for Move N.
    const char* defaults[OptionsScreen::POSITIONS] = {
        "ALT",     "CONTROL", "SHIFT",   "ENTER",   "1",       "2",       "3",
        "4",       "5",       "6",       "G",       "Q",       "W",       "E",
        "R",       "T",       "A",       "S",       "D",       "F",       "Z",
        "X",       "C",       "V",       "NUMPAD8", "NUMPAD2", "NUMPAD6", "NUMPAD4",
        "NUMPAD9", "NUMPAD3", "NUMPAD7", "NUMPAD1", "NUMPAD5"};
    for (int p = 0; p < OptionsScreen::POSITIONS; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(screen->getKeyButton(p)->getText(), KeyDefines::NAMES[action(p)]);
        EXPECT_EQ(optional(p), "");
        EXPECT_EQ(fallback(p), defaults[p]);
        EXPECT_FALSE(red(p));
    }
    EXPECT_EQ(screenClient->lastFocused(), screen->getReturnButton());
    // The volume is kept in steps of ten percent: index 3 gives 30%.
    EXPECT_EQ(screen->getSoundVolumeField()->getTitle(), "Sound volume: 30%");
    EXPECT_EQ(screen->getMusicVolumeField()->getTitle(), "Music volume: 20%");
    EXPECT_EQ(screen->getSoundVolumeField()->getIndex(), 3);
    EXPECT_EQ(screen->getDescTextArea()->getText().value_or(""), "");
    // rfind with start 0 can match only at the beginning, so a result of 0 means that the line
    // starts with this text.
    EXPECT_EQ(screen->getInfoTextArea()->getLines().front().rfind("You can add an optional", 0),
              0u);
    // The volume layer slid in from below the window.
    EXPECT_TRUE(screen->getVolumeLayer()->isVisible());
    // At rest the layer's top lies 85 above the lower edge, at 683; slid out, it stands at 768,
    // just below the window.
    EXPECT_EQ(screen->getVolumeLayer()->getY(), 768 - 85);
    EXPECT_FALSE(screen->optionsChanged());
}

TEST_F(OptionsScreenTest, AKeyIsTheOptionalKeyOfOneActionAtATime) {
    // Q is taken by Move N although it is Jump's default. Jump keeps it as its default, and only
    // the colour warns of the double use.
    press(screen->getKeyButton(MOVE_N), 'Q');
    EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::MOVE_N), 'Q');
    EXPECT_EQ(optional(MOVE_N), "Q");
    EXPECT_TRUE(red(JUMP)) << "Q is also Jump's default key";
    EXPECT_TRUE(screen->optionsChanged());
    // The same key on a second button moves the binding there.
    press(screen->getKeyButton(CHAT), 'Q');
    // An optional key belongs to a single action, so binding Q to Chat removes it from Move N.
    // Jump stays red, because Q is still in use as an optional key.
    EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::MOVE_N), KeyConfig::UNDEFINED);
    EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::CHAT), 'Q');
    EXPECT_EQ(optional(MOVE_N), "");
    EXPECT_EQ(optional(CHAT), "Q");
    EXPECT_TRUE(red(JUMP));
    // Activating the button unbinds it, and the default no longer shows red.
    act(*screen, screen->getKeyButton(CHAT));
    EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::CHAT), KeyConfig::UNDEFINED);
    EXPECT_EQ(optional(CHAT), "");
    EXPECT_FALSE(red(JUMP));
}

TEST_F(OptionsScreenTest, ReservedKeysBindNothingAndF1AndEscapeLeave) {
    keyConfig->setKey(KeyDefines::MOVE_N, 'K');
    // The binding was set behind the screen's back; showing it again makes it read the
    // configuration anew.
    screen->setVisible(true);
    const struct {
        int code;
        std::vector<int> sent;
        int bound; // Move N's optional key afterwards
    } cases[] = {
        {KeyEvent::VK_TAB, {}, 'K'},
        {KeyEvent::VK_F2, {}, 'K'},
        {KeyEvent::VK_F3, {}, 'K'},
        {KeyEvent::VK_F4, {}, 'K'},
        {KeyEvent::VK_F1, {ButtonDefines::MENU_BUTTON}, 'K'},
        {KeyEvent::VK_ESCAPE, {ButtonDefines::MENU_BUTTON}, 'K'},
        // Enter activates the button, which only clears its optional key.
        {KeyEvent::VK_ENTER, {}, KeyConfig::UNDEFINED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KeyNames::getKeyText(c.code));
        // Bound again on each turn, since a case such as Enter clears the key and the next would
        // start without it.
        keyConfig->setKey(KeyDefines::MOVE_N, 'K');
        screenClient->codes.clear();
        press(screen->getKeyButton(MOVE_N), c.code);
        EXPECT_EQ(screenClient->codes, c.sent);
        EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::MOVE_N), c.bound);
    }
    // Space activates (clears) and is then bound as the new optional key.
    press(screen->getKeyButton(MOVE_N), KeyEvent::VK_SPACE);
    EXPECT_EQ(keyConfig->getPrimaryKeyCode(KeyDefines::MOVE_N), KeyEvent::VK_SPACE);
    EXPECT_EQ(optional(MOVE_N), "SPACE");
    // A key pressed on Return binds nothing; F1 there leaves too.
    screenClient->codes.clear();
    press(screen->getReturnButton(), 'P');
    press(screen->getReturnButton(), KeyEvent::VK_F1);
    // Searches all actions, because a key pressed on Return could otherwise end up bound to an
    // action that no single check covers.
    for (int a = 0; a < KeyDefines::KEYS; ++a) {
        EXPECT_NE(keyConfig->getPrimaryKeyCode(a), 'P') << a;
    }
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
}

TEST_F(OptionsScreenTest, ClickingAnUnboundButtonStillCountsAsAChangeUntilTheNextShowing) {
    // Nothing is bound at position 0, so there is nothing to clear; the activation is counted all
    // the same.
    act(*screen, screen->getKeyButton(0));
    EXPECT_TRUE(screen->optionsChanged());
    // Hiding is enough to drop the mark, so optionsChanged() has to be asked before the screen is
    // hidden.
    screen->setVisible(false);
    EXPECT_FALSE(screen->optionsChanged());
    screen->setVisible(true);
    EXPECT_FALSE(screen->optionsChanged());
    // Return itself changes nothing and asks the application to leave.
    act(*screen, screen->getReturnButton());
    EXPECT_FALSE(screen->optionsChanged());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
}

TEST_F(OptionsScreenTest, VolumesWrapAroundAndApplyAtOnce) {
    // A volume has eleven steps, 0 to 10, that form a ring: left from 0 gives 10, shown as 100%,
    // and right from 10 gives 0.
    const struct {
        bool sound;
        int from;
        int key;
        int to;
    } cases[] = {
        {true, 0, KeyEvent::VK_LEFT, 10},
        {true, 10, KeyEvent::VK_RIGHT, 0},
        {false, 2, KeyEvent::VK_RIGHT, 3},
        {false, 0, KeyEvent::VK_LEFT, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound ? "sound " : "music ") + std::to_string(c.from));
        c.sound ? keyConfig->setSoundVolume(c.from) : keyConfig->setMusicVolume(c.from);
        // Makes the field take over the starting volume, and also clears the change mark left by
        // the previous turn.
        screen->setVisible(true);
        const auto field = c.sound ? screen->getSoundVolumeField() : screen->getMusicVolumeField();
        press(field, c.key);
        EXPECT_EQ(c.sound ? keyConfig->getSoundVolume() : keyConfig->getMusicVolume(), c.to);
        EXPECT_EQ(field->getTitle(), std::string(c.sound ? "Sound" : "Music") +
                                         " volume: " + std::to_string(10 * c.to) + "%");
        EXPECT_TRUE(screen->optionsChanged());
        if (c.sound) {
            // The sound manager takes a fraction from 0 to 1, so step 10 arrives as 1.0. It is set
            // by the key press itself, without leaving the screen.
            EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), c.to / 10.0);
        }
    }
}

TEST_F(OptionsScreenTest, HotkeysSlideTheVolumeLayerOutAndOtherKeysBackIn) {
    const auto layer = screen->getVolumeLayer();
    gainFocus(screen->getKeyButton(HOTKEY_3));
    EXPECT_EQ(screen->getDescTextArea()->getLines().front().rfind("Hotkeys can be used", 0), 0u);
    // This tells where the layer is heading, not what can be seen: it is false as soon as the
    // slide out begins, while the layer itself stays visible until the end.
    EXPECT_FALSE(screen->isVolumeLayerShown());
    EXPECT_TRUE(screen->getVolumeMover().isRunning());
    EXPECT_TRUE(layer->isVisible()) << "visible while it slides";
    finishSlide();
    EXPECT_EQ(layer->getY(), 768);
    EXPECT_FALSE(layer->isVisible());
    // A second hotkey does not start the slide again.
    gainFocus(screen->getKeyButton(HOTKEY_3 + 1));
    EXPECT_FALSE(screen->getVolumeMover().isRunning());
    gainFocus(screen->getKeyButton(CHAT));
    // On the way in the layer is made visible at the start of the slide, on the way out it is
    // hidden only at the end; either way the movement can be seen.
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(screen->isVolumeLayerShown());
    finishSlide();
    EXPECT_EQ(layer->getY(), 768 - 85);
    EXPECT_EQ(screen->getDescTextArea()->getLines().front().rfind("This key shows the text", 0),
              0u);
    // Return empties the description and leaves the layer where it is.
    gainFocus(screen->getReturnButton());
    EXPECT_EQ(screen->getDescTextArea()->getText().value_or(""), "");
    EXPECT_FALSE(screen->getVolumeMover().isRunning());
    // Hidden out of the window, the layer stays out across a hiding and showing, then the
    // showing slides it back in.
    gainFocus(screen->getKeyButton(HOTKEY_3));
    finishSlide();
    screen->setVisible(false);
    screen->setVisible(true);
    // True right after the showing, although the layer reaches its place only when the slide is
    // finished below.
    EXPECT_TRUE(screen->isVolumeLayerShown());
    finishSlide();
    EXPECT_EQ(layer->getY(), 768 - 85);
}

TEST_F(OptionsScreenTest, TheRingRunsFromReturnThroughTheVolumesAndAllKeys) {
    // Return and the two volume fields come first, then the 33 key buttons in the order of their
    // positions, 36 stops in all.
    std::vector<std::shared_ptr<Animation>> ring = {
        screen->getReturnButton(), screen->getSoundVolumeField(), screen->getMusicVolumeField()};
    for (int p = 0; p < OptionsScreen::POSITIONS; ++p) {
        ring.push_back(screen->getKeyButton(p));
    }
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        tab(*screen, ring[i]);
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + 1) % n]);
        backTab(*screen, ring[i]);
        // Adding n before subtracting keeps the unsigned index from wrapping: for stop 0 this is
        // (0 + 36 - 1) % 36 = 35, the last key button.
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + n - 1) % n]);
    }
}

TEST_F(OptionsScreenTest, KeyNamesUseTheUpperCaseNotation) {
    // Codes 0 and -1 stand for no key and give an empty name, which is why unbound labels are
    // blank. A code without a name of its own, such as 300, is shown as its number.
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, ""},          {-1, ""},      {'A', "A"},    {'1', "1"},      {116, "F5"},
                 {104, "NUMPAD8"}, {38, "UP"},    {32, "SPACE"}, {10, "ENTER"},   {18, "ALT"},
                 {17, "CONTROL"},  {16, "SHIFT"}, {123, "F12"},  {33, "PAGE_UP"}, {222, "QUOTE"},
                 {521, "PLUS"},    {300, "300"}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyNames::getKeyText(c.code), c.name) << c.code;
    }
}

} // namespace
} // namespace quarn
