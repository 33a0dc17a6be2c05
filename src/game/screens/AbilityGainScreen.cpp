/*
 * Lets the hero raise one of four abilities by one point. setAbilities gives the fields their
 * ranges and values and must run before setVisible opens the window, which looks for a field that
 * can move. A step in a field arrives through actionPerformed at fieldStepped, which enables
 * Accept once no point remains. accept then finds the raised field and writes it to the hero. Each
 * field's minimum holds the ability before the raise, and both the rule and accept rely on that.
 */
#include "screens/AbilityGainScreen.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"

#include <algorithm>

namespace quarn {

namespace {

// These index the fields and must match the order in setAbilities, TITLES and the switch in
// accept; agility is 1 and stamina 2.
constexpr int STRENGTH = 0;
constexpr int CHARISMA = 3;
constexpr int FIELDS = 4;
// At the last level one ability further from the lowest may be raised.
constexpr int LAST_LEVEL = 20;
// The window waits below the edge this long before it slides in.
constexpr int SLIDE_DELAY = 1000;

} // namespace

AbilityGainScreen::AbilityGainScreen(int w, int h)
    : GainOverlay(w, h, pick(272, 408), "AbilityGain", "Select ability to increase:", STOP_SOUND) {
    const int half = windowWidth / 2;
    static constexpr std::array<const char*, FIELDS> TITLES = {"Strength", "Agility", "Stamina",
                                                               "Charisma"};
    const int fieldWidth = pick(135, 203);
    // Fields 0 and 1 form the top row, 2 and 3 the bottom one, with even indexes on the left. At
    // the smaller size the left field runs from half - 145 to half - 10 and the right one starts
    // at half + 10.
    for (int i = 0; i < FIELDS; ++i) {
        const int x = i % 2 == 0 ? half - pick(145, 218) : half + pick(10, 15);
        const int titleY = i < 2 ? pick(60, 90) : pick(130, 195);
        const int fieldY = i < 2 ? pick(75, 113) : pick(145, 218);
        windowAnimation->addChild(
            ButtonDefines::createDefaultTitle(TITLES[std::size_t(i)], x, titleY, fieldWidth));
        fields[std::size_t(i)] =
            ButtonDefines::createDefaultValueField(x, fieldY, fieldWidth, this);
        windowAnimation->addChild(fields[std::size_t(i)]);
    }
    acceptButton = ButtonDefines::createDefaultButton("Accept", half - pick(100, 150),
                                                      pick(215, 323), pick(200, 300), this);
    windowAnimation->addChild(acceptButton);
}

AbilityGainScreen::~AbilityGainScreen() = default;

void AbilityGainScreen::setAbilities(int strength, int agility, int stamina, int charisma) {
    const std::array<int, FIELDS> values = {strength, agility, stamina, charisma};
    // The ranges come first, so each value is set as the minimum of its own new range.
    applyRuleOfThree(values);
    for (int i = 0; i < FIELDS; ++i) {
        fields[std::size_t(i)]->setValue(values[std::size_t(i)]);
    }
}

// An ability may rise while it is at most 2 above the lowest, so it ends at most 3 above. With 10,
// 12, 13 and 11 the first, second and fourth get a range of one step, while 13 stays fixed unless
// the hero is at the last level. The lowest ability can always rise. Without a hero the two
// exceptions do not apply.
void AbilityGainScreen::applyRuleOfThree(const std::array<int, FIELDS>& values) {
    const auto& hero = Singletons::player;
    const bool lastLevel = hero && hero->getLevel() >= LAST_LEVEL;
    const bool female = hero && hero->isFemale();
    const int lowest = *std::min_element(values.begin(), values.end());
    for (int i = 0; i < FIELDS; ++i) {
        const int v = values[std::size_t(i)];
        const int above = v - lowest;
        bool raisable = above <= 2 || (lastLevel && above <= 3);
        // A woman whose strength alone is lowest may build her charisma one step further.
        if (i == CHARISMA && female && above <= 3 && values[STRENGTH] == lowest &&
            values[1] > lowest && values[2] > lowest) {
            raisable = true;
        }
        fields[std::size_t(i)]->setRange(v, raisable ? v + 1 : v);
    }
}

// The abilities before the raise. Stepping a field moves its value but not its minimum, so the
// rule can be applied again from these.
std::array<int, FIELDS> AbilityGainScreen::minimumValues() const {
    std::array<int, FIELDS> values{};
    for (int i = 0; i < FIELDS; ++i) {
        values[std::size_t(i)] = fields[std::size_t(i)]->getMinimumValue();
    }
    return values;
}

// If the hero's base score and choices make 45 and the fields sum to 44, one point remains, and
// raising a field brings this to 0. Without a hero the total is 0, so positive abilities give a
// negative result.
int AbilityGainScreen::countRemaining() const {
    const auto& hero = Singletons::player;
    const int total = hero ? hero->getBaseAbilityScore() + hero->getAbilityChoices() : 0;
    int spent = 0;
    for (const auto& field : fields) {
        spent += field->getValue();
    }
    return total - spent;
}

void AbilityGainScreen::setVisible(bool visible) {
    if (!visible) {
        screenRoot->setEnabled(false, true);
        fadeOut();
        return;
    }
    screenRoot->setEnabled(true, true);
    screenRoot->setOpacity(1.0);
    screenRoot->setVisible(true);
    // Accept starts disabled and stays so until fieldStepped finds the point spent.
    acceptButton->setEnabled(false);
    windowAnimation->setOpacity(1.0);
    for (const auto& field : fields) {
        if (field->isAdjustable()) {
            requestFocus(field);
            break;
        }
    }
    SoundDefines::playManagedSound(START_SOUND);
    slideIn(SLIDE_DELAY);
}

// Compares by identity; -1 marks a source that is not one of the fields, such as Accept.
int AbilityGainScreen::indexOf(const Animation* source) const {
    for (int i = 0; i < FIELDS; ++i) {
        if (fields[std::size_t(i)].get() == source) {
            return i;
        }
    }
    return -1;
}

int AbilityGainScreen::nextAdjustable(int start, bool forward) const {
    for (int step = 1; step <= FIELDS; ++step) {
        // The second modulo keeps the index in 0 to 3 when walking backward: from 0 one step gives
        // -1, then 3. The fourth step lands on the start again, which the next test excludes.
        const int i = ((start + (forward ? step : -step)) % FIELDS + FIELDS) % FIELDS;
        if (i != start && fields[std::size_t(i)]->isAdjustable()) {
            return i;
        }
    }
    return -1;
}

void AbilityGainScreen::traverse(const Animation* source, bool forward) {
    if (source == acceptButton.get()) {
        // From Accept the walk starts at strength (forward) or charisma (backward) itself.
        for (int step = 0; step < FIELDS; ++step) {
            const int i = forward ? step : CHARISMA - step;
            if (fields[std::size_t(i)]->isAdjustable()) {
                requestFocus(fields[std::size_t(i)]);
                return;
            }
        }
        return;
    }
    const int index = indexOf(source);
    if (index < 0) {
        return;
    }
    // Once the point is spent only the raised field can move, so the walk alternates between it
    // and Accept. With no other stop available the focus stays where it is.
    if (const int next = nextAdjustable(index, forward); next >= 0) {
        requestFocus(fields[std::size_t(next)]);
    } else if (acceptButton->isEnabled()) {
        requestFocus(acceptButton);
    }
}

void AbilityGainScreen::actionPerformed(ActionEvent& event) {
    const auto& command = event.getActionCommand();
    const Animation* source = event.getSource();
    // An event with a command is a key command and ends here, handled or not; one without a
    // command is a button press or a field step.
    if (command) {
        if (*command == Animation::FOCUS_TRAVERSE_FORWARD) {
            traverse(source, true);
        } else if (*command == Animation::FOCUS_TRAVERSE_BACKWARD) {
            traverse(source, false);
        }
        return;
    }
    if (source == acceptButton.get()) {
        accept();
    } else if (indexOf(source) >= 0) {
        fieldStepped();
    }
}

void AbilityGainScreen::accept() {
    setVisible(false);
    // A copy of the shared pointer, so the hero stays alive through the event below even if the
    // global pointer is replaced meanwhile.
    const auto hero = Singletons::player;
    if (!hero || countRemaining() != 0) {
        return;
    }
    for (int i = 0; i < FIELDS; ++i) {
        const auto& field = fields[std::size_t(i)];
        if (field->getValue() != field->getMinimumValue() + 1) {
            continue;
        }
        const int value = field->getValue();
        switch (i) {
        case 0:
            hero->setStrength(value);
            break;
        case 1:
            hero->setAgility(value);
            break;
        case 2:
            hero->setStamina(value);
            break;
        default:
            hero->setCharisma(value);
            break;
        }
        // Sent after the setter, so handlers see the new ability; the return then ends the search,
        // as only one ability is raised.
        hero->processCreatureEvent(CreatureEvent(CreatureEvent::ABILITY_GAINED, hero.get(), 0));
        return;
    }
}

void AbilityGainScreen::fieldStepped() {
    if (countRemaining() != 0) {
        acceptButton->setEnabled(false);
        // The player has stepped the raised field back. The rule must start from the minimums to
        // reopen the ranges that the locking below had closed.
        applyRuleOfThree(minimumValues());
        return;
    }
    acceptButton->setEnabled(true);
    // Only the raised field may still move, back down.
    bool raisedFound = false;
    for (const auto& field : fields) {
        if (!raisedFound && field->getValue() > field->getMinimumValue()) {
            raisedFound = true;
            continue;
        }
        field->setRange(field->getMinimumValue(), field->getMinimumValue());
    }
}

} // namespace quarn
