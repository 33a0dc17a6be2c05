/*
 * Puts two stages into one frame: the epitaph with deleteButton, then the score list with
 * onwardButton in the same spot. resetOnShow sets up the first stage and writes its text, and
 * showHighscores swaps to the second. The current stage has no field of its own:
 * areHighscoresShown and handleKeyEvent read it from the visibility of onwardButton, so buttons
 * and text areas must be switched together. Activated buttons go through press, which sends a code
 * but does not change the stage.
 */
#include "screens/DeathScreen.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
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
#include "platform/InputEvent.h"
#include "screens/HeroReport.h"
#include "util/Debugger.h"

#include <array>

namespace quarn {

namespace {

// The count is the index itself: 3 gives "limited talent." The range is checked on the signed
// value, before the cast that would turn a negative count into a huge index.
std::string talentPhrase(int talents) {
    static constexpr std::array<const char*, 8> PHRASES = {
        "zero talent.",      "negligible talent.",   "trivial talent.",    "limited talent.",
        "equitable talent.", "considerable talent.", "remarkable talent.", "extraordinary talent."};
    return talents >= 0 && talents < int(PHRASES.size()) ? PHRASES[std::size_t(talents)]
                                                         : PHRASES[0];
}

// Sets up what both text areas share. Visibility is left alone here, because it depends on the
// stage.
std::shared_ptr<TextAreaAnimation> makeArea(int x, int y, int w, int h, int thickness,
                                            int increment, std::shared_ptr<Font> font,
                                            ActionListener* listener) {
    auto area = std::make_shared<TextAreaAnimation>(ImageDefines::getDefaultScrollBarPath(), x, y,
                                                    w, h, listener);
    area->setScrollBar(ViewportAnimation::VERTICAL);
    area->setScrollBarThickness(thickness);
    area->setIncrement(increment);
    area->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    area->setFont(std::move(font));
    area->setEnabled(true);
    area->setClickable(true);
    return area;
}

// The list of the account's own scores, one line each.
std::string accountHighscores() {
    std::string list;
    if (const auto& profile = Singletons::keyConfig) {
        for (int i = 0; i < profile->getHighscores(); ++i) {
            // An index without a line is skipped, so the list can be shorter than getHighscores
            // says. Without a profile it is empty.
            if (const auto line = profile->getHighscore(i)) {
                list += *line + "\n";
            }
        }
    }
    return list;
}

} // namespace

DeathScreen::DeathScreen(int w, int h) : ScreenBase(w, h, "DeathScreen") {
    const int mid = w / 2;
    // The room the window has beyond the smallest one; the lists grow by whole lines with it.
    const int e = h - pick(600, 900);
    const int line = pick(22, 33);
    const int buttonWidth = pick(200, 300);
    logoutButton =
        add(ButtonDefines::createDefaultButton("Logout", 0, h - pick(40, 52), buttonWidth, this));
    deleteButton = add(ButtonDefines::createDefaultButton("Rest in peace", w - buttonWidth,
                                                          h - pick(40, 52), buttonWidth, this));
    // Takes the same place as deleteButton, so only one of the two may be visible at a time.
    onwardButton = add(ButtonDefines::createDefaultButton("Journey onward", w - buttonWidth,
                                                          h - pick(40, 52), buttonWidth, this));
    // The screen listens to the buttons' input so that scrolling keys reach handleKeyEvent while a
    // button has the focus.
    for (const auto& button : {logoutButton, deleteButton, onwardButton}) {
        button->addInputListener(this);
    }
    // The spare height e is taken off y and added to the height, so the top edge stays put and the
    // bottom edge follows the window. With normal sizes and h = 700, e is 100, y is 700 - 450 -
    // 100 = 150 and the height is 400.
    add(std::make_shared<WindowAnimation>(
            ImageDefines::getImagePath(std::string(FRAME_IMAGE)).value_or(std::string()),
            mid - pick(50, 75), h - pick(450, 675) - e, pick(500, 750), pick(300, 450) + e))
        ->setVisible(true);
    textArea =
        add(makeArea(mid - pick(40, 60), h - pick(440, 660) - e, pick(480, 720), pick(280, 420) + e,
                     pick(20, 30), pick(20, 32), FontDefines::getDefaultLabelFont(), this));
    // The integer division drops the part of e that would show a cut-off row. With e = 100 and
    // rows of 22, 4 more rows fit, giving 264 + 88 = 352, which is 16 whole rows. The row height
    // is also the scroll increment.
    highscoreArea = add(makeArea(mid - pick(30, 27), h - pick(424, 636) - e, pick(470, 687),
                                 pick(264, 396) + line * (e / line), pick(20, 30), line,
                                 FontDefines::getDefaultScoreFont(), this));
    highscoreBanner = add(std::make_shared<ImageAnimation>(
        ImageDefines::getImagePath(std::string(BANNER_IMAGE)).value_or(std::string()),
        mid - pick(50, 75), h - pick(500, 750) - e));
}

std::shared_ptr<Animation> DeathScreen::getFocusTarget() {
    return deleteButton;
}

// Undoes what press and showHighscores left behind, so that a later hero starts at the epitaph
// with working buttons. onwardButton is only hidden here; showHighscores enables it when its turn
// comes.
void DeathScreen::resetOnShow() {
    textArea->setVisible(true);
    logoutButton->setEnabled(true);
    deleteButton->setVisible(true);
    deleteButton->setEnabled(true);
    onwardButton->setVisible(false);
    highscoreArea->setVisible(false);
    highscoreBanner->setVisible(false);
    textArea->setViewportY(0);
    textArea->setText(createSummaryString());
}

bool DeathScreen::areHighscoresShown() const {
    return onwardButton->isVisible();
}

// Also stores the score that getScore returns. Without a hero it returns before that, so the
// previous score stays.
std::optional<std::string> DeathScreen::createSummaryString() {
    const auto hero = Singletons::player;
    if (!hero) {
        return std::nullopt;
    }
    const std::string he = Singletons::getPronounString(Singletons::STR_HE, true).value_or("");
    const std::string his = Singletons::getPronounString(Singletons::STR_HIS, false).value_or("");
    const std::string aMan =
        Singletons::getPronounString(Singletons::STR_A_MAN, false).value_or("");
    // Gold still held plus gold already spent gives everything hoarded. The cast makes the
    // addition run in long long, so a large sum does not overflow an int.
    const long long gold = static_cast<long long>(hero->getCombinedGoldCoins()) +
                           hero->getStatistic(Statistics::GOLD_SPENT);
    const int turns = hero->getStatistic(Statistics::TURNS_PLAYED);
    score = hero->getScore();
    // The cause has to be a full sentence, since the text goes straight on with a new one after
    // it.
    const std::string cause =
        hero->getCauseOfDeath().value_or(he + " died of, well, nobody really knows why.");
    std::string text = "Here lies " + hero->getUnmodifiedName().value_or(std::string()) + ", " +
                       aMan + " of " + talentPhrase(hero->getNumberOfKnownTalents()) + "\n\n" +
                       cause + " " + he + " managed to hoard a total of " + std::to_string(gold) +
                       " gold coins during those " + std::to_string(turns) + " turns " + his +
                       " adventure lasted.\n" + "\nSCORE: " + std::to_string(score) + "\n" +
                       HeroReport::write(*hero);
    Debugger::println(text, Debugger::DEBUG);
    return text;
}

// Full opacity comes first, so the list is readable even if the root had been faded. The focus
// moves last, once onwardButton is visible and enabled, because deleteButton is now hidden.
void DeathScreen::showHighscores() {
    screenRoot->setOpacity(1.0);
    textArea->setVisible(false);
    highscoreArea->setViewportY(0);
    highscoreArea->setText(accountHighscores());
    highscoreArea->setVisible(true);
    highscoreBanner->setVisible(true);
    deleteButton->setVisible(false);
    onwardButton->setVisible(true);
    onwardButton->setEnabled(true);
    focus(onwardButton);
}

void DeathScreen::press(const std::shared_ptr<ButtonAnimation>& button, int code) {
    // A pressed button is disabled until the application answers, so it sends once.
    if (!button->isEnabled()) {
        return;
    }
    // Disabled before the send, so that a second activation arriving while send runs is already
    // dropped by the check above.
    button->setEnabled(false);
    send(code);
}

// Focus traversal is handled before activation. Only two buttons are visible at once, so forward
// and backward both lead to the other one. A source other than logoutButton, text areas included,
// leads to logoutButton.
void DeathScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD) ||
        isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        if (source == logoutButton.get()) {
            focus(deleteButton->isVisible() ? deleteButton : onwardButton);
        } else {
            focus(logoutButton);
        }
        return;
    }
    if (!isActivation(event)) {
        return;
    }
    if (source == logoutButton.get()) {
        press(logoutButton, ButtonDefines::LOGOUT_BUTTON);
    } else if (source == deleteButton.get()) {
        press(deleteButton, ButtonDefines::DELETE_HERO_BUTTON);
    } else if (source == onwardButton.get()) {
        press(onwardButton, ButtonDefines::JOURNEY_ONWARD_BUTTON);
    }
}

// Keys that do not scroll are ignored here. The others go to the text area of the current stage,
// whichever node they came from.
void DeathScreen::handleKeyEvent(KeyEvent& event, Animation*) {
    if (!ViewportAnimation::isViewportKey(event.getKeyCode())) {
        return;
    }
    (onwardButton->isVisible() ? highscoreArea : textArea)->handleKeyEvent(event);
}

} // namespace quarn
