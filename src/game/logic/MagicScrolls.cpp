// The landing of a read scroll on a cell, and the scrolls that act on the whole level or on
// the reader alone.

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Light.h"
#include "dungeons/Tile.h"
#include "dungeons/Torch.h"
#include "equipment/Scroll.h"
#include "gfx/Sequencer.h"
#include "knowledge/Amulets.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/MagicSupport.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::text;
using magic::masteryAtLeastOne;
using magic::scrollDuration;
using magic::showScrollEffect;

namespace {

// Turns a read scroll into its effect. handleScrollHit takes the scene lock, picks the handler by
// the scroll's effect and afterwards lets learnScroll teach the hero that kind of scroll. The
// handlers then branch on blessed, cursed or plain, change creatures, tiles or the hero's
// knowledge tables, and report to the player. Banishment and turning share one routine driven by a
// Seeking record, while amnesia and knowledge share the helpers that work on a Kinds value.
// Knowledge is kept as bit masks, one bit for each entry, with 0 meaning no entry.
constexpr int ALL_AMULETS = 4194303;
constexpr int ALL_RINGS = 4194303;
constexpr int ALL_WANDS = 4194303;
constexpr int ALL_SCROLLS = 1048575;
constexpr int ALL_POTIONS = 16777215;
// Each of these masks is a power of two less one, so its low bits are all set: this one is 2^30 -
// 1, thirty bits. A table is complete when its known bits, cut to the mask, equal the mask. The
// knowledge scroll holds the known spells against this mask too.
constexpr int ALL_TOMES = 1073741823;
constexpr int LIGHT_RADIUS = 2;
// Stands in place of the scroll's mastery when a blessed scroll strikes daemons or undead, or
// lights up the level.
constexpr int BLESSED_POWER = 5;

const char* const FORGOTTEN = "You feel that you have forgotten something.";

void showOn(const std::shared_ptr<Scroll>& scroll, const Creature& creature) {
    showScrollEffect(scroll, creature.getX(), creature.getY());
}

// The entry a copy of the table would forget; 0 when none is known. The caller clears it
// through the hero's own setter, which tells the hero's listeners.
template <class Table>
int entryToForget(const Table& known) {
    // The random choice is made on a copy, so the hero's own table is still whole when the setter
    // is called.
    Table copy(known);
    if (!copy.forgetRandomEntry()) {
        return 0;
    }
    // What is known now but no longer in the copy is the forgotten bit. With 1011 known and 1001
    // left in the copy, 1011 & ~1001 gives 0010.
    return known.getKnown() & ~copy.getKnown();
}

// A forgotten spell or talent must not stay on a hotkey, where it would cast or use what the hero
// no longer knows. The amulet's arcane spell is no knowledge a scroll takes, so it stays bound.
void forgetHotkeys(Player& hero) {
    hero.checkAndResetHotkeys(true);
}

// One of the hero's item and tome tables, for the scrolls that forget or teach a kind.
enum class Kinds { AMULETS, RINGS, WANDS, SCROLLS, POTIONS, TOMES };

// The last kind leaves the switch and is served by the return below it, so each path returns a
// table. A new kind without its own case would silently get the tomes here, in fullMaskOf and in
// lowerNameOf.
const Knowledge& tableOf(const Player& hero, Kinds kinds) {
    switch (kinds) {
    case Kinds::AMULETS:
        return hero.getKnownAmulets();
    case Kinds::RINGS:
        return hero.getKnownRings();
    case Kinds::WANDS:
        return hero.getKnownWands();
    case Kinds::SCROLLS:
        return hero.getKnownScrolls();
    case Kinds::POTIONS:
        return hero.getKnownPotions();
    case Kinds::TOMES:
        break;
    }
    return hero.getKnownTomes();
}

int fullMaskOf(Kinds kinds) {
    switch (kinds) {
    case Kinds::AMULETS:
        return ALL_AMULETS;
    case Kinds::RINGS:
        return ALL_RINGS;
    case Kinds::WANDS:
        return ALL_WANDS;
    case Kinds::SCROLLS:
        return ALL_SCROLLS;
    case Kinds::POTIONS:
        return ALL_POTIONS;
    case Kinds::TOMES:
        break;
    }
    return ALL_TOMES;
}

// The bit is a table entry as entryToForget or getRandomEntry hands it out, not an index. Callers
// rule out 0 beforehand.
void setKindKnown(Player& hero, Kinds kinds, int bit, bool on) {
    switch (kinds) {
    case Kinds::AMULETS:
        hero.setAmuletKnown(bit, on);
        return;
    case Kinds::RINGS:
        hero.setRingKnown(bit, on);
        return;
    case Kinds::WANDS:
        hero.setWandKnown(bit, on);
        return;
    case Kinds::SCROLLS:
        hero.setScrollKnown(bit, on);
        return;
    case Kinds::POTIONS:
        hero.setPotionKnown(bit, on);
        return;
    case Kinds::TOMES:
        hero.setTomeKnown(bit, on);
        return;
    }
}

// Tomes are named after their spells, because a tome and its spell carry the same bit.
std::string lowerNameOf(Kinds kinds, int bit) {
    switch (kinds) {
    case Kinds::AMULETS:
        return text(Amulets::getLowerCaseName(bit));
    case Kinds::RINGS:
        return text(Rings::getLowerCaseName(bit));
    case Kinds::WANDS:
        return text(Wands::getLowerCaseName(bit));
    case Kinds::SCROLLS:
        return text(Scrolls::getLowerCaseName(bit));
    case Kinds::POTIONS:
        return text(Potions::getLowerCaseName(bit));
    case Kinds::TOMES:
        break;
    }
    return text(Spells::getLowerCaseName(bit));
}

// The amnesia and knowledge scrolls walk this list to collect candidates, so a kind left out here
// could be neither forgotten nor taught by the draw.
constexpr Kinds ALL_KINDS[] = {Kinds::AMULETS, Kinds::RINGS,   Kinds::WANDS,
                               Kinds::SCROLLS, Kinds::POTIONS, Kinds::TOMES};

// One of the candidates, uniformly: the uniform draw times the count, whole part.
Kinds pickOne(const std::vector<Kinds>& candidates) {
    // With four candidates a draw of 0.6 gives 2.4, so index 2. The list must not be empty: size()
    // - 1 would wrap around and index far outside it.
    auto index = static_cast<std::size_t>(Random::uniform() * double(candidates.size()));
    // Catches a draw of exactly 1.0, which with four candidates would give index 4, one past the
    // end.
    if (index >= candidates.size()) {
        index = candidates.size() - 1;
    }
    return candidates[index];
}

// A new spell and its tome for the hero: "You learn how to cast ...".
void learnSpell(Player& hero, int spell) {
    // One value serves both tables, so it may be drawn from the known spells or from the known
    // tomes. Setting both keeps the hero from knowing the spell while its tome stays unknown.
    say("You learn how to cast " + text(Spells::getLowerCaseName(spell)) + ".");
    hero.setSpellKnown(spell, true);
    hero.setTomeKnown(spell, true);
}

// What Banishment and Turning share: the creatures they seek and the spell they strike with.
struct Seeking {
    // Pointers to members let seekAndStrike ask and set the daemon or the undead flag without
    // knowing which of the two it is working with.
    bool (Creature::*isOfKind)() const;
    void (Creature::*setKind)(bool);
    // The parameters are area, caster, power level, result, x, y, announce and ignoreLevel, in the
    // order banishDaemon and turnUndead take them.
    void (*strike)(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int, int, int,
                   int, bool, bool);
    const char* cursedLine;
};

void strike(const Seeking& seeking, const std::shared_ptr<Area>& area,
            const std::shared_ptr<Creature>& reader, const Creature& target, int powerLevel) {
    // The result is a fixed success, so no roll is made here to see whether the scroll works. The
    // cell is read from the target at each call, so a second strike goes to where the creature
    // stands by then.
    seeking.strike(area, reader, powerLevel, Dice::SUCCESS, target.getX(), target.getY(), true,
                   true);
}

// Strikes the reader first if the scroll is cursed, then each creature of the kind in sight. A
// cursed scroll therefore still works on the others, and effect remembers whether either part
// found a target.
void seekAndStrike(const Seeking& seeking, const std::shared_ptr<Area>& area,
                   const std::shared_ptr<Creature>& reader, const std::shared_ptr<Scroll>& scroll) {
    const int mastery = scroll->getMastery();
    bool effect = false;
    if (scroll->isCursed() && !((*reader).*seeking.isOfKind)()) {
        actions::tell(reader, std::string(seeking.cursedLine));
        // Of the kind for the one strike only.
        ((*reader).*seeking.setKind)(true);
        // The reader is caster and target at once, and must carry the flag during this call.
        // Clearing it afterwards restores the old state only because the condition above admits no
        // reader who was of the kind already.
        strike(seeking, area, reader, *reader, mastery);
        ((*reader).*seeking.setKind)(false);
        effect = true;
    }
    const auto inSight = [&](const std::shared_ptr<Creature>& creature) {
        if (!((*creature).*seeking.isOfKind)()) {
            return;
        }
        showOn(scroll, *creature);
        // A blessed scroll strikes twice with power 5, whatever its mastery. The second strike is
        // skipped for a creature the first one killed.
        if (scroll->isBlessed()) {
            strike(seeking, area, reader, *creature, BLESSED_POWER);
            if (!creature->isDead()) {
                strike(seeking, area, reader, *creature, BLESSED_POWER);
            }
        } else {
            strike(seeking, area, reader, *creature, mastery);
        }
        // Finding a creature of the kind is enough to count; whether the strike did it harm is not
        // asked.
        effect = true;
    };
    magic::forEachLivingCreatureSeenFrom(*area, reader->getX(), reader->getY(), reader, inSight);
    // Only the hero is told that nothing was found. For another reader the scroll then ends
    // without a message or a visible effect.
    if (!effect && isHero(reader)) {
        Magic::printScrollHasNoEffect(reader, scroll);
        showOn(scroll, *reader);
    }
}

void banishDaemon(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                  int powerLevel, int result, int x, int y, bool announce, bool ignoreLevel) {
    Magic::handleBanishDaemon(area, caster, powerLevel, result, x, y, announce, ignoreLevel);
}

void turnUndead(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                int powerLevel, int result, int x, int y, bool announce, bool ignoreLevel) {
    Magic::handleTurnUndead(area, caster, powerLevel, result, x, y, announce, ignoreLevel);
}

} // namespace

// Does nothing for readers other than the hero, so handleScrollHit can call it without asking who
// read.
void Magic::learnScroll(const std::shared_ptr<Creature>& reader,
                        const std::shared_ptr<Scroll>& scroll) {
    if (!isHero(reader) || !scroll) {
        return;
    }
    const int effect = scroll->getEffect();
    // An entry is a single bit. An effect of 8 (1000) is learned, while 0 or a combined value such
    // as 12 (1100) is passed over.
    if (BitDefines::countBits(effect) == 1) {
        Singletons::player->setScrollKnown(effect, true);
    }
}

// The one place that ties effect and learning together: a handler called directly neither takes
// the lock nor teaches the scroll.
void Magic::handleScrollHit(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !caster || !scroll) {
        return;
    }
    // Held until the function returns, so the effect and the learning after it fall under one
    // lock.
    std::lock_guard scene(Sequencer::sceneLock());
    // The target cell goes only to handlers that take one. The others work from the reader's
    // position or on the whole level.
    switch (scroll->getEffect()) {
    case Scrolls::AGGRAVATION:
        handleAggravationScroll(area, caster, scroll);
        break;
    case Scrolls::AMNESIA:
        handleAmnesiaScroll(area, caster, scroll);
        break;
    case Scrolls::ANIMATION:
        handleAnimationScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::BANISHMENT:
        handleBanishmentScroll(area, caster, scroll);
        break;
    case Scrolls::BLESSING:
        handleBlessingScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::DARKNESS:
        handleDarknessScroll(area, caster, scroll);
        break;
    case Scrolls::DETECTION:
        handleDetectionScroll(area, caster, scroll);
        break;
    case Scrolls::DISLOCATION:
        handleDislocationScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::DISPEL:
        handleDispelScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::INVISIBILITY:
        handleInvisibilityScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::KNOWLEDGE:
        handleKnowledgeScroll(area, caster, scroll);
        break;
    case Scrolls::LEVITATION:
        handleLevitationScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::LIGHT:
        handleLightScroll(area, caster, scroll);
        break;
    case Scrolls::POLYMORPH:
        handlePolymorphScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::SUMMONING:
        handleSummoningScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::TELEPORT:
        handleTeleportScroll(area, caster, scroll, x, y);
        break;
    case Scrolls::TURNING:
        handleTurningScroll(area, caster, scroll);
        break;
    default:
        // An effect without a case is logged as an error, but control still reaches learnScroll
        // below.
        Debugger::println("Magic.handleScrollHit is trying to handle " +
                              text(scroll->getPrefixedName(false)) + " even when it shouldn't!",
                          Debugger::ERROR);
        break;
    }
    // After the effect, so that its lines still name the scroll as the hero knew it.
    learnScroll(caster, scroll);
}

void Magic::handleAggravationScroll(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& reader,
                                    const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    // These gather what happened over the whole level, so that the hero gets one summary line
    // instead of one for each creature.
    bool calmed = false;
    bool friendsLost = false;
    bool enemiesMade = false;
    magic::forEachLivingCreature(*area, reader, [&](const std::shared_ptr<Creature>& creature) {
        bool changed = false;
        // One branch at most applies to a creature. A follower lost to a cursed scroll is thus not
        // made an enemy in the same reading, though a second reading would find it neutral and do
        // so. With a plain scroll friends stay friends.
        if (scroll->isBlessed()) {
            if (creature->isEnemy(reader)) {
                creature->removeEnemy(reader);
                calmed = changed = true;
            }
        } else if (scroll->isCursed() && creature->isFriend(reader)) {
            // A follower turns neutral, not hostile.
            creature->removeFriend(reader);
            friendsLost = changed = true;
        } else if (!creature->isEnemy(reader) && !creature->isFriend(reader)) {
            creature->addEnemy(reader);
            enemiesMade = changed = true;
        }
        if (changed) {
            showOn(scroll, *creature);
        }
    });
    if (isHero(reader)) {
        // The case with both flags comes before the single ones, which would otherwise hide it.
        // friendsLost can be set only by a cursed scroll.
        if (scroll->isBlessed()) {
            if (calmed) {
                say(std::string("You feel less threatened for some reason."));
            } else {
                printScrollHasNoEffect(reader, scroll);
            }
        } else if (friendsLost && enemiesMade) {
            say(std::string("You feel that you have upset your friends and made new enemies."));
        } else if (enemiesMade) {
            say(std::string("You feel that you have made new enemies."));
        } else if (friendsLost) {
            say(std::string("You feel that you have upset your friends."));
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
    }
    showOn(scroll, *reader);
}

void Magic::handleAmnesiaScroll(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& reader,
                                const std::shared_ptr<Scroll>& scroll) {
    // Only the hero has knowledge tables to lose, so for other readers nothing happens, not even
    // the visible effect.
    if (!area || !reader || !scroll || !isHero(reader)) {
        return;
    }
    Player& hero = *Singletons::player;
    // Out of the draw; the learning after the effect brings it back.
    hero.setScrollKnown(Scrolls::AMNESIA, false);
    showOn(scroll, hero);
    // Blessed takes a talent and cursed a spell, each followed by a return so that only one thing
    // is lost. If the hero has no talent or no spell to lose, the scroll goes on to the item and
    // tome tables like a plain one.
    if (scroll->isBlessed() && hero.getKnownTalents().getKnownEntries() > 0) {
        if (const int talent = entryToForget(hero.getKnownTalents())) {
            say(std::string(FORGOTTEN));
            hero.setTalentKnown(talent, false);
            forgetHotkeys(hero);
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
        return;
    }
    if (scroll->isCursed() && hero.getKnownSpells().getKnownEntries() > 0) {
        if (const int spell = entryToForget(hero.getKnownSpells())) {
            say(std::string(FORGOTTEN));
            hero.setSpellKnown(spell, false);
            forgetHotkeys(hero);
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
        return;
    }
    // Kinds without a known entry are kept out, so the draw cannot land on an empty table while
    // another has something to forget.
    std::vector<Kinds> candidates;
    for (const Kinds kinds : ALL_KINDS) {
        if (tableOf(hero, kinds).getKnownEntries() > 0) {
            candidates.push_back(kinds);
        }
    }
    if (candidates.empty()) {
        printScrollHasNoEffect(reader, scroll);
        return;
    }
    // The kind is drawn first and the entry after it, so the kinds weigh the same whatever their
    // size. A hero who knows one amulet and nine potions loses the amulet half of the time.
    const Kinds kinds = pickOne(candidates);
    int entry = 0;
    // Each getter is passed on directly, so entryToForget copies the table with the type the
    // getter declares. Through tableOf the copy would be a plain Knowledge.
    switch (kinds) {
    case Kinds::AMULETS:
        entry = entryToForget(hero.getKnownAmulets());
        break;
    case Kinds::RINGS:
        entry = entryToForget(hero.getKnownRings());
        break;
    case Kinds::WANDS:
        entry = entryToForget(hero.getKnownWands());
        break;
    case Kinds::SCROLLS:
        entry = entryToForget(hero.getKnownScrolls());
        break;
    case Kinds::POTIONS:
        entry = entryToForget(hero.getKnownPotions());
        break;
    case Kinds::TOMES:
        entry = entryToForget(hero.getKnownTomes());
        break;
    }
    if (entry == 0) {
        printScrollHasNoEffect(reader, scroll);
        return;
    }
    // Hotkeys are not checked here, as this path clears an item or tome entry and leaves the spell
    // and talent tables alone.
    setKindKnown(hero, kinds, entry, false);
    say(std::string(FORGOTTEN));
}

void Magic::handleBanishmentScroll(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    // Static because the record holds only fixed pointers and one text; it is built at the first
    // reading and shared by later ones.
    static const Seeking daemons{&Creature::isDaemon, &Creature::setDaemon, &banishDaemon,
                                 "You feel daemon blood in your veins."};
    seekAndStrike(daemons, area, reader, scroll);
}

void Magic::handleTurningScroll(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& reader,
                                const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    static const Seeking undead{&Creature::isUndead, &Creature::setUndead, &turnUndead,
                                "You feel death chill in your bones."};
    seekAndStrike(undead, area, reader, scroll);
}

void Magic::handleDarknessScroll(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& reader,
                                 const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    showOn(scroll, *reader);
    // A blessed scroll spares the reader entirely: the effect is shown, but neither blindness nor
    // confusion follows.
    if (scroll->isBlessed()) {
        printScrollHasNoEffect(reader, scroll);
        return;
    }
    const int power = masteryAtLeastOne(*scroll);
    bool applied = false;
    // Confusion comes on top of blindness, and each immunity is asked separately. A reader immune
    // to blindness can still be confused by a cursed scroll, and then the message about no effect
    // stays away.
    if (scroll->isCursed() && !reader->isImmuneToConfusion()) {
        reader->getEffects()->addStatusEffect(Effects::CONFUSED, scrollDuration(*scroll), power,
                                              reader->getID());
        applied = true;
    }
    if (!reader->isImmuneToBlind()) {
        reader->getEffects()->addStatusEffect(Effects::BLINDED, scrollDuration(*scroll), power,
                                              reader->getID());
        applied = true;
    }
    if (!applied) {
        printScrollHasNoEffect(reader, scroll);
    }
}

void Magic::handleDetectionScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    showOn(scroll, *reader);
    // Other readers show the scroll's effect but reveal and hide nothing.
    if (!isHero(reader)) {
        return;
    }
    if (scroll->isCursed()) {
        for (int i = 0; i < area->getTileCount(); ++i) {
            const auto tile = area->getTile(i);
            // Hiding and locking are tested apart, since one tile may allow both. A tile pointer
            // may be null, hence the check in each test.
            if (tile && tile->isHidable()) {
                tile->setHidden(true);
            }
            if (tile && tile->isLockable()) {
                tile->setLocked(true);
            }
        }
        say(std::string("You feel that everything is hidden."));
        return;
    }
    for (int i = 0; i < area->getTileCount(); ++i) {
        const auto tile = area->getTile(i);
        if (!tile) {
            continue;
        }
        if (tile->isHidden()) {
            tile->setHidden(false);
            showScrollEffect(scroll, tile->getX(), tile->getY());
        }
        // Locks open only for a blessed scroll. This does not depend on the tile having been
        // hidden, and unlocking alone shows no effect on the tile.
        if (scroll->isBlessed() && tile->isLockable() && tile->isLocked()) {
            tile->setLocked(false);
        }
    }
    magic::forEachCreature(*area, [&](const std::shared_ptr<Creature>& creature) {
        if (!creature->isInvisible()) {
            return;
        }
        creature->setHidden(false);
        // The creature may count as invisible without carrying this effect, so the search can come
        // back empty. Then only the hidden flag is cleared.
        if (const auto invisible = creature->getEffects()->findEffect(Effects::INVISIBLE)) {
            creature->getEffects()->removeEffect(invisible);
        }
        showOn(scroll, *creature);
    });
    say(std::string("You feel that nothing is hidden anymore."));
}

void Magic::handleKnowledgeScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll || !isHero(reader)) {
        return;
    }
    Player& hero = *Singletons::player;
    showOn(scroll, hero);
    bool everything = true;
    // Tomes are left out, so everything means that the five item tables are complete. With a mask
    // of 111 and 101 known, the masked value differs from the mask and one missing entry is enough
    // to say no.
    for (const Kinds kinds : ALL_KINDS) {
        const int mask = fullMaskOf(kinds);
        if (kinds != Kinds::TOMES && (tableOf(hero, kinds).getKnown() & mask) != mask) {
            everything = false;
        }
    }
    // The die is rolled only for a blessed scroll while something is still missing; a 6 then opens
    // the reward early, one time in six.
    if (everything || (scroll->isBlessed() && Dice::roll("D6") == 6)) {
        // The talent comes first, a spell only once the talent is known, and with both exhausted
        // the scroll has no effect. This branch stands before the cursed one, so a cursed scroll
        // also rewards a hero who knows all the items.
        if (!hero.getKnownTalents().isKnown(Talents::SEVENTH_TALENT)) {
            hero.setTalentKnown(Talents::SEVENTH_TALENT, true);
            say(std::string("You suddenly feel more talented than ever."));
        } else if ((hero.getKnownSpells().getKnown() & ALL_TOMES) != ALL_TOMES) {
            if (const int spell = hero.getKnownSpells().getRandomEntry()) {
                learnSpell(hero, spell);
            } else {
                printScrollHasNoEffect(reader, scroll);
            }
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
        return;
    }
    // A cursed scroll takes a talent instead of teaching. With no talent to lose it falls through
    // and teaches like a plain one.
    if (scroll->isCursed() && hero.getKnownTalents().getKnownEntries() > 0) {
        if (const int talent = entryToForget(hero.getKnownTalents())) {
            say(std::string(FORGOTTEN));
            hero.setTalentKnown(talent, false);
            forgetHotkeys(hero);
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
        return;
    }
    std::vector<Kinds> candidates;
    for (const Kinds kinds : ALL_KINDS) {
        // Here tomes do count, so a hero who still lacks some can be taught a spell by an ordinary
        // reading.
        const int mask = fullMaskOf(kinds);
        if ((tableOf(hero, kinds).getKnown() & mask) != mask) {
            candidates.push_back(kinds);
        }
    }
    if (candidates.empty()) {
        printScrollHasNoEffect(reader, scroll);
        return;
    }
    const Kinds kinds = pickOne(candidates);
    const int entry = tableOf(hero, kinds).getRandomEntry();
    if (entry == 0) {
        printScrollHasNoEffect(reader, scroll);
        return;
    }
    // A tome goes through learnSpell, which sets the spell along with it and has its own message.
    // setKindKnown alone would mark only the tome.
    if (kinds == Kinds::TOMES) {
        learnSpell(hero, entry);
        return;
    }
    say("You gain knowledge about " + lowerNameOf(kinds, entry) + ".");
    setKindKnown(hero, kinds, entry, true);
}

void Magic::handleLightScroll(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& reader,
                              const std::shared_ptr<Scroll>& scroll) {
    if (!area || !reader || !scroll) {
        return;
    }
    if (scroll->isCursed()) {
        for (int i = 0; i < area->getTileCount(); ++i) {
            const auto tile = area->getTile(i);
            // A cast of a null pointer yields null, so a missing tile fails both tests and needs
            // no check of its own. Torches only show the effect and keep burning.
            if (std::dynamic_pointer_cast<Light>(tile)) {
                tile->setLightRadius(0);
            } else if (std::dynamic_pointer_cast<Torch>(tile)) {
                showScrollEffect(scroll, tile->getX(), tile->getY());
            }
        }
        actions::tell(reader, std::string("The world seems somewhat stranger now."));
        // The confusion is rolled as 5D6, from 5 to 30, and has the scroll's mastery as its power.
        reader->getEffects()->addStatusEffect(Effects::CONFUSED, Dice::roll("5D6"),
                                              scroll->getMastery(), reader->getID());
        return;
    }
    const int power = scroll->isBlessed() ? BLESSED_POWER : masteryAtLeastOne(*scroll);
    // The reader shines too.
    magic::forEachLivingCreature(*area, nullptr, [&](const std::shared_ptr<Creature>& creature) {
        // The duration is rolled anew for each creature. A blessed scroll with a roll of 3 gives
        // (3 + 5) * 10 = 80, and its range is 60 to 110.
        creature->getEffects()->addMagicEffect(
            Effects::ILLUMINATION, (Dice::roll("D6") + power) * 10, power, reader->getID());
        showOn(scroll, *creature);
    });
    bool lit = false;
    for (int i = 0; i < area->getTileCount(); ++i) {
        const auto tile = area->getTile(i);
        if (std::dynamic_pointer_cast<Light>(tile)) {
            tile->setLightRadius(LIGHT_RADIUS);
            // Set by Light tiles whatever their radius was before. Torches do not count towards
            // it.
            lit = true;
        } else if (std::dynamic_pointer_cast<Torch>(tile)) {
            showScrollEffect(scroll, tile->getX(), tile->getY());
            // Only a torch that was not yet triggered earns the point of experience, so reading
            // again over burning torches brings none.
            if (!tile->isTriggered()) {
                tile->setTriggered(true);
                reader->gainExperience(1);
            }
        }
    }
    // Lighting at least one Light tile takes the challenge away, whoever read the scroll. The
    // pointer is checked because this path never asks whether the reader is the hero.
    if (lit && Singletons::player) {
        Singletons::player->setChallenge(Player::DARK_PASSENGER, false);
    }
    say(std::string("The world seems somewhat brighter now."));
}

} // namespace quarn
