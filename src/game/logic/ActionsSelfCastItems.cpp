// A scroll read on its reader and an amulet's spell cast on its wearer: no flight and no to-hit,
// the magic lands at once on the creature's own cell.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Magic.h"

#include <string>

namespace quarn {

using actions::text;

// Null arguments and unsuitable scrolls return false before anything is said to be cast, handled
// or removed. Once the magic is handled the result is true.
bool Actions::selfCastScroll(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& reader,
                             const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return false;
    }
    const int effect = scroll->getEffect();
    // This flag does two jobs: it lets the scroll past the permission test, and it picks the
    // hero's opening line, which for such a scroll mentions no target.
    const bool onReader = Scrolls::mustBeAutoSelfCast(effect);
    if (!onReader && !Scrolls::canBeCastOnMapTilesOnly(effect) &&
        !Scrolls::canBeCastOnAnyTarget(effect)) {
        // Other creatures are refused in silence, since both the line and the sound are meant for
        // the player.
        if (reader->isHero()) {
            actions::say("You can't cast " + text(scroll->getLowerCaseName()) + " on yourself.");
            SoundDefines::playCantUseSound();
        }
        return false;
    }
    if (reader->isHero()) {
        actions::say(onReader ? "You start to cast a spell from " +
                                    text(scroll->getPrefixedName(false)) + "."
                              : "You cast " + text(scroll->getTheName(false)) + " on yourself.");
    } else {
        actions::say(text(reader->getName()) + " casts " + text(scroll->getPrefixedName(false)) +
                     " on " + text(Singletons::getPronounString(4, false, reader)) + ".");
    }
    // The reader's position is passed as the target cell, so the handler gets the same creature as
    // source and as occupant.
    Magic::handleScrollHit(area, reader, scroll, reader->getX(), reader->getY());
    // Only once its magic is done does the scroll leave the pack.
    if (const auto& pack = reader->getItemArray()) {
        pack->removeItem(scroll);
    }
    revealHiddenCreature(reader);
    return true;
}

// Mirrors the scroll's steps, except that the amulet stays where it is: nothing here removes it.
bool Actions::selfCastAmulet(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& wearer,
                             const std::shared_ptr<Amulet>& amulet) {
    if (!area || !wearer || !amulet) {
        return false;
    }
    const int effect = amulet->getEffect();
    const std::string name = text(Amulets::getLowerCaseSpellName(effect));
    // One of the three permissions is enough; the refusal needs all of them to fail.
    if (!Amulets::canBeCastOnMapTilesOnly(effect) && !Amulets::mustBeAutoSelfCast(effect) &&
        !Amulets::canBeCastOnAnyTarget(effect)) {
        if (wearer->isHero()) {
            actions::say("You can't cast " + name + " on yourself.");
            SoundDefines::playCantUseSound();
        }
        return false;
    }
    if (wearer->isHero()) {
        actions::say("You cast " + name + " on yourself.");
    } else {
        const std::string self = text(Singletons::getPronounString(4, false, wearer));
        // With no player, or an effect the hero has not learned, the log hides the spell's name
        // behind "casts a spell".
        const bool known = Singletons::player && Singletons::player->isAmuletKnown(effect);
        actions::say(text(wearer->getName()) +
                     (known ? " casts " + name : std::string(" casts a spell")) + " on " + self +
                     ".");
    }
    Magic::handleAmuletHit(area, wearer, amulet, wearer->getX(), wearer->getY());
    // The wearer comes out of hiding only once the magic is handled; a refusal above returns
    // earlier and leaves the hiding untouched.
    revealHiddenCreature(wearer);
    return true;
}

} // namespace quarn
