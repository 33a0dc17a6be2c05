// The infernal spells that have landed, other than the orbs: the daemon spells, the curse, the
// soul spells, the visage and the short shift.

#include "animations/GameAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "creatures/Daemon.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Random.h"

#include <array>
#include <mutex>

namespace quarn {

using actions::isHero;

namespace {

// The first three are raised by a level modifier, the target's for banishing and enslaving and the
// caster's for summoning. The difficulty of releasing a soul into an item is used as it stands.
constexpr int BANISH_DIFFICULTY = 10;
constexpr int ENSLAVE_DIFFICULTY = 8;
constexpr int SUMMON_DIFFICULTY = 8;
constexpr int RELEASE_DIFFICULTY = 10;
// The hero needs this many friends, among them each of the four kinds, to be THE_FRIENDLY.
constexpr int FRIENDLY_COUNT = 4;

// The sins in the order of their curses, from the Curse of Agony on.
constexpr std::array<const char*, 10> SIN_GEMS = {
    "Soul Gem of Agony",  "Soul Gem of Envy", "Soul Gem of Gluttony", "Soul Gem of Greed",
    "Soul Gem of Hunger", "Soul Gem of Lust", "Soul Gem of Pride",    "Soul Gem of Sloth",
    "Soul Gem of Thirst", "Soul Gem of Wrath"};

// 2D6 plus the power against the difficulty; a critical success needs no roll.
bool rollAgainst(int difficulty, int powerLevel, int result) {
    // A tie succeeds: against 10 with power 3, a roll of 7 is enough and a 6 fails. On a critical
    // success the dice are not thrown at all.
    return result == Dice::CRITICAL_SUCCESS || Dice::roll("2D6") + powerLevel >= difficulty;
}

// (D6 + power) x 10 turns.
int longDuration(int powerLevel) {
    // Power 2 gives 30 to 80 turns, in steps of ten.
    return (Dice::roll("D6") + powerLevel) * 10;
}

// For a cell where the spell finds nothing to act on. Without announce only the hit line is
// dropped; the no-effect line is still printed.
void missesEverything(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                      int spell, int result, int x, int y, bool announce) {
    if (announce) {
        Magic::printSpellHits(area, caster, spell, result, x, y);
    }
    Magic::printSpellHasNoEffect(area, caster, spell, x, y);
}

// The same pair of lines for a creature the spell cannot act on. The silent form serves a spell
// worked as part of another, as when handleSummonDaemon binds what it has summoned.
void passesOver(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Creature>& target,
                int spell, int result, bool announce) {
    if (announce) {
        Magic::printSpellHits(caster, target, spell, result);
    }
    Magic::printSpellHasNoEffect(caster, target, spell);
}

// One lasting effect on the creature of the cell: the gained line for a new one, the refreshed
// line for one prolonged.
void bestowEffect(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Creature>& target,
                  int spell, int kind, int duration, int powerLevel) {
    // The answer of addMagicEffect tells a new effect from a prolonged one. The target's effects
    // are used unchecked, so callers must rule out null first.
    if (target->getEffects()->addMagicEffect(kind, duration, powerLevel, caster->getID())) {
        Magic::printCreatureHasGainedEffect(caster, target, spell);
    } else {
        Magic::printEffectHasRefreshed(caster, target, spell);
    }
}

// Whether the hero's friends on this level, dead or alive, count a human, an undead, a beast
// and a monster among them; friends elsewhere are not looked for.
bool friendsOfEveryKind(const Area& area, const Creature& hero) {
    // With three friends or fewer the answer is no, without a look at the level.
    if (hero.getFriendCount() < FRIENDLY_COUNT) {
        return false;
    }
    bool human = false;
    bool undead = false;
    bool beast = false;
    bool monster = false;
    for (int i = 0; i < hero.getFriendCount(); ++i) {
        // A friend that is not found gives a null pointer, and dynamic_cast of null is null, so it
        // leaves the four flags as they were.
        const auto other = area.getCreature(hero.getFriend(i));
        const Creature* kind = other.get();
        human = human || dynamic_cast<const Human*>(kind);
        undead = undead || dynamic_cast<const Undead*>(kind);
        beast = beast || dynamic_cast<const Beast*>(kind);
        monster = monster || dynamic_cast<const Monster*>(kind);
    }
    return human && undead && beast && monster;
}

// The hero's death by the caster's spell, recorded when the hero has no health left.
void recordSpellDeath(const std::shared_ptr<Creature>& caster,
                      const std::shared_ptr<Creature>& victim, const char* spellName) {
    // The health is read as it stands now, so the damage must be dealt before this is called. For
    // a victim other than the hero nothing is recorded.
    if (isHero(victim) && victim->getHealth() <= 0) {
        actions::recordCauseOfDeath(
            victim, Magic::getDamageSpellCauseOfDeath(caster, victim, "magic", spellName));
    }
}

} // namespace

// The plain cast prints its hit line and counts the target's level against the roll.
void Magic::handleBanishDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y) {
    handleBanishDaemon(area, caster, powerLevel, result, x, y, true, false);
}

void Magic::handleBanishDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y, bool announce) {
    handleBanishDaemon(area, caster, powerLevel, result, x, y, announce, false);
}

// Works in two stages: a daemon first takes damage without a roll, then a roll may kill it
// outright. Immunity to instant death spares it the second stage only.
void Magic::handleBanishDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y, bool announce, bool ignoreLevel) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::BANISH_DAEMON;
    const auto target = area->getCreature(x, y);
    if (!target) {
        missesEverything(area, caster, spell, result, x, y, announce);
        return;
    }
    // Checked before the damage, so a creature that is not a daemon loses no health.
    if (!target->isDaemon()) {
        passesOver(caster, target, spell, result, announce);
        return;
    }
    if (announce) {
        printSpellHits(caster, target, spell, result);
    }
    target->adjustHealth(-getOrbDamage(caster, powerLevel), caster->getID());
    // A hero killed by the damage stops here with that cause recorded; going on, a successful roll
    // would overwrite it with the instant-death cause.
    if (isHero(target) && target->getHealth() <= 0) {
        recordSpellDeath(caster, target, "banish daemon");
        return;
    }
    // A creature the damage has already killed is banished all the same.
    if (target->isImmuneToInstantDeath()) {
        return;
    }
    // With a level modifier of 3 and power 2 the dice must show 11, as 11 + 2 meets 10 + 3; with
    // the level ignored an 8 is enough.
    const int level = ignoreLevel ? 0 : target->getLevelModifier();
    if (rollAgainst(BANISH_DIFFICULTY + level, powerLevel, result)) {
        // The cause is set before the kill, so it is already in place when the hero dies.
        if (isHero(target)) {
            Singletons::player->setCauseOfDeath(
                getInstantDeathCauseOfDeath(caster, target, "banish daemon"));
        }
        target->killInstantly(caster->getID());
    }
}

void Magic::handleEnslaveDaemon(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y) {
    handleEnslaveDaemon(area, caster, powerLevel, result, x, y, true);
}

// Binds a daemon for (D6 + power) x 10 turns. A creature of another sort, one without effects and
// one that resists all end in the same no-effect line.
void Magic::handleEnslaveDaemon(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y, bool announce) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::ENSLAVE_DAEMON;
    const auto target = area->getCreature(x, y);
    if (!target) {
        missesEverything(area, caster, spell, result, x, y, announce);
        return;
    }
    // The roll stands last, so dice are thrown only for a daemon that can hold the effect. A
    // daemon with level modifier 2 against power 1 needs a 9: 9 + 1 meets 8 + 2.
    if (!target->isDaemon() || !target->getEffects() ||
        !rollAgainst(ENSLAVE_DIFFICULTY + target->getLevelModifier(), powerLevel, result)) {
        passesOver(caster, target, spell, result, announce);
        return;
    }
    if (announce) {
        printSpellHits(caster, target, spell, result);
    }
    // The bond is the effect alone: no friend or enemy list changes.
    target->getEffects()->addMagicEffect(Effects::ENSLAVE_DAEMON, longDuration(powerLevel),
                                         powerLevel, caster->getID());
    // Printed for a new bond and a prolonged one alike, since the answer of addMagicEffect is not
    // used here.
    printCreatureIsAffectedBy(caster, target, spell);
    // Asked after each binding by the hero, including one made through a summoning. As the bond
    // adds no friend, the daemon just bound counts only if it was a friend already.
    if (isHero(caster) && Singletons::keyConfig && friendsOfEveryKind(*area, *caster)) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_FRIENDLY, true);
    }
}

void Magic::handleSummonDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y) {
    handleSummonDaemon(area, caster, powerLevel, result, x, y, true, false);
}

void Magic::handleSummonDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y, bool announce) {
    handleSummonDaemon(area, caster, powerLevel, result, x, y, announce, false);
}

// Summoning takes two separate rolls: one to bring the daemon, then one inside handleEnslaveDaemon
// to bind it. A critical success carries over and settles both.
void Magic::handleSummonDaemon(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y, bool announce, bool infernal) {
    if (!area || !caster) {
        return;
    }
    // The lock is still held when handleEnslaveDaemon asks for it again below, so it must be one
    // that the same thread can take twice.
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::SUMMON_DAEMON;
    if (const auto target = area->getCreature(x, y)) {
        passesOver(caster, target, spell, result, announce);
        return;
    }
    // A caster of higher level finds the summoning harder.
    if (!area->isPassable(x, y) ||
        !rollAgainst(SUMMON_DIFFICULTY + caster->getLevelModifier(), powerLevel, result)) {
        // A blocked cell and a failed roll end alike, but the blocked cell is found first and
        // costs no dice.
        missesEverything(area, caster, spell, result, x, y, announce);
        return;
    }
    if (announce) {
        printSpellHits(area, caster, spell, result, x, y);
    }
    std::shared_ptr<Creature> daemon;
    // The Infernal is built as a Monster, not a Daemon. The binding asks isDaemon() and not the
    // C++ type, so it can take hold only if this creature answers yes there.
    if (infernal) {
        daemon = std::make_shared<Monster>(std::string("Infernal"));
    } else {
        daemon = std::make_shared<Daemon>();
    }
    daemon->setAllItemsStatic();
    // Where it appears decides whether the hero sees it appear.
    daemon->setLocation(x, y);
    printConjureCreature(area, caster, daemon);
    // The daemon must be in the area before the binding, because handleEnslaveDaemon looks up its
    // target by the cell.
    area->addCreature(daemon, x, y);
    // Bound at once; one that resists stays where it appeared, free.
    handleEnslaveDaemon(area, caster, powerLevel,
                        result == Dice::CRITICAL_SUCCESS ? Dice::CRITICAL_SUCCESS : Dice::SUCCESS,
                        x, y, false);
}

// Puts a mark on the creature, without a roll, for D6 + power turns: power 3 gives 4 to 9. Cast
// again, it prolongs the mark.
void Magic::handleCaptureSoul(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::CAPTURE_SOUL;
    const auto target = area->getCreature(x, y);
    if (!target) {
        missesEverything(area, caster, spell, result, x, y, true);
        return;
    }
    // Without power the spell does nothing, even to a creature that could hold the effect.
    if (powerLevel <= 0 || !target->getEffects()) {
        passesOver(caster, target, spell, result, true);
        return;
    }
    printSpellHits(caster, target, spell, result);
    // Turns, not tens of turns: the soul must leave soon to be caught.
    bestowEffect(caster, target, spell, Effects::CAPTURE_SOUL, Dice::roll("D6") + powerLevel,
                 powerLevel);
}

// There is no roll, so any creature with effects takes the visage. One without them is treated
// like an empty cell and gets the cell form of the lines.
void Magic::handleDemonicVisage(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::DEMONIC_VISAGE;
    const auto target = area->getCreature(x, y);
    if (!target || !target->getEffects()) {
        missesEverything(area, caster, spell, result, x, y, true);
        return;
    }
    printSpellHits(caster, target, spell, result);
    bestowEffect(caster, target, spell, Effects::DEMONIC_VISAGE, longDuration(powerLevel),
                 powerLevel);
}

// Moves the caster to a free, passable cell, with no roll and no use of the power. An occupied or
// blocked cell leaves the caster where it stands.
void Magic::handlePlaneShift(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int /*powerLevel*/,
                             int result, int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::PLANE_SHIFT;
    if (const auto target = area->getCreature(x, y)) {
        passesOver(caster, target, spell, result, true);
        return;
    }
    if (!area->isPassable(x, y)) {
        missesEverything(area, caster, spell, result, x, y, true);
        return;
    }
    printSpellHits(area, caster, spell, result, x, y);
    if (isHero(caster)) {
        actions::say(std::string("You shift to a new location."));
        // A remembered target would now be seen from the wrong place.
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->clearCursor();
        }
    }
    // The caster is moved first, so that whatever entering the tile sets off finds it on the new
    // cell.
    caster->setLocation(x, y);
    Actions::handleTileEntry(area, caster, x, y);
}

void Magic::handleReleaseSoul(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::RELEASE_SOUL;
    const auto target = area->getCreature(x, y);
    if (!target) {
        missesEverything(area, caster, spell, result, x, y, true);
        return;
    }
    printSpellHits(caster, target, spell, result);
    // No roll, resistance or immunity: only a divine shield stands between.
    target->adjustHealth(-getSoulDamage(caster, powerLevel), caster->getID());
    // This must follow the damage, as it looks at the health that is left.
    recordSpellDeath(caster, target, "release soul");
}

// Either the soul goes into the item as an enchantment or the caster takes the damage that a
// target would have taken.
void Magic::handleReleaseSoul(const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Item>& item, int powerLevel, int result) {
    if (!caster || !item) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::RELEASE_SOUL;
    // The type and the cost are tested before the roll, so an unsuitable item costs no dice and
    // even a critical success cannot enchant it. With power 4 the dice must show at least 6.
    if (dynamic_cast<Enchantable*>(item.get()) && item->getEnchantCost() > 0 &&
        rollAgainst(RELEASE_DIFFICULTY, powerLevel, result)) {
        enchantItem(caster, item);
        return;
    }
    // The soul finds nothing to go into and turns on the caster.
    printSpellHasNoEffect(caster, item, spell);
    if (isHero(caster)) {
        actions::say(std::string("The soul's magical energy hits you."));
    }
    caster->adjustHealth(-getSoulDamage(caster, powerLevel), caster->getID());
    // The caster is its own victim here, so a hero killed by the backlash has the spell recorded
    // as the cause of death.
    recordSpellDeath(caster, caster, "release soul");
}

// A failed roll still curses, with Agony alone. A successful one lays the curse of each sin whose
// gem the caster carries, or a random one of the ten if there is no such gem.
void Magic::handleBestowCurse(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::BESTOW_CURSE;
    const auto target = area->getCreature(x, y);
    if (!target) {
        printSpellHits(area, caster, spell, result, x, y);
        printSpellHasNoEffect(area, caster, spell, x, y);
        return;
    }
    if (target->isImmuneToCurse()) {
        printSpellHits(caster, target, spell, result);
        printSpellHasNoEffect(caster, target, spell);
        return;
    }
    // The roll decides which curse falls, not whether one falls; immunity was the way out, and it
    // was tested above.
    if (!rollAgainst(Dice::NORMAL + target->getLevelModifier(), powerLevel, result)) {
        applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY, powerLevel);
        printSpellHits(caster, target, spell, result);
        return;
    }
    // A caster without a pack is treated like one without gems and gets the random curse.
    const auto& pack = caster->getItemArray();
    bool carried = false;
    // The position of a gem is also the offset of its curse, so SIN_GEMS and the curse constants
    // must keep the same order without gaps: index 3, the gem of Greed, gives CURSE_OF_AGONY + 3.
    // The gems are only looked for, not used up.
    for (std::size_t i = 0; i < SIN_GEMS.size(); ++i) {
        if (pack && pack->contains(std::string(SIN_GEMS[i]))) {
            carried = true;
            applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY + int(i), powerLevel);
        }
    }
    if (!carried) {
        // The cast cuts off the fraction: 0.37 x 10 = 3.7 gives 3. The offset stays within 0 to 9
        // as long as uniform() stays below 1.
        const int drawn = static_cast<int>(Random::uniform() * int(SIN_GEMS.size()));
        applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY + drawn, powerLevel);
    }
    // One hit line covers the cast, however many curses were laid.
    printSpellHits(caster, target, spell, result);
}

void Magic::applyCurseEffect(const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Creature>& target, int curse, int powerLevel) {
    // handleBestowCurse does not check the target's effects and relies on this: a creature without
    // them is passed over in silence.
    if (!caster || !target || !target->getEffects()) {
        return;
    }
    // Rolled anew on each call, so curses laid by one cast can run out at different times.
    const int duration = (Dice::roll("D6") + powerLevel) * 10;
    // Agony keeps the full power and the other curses get half, rounded down: power 5 gives 2 and
    // power 1 gives 0. The duration above still uses the full power for each of them.
    const int power = curse == Effects::CURSE_OF_AGONY ? powerLevel : powerLevel / 2;
    target->getEffects()->addCurseEffect(curse, duration, power, caster->getID());
}

} // namespace quarn
