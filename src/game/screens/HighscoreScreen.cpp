/*
 * Shows the best heroes as one text in a scrolling area, while the focus goes to the Return
 * button. resetOnShow puts up a loading text as long as no tree is kept, showHighscores replaces
 * it with a received list, and showOfflineHighscores with the profile's own. Keys arrive through
 * the listener on the button and are passed to the area, so scrolling works without moving the
 * focus.
 */
#include "screens/HighscoreScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <charconv>

namespace quarn {

namespace {

constexpr int F2 = 113;

// Accepts a score only if the whole text is one decimal int. "1200" gives 1200; "1200x" stops
// before the end, and an empty text or a number too large for int sets an error, so these give
// none.
std::optional<int> readScore(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

HighscoreScreen::HighscoreScreen(int w, int h) : ScreenBase(w, h, "HighscoreScreen") {
    const int mid = w / 2;
    // e is the height beyond the 600 or 900 the layout is made for. The frame, text area and
    // banner subtract it from their positions and so stay put as h grows.
    const int e = h - pick(600, 900);
    const int line = pick(22, 33);
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(195, 293), pick(200, 300), this));
    returnButton->addInputListener(this);
    add(std::make_shared<WindowAnimation>(
            ImageDefines::getImagePath(std::string(FRAME_IMAGE)).value_or(std::string()),
            mid - pick(250, 375), h - pick(495, 745) - e, pick(500, 750), pick(300, 450) + e))
        ->setVisible(true);
    // Integer division lets the text area grow by whole lines only. With e = 168 and line = 22,
    // 168 / 22 is 7, so the height is 264 + 154 = 418, which is 19 lines.
    highscoreArea = std::make_shared<TextAreaAnimation>(
        ImageDefines::getDefaultScrollBarPath(), mid - pick(230, 327), h - pick(469, 706) - e,
        pick(470, 687), pick(264, 396) + line * (e / line), this);
    highscoreArea->setScrollBar(ViewportAnimation::VERTICAL);
    highscoreArea->setScrollBarThickness(pick(20, 30));
    highscoreArea->setIncrement(line);
    highscoreArea->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    highscoreArea->setFont(FontDefines::getDefaultScoreFont());
    highscoreArea->setVisible(true);
    highscoreArea->setEnabled(true);
    highscoreArea->setClickable(true);
    add(highscoreArea);
    highscoreBanner = add(std::make_shared<ImageAnimation>(
        ImageDefines::getImagePath(std::string(BANNER_IMAGE)).value_or(std::string()),
        mid - pick(250, 375), h - pick(545, 820) - e));
    highscoreBanner->setVisible(true);
    addNoticeLine("The best heroes of all who have played here.");
    logoAnimation = addLogo();
}

std::shared_ptr<Animation> HighscoreScreen::getFocusTarget() {
    return returnButton;
}

void HighscoreScreen::resetOnShow() {
    highscoreArea->setViewportY(0);
    if (!highscores) {
        highscoreArea->setText(std::string(LOADING_TEXT));
    }
    returnButton->setEnabled(true);
}

void HighscoreScreen::showHighscores(const std::shared_ptr<XMLTree>& tree) {
    updateTime = Clock::millis();
    // Kept even when null: the unavailable text is shown now, and the next resetOnShow starts with
    // the loading text again.
    highscores = tree;
    const auto root = tree ? tree->getRoot() : nullptr;
    const auto list = root ? root->getChild() : nullptr;
    if (!list || list->countChildren() == 0) {
        highscoreArea->setText(std::string(UNAVAILABLE_TEXT));
        return;
    }
    std::string text;
    const int entries = std::min(list->countChildren(), MAX_ENTRIES);
    int skipped = 0;
    for (int i = 0; i < entries; ++i) {
        const auto entry = list->getChild(i);
        const auto value = readScore(entry->getAttribute("value"));
        if (!value) {
            ++skipped;
            continue;
        }
        // i is the position in the list, so a skipped entry does not shift the index of those
        // after it and still uses up one of the MAX_ENTRIES places. A missing flag attribute is
        // unequal to "true" and counts as false.
        const auto line = KeyConfig::formatHighscore(
            i, entry->getAttribute("name"), *value,
            entry->getAttribute("female") == std::optional<std::string>("true"),
            entry->getAttribute("level20") == std::optional<std::string>("true"));
        if (line) {
            text += *line + "\n";
        }
    }
    if (skipped > 0) {
        Debugger::println("HighscoreScreen.showHighscores: skipped " + std::to_string(skipped) +
                              " entries without a numeric score",
                          Debugger::DEBUG);
    }
    highscoreArea->setText(text);
}

// Leaves highscores untouched, so while no tree is kept this has to run after resetOnShow, which
// would otherwise cover the text with the loading one.
void HighscoreScreen::showOfflineHighscores() {
    std::string text;
    if (const auto& profile = Singletons::keyConfig) {
        for (int i = 0; i < profile->getHighscores(); ++i) {
            if (const auto line = profile->getHighscore(i)) {
                text += *line + "\n";
            }
        }
    }
    highscoreArea->setText(text);
}

void HighscoreScreen::actionPerformed(ActionEvent& event) {
    // Pressing Return, and Tab, Shift+Tab or Escape on it, all leave.
    if (event.getSource() == returnButton.get()) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

void HighscoreScreen::handleKeyEvent(KeyEvent& event, Animation*) {
    // Viewport keys are passed on for every kind of key event, while F2 acts on the press alone,
    // so letting it go does not send the command again.
    if (ViewportAnimation::isViewportKey(event.getKeyCode())) {
        highscoreArea->handleKeyEvent(event);
    } else if (event.getID() == KeyEvent::KEY_PRESSED && event.getKeyCode() == F2) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

} // namespace quarn
