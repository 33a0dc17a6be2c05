/*
 * Builds the form for a new hero and turns it into a Player. The ticked sex box decides which
 * entry of looks and which point table the rest works with, so showAbilities sets the boxes first
 * and the other helpers read them back through isFemale. Changes arrive in actionPerformed, which
 * refits the ability ranges or the preview; Accept sends a command, and getPlayer reads the same
 * widgets. Whatever enables nodes in bulk has to be followed by showFaceLayer,
 * clearChallengeRewards, clearHeritageRewards and setAbilityRanges, which put the locks back.
 */
#include "screens/HeroScreen.h"

#include "animations/HeroAnimation.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "util/BitDefines.h"

namespace quarn {

namespace {

// Start values and the top of each range while points remain; the minimum is the start.
struct PointBuy {
    int start[HeroScreen::ABILITIES];
};
// Both tables add up to 24, so 4 of the 28 points are left to hand out. With RANGE at 2 they fill
// two abilities to the top or spread over more; changing a start value changes how many points
// there are to spend.
constexpr PointBuy MALE{{6, 6, 6, 6}};
constexpr PointBuy FEMALE{{5, 6, 6, 7}};
constexpr int RANGE = 2;

const PointBuy& pointBuy(bool female) {
    return female ? FEMALE : MALE;
}

const char* const LOOK_CAPTIONS[HeroScreen::LOOKS] = {"Base Color",  "Hair Style",  "Hair Color",
                                                      "Cloak Style", "Cloak Color", "Select Title"};
constexpr int LOOK_CHOICES[3] = {HeroAnimation::BASE_COLORS, HeroAnimation::HAIR_STYLES,
                                 HeroAnimation::HAIR_COLORS};

template <typename List>
bool inside(int index, const List& list) {
    return index >= 0 && index < int(list.size());
}

// A picture of the current tile set; without the file the node stays empty.
std::string imagePath(const char* name) {
    return *ImageDefines::getImagePath(std::string(name));
}

} // namespace

HeroScreen::HeroScreen(int w, int h) : ScreenBase(w, h, "HeroScreen") {
    // off is the margin that centres a block 600 or 900 high, whichever pick returns. With h at
    // 768 and 600 picked, it is (768 - 600) / 2 = 84. The Logout button leaves it out and stays at
    // the edge.
    const int off = (h - pick(600, 900)) / 2;
    const int mid = w / 2;
    createHeroTitle = add(std::make_shared<ImageAnimation>(
        imagePath(TITLE_IMAGE), mid - pick(197, 295), h - pick(510, 765) - off));
    createHeroTitle->setVisible(true);
    add(ButtonDefines::createDefaultLabel("Name", mid - pick(100, 150), h - pick(415, 623) - off,
                                          pick(200, 300)));
    heroNameField = add(ButtonDefines::createDefaultTextField(
        "", mid - pick(105, 160), h - pick(400, 600) - off, pick(210, 320), this));
    heroNameField->setTextListener(this);
    maleSignBox =
        add(std::make_shared<CheckBoxAnimation>(imagePath(MALE_SIGN_IMAGE), mid - pick(145, 218),
                                                h - pick(395, 600) - off, pick(40, 60), this));
    femaleSignBox =
        add(std::make_shared<CheckBoxAnimation>(imagePath(FEMALE_SIGN_IMAGE), mid + pick(110, 167),
                                                h - pick(395, 600) - off, pick(40, 60), this));
    for (const auto& box : {maleSignBox, femaleSignBox}) {
        box->setVisible(true);
    }
    // Index 0 is the male entry and 1 the female one, which lets looks[female] be indexed with a
    // bool. Both layers take the same place, and showFaceLayer shows one of them.
    for (int sex = 0; sex < 2; ++sex) {
        Looks& look = looks[sex];
        look.layer = add(std::make_shared<LayerAnimation>(
            mid - pick(400, 600), h - pick(440, 660) - off, pick(190, 285), pick(330, 495)));
        look.preview =
            std::make_shared<HeroAnimation>(pick(55, 83), 0, pick(80, 120), pick(90, 135));
        look.preview->setFemale(sex == 1);
        look.preview->setVisible(true);
        look.layer->addChild(look.preview);
        for (int i = 0; i < LOOKS; ++i) {
            look.fields[i] = ButtonDefines::createDefaultSelectionField(
                LOOK_CAPTIONS[i], 0, pick(95, 143) + i * pick(40, 60), pick(190, 285), this);
            // Only the base color, hair style and hair color have a fixed number of choices. The
            // cloak and title fields get theirs from clearChallengeRewards, since they depend on
            // the account.
            if (i < 3) {
                look.fields[i]->setSelections(LOOK_CHOICES[i]);
            }
            look.layer->addChild(look.fields[i]);
        }
    }
    const char* titles[ABILITIES] = {"Strength", "Agility", "Stamina", "Charisma"};
    for (int i = 0; i < ABILITIES; ++i) {
        const int x = i % 2 == 0 ? mid - pick(145, 218) : mid + pick(10, 15);
        const int y = i < 2 ? pick(345, 518) : pick(275, 413);
        add(ButtonDefines::createDefaultTitle(titles[i], x, h - y - off, pick(135, 203)));
        abilityFields[i] = add(ButtonDefines::createDefaultValueField(x, h - y + pick(15, 23) - off,
                                                                      pick(135, 203), this));
    }
    heritageLayer = add(std::make_shared<LayerAnimation>(
        mid + pick(210, 315), h - pick(400, 600) - off, pick(190, 285), pick(330, 495)));
    for (int i = 0; i < RewardDefines::ITEM_REWARDS; ++i) {
        heritageRewards[i] = ButtonDefines::createDefaultCheckBox(
            RewardDefines::ITEM_REWARD_TITLES[i], 0, i * pick(30, 45), pick(190, 285), this);
        heritageRewards[i]->addInputListener(this);
        heritageLayer->addChild(heritageRewards[i]);
    }
    descTextArea = add(std::make_shared<TextAreaAnimation>(std::nullopt, mid + pick(180, 270),
                                                           h - pick(150, 225) - off, pick(300, 450),
                                                           pick(180, 270), this));
    descTextArea->setFont(FontDefines::getDefaultLabelFont());
    descTextArea->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    descTextArea->setText(std::string(DEFAULT_DESC));
    descTextArea->setVisible(true);
    add(ButtonDefines::createDefaultLabel("Points remaining:", mid - pick(85, 131),
                                          h - pick(200, 300) - off, pick(150, 230)));
    remainingField = add(ButtonDefines::createDefaultLabel("0", mid + pick(50, 74),
                                                           h - pick(200, 300) - off, pick(50, 75)));
    acceptButton = add(ButtonDefines::createDefaultButton(
        "Accept", mid - pick(100, 150), h - pick(160, 240) - off, pick(200, 300), this));
    logoutButton = add(
        ButtonDefines::createDefaultButton("Logout", 0, h - pick(40, 52), pick(200, 300), this));
    // These calls come last because they need the widgets built above: showAbilities ends in
    // setAbilityRanges, which writes remainingField and acceptButton. clearChallengeRewards
    // follows showAbilities so that its locks are not undone when the layer is enabled.
    maleSignBox->setChecked(true);
    showAbilities(false);
    clearChallengeRewards(true);
    clearHeritageRewards();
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

// Puts the looks and abilities of the chosen sex back to their start, so switching sex discards
// points already handed out. Cloak and title are left alone; callers run clearChallengeRewards
// afterwards for them.
void HeroScreen::showAbilities(bool female) {
    // Both boxes are set before anything else, since showFaceLayer and setAbilityRanges below ask
    // isFemale rather than use the argument.
    maleSignBox->setChecked(!female);
    femaleSignBox->setChecked(female);
    const auto& fields = looks[female].fields;
    fields[BASE_COLOR]->setIndex(0);
    // The male hero starts with the last hair style.
    fields[HAIR_STYLE]->setIndex(female ? 0 : -1);
    fields[HAIR_COLOR]->setIndex(0);
    const auto& preview = looks[female].preview;
    preview->setBaseColor(fields[BASE_COLOR]->getIndex());
    preview->setHairStyle(fields[HAIR_STYLE]->getIndex());
    preview->setHairColor(fields[HAIR_COLOR]->getIndex());
    showFaceLayer();
    const PointBuy& table = pointBuy(female);
    for (int i = 0; i < ABILITIES; ++i) {
        // The range goes first so that the start value lies inside it. A male hero whose points
        // are spent elsewhere has Charisma held at 6 to 6, and the female start of 7 would fall
        // outside that old range.
        abilityFields[i]->setRange(table.start[i], table.start[i] + RANGE);
        abilityFields[i]->setValue(table.start[i]);
    }
    setAbilityRanges();
}

// Runs after each ability change, because one field can open or close the others. For a male hero
// at 8, 8, 6, 6 nothing remains, so Strength gets 6 to 8 and Stamina 6 to 6. Taking Strength down
// to 7 leaves 1 point, and all four ranges go back to 6 to 8.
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

// Reads the form without changing it and builds a new Player on each successful call. Null has two
// causes: points remain, or the finished hero's ability score exceeds its maximum, so a caller
// must expect null even with every point spent. The name is not checked here.
std::shared_ptr<Player> HeroScreen::getPlayer() const {
    if (countRemaining() != 0) {
        return nullptr;
    }
    // Every heritage the account owns applies, the item heritages only while their box is ticked.
    int heritage = 0;
    const auto& profile = Singletons::keyConfig;
    for (int i = 0; profile && i < RewardDefines::HERITAGES; ++i) {
        // Heritage i is bit 1 << i, so if heritages 0 and 2 apply, the mask is 1 | 4 = 5. Without
        // a profile the loop does not run and the mask stays 0.
        const int bit = 1 << i;
        if (profile->getHeritage(bit) &&
            (i >= RewardDefines::ITEM_REWARDS || isRewardChecked(bit))) {
            heritage |= bit;
        }
    }
    auto hero = std::make_shared<Player>(heritage);
    hero->setName(getHeroName());
    const bool female = isFemale();
    if (female) {
        hero->setFemale(true);
    }
    const auto& fields = looks[female].fields;
    hero->setBaseColor(fields[BASE_COLOR]->getIndex());
    hero->setHairStyle(fields[HAIR_STYLE]->getIndex());
    hero->setHairColor(fields[HAIR_COLOR]->getIndex());
    const int style = fields[CLOAK_STYLE]->getIndex();
    // Choice 0 sets no cloak. The field's index is a position in cloakStyles, not the style
    // itself, so the list must be the one the field was fitted to.
    if (style >= 1 && style < int(cloakStyles.size())) {
        switch (cloakStyles[style]) {
        case RewardDefines::FULL_CLOAK:
            hero->setCloaked(true);
            break;
        case RewardDefines::LEFT_CLOAK:
            hero->setLeftCloak(true);
            break;
        case RewardDefines::RIGHT_CLOAK:
            hero->setRightCloak(true);
            break;
        case RewardDefines::FULL_LEFT_CLOAK:
            hero->setCloaked(true);
            hero->setLeftCloak(true);
            break;
        case RewardDefines::FULL_RIGHT_CLOAK:
            hero->setCloaked(true);
            hero->setRightCloak(true);
            break;
        default:
            break;
        }
    }
    const int color = fields[CLOAK_COLOR]->getIndex();
    if (cloakColors && inside(color, *cloakColors)) {
        // The hero's cloak colours run one below the preview's: -1 gray to 5 white.
        hero->setCloakColor((*cloakColors)[color] - 1);
    }
    const int title = fields[TITLE]->getIndex();
    if (title >= 1 && title < int(titleRewards.size())) {
        hero->setTitle(titleRewards[title]);
    }
    hero->setStrength(abilityFields[STRENGTH]->getValue());
    hero->setAgility(abilityFields[AGILITY]->getValue());
    hero->setStamina(abilityFields[STAMINA]->getValue());
    hero->setCharisma(abilityFields[CHARISMA]->getValue());
    // The abilities have to be set before this, so that the maxima read here are those of the
    // finished hero. The call is handed the difference still to gain, not the new value.
    hero->adjustHealth(hero->getMaxHealth() - hero->getHealth());
    hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
    if (hero->getAbilityScore() > hero->getMaxAbilityScore()) {
        return nullptr;
    }
    return hero;
}

// Turns the mask back into the box's index, the reverse of 1 << i in getPlayer. The range test
// comes before the array access, because heritages beyond the item ones have no box.
bool HeroScreen::isRewardChecked(int bit) const {
    const int index = BitDefines::getBit(bit);
    return index >= 0 && index < RewardDefines::ITEM_REWARDS && heritageRewards[index]->isChecked();
}

void HeroScreen::showFaceLayer() {
    const bool female = isFemale();
    for (int sex = 0; sex < 2; ++sex) {
        const bool shown = (sex == 1) == female;
        looks[sex].layer->setVisible(shown, true);
        looks[sex].layer->setEnabled(shown, true);
    }
}

// Reset covers both sexes, while the rest fits only the ticked one, so a change of sex has to call
// this again. Without reset the chosen indexes stay, which is how a creation keeps its cloak and
// title when the screen is offered again.
void HeroScreen::clearChallengeRewards(bool reset) {
    if (reset) {
        for (const auto& look : looks) {
            for (int i : {CLOAK_STYLE, CLOAK_COLOR, TITLE}) {
                look.fields[i]->setIndex(0);
            }
        }
    }
    // The lists are fetched anew on every call, since the selection counts below and the lookups
    // by index in updatePreview and getPlayer must agree with them.
    cloakStyles = RewardDefines::getCloakStyles();
    cloakColors = RewardDefines::getCloakColors();
    titleRewards = RewardDefines::getTitleRewards();
    const bool female = isFemale();
    const auto& fields = looks[female].fields;
    const auto& styleField = fields[CLOAK_STYLE];
    const auto& colorField = fields[CLOAK_COLOR];
    const auto& profile = Singletons::keyConfig;
    if (profile && profile->getChallenge(RewardDefines::BAD_ROMANCE)) {
        styleField->setEnabled(true);
        styleField->setSelections(int(cloakStyles.size()));
        const int colors = cloakColors ? int(cloakColors->size()) : 0;
        colorField->setSelections(colors);
        // A single color leaves nothing to choose, so the field goes to its first entry and is
        // locked. A missing color list counts as 0 and ends the same way.
        if (colors > 1) {
            colorField->setEnabled(true);
        } else {
            colorField->setIndex(0);
            colorField->setEnabled(false);
        }
    } else {
        styleField->setEnabled(false);
        colorField->setEnabled(false);
    }
    const auto& titleField = fields[TITLE];
    if (titleRewards.size() > 1) {
        titleField->setSelections(int(titleRewards.size()));
        titleField->setEnabled(true);
    } else {
        titleField->setIndex(0);
        titleField->setSelections(1);
        titleField->setEnabled(false);
    }
    updatePreview(female);
}

void HeroScreen::updatePreview(bool female) {
    const auto& fields = looks[female].fields;
    const auto& preview = looks[female].preview;
    preview->setBaseColor(fields[BASE_COLOR]->getIndex());
    preview->setHairStyle(fields[HAIR_STYLE]->getIndex());
    preview->setHairColor(fields[HAIR_COLOR]->getIndex());
    if (inside(fields[CLOAK_STYLE]->getIndex(), cloakStyles)) {
        preview->setCloakStyle(cloakStyles[fields[CLOAK_STYLE]->getIndex()]);
    }
    if (cloakColors && inside(fields[CLOAK_COLOR]->getIndex(), *cloakColors)) {
        preview->setCloakColor((*cloakColors)[fields[CLOAK_COLOR]->getIndex()]);
    }
    const int title = fields[TITLE]->getIndex();
    fields[TITLE]->setTitle(inside(title, titleRewards) ? titleRewards[title]
                                                        : std::string(LOOK_CAPTIONS[TITLE]));
}

// Without a profile every box is off and unticked. getPlayer asks for ownership again, so a tick
// alone does not grant a heritage.
void HeroScreen::clearHeritageRewards() {
    const auto& profile = Singletons::keyConfig;
    for (int i = 0; i < RewardDefines::ITEM_REWARDS; ++i) {
        const bool owned = profile && profile->getHeritage(1 << i);
        heritageRewards[i]->setEnabled(owned);
        heritageRewards[i]->setChecked(owned);
    }
}

void HeroScreen::handleMouseEvent(MouseEvent& event, Animation* node) {
    if (event.getID() == MouseEvent::MOUSE_ENTERED) {
        for (int i = 0; i < RewardDefines::ITEM_REWARDS; ++i) {
            if (heritageRewards[i].get() == node) {
                descTextArea->setText(RewardDefines::getHeritageDesc(i));
                // Remembered so that only leaving this box clears the text. If the mouse enters a
                // second box before the first reports its exit, the node no longer matches and the
                // new description stays.
                mouseOver = node;
            }
        }
    } else if (event.getID() == MouseEvent::MOUSE_EXITED && node && node == mouseOver) {
        descTextArea->setText(std::string(DEFAULT_DESC));
        mouseOver = nullptr;
    }
}

// Empties the name and restores the start values but keeps the sex that was last ticked. The name
// is cleared first, so the check for Accept inside showAbilities already finds none.
void HeroScreen::resetOnShow() {
    heroNameField->setText(std::string());
    showAbilities(isFemale());
    acceptButton->setEnabled(false);
    clearChallengeRewards(true);
    clearHeritageRewards();
}

void HeroScreen::setVisibleAfterDeathScreen() {
    if (!getHeroName()) {
        setVisible(true);
        return;
    }
    // The root is switched on directly, because setVisible is the way to a fresh showing, where
    // resetOnShow would wipe the name.
    screenRoot->setEnabled(true, true);
    screenRoot->setOpacity(1.0);
    screenRoot->setVisible(true);
    // Enabling every node woke the hidden sex's looks and the locked fields too.
    showFaceLayer();
    clearChallengeRewards(false);
    clearHeritageRewards();
    // Accept was switched off when the creation was sent; this turns it back on, provided no
    // points remain.
    setAbilityRanges();
    focus(acceptButton);
}

void HeroScreen::setEnabled(bool enabled) {
    ScreenBase::setEnabled(enabled);
    if (enabled) {
        // Enabling every node woke the hidden sex's looks and the locked fields too.
        showFaceLayer();
        clearChallengeRewards(false);
        clearHeritageRewards();
        setAbilityRanges();
    }
}

std::shared_ptr<Animation> HeroScreen::getFocusTarget() {
    return heroNameField;
}

// The order here is the Tab order: 1 name field, 6 looks, 4 abilities and 2 buttons, 13 in all.
// The sex and heritage boxes are not part of it.
std::vector<std::shared_ptr<Animation>> HeroScreen::ringFor(bool female) const {
    std::vector<std::shared_ptr<Animation>> ring{heroNameField};
    for (const auto& field : looks[female].fields) {
        ring.push_back(field);
    }
    ring.insert(ring.end(), abilityFields.begin(), abilityFields.end());
    ring.push_back(acceptButton);
    ring.push_back(logoutButton);
    return ring;
}

std::shared_ptr<Animation> HeroScreen::nextInRing(const Animation* source, bool forward) const {
    const auto ring = ringFor(isFemale());
    const int size = int(ring.size());
    int at = -1;
    for (int i = 0; i < size; ++i) {
        if (ring[i].get() == source) {
            at = i;
        }
    }
    // A source outside the ring, such as a heritage box, gives null, and actionPerformed then
    // leaves the focus where it is.
    if (at < 0) {
        return nullptr;
    }
    for (int step = 0; step < size; ++step) {
        // Adding size - 1 modulo size is one step back without going negative: from the name field
        // at 0, (0 + 12) % 13 = 12, the Logout button.
        at = (at + (forward ? 1 : size - 1)) % size;
        const auto& widget = ring[at];
        const auto value = std::dynamic_pointer_cast<ValueFieldAnimation>(widget);
        const auto selection = std::dynamic_pointer_cast<SelectionFieldAnimation>(widget);
        if ((value && !value->isAdjustable()) || (selection && !selection->isEnabled()) ||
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
        clearChallengeRewards(true);
        focus(heroNameField);
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_SELECT)) {
        if (source == maleSignBox.get() || source == femaleSignBox.get()) {
            // Works like a pair of radio buttons: showAbilities sets both boxes, so selecting the
            // one already ticked keeps it ticked, though it still resets the abilities.
            showAbilities(source == femaleSignBox.get());
            clearChallengeRewards(true);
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
        // The form itself is tested again, so the command goes out only for a complete one,
        // whatever state the button was in.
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
        for (int sex = 0; sex < 2; ++sex) {
            for (const auto& field : looks[sex].fields) {
                if (source == field.get()) {
                    updatePreview(sex == 1);
                }
            }
        }
    }
}

void HeroScreen::textValueChanged(TextEvent&) {
    enableAcceptButton();
}

} // namespace quarn
