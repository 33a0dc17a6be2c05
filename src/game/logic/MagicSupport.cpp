/*
 * Holds the steps that several scroll and wand effects share: walking the creatures of an area,
 * asking the view for an effect, rolling a duration, and the common parts of a zap. The three
 * walks are nested, each handing a narrower filter to the wider one. Effects on screen are skipped
 * while there is no game animation. The zap helpers neither lock the scene nor test area, caster
 * or wand for null, so their callers do both first.
 */
#include "logic/MagicSupport.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Wands.h"
#include "logic/ActionsRules.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

#include <string>

namespace quarn::magic {

void forEachCreature(const Area& area, const CreatureVisit& visit) {
    for (int i = 0; i < area.getCreatureCount(); ++i) {
        if (const auto creature = area.getCreature(i)) {
            visit(creature);
        }
    }
}

void forEachLivingCreature(const Area& area, const std::shared_ptr<Creature>& except,
                           const CreatureVisit& visit) {
    forEachCreature(area, [&](const std::shared_ptr<Creature>& creature) {
        // Tested just before the visit, so a creature that an earlier visit has killed is passed
        // over.
        if (creature != except && !creature->isDead()) {
            visit(creature);
        }
    });
}

void forEachLivingCreatureSeenFrom(const Area& area, int x, int y,
                                   const std::shared_ptr<Creature>& except,
                                   const CreatureVisit& visit) {
    forEachLivingCreature(area, except, [&](const std::shared_ptr<Creature>& creature) {
        if (area.lineOfSight(x, y, creature->getX(), creature->getY(), 1)) {
            visit(creature);
        }
    });
}

void showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showScrollEffect(scroll, x, y);
    }
}

int masteryAtLeastOne(const Scroll& scroll) {
    // A mastery of 0 or -2 gives 1; a mastery of 3 stays 3.
    return scroll.getMastery() > 0 ? scroll.getMastery() : 1;
}

int scrollDuration(const Scroll& scroll) {
    // Mastery 2 rolls 2D6, and a 7 becomes 70 turns.
    return Dice::roll(std::to_string(masteryAtLeastOne(scroll)) + "D6") * 10;
}

void showWandEffect(int effect, int x, int y) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showWandEffect(effect, x, y);
    }
}

void printZapHits(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                  const std::shared_ptr<Wand>& wand, int x, int y) {
    if (const auto target = area->getCreature(x, y)) {
        Magic::printWandHits(caster, target, wand);
    } else {
        Magic::printWandHits(area, caster, wand, x, y);
    }
}

void recordZapDeath(const std::shared_ptr<Creature>& caster,
                    const std::shared_ptr<Creature>& victim, const Wand& wand,
                    const char* damageWord) {
    // Health is read here, so the call must come after the damage has been dealt.
    if (actions::isHero(victim) && victim->getHealth() <= 0) {
        Singletons::player->setCauseOfDeath(Magic::getDamageSpellCauseOfDeath(
            caster, victim, damageWord, actions::text(Wands::getLowerCaseName(wand.getEffect()))));
    }
}

void spreadCloud(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                 const std::shared_ptr<Wand>& wand, int x, int y, int effect,
                 const CellVisit& visit) {
    printZapHits(area, caster, wand, x, y);
    // Rolled once, so the whole cloud shares one radius.
    const int radius = Dice::roll(std::string("D3"));
    for (const auto& [cx, cy] : area->getLocationsWithinRadius(x, y, radius)) {
        if (visit(cx, cy)) {
            showWandEffect(effect, cx, cy);
        }
    }
}

} // namespace quarn::magic
