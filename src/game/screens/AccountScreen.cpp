/*
 * Builds a column of three buttons and turns their events into codes for send. Events from outside
 * the focus ring are dropped; Escape on any of the buttons does the same as activating Return, and
 * a command that is neither Escape nor an activation is left to the ring's traversal.
 */
#include "screens/AccountScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"

namespace quarn {

AccountScreen::AccountScreen(int w, int h) : ScreenBase(w, h, "AccountScreen") {
    const auto button = [&](const char* caption, int yNormal, int yHigh) {
        return add(ButtonDefines::createDefaultButton(
            caption, w / 2 - pick(100, 150), h - pick(yNormal, yHigh), pick(200, 300), this));
    };
    changePasswordButton = button("Change password", 335, 503);
    deleteAccountButton = button("Delete account", 265, 398);
    returnButton = button("Return", 195, 293);
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
    // The ring follows the buttons from top to bottom. It also decides which sources
    // actionPerformed listens to, so a button left out here would not react.
    ring = FocusRing{changePasswordButton, deleteAccountButton, returnButton};
}

std::shared_ptr<Animation> AccountScreen::getFocusTarget() {
    return changePasswordButton;
}

void AccountScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (ring.indexOf(source) < 0) {
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (!isActivation(event)) {
        traverse(ring, event);
    } else if (source == changePasswordButton.get()) {
        send(ButtonDefines::CHANGE_PASSWORD_BUTTON);
    } else if (source == deleteAccountButton.get()) {
        send(ButtonDefines::DELETE_ACCOUNT_BUTTON);
    } else {
        send(ButtonDefines::MENU_BUTTON);
    }
}

} // namespace quarn
