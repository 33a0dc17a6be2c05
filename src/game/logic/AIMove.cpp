/*
 * Moves creatures by steps, flights, jumps and charges, carries out the boss's crush, and settles
 * whether the hero gets to watch. The approach and flight methods boil their goal down to one
 * offset and end in move(), which works traps and levers, picks an attack talent and then acts.
 * The moving methods return true only once an animation has been started; unseen actions that
 * succeed send a stop event to the move animation and return false. Visibility is tested before
 * the action, while the creature still stands on its old cell. The hero, the view and the
 * animation are shared through Singletons.
 */
#include "logic/AI.h"

#include "animations/GameAnimation.h"
#include "animations/MoveAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Lever.h"
#include "dungeons/Spawner.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "dungeons/Usable.h"
#include "equipment/Item.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <cstdlib>
#include <string>

namespace quarn {

namespace {

// Only creatures this close to the hero on both axes are ever drawn acting.
constexpr int kShowRange = 6;
// A use that no roll can pass.
constexpr int kImpossibleUse = 16;
constexpr int kStepDuration = 200;
// Used only for the there-and-back movement against an occupied cell.
constexpr int kLungeStand = 600;

// Spell bits whose particle effects mark the boss's special attack.
constexpr int kBoulderEffect = 67108864;
constexpr int kSpawnerEffect = 65536;
constexpr int kLasherEffect = 131072;
constexpr int kHealEffect = 64;

// Null if the singleton is unset or is some other kind of animation, so callers must check.
std::shared_ptr<MoveAnimation> moveAnimation() {
    return std::dynamic_pointer_cast<MoveAnimation>(Singletons::getMoveAnimation());
}

// The range is a square, not a circle: 6 cells off on both axes still counts, 7 on either axis
// does not.
bool nearHero(const Creature& creature, const Creature& hero) {
    return std::abs(creature.getX() - hero.getX()) <= kShowRange &&
           std::abs(creature.getY() - hero.getY()) <= kShowRange;
}

// Whether the hero would watch the creature step or jump by (dx, dy).
bool stepShown(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature, int dx,
               int dy) {
    const auto& hero = Singletons::player;
    // The hero's own steps count as not shown here, so move() takes its undrawn path for them.
    if (AI::skipAllAnimations || !hero || creature == hero) {
        return false;
    }
    return nearHero(*creature, *hero) && AI::canSeeBeforeOrAfterMove(area, hero, creature, dx, dy);
}

// Whether the hero would watch something happen between the two cells.
bool cellsShown(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                int tx, int ty) {
    const auto& hero = Singletons::player;
    if (AI::skipAllAnimations || !hero || creature == hero) {
        return false;
    }
    // Seeing either end is enough, and unlike stepShown() there is no distance limit.
    return AI::canSee(area, hero, creature->getX(), creature->getY()) ||
           AI::canSee(area, hero, tx, ty);
}

// The view pixel of the cell's top left corner.
Location pixelOf(const GameAnimation& view, int cx, int cy) {
    // The centre cell has its middle on the middle of the view, hence the half tile taken off. In
    // a view 480 wide with 32-pixel tiles centred on column 10, column 12 starts at 240 + 64 - 16
    // = 288.
    const int tw = ImageDefines::TILE_WIDTH;
    const int th = ImageDefines::TILE_HEIGHT;
    return {view.getWidth() / 2 + (cx - view.getCenterX()) * tw - tw / 2,
            view.getHeight() / 2 + (cy - view.getCenterY()) * th - th / 2};
}

// Expects the cell the creature started from, not the one it has reached.
void repaintStep(GameAnimation& view, const Creature& creature, int x, int y, int dx, int dy) {
    if (creature.isMonster()) {
        view.repaintAll(false);
    } else if (dx == 0 && dy != 0) {
        view.setRepaint(AreaAnimation::CellRect{x, y - 1, 1, 3});
    } else {
        view.setRepaint(AreaAnimation::CellRect{x, y - 1, 1, 2});
    }
}

bool mediumOrLarge(const Weapon& weapon) {
    return weapon.isMedium() || weapon.isLarge();
}

// A later rule that finds a talent already chosen takes over only half the time.
bool replaces(int chosen) {
    // An empty choice is filled without drawing a random number.
    return chosen == 0 || Random::uniform() >= 0.5;
}

// A visible trap or trigger that the creature could work is used instead of being entered.
bool usableTrapAhead(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Creature>& creature) {
    // A trap that is not visible fails here, so move() carries on and the creature can walk into
    // it.
    if (!tile || !tile->isVisible()) {
        return false;
    }
    if (!std::dynamic_pointer_cast<Trap>(tile) && !std::dynamic_pointer_cast<Trigger>(tile)) {
        return false;
    }
    // The raw pointer is only borrowed; the caller's tile keeps the object alive.
    auto* usable = dynamic_cast<Usable*>(tile.get());
    return usable && usable->getUseDifficulty(creature) != kImpossibleUse;
}

} // namespace

// Picks the talent for an attack on the cell, or 0 for none. The rules run in order and later ones
// may override earlier ones, so their sequence sets the odds. If both single blows and the shield
// bash qualify and nothing else does, the bash comes out half the time and each blow a quarter.
int AI::getAttackTalent(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature, int tx, int ty) {
    if (!area || !creature) {
        return 0;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(creature->getMainHandItem());
    // Without energy or a weapon in the main hand there is no talent, not even a shield bash.
    if (creature->getEnergy() <= 0 || !weapon) {
        return 0;
    }
    int talent = 0;
    // The three blows share this condition; the shield bash and the flurry do not.
    const bool heavy = mediumOrLarge(*weapon) && creature->getStrengthModifier() > 0;
    if (heavy && creature->isTalentKnown(Talents::CRUSHING_BLOW)) {
        talent = Talents::CRUSHING_BLOW;
    }
    if (heavy && creature->isTalentKnown(Talents::KILLING_BLOW) && replaces(talent)) {
        talent = Talents::KILLING_BLOW;
    }
    if (heavy && creature->isTalentKnown(Talents::SWEEPING_BLOW)) {
        int friends = 0;
        int enemies = 0;
        if (auto around = area->getAdjacentCreatures(tx, ty)) {
            for (const auto& other : *around) {
                if (!other) {
                    continue;
                }
                friends += other->isFriend(creature) ? 1 : 0;
                enemies += other->isEnemy(creature) ? 1 : 0;
            }
        }
        // Needs at least two enemies and no friend around the target cell. It overrides a blow
        // chosen above without a coin toss, but a shield bash can still replace it.
        if (friends == 0 && enemies > 1) {
            talent = Talents::SWEEPING_BLOW;
        }
    }
    if (creature->isTalentKnown(Talents::SHIELD_BASH) &&
        std::dynamic_pointer_cast<Shield>(creature->getOffhandItem()) && replaces(talent)) {
        talent = Talents::SHIELD_BASH;
    }
    if (creature->isTalentKnown(Talents::BLADE_FLURRY) && creature->getAgilityModifier() > 0) {
        auto off = std::dynamic_pointer_cast<Weapon>(creature->getOffhandItem());
        // Either two small weapons or a medium one in the main hand, whatever the other hand
        // holds. Coming last and without replaces(), the flurry beats every earlier choice.
        if ((weapon->isSmall() && off && off->isSmall()) || weapon->isMedium()) {
            talent = Talents::BLADE_FLURRY;
        }
    }
    return talent;
}

// Makes one step, or acts against whoever stands in the cell. A talent of 0 asks for one to be
// chosen; any other value is used as given. False does not mean that nothing happened, only that
// no animation was started.
bool AI::move(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature, int dx,
              int dy, int talent, bool applyConfusion) {
    const auto hero = Singletons::player;
    if (!area || !creature || !hero) {
        return false;
    }
    // Start, goal and occupant are all noted before the action, since it can change who stands
    // where and the drawing below needs the old state.
    const int x = creature->getX();
    const int y = creature->getY();
    const int tx = x + dx;
    const int ty = y + dy;
    const auto occupant = area->getCreature(tx, ty);
    if (!occupant) {
        auto tile = area->getTile(tx, ty);
        if (usableTrapAhead(tile, creature)) {
            Actions::use(area, creature, dx, dy);
            return false;
        }
        // Levers are worked whether or not they are visible, and the creature also gives up its
        // target. A missing tile fails both this test and the one above.
        if (std::dynamic_pointer_cast<Lever>(tile)) {
            Actions::use(area, creature, dx, dy);
            creature->setTarget(nullptr);
            return false;
        }
    }
    if (talent == 0) {
        // This happens for an empty cell too, not just for an attack.
        talent = getAttackTalent(area, creature, tx, ty);
    }

    // Has to come before Actions::move(), because it measures from the creature's present cell.
    bool shown = stepShown(area, creature, dx, dy);
    // A hidden creature's plain step and a companion's walk are never drawn.
    if (shown && !occupant && (creature->isHidden() || creature->isFriend(hero))) {
        shown = false;
    }
    auto view = Singletons::gameAnimation;
    if (!shown || !view) {
        // The game action is the same as in the drawn case; only the animation is left out. A
        // failed move sends no stop event.
        if (Actions::move(area, creature, dx, dy, talent, applyConfusion)) {
            sendStopEvent(Singletons::getMoveAnimation());
        }
        return false;
    }
    if (!Actions::move(area, creature, dx, dy, talent, applyConfusion)) {
        return false;
    }
    auto anim = moveAnimation();
    // The move has already taken effect here, so returning false only skips the drawing.
    if (!anim) {
        return false;
    }
    const Location from = pixelOf(*view, x, y);
    const Location to = pixelOf(*view, tx, ty);
    if (!occupant) {
        // The action can succeed without the creature ending up on the goal cell; a slide to that
        // cell would then show the wrong thing.
        if (!creature->isAt(tx, ty)) {
            return false;
        }
        anim->setData(creature, nullptr, x, y, tx, ty);
        anim->animate(from.x, from.y, to.x, to.y, kStepDuration);
    } else {
        // The creature stays on its cell, so start and end are the same in the data, while the
        // pixels run to the target and back.
        anim->setData(creature, nullptr, x, y, x, y);
        anim->animate(from.x, from.y, to.x, to.y, from.x, from.y, kStepDuration, kLungeStand);
    }
    repaintStep(*view, *creature, x, y, dx, dy);
    return true;
}

bool AI::moveTowards(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     const Location& place) {
    if (!area || !creature) {
        return false;
    }
    const auto path = area->getShortestPath(creature->getX(), creature->getY(), place.x, place.y);
    // path[1] is taken as the next cell, so a path needs two entries. Shorter ones, including an
    // empty one, give no step.
    if (path.size() < 2) {
        return false;
    }
    return move(area, creature, path[1].x - creature->getX(), path[1].y - creature->getY(), 0);
}

// A null creature is accepted and gives false, which lets the moods pass on a failed search
// unchecked.
bool AI::moveTowards(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     const std::shared_ptr<Creature>& other) {
    return other && moveTowards(area, creature, other->getLocation());
}

bool AI::moveTowards(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     const std::shared_ptr<Item>& item) {
    return item && moveTowards(area, creature, item->getLocation());
}

bool AI::moveAwayFrom(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                      const std::shared_ptr<Creature>& other, bool allowTraps) {
    if (!creature || !other) {
        return false;
    }
    // Subtracting the other's position makes the offset point away from it: a creature at 5, 5
    // facing one at 3, 5 gets 2, 0.
    return moveAwayFrom(area, creature, creature->getX() - other->getX(),
                        creature->getY() - other->getY(), allowTraps);
}

bool AI::moveAwayFrom(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                      int dx, int dy, bool allowTraps) {
    if (!area || !creature || !Singletons::player) {
        return false;
    }
    const auto cell =
        area->getRunAwayLocation(creature->getX(), creature->getY(), dx, dy, allowTraps);
    // A cornered creature gets no cell and does nothing; a caller that wants a rest has to ask for
    // it.
    if (!cell) {
        return false;
    }
    return move(area, creature, cell->x - creature->getX(), cell->y - creature->getY(), 0);
}

// Only answers the question and moves nobody. It asks for the same kind of cell as a flight with
// traps ruled out.
bool AI::canFlee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                 const std::shared_ptr<Creature>& enemy) {
    if (!area || !creature || !enemy) {
        return false;
    }
    const auto cell = area->getRunAwayLocation(creature->getX(), creature->getY(),
                                               creature->getX() - enemy->getX(),
                                               creature->getY() - enemy->getY(), false);
    // A fast creature may flee from anyone, a slower one only from an enemy that is not fast.
    return cell.has_value() && (creature->isFast() || !enemy->isFast());
}

bool AI::jumpAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                int dx, int dy) {
    // The comparison holds when both offsets are zero or both are not, so staying put and
    // diagonals are refused.
    if (!area || !creature || !Singletons::player || (dx != 0) == (dy != 0)) {
        return false;
    }
    // Stays in force when dx is 0 and dy is negative. Only the signs matter for the direction; the
    // length is not passed to the jump.
    int direction = Actions::NORTH;
    if (dx == 0 && dy > 0) {
        direction = Actions::SOUTH;
    } else if (dx < 0) {
        direction = Actions::WEST;
    } else if (dx > 0) {
        direction = Actions::EAST;
    }
    auto view = Singletons::gameAnimation;
    if (view && stepShown(area, creature, dx, dy)) {
        if (!Actions::jumpAt(area, creature, direction)) {
            return false;
        }
        view->repaintAll(false);
        view->startMoveAnimation();
        return true;
    }
    // The unseen jump passes an extra false and ends with the stop event instead of an animation.
    if (Actions::jumpAt(area, creature, direction, false)) {
        sendStopEvent(Singletons::getMoveAnimation());
    }
    return false;
}

bool AI::chargeAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                  int dx, int dy) {
    if (!area || !creature || !Singletons::player) {
        return false;
    }
    // Actions::chargeAt() takes the goal as a map cell, whereas the jump takes a direction.
    const int tx = creature->getX() + dx;
    const int ty = creature->getY() + dy;
    auto view = Singletons::gameAnimation;
    if (view && cellsShown(area, creature, tx, ty)) {
        if (!Actions::chargeAt(area, creature, tx, ty)) {
            return false;
        }
        view->repaintAll(false);
        view->startChargeAnimation();
        return true;
    }
    // The stop event makes the view finish the charge.
    if (Actions::chargeAt(area, creature, tx, ty, false)) {
        sendStopEvent(Singletons::getMoveAnimation());
    }
    return false;
}

// The boss's special attack. One D6 picks the outcome: 1 drops a boulder on the target, 2 and 3
// set up a spawner near the hero, 4 and 5 call a lasher beside the hero, and 6 heals the boss.
bool AI::crushTarget(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     int dx, int dy) {
    const auto hero = Singletons::player;
    if (!area || !creature || !hero) {
        return false;
    }
    const int x = creature->getX();
    const int y = creature->getY();
    const auto target = area->getCreature(x + dx, y + dy);
    // An empty cell or an offset of 0, 0 ends the attack before any energy is spent.
    if (!target || target == creature) {
        return false;
    }
    const int tx = target->getX();
    const int ty = target->getY();
    // Paid before the roll, so it is gone even if no cell is found for a spawner or lasher.
    creature->adjustEnergy(-1);
    int roll = Dice::roll(std::string("D6"));
    // The boulder needs its victim below the boss, within the span it can reach.
    if (roll == 1 && !(std::abs(dx) <= 4 && std::abs(dy) >= 6 && std::abs(dy) <= 16)) {
        // Out of reach, the boulder becomes a heal: with dx 3 and dy 5, a 1 counts as a 6.
        roll = 6;
    }
    auto view = Singletons::gameAnimation;
    // Without a view the effects are skipped, but the attack itself goes ahead.
    auto effect = [&view](int spell, int cx, int cy) {
        if (view) {
            view->showSpellEffect(spell, cx, cy, false);
        }
    };
    switch (roll) {
    case 1:
        Boulder::dropBoulder(area, tx, ty);
        effect(kBoulderEffect, x, y - 1);
        effect(kBoulderEffect, tx, ty);
        break;
    case 2:
    case 3:
        // The cell is sought around the hero, even when the target is someone else.
        if (auto cell = area->getRandomLocationWithin(hero->getX(), hero->getY(), 2)) {
            effect(kSpawnerEffect, x, y - 1);
            effect(kSpawnerEffect, cell->x, cell->y);
            area->removeAllDeadCreatures(cell->x, cell->y, true);
            area->addTile(std::make_shared<Spawner>(), cell->x, cell->y);
        }
        break;
    case 4:
    case 5:
        if (auto cell = area->getRandomAdjacentLocation(hero->getX(), hero->getY())) {
            effect(kLasherEffect, x, y - 1);
            effect(kLasherEffect, cell->x, cell->y);
            Actions::spawnLasher(area, nullptr, cell->x, cell->y);
        }
        break;
    default: {
        const int h = creature->getHealth();
        const int m = creature->getMaxHealth();
        int n = 1;
        // Each fifth of health lost adds a die and a mark. With a maximum of 50 the limits are 40,
        // 30, 20 and 10, so at 25 health two of them apply and the boss heals 3D3; at full health
        // it is 1D3.
        const struct {
            bool below;
            int cx;
            int cy;
        } marks[] = {{h < (4 * m) / 5, x - 1, y - 1},
                     {h < (3 * m) / 5, x + 1, y - 1},
                     {h < (2 * m) / 5, x - 1, y + 1},
                     {h < m / 5, x + 1, y + 1}};
        for (const auto& mark : marks) {
            if (mark.below) {
                ++n;
                effect(kHealEffect, mark.cx, mark.cy);
            }
        }
        creature->adjustHealth(Dice::roll(std::to_string(n) + "D3"), std::nullopt);
        effect(kHealEffect, x, y);
        break;
    }
    }
    return false;
}

} // namespace quarn
