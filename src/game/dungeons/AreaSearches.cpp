// What stands or lies near a seeker: the nearest creature, corpse, friend, enemy, item, weapon,
// food or mushroom, and the creatures around a cell.

#include "dungeons/Area.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Shroom.h"
#include "dungeons/Tile.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "util/Random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quarn {

namespace {

// Finds who or what is near a seeker or a cell, in two ways. The nearest searches choose a list
// and a test for its entries and leave the scan to nearestOf; their short forms fill in MAX_RADIUS
// and an unlit search. They return null when there is no one to search from or nothing fits. The
// search around a cell works apart from them: getCreaturesWithin lays the living creatures on a
// grid of the square, lets the boss cover its cells, and gathers the visible ones in row order.
constexpr int INVISIBLE_ENEMY_RADIUS = 6;

// The list scanned in order from its first entry: a nearer candidate wins, one at the best
// distance so far (the radius to begin with) wins a draw below 0.5.
template <typename Thing, typename Qualifies>
std::shared_ptr<Thing> nearestOf(const Area& area, const std::vector<std::shared_ptr<Thing>>& list,
                                 int x, int y, int radius, bool lit, Qualifies qualifies) {
    std::shared_ptr<Thing> best;
    // The radius is a circle: with radius 5, a candidate 4 across and 4 down passes the box test
    // below but lies 5.66 away and loses. One at 3 and 4 is exactly 5 away, which equals the
    // starting value, so it is taken on the draw alone.
    double bestDistance = radius;
    for (const auto& candidate : list) {
        if (!candidate || !qualifies(*candidate)) {
            continue;
        }
        const int cx = candidate->getX();
        const int cy = candidate->getY();
        // Light is asked about the candidate's cell, not the seeker's.
        if (lit && !area.isLit(cx, cy)) {
            continue;
        }
        const std::int64_t dx = std::llabs(std::int64_t(cx) - x);
        const std::int64_t dy = std::llabs(std::int64_t(cy) - y);
        // Too far along one axis is already too far. The test also bounds both squares below, so
        // their sum fits 64 bits, and a negative radius turns everyone away.
        if (dx > radius || dy > radius) {
            continue;
        }
        const double distance = std::sqrt(double(dx * dx + dy * dy));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        } else if (distance == bestDistance && Random::uniform() < 0.5) {
            // Each later tie replaces the holder on a new draw. With even draws, of three at one
            // distance inside the radius the last wins with 1/2 and the first two with 1/4 each.
            best = candidate;
        }
    }
    return best;
}

// Held by the seeker's own magic: a charm or an enslavement whose source is the seeker.
bool heldBy(const Creature& candidate, const Creature& seeker) {
    // This gates both kinds: an enslaving effect counts only while isCharmed is true as well.
    if (!candidate.isCharmed()) {
        return false;
    }
    const auto& effects = candidate.getEffects();
    if (!effects) {
        return false;
    }
    const auto fromSeeker = [&](int kind) {
        const auto effect = effects->findEffect(kind);
        // An effect without a source matches nobody, because an empty optional never equals one
        // that holds a value.
        return effect && effect->getSource() == std::optional<std::string>(seeker.getID());
    };
    return fromSeeker(Effects::CHARMED) || fromSeeker(Effects::ENSLAVE_DAEMON);
}

} // namespace

// ---- creatures

Area::CreaturePtr Area::getNearestCreature(const CreaturePtr& seeker) const {
    return getNearestCreature(seeker, MAX_RADIUS, false);
}
Area::CreaturePtr Area::getNearestCreature(const CreaturePtr& seeker, int radius) const {
    return getNearestCreature(seeker, radius, false);
}
Area::CreaturePtr Area::getNearestCreature(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    // A seeker in the list would be at distance 0 from itself and win, so it is ruled out by
    // address.
    return nearestOf(
        *this, creatures, seeker->getX(), seeker->getY(), radius, lit,
        [&](const Creature& c) { return &c != seeker.get() && !c.isDead() && !c.isInvisible(); });
}

Area::CreaturePtr Area::getNearestDeadCreature(const CreaturePtr& seeker) const {
    return getNearestDeadCreature(seeker, MAX_RADIUS, false);
}
Area::CreaturePtr Area::getNearestDeadCreature(const CreaturePtr& seeker, int radius) const {
    return getNearestDeadCreature(seeker, radius, false);
}
Area::CreaturePtr Area::getNearestDeadCreature(const CreaturePtr& seeker, int radius,
                                               bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    // The dead are tested for invisibility like the living, so a corpse that still counts as
    // invisible is not found.
    return nearestOf(
        *this, creatures, seeker->getX(), seeker->getY(), radius, lit,
        [&](const Creature& c) { return &c != seeker.get() && c.isDead() && !c.isInvisible(); });
}

Area::CreaturePtr Area::getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite) const {
    return getNearestCreatureOfGender(seeker, opposite, MAX_RADIUS, false);
}
Area::CreaturePtr Area::getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite,
                                                   int radius) const {
    return getNearestCreatureOfGender(seeker, opposite, radius, false);
}
Area::CreaturePtr Area::getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite,
                                                   int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    const bool female = seeker->isFemale();
    return nearestOf(*this, creatures, seeker->getX(), seeker->getY(), radius, lit,
                     [&](const Creature& c) {
                         // The comparison says whether the two differ, and opposite says which
                         // answer is wanted: for a female seeker with opposite true, a male gives
                         // true == true and passes; with opposite false he gives true == false and
                         // fails.
                         return &c != seeker.get() && !c.isDead() && !c.isInvisible() &&
                                (c.isFemale() != female) == opposite;
                     });
}

Area::CreaturePtr Area::getNearestFriend(const CreaturePtr& seeker) const {
    return getNearestFriend(seeker, MAX_RADIUS, false);
}
Area::CreaturePtr Area::getNearestFriend(const CreaturePtr& seeker, int radius) const {
    return getNearestFriend(seeker, radius, false);
}
Area::CreaturePtr Area::getNearestFriend(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    return nearestOf(
        *this, creatures, seeker->getX(), seeker->getY(), radius, lit,
        [&](const Creature& c) { return c.isFriend(seeker) && !c.isDead() && !c.isInvisible(); });
}

Area::CreaturePtr Area::getNearestEnemy(const CreaturePtr& seeker) const {
    return getNearestEnemy(seeker, MAX_RADIUS, false);
}
Area::CreaturePtr Area::getNearestEnemy(const CreaturePtr& seeker, int radius) const {
    return getNearestEnemy(seeker, radius, false);
}
Area::CreaturePtr Area::getNearestEnemy(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    return nearestOf(
        *this, creatures, seeker->getX(), seeker->getY(), radius, lit, [&](const Creature& c) {
            // A creature under the seeker's own charm is no target even if isEnemy still says so;
            // one charmed by another is. The effect lookup comes last, so it runs only for
            // candidates that pass the rest.
            return c.isEnemy(seeker) && !c.isDead() && !c.isInvisible() && !heldBy(c, *seeker);
        });
}

Area::CreaturePtr Area::getNearestInvisibleEnemy(const CreaturePtr& seeker) const {
    if (!seeker) {
        return nullptr;
    }
    // The counterpart of getNearestEnemy: the invisibility test is reversed, so no creature fits
    // both at once. The search is fixed to 6 cells and to lit cells, and heldBy is not asked.
    return nearestOf(
        *this, creatures, seeker->getX(), seeker->getY(), INVISIBLE_ENEMY_RADIUS, true,
        [&](const Creature& c) { return c.isEnemy(seeker) && !c.isDead() && c.isInvisible(); });
}

Area::CreaturePtr Area::getNearestPlayerTarget(int radius) const {
    const std::shared_ptr<Creature> hero = Singletons::player;
    if (!hero) {
        return nullptr;
    }
    return nearestOf(
        *this, creatures, hero->getX(), hero->getY(), radius, true, [&](const Creature& c) {
            return &c != hero.get() && !c.isDead() && !c.isInvisible() && c.isHostileTowards(hero);
        });
}

// ---- items and features

Area::ItemPtr Area::getNearestItem(const CreaturePtr& seeker) const {
    return getNearestItem(seeker, MAX_RADIUS, false);
}
Area::ItemPtr Area::getNearestItem(const CreaturePtr& seeker, int radius) const {
    return getNearestItem(seeker, radius, false);
}
Area::ItemPtr Area::getNearestItem(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    return nearestOf(*this, items, seeker->getX(), seeker->getY(), radius, lit,
                     [](const Item&) { return true; });
}

Area::ItemPtr Area::getNearestMeleeWeapon(const CreaturePtr& seeker) const {
    return getNearestMeleeWeapon(seeker, MAX_RADIUS, false);
}
Area::ItemPtr Area::getNearestMeleeWeapon(const CreaturePtr& seeker, int radius) const {
    return getNearestMeleeWeapon(seeker, radius, false);
}
Area::ItemPtr Area::getNearestMeleeWeapon(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    return nearestOf(*this, items, seeker->getX(), seeker->getY(), radius, lit,
                     [](const Item& item) {
                         // The cast gives null for anything but a Weapon, which is why it is
                         // tested before isMelee.
                         const auto* weapon = dynamic_cast<const Weapon*>(&item);
                         return weapon && weapon->isMelee();
                     });
}

Area::ItemPtr Area::getNearestFoodItem(const CreaturePtr& seeker) const {
    return getNearestFoodItem(seeker, MAX_RADIUS, false);
}
Area::ItemPtr Area::getNearestFoodItem(const CreaturePtr& seeker, int radius) const {
    return getNearestFoodItem(seeker, radius, false);
}
Area::ItemPtr Area::getNearestFoodItem(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    return nearestOf(*this, items, seeker->getX(), seeker->getY(), radius, lit,
                     [](const Item& item) { return dynamic_cast<const Food*>(&item) != nullptr; });
}

Area::TilePtr Area::getNearestMushroom(const CreaturePtr& seeker) const {
    return getNearestMushroom(seeker, MAX_RADIUS, false);
}
Area::TilePtr Area::getNearestMushroom(const CreaturePtr& seeker, int radius) const {
    return getNearestMushroom(seeker, radius, false);
}
Area::TilePtr Area::getNearestMushroom(const CreaturePtr& seeker, int radius, bool lit) const {
    if (!seeker) {
        return nullptr;
    }
    // Mushrooms are tiles, so this scans the tiles list, not items.
    return nearestOf(
        *this, tiles, seeker->getX(), seeker->getY(), radius, lit,
        [](const Tile& tile) { return dynamic_cast<const Shroom*>(&tile) != nullptr; });
}

// ---- the creatures around a cell

std::optional<std::vector<Area::CreaturePtr>> Area::getAdjacentCreatures(int x, int y,
                                                                         bool centre) const {
    return getCreaturesWithin(x, y, 1, centre);
}

// An answer that exists is never empty: a radius below 1, a square wholly outside the level and a
// square with nobody visible all give nullopt.
std::optional<std::vector<Area::CreaturePtr>> Area::getCreaturesWithin(int x, int y, int radius,
                                                                       bool centre) const {
    if (radius < 1) {
        return std::nullopt;
    }
    std::vector<CreaturePtr> found;
    // Cells outside the level hold no one, so only the part inside is walked.
    const Span rows = spanWithin(y, radius, totalHeight);
    const Span columns = spanWithin(x, radius, totalWidth);
    if (rows.first > rows.last || columns.first > columns.last) {
        return std::nullopt;
    }
    // Who stands on each cell of the square, as getCreature answers it (the boss over the cells
    // it covers, else the last living creature listed there), from one walk of the list: asking
    // cell by cell made a wide look around cost its area times the crowd.
    const int squareWidth = columns.last - columns.first + 1;
    const int squareHeight = rows.last - rows.first + 1;
    // Points at the entries of creatures rather than copying them, so the list must not change
    // until the walk is over.
    std::vector<const CreaturePtr*> there(std::size_t(squareWidth) * std::size_t(squareHeight),
                                          nullptr);
    // Row by row, and by reference so that it can be assigned. With columns from 4, rows from 8
    // and a width of 5, cell (6, 9) is at 1 * 5 + 2 = 7. Nothing is checked here, so callers must
    // stay inside the two spans.
    auto slot = [&](int cx, int cy) -> const CreaturePtr*& {
        return there[std::size_t(cy - rows.first) * std::size_t(squareWidth) +
                     std::size_t(cx - columns.first)];
    };
    for (const CreaturePtr& c : creatures) {
        if (c && !c->isDead() && c->getX() >= columns.first && c->getX() <= columns.last &&
            c->getY() >= rows.first && c->getY() <= rows.last) {
            // A later entry on the same cell overwrites an earlier one. An invisible creature
            // takes the slot as well, and a visible one listed before it on that cell is then not
            // reported.
            slot(c->getX(), c->getY()) = &c;
        }
    }
    // The grid walk keeps the address of a CreaturePtr, so the living boss needs a variable that
    // lasts through both loops.
    const CreaturePtr coveringBoss = boss && !boss->isDead() ? boss : nullptr;
    for (int cy = rows.first; cy <= rows.last; ++cy) {
        for (int cx = columns.first; cx <= columns.last; ++cx) {
            // Leaves out a cell, not a creature: a boss over the centre is still found through the
            // other cells it covers.
            if (!centre && cx == x && cy == y) {
                continue;
            }
            const CreaturePtr* standing = slot(cx, cy);
            if (coveringBoss && boss->isLocatedOver(cx, cy)) {
                standing = &coveringBoss;
            }
            if (standing && *standing && !(*standing)->isInvisible()) {
                // Added once for each cell, so a visible boss over four cells of the square
                // appears four times.
                found.push_back(*standing);
            }
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    return found;
}

} // namespace quarn
