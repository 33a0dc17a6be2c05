/*
 * Fills the shared reward list with challenges: the titles are set once in the constructor, while
 * refreshBoxes reads the completed ones from the key config again at each call.
 */
#include "screens/ChallengeScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "platform/InputEvent.h"

namespace quarn {

ChallengeScreen::ChallengeScreen(int w, int h)
    : RewardListScreen(w, h, "ChallengeScreen", BANNER_IMAGE, KeyEvent::VK_F4) {
    for (int i = 0; i < BOXES; ++i) {
        setBoxTitle(i, RewardDefines::CHALLENGE_TITLES[i]);
    }
}

void ChallengeScreen::refreshBoxes() {
    const auto& profile = Singletons::keyConfig;
    for (int i = 0; i < BOXES; ++i) {
        // Challenge i is asked for by its bit: box 0 passes 1, box 3 passes 8. Without a key
        // config the boxes are unchecked.
        boxes[std::size_t(i)]->setChecked(profile && profile->getChallenge(1 << i));
    }
}

std::string ChallengeScreen::describe(int i) const {
    return RewardDefines::getChallengeDesc(i);
}

void ChallengeScreen::actionPerformed(ActionEvent& event) {
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD) ||
        isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        // Both directions lead to Return, as the boxes take no part in the focus walk here.
        focus(returnButton);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE) ||
               (isActivation(event) && event.getSource() == returnButton.get())) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

} // namespace quarn
