#pragma once

#include <functional>
#include <memory>

namespace quarn {

class Area;
class Creature;
class Scroll;
class Wand;

// Small helpers the scroll and wand rules share.
namespace magic {

using CreatureVisit = std::function<void(const std::shared_ptr<Creature>&)>;
// Answers whether the cloud shows on the cell.
using CellVisit = std::function<bool(int x, int y)>;

// Visits every creature of the level, the dead included, in the level's order. The count is
// read anew at each step, so that a visit may add creatures or remove them.
void forEachCreature(const Area& area, const CreatureVisit& visit);
// The same for the living creatures but `except` (none: every living one).
void forEachLivingCreature(const Area& area, const std::shared_ptr<Creature>& except,
                           const CreatureVisit& visit);
// The same for the living creatures but `except` that the cell sees (tolerance 1).
void forEachLivingCreatureSeenFrom(const Area& area, int x, int y,
                                   const std::shared_ptr<Creature>& except,
                                   const CreatureVisit& visit);

// The scroll's effect on the cell, in the view.
void showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y);
// The mastery, raised to 1 where the effect needs some strength.
int masteryAtLeastOne(const Scroll& scroll);
// (m1)D6 x 10 turns.
int scrollDuration(const Scroll& scroll);

// The wand's effect on the cell, in the view.
void showWandEffect(int effect, int x, int y);
// The zap's hit line: on the creature of the landing cell, else on the place.
void printZapHits(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                  const std::shared_ptr<Wand>& wand, int x, int y);
// The hero has fallen to the damage of a zap: the cause of death names the kind of the wand in
// hand, so that a Wand of Wonders is named whatever it drew.
void recordZapDeath(const std::shared_ptr<Creature>& caster,
                    const std::shared_ptr<Creature>& victim, const Wand& wand,
                    const char* damageWord);
// A wand's cloud: the hit line, a radius of D3 around the landing cell, then each cell within
// it; the cloud of the effect shows on every cell the visit answers true for.
void spreadCloud(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                 const std::shared_ptr<Wand>& wand, int x, int y, int effect,
                 const CellVisit& visit);

} // namespace magic
} // namespace quarn
