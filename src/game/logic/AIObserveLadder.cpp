/*
 * Picks a creature's next action by walking down a ladder of rules and stopping at the first that
 * fits. An Observation is built for each call; run() settles moods, needs and the opponent, then
 * hands over to withEnemy() or withoutEnemy(), which call the narrower rungs. The answer is a list
 * of one or two decisions whose chances add up to Decision::MAX_CHANCE, or nothing when no step is
 * found. What must last beyond one call is kept on the creature: its target, its enemies and
 * friends, and its quick-shot flags.
 */
#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Shroom.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "logic/Decision.h"
#include "logic/Dice.h"
#include "logic/Target.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quarn {

namespace {

using Decisions = std::vector<std::shared_ptr<Decision>>;
using CreaturePtr = std::shared_ptr<Creature>;

// Hunger and thirst values below this (and not below 0) are hungry, starving or famished.
constexpr int kNeedLimit = 1080;
constexpr int kSatiated = 4;
// Limits the search for weapons, food, corpses, mushrooms and prey.
constexpr int kSearchRadius = 12;
constexpr int kWanderRadius = 6;
constexpr int kShootReach = 8;
// Fleeing from an enemy is considered at distances below this, and fleeChance() scales with it.
constexpr int kFleeBand = 4;

int rollD6() {
    return Dice::roll(std::string("D6"));
}

Decisions one(int action, int dx, int dy) {
    return {std::make_shared<Decision>(action, dx, dy, Decision::MAX_CHANCE)};
}
Decisions one(int action) {
    return one(action, 0, 0);
}
// Splits the choice: `a` gets chance ca and `b` the rest up to Decision::MAX_CHANCE, so ca must
// lie between 0 and that maximum.
Decisions two(int a, int ax, int ay, int ca, int b, int bx, int by) {
    return {std::make_shared<Decision>(a, ax, ay, ca),
            std::make_shared<Decision>(b, bx, by, Decision::MAX_CHANCE - ca)};
}

std::string pathText(const Area::Path& path) {
    std::string text;
    for (const auto& cell : path) {
        text += cell.toString();
    }
    return text;
}

// One creature's observation: its own cell and the working values the rungs share.
class Observation {
public:
    Observation(const std::shared_ptr<Area>& level, const CreaturePtr& self)
        : area(level), c(self), x(self->getX()), y(self->getY()) {}

    std::optional<Decisions> run();

private:
    void trace(const std::string& text) const {
        Debugger::println("  " + c->getName().value_or("") + text, Debugger::DEBUG);
    }

    std::optional<Decisions> moods() const;
    std::optional<Decisions> withEnemy();
    std::optional<Decisions> withoutEnemy();
    std::optional<Decisions> immobile();
    std::optional<Decisions> snaredStep(bool withEnemy);
    // Lets a rung end the ladder without a decision. With done set, the result goes back to the
    // caller even when it is empty; with done false, the rungs below are tried.
    struct Outcome {
        bool done;
        std::optional<Decisions> result;
    };
    Outcome spells();
    std::optional<Decisions> ranged();
    std::optional<Decisions> silentWithEnemy();
    std::optional<Decisions> approach();
    std::optional<Decisions> hungry();
    std::optional<Decisions> idle();

    // `enemy` may hold a friend, because run() takes a living target creature as it is. Several
    // attacking rungs are held back by this test.
    bool befriended() const { return enemy->isFriend(c); }
    // Gives 75 at distance 1, 50 at 2 and 25 at 3. A hurt enemy at distance 2 or less lowers the
    // chance by 25, so an adjacent one gives 50 and the creature stands its ground more often.
    // Call it only with d below kFleeBand, since larger distances would turn it negative.
    int fleeChance() const {
        int chance = (kFleeBand - d) * 25;
        if (d <= 2 && enemy->getHealth() < enemy->getMaxHealth()) {
            chance -= 25;
        }
        return chance;
    }
    // The step of the plain path to the cell; none for no path of two cells or more.
    std::optional<Location> plainStep(int tx, int ty) const {
        // The path begins with the creature's own cell, so the step is the second entry.
        auto path = area->getShortestPath(x, y, tx, ty);
        if (path.size() < 2) {
            return std::nullopt;
        }
        return path[1];
    }
    bool hasPlainPath(int tx, int ty) const {
        return area->getShortestPath(x, y, tx, ty).size() > 1;
    }
    void setPlaceTarget(int tx, int ty) { c->setTarget(std::make_shared<Target>(tx, ty)); }

    std::shared_ptr<Area> area;
    CreaturePtr c;
    int x;
    int y;
    // Stays null on the withoutEnemy() route. befriended(), fleeChance() and approach()
    // dereference it, so they may be called only below withEnemy().
    CreaturePtr enemy;
    // Offset from the creature to `enemy`, with d as the larger absolute value: (3, -2) gives 3.
    // Rungs negate dx and dy to flee.
    int dx = 0;
    int dy = 0;
    int d = 0;
    bool isHungry = false;
    bool isThirsty = false;
    bool snared = false;
};

// The order is the priority: a creature both afraid and greedy answers AFRAID. The decisions carry
// a zero offset, so the direction is not chosen here.
std::optional<Decisions> Observation::moods() const {
    if (c->isBlinded() || c->isConfused()) {
        return one(Decision::CONFUSED);
    }
    if (c->isAfraid()) {
        return one(Decision::AFRAID);
    }
    if (c->isCharmed()) {
        return one(Decision::CHARMED);
    }
    if (c->isEnvious()) {
        return one(Decision::ENVIOUS);
    }
    if (c->isFrenzied()) {
        return one(Decision::FRENZIED);
    }
    if (c->isReckless()) {
        return one(Decision::RECKLESS);
    }
    if (c->isGreedy()) {
        return one(Decision::GREEDY);
    }
    if (c->isLustful()) {
        return one(Decision::LUSTFUL);
    }
    return std::nullopt;
}

std::optional<Decisions> Observation::run() {
    // Redrawn on each call, so about half the time an invisible enemy may be picked below. The
    // flag belongs to AI, not to this object, so it outlives the call and is shared between
    // creatures.
    AI::ignoreInvisibility = Random::uniform() >= 0.5;
    // Immobile creatures skip their moods and go on to the rungs that let them strike, throw or
    // rest in place.
    if (!c->isImmobile()) {
        if (auto mood = moods()) {
            return mood;
        }
    }
    const int hunger = c->getHunger();
    const int thirst = c->getThirst();
    // The lower bound keeps negative values from counting as a need: 0 and 1079 are hungry, -1 and
    // 1080 are not.
    isHungry = hunger >= 0 && hunger < kNeedLimit;
    isThirsty = thirst >= 0 && thirst < kNeedLimit;
    snared = Actions::canSnare(area->getTile(x, y), c);
    trace("'s health = " + std::to_string(c->getHealth()) +
          ", energy = " + std::to_string(c->getEnergy()));
    trace("'s hunger value = " + std::to_string(hunger) +
          ", hungry = " + (isHungry ? "true" : "false"));
    trace("'s thirst value = " + std::to_string(thirst) +
          ", thirsty = " + (isThirsty ? "true" : "false"));
    trace(std::string(" is trapped or snared: ") + (snared ? "true" : "false"));
    const auto target = c->getTarget();
    trace("'s target = " + (target ? target->toString() : std::string("null")));

    // B: the target.
    bool scan = true;
    if (target) {
        auto aimed = target->isCreature() ? target->getCreature() : nullptr;
        if (!aimed || aimed->isDead()) {
            // With a place or a dead creature as target, an armed creature that is no friend of
            // the player still scans for enemies. One that is unarmed, or is the player's friend,
            // carries on without looking round. That is how a creature sent after a weapon by
            // withEnemy() keeps walking to it on later calls.
            if (!(c->getMainHandItem() && !c->isFriend(Singletons::player))) {
                return withoutEnemy();
            }
        } else {
            scan = false;
            enemy = aimed;
            // A friend as target is being followed. Within one cell on both axes the creature
            // waits; farther away the friend stays in `enemy`, and approach() can close the gap.
            if (c->isFriend(aimed) && std::abs(aimed->getX() - x) <= 1 &&
                std::abs(aimed->getY() - y) <= 1) {
                trace(" chooses to rest while waiting for master.");
                return one(Decision::REST);
            }
        }
    }
    // C: scanning.
    if (scan) {
        if (auto around = area->getCreaturesWithin(x, y, c->getAggroRadius())) {
            for (const auto& other : *around) {
                // Creatures out of sight enter neither list in this pass. One that already stands
                // on the opposite list is not switched: a hostile creature that is a friend stays
                // a friend.
                if (!other || !AI::canSee(area, c, other)) {
                    continue;
                }
                if (c->isHostileTowards(other) && !c->isFriend(other)) {
                    c->addEnemy(other);
                } else if (c->isFriendlyTowards(other) && !c->isEnemy(other)) {
                    c->addFriend(other);
                    c->copyEnemiesToFriend(area, other);
                }
            }
        }
        // This has to follow the pass above, so that enemies added there can be found. Invisible
        // enemies are a fallback for when this search returns none.
        enemy = area->getNearestEnemy(c);
        if (!enemy && AI::ignoreInvisibility) {
            enemy = area->getNearestInvisibleEnemy(c);
        }
    }
    if (!enemy) {
        return withoutEnemy();
    }
    dx = enemy->getX() - x;
    dy = enemy->getY() - y;
    d = std::max(std::abs(dx), std::abs(dy));
    return withEnemy();
}

// Tries a strike within reach, then a throw or a boss's crush, then rest. For creatures other than
// bosses, the band from 2 to 5 matches canThrowAt(), which refuses adjacent targets and offsets
// above five. Entering that band closes the branches after it, so a throw that is not possible
// ends in rest.
std::optional<Decisions> Observation::immobile() {
    auto weapon = std::dynamic_pointer_cast<Weapon>(c->getMainHandItem());
    const bool sees = AI::canSee(area, c, enemy);
    if (weapon && weapon->isPolearm() && d <= 2 && sees) {
        return one(Decision::MOVE, dx, dy);
    }
    auto boss = std::dynamic_pointer_cast<Boss>(c);
    if (!boss && c->getEnergy() > 0 && d >= 2 && d <= 5) {
        // The rock must be in the pack before canThrowAt() looks there for thrown weapons. It is
        // added only when none is carried, so repeated calls do not pile rocks up, and a creature
        // without a pack gets none.
        if (c->getItemArray() && !c->getItemArray()->contains(std::string("Rock"))) {
            if (auto rock = Item::createItem("Rock")) {
                rock->setStatic(true);
                c->getItemArray()->addItem(rock);
            }
        }
        if (AI::canThrowAt(area, c, enemy) && !befriended()) {
            return one(Decision::THROW, dx, dy);
        }
    } else if (d == 1) {
        return one(Decision::MOVE, dx, dy);
    } else if (boss && boss->isDedodu() && !befriended()) {
        if (d <= 2 && sees) {
            return one(Decision::MOVE, dx, dy);
        }
        if (c->getEnergy() == c->getMaxEnergy()) {
            trace(" chooses to crush the enemy.");
            return one(Decision::CRUSH, dx, dy);
        }
    }
    trace(" chooses to rest while being immobile.");
    return one(Decision::REST);
}

// A melee fighter with a stored target steps along the plain path to it; without such a path, and
// for others, a random neighbouring cell is taken. The stored target need not be `enemy`, which
// may come from the scan. An empty result sends withEnemy() on to its lower rungs and makes
// withoutEnemy() rest.
std::optional<Decisions> Observation::snaredStep(bool withEnemy) {
    std::optional<Location> step;
    const auto target = c->getTarget();
    if (c->isMelee() && target) {
        step = plainStep(target->getX(), target->getY());
    }
    if (!step) {
        step = area->getRandomAdjacentLocation(x, y);
    }
    (void)withEnemy;
    if (!step) {
        return std::nullopt;
    }
    trace(" chooses to move away from the trap.");
    return one(Decision::MOVE, step->x - x, step->y - y);
}

// Looks for a heal for the creature itself first, then for friends in list order, stopping at the
// first who is in view, within casting reach and in need of a known spell. It leaves with done
// false if the creature is no caster, or has neither a heal nor a damage spell for an enemy that
// is not befriended. Past that test the rung always ends the ladder, if need be through
// approach().
Observation::Outcome Observation::spells() {
    const bool damage = AI::isDamageSpellKnown(c, enemy);
    bool heal = AI::isHealSpellKnown(c, c);
    CreaturePtr healed = c;
    if (!heal) {
        for (int i = 0; i < c->getFriendCount(); ++i) {
            auto f = area->getCreature(c->getFriend(i));
            if (f && AI::canSee(area, c, f) && AI::canCastAt(area, c, f) &&
                AI::isHealSpellKnown(c, f)) {
                heal = true;
                healed = f;
                break;
            }
        }
    }
    if (!c->isCaster() || !((damage && !befriended()) || heal)) {
        return {false, std::nullopt};
    }
    if ((AI::canCastAt(area, c, enemy) && damage) || heal) {
        if (d < kFleeBand && c->isRanged() && AI::canFlee(area, c, enemy)) {
            const int chance = fleeChance();
            if (damage) {
                trace(" chooses to cast or flee.");
                return {true, two(Decision::FLEE, -dx, -dy, chance, Decision::CAST, dx, dy)};
            }
            trace(" chooses to heal or flee.");
            return {true, two(Decision::FLEE, -dx, -dy, chance, Decision::HEAL, 0, 0)};
        }
        if (damage) {
            if (d <= kShootReach) {
                trace(" chooses to cast.");
                return {true, one(Decision::CAST, dx, dy)};
            }
            return {true, approach()};
        }
        if (!c->isIllusion()) {
            const int r = rollD6();
            const bool melee = c->isMelee();
            // The closer the enemy, the higher the roll a heal needs. A melee caster heals on 4 or
            // more from distance 5, but nearer only on a 6. One who is not melee needs 4 from
            // distance 3, 5 at distance 2 and a 6 when adjacent. A failed roll leads to
            // approach().
            if ((d > 4 && r >= 4) || (!melee && d > 2 && r >= 4) || (!melee && d > 1 && r >= 5) ||
                r == 6) {
                trace(" chooses to heal.");
                return {true, one(Decision::HEAL, healed->getX() - x, healed->getY() - y)};
            }
        }
        return {true, approach()};
    }
    // Getting here means a damage spell is known, no heal is, and canCastAt() said no. Lack of
    // energy is not the cause, since isDamageSpellKnown() already requires some. A ranged caster
    // able to speak spells rests or backs off; one that is silenced or polymorphed closes in
    // instead.
    if (d <= kShootReach && c->isRanged() && !c->isBlinded() && !c->isSilenced() &&
        !c->isPolymorphed()) {
        if (d > 1 && AI::canRest(c) && !c->isIllusion()) {
            trace(" chooses to rest.");
            return {true, one(Decision::REST)};
        }
        if (d < kFleeBand && AI::canFlee(area, c, enemy)) {
            trace(" chooses to flee.");
            return {true, one(Decision::FLEE, -dx, -dy)};
        }
    }
    return {true, approach()};
}

// A quick shot spans two calls. The first sets the moving flag, pays one energy and flees; a later
// call that finds the shooting flag set fires. canQuickShotAt() refuses while either flag is set,
// so the first half cannot start again in between.
std::optional<Decisions> Observation::ranged() {
    if (AI::canQuickShotAt(area, c, enemy) && !c->canActTwice()) {
        c->setQuickMoving(true);
        c->adjustEnergy(-1);
        trace(" starts quick shot by fleeing.");
        return one(Decision::FLEE, -dx, -dy);
    }
    if (c->isQuickShooting()) {
        // Cleared before the shot is tested, so the manoeuvre also ends when the enemy has moved
        // out of sight or reach.
        c->setQuickShooting(false);
        if (AI::canShootAt(area, c, enemy)) {
            trace(" finishes quick shot by shooting.");
            return one(Decision::SHOOT, dx, dy);
        }
        trace(" finishes quick shot by resting.");
        return one(Decision::REST);
    }
    if (AI::canShootAt(area, c, enemy)) {
        if (d < kFleeBand && AI::canFlee(area, c, enemy)) {
            trace(" chooses to flee or shoot.");
            return two(Decision::FLEE, -dx, -dy, fleeChance(), Decision::SHOOT, dx, dy);
        }
        if (d <= kShootReach) {
            trace(" chooses to shoot.");
            return one(Decision::SHOOT, dx, dy);
        }
    }
    // Reached only when no shot is possible, because canShootAt() has the same reach of eight as
    // kShootReach. The weapon is put in order first, and approach() is left for when nothing can
    // be rearmed, equipped or swapped.
    if (AI::canRearmWeapon(c) || AI::canEquipArrows(c)) {
        trace(" chooses to rearm.");
        return one(Decision::REARM);
    }
    if (c->getEquipment() && c->getEquipment()->isPrimaryWeaponSet() &&
        AI::canEquipRangedWeapon(c)) {
        trace(" chooses to equip.");
        return one(Decision::EQUIP);
    }
    if (AI::canEquipSecondaryWeapon(c) || AI::canEquipPrimaryWeapon(c)) {
        trace(" chooses to swap weapons.");
        return one(Decision::SWAP);
    }
    return approach();
}

std::optional<Decisions> Observation::silentWithEnemy() {
    // Close enough means adjacent or nearer than the agility modifier: with a modifier of 4 the
    // creature sneaks up from distance 3, but at 4 it hides first. Once hidden it rests and lets
    // the enemy come closer.
    if (d == 1 || d < c->getAgilityModifier()) {
        auto path = area->getShortestPath(x, y, enemy->getX(), enemy->getY(), true);
        if (path.size() > 1) {
            trace(" finishes silent move by moving towards the enemy.");
            return one(Decision::SNEAK, path[1].x - x, path[1].y - y);
        }
        return approach();
    }
    if (!c->isHidden()) {
        if (auto cell = area->getRandomAdjacentLocation(x, y)) {
            trace(" finishes silent move by trying to hide.");
            return one(Decision::SNEAK, cell->x - x, cell->y - y);
        }
        return approach();
    }
    trace(" finishes silent move by resting.");
    return one(Decision::REST);
}

// Takes one step along a path to the enemy. The call is repeated with one more flag only if the
// first search finds nothing, so the result of the first search is preferred.
std::optional<Decisions> Observation::approach() {
    trace("'s target " + enemy->getName().value_or("") + " is at " + std::to_string(dx) + ", " +
          std::to_string(dy) + ".");
    auto path = area->getShortestPath(x, y, enemy->getX(), enemy->getY(), true);
    if (path.empty()) {
        path = area->getShortestPath(x, y, enemy->getX(), enemy->getY(), true, true);
    }
    if (path.size() > 1) {
        trace("'s path is " + pathText(path));
        const Location step = path[1];
        const int sx = step.x - x;
        const int sy = step.y - y;
        // Exactly one offset may be zero, which rules out diagonals and the creature's own cell.
        // The cell must also be passable and empty.
        auto straightAndFree = [&](const Location& cell, int ox, int oy) {
            return ((ox == 0) != (oy == 0)) && area->isPassable(cell.x, cell.y) &&
                   !area->getCreature(cell.x, cell.y);
        };
        // Jumps over a visible trap when the trap and the landing cell lie in one straight line:
        // steps (1, 0) and (2, 0) give a jump of (2, 0), while (1, 0) and (1, 1) do not. Four path
        // cells are needed so that the landing cell comes before the enemy's own cell.
        if (area->isVisibleTrapTile(step.x, step.y) && straightAndFree(step, sx, sy) &&
            path.size() >= 4) {
            const Location third = path[2];
            const int tx = third.x - x;
            const int ty = third.y - y;
            if (straightAndFree(third, tx, ty) && std::abs(tx) + std::abs(ty) == 2) {
                trace(" jumps at " + third.toString());
                return one(Decision::JUMP, tx, ty);
            }
        }
        return one(Decision::MOVE, sx, sy);
    }
    // With no path at all the creature looks for a cell to retreat to, but does not step onto a
    // trap it can see. If that fails too, the whole observation returns no decision.
    auto away = area->getRunAwayLocation(x, y, dx, dy, false);
    if (away && !area->isVisibleTrapTile(away->x, away->y)) {
        trace(" moves away to " + away->toString());
        return one(Decision::MOVE, away->x - x, away->y - y);
    }
    return std::nullopt;
}

// The order of the rungs is the order of preference: getting free, being armed, carried magic,
// spells, shooting, stealth, then blink, charge and throw. Each returns as soon as it applies, and
// approach() takes what is left.
std::optional<Decisions> Observation::withEnemy() {
    if (c->isImmobile()) {
        return immobile();
    }
    if (snared) {
        if (c->getEnergy() <= 0) {
            trace(" chooses to rest while stuck on a trap.");
            return one(Decision::REST);
        }
        if (auto step = snaredStep(true)) {
            return step;
        }
    }
    if (!c->getMainHandItem() && !AI::canEquipSecondaryWeapon(c)) {
        if (AI::canEquipMeleeWeapon(c) || AI::canEquipRangedWeapon(c)) {
            trace(" chooses to equip.");
            return one(Decision::EQUIP);
        }
        trace(" tries to locate a weapon.");
        // Setting the target does not end the turn: the creature still acts against the enemy
        // through the rungs below. On the next call the place target and the empty hand take run()
        // to withoutEnemy(), and idle() walks to the weapon.
        if (auto weapon = area->getNearestMeleeWeapon(c, kSearchRadius)) {
            if (area->getShortestPath(x, y, weapon->getX(), weapon->getY(), true).size() > 1) {
                trace(" chooses to go after a weapon.");
                setPlaceTarget(weapon->getX(), weapon->getY());
            }
        }
    }
    // The die is rolled last, so only a usable item costs a roll. A wand or scroll is then used
    // one time in six, a potion one time in three.
    if (AI::canZapWandAt(area, c, enemy) && !befriended() && rollD6() == 6) {
        return one(Decision::ZAP, dx, dy);
    }
    if (AI::canCastScrollAt(area, c, enemy) && rollD6() == 6) {
        return one(Decision::READ, dx, dy);
    }
    if (AI::canDrinkPotion(area, c, enemy) && rollD6() >= 5) {
        return one(Decision::DRINK);
    }
    if (auto cast = spells(); cast.done) {
        return cast.result;
    }
    if (c->isRanged() && !c->isCaster() && !befriended()) {
        return ranged();
    }
    if (AI::canMoveSilently(area, c)) {
        return silentWithEnemy();
    }
    if (!befriended()) {
        if (AI::canBlinkAt(area, c, enemy)) {
            trace(" chooses to blink at " + std::to_string(dx) + ", " + std::to_string(dy) + ".");
            return one(Decision::BLINK, dx, dy);
        }
        if (AI::canChargeAt(area, c, enemy)) {
            trace(" chooses to charge at " + std::to_string(dx) + ", " + std::to_string(dy) + ".");
            return one(Decision::CHARGE, dx, dy);
        }
        // Without the DEADLY_THROW talent a possible throw is taken only one time in four, and
        // otherwise the creature moves closer.
        if (AI::canThrowAt(area, c, enemy) &&
            (c->isTalentKnown(Talents::DEADLY_THROW) || Random::uniform() < 0.25)) {
            return one(Decision::THROW, dx, dy);
        }
    }
    return approach();
}

std::optional<Decisions> Observation::withoutEnemy() {
    if (c->isImmobile()) {
        trace(" chooses to rest while being immobile.");
        return one(Decision::REST);
    }
    if (snared) {
        if (c->getEnergy() > 0) {
            if (auto step = snaredStep(false)) {
                return step;
            }
        }
        // A creature that cannot get off the trap gives up its target, so it starts with a fresh
        // choice once it is free.
        c->setTarget(nullptr);
        trace(" chooses to rest while stuck on a trap.");
        return one(Decision::REST);
    }
    // Comes before hunger and rest, so an unarmed creature keeps heading for its target even when
    // it is starving or tired.
    if (!c->getMainHandItem()) {
        trace(" chooses to keep going after a weapon.");
        return idle();
    }
    if (isHungry || isThirsty) {
        return hungry();
    }
    // Missing energy alone is reason to rest, but missing health counts only while hunger or
    // thirst is at the satiated level. A wounded creature below that level with full energy goes
    // on to idle().
    const bool satiated = c->getHungerLevel() == kSatiated || c->getThirstLevel() == kSatiated;
    if ((c->getEnergy() < c->getMaxEnergy() || (c->getHealth() < c->getMaxHealth() && satiated)) &&
        !c->isIllusion()) {
        trace("'s energy or health is below maximum.");
        return one(Decision::REST);
    }
    return idle();
}

// Works over several calls: one call picks a food target, later calls walk there, and the call
// that finds the creature on the cell loots or eats. While a target is stored, no new food is
// searched for.
std::optional<Decisions> Observation::hungry() {
    auto target = c->getTarget();
    if (target) {
        if (target->getX() == x && target->getY() == y) {
            // A humanoid picks the item up rather than eating from the ground. Clearing the target
            // lets the next call reach the check of the pack below, where carried food is eaten.
            if (c->isHumanoid() && area->getTopItem(x, y)) {
                trace(" chooses to loot items.");
                c->setTarget(nullptr);
                return one(Decision::LOOT);
            }
            if (area->getDeadCreature(x, y) ||
                std::dynamic_pointer_cast<Shroom>(area->getTile(x, y))) {
                trace(" chooses to eat food.");
                return one(Decision::EAT);
            }
            for (const auto& item : area->getItems(x, y)) {
                auto food = std::dynamic_pointer_cast<Food>(item);
                if (food && ((isHungry && food->getHungerRegen() > 0) ||
                             (isThirsty && food->getThirstRegen() > 0))) {
                    trace(" chooses to eat items.");
                    return one(Decision::EAT);
                }
            }
        }
        // If there is no step to take, the target is dropped, so the next call searches again
        // instead of staying stuck on an unreachable place.
        if (auto step = plainStep(target->getX(), target->getY())) {
            trace(" chooses to move towards its target.");
            return one(Decision::MOVE, step->x - x, step->y - y);
        }
        trace(" is hungry or thirsty but chooses to rest.");
        c->setTarget(nullptr);
        return one(Decision::REST);
    }
    auto cellText = [](int tx, int ty) { return std::to_string(tx) + ", " + std::to_string(ty); };
    auto foodTarget = [&]() {
        if (auto food = area->getNearestFoodItem(c, kSearchRadius)) {
            if (hasPlainPath(food->getX(), food->getY())) {
                trace("'s new target is set to an item at " + cellText(food->getX(), food->getY()) +
                      ".");
                setPlaceTarget(food->getX(), food->getY());
                return true;
            }
        }
        return false;
    };
    if (c->isHumanoid()) {
        const auto& pack = c->getItemArray();
        if (pack && ((isHungry && pack->containsHungerRegenFood()) ||
                     (isThirsty && pack->containsThirstRegenFood()))) {
            trace(" chooses to eat food.");
            return one(Decision::EAT);
        }
        // The outcome is not needed here, because the stored target is tested again further down.
        foodTarget();
    } else if (c->isBeast() || c->isMonster()) {
        bool found = false;
        // Beasts and monsters prefer corpses. Only a beast goes on to mushrooms and then to food
        // items; a monster that finds no corpse is left with hunting. A candidate counts only if a
        // plain path leads to it.
        if (auto corpse = area->getNearestDeadCreature(c, kSearchRadius)) {
            if (hasPlainPath(corpse->getX(), corpse->getY())) {
                trace("'s new target is set to a corpse at " +
                      cellText(corpse->getX(), corpse->getY()) + ".");
                setPlaceTarget(corpse->getX(), corpse->getY());
                found = true;
            }
        }
        if (!found && c->isBeast()) {
            if (auto shroom = area->getNearestMushroom(c, kSearchRadius)) {
                if (hasPlainPath(shroom->getX(), shroom->getY())) {
                    trace("'s new target is set to a mushroom at " +
                          cellText(shroom->getX(), shroom->getY()) + ".");
                    setPlaceTarget(shroom->getX(), shroom->getY());
                    found = true;
                }
            }
            if (!found) {
                foodTarget();
            }
        }
    }
    // With no food in reach, the nearest creature becomes prey if it is hostile and not
    // befriended. It is added as an enemy too, because idle() steps into an occupied cell only if
    // an enemy stands there.
    if (!c->getTarget()) {
        if (auto other = area->getNearestCreature(c, kSearchRadius)) {
            if (c->isHostileTowards(other) && !other->isFriend(c)) {
                c->addEnemy(other);
                c->setTarget(std::make_shared<Target>(area, other->getX(), other->getY()));
                trace("'s new target is set to a creature at " +
                      cellText(other->getX(), other->getY()) + ".");
            }
        }
    }
    return idle();
}

// Handles a creature with nothing pressing to do. Without a target, or on reaching it, the
// creature may loot, equip or wander; on the way to one, a caster may stop to heal or buff.
// Whatever does not return falls through to stealth and then to a step towards the target.
std::optional<Decisions> Observation::idle() {
    auto target = c->getTarget();
    const bool onTarget = target && target->getX() == x && target->getY() == y;
    if (!target || onTarget) {
        if (c->isHumanoid() && area->getTopItem(x, y)) {
            if (c->getMainHandItem() && rollD6() >= 4 && !c->isSentry()) {
                trace(" chooses to wander to a random location.");
                if (auto cell = area->getRandomLocation(x, y, kWanderRadius)) {
                    trace("'s target is set to " + cell->toString() + ".");
                    setPlaceTarget(cell->x, cell->y);
                }
            } else if (!c->isFriend(Singletons::player)) {
                trace(" chooses to loot items.");
                c->setTarget(nullptr);
                return one(Decision::LOOT);
            }
        }
        // One roll serves two choices: 5 or 6 equips if something can be equipped, and 4 sends a
        // creature that is no sentry wandering. An empty main hand makes equipping independent of
        // the roll.
        const int r = rollD6();
        if (AI::canEquipItems(c) && (r >= 5 || !c->getMainHandItem())) {
            trace(" chooses to equip items.");
            return one(Decision::EQUIP);
        }
        bool set = false;
        if (r == 4 && !c->isSentry()) {
            trace(" chooses to wander to a random location.");
            if (auto cell = area->getRandomLocation(x, y, kWanderRadius)) {
                trace("'s target is set to " + cell->toString() + ".");
                c->setTarget(std::make_shared<Target>(area, cell->x, cell->y));
                set = true;
            }
        }
        if (!set && c->getTarget()) {
            c->setTarget(nullptr);
        }
    } else if (c->isCaster() && !c->isIllusion()) {
        bool heal = AI::isHealSpellKnown(c, c);
        bool buff = AI::isBuffSpellKnown(c, c);
        CreaturePtr helped = c;
        // Friends are considered only when the caster needs nothing itself. The search stops at
        // the first one who can be helped, so the order of the friend list decides.
        if (!heal && !buff) {
            for (int i = 0; i < c->getFriendCount(); ++i) {
                auto f = area->getCreature(c->getFriend(i));
                if (!f || !AI::canSee(area, c, f) || !AI::canCastAt(area, c, f)) {
                    continue;
                }
                heal = AI::isHealSpellKnown(c, f);
                buff = AI::isBuffSpellKnown(c, f);
                if (heal || buff) {
                    helped = f;
                    break;
                }
            }
        }
        const int hx = helped->getX() - x;
        const int hy = helped->getY() - y;
        if (heal && buff) {
            trace(" chooses to heal or buff.");
            // Healing gets 60 of the chance and the buff the remainder, both aimed at the same
            // creature.
            return two(Decision::HEAL, hx, hy, 60, Decision::BUFF, hx, hy);
        }
        if (heal) {
            trace(" chooses to heal.");
            return one(Decision::HEAL, hx, hy);
        }
        if (buff) {
            trace(" chooses to buff.");
            return one(Decision::BUFF, hx, hy);
        }
    }
    if (AI::canMoveSilently(area, c)) {
        const bool hidden = c->isHidden();
        // A hidden creature stays put on five rolls out of six and shifts a little on a 6. One
        // that is not hidden tries to hide at once. If no neighbouring cell is free, the step
        // towards the target below is still possible.
        if (hidden && rollD6() != 6) {
            trace(" finishes silent move by resting.");
            return one(Decision::REST);
        }
        trace(hidden ? " finishes silent move by moving a bit."
                     : " finishes silent move by trying to hide.");
        if (auto cell = area->getRandomAdjacentLocation(x, y)) {
            return one(Decision::SNEAK, cell->x - x, cell->y - y);
        }
    }
    // Read again because the branches above may have replaced or cleared the target.
    target = c->getTarget();
    if (target) {
        auto path = area->getShortestPath(x, y, target->getX(), target->getY());
        if (path.size() > 1) {
            auto there = area->getCreature(path[1].x, path[1].y);
            // A cell held by an enemy is still entered, but any other creature blocks the step.
            // The target is then dropped and the creature rests, so two friends do not keep
            // pushing against each other.
            if (!there || there->isEnemy(c)) {
                trace(" chooses to move.");
                return one(Decision::MOVE, path[1].x - x, path[1].y - y);
            }
        }
    }
    trace("'s observations reached the end.");
    c->setTarget(nullptr);
    return one(Decision::REST);
}

} // namespace

// Returns nothing for a null area or creature. The Observation lives only for this call, so
// position and distances are read afresh each time, and its shared pointers keep both objects
// alive meanwhile.
std::optional<std::vector<std::shared_ptr<Decision>>>
AI::observe(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return std::nullopt;
    }
    return Observation(area, creature).run();
}

} // namespace quarn
