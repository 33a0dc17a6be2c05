#include "screens/HeroScreen.h"

#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"

namespace quarn {

namespace {

// Start values and the top of each range while points remain; the minimum is the start.
struct PointBuy {
    int start[HeroScreen::ABILITIES];
};
constexpr PointBuy MALE{{6, 6, 6, 6}};
constexpr PointBuy FEMALE{{5, 6, 6, 7}};
constexpr int RANGE = 2;

const PointBuy& pointBuy(bool female) {
    return female ? FEMALE : MALE;
}

} // namespace

HeroScreen::HeroScreen(int w, int h) : ScreenBase(w, h, "HeroScreen") {
    const int off = (h - pick(600, 900)) / 2;
    const int mid = w / 2;
    add(ButtonDefines::createDefaultLabel("Name", mid - pick(100, 150), h - pick(415, 623) - off,
                                          pick(200, 300)));
    heroNameField = add(ButtonDefines::createDefaultTextField(
        "", mid - pick(105, 160), h - pick(400, 600) - off, pick(210, 320), this));
    heroNameField->setTextListener(this);
    maleSignBox = add(ButtonDefines::createDefaultCheckBox(
        "", mid - pick(145, 218), h - pick(395, 600) - off, pick(40, 60), this));
    femaleSignBox = add(ButtonDefines::createDefaultCheckBox(
        "", mid + pick(110, 167), h - pick(395, 600) - off, pick(40, 60), this));
    const char* titles[ABILITIES] = {"Strength", "Agility", "Stamina", "Charisma"};
    for (int i = 0; i < ABILITIES; ++i) {
        const int x = i % 2 == 0 ? mid - pick(145, 218) : mid + pick(10, 15);
        const int y = i < 2 ? pick(345, 518) : pick(275, 413);
        add(ButtonDefines::createDefaultTitle(titles[i], x, h - y - off, pick(135, 203)));
        abilityFields[i] = add(ButtonDefines::createDefaultValueField(x, h - y + pick(15, 23) - off,
                                                                      pick(135, 203), this));
    }
    add(ButtonDefines::createDefaultLabel("Points remaining:", mid - pick(85, 131),
                                          h - pick(200, 300) - off, pick(150, 230)));
    remainingField = add(ButtonDefines::createDefaultLabel("0", mid + pick(50, 74),
                                                           h - pick(200, 300) - off, pick(50, 75)));
    acceptButton = add(ButtonDefines::createDefaultButton(
        "Accept", mid - pick(100, 150), h - pick(160, 240) - off, pick(200, 300), this));
    logoutButton = add(
        ButtonDefines::createDefaultButton("Logout", 0, h - pick(40, 52), pick(200, 300), this));
    ring = FocusRing{heroNameField,
                     abilityFields[STRENGTH],
                     abilityFields[AGILITY],
                     abilityFields[STAMINA],
                     abilityFields[CHARISMA],
                     acceptButton,
                     logoutButton};
    maleSignBox->setChecked(true);
    showAbilities(false);
}

std::optional<std::string> HeroScreen::getHeroName() const {
    auto text = heroNameField->getText();
    return text && !text->empty() ? text : std::nullopt;
}

bool HeroScreen::isFemale() const {
    return femaleSignBox->isChecked();
}

int HeroScreen::countRemaining() const {
    int remaining = POINT_TOTAL;
    for (const auto& field : abilityFields) {
        remaining -= field->getValue();
    }
    return remaining;
}

void HeroScreen::enableAcceptButton() {
    acceptButton->setEnabled(countRemaining() == 0 && getHeroName().has_value());
}

void HeroScreen::showAbilities(bool female) {
    maleSignBox->setChecked(!female);
    femaleSignBox->setChecked(female);
    const PointBuy& table = pointBuy(female);
    for (int i = 0; i < ABILITIES; ++i) {
        abilityFields[i]->setRange(table.start[i], table.start[i] + RANGE);
        abilityFields[i]->setValue(table.start[i]);
    }
    setAbilityRanges();
}

void HeroScreen::setAbilityRanges() {
    const PointBuy& table = pointBuy(isFemale());
    const int remaining = countRemaining();
    for (int i = 0; i < ABILITIES; ++i) {
        const int low = table.start[i];
        // With no points left a field can only go back down to where it started.
        abilityFields[i]->setRange(low, remaining > 0 ? low + RANGE : abilityFields[i]->getValue());
    }
    remainingField->setText(std::to_string(remaining));
    enableAcceptButton();
}

std::shared_ptr<Player> HeroScreen::getPlayer() const {
    if (countRemaining() != 0) {
        return nullptr;
    }
    // Every heritage the account owns applies; the item heritages are offered ticked.
    int heritage = 0;
    const auto& profile = Singletons::keyConfig;
    for (int i = 0; profile && i < RewardDefines::HERITAGES; ++i) {
        if (profile->getHeritage(1 << i)) {
            heritage |= 1 << i;
        }
    }
    auto hero = std::make_shared<Player>(heritage);
    hero->setName(getHeroName());
    if (isFemale()) {
        hero->setFemale(true);
    }
    hero->setStrength(abilityFields[STRENGTH]->getValue());
    hero->setAgility(abilityFields[AGILITY]->getValue());
    hero->setStamina(abilityFields[STAMINA]->getValue());
    hero->setCharisma(abilityFields[CHARISMA]->getValue());
    hero->adjustHealth(hero->getMaxHealth() - hero->getHealth());
    hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
    if (hero->getAbilityScore() > hero->getMaxAbilityScore()) {
        return nullptr;
    }
    return hero;
}

void HeroScreen::resetOnShow() {
    heroNameField->setText(std::string());
    showAbilities(isFemale());
    acceptButton->setEnabled(false);
}

void HeroScreen::setVisibleAfterDeathScreen() {
    if (!getHeroName()) {
        setVisible(true);
        return;
    }
    screenRoot->setEnabled(true, true);
    screenRoot->setOpacity(1.0);
    screenRoot->setVisible(true);
    setAbilityRanges();
    focus(acceptButton);
}

void HeroScreen::setEnabled(bool enabled) {
    ScreenBase::setEnabled(enabled);
    if (enabled) {
        setAbilityRanges();
    }
}

std::shared_ptr<Animation> HeroScreen::getFocusTarget() {
    return heroNameField;
}

std::shared_ptr<Animation> HeroScreen::nextInRing(const Animation* source, bool forward) const {
    int at = ring.indexOf(source);
    if (at < 0) {
        return nullptr;
    }
    for (int step = 0; step < ring.size(); ++step) {
        at = (at + (forward ? 1 : ring.size() - 1)) % ring.size();
        const auto& widget = ring.at(at);
        const auto value = std::dynamic_pointer_cast<ValueFieldAnimation>(widget);
        if ((value && !value->isAdjustable()) ||
            (widget == acceptButton && !acceptButton->isEnabled())) {
            continue;
        }
        return widget;
    }
    return nullptr;
}

void HeroScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD) ||
        isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        if (auto next = nextInRing(source, isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD))) {
            focus(next);
        }
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        showAbilities(!isFemale());
        focus(heroNameField);
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_SELECT)) {
        if (source == maleSignBox.get() || source == femaleSignBox.get()) {
            showAbilities(source == femaleSignBox.get());
            focus(heroNameField);
        }
        return;
    }
    if (!isActivation(event)) {
        return;
    }
    if (source == logoutButton.get()) {
        logoutButton->setEnabled(false);
        send(ButtonDefines::LOGOUT_BUTTON);
    } else if (source == acceptButton.get()) {
        if (countRemaining() == 0 && getHeroName()) {
            acceptButton->setEnabled(false);
            send(ButtonDefines::CREATE_HERO_BUTTON);
        }
    } else {
        for (const auto& field : abilityFields) {
            if (source == field.get()) {
                setAbilityRanges();
            }
        }
    }
}

void HeroScreen::textValueChanged(TextEvent&) {
    enableAcceptButton();
}

} // namespace quarn
