// Magic that needs no flight: a known spell cast on the caster itself or on an item it carries,
// a scroll read on its reader and an amulet's spell cast on its wearer. Every refusal comes
// before the price, so that a refused cast costs nothing; once paid for, the turn is used, a
// miscast included, and the creatures act.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "knowledge/Amulets.h"
#include "knowledge/KnowledgeTable.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

#include <string>

namespace quarn {

using actions::text;

namespace {

// Only the hero gets the line and the sound; another creature's refusal passes unnoticed. The
// caster must not be null, which the callers have tested.
void refuse(const std::shared_ptr<Creature>& caster, const std::string& line) {
    if (caster->isHero()) {
        actions::say(line);
        SoundDefines::playCantUseSound();
    }
}

std::string reflexive(const std::shared_ptr<Creature>& caster) {
    return text(Singletons::getPronounString(4, false, caster));
}

bool heroKnowsSpell(int spell) {
    // Without a player nothing counts as known, so the spells of others stay unnamed in the log.
    return Singletons::player && Singletons::player->isSpellKnown(spell);
}

// The caster's line for a spell landing on `what` ("yourself" for the hero's own cell).
void announceSpell(const std::shared_ptr<Creature>& caster, int spell, const std::string& forHero,
                   const std::string& forOthers, bool print) {
    // The hero's line is always written, and `print` silences other creatures only. Their spell is
    // named only if the hero knows it; otherwise the log says just "casts a spell".
    const std::string name = text(Spells::getLowerCaseName(spell));
    if (caster->isHero()) {
        actions::say("You cast " + name + " on " + forHero + ".");
    } else if (print) {
        actions::say(text(caster->getName()) +
                     (heroKnowsSpell(spell) ? " casts " + name : std::string(" casts a spell")) +
                     " on " + forOthers + ".");
    }
}

} // namespace

// The order is guard, permission, roll, message, effect. False means the cast never began, true
// that the roll was made, whatever came of it.
bool Actions::selfCast(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                       int spell, bool print) {
    if (!area || !caster || spell <= 0) {
        return false;
    }
    // A spell is turned away only if it passes neither test; one that is meant for map tiles works
    // here because the caster's own cell is the target.
    if (!Spells::canBeCastOnMapTilesOnly(spell) && !Spells::canBeCastOnAnyTarget(spell)) {
        refuse(caster, "You can't cast " + text(Spells::getLowerCaseName(spell)) + " on yourself.");
        return false;
    }
    const int modifier = getSpellHitModifier(caster, spell);
    const int result = Magic::spellToHitCheck(caster, modifier, 0, spell);
    // The roll gets the modifier as it is, but the power never drops below 0: a modifier of -2
    // rolls with -2 and lands with power 0, while 3 gives 3 for both.
    const int powerLevel = modifier < 0 ? 0 : modifier;
    // Only a critical failure ends the cast here. An ordinary failure goes on to the hit handler,
    // which receives the result.
    if (result == Dice::CRITICAL_FAILURE) {
        Magic::handleMiscast(caster);
        revealHiddenCreature(caster);
        return true;
    }
    // Announced after the roll, so a miscast is never reported as a spell cast.
    announceSpell(caster, spell, "yourself", reflexive(caster), print);
    Magic::handleSpellHit(area, caster, spell, result, powerLevel, caster->getX(), caster->getY(),
                          true);
    revealHiddenCreature(caster);
    return true;
}

// Follows the same steps as selfCast, but the magic lands on an item, so neither area nor cell is
// needed.
bool Actions::selfCastOnItem(const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Item>& item, int spell) {
    if (!caster || !item || spell <= 0) {
        return false;
    }
    const std::string itemName = text(item->getPrefixedName(false));
    // Narrower than selfCast: a spell that qualifies only for map tiles is refused, since an item
    // is no tile.
    if (!Spells::canBeCastOnAnyTarget(spell)) {
        refuse(caster,
               "You can't cast " + text(Spells::getLowerCaseName(spell)) + " on " + itemName + ".");
        return false;
    }
    const int modifier = getSpellHitModifier(caster, spell);
    const int result = Magic::spellToHitCheck(caster, modifier, 0, spell);
    const int powerLevel = modifier < 0 ? 0 : modifier;
    if (result == Dice::CRITICAL_FAILURE) {
        Magic::handleMiscast(caster);
        revealHiddenCreature(caster);
        return true;
    }
    // The item's name serves for the hero and for others alike. With `print` fixed to true,
    // another creature's cast on an item is always logged.
    announceSpell(caster, spell, itemName, itemName, true);
    Magic::handleSpellHitOnItem(caster, item, spell, result, powerLevel);
    revealHiddenCreature(caster);
    return true;
}

bool Actions::selfCastScroll(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& reader,
                             const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return false;
    }
    const int effect = scroll->getEffect();
    // A scroll that must be cast on its reader skips the other two permission tests, and the
    // hero's message then only says that a spell begins instead of naming the target.
    const bool onReader = Scrolls::mustBeAutoSelfCast(effect);
    if (!onReader && !Scrolls::canBeCastOnMapTilesOnly(effect) &&
        !Scrolls::canBeCastOnAnyTarget(effect)) {
        refuse(reader, "You can't cast " + KnowledgeTable::toLowerForm(text(scroll->getName())) +
                           " on yourself.");
        return false;
    }
    if (reader->isHero()) {
        actions::say(onReader ? "You start to cast a spell from " +
                                    text(scroll->getPrefixedName(false)) + "."
                              : "You cast " + text(scroll->getTheName(false)) + " on yourself.");
    } else {
        // Unlike a spell or an amulet, a scroll read by another creature is named whether or not
        // the hero knows it.
        actions::say(text(reader->getName()) + " casts " + text(scroll->getPrefixedName(false)) +
                     " on " + reflexive(reader) + ".");
    }
    // No roll is made for a scroll, so there is no miscast branch.
    Magic::handleScrollHit(area, reader, scroll, reader->getX(), reader->getY());
    // The scroll is used up only after its magic has been handled and only on this path, so a
    // refused scroll stays in the pack. A reader without a pack has nothing to remove.
    if (const auto& pack = reader->getItemArray()) {
        pack->removeItem(scroll);
    }
    revealHiddenCreature(reader);
    return true;
}

bool Actions::selfCastAmulet(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& wearer,
                             const std::shared_ptr<Amulet>& amulet) {
    if (!area || !wearer || !amulet) {
        return false;
    }
    const int effect = amulet->getEffect();
    // An effect without a spell (a damaged save) is named by the amulet itself.
    const auto spellName = Amulets::getLowerCaseSpellName(effect);
    // The name is settled before the permission test because the refusal needs it too.
    const std::string name = text(spellName ? spellName : amulet->getPrefixedName(false));
    if (!Amulets::canBeCastOnMapTilesOnly(effect) && !Amulets::mustBeAutoSelfCast(effect) &&
        !Amulets::canBeCastOnAnyTarget(effect)) {
        refuse(wearer, "You can't cast " + name + " on yourself.");
        return false;
    }
    if (wearer->isHero()) {
        actions::say("You cast " + name + " on yourself.");
    } else {
        // Knowledge is looked up by the amulet's effect, not by the single item, so knowing one
        // amulet names the spell of every other with that effect.
        const bool known = Singletons::player && Singletons::player->isAmuletKnown(effect);
        actions::say(text(wearer->getName()) +
                     (known ? " casts " + name : std::string(" casts a spell")) + " on " +
                     reflexive(wearer) + ".");
    }
    // The amulet is handled on the wearer's own cell, and nothing is taken from the pack here,
    // unlike with a scroll.
    Magic::handleAmuletHit(area, wearer, amulet, wearer->getX(), wearer->getY());
    revealHiddenCreature(wearer);
    return true;
}

} // namespace quarn
