/*
 * Builds a centred column of menu buttons and turns each activation into a command code passed to
 * send. The constructor makes the buttons through one helper and then strings them into a focus
 * ring. actionPerformed receives the input: an activation goes to activate, and the traverse
 * commands walk the ring. Whether retiring is allowed is worked out anew whenever resetOnShow
 * runs.
 */
#include "screens/MenuScreen.h"

#include "animations/LogoAnimation.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "util/Debugger.h"

namespace quarn {

MenuScreen::MenuScreen(int w, int h) : ScreenBase(w, h, "MenuScreen") {
    highscoreButton = addButton("Highscores", 510, 765);
    heritageButton = addButton("Heritages", 475, 713);
    challengeButton = addButton("Challenges", 440, 660);
    retireButton = addButton("Retire", 405, 608);
    optionsButton = addButton("Options", 370, 555);
    accountButton = addButton("Account", 335, 503);
    logoutButton = addButton("Logout", 300, 450);
    exitButton = addButton("Exit game", 265, 398);
    returnButton = addButton("Return", 195, 293);
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
    // The ring order follows the column from top to bottom, so forward traversal moves down the
    // screen and wraps from Return to Highscores.
    ring = FocusRing{highscoreButton, heritageButton, challengeButton, retireButton, optionsButton,
                     accountButton,   logoutButton,   exitButton,      returnButton};
}

std::shared_ptr<ButtonAnimation> MenuScreen::addButton(const char* caption, int yNormal,
                                                       int yHigh) {
    // Half the button width is taken from the middle to centre it: 100 for a width of 200, 150 for
    // 300.
    return add(ButtonDefines::createDefaultButton(
        caption, width / 2 - pick(100, 150), height - pick(yNormal, yHigh), pick(200, 300), this));
}

std::shared_ptr<Animation> MenuScreen::getFocusTarget() {
    return highscoreButton;
}

void MenuScreen::resetOnShow() {
    const auto& hero = Singletons::player;
    // Without a hero the test is false; with one, 100 turns are enough and 99 are not.
    const bool longEnough = hero && hero->getStatistic(Statistics::TURNS_PLAYED) >= RETIRE_TURNS;
    retireButton->setEnabled(!Debugger::isPacked() || longEnough);
}

void MenuScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    // Sources outside the ring stop here, so traverse can rely on indexOf giving a valid index.
    if (ring.indexOf(source) < 0) {
        return;
    }
    if (isActivation(event)) {
        activate(source);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        traverse(source, true);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        traverse(source, false);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

void MenuScreen::traverse(const Animation* source, bool forward) {
    const int n = ring.size();
    int at = ring.indexOf(source);
    do {
        // Adding n - 1 steps back without a negative remainder: with nine buttons, index 0 goes to
        // (0 + 8) % 9 = 8. The loop ends because at most one button is passed over: forward from 2
        // with Retire disabled, it passes 3 and stops at 4.
        at = (at + (forward ? 1 : n - 1)) % n;
    } while (ring.at(at) == retireButton && !retireButton->isEnabled());
    focus(ring.at(at));
}

void MenuScreen::activate(const Animation* source) {
    if (source == highscoreButton.get()) {
        send(ButtonDefines::HIGHSCORES_BUTTON);
    } else if (source == heritageButton.get()) {
        send(ButtonDefines::HERITAGES_BUTTON);
    } else if (source == challengeButton.get()) {
        send(ButtonDefines::CHALLENGES_BUTTON);
    } else if (source == retireButton.get()) {
        send(ButtonDefines::RETIRE_BUTTON);
    } else if (source == optionsButton.get()) {
        send(ButtonDefines::OPTIONS_BUTTON);
    } else if (source == accountButton.get()) {
        send(ButtonDefines::ACCOUNT_BUTTON);
    } else if (source == logoutButton.get()) {
        pressOnce(logoutButton, ButtonDefines::LOGOUT_BUTTON);
    } else if (source == exitButton.get()) {
        pressOnce(exitButton, ButtonDefines::EXIT_BUTTON);
    } else if (source == returnButton.get()) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

void MenuScreen::pressOnce(const std::shared_ptr<ButtonAnimation>& button, int code) {
    if (!button->isEnabled()) {
        return;
    }
    button->setEnabled(false);
    send(code);
}

} // namespace quarn
