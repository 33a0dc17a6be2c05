#include "screens/TalentGainScreen.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/MutatorEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Talents.h"
#include "platform/InputEvent.h"
#include "sfx/SoundManager.h"
#include "util/BitDefines.h"

#include <string>

namespace quarn {

namespace {

constexpr int FIRST_CONNECTOR = -1;
constexpr int NEXT_CONNECTOR = -2;

} // namespace

TalentGainScreen::TalentGainScreen(int width, int height) {
    const bool high = ImageDefines::isHighResolution();
    windowWidth = high ? 498 : 332;
    windowHeight = high ? 603 : 402;
    windowOffset = high ? 145 + (height - 900) / 2 : 104 + (height - 600) / 2;
    nudgeOffset = high ? 24 : 16;
    checkBoxLeft = high ? 39 : 26;
    checkBoxTop = high ? 83 : 55;
    checkBoxWidth = high ? 270 : 180;
    checkBoxOffset = high ? 45 : 30;
    const int w = windowWidth;

    screenRoot = std::make_shared<LayerAnimation>(0, 0, width, height, "TalentGainScreen");
    screenRoot->setFocusable(true);
    screenRoot->setClickable(true);
    windowAnimation = std::make_shared<WindowAnimation>(
        ImageDefines::getDefaultWindowPath(), (width - w) / 2, height - windowHeight - windowOffset,
        w, windowHeight, "TalentGainScreen");
    windowAnimation->setVisible(true);
    screenRoot->addChild(windowAnimation);
    locationMutator = std::make_unique<LocationMutator>(windowAnimation.get(), this);
    opacityMutator = std::make_unique<OpacityMutator>(windowAnimation.get(), this);

    auto heading = high ? std::make_shared<LabelAnimation>(w / 2 - 225, 30, 450, 45)
                        : std::make_shared<LabelAnimation>(w / 2 - 150, 20, 300, 30);
    heading->setAlign(LabelAnimation::ALIGN_CENTER);
    heading->setFont(FontDefines::getDefaultPopupFont());
    heading->setColor(Color(255, 255, 255));
    heading->setText(std::string("Select talent to learn:"));
    heading->setVisible(true);
    windowAnimation->addChild(heading);

    const auto sheet = ImageDefines::getImagePath(std::string(CONNECTORS));
    for (int k = 0; k < ROWS - 1; ++k) {
        connectors[k] = std::make_shared<ImageAnimation>(sheet.value_or(CONNECTORS),
                                                         high ? w / 2 - 188 : w / 2 - 123,
                                                         high ? 106 + 45 * k : 73 + 30 * k, 2, 1);
        connectors[k]->setVisible(true);
        windowAnimation->addChild(connectors[k]);
    }
    for (int i = 0; i < ROWS; ++i) {
        checkBoxes[i] = ButtonDefines::createDefaultCheckBox(
            "", checkBoxLeft, checkBoxTop + i * checkBoxOffset, checkBoxWidth, this);
        checkBoxes[i]->setTitle(std::nullopt);
        checkBoxes[i]->addInputListener(this);
        checkBoxes[i]->setVisible(true);
        windowAnimation->addChild(checkBoxes[i]);
    }
    textArea = high ? std::make_shared<TextAreaAnimation>(std::nullopt, 36, 315, 426, 180, nullptr)
                    : std::make_shared<TextAreaAnimation>(std::nullopt, 24, 210, 284, 120, nullptr);
    textArea->setFont(FontDefines::getDefaultDescFont());
    textArea->setColor(ColorDefines::DESC_COLOR);
    textArea->setVisible(true);
    textArea->setEnabled(true);
    textArea->setClickable(true);
    windowAnimation->addChild(textArea);
    windowAnimation->addChild(
        high ? ButtonDefines::createDefaultLabel("Points remaining:", w / 2 - 131, 480, 230)
             : ButtonDefines::createDefaultLabel("Points remaining:", w / 2 - 85, 320, 150));
    remainingField = high ? ButtonDefines::createDefaultLabel("", w / 2 + 74, 480, 75)
                          : ButtonDefines::createDefaultLabel("", w / 2 + 50, 320, 50);
    remainingField->setColor(Color(255, 255, 255));
    windowAnimation->addChild(remainingField);
    cancelButton = high ? ButtonDefines::createDefaultButton("Cancel", w / 2 - 228, 518, 225, this)
                        : ButtonDefines::createDefaultButton("Cancel", w / 2 - 150, 345, 150, this);
    acceptButton = high ? ButtonDefines::createDefaultButton("Accept", w / 2 + 3, 518, 225, this)
                        : ButtonDefines::createDefaultButton("Accept", w / 2, 345, 150, this);
    windowAnimation->addChild(cancelButton);
    windowAnimation->addChild(acceptButton);
    screenRoot->setVisible(false);
}

TalentGainScreen::~TalentGainScreen() {
    for (const auto& box : checkBoxes) {
        box->removeInputListener(this);
    }
}

const std::shared_ptr<CheckBoxAnimation>& TalentGainScreen::getCheckBox(int row) const {
    static const std::shared_ptr<CheckBoxAnimation> none;
    return row >= 0 && row < ROWS ? checkBoxes[row] : none;
}

const std::shared_ptr<ImageAnimation>& TalentGainScreen::getConnector(int k) const {
    static const std::shared_ptr<ImageAnimation> none;
    return k >= 0 && k < ROWS - 1 ? connectors[k] : none;
}

bool TalentGainScreen::isVisible() const {
    return screenRoot->isVisible();
}

bool TalentGainScreen::isEnabled() const {
    return screenRoot->isEnabled();
}

bool TalentGainScreen::isIndented(int row) const {
    return row > 0 && row < ROWS && checkBoxes[row]->getX() > checkBoxLeft;
}

int TalentGainScreen::getTalent(int row) const {
    if (row < 0 || row >= ROWS || !checkBoxes[row]->getTitle()) {
        return 0;
    }
    for (int i = 0; i < Talents::ENTRIES; ++i) {
        const int bit = BitDefines::BITS[i];
        if (Talents::getName(bit) == checkBoxes[row]->getTitle()) {
            return bit;
        }
    }
    return 0;
}

int TalentGainScreen::remaining() const {
    const auto& hero = Singletons::player;
    return hero ? hero->getTalentChoices() - hero->getNumberOfKnownTalents() : 0;
}

void TalentGainScreen::showRemaining(int points) {
    remainingField->setText(std::to_string(points));
}

void TalentGainScreen::initCheckBox(int row, int talent, int connector, int prerequisite) {
    const auto& box = checkBoxes[row];
    if (talent == 0) {
        box->setVisible(false);
        box->setEnabled(false);
        box->setTitle(std::nullopt);
        if (row > 0) {
            connectors[row - 1]->setVisible(false);
        }
        return;
    }
    box->setVisible(true);
    box->setTitle(Talents::getName(talent));
    if (row > 0) {
        const int y = checkBoxTop + row * checkBoxOffset;
        if (connector == FIRST_CONNECTOR || connector == NEXT_CONNECTOR) {
            box->setLocation(checkBoxLeft + checkBoxOffset, y);
            connectors[row - 1]->setVisible(true);
            connectors[row - 1]->setImageIndex(-connector - 1);
        } else {
            box->setLocation(checkBoxLeft, y);
            connectors[row - 1]->setVisible(false);
        }
    }
    const auto& hero = Singletons::player;
    if (hero && hero->getKnownTalents().isKnown(talent)) {
        box->setChecked(true);
    } else if (prerequisite == 0 || (hero && hero->getKnownTalents().isKnown(prerequisite))) {
        box->setEnabled(true);
    }
}

void TalentGainScreen::setSubType(int kind) {
    subtype = kind;
    for (const auto& box : checkBoxes) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    switch (kind) {
    case 0: // training dummy
        initCheckBox(0, Talents::BLADE_FLURRY, 0);
        initCheckBox(1, Talents::CRUSHING_BLOW, 0);
        initCheckBox(2, Talents::KILLING_BLOW, FIRST_CONNECTOR, Talents::CRUSHING_BLOW);
        initCheckBox(3, Talents::SWEEPING_BLOW, NEXT_CONNECTOR, Talents::CRUSHING_BLOW);
        initCheckBox(4, Talents::SHIELD_BASH, 0);
        break;
    case 1: // archery target
        initCheckBox(0, Talents::AIMED_SHOT, 0);
        initCheckBox(1, Talents::MULTI_SHOT, FIRST_CONNECTOR, Talents::AIMED_SHOT);
        initCheckBox(2, Talents::QUICK_SHOT, NEXT_CONNECTOR, Talents::AIMED_SHOT);
        initCheckBox(3, Talents::STEADY_SHOT, 0);
        initCheckBox(4, Talents::DEADLY_THROW, 0);
        break;
    case 2: // dark well
        initCheckBox(0, Talents::DARK_VISION, 0);
        initCheckBox(1, Talents::KEEN_EYE, 0);
        initCheckBox(2, Talents::SILENT_CAST, 0);
        initCheckBox(3, Talents::SIXTH_SENSE, 0);
        initCheckBox(4, Talents::STRONG_WILL, 0);
        break;
    case 3: // magical altar
        initCheckBox(0, Talents::LITERACY_COMMON, 0);
        initCheckBox(1, Talents::LITERACY_CELESTIAL, FIRST_CONNECTOR, Talents::LITERACY_COMMON);
        initCheckBox(2, Talents::LITERACY_DRACONIC, NEXT_CONNECTOR, Talents::LITERACY_COMMON);
        initCheckBox(3, Talents::LITERACY_INFERNAL, NEXT_CONNECTOR, Talents::LITERACY_COMMON);
        initCheckBox(4, Talents::FOCUSED_CAST, 0);
        break;
    case 4: // camp fire
        initCheckBox(0, Talents::DUAL_WIELD, 0);
        initCheckBox(1, Talents::HEROIC_CHARGE, 0);
        initCheckBox(2, Talents::SILENT_MOVE, 0);
        initCheckBox(3, Talents::TRAP_MASTER, 0);
        initCheckBox(4, 0, 0);
        break;
    default:
        break;
    }
    showRemaining(remaining());
}

void TalentGainScreen::updateDescription(int row) {
    const int talent = getTalent(row);
    textArea->setText(talent != 0 ? Talents::getDesc(talent) : std::nullopt);
}

void TalentGainScreen::focus(const std::shared_ptr<Animation>& node) const {
    if (node && Singletons::client) {
        Singletons::client->requestFocus(node);
    }
}

void TalentGainScreen::setTreeEnabled(Animation& node, bool flag) {
    node.setEnabled(flag);
    for (int i = 0; i < node.countChildren(); ++i) {
        if (auto child = node.getChild(i)) {
            setTreeEnabled(*child, flag);
        }
    }
}

void TalentGainScreen::setVisible(bool flag) {
    const int x = (screenRoot->getWidth() - windowWidth) / 2;
    const int h = screenRoot->getHeight();
    if (flag) {
        cancelButton->setEnabled(true);
        screenRoot->setEnabled(true);
        windowAnimation->setEnabled(true);
        screenRoot->setOpacity(1.0);
        screenRoot->setVisible(true);
        acceptButton->setEnabled(false);
        windowAnimation->setOpacity(1.0);
        bool focused = false;
        for (const auto& box : checkBoxes) {
            if (box->isEnabled()) {
                focus(box);
                focused = true;
                break;
            }
        }
        if (!focused) {
            focus(cancelButton);
            textArea->setText(std::nullopt);
        }
        SoundManager::playManagedSound(START_SOUND);
        const int y = h - windowHeight - windowOffset;
        const int n = nudgeOffset;
        locationMutator->stop();
        locationMutator->clearKeyFrames();
        locationMutator->addKeyFrame(LocationKeyFrame(200, x, h, x, y - n));
        locationMutator->addKeyFrame(LocationKeyFrame(100, x, y - n, x, y + n / 2));
        locationMutator->addKeyFrame(LocationKeyFrame(50, x, y + n / 2, x, y - n / 4));
        locationMutator->addKeyFrame(LocationKeyFrame(50, x, y - n / 4, x, y));
        locationMutator->start();
        return;
    }
    const bool chosen = acceptButton->isEnabled();
    setTreeEnabled(*screenRoot, false);
    if (chosen) {
        SoundManager::playManagedSound(LEARNT_SOUND);
        opacityMutator->stop();
        opacityMutator->clearKeyFrames();
        opacityMutator->addKeyFrame(OpacityKeyFrame(FADE_TIME, 1.0, 0.0));
        opacityMutator->start();
    } else {
        SoundManager::playManagedSound(START_SOUND);
        locationMutator->stop();
        locationMutator->clearKeyFrames();
        locationMutator->addKeyFrame(
            LocationKeyFrame(SLIDE_OUT_TIME, x, windowAnimation->getY(), x, h));
        locationMutator->start();
    }
}

int TalentGainScreen::rowOf(const Animation* node) const {
    for (int i = 0; i < ROWS; ++i) {
        if (checkBoxes[i].get() == node) {
            return i;
        }
    }
    return -1;
}

void TalentGainScreen::cancel() {
    acceptButton->setEnabled(false);
    setVisible(false);
    if (const auto& hero = Singletons::player) {
        hero->processCreatureEvent(CreatureEvent(CreatureEvent::TRAINER_CANCELLED, hero.get(), 0));
    }
}

void TalentGainScreen::learn() {
    int talent = 0;
    for (int i = 0; i < ROWS && talent == 0; ++i) {
        if (checkBoxes[i]->isEnabled() && checkBoxes[i]->isChecked()) {
            talent = getTalent(i);
        }
    }
    const auto& hero = Singletons::player;
    if (talent <= 0 || !hero) {
        return;
    }
    setVisible(false);
    hero->setTalentKnown(talent, true);
    hero->processCreatureEvent(CreatureEvent(CreatureEvent::TALENT_LEARNED, hero.get(), 0));
    if (const auto& log = Singletons::combatLog) {
        log->println(std::string("You have learned a new talent."));
    }
}

void TalentGainScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    const int row = rowOf(source);
    const bool fromCancel = source == cancelButton.get();
    const bool fromAccept = source == acceptButton.get();
    const auto& command = event.getActionCommand();
    auto firstEnabled = [this](int from, int step) -> std::shared_ptr<Animation> {
        for (int i = from; i >= 0 && i < ROWS; i += step) {
            if (checkBoxes[i]->isEnabled()) {
                return checkBoxes[i];
            }
        }
        return nullptr;
    };
    if (command == std::optional<std::string>("FOCUS_TRAVERSE_FORWARD")) {
        if (fromCancel) {
            focus(acceptButton->isEnabled() ? acceptButton : firstEnabled(0, 1));
        } else if (fromAccept) {
            auto box = firstEnabled(0, 1);
            focus(box ? box : cancelButton);
        } else if (row >= 0) {
            auto box = firstEnabled(row + 1, 1);
            focus(box ? box : cancelButton);
        }
    } else if (command == std::optional<std::string>("FOCUS_TRAVERSE_BACKWARD")) {
        if (fromCancel) {
            focus(firstEnabled(ROWS - 1, -1));
        } else if (fromAccept) {
            focus(cancelButton);
        } else if (row >= 0) {
            auto box = firstEnabled(row - 1, -1);
            focus(box                         ? box
                  : acceptButton->isEnabled() ? std::static_pointer_cast<Animation>(acceptButton)
                                              : cancelButton);
        }
    } else if (command == std::optional<std::string>("FOCUS_TRAVERSE_SELECT")) {
        if (row < 0) {
            return;
        }
        if (checkBoxes[row]->isChecked()) {
            for (int i = 0; i < ROWS; ++i) {
                if (i != row) {
                    checkBoxes[i]->setEnabled(false);
                }
            }
            showRemaining(remaining() - 1);
            acceptButton->setEnabled(true);
        } else {
            setSubType(subtype);
            acceptButton->setEnabled(false);
        }
    } else if (command == std::optional<std::string>("FOCUS_TRAVERSE_ESCAPE") ||
               (!command && fromCancel)) {
        cancel();
    } else if (!command && fromAccept) {
        learn();
    }
}

void TalentGainScreen::handleMouseEvent(MouseEvent& event, Animation* node) {
    const int row = rowOf(node);
    if (row < 0 || event.getID() != MouseEvent::MOUSE_ENTERED) {
        return;
    }
    if (checkBoxes[row]->isEnabled()) {
        focus(checkBoxes[row]);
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
        textArea->setText(std::nullopt);
    }
}

void TalentGainScreen::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    if (event.getSource() == locationMutator.get()) {
        if (windowAnimation->getY() == screenRoot->getHeight()) {
            screenRoot->setVisible(false);
        }
        SoundManager::playManagedSound(STOP_SOUND);
    } else if (event.getSource() == opacityMutator.get()) {
        screenRoot->setVisible(false);
    }
}

} // namespace quarn
