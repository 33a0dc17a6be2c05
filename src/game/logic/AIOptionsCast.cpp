/*
 * Carries out the distant options of a creature: attack, healing and buff spells, shots, throws,
 * wands and scrolls. Each AI method turns an offset from the actor into an aimed cell, picks a
 * spell or talent where one is needed, and hands a small rule to launch, which runs the matching
 * Actions call and then starts the flight animation or lands it at once. The result is true only
 * when a drawn flight was started; an unseen launch, a refused one and a rest taken in place of a
 * spell give false.
 */
#include "animations/GameAnimation.h"
#include "animations/ShootAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/Animation.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Actions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quarn {

namespace {

// How far a summoned image or daemon may land from the middle of the way to the foe, and a
// shifted caster from the foe.
constexpr int kPlacementLimit = 3;
constexpr int kShiftRadius = 6;
// From this far on a steady hand beats a careful aim.
constexpr int kSteadyShotDistance = 6;

enum class Flight { Cast, Shoot, Throw };

// Whether the hero would watch a launch from the actor's cell at the aimed cell.
bool launchShown(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor, int ax,
                 int ay) {
    const auto& hero = Singletons::player;
    // A launch by the hero counts as unwatched here, like one with no hero around or with
    // animations skipped, so launch lands it at once.
    if (AI::skipAllAnimations || !hero || actor == hero) {
        return false;
    }
    // One visible end is enough: an arrow from an unseen archer at a cell in view is still drawn.
    return AI::canSee(area, hero, actor->getX(), actor->getY()) || AI::canSee(area, hero, ax, ay);
}

void startFlight(GameAnimation& view, Flight flight) {
    switch (flight) {
    case Flight::Cast:
        view.startCastAnimation();
        break;
    case Flight::Shoot:
        view.startShootAnimation();
        break;
    case Flight::Throw:
        view.startThrowAnimation();
        break;
    }
}

// An unseen launch lands without being drawn: every arrow of a multi shot gets its own stop
// event, the first one always, so that none stays in the air.
void landUnseen(Flight flight) {
    switch (flight) {
    case Flight::Cast:
        AI::sendStopEvent(Singletons::getCastAnimation());
        break;
    case Flight::Throw:
        AI::sendStopEvent(Singletons::getThrowAnimation());
        break;
    case Flight::Shoot: {
        auto view = Singletons::gameAnimation;
        for (int i = 0; view && i < GameAnimation::SHOOT_ANIMATIONS; ++i) {
            auto record = view->getShootAnimation(i);
            auto shot = std::dynamic_pointer_cast<ShootAnimation>(record);
            // Slot 0 gets its event even without a source. The later slots count only when their
            // shot has one, which marks them as in use.
            if (i == 0 || (shot && shot->getSource())) {
                AI::sendStopEvent(record);
            }
        }
        break;
    }
    }
}

// Carries out a launch through `rule(print)`: drawn when watched, otherwise landed at once.
template <class Rule>
bool launch(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor, int ax,
            int ay, Flight flight, Rule rule) {
    // Read before the rule runs, so the repaint below covers the cell the actor launched from even
    // if the rule moves it.
    const int x = actor->getX();
    const int y = actor->getY();
    auto view = Singletons::gameAnimation;
    if (view && launchShown(area, actor, ax, ay)) {
        // The rule comes before the animation, because a refused action must start no flight.
        if (!rule(true)) {
            return false;
        }
        view->setRepaint(AreaAnimation::CellRect{x, y - 1, 1, 2});
        startFlight(*view, flight);
        return true;
    }
    // The stop event goes out only after the rule succeeded, since a refused action leaves nothing
    // to land. The result stays false either way, as no flight is left running.
    if (rule(false)) {
        landUnseen(flight);
    }
    return false;
}

// Gives false like an unseen launch, so that the spell methods can return it directly.
bool restInstead(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    Actions::rest(area, creature);
    return false;
}

bool castSpell(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster, int ax,
               int ay, int spell) {
    // The lambda may hold its arguments by reference, because launch calls it before returning and
    // keeps no copy.
    return launch(area, caster, ax, ay, Flight::Cast, [&](bool print) {
        return Actions::castSpellAt(area, caster, ax, ay, spell, print);
    });
}

// Where a placing spell lands; the aimed cell itself for every other spell, none when a placing
// spell finds no room.
std::optional<Location> spellLanding(const Area& area, int spell, int x, int y, int dx, int dy) {
    switch (spell) {
    case Spells::MIRROR_IMAGE:
        // Integer division drops the fraction towards zero, so the middle leans to the caster:
        // from (10, 10) with dx 5 and dy -3 the point passed on is (12, 9).
        return area.getMirrorImageLocation(x + dx / 2, y + dy / 2, kPlacementLimit);
    case Spells::PLANE_SHIFT:
        // The foe's full offset is used here, not half of it, and the caster's own cell is passed
        // along as well.
        return area.getPlaneShiftLocation(x, y, x + dx, y + dy, kShiftRadius);
    case Spells::SUMMON_DAEMON:
        return area.getSummonDaemonLocation(x + dx / 2, y + dy / 2, kPlacementLimit);
    default:
        return Location{x + dx, y + dy};
    }
}

// Returns the friends and writes the enemies through the last parameter, which is reset first, so
// its old value does not matter. A creature that is neither adds to neither count, and a null list
// gives zero for both.
int countFriendsAndEnemies(const Area& area, const std::shared_ptr<Creature>& shooter, int x, int y,
                           int& enemies) {
    int friends = 0;
    enemies = 0;
    if (auto around = area.getAdjacentCreatures(x, y)) {
        for (const auto& other : *around) {
            if (!other) {
                continue;
            }
            friends += other->isFriend(shooter) ? 1 : 0;
            enemies += other->isEnemy(shooter) ? 1 : 0;
        }
    }
    return friends;
}

// The shot talent that suits the aim (dx, dy) away; 0 for a plain shot.
int shotTalent(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter, int dx,
               int dy) {
    if (!area || !shooter || shooter->getEnergy() <= 0) {
        return 0;
    }
    // Later checks overrule earlier ones, so a multi shot that qualifies replaces whichever single
    // shot was chosen before it.
    int talent = 0;
    if (shooter->isTalentKnown(Talents::AIMED_SHOT)) {
        talent = Talents::AIMED_SHOT;
    }
    // Distance is the larger of the two offsets. A shooter who knows both talents aims at a foe
    // (5, 3) away, since 5 is below 6, and holds steady at (6, 2). One who knows only the steady
    // shot uses it at any distance.
    if (shooter->isTalentKnown(Talents::STEADY_SHOT) &&
        (talent == 0 || std::max(std::abs(dx), std::abs(dy)) >= kSteadyShotDistance)) {
        talent = Talents::STEADY_SHOT;
    }
    if (shooter->isTalentKnown(Talents::MULTI_SHOT)) {
        int enemies = 0;
        const int friends = countFriendsAndEnemies(*area, shooter, shooter->getX() + dx,
                                                   shooter->getY() + dy, enemies);
        // One friend around the aimed cell rules the multi shot out, however many enemies stand
        // there; with no enemy around it the earlier choice stays.
        if (friends == 0 && enemies > 0) {
            talent = Talents::MULTI_SHOT;
        }
    }
    return talent;
}

} // namespace

bool AI::castAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster, int dx,
                int dy, int excluded) {
    if (!area || !caster) {
        return false;
    }
    const int x = caster->getX();
    const int y = caster->getY();
    const auto target = area->getCreature(x + dx, y + dy);
    // Every placing spell that found no room stays out of the draw, so the redraw ends after
    // at most one try for each of them.
    for (;;) {
        // An empty aimed cell gives 0 just as a draw without result does, so both end in a rest.
        const int spell = target ? getRandomDamageSpell(caster, target, excluded) : 0;
        if (spell == 0) {
            return restInstead(area, caster);
        }
        const auto aim = spellLanding(*area, spell, x, y, dx, dy);
        if (!aim) {
            // Spells are combined as bits of one mask, so the caller's own exclusions stay in
            // force. The parameter is a copy, and the caller's value does not change.
            excluded |= spell;
            continue;
        }
        return castSpell(area, caster, aim->x, aim->y, spell);
    }
}

bool AI::healAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster, int dx,
                int dy) {
    if (!area || !caster) {
        return false;
    }
    const int ax = caster->getX() + dx;
    const int ay = caster->getY() + dy;
    const auto target = area->getCreature(ax, ay);
    // No landing cell is searched for a healing spell, so one draw is enough and the spell goes to
    // the aimed cell itself.
    const int spell = target ? getRandomHealSpell(caster, target) : 0;
    if (spell == 0) {
        return restInstead(area, caster);
    }
    return castSpell(area, caster, ax, ay, spell);
}

bool AI::buffAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster, int dx,
                int dy) {
    if (!area || !caster) {
        return false;
    }
    const int ax = caster->getX() + dx;
    const int ay = caster->getY() + dy;
    const auto target = area->getCreature(ax, ay);
    // Works as in healAt, with the draw made from the buff spells.
    const int spell = target ? getRandomBuffSpell(caster, target) : 0;
    if (spell == 0) {
        return restInstead(area, caster);
    }
    return castSpell(area, caster, ax, ay, spell);
}

bool AI::shootAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter,
                 int dx, int dy) {
    if (!area || !shooter) {
        return false;
    }
    const int talent = shotTalent(area, shooter, dx, dy);
    const int ax = shooter->getX() + dx;
    const int ay = shooter->getY() + dy;
    return launch(area, shooter, ax, ay, Flight::Shoot, [&](bool print) {
        return Actions::shootAt(area, shooter, ax, ay, talent, print);
    });
}

bool AI::throwAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& thrower,
                 int dx, int dy, const std::shared_ptr<Item>& item) {
    if (!area || !thrower || !item) {
        return false;
    }
    // The talent needs energy as well as knowledge; otherwise 0 is passed on, as for a plain shot.
    const int talent = thrower->getEnergy() > 0 && thrower->isTalentKnown(Talents::DEADLY_THROW)
                           ? Talents::DEADLY_THROW
                           : 0;
    const int ax = thrower->getX() + dx;
    const int ay = thrower->getY() + dy;
    return launch(area, thrower, ax, ay, Flight::Throw, [&](bool print) {
        return Actions::throwAt(area, thrower, ax, ay, item, talent, print);
    });
}

bool AI::zapWandAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& zapper,
                   int dx, int dy, const std::shared_ptr<Wand>& wand) {
    if (!area || !zapper || !wand) {
        return false;
    }
    const int ax = zapper->getX() + dx;
    const int ay = zapper->getY() + dy;
    // A wand shares the cast flight with the spells, so an unseen zap is landed through the cast
    // animation.
    return launch(area, zapper, ax, ay, Flight::Cast, [&](bool print) {
        return Actions::zapWandAt(area, zapper, wand, ax, ay, print);
    });
}

bool AI::castScrollAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& reader,
                      int dx, int dy, const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return false;
    }
    const int x = reader->getX();
    const int y = reader->getY();
    Location aim{x + dx, y + dy};
    std::optional<Location> placed;
    if (scroll->getEffect() == Scrolls::TELEPORT) {
        placed = area->getPlaneShiftLocation(x, y, x + dx, y + dy, kShiftRadius);
    } else if (scroll->getEffect() == Scrolls::SUMMONING) {
        placed = area->getSummonDaemonLocation(x + dx / 2, y + dy / 2, kPlacementLimit);
    }
    // When the search finds no room, aim keeps the aimed cell and the scroll is read all the same,
    // whereas castAt drops such a spell and draws another.
    if (placed) {
        aim = *placed;
    }
    return launch(area, reader, aim.x, aim.y, Flight::Cast, [&](bool print) {
        return Actions::castScrollAt(area, reader, scroll, aim.x, aim.y, print);
    });
}

} // namespace quarn
