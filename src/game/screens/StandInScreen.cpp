/*
 * Builds a title label 400 wide, or 600 in the high layout, starting at w / 2 - 200 or w / 2 -
 * 300.
 */
#include "screens/StandInScreen.h"

#include "defines/ButtonDefines.h"

namespace quarn {

StandInScreen::StandInScreen(int w, int h, const std::string& title) : ScreenBase(w, h, title) {
    const int titleWidth = pick(400, 600);
    titleLabel =
        add(ButtonDefines::createDefaultTitle(title, w / 2 - titleWidth / 2, h / 2, titleWidth));
    titleLabel->setVisible(true);
}

} // namespace quarn
