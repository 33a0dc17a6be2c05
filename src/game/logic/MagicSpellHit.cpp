// The landing of a spell and the lines that tell where it hit.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "knowledge/Spells.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

namespace quarn {

using actions::text;

namespace {

std::string spellName(int spell) {
    return text(Spells::getUpperCaseName(spell));
}

} // namespace

void Magic::handleSpellHit(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster, int spell, int result,
                           int powerLevel, int x, int y, bool showEffect) {
    if (!area || !caster || powerLevel < 0) {
        return;
    }
    if (showEffect && Singletons::gameAnimation) {
        const bool enlarged = caster->isAffectedBy(Effects::ENLARGE_ORB);
        Singletons::gameAnimation->showSpellEffect(spell, x, y, enlarged);
    }
    switch (spell) {
    case Spells::BESTOW_CURSE:
        handleBestowCurse(area, caster, powerLevel, result, x, y);
        break;
    default:
        Debugger::println("Magic.handleSpellHit is trying to handle " + std::to_string(spell) +
                              " even when it shouldn't!",
                          Debugger::ERROR);
        break;
    }
}

void Magic::printSpellHits(const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Creature>& target, int spell, int result) {
    if (!actions::isHero(caster) || !target || target == caster) {
        return;
    }
    if (Dice::isFailure(result)) {
        actions::say(spellName(spell) + " misses its target and hits " +
                     text(target->getPrefixedName(false)) + " instead.");
    } else {
        actions::say(spellName(spell) + " hits " + text(target->getTheName(false)) + ".");
    }
}

void Magic::printSpellHits(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster, int spell, int result, int x,
                           int y) {
    if (!area || !actions::isHero(caster)) {
        return;
    }
    if (Dice::isFailure(result)) {
        actions::say(spellName(spell) + " misses its target and hits " +
                     actions::cellHitText(*area, x, y) + " instead.");
    } else {
        actions::say(spellName(spell) + " hits " + actions::cellTheHitText(*area, x, y) + ".");
    }
}

void Magic::printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Creature>& target, int spell) {
    if (actions::isHero(caster) && target) {
        actions::say(spellName(spell) + " has no effect on " + text(target->getTheName(false)) +
                     ".");
    }
}

void Magic::printSpellHasNoEffect(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int spell, int x,
                                  int y) {
    if (area && actions::isHero(caster)) {
        actions::say(spellName(spell) + " has no effect on " +
                     actions::cellTheHitText(*area, x, y) + ".");
    }
}

} // namespace quarn
