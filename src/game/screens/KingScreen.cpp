/*
 * Plays the crowning sequence as a chain of timed movers. resetOnShow puts the widgets back at
 * their starting places and starts the two button movers; from then on handleMutatorEvent turns a
 * finished movement into the next step. The logout button's arrival drops the story frame and
 * launches the dialogue, and the dialogue's arrival passes on the focus or unlocks the new game.
 * Leaving the dialogue comes back through handleMouseInterfaceEvent, which unlocks the same
 * controls. The dialogue and the verdict flag are kept on the hero in Singletons, so resetting the
 * screen does not clear them.
 */
#include "screens/KingScreen.h"

#include "animations/DialogueAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/MutatorEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/InputEvent.h"
#include "screens/HeroReport.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// The two ends of the key range that handleKeyEvent accepts; subtracting DIGIT_1 turns a key into
// an answer index counted from 0.
constexpr int DIGIT_1 = KeyEvent::VK_0 + 1;
constexpr int DIGIT_3 = KeyEvent::VK_0 + 3;

const char* title(bool female) {
    return female ? "Queen" : "King";
}

} // namespace

// Each Slide holds a start outside the window and an end inside it. With h = 600 and pick's first
// values the frame starts at y = -300 with a height of 300, so its lower edge just touches the top
// of the window, and it comes to rest at 600 - 510 = 90.
KingScreen::KingScreen(int w, int h)
    : ScreenBase(w, h, "KingScreen"), textAreaCoords{w / 2 - pick(440, 660), -pick(300, 450),
                                                     w / 2 - pick(440, 660), h - pick(510, 765),
                                                     pick(440, 660)},
      textAreaHeight(pick(300, 450)), showStatsCoords{-pick(155, 216), 0, 0, 0, pick(155, 216)},
      logoutCoords{0, h, 0, h - pick(40, 52), pick(200, 300)}, newGameCoords{w - pick(200, 300), h,
                                                                             w - pick(200, 300),
                                                                             h - pick(40, 52),
                                                                             pick(200, 300)},
      dialogueOffset(pick(50, 75)) {
    // The box sits just below the frame's resting place, left of the window until it slides in.
    const int boxY = textAreaCoords.endY + textAreaHeight - 6;
    // Start and end share one y because the box moves only sideways. With the frame resting at 90
    // and 300 high, boxY is 90 + 300 - 6 = 384, a slight overlap with the frame's lower edge.
    showStatsCoords.startY = boxY;
    showStatsCoords.endX = textAreaCoords.endX + 10;
    showStatsCoords.endY = boxY;

    textAreaFrame = add(std::make_shared<WindowAnimation>(
        ImageDefines::getImagePath(std::string(FRAME_IMAGE)).value_or(std::string()),
        textAreaCoords.startX, textAreaCoords.startY, textAreaCoords.width, textAreaHeight));
    textAreaFrame->setVisible(true);
    const int margin = pick(16, 24);
    // The text area is a child of the frame and travels with it, so only the frame needs a mover.
    // A margin of 16 on every side of a 440 by 300 frame leaves 408 by 268 for the text.
    textArea = std::make_shared<TextAreaAnimation>(ImageDefines::getDefaultScrollBarPath(), margin,
                                                   margin, textAreaCoords.width - 2 * margin,
                                                   textAreaHeight - 2 * margin, nullptr);
    textArea->setFont(FontDefines::getDefaultTownFont());
    textArea->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    textArea->setScrollBar(ViewportAnimation::VERTICAL);
    textArea->setScrollBarThickness(0);
    textArea->setVisible(true);
    textArea->setEnabled(false);
    textArea->setClickable(false);
    textAreaFrame->addChild(textArea);
    // Each mover gets its node as a raw pointer and this screen as its listener;
    // handleMutatorEvent later tells the movers apart by comparing these pointers.
    textAreaMover = std::make_unique<LocationMutator>(textAreaFrame.get(), this);

    showStatsBox = add(
        ButtonDefines::createDefaultCheckBox("Show statistics", showStatsCoords.startX,
                                             showStatsCoords.startY, showStatsCoords.width, this));
    // The check box reports its selection through the action listener passed at creation, while
    // the input listener added here brings the key presses that scroll the statistics.
    showStatsBox->addInputListener(this);
    showStatsMover = std::make_unique<LocationMutator>(showStatsBox.get(), this);

    logoutButton = add(ButtonDefines::createDefaultButton(
        "Logout", logoutCoords.startX, logoutCoords.startY, logoutCoords.width, this));
    logoutButton->addInputListener(this);
    logoutMover = std::make_unique<LocationMutator>(logoutButton.get(), this);

    newGameButton = add(ButtonDefines::createDefaultButton(
        "Start a new game", newGameCoords.startX, newGameCoords.startY, newGameCoords.width, this));
    newGameButton->addInputListener(this);
    newGameMover = std::make_unique<LocationMutator>(newGameButton.get(), this);

    dialogueAnimation = add(std::make_shared<DialogueAnimation>());
    // Centred, with its top on the window's lower edge, so it is out of sight until its mover
    // lifts it.
    dialogueAnimation->setLocation((w - dialogueAnimation->getWidth()) / 2, h);
    dialogueAnimation->addMouseInterfaceListener(this);
    dialogueAnimation->addInputListener(this);
    dialogueMover = std::make_unique<LocationMutator>(dialogueAnimation.get(), this);
}

KingScreen::~KingScreen() {
    // The nodes may outlive the screen under the background they hang from.
    for (Animation* node :
         {static_cast<Animation*>(showStatsBox.get()), static_cast<Animation*>(logoutButton.get()),
          static_cast<Animation*>(newGameButton.get()),
          static_cast<Animation*>(dialogueAnimation.get())}) {
        node->removeInputListener(this);
    }
    // The dialogue was registered for a second kind of event besides input, which the loop above
    // does not cover.
    dialogueAnimation->removeMouseInterfaceListener(this);
    showStatsBox->setActionListener(nullptr);
}

// Must work from whatever state the last showing left behind, even halfway through a movement.
// Each mover is stopped and emptied before its node is placed, since a running mover could shift
// the node again and old key frames would be played along with the new ones.
void KingScreen::resetOnShow() {
    textAreaMover->stop();
    textAreaMover->clearKeyFrames();
    textAreaFrame->setLocation(textAreaCoords.startX, textAreaCoords.startY);
    textArea->setViewportY(0);
    // Also takes the text area out of the scrolling mode that a ticked statistics box may have
    // left on.
    showStory();

    riseButton(*logoutButton, *logoutMover, logoutCoords);
    riseButton(*newGameButton, *newGameMover, newGameCoords);
    // riseButton shows the button but leaves its enabled state alone, so the lock is set here. It
    // is lifted when the verdict is given, or when the dialogue arrives and there is no test to
    // take.
    newGameButton->setEnabled(false);

    dialogueMover->stop();
    dialogueMover->clearKeyFrames();
    dialogueAnimation->setVisible(false);
    dialogueAnimation->setLocation((width - dialogueAnimation->getWidth()) / 2, height);
    showStatsMover->stop();
    showStatsMover->clearKeyFrames();
    showStatsBox->setLocation(showStatsCoords.startX, showStatsCoords.startY);
    showStatsBox->setVisible(false);
    showStatsBox->setEnabled(false);
    // Keeps the box in step with showStory above: unticked stands for the story.
    showStatsBox->setChecked(false);
}

// Only hiding needs work here. The movers stop but keep their key frames, and the nodes keep their
// places, until resetOnShow clears both.
void KingScreen::visibilityChanged(bool shown) {
    if (shown) {
        return;
    }
    for (LocationMutator* mover : {textAreaMover.get(), showStatsMover.get(), logoutMover.get(),
                                   newGameMover.get(), dialogueMover.get()}) {
        mover->stop();
    }
}

// The first key frame has the same start and end and so acts as a pure wait; the second does the
// rising. The button is already visible while it waits, hidden only by lying below the window.
// Both buttons get equal timings, so the end of the logout mover can stand for the pair in
// handleMutatorEvent.
void KingScreen::riseButton(ButtonAnimation& button, LocationMutator& mover, const Slide& slide) {
    mover.stop();
    mover.clearKeyFrames();
    button.setLocation(slide.startX, slide.startY);
    button.setVisible(true);
    mover.addKeyFrame(
        LocationKeyFrame(BUTTON_DELAY, slide.startX, slide.startY, slide.startX, slide.startY));
    mover.addKeyFrame(
        LocationKeyFrame(BUTTON_RISE, slide.startX, slide.startY, slide.endX, slide.endY));
    mover.start();
}

// The box must be enabled for actionPerformed to include it in the focus order and for
// handleKeyEvent to allow scrolling. When the slide ends, handleMutatorEvent moves the focus to
// the box.
void KingScreen::slideShowStatsIn() {
    showStatsMover->stop();
    showStatsMover->clearKeyFrames();
    showStatsBox->setVisible(true);
    showStatsBox->setEnabled(true);
    showStatsMover->addKeyFrame(LocationKeyFrame(BOX_SLIDE, showStatsCoords.startX,
                                                 showStatsCoords.startY, showStatsCoords.endX,
                                                 showStatsCoords.endY));
    showStatsMover->start();
}

// Starts the timed rise and fills the dialogue at once, so the content is in place long before it
// can be seen. This runs when the logout button arrives, so the waits add up: 20000 + 300 for the
// buttons, then 25000 here, which lets the dialogue appear after 45300 and settle after 45800.
void KingScreen::showDialogueAnimation() {
    dialogueAnimation->setVisible(true);
    dialogueMover->stop();
    dialogueMover->clearKeyFrames();
    const int x = (screenRoot->getWidth() - dialogueAnimation->getWidth()) / 2;
    const int below = screenRoot->getHeight();
    const int y = below - dialogueAnimation->getHeight() - dialogueOffset;
    dialogueMover->addKeyFrame(LocationKeyFrame(DIALOGUE_DELAY, x, below, x, below));
    // The rise ends in a small bounce around the resting place y: 16 above it, 8 below, 4 above,
    // then exactly on it. Each frame starts where the one before ended; a mismatch would show as a
    // jump.
    dialogueMover->addKeyFrame(LocationKeyFrame(300, x, below, x, y - 16));
    dialogueMover->addKeyFrame(LocationKeyFrame(100, x, y - 16, x, y + 8));
    dialogueMover->addKeyFrame(LocationKeyFrame(50, x, y + 8, x, y - 4));
    dialogueMover->addKeyFrame(LocationKeyFrame(50, x, y - 4, x, y));
    dialogueMover->start();
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    // A hero who has already been judged sees the verdict again and is not put to the test a
    // second time.
    if (hero->isVerdictShown()) {
        dialogueAnimation->showVerdict();
        return;
    }
    // A dialogue already on the hero is kept, so showing the screen again does not replace it with
    // a new one.
    if (!hero->getDialogue()) {
        hero->setDialogue(std::make_shared<Dialogue>(std::string(TEST_OF_KINGS)));
    }
    dialogueAnimation->showDialogue(hero);
}

// The ends of the frame's mover and of the new-game button's mover match no branch, as nothing
// waits for them.
void KingScreen::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    const Mutator* source = event.getSource();
    if (source == logoutMover.get()) {
        focus(logoutButton);
        textAreaFrame->setVisible(true);
        textAreaMover->stop();
        textAreaMover->clearKeyFrames();
        textAreaMover->addKeyFrame(LocationKeyFrame(FRAME_DROP, textAreaCoords.startX,
                                                    textAreaCoords.startY, textAreaCoords.endX,
                                                    textAreaCoords.endY));
        textAreaMover->start();
        showDialogueAnimation();
    } else if (source == dialogueMover.get()) {
        // Resting at the window's lower edge means the dialogue is out of view, so it is hidden
        // and must not get the focus.
        if (dialogueAnimation->getY() == screenRoot->getHeight()) {
            dialogueAnimation->setVisible(false);
            focus(logoutButton);
            return;
        }
        // With the verdict already shown there will be no DIALOGUE_LEAVE to unlock the controls,
        // so it is done here.
        const auto& hero = Singletons::player;
        if (hero && hero->isVerdictShown()) {
            newGameButton->setEnabled(true);
            slideShowStatsIn();
        } else if (!dialogueAnimation->getData()) {
            // The test could not be put (its tree is missing or broken): the crowned hero must
            // still be able to go on to a new game.
            Debugger::println("The test of kings could not be started.", Debugger::ERROR);
            newGameButton->setEnabled(true);
            slideShowStatsIn();
        } else {
            // The test is on: the new game and the box stay locked until handleMouseInterfaceEvent
            // hears that the dialogue was left.
            focus(dialogueAnimation);
        }
    } else if (source == showStatsMover.get()) {
        focus(showStatsBox);
    }
}

void KingScreen::handleMouseInterfaceEvent(MouseInterfaceEvent& event) {
    if (event.getID() != MouseInterfaceEvent::DIALOGUE_LEAVE) {
        return;
    }
    dialogueAnimation->showVerdict();
    newGameButton->setEnabled(true);
    // The focus rests on the new-game button only during the slide; after BOX_SLIDE the box's
    // mover ends and the focus passes to the box.
    focus(newGameButton);
    slideShowStatsIn();
}

// The story is shown as a fixed text: no increment, no scroll bar and no input. showSummary sets
// the opposite of each, so a setting changed in one of the two needs its counterpart in the other.
void KingScreen::showStory() {
    textArea->setIncrement(0);
    textArea->setScrollBarThickness(0);
    textArea->setEnabled(false);
    textArea->setClickable(false);
    textArea->setViewportY(0);
    textArea->setText(createStoryString());
}

void KingScreen::showSummary() {
    // The story and the summary differ in length, so a scroll position from one has no meaning in
    // the other.
    textArea->setViewportY(0);
    textArea->setEnabled(true);
    textArea->setClickable(true);
    textArea->setScrollBarThickness(pick(20, 30));
    textArea->setIncrement(pick(19, 28));
    textArea->setText(createSummaryString());
}

void KingScreen::press(const std::shared_ptr<ButtonAnimation>& button, int code) {
    // A pressed button stays disabled until the application answers, so it sends once.
    if (!button->isEnabled()) {
        return;
    }
    button->setEnabled(false);
    send(code);
}

void KingScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    // Both flags are read once, before any focus changes. The forward order is logout, new game,
    // box and back to logout; a locked new-game button keeps the focus on logout, and a locked box
    // is skipped.
    const bool newGameOn = newGameButton->isEnabled();
    const bool boxOn = showStatsBox->isEnabled();
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        if (source == logoutButton.get()) {
            if (newGameOn) {
                focus(newGameButton);
            }
        } else if (source == newGameButton.get()) {
            focus(boxOn ? std::static_pointer_cast<Animation>(showStatsBox)
                        : std::static_pointer_cast<Animation>(logoutButton));
        } else if (source == showStatsBox.get()) {
            focus(logoutButton);
        }
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        if (source == logoutButton.get()) {
            // Going backward from logout, the box is the last stop if it is enabled, otherwise the
            // new-game button; with both locked the focus stays.
            if (boxOn) {
                focus(showStatsBox);
            } else if (newGameOn) {
                focus(newGameButton);
            }
        } else if (source == newGameButton.get()) {
            focus(logoutButton);
        } else if (source == showStatsBox.get()) {
            focus(newGameButton);
        }
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_SELECT)) {
        // Selecting matters only for the check box; its state decides which text is shown.
        if (source == showStatsBox.get()) {
            if (showStatsBox->isChecked()) {
                showSummary();
            } else {
                showStory();
            }
        }
        return;
    }
    if (!isActivation(event)) {
        return;
    }
    if (source == logoutButton.get()) {
        press(logoutButton, ButtonDefines::LOGOUT_BUTTON);
    } else if (source == newGameButton.get()) {
        press(newGameButton, ButtonDefines::DELETE_HERO_BUTTON);
    }
}

void KingScreen::handleKeyEvent(KeyEvent& event, Animation*) {
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    const int code = event.getKeyCode();
    // Scrolling keys end here even when the story is shown, so they never reach the digit test
    // below. They are passed on only while the box is ticked, which is when the text area holds
    // the summary.
    if (ViewportAnimation::isViewportKey(code)) {
        if (showStatsBox->isVisible() && showStatsBox->isEnabled() && showStatsBox->isChecked()) {
            textArea->handleKeyEvent(event);
        }
        return;
    }
    // Without dialogue data there is no question to answer and the digits are ignored. Key 2 gives
    // (VK_0 + 2) - (VK_0 + 1) = 1, the second answer.
    if (dialogueAnimation->getData() && code >= DIGIT_1 && code <= DIGIT_3) {
        dialogueAnimation->handleDialogueInput(code - DIGIT_1);
    }
}

std::optional<std::string> KingScreen::createStoryString() const {
    const auto hero = Singletons::player;
    const auto ruler = Singletons::king;
    if (!hero || !ruler) {
        return std::nullopt;
    }
    // The first title belongs to the defeated ruler and the second to the hero: a heroine who
    // beats a king reads "The King is dead. Long live the Queen!"
    return std::string("As you place the crown on your head, whispers start hearing in the "
                       "hallways growing stronger with every breath you take:\n\n\"The ") +
           title(ruler->isFemale()) + " is dead. Long live the " + title(hero->isFemale()) +
           "!\"\n" + "\n" + "You have defeated " + ruler->getName().value_or(std::string()) +
           " in a fair challenge and " + "you are now the rightful ruler of Ruruveruro.\n" + "\n" +
           "According to the ancient laws, it is now your right to have your " +
           "way with the servants in any way that pleases you. Should you " +
           "become bored or there's animosity amongst your people, you " +
           "can always throw a few peasants down from the walls.\n" + "\n" +
           "Be as it may, you are now ready for the test of leadership...";
}

std::optional<std::string> KingScreen::createSummaryString() const {
    const auto hero = Singletons::player;
    // The ruler is not used in this text, but requiring one makes the summary absent in the same
    // cases as the story.
    if (!hero || !Singletons::king) {
        return std::nullopt;
    }
    const std::string he = Singletons::getPronounString(Singletons::STR_HE, true).value_or("");
    const std::string his = Singletons::getPronounString(Singletons::STR_HIS, false).value_or("");
    // Coins spent are added to coins still held, so the total covers both. The cast comes before
    // the addition, so the sum is formed in long long: 2000000000 + 1000000000 would not fit a
    // 32-bit int.
    const long long gold = static_cast<long long>(hero->getCombinedGoldCoins()) +
                           hero->getStatistic(Statistics::GOLD_SPENT);
    const int turns = hero->getStatistic(Statistics::TURNS_PLAYED);
    std::string text = std::string("Here stands ") + title(hero->isFemale()) + " " +
                       hero->getName().value_or(std::string()) + ". " + he +
                       " managed to hoard a total of " + std::to_string(gold) +
                       " gold coins during those " + std::to_string(turns) + " turns " + his +
                       " quest lasted.\n" + HeroReport::write(*hero);
    Debugger::println(text, Debugger::DEBUG);
    return text;
}

} // namespace quarn
