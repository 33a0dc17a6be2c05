#include "screens/AbilityGainScreen.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/MutatorEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/OpacityMutator.h"
#include "interfaces/ClientInterface.h"
#include "sfx/SoundManager.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr const char* TITLES[AbilityGainScreen::FIELDS] = {"Strength", "Agility", "Stamina",
                                                           "Charisma"};
constexpr int STRENGTH = 0;
constexpr int AGILITY = 1;
constexpr int STAMINA = 2;
constexpr int CHARISMA = 3;
constexpr int TOP_LEVEL = 20;

} // namespace

AbilityGainScreen::AbilityGainScreen(int width, int height) {
    const bool high = ImageDefines::isHighResolution();
    windowWidth = high ? 498 : 332;
    windowHeight = high ? 408 : 272;
    windowOffset = high ? 145 + (height - 900) / 2 : 104 + (height - 600) / 2;
    nudgeOffset = high ? 24 : 16;
    const int w = windowWidth;

    screenRoot = std::make_shared<LayerAnimation>(0, 0, width, height, "AbilityGainScreen");
    screenRoot->setFocusable(true);
    screenRoot->setClickable(true);
    windowAnimation = std::make_shared<WindowAnimation>(
        ImageDefines::getDefaultWindowPath(), (width - w) / 2, height - windowHeight - windowOffset,
        w, windowHeight, "AbilityGainScreen");
    windowAnimation->setVisible(true);
    screenRoot->addChild(windowAnimation);
    locationMutator = std::make_unique<LocationMutator>(windowAnimation.get(), this);
    opacityMutator = std::make_unique<OpacityMutator>(windowAnimation.get(), this);

    auto heading = high ? std::make_shared<LabelAnimation>(w / 2 - 225, 30, 450, 45)
                        : std::make_shared<LabelAnimation>(w / 2 - 150, 20, 300, 30);
    heading->setAlign(LabelAnimation::ALIGN_CENTER);
    heading->setFont(FontDefines::getDefaultPopupFont());
    heading->setColor(Color(255, 255, 255));
    heading->setText(std::string("Select ability to increase:"));
    heading->setVisible(true);
    windowAnimation->addChild(heading);

    const int left = high ? w / 2 - 218 : w / 2 - 145;
    const int right = high ? w / 2 + 15 : w / 2 + 10;
    const int fieldWidth = high ? 203 : 135;
    for (int i = 0; i < FIELDS; ++i) {
        const int x = i % 2 == 0 ? left : right;
        const int titleY = i < 2 ? (high ? 90 : 60) : (high ? 195 : 130);
        const int fieldY = i < 2 ? (high ? 113 : 75) : (high ? 218 : 145);
        windowAnimation->addChild(
            ButtonDefines::createDefaultTitle(TITLES[i], x, titleY, fieldWidth));
        fields[i] = ButtonDefines::createDefaultValueField(x, fieldY, fieldWidth, this);
        windowAnimation->addChild(fields[i]);
    }
    acceptButton = high ? ButtonDefines::createDefaultButton("Accept", w / 2 - 150, 323, 300, this)
                        : ButtonDefines::createDefaultButton("Accept", w / 2 - 100, 215, 200, this);
    windowAnimation->addChild(acceptButton);
    screenRoot->setVisible(false);
}

AbilityGainScreen::~AbilityGainScreen() = default;

const std::shared_ptr<ValueFieldAnimation>& AbilityGainScreen::getField(int index) const {
    static const std::shared_ptr<ValueFieldAnimation> none;
    return index >= 0 && index < FIELDS ? fields[index] : none;
}

bool AbilityGainScreen::isVisible() const {
    return screenRoot->isVisible();
}

bool AbilityGainScreen::isEnabled() const {
    return screenRoot->isEnabled();
}

void AbilityGainScreen::applyRuleOfThree(const std::array<int, FIELDS>& values) {
    const int m = *std::min_element(values.begin(), values.end());
    const auto& hero = Singletons::player;
    const bool top = hero && hero->getLevel() >= TOP_LEVEL;
    const bool female = hero && hero->isFemale();
    for (int i = 0; i < FIELDS; ++i) {
        const int v = values[i];
        bool raisable = v - m <= 2 || (top && v - m <= 3);
        // A heroine whose strength alone is lowest may lift her charisma one step further.
        if (i == CHARISMA && female && v - m <= 3 && values[STRENGTH] == m && values[AGILITY] > m &&
            values[STAMINA] > m) {
            raisable = true;
        }
        fields[i]->setRange(v, raisable ? v + 1 : v);
    }
}

void AbilityGainScreen::setAbilities(int strength, int agility, int stamina, int charisma) {
    const std::array<int, FIELDS> values{strength, agility, stamina, charisma};
    applyRuleOfThree(values);
    for (int i = 0; i < FIELDS; ++i) {
        fields[i]->setValue(values[i]);
    }
}

int AbilityGainScreen::countRemaining() const {
    const auto& hero = Singletons::player;
    int sum = 0;
    for (const auto& field : fields) {
        sum += field->getValue();
    }
    const int total = hero ? hero->getBaseAbilityScore() + hero->getAbilityChoices() : 0;
    return total - sum;
}

void AbilityGainScreen::setTreeEnabled(Animation& node, bool flag) {
    node.setEnabled(flag);
    for (int i = 0; i < node.countChildren(); ++i) {
        if (auto child = node.getChild(i)) {
            setTreeEnabled(*child, flag);
        }
    }
}

void AbilityGainScreen::focus(const std::shared_ptr<Animation>& node) const {
    if (node && Singletons::client) {
        Singletons::client->requestFocus(node);
    }
}

int AbilityGainScreen::nextAdjustable(int from, int step) const {
    for (int k = 1; k < FIELDS; ++k) {
        const int i = ((from + step * k) % FIELDS + FIELDS) % FIELDS;
        if (fields[i]->isAdjustable()) {
            return i;
        }
    }
    return -1;
}

void AbilityGainScreen::setVisible(bool flag) {
    if (flag) {
        setTreeEnabled(*screenRoot, true);
        screenRoot->setOpacity(1.0);
        screenRoot->setVisible(true);
        acceptButton->setEnabled(false);
        windowAnimation->setOpacity(1.0);
        for (const auto& field : fields) {
            if (field->isAdjustable()) {
                focus(field);
                break;
            }
        }
        SoundManager::playManagedSound(START_SOUND);
        const int x = (screenRoot->getWidth() - windowWidth) / 2;
        const int y = screenRoot->getHeight() - windowHeight - windowOffset;
        const int h = screenRoot->getHeight();
        const int n = nudgeOffset;
        locationMutator->stop();
        locationMutator->clearKeyFrames();
        locationMutator->addKeyFrame(LocationKeyFrame(1000, x, h, x, h));
        locationMutator->addKeyFrame(LocationKeyFrame(200, x, h, x, y - n));
        locationMutator->addKeyFrame(LocationKeyFrame(100, x, y - n, x, y + n / 2));
        locationMutator->addKeyFrame(LocationKeyFrame(50, x, y + n / 2, x, y - n / 4));
        locationMutator->addKeyFrame(LocationKeyFrame(50, x, y - n / 4, x, y));
        locationMutator->start();
    } else {
        setTreeEnabled(*screenRoot, false);
        opacityMutator->stop();
        opacityMutator->clearKeyFrames();
        opacityMutator->addKeyFrame(OpacityKeyFrame(FADE_TIME, 1.0, 0.0));
        opacityMutator->start();
    }
}

int AbilityGainScreen::fieldIndex(const Animation* source) const {
    for (int i = 0; i < FIELDS; ++i) {
        if (fields[i].get() == source) {
            return i;
        }
    }
    return -1;
}

void AbilityGainScreen::actionPerformed(ActionEvent& event) {
    const int index = fieldIndex(event.getSource());
    const bool fromAccept = event.getSource() == acceptButton.get();
    if (const auto& command = event.getActionCommand()) {
        const bool forward = *command == "FOCUS_TRAVERSE_FORWARD";
        if (!forward && *command != "FOCUS_TRAVERSE_BACKWARD") {
            return;
        }
        const int step = forward ? 1 : -1;
        if (fromAccept) {
            // Counted from strength forwards, from charisma backwards.
            const int start = forward ? CHARISMA : STRENGTH;
            if (const int next = nextAdjustable(start, step); next >= 0) {
                focus(fields[next]);
            } else if (fields[start]->isAdjustable()) {
                focus(fields[start]);
            }
        } else if (index >= 0) {
            if (const int next = nextAdjustable(index, step); next >= 0) {
                focus(fields[next]);
            } else if (acceptButton->isEnabled()) {
                focus(acceptButton);
            }
        }
        return;
    }
    if (fromAccept) {
        accept();
        return;
    }
    if (index < 0) {
        return;
    }
    if (countRemaining() == 0) {
        acceptButton->setEnabled(true);
        bool kept = false;
        for (const auto& field : fields) {
            if (!kept && field->getValue() > field->getMinimumValue()) {
                kept = true;
                continue;
            }
            field->setRange(field->getMinimumValue(), field->getMinimumValue());
        }
    } else {
        acceptButton->setEnabled(false);
        std::array<int, FIELDS> minimums{};
        for (int i = 0; i < FIELDS; ++i) {
            minimums[i] = fields[i]->getMinimumValue();
        }
        applyRuleOfThree(minimums);
    }
}

void AbilityGainScreen::accept() {
    setVisible(false);
    const auto& hero = Singletons::player;
    if (!hero || countRemaining() != 0) {
        return;
    }
    for (int i = 0; i < FIELDS; ++i) {
        const auto& field = fields[i];
        if (field->getValue() != field->getMinimumValue() + 1) {
            continue;
        }
        const int value = field->getValue();
        switch (i) {
        case STRENGTH:
            hero->setStrength(value);
            break;
        case AGILITY:
            hero->setAgility(value);
            break;
        case STAMINA:
            hero->setStamina(value);
            break;
        default:
            hero->setCharisma(value);
            break;
        }
        hero->processCreatureEvent(CreatureEvent(CreatureEvent::ABILITY_GAINED, hero.get(), 0));
        return;
    }
}

void AbilityGainScreen::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    if (event.getSource() == locationMutator.get()) {
        SoundManager::playManagedSound(STOP_SOUND);
    } else if (event.getSource() == opacityMutator.get()) {
        screenRoot->setVisible(false);
    }
}

} // namespace quarn
