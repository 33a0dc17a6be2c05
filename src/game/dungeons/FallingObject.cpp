/*
 * Settles what happens to a creature under a falling gate or boulder, with the wording supplied by
 * the caller. fallOn first notes whether the hero sees the cell, then hands over to exactly one of
 * passThrough, stepAside or kill. Messages go through print, which drops them when there is no
 * combat log. The class holds no state; hero, view and profile come from Singletons and are
 * checked before use.
 */
#include "dungeons/FallingObject.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Dice.h"

namespace quarn {

namespace {

constexpr int REFLEX_DIFFICULTY = Dice::NORMAL;
constexpr int SIGHT_TOLERANCE = 1;

} // namespace

bool FallingObject::heroSees(const Area& level, int x, int y) {
    const auto& hero = Singletons::player;
    // Areas are compared by identity, so equal coordinates on another level do not count as seen.
    if (!hero || hero->getArea().get() != &level) {
        return false;
    }
    return level.lineOfSight(hero->getX(), hero->getY(), x, y, SIGHT_TOLERANCE);
}

void FallingObject::print(const std::string& line) {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
}

// With the names "a rat" and "the rat", the gate's side-step line reads "A gate falls down on a
// rat but the rat steps aside before being mangled." Both before and between must be non-null, as
// they are joined unchecked.
std::string FallingObject::otherLine(const OtherLine& line, const Creature& c) {
    std::string text = line.before + c.getPrefixedName(false).value_or("") + line.between;
    if (line.after) {
        text += c.getTheName(false).value_or("") + line.after;
    }
    return text;
}

void FallingObject::fallOn(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& c,
                           int x, int y, bool pinned, const Lines& lines) {
    if (!level || !c) {
        return;
    }
    const bool seen = heroSees(*level, x, y);
    // Tested before the draws, so an ethereal creature uses up no random numbers.
    if (c->isEthereal()) {
        passThrough(c, seen, lines);
        return;
    }
    const bool nimble = Dice::isSuccess(Dice::reflexCheck(*c, REFLEX_DIFFICULTY));
    const auto cell = level->getRandomAdjacentLocation(x, y);
    // Passing the reflex check is not enough: with no free neighbouring cell even a nimble
    // creature is killed.
    if (!pinned && !c->isImmobile() && nimble && cell) {
        stepAside(level, c, x, y, cell->x, cell->y, seen, lines);
    } else {
        kill(level, c, x, y, seen, lines);
    }
}

void FallingObject::passThrough(const std::shared_ptr<Creature>& c, bool seen, const Lines& lines) {
    if (c->isHero()) {
        print(lines.heroPassesThrough);
    } else if (seen) {
        print(otherLine(lines.otherPassesThrough, *c));
    }
}

void FallingObject::stepAside(const std::shared_ptr<Area>& level,
                              const std::shared_ptr<Creature>& c, int x, int y, int toX, int toY,
                              bool seen, const Lines& lines) {
    if (c->isHero()) {
        print(lines.heroStepsAside);
        if (Singletons::player) {
            Singletons::player->incStatistic(Statistics::REFLEX_SAVES);
        }
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showCombatText("$0Reflex save", x, y);
        }
    } else if (seen) {
        print(otherLine(lines.otherStepsAside, *c));
    }
    // The creature is moved before the entry rules run, so the tile it steps onto acts on it in
    // its new place and may harm it in turn.
    c->setLocation(toX, toY);
    Actions::handleTileEntry(level, c, toX, toY);
}

void FallingObject::kill(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& c,
                         int x, int y, bool seen, const Lines& lines) {
    // The hero is taken as a Player here because the talent and cause-of-death calls below need
    // more than c offers.
    const auto hero = c->isHero() ? Singletons::player : nullptr;
    if (hero) {
        print(lines.heroKilled);
        const auto& profile = Singletons::keyConfig;
        if (profile && profile->getHeritage(RewardDefines::LIGHTNING_REFLEXES) &&
            hero->isTalentKnown(Talents::SIXTH_SENSE)) {
            profile->setChallenge(RewardDefines::THE_UNLUCKY, true);
        }
    } else if (seen) {
        print(otherLine(lines.otherKilled, *c));
    }
    c->killInstantly(std::nullopt);
    // Only a hero that stays dead has a cause of death: the amulet of nine lives may save it.
    if (hero && hero->isDead()) {
        hero->setCauseOfDeath(
            Singletons::getPronounString(Singletons::STR_HE, true).value_or("It") +
            lines.causeOfDeath);
    }
    // Blood is left even when the hero was saved from death, and the pool is added to the level
    // without a view; only the spatter needs one.
    if (!c->isUndead()) {
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showBloodSpatter(x, y);
        }
        level->addTile(std::make_shared<Blood>(), x, y);
    }
}

} // namespace quarn
