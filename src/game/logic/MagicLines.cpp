// The combat-log lines of the magic effects. Each is written only when its condition holds,
// mostly when the caster is the hero, and never for a missing creature, item, tile or place.

#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Amulet.h"
#include "equipment/Item.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

#include <string>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::text;

namespace {

// Used where the spell's name opens a line; lowerSpellName serves the places where it stands
// inside one.
std::string spellName(int spell) {
    return text(Spells::getUpperCaseName(spell));
}

std::string lowerSpellName(int spell) {
    return text(Spells::getLowerCaseName(spell));
}

// An amulet is named in the log by the spell of its effect, not by its item name. Scrolls and
// wands go through capitalName and theName instead.
std::string amuletName(const Amulet& amulet) {
    return text(Amulets::getUpperCaseSpellName(amulet.getEffect()));
}

// The false argument is used for names inside a sentence. Names that open a line are fetched with
// true, as capitalName does.
std::string theName(const Creature& creature) {
    return text(creature.getTheName(false));
}

std::string theName(const Item& item) {
    return text(item.getTheName(false));
}

std::string capitalName(const Item& item) {
    return text(item.getTheName(true));
}

// The hero casts at somebody else.
bool heroAtOther(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Creature>& target) {
    // Compares pointers, so it is identity that counts, not equal names. A hero who hits themself
    // gets no line from the methods that use this test.
    return isHero(caster) && target && target != caster;
}

// The place line's cell name, or nothing without a level.
bool heroAtPlace(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster) {
    // Answers only yes or no. Callers then fetch the cell's description through area, which is why
    // a null area has to fail here.
    return area && isHero(caster);
}

// The hero sees the creature's cell, or cast the spell.
bool heroWitnesses(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                   const Creature& creature) {
    // A hero caster passes at once, even with a null area. For another caster, the area is needed
    // to test whether the hero sees the creature's cell.
    return isHero(caster) || (area && actions::heroSees(*area, creature.getX(), creature.getY()));
}

} // namespace

// ---- hit lines

void Magic::printSpellHits(const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Creature>& target, int spell, int result) {
    if (!heroAtOther(caster, target)) {
        return;
    }
    // The result is a dice outcome, and a failure still means that something was struck. The
    // unintended victim is introduced with its prefixed name, while an intended target is named
    // through theName.
    if (Dice::isFailure(result)) {
        say(spellName(spell) + " misses its target and hits " +
            text(target->getPrefixedName(false)) + " instead.");
    } else {
        say(spellName(spell) + " hits " + theName(*target) + ".");
    }
}

void Magic::printSpellHits(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster, int spell, int result, int x,
                           int y) {
    if (!heroAtPlace(area, caster)) {
        return;
    }
    // Follows the same split as the creature overload: onHit describes a cell struck by mistake,
    // onTheHit the cell that was aimed at. The coordinates go to the area unchecked.
    if (Dice::isFailure(result)) {
        say(spellName(spell) + " misses its target and hits " + text(area->onHit(x, y)) +
            " instead.");
    } else {
        say(spellName(spell) + " hits " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printAmuletHits(const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Creature>& target,
                            const std::shared_ptr<Amulet>& amulet) {
    // Takes no dice result, so unlike printSpellHits it has no wording for a miss. The amulet is
    // tested before amuletName dereferences it.
    if (heroAtOther(caster, target) && amulet) {
        say(amuletName(*amulet) + " hits " + theName(*target) + ".");
    }
}

void Magic::printAmuletHits(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Amulet>& amulet, int x, int y) {
    // The overload for a hit on a cell instead of a creature; the text for x and y comes from the
    // area.
    if (heroAtPlace(area, caster) && amulet) {
        say(amuletName(*amulet) + " hits " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printScrollHits(const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Creature>& target,
                            const std::shared_ptr<Scroll>& scroll) {
    // A scroll is named as an item, so the line opens with its capitalised name and not with the
    // spell behind it.
    if (heroAtOther(caster, target) && scroll) {
        say(capitalName(*scroll) + " hits " + theName(*target) + ".");
    }
}

void Magic::printScrollHits(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Scroll>& scroll, int x, int y) {
    // The area is tested inside heroAtPlace and the scroll here, so both can be dereferenced in
    // the line below.
    if (heroAtPlace(area, caster) && scroll) {
        say(capitalName(*scroll) + " hits " + text(area->onTheHit(x, y)) + ".");
    }
}

// A wand's hit line is written even when it hits its own zapper.
void Magic::printWandHits(const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Creature>& target,
                          const std::shared_ptr<Wand>& wand) {
    // Tests the parts separately instead of calling heroAtOther, because that helper rejects a
    // target equal to the caster.
    if (isHero(caster) && target && wand) {
        say(capitalName(*wand) + " hits " + theName(*target) + ".");
    }
}

void Magic::printWandHits(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Wand>& wand, int x, int y) {
    // No self-hit question arises for a cell, so this shares heroAtPlace with the other place
    // overloads.
    if (heroAtPlace(area, caster) && wand) {
        say(capitalName(*wand) + " hits " + text(area->onTheHit(x, y)) + ".");
    }
}

// ---- no-effect lines

void Magic::printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Creature>& target, int spell) {
    // Does not exclude the caster as target: a spell the hero casts on themself without result is
    // reported, although printSpellHits stays silent about a self-hit.
    if (isHero(caster) && target) {
        say(spellName(spell) + " has no effect on " + theName(*target) + ".");
    }
}

void Magic::printSpellHasNoEffect(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int spell, int x,
                                  int y) {
    // There is no wording for a missed aim here: the cell is described with onTheHit whatever the
    // dice gave.
    if (heroAtPlace(area, caster)) {
        say(spellName(spell) + " has no effect on " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Item>& item, int spell) {
    // Items have their own overload because theName must pick the Item version. The item's name
    // stands inside the sentence, so it takes the uncapitalised form.
    if (isHero(caster) && item) {
        say(spellName(spell) + " has no effect on " + theName(*item) + ".");
    }
}

void Magic::printAmuletHasNoEffect(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Creature>& target,
                                   const std::shared_ptr<Amulet>& amulet) {
    // As with spells, the hero may be their own target here, which printAmuletHits would not
    // report.
    if (isHero(caster) && target && amulet) {
        say(amuletName(*amulet) + " has no effect on " + theName(*target) + ".");
    }
}

void Magic::printAmuletHasNoEffect(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (heroAtPlace(area, caster) && amulet) {
        say(amuletName(*amulet) + " has no effect on " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printAmuletHasNoEffect(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Item>& item,
                                   const std::shared_ptr<Amulet>& amulet) {
    // Both the item and the amulet are dereferenced for the text, so either being null suppresses
    // the line.
    if (isHero(caster) && item && amulet) {
        say(amuletName(*amulet) + " has no effect on " + theName(*item) + ".");
    }
}

void Magic::printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Scroll>& scroll) {
    // For a scroll with no particular target to name. The overloads below say what was unaffected:
    // a creature, a cell or an item.
    if (isHero(caster) && scroll) {
        say(capitalName(*scroll) + " didn't seem to have any effect.");
    }
}

void Magic::printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Creature>& target,
                                   const std::shared_ptr<Scroll>& scroll) {
    // The target may be the hero, since only its presence is tested; the hit line for scrolls
    // requires somebody else.
    if (isHero(caster) && target && scroll) {
        say(capitalName(*scroll) + " has no effect on " + theName(*target) + ".");
    }
}

void Magic::printScrollHasNoEffect(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (heroAtPlace(area, caster) && scroll) {
        say(capitalName(*scroll) + " has no effect on " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Item>& item,
                                   const std::shared_ptr<Scroll>& scroll) {
    if (isHero(caster) && item && scroll) {
        say(capitalName(*scroll) + " has no effect on " + theName(*item) + ".");
    }
}

void Magic::printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand) {
    // The wand's counterpart of the scroll line without a target, with the same wording.
    if (isHero(caster) && wand) {
        say(capitalName(*wand) + " didn't seem to have any effect.");
    }
}

void Magic::printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& target,
                                 const std::shared_ptr<Wand>& wand) {
    // Accepts the zapper as target, in step with printWandHits, so a wand turned on its owner is
    // reported both when it hits and when it does nothing.
    if (isHero(caster) && target && wand) {
        say(capitalName(*wand) + " has no effect on " + theName(*target) + ".");
    }
}

void Magic::printWandHasNoEffect(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    if (heroAtPlace(area, caster) && wand) {
        say(capitalName(*wand) + " has no effect on " + text(area->onTheHit(x, y)) + ".");
    }
}

void Magic::printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Item>& item,
                                 const std::shared_ptr<Wand>& wand) {
    if (isHero(caster) && item && wand) {
        say(capitalName(*wand) + " has no effect on " + theName(*item) + ".");
    }
}

// ---- destruction lines

void Magic::printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Item>& item, int spell) {
    // The destroyed item opens the line and takes the capitalised name; the cause follows in lower
    // case. Callers must still hold the item, because its name is read here.
    if (isHero(caster) && item) {
        say(capitalName(*item) + " is destroyed by " + lowerSpellName(spell) + ".");
    }
}

void Magic::printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Item>& item,
                                   const std::shared_ptr<Scroll>& scroll) {
    // The scroll brings its own article through theName, so the text before it ends in "by" alone.
    if (isHero(caster) && item && scroll) {
        say(capitalName(*item) + " is destroyed by " + theName(*scroll) + ".");
    }
}

void Magic::printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Item>& item,
                                   const std::shared_ptr<Wand>& wand) {
    if (isHero(caster) && item && wand) {
        say(capitalName(*item) + " is destroyed by " + theName(*wand) + ".");
    }
}

void Magic::printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Tile>& tile, int spell) {
    // Here "the" is written before the spell's name, unlike in the line for a destroyed item. The
    // tile's name is read at the time of the call, so call this while the pointer still shows the
    // tile that was destroyed.
    if (isHero(caster) && tile) {
        say(text(tile->getTheName(true)) + " is destroyed by the " + lowerSpellName(spell) + ".");
    }
}

void Magic::printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Tile>& tile,
                                   const std::shared_ptr<Scroll>& scroll) {
    if (isHero(caster) && tile && scroll) {
        say(text(tile->getTheName(true)) + " is destroyed by " + theName(*scroll) + ".");
    }
}

void Magic::printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Tile>& tile,
                                   const std::shared_ptr<Amulet>& amulet) {
    // The cause is the lower-case spell name of the amulet's effect, which needs a written "the";
    // the scroll and wand overloads get theirs from theName.
    if (isHero(caster) && tile && amulet) {
        say(text(tile->getTheName(true)) + " is destroyed by the " +
            text(Amulets::getLowerCaseSpellName(amulet->getEffect())) + ".");
    }
}

void Magic::printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Tile>& tile,
                                   const std::shared_ptr<Wand>& wand) {
    if (isHero(caster) && tile && wand) {
        say(text(tile->getTheName(true)) + " is destroyed by " + theName(*wand) + ".");
    }
}

// ---- effect lines

void Magic::printCreatureHasGainedEffect(const std::shared_ptr<Creature>& caster,
                                         const std::shared_ptr<Creature>& target, int spell) {
    if (!target) {
        return;
    }
    // The target is tested before the caster, so the hero learns of a gained effect whoever cast
    // it. A hero casting on themself gets the "You have" line only, and effects between two other
    // creatures are not logged.
    if (isHero(target)) {
        say("You have gained " + lowerSpellName(spell) + ".");
    } else if (isHero(caster)) {
        say(text(target->getName()) + " has gained " + lowerSpellName(spell) + ".");
    }
}

void Magic::printCreatureHasLostEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Creature>& target,
                                       const std::shared_ptr<Effect>& effect) {
    // Only the caster is tested for being the hero, so an effect the hero loses through another
    // creature's magic gives no line here. The sentence comes whole from Effects, chosen by the
    // effect's type.
    if (isHero(caster) && target && effect) {
        say(Effects::getRemoveString(*target, effect->getType()));
    }
}

void Magic::printEffectHasRefreshed(const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Creature>& target, int spell) {
    if (!target) {
        return;
    }
    // Keeps the order of printCreatureHasGainedEffect: a hero target is addressed as "Your" even
    // when another creature cast the spell, and other targets are named only for a hero caster.
    if (isHero(target)) {
        say("Your " + lowerSpellName(spell) + " is refreshed.");
    } else if (isHero(caster)) {
        say(text(target->getName()) + "'s " + lowerSpellName(spell) + " has been refreshed.");
    }
}

void Magic::printCreatureIsAffectedBy(const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Creature>& target, int spell) {
    // Stricter than the gained and refreshed lines: the caster must be the hero even when the hero
    // is the target. A spell from another creature that affects the hero writes nothing here.
    if (!isHero(caster) || !target) {
        return;
    }
    if (isHero(target)) {
        say("You are affected by " + lowerSpellName(spell) + ".");
    } else {
        say(text(target->getTheName(true)) + " is affected by " + lowerSpellName(spell) + ".");
    }
}

// ---- creatures appearing

void Magic::printConjureCreature(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& conjured) {
    // Visibility is judged at the conjured creature's own cell, so its position must be set before
    // this call. When the hero is the caster, the position plays no part.
    if (conjured && heroWitnesses(area, caster, *conjured)) {
        say(text(conjured->getPrefixedName(true)) + " appears out of thin air.");
    }
}

void Magic::printAnimateCreature(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& dead,
                                 const std::shared_ptr<Creature>& risen) {
    // The cell tested is that of the dead creature, so the risen one need not be placed yet. The
    // dead one opens the line as a known creature; the risen one is introduced with its prefixed
    // name.
    if (dead && risen && heroWitnesses(area, caster, *dead)) {
        say(text(dead->getTheName(true)) + " is reanimated as " +
            text(risen->getPrefixedName(false)) + ".");
    }
}

void Magic::printResurrectCreature(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Creature>& creature) {
    // One creature is both the one named and the one whose cell is tested, in contrast to
    // reanimation, where a second creature takes over.
    if (creature && heroWitnesses(area, caster, *creature)) {
        say(text(creature->getTheName(true)) + " is resurrected.");
    }
}

// ---- items

void Magic::printItemIsNoLongerBlessed(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item) {
    // Only reports: the blessing itself is not touched or checked here, so the caller decides when
    // the line is true.
    if (isHero(caster) && item) {
        say(capitalName(*item) + " is no longer blessed.");
    }
}

void Magic::printItemIsNoLongerCursed(const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Item>& item) {
    if (isHero(caster) && item) {
        say(capitalName(*item) + " is no longer cursed.");
    }
}

void Magic::printShinesAndRepairsItself(const std::shared_ptr<Creature>& caster,
                                        const std::shared_ptr<Item>& item) {
    // Tells of a repair the caller has made; the item's condition is not read, and other
    // creatures' repairs stay out of the log.
    if (isHero(caster) && item) {
        say(capitalName(*item) + " shines and repairs itself.");
    }
}

void Magic::printRadiatesDivineLight(const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Item>& item) {
    // Depends only on a hero caster and an item being present, so the caller must choose the
    // moment when the light is due.
    if (isHero(caster) && item) {
        say(capitalName(*item) + " radiates a divine light for a moment.");
    }
}

} // namespace quarn
