/*
 * Reports item events to the player and holds the naming, level and price rules that item kinds
 * share. It keeps no state: the hero, the combat log and the dungeon view are looked up in
 * Singletons on each call, and a missing one makes the call do nothing or answer no.
 */
#include "equipment/ItemNotices.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "util/Debugger.h"

#include <algorithm>
#include <array>
#include <climits>

namespace quarn {

std::shared_ptr<Player> ItemNotices::hero() {
    return Singletons::player;
}

// Compares addresses, so a true answer also guarantees that there is a current hero.
bool ItemNotices::isHero(const Creature* c) {
    return c && Singletons::player && static_cast<const Creature*>(Singletons::player.get()) == c;
}

bool ItemNotices::heroSees(const Creature& c) {
    auto player = hero();
    if (!player) {
        return false;
    }
    if (isHero(&c)) {
        return true;
    }
    auto area = player->getArea();
    // Coordinates mean something only within one area, so the areas are compared before the sight
    // lines.
    if (!area || area != c.getArea()) {
        return false;
    }
    // Both directions are tried, since a line traced from one end may pass where the other is
    // blocked.
    return area->lineOfSight(c.getX(), c.getY(), player->getX(), player->getY(), 1) ||
           area->lineOfSight(player->getX(), player->getY(), c.getX(), c.getY(), 1);
}

void ItemNotices::println(const std::string& line) {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
}

void ItemNotices::showRefillEffect(const Creature& c) {
    if (auto view = Singletons::gameAnimation) {
        view->showRefillEffect(c.getX(), c.getY());
    }
}

void ItemNotices::showMiscastEffect(const Creature& c) {
    if (auto view = Singletons::gameAnimation) {
        view->showMiscastEffect(c.getX(), c.getY());
    }
}

void ItemNotices::showSpellEffect(int spell, const Creature& c) {
    if (auto view = Singletons::gameAnimation) {
        view->showSpellEffect(spell, c.getX(), c.getY(), false);
    }
}

std::optional<std::string> ItemNotices::markedName(const Item& item, bool known) {
    auto name = item.getStoredName();
    if (name && item.isTradable() && !known) {
        *name += " (?)";
    }
    return name;
}

std::optional<std::string> ItemNotices::unidentifiedName(const Item& item,
                                                         const std::optional<std::string>& marked,
                                                         bool known, const std::string& kindWord) {
    // The curse shows whether or not the kind is known: an inspected cursed potion of an unknown
    // kind reads "Cursed Potion".
    const std::string prefix = item.isInspected() && item.isCursed() ? "Cursed " : "";
    if (!known) {
        return prefix + kindWord;
    }
    if (!marked) {
        return marked;
    }
    return prefix + *marked;
}

double ItemNotices::qualityFactor(int level) {
    static constexpr std::array<double, 6> FACTORS = {1.0, 1.2, 1.5, 1.9, 2.4, 3.0};
    // The clamp keeps the index inside the table, so a level of 7 is priced as 5.
    return FACTORS[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

int ItemNotices::checkLevelRead(const Item& item, const char* attribute, int level) {
    const int held = std::clamp(level, 0, 5);
    if (held != level) {
        Debugger::println("Item.fromXMLNode: the " + std::string(attribute) + " " +
                              std::to_string(level) + " of \"" +
                              item.getStoredName().value_or("null") +
                              "\" lies outside 0 to 5; it is read as " + std::to_string(held),
                          Debugger::ERROR);
    }
    return held;
}

int ItemNotices::toCost(double value) {
    // The negated comparison also catches NaN, which fails every comparison and would otherwise
    // reach the cast, where its result is undefined. An ordinary 12.9 becomes 12.
    if (!(value > static_cast<double>(INT_MIN))) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

} // namespace quarn
