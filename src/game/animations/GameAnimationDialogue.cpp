// The view's dialogue window: where it rests, how it bounces in and slides out, the tutorial
// pages and conversations it opens, Death's verdict and what the window's buttons and keys do.

#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "gfx/MutatorEvent.h"
#include "gfx/mutators/LocationMutator.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/InputEvent.h"
#include "states/ProcessInputState.h"

namespace quarn {

namespace {

// The digit keys 1 to 3 answer with the shown lines.
constexpr int DIGIT_1 = 49;
constexpr int DIGIT_3 = 51;

// Without a loaded key config no page counts as seen, so a caller that asks before opening a page
// opens it.
bool seen(int page) {
    return Singletons::keyConfig && Singletons::keyConfig->getTutorial(page);
}

} // namespace

// The window is parked with its top edge at getHeight(), just below the view, which is also the
// position that handleDialogueMutatorEvent takes for a finished slide out. The mover holds a bare
// pointer to the window and reports to this view. The other methods here use both members without
// a null check, so this must run before them.
void GameAnimation::buildDialogueWindow() {
    dialogueAnimation = std::make_shared<DialogueAnimation>();
    dialogueAnimation->setLocation((getWidth() - dialogueAnimation->getWidth()) / 2, getHeight());
    dialogueAnimation->addMouseInterfaceListener(this);
    dialogueMover = std::make_unique<LocationMutator>(dialogueAnimation.get(), this);
}

// The resting place is worked out from the current view height, so it follows a resize. At the low
// resolution a view 600 high leaves 104 under the window, and one 700 high leaves 154.
int GameAnimation::getDialogueRestY() const {
    return getHeight() - dialogueAnimation->getHeight() - getVerticalWindowOffset();
}

int GameAnimation::getShownTutorial() const {
    // A page on its way out is no longer shown.
    return dialogueVisible ? dialogueAnimation->getTutorial() : 0;
}

// Moves on to the page after the one held. showTutorial closes the window if that next page is 0
// or already seen.
void GameAnimation::closeTutorial() {
    showTutorial(TutorialDefines::getNextTutorial(dialogueAnimation->getTutorial()));
}

void GameAnimation::showDialogue(const std::shared_ptr<Creature>& speaker) {
    const auto& talk = speaker ? speaker->getDialogue() : nullptr;
    if (!talk || !talk->getFile()) {
        return;
    }
    // A window still sliding out holds the talk or page that was put away: it is cleared, so
    // that the new talk opens with its own title and slides in again.
    if (!dialogueVisible) {
        dialogueAnimation->setVisible(false);
    }
    // No talk is held yet. If a tutorial page is up, the talk replaces it in place, because
    // showDialogueAnimation returns early while dialogueVisible is set.
    if (!dialogueAnimation->getData()) {
        dialogueAnimation->showDialogue(speaker);
        // Asked again because the speaker may have had nothing to say. In that case the window
        // must not slide in empty.
        if (dialogueAnimation->getData()) {
            showDialogueAnimation();
        }
    } else {
        dialogueAnimation->showDialogue(speaker);
        if (!dialogueAnimation->getData()) {
            // The new speaker had nothing to say: the window went away with its talk.
            hideDialogueAnimation();
        }
    }
}

// A negative page opens whether or not it was seen, a positive one only while unseen. Page 0 or a
// seen page closes the window, which is how a chain of pages ends.
void GameAnimation::showTutorial(int page) {
    if (page < 0 || (page > 0 && !seen(page))) {
        // A window on its way out is cleared first. Its old page number would otherwise lead to
        // the branch below that only swaps the page, and the window would go on sliding away.
        if (!dialogueVisible) {
            dialogueAnimation->setVisible(false);
        }
        if (dialogueAnimation->getTutorial() == 0) {
            dialogueAnimation->showTutorial(page);
            showDialogueAnimation();
        } else {
            dialogueAnimation->showTutorial(page);
        }
    } else {
        hideDialogueAnimation();
    }
}

void GameAnimation::showDialogueAnimation() {
    if (dialogueVisible) {
        return;
    }
    SoundDefines::playManagedSound(SHOW_WINDOW_SOUND);
    // The flag covers the slide in as well as the rest, and falls as soon as the slide out begins.
    // It therefore differs from the window's own isVisible(), which stays true until the slide out
    // has ended.
    dialogueVisible = true;
    const int x = (getWidth() - dialogueAnimation->getWidth()) / 2;
    const int y = getDialogueRestY();
    const int h = getHeight();
    // A slide out may still be running. Its key frame has to go, or it would play before the
    // bounce.
    dialogueMover->stop();
    dialogueMover->clearKeyFrames();
    // The bounce overshoots by 16, drops 8 too low, rises 4 too high and settles, in 300 + 100 +
    // 50 + 50 = 500. With a rest at 296 the turning points are 280, 304, 292 and 296. Each key
    // frame starts where the last one ended, so an offset has to be changed in both.
    dialogueMover->addKeyFrame(LocationKeyFrame(300, x, h, x, y - 16));
    dialogueMover->addKeyFrame(LocationKeyFrame(100, x, y - 16, x, y + 8));
    dialogueMover->addKeyFrame(LocationKeyFrame(50, x, y + 8, x, y - 4));
    dialogueMover->addKeyFrame(LocationKeyFrame(50, x, y - 4, x, y));
    dialogueMover->start();
}

void GameAnimation::hideDialogueAnimation() {
    if (!dialogueVisible) {
        return;
    }
    SoundDefines::playManagedSound(HIDE_WINDOW_SOUND);
    // Only the flag changes here. The window keeps its talk or page while it slides, and
    // handleDialogueMutatorEvent clears it at the end.
    dialogueVisible = false;
    const int x = (getWidth() - dialogueAnimation->getWidth()) / 2;
    // A window stopped in mid-bounce heads down from its resting place.
    dialogueMover->stop();
    dialogueMover->clearKeyFrames();
    dialogueMover->addKeyFrame(
        LocationKeyFrame(DIALOGUE_CLOSE_TIME, x, getDialogueRestY(), x, getHeight()));
    dialogueMover->start();
}

void GameAnimation::handleDialogueMutatorEvent(MutatorEvent& event) {
    // The slide in ends with the same event from the same mover. Only the height tells them apart:
    // a window at getHeight() has left the view, one at its resting place must stay.
    if (event.getSource() != dialogueMover.get() || event.getID() != MutatorEvent::MUTATOR_ENDED ||
        dialogueAnimation->getY() != getHeight()) {
        return;
    }
    dialogueAnimation->setVisible(false);
    const auto& town = Singletons::townAnimation;
    // The keys go back to the view unless the town is on screen.
    if ((!town || !town->isVisible()) && Singletons::client) {
        Singletons::client->requestFocus(shared_from_this());
    }
}

void GameAnimation::handleDeath() {
    const auto& hero = Singletons::player;
    // The covered face doubles as the mark that the death was handled. It is set before the client
    // is called, so a second call, even one made from within that call, stops here.
    if (!hero || hero->isFaceCover()) {
        return;
    }
    hero->setFaceCover(true);
    if (const auto& client = Singletons::client) {
        client->requestFocus(nullptr);
        client->buttonPressed(ButtonDefines::PLAYER_DIED_EVENT);
    }
    hideDialogueAnimation();
}

void GameAnimation::handleDialogueEvent(MouseInterfaceEvent& event) {
    const auto& client = Singletons::client;
    auto takeFocus = [this] {
        if (const auto& focusClient = Singletons::client) {
            focusClient->requestFocus(shared_from_this());
        }
    };
    auto* requests = getInputRequests();
    switch (event.getID()) {
    case MouseInterfaceEvent::DIALOGUE_OKAY:
        // Death's page has no next page, and the view does not ask for the focus back after it.
        if (dialogueAnimation->getTutorial() == TutorialDefines::FACE_OF_DEATH) {
            handleDeath();
        } else {
            showTutorial(TutorialDefines::getNextTutorial(dialogueAnimation->getTutorial()));
            takeFocus();
        }
        break;
    case MouseInterfaceEvent::DIALOGUE_LEAVE: {
        // The source is noted before the window is cleared or given a new page.
        dialogueSource = dialogueAnimation->getSource();
        const auto& hero = Singletons::player;
        int next = 0;
        // One page at most follows a talk, talents before spells. A hero with both unseen gets the
        // talent page now and the spell page after a later talk.
        if (hero && !seen(TutorialDefines::USE_TALENTS_1) &&
            hero->getKnownTalents().isActiveTalentsKnown()) {
            next = TutorialDefines::USE_TALENTS_1;
        } else if (hero && !seen(TutorialDefines::CAST_SPELLS_1) &&
                   hero->getKnownSpells().getKnown() > 0) {
            next = TutorialDefines::CAST_SPELLS_1;
        }
        if (next != 0) {
            // The page takes the talk's place in the open window. dialogueVisible stays set, so
            // there is no second slide or sound.
            dialogueAnimation->setVisible(false);
            dialogueAnimation->showTutorial(next);
        } else {
            hideDialogueAnimation();
        }
        if (requests) {
            requests->skip();
        }
        takeFocus();
        break;
    }
    case MouseInterfaceEvent::FINISH_QUEST:
        // The order matters: the travel request and the dungeon's reset come before the save
        // button, so the save is asked for last.
        hideDialogueAnimation();
        if (requests) {
            requests->travel();
        }
        if (const auto& town = Singletons::townAnimation) {
            town->resetDungeon();
        }
        if (client) {
            client->buttonPressed(ButtonDefines::SAVE_HERO_BUTTON);
        }
        break;
    default:
        break;
    }
}

bool GameAnimation::handleDialogueKey(const KeyEvent& event) {
    // This asks the window and not dialogueVisible, so a window still sliding out keeps taking
    // Enter and Space, though closeDialogueByKey then does nothing.
    if (!dialogueAnimation->isVisible()) {
        return false;
    }
    const int code = event.getKeyCode();
    if (code == KeyEvent::VK_ENTER || code == KeyEvent::VK_SPACE) {
        closeDialogueByKey();
        return true;
    }
    if (!dialogueAnimation->getData()) {
        // A tutorial page leaves the other keys to the game.
        return false;
    }
    if (code >= DIGIT_1 && code <= DIGIT_3) {
        // Key codes 49 to 51 become line indexes 0 to 2, so the key 2, code 50, picks index 1.
        // Other keys are swallowed during a talk.
        dialogueAnimation->handleDialogueInput(code - DIGIT_1);
    }
    return true;
}

void GameAnimation::closeDialogueByKey() {
    if (!dialogueVisible) {
        return;
    }
    // A page is looked for before a talk. With neither, id stays 0 and the window slides out
    // without an event.
    const int id = dialogueAnimation->getTutorial() > 0 ? MouseInterfaceEvent::DIALOGUE_OKAY
                   : dialogueAnimation->getData()       ? MouseInterfaceEvent::DIALOGUE_LEAVE
                                                        : 0;
    if (id == 0) {
        hideDialogueAnimation();
        return;
    }
    SoundDefines::playDefaultClickSound();
    // The key is turned into the event of the matching button, so that both ways of closing run
    // through the same handler.
    MouseInterfaceEvent event(id, nullptr, dialogueAnimation, nullptr);
    handleMouseInterfaceEvent(event);
}

} // namespace quarn
