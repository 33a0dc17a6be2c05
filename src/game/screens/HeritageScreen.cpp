/*
 * Shows two pages of reward check boxes over one shared set of boxes, with a button that flips
 * between them. The page number decides everything: refreshBoxes takes titles, visibility and
 * check marks from it, and describe picks its text by it. Whoever changes the page must therefore
 * call refreshBoxes afterwards, as actionPerformed does.
 */
#include "screens/HeritageScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "platform/InputEvent.h"

namespace quarn {

HeritageScreen::HeritageScreen(int w, int h)
    : RewardListScreen(w, h, "HeritageScreen", BANNER_IMAGE, KeyEvent::VK_F3) {
    nextButton = add(ButtonDefines::createDefaultButton("Page 2", w / 2 + pick(300, 444),
                                                        h - pick(195, 293), pick(120, 180), this));
    listenTo(nextButton);
    for (int i = 0; i < BOXES; ++i) {
        setBoxTitle(i, RewardDefines::HERITAGE_TITLES[i]);
    }
}

void HeritageScreen::enableButtons(bool enabled) {
    RewardListScreen::enableButtons(enabled);
    nextButton->setEnabled(enabled);
}

void HeritageScreen::refreshBoxes() {
    const auto& profile = Singletons::keyConfig;
    for (int i = 0; i < BOXES; ++i) {
        const auto& box = boxes[std::size_t(i)];
        // The second page has fewer entries, so boxes from HEIRLOOMS upwards are hidden and
        // skipped, which also keeps the index inside the heirloom titles.
        const bool shown = page == 0 || i < RewardDefines::HEIRLOOMS;
        box->setVisible(shown);
        if (!shown) {
            continue;
        }
        setBoxTitle(i, page == 0 ? RewardDefines::HERITAGE_TITLES[i]
                                 : RewardDefines::HEIRLOOM_TITLES[i]);
        // Box i stands for bit i of the account's rewards: box 4 asks for 16. Without a profile
        // every shown box stays unchecked.
        const int bit = 1 << i;
        box->setChecked(profile &&
                        (page == 0 ? profile->getHeritage(bit) : profile->getHeirloom(bit)));
    }
    // The label names the page the button leads to, not the one on show.
    nextButton->setText(page == 0 ? "Page 2" : "Page 1");
}

std::string HeritageScreen::describe(int i) const {
    if (page == 0) {
        return std::string(RewardDefines::HERITAGE_BONUSES[i]) + "\n\n" +
               RewardDefines::getHeritageDesc(i);
    }
    return RewardDefines::getHeirloomDesc(i);
}

void HeritageScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD) ||
        isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        // With only two stops, forward and backward traversal do the same: the return button
        // passes the focus on, and from anywhere else it comes back to it.
        if (source == returnButton.get()) {
            focus(nextButton);
        } else {
            focus(returnButton);
        }
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (!isActivation(event)) {
        return;
    } else if (source == returnButton.get()) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (source == nextButton.get()) {
        page = page == 0 ? 1 : 0;
        refreshBoxes();
    }
}

} // namespace quarn
