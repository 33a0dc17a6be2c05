/*
 * Writes one line of HUD text about the hero, chosen by the kind given at construction. While
 * visible, the line listens for creature events and rebuilds its text when the one for its kind
 * arrives; while hidden it is detached. Colours travel inside the text as a "$" and a number in
 * front of the words.
 */
#include "animations/StatusAnimation.h"

#include "creatures/Experience.h"
#include "creatures/Player.h"
#include "defines/FontDefines.h"
#include "defines/Singletons.h"
#include "logic/Hunger.h"
#include "logic/Thirst.h"
#include "util/FalseAlarms.h"

#include <string>

namespace quarn {

namespace {

// A level outside the table (a damaged meter) shows as its nearest end.
std::string levelText(int level, const char* const* names) {
    // Seven is the last index of COLORS, so names needs eight entries as well. A level of 9 gives
    // "$1" followed by names[7].
    const int i = level < 0 ? 0 : level > 7 ? 7 : level;
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    return "$" + std::to_string(StatusAnimation::COLORS[std::size_t(i)]) + names[i];
    QUARN_GCC_FALSE_ALARM_END
}

} // namespace

StatusAnimation::StatusAnimation(int kind, int x, int y, int width, int height)
    : LabelAnimation(x, y, width, height, "StatusAnimation"), type(kind) {
    setFont(FontDefines::getDefaultLabelFont());
    setAlign(ALIGN_RIGHT);
}

StatusAnimation::~StatusAnimation() = default;

void StatusAnimation::refresh() {
    const auto hero = Singletons::player;
    // Without a hero the line is emptied, so no old text stays on screen.
    if (!hero) {
        setText(std::string());
        return;
    }
    switch (type) {
    case HUNGER_LEVEL:
        setText(levelText(hero->getHungerLevel(), Hunger::HUNGER_LEVELS.data()));
        break;
    case THIRST_LEVEL:
        setText(levelText(hero->getThirstLevel(), Thirst::THIRST_LEVELS.data()));
        break;
    case EXPERIENCE: {
        // Level 3 with 250 of 400 points reads "(Level 3) Exp: 250 / 400" after its colour code.
        // From MAX_LEVEL on, no next goal is asked for.
        const std::string level = "$6(Level " + std::to_string(hero->getLevel()) + ") Exp: ";
        setText(hero->getLevel() >= Experience::MAX_LEVEL
                    ? level + "Maxed Out"
                    : level + std::to_string(hero->getExperience()) + " / " +
                          std::to_string(hero->getNextLevel()));
        break;
    }
    default:
        break;
    }
}

void StatusAnimation::setVisible(bool visible) {
    LabelAnimation::setVisible(visible);
    // Catches up on changes made while the line was hidden and heard nothing.
    if (visible) {
        listening.attach();
        refresh();
    } else {
        listening.detach();
    }
}

void StatusAnimation::handleCreatureEvent(const CreatureEvent& event) {
    const int id = event.getID();
    if ((type == HUNGER_LEVEL && id == CreatureEvent::HUNGER_MODIFIED) ||
        (type == THIRST_LEVEL && id == CreatureEvent::THIRST_MODIFIED) ||
        (type == EXPERIENCE && id == CreatureEvent::EXPERIENCE_GAINED)) {
        refresh();
    }
}

} // namespace quarn
