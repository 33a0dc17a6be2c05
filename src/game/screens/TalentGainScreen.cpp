/*
 * Lets the hero pick one talent from a trainer's table and either learn it or cancel. setSubType
 * fills the rows for a trainer kind, and setVisible then slides the window in with the focus on
 * the first row that can be chosen. Ticking a box locks the others and enables Accept; unticking
 * it rebuilds the rows. While the window is open the box flags carry the state: checked but
 * disabled is a talent already known, checked and enabled is the new choice. Accept's enabled flag
 * also tells setVisible whether hiding means learnt or cancelled.
 */
#include "screens/TalentGainScreen.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Trainer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Talents.h"
#include "platform/InputEvent.h"

#include <string>

namespace quarn {

namespace {

// A row of a trainer's table: the talent, its connector (-1 the first dependent row's frame, -2
// a further one's, 0 none) and the talent it needs.
struct Row {
    int talent;
    int connector;
    int prerequisite;
};

using Rows = std::array<Row, TalentGainScreen::ROWS>;

// The trainer kind indexes this array directly, so the order of the tables is tied to the Trainer
// constants: moving one hands its talents to another trainer. A row with talent 0 pads a shorter
// table and is hidden.
const std::array<Rows, 5>& trainerRows() {
    static const std::array<Rows, 5> rows = {{
        {{{Talents::BLADE_FLURRY, 0, 0},
          {Talents::CRUSHING_BLOW, 0, 0},
          {Talents::KILLING_BLOW, -1, Talents::CRUSHING_BLOW},
          {Talents::SWEEPING_BLOW, -2, Talents::CRUSHING_BLOW},
          {Talents::SHIELD_BASH, 0, 0}}},
        {{{Talents::AIMED_SHOT, 0, 0},
          {Talents::MULTI_SHOT, -1, Talents::AIMED_SHOT},
          {Talents::QUICK_SHOT, -2, Talents::AIMED_SHOT},
          {Talents::STEADY_SHOT, 0, 0},
          {Talents::DEADLY_THROW, 0, 0}}},
        {{{Talents::DARK_VISION, 0, 0},
          {Talents::KEEN_EYE, 0, 0},
          {Talents::SILENT_CAST, 0, 0},
          {Talents::SIXTH_SENSE, 0, 0},
          {Talents::STRONG_WILL, 0, 0}}},
        {{{Talents::LITERACY_COMMON, 0, 0},
          {Talents::LITERACY_CELESTIAL, -1, Talents::LITERACY_COMMON},
          {Talents::LITERACY_DRACONIC, -2, Talents::LITERACY_COMMON},
          {Talents::LITERACY_INFERNAL, -2, Talents::LITERACY_COMMON},
          {Talents::FOCUSED_CAST, 0, 0}}},
        {{{Talents::DUAL_WIELD, 0, 0},
          {Talents::HEROIC_CHARGE, 0, 0},
          {Talents::SILENT_MOVE, 0, 0},
          {Talents::TRAP_MASTER, 0, 0},
          {0, 0, 0}}},
    }};
    return rows;
}

} // namespace

TalentGainScreen::TalentGainScreen(int w, int h)
    : GainOverlay(w, h, pick(402, 603), "TalentGain", "Select talent to learn:", STOP_SOUND),
      checkBoxLeft(pick(26, 39)), checkBoxTop(pick(55, 83)), checkBoxOffset(pick(30, 45)) {
    const int checkBoxWidth = pick(180, 270);
    const int half = windowWidth / 2;
    const auto connectorPath = ImageDefines::getImagePath(std::string(CONNECTORS));
    // Row 0 never has a connector, so there is one image fewer than rows, and row i uses
    // connectors[i - 1].
    for (int k = 0; k < ROWS - 1; ++k) {
        connectors[std::size_t(k)] = std::make_shared<ImageAnimation>(
            connectorPath.value_or(std::string()), half - pick(123, 188),
            pick(73, 106) + k * checkBoxOffset, 2, 1);
        connectors[std::size_t(k)]->setVisible(true);
        windowAnimation->addChild(connectors[std::size_t(k)]);
    }
    for (int i = 0; i < ROWS; ++i) {
        auto box = ButtonDefines::createDefaultCheckBox(
            "", checkBoxLeft, checkBoxTop + i * checkBoxOffset, checkBoxWidth, this);
        // An absent title, unlike an empty one, makes getTalent return 0 without searching the
        // names.
        box->setTitle(std::nullopt);
        box->addInputListener(this);
        checkBoxes[std::size_t(i)] = box;
        windowAnimation->addChild(box);
    }

    textArea = std::make_shared<TextAreaAnimation>(std::nullopt, pick(24, 36), pick(210, 315),
                                                   pick(284, 426), pick(120, 180), nullptr);
    textArea->setFont(FontDefines::getDefaultDescFont());
    textArea->setColor(ColorDefines::DESC_COLOR);
    textArea->setVisible(true);
    textArea->setEnabled(true);
    textArea->setClickable(true);
    windowAnimation->addChild(textArea);

    // The caption is centred in its label: the label is wide enough for the whole caption,
    // which ends just before the count beside it.
    windowAnimation->addChild(ButtonDefines::createDefaultLabel(
        "Points remaining:", half - pick(101, 147), pick(320, 480), pick(170, 250)));
    remainingField =
        ButtonDefines::createDefaultLabel("", half + pick(50, 74), pick(320, 480), pick(50, 75));
    remainingField->setColor(ColorDefines::WHITE_TEXT_COLOR);
    windowAnimation->addChild(remainingField);

    cancelButton = ButtonDefines::createDefaultButton("Cancel", half - pick(150, 228),
                                                      pick(345, 518), pick(150, 225), this);
    windowAnimation->addChild(cancelButton);
    acceptButton = ButtonDefines::createDefaultButton("Accept", half + pick(0, 3), pick(345, 518),
                                                      pick(150, 225), this);
    windowAnimation->addChild(acceptButton);
}

// The boxes are shared with windowAnimation and may outlive this screen, so they have to drop the
// listener pointer registered in the constructor.
TalentGainScreen::~TalentGainScreen() {
    for (const auto& box : checkBoxes) {
        box->removeInputListener(this);
    }
}

// Reads the indent back from the position initCheckBox gave the box. Row 0 is never moved there,
// so it never counts as indented.
bool TalentGainScreen::isIndented(int row) const {
    return row > 0 && row < ROWS && checkBoxes[std::size_t(row)]->getX() > checkBoxLeft;
}

// Clears every tick and enabled flag first, because initCheckBox only switches them on for a real
// talent. Calling it again with the same kind therefore undoes a tick and restores the plain count
// of points. A kind outside the range leaves all boxes disabled, with the titles they had.
void TalentGainScreen::setSubType(int kind) {
    subType = kind;
    for (const auto& box : checkBoxes) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    if (kind >= Trainer::TRAINING_DUMMY && kind <= Trainer::CAMP_FIRE) {
        const Rows& rows = trainerRows()[std::size_t(kind)];
        for (int i = 0; i < ROWS; ++i) {
            const Row& row = rows[std::size_t(i)];
            initCheckBox(i, row.talent, row.connector, row.prerequisite);
        }
    }
    showRemaining(0);
}

// The argument is the number of points to take off for a choice not yet learnt. With 3 choices and
// 1 known talent the field shows 2, and ticking a box, which passes 1, shows 1. Without a hero it
// shows 0.
void TalentGainScreen::showRemaining(int less) {
    const auto& hero = Singletons::player;
    const int remaining =
        hero ? hero->getTalentChoices() - hero->getNumberOfKnownTalents() - less : 0;
    remainingField->setText(std::to_string(remaining));
}

// Relies on setSubType having cleared the box. A known talent is ticked and stays disabled, so it
// can be neither undone nor learnt twice; a talent whose prerequisite is not known stays disabled
// and unticked.
void TalentGainScreen::initCheckBox(int row, int talent, int connector, int prerequisite) {
    const auto& box = checkBoxes[std::size_t(row)];
    const auto& hero = Singletons::player;
    if (talent == 0) {
        box->setVisible(false);
        box->setEnabled(false);
        box->setTitle(std::nullopt);
        if (row > 0) {
            connectors[std::size_t(row - 1)]->setVisible(false);
        }
        return;
    }
    box->setVisible(true);
    box->setTitle(Talents::getName(talent));
    if (row > 0) {
        const auto& line = connectors[std::size_t(row - 1)];
        const int y = checkBoxTop + row * checkBoxOffset;
        if (connector < 0) {
            // A dependent row moves right by one row height: in the normal layout row 2 goes to x
            // = 26 + 30 = 56, y = 55 + 2 * 30 = 115. Its connector value of -1 or -2 selects image
            // 0 or 1.
            box->setLocation(checkBoxLeft + checkBoxOffset, y);
            line->setImageIndex(-connector - 1);
            line->setVisible(true);
        } else {
            box->setLocation(checkBoxLeft, y);
            line->setVisible(false);
        }
    }
    if (hero && hero->isTalentKnown(talent)) {
        box->setChecked(true);
    } else if (prerequisite == 0 || (hero && hero->isTalentKnown(prerequisite))) {
        box->setEnabled(true);
    }
}

// The box keeps only the talent's name, so the talent is found by comparing the title with the
// name of each single bit, from 1 << 0 upwards. The titles must stay exactly what Talents::getName
// gives, or learn finds nothing to learn. A row without a title, or one out of range, gives 0.
int TalentGainScreen::getTalent(int row) const {
    if (row < 0 || row >= ROWS) {
        return 0;
    }
    const auto& title = checkBoxes[std::size_t(row)]->getTitle();
    if (!title) {
        return 0;
    }
    for (int i = 0; i < Talents::ENTRIES; ++i) {
        const int bit = 1 << i;
        if (Talents::getName(bit) == title) {
            return bit;
        }
    }
    return 0;
}

void TalentGainScreen::updateDescription(int row) {
    const int talent = getTalent(row);
    textArea->setText(talent > 0 ? Talents::getDesc(talent) : std::nullopt);
}

void TalentGainScreen::setVisible(bool visible) {
    if (!visible) {
        // Accept's flag has to be read before the next line, which disables the whole tree and the
        // button with it. An enabled Accept means a talent was chosen, so the window fades out to
        // the learnt sound; otherwise it slides out.
        const bool chosen = acceptButton->isEnabled();
        screenRoot->setEnabled(false, true);
        if (chosen) {
            SoundDefines::playManagedSound(LEARNT_SOUND);
            fadeOut();
        } else {
            SoundDefines::playManagedSound(START_SOUND);
            slideOut();
        }
        return;
    }
    cancelButton->setEnabled(true);
    screenRoot->setOpacity(1.0);
    screenRoot->setVisible(true);
    screenRoot->setEnabled(true);
    windowAnimation->setEnabled(true);
    acceptButton->setEnabled(false);
    windowAnimation->setOpacity(1.0);
    // setSubType must have filled the rows for the current trainer by now, since the focus goes to
    // the first enabled box. That box brings its description through handleFocusEvent; with no box
    // to choose, Cancel takes the focus and the old text is cleared here.
    const int first = firstEnabledRow(0, 1);
    if (first >= 0) {
        requestFocus(checkBoxes[std::size_t(first)]);
    } else {
        requestFocus(cancelButton);
        textArea->setText(std::nullopt);
    }
    SoundDefines::playManagedSound(START_SOUND);
    slideIn(0);
}

int TalentGainScreen::rowOf(const Animation* node) const {
    for (int i = 0; i < ROWS; ++i) {
        if (checkBoxes[std::size_t(i)].get() == node) {
            return i;
        }
    }
    return -1;
}

// A start outside the rows gives -1 at once, so callers may pass row + 1 from the last row or row
// - 1 from the first.
int TalentGainScreen::firstEnabledRow(int from, int step) const {
    for (int i = from; i >= 0 && i < ROWS; i += step) {
        if (checkBoxes[std::size_t(i)]->isEnabled()) {
            return i;
        }
    }
    return -1;
}

// Walks a cycle of the enabled boxes, Cancel and, while it is enabled, Accept. With row 2 ticked
// it is the only enabled box, so forward goes from row 2 to Cancel, Accept and back to row 2, and
// backward runs the same cycle the other way. A source outside the cycle leaves the target empty.
void TalentGainScreen::traverse(const Animation* source, bool forward) {
    const int row = rowOf(source);
    std::shared_ptr<Animation> target;
    const auto box = [this](int i) -> std::shared_ptr<Animation> {
        return i >= 0 ? checkBoxes[std::size_t(i)] : nullptr;
    };
    if (forward) {
        if (source == cancelButton.get()) {
            target = acceptButton->isEnabled() ? acceptButton : box(firstEnabledRow(0, 1));
        } else if (source == acceptButton.get()) {
            target = box(firstEnabledRow(0, 1));
            if (!target) {
                target = cancelButton;
            }
        } else if (row >= 0) {
            target = box(firstEnabledRow(row + 1, 1));
            if (!target) {
                target = cancelButton;
            }
        }
    } else {
        if (source == cancelButton.get()) {
            target = box(firstEnabledRow(ROWS - 1, -1));
        } else if (source == acceptButton.get()) {
            target = cancelButton;
        } else if (row >= 0) {
            target = box(firstEnabledRow(row - 1, -1));
            if (!target) {
                target = acceptButton->isEnabled() ? std::shared_ptr<Animation>(acceptButton)
                                                   : std::shared_ptr<Animation>(cancelButton);
            }
        }
    }
    requestFocus(target);
}

void TalentGainScreen::actionPerformed(ActionEvent& event) {
    const auto& command = event.getActionCommand();
    const Animation* source = event.getSource();
    if (command) {
        if (*command == Animation::FOCUS_TRAVERSE_FORWARD) {
            traverse(source, true);
        } else if (*command == Animation::FOCUS_TRAVERSE_BACKWARD) {
            traverse(source, false);
        } else if (*command == Animation::FOCUS_TRAVERSE_SELECT) {
            const int row = rowOf(source);
            if (row < 0) {
                return;
            }
            // The flag already holds the state after the toggle. Disabling the other boxes keeps
            // the choice to a single talent, and known ones keep their ticks because only the
            // enabled flag changes.
            if (checkBoxes[std::size_t(row)]->isChecked()) {
                for (int i = 0; i < ROWS; ++i) {
                    if (i != row) {
                        checkBoxes[std::size_t(i)]->setEnabled(false);
                    }
                }
                showRemaining(1);
                acceptButton->setEnabled(true);
            } else {
                // Rebuilding the rows enables again just those boxes that may be chosen, which a
                // plain loop over all boxes would not tell apart from known or locked ones.
                setSubType(subType);
                acceptButton->setEnabled(false);
            }
        } else if (*command == Animation::FOCUS_TRAVERSE_ESCAPE) {
            cancel();
        }
        return;
    }
    if (source == cancelButton.get()) {
        cancel();
    } else if (source == acceptButton.get()) {
        learn();
    }
}

// Accept is disabled first so that setVisible takes the cancelled path, even when a box was
// ticked.
void TalentGainScreen::cancel() {
    acceptButton->setEnabled(false);
    setVisible(false);
    if (const auto hero = Singletons::player) {
        hero->processCreatureEvent(CreatureEvent(CreatureEvent::TRAINER_CANCELLED, hero.get(), 0));
    }
}

// The talent has to be read before setVisible(false), because hiding disables the boxes and the
// search accepts only one that is both enabled and checked; the enabled test skips talents already
// known. Accept is left enabled here so that hiding plays the learnt sound and fades.
void TalentGainScreen::learn() {
    int talent = 0;
    for (int i = 0; i < ROWS && talent == 0; ++i) {
        const auto& box = checkBoxes[std::size_t(i)];
        if (box->isEnabled() && box->isChecked()) {
            talent = getTalent(i);
        }
    }
    if (talent <= 0) {
        return;
    }
    setVisible(false);
    if (const auto hero = Singletons::player) {
        // Learning announces itself: the hero posts the one notice that the talent was learnt.
        hero->setTalentKnown(talent, true);
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->println(std::string(LEARNT_LINE));
    }
}

void TalentGainScreen::handleMouseEvent(MouseEvent& event, Animation* node) {
    const int row = rowOf(node);
    if (row < 0 || event.getID() != MouseEvent::MOUSE_ENTERED) {
        return;
    }
    // An enabled box takes the focus, and its description follows from the focus event. A known or
    // locked box is described directly, without moving the focus, so the player can still read
    // about it.
    if (checkBoxes[std::size_t(row)]->isEnabled()) {
        requestFocus(checkBoxes[std::size_t(row)]);
    } else {
        updateDescription(row);
    }
}

void TalentGainScreen::handleFocusEvent(FocusEvent& event, Animation* node) {
    const int row = rowOf(node);
    if (row < 0) {
        return;
    }
    if (event.getID() == FocusEvent::FOCUS_GAINED) {
        updateDescription(row);
    } else if (event.getID() == FocusEvent::FOCUS_LOST) {
        // Clears the text so that no description lingers when the focus moves on to a button.
        textArea->setText(std::nullopt);
    }
}

} // namespace quarn
