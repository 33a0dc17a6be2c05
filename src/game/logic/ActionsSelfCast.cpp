// A known spell cast on the caster itself: no flight, the spell lands on the caster's cell.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

#include <string>

namespace quarn {

using actions::text;

bool Actions::selfCast(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                       int spell, bool print) {
    if (!area || !caster || spell <= 0) {
        return false;
    }
    const int modifier = getSpellHitModifier(caster, spell);
    const int result = Magic::spellToHitCheck(caster, modifier, 0, spell);
    const int powerLevel = modifier < 0 ? 0 : modifier;
    const std::string name = text(Spells::getLowerCaseName(spell));
    if (!Spells::canBeCastOnMapTilesOnly(spell) && !Spells::canBeCastOnAnyTarget(spell)) {
        // The price stays paid.
        if (caster->isHero()) {
            actions::say("You can't cast " + name + " on yourself.");
            SoundDefines::playCantUseSound();
        }
        return false;
    }
    if (result == Dice::CRITICAL_FAILURE) {
        Magic::handleMiscast(caster);
        revealHiddenCreature(caster);
        return false;
    }
    if (caster->isHero()) {
        actions::say("You cast " + name + " on yourself.");
    } else if (print) {
        const std::string self = text(Singletons::getPronounString(4, false, caster));
        const bool known = Singletons::player && Singletons::player->isSpellKnown(spell);
        actions::say(text(caster->getName()) +
                     (known ? " casts " + name : std::string(" casts a spell")) + " on " + self +
                     ".");
    }
    Magic::handleSpellHit(area, caster, spell, result, powerLevel, caster->getX(), caster->getY(),
                          true);
    revealHiddenCreature(caster);
    return true;
}

} // namespace quarn
