// The spells that amulets teach: five aimed at a cell, three at an item of the caster's pack,
// the cooldown every cast restarts, the miscast of a cursed amulet and the wear of the hero's.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Amulet.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/Target.h"
#include "util/Debugger.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::text;

namespace {

// Every amulet spell is cast at full strength and never needs a roll of its own.
constexpr int AMULET_POWER = 5;
// The strongest orb an unblessed amulet makes of its caster's stamina.
constexpr int MOST_ORB_POWER = 3;
// Compared with 2D6 plus the damage that one element got through. With 4 points through, a roll of
// 6 is enough here, and a roll of 4 when the amulet is blessed. From 8 points on, even the lowest
// roll of 2 reaches this value.
constexpr int RIDER_THRESHOLD = 10;
constexpr int BLESSED_RIDER_THRESHOLD = 8;
// Compared with a bare 2D6, with no power or damage added. A throw of 8 or more comes up in 15 of
// 36 cases, and the blessed amulet's 6 or more in 26 of 36.
constexpr int TILE_THRESHOLD = 8;
constexpr int BLESSED_TILE_THRESHOLD = 6;
// The wear step comes on this roll or less.
constexpr int WEAR_ROLL = 2;

// Without a game animation the spell still takes its full course and only the picture is left out,
// so the handlers can call this unconditionally.
void showEffect(const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showAmuletEffect(amulet, x, y);
    }
}

// 5D6 x 10 turns, each cast rolled anew.
int longDuration() {
    // The sum is multiplied after the roll, so durations run from 50 to 300 in steps of ten. A
    // throw of 17 gives 170 turns.
    return Dice::roll(std::string("5D6")) * 10;
}

// Reached from the default branch of the two dispatchers, when an amulet's effect belongs to
// neither its cell spells nor its item spells. It only logs: the dispatcher carries on to the wear
// roll afterwards.
void unhandled(const char* where, const Amulet& amulet) {
    Debugger::println(std::string("Magic.") + where + " is trying to handle " +
                          text(amulet.getPrefixedName(false)) + " even when it shouldn't!",
                      Debugger::ERROR);
}

// The amulet's sentence-case name for the wear lines; an effect the table does not know (a
// damaged save) falls back on the item's own name.
std::string wornName(const Amulet& amulet) {
    // The lookup result has to be tested before it is dereferenced, since an unknown effect yields
    // nothing.
    const auto name = Amulets::getUpperCaseName(amulet.getEffect());
    return name ? *name : text(amulet.getTheName(true));
}

// One divine effect on the caster, with the hero's gained or refreshed line.
void bless(const std::shared_ptr<Creature>& caster, int kind, const std::string& name) {
    // The return value tells a new effect from one that was already running, and it picks the
    // hero's line. The effect is added for any caster, while the line is written for the hero
    // alone. Each call rolls its own duration, so several blessings from one cast can run out at
    // different times.
    const bool gained =
        caster->getEffects()->addMagicEffect(kind, longDuration(), AMULET_POWER, caster->getID());
    if (isHero(caster)) {
        say(gained ? "You have gained " + name + "." : "Your " + name + " is refreshed.");
    }
}

// The elemental part of the orb's damage that gets past one resistance; may be negative.
struct Part {
    // The orb's damage less one resistance. At zero or below this element leaves no lasting
    // effect, but a negative value still counts in the sum and eats into what the other elements
    // do.
    int damage;
    // Replaces a failed roll for the rider. It does not help an element whose damage was wholly
    // resisted, because such a part is skipped before this is looked at.
    bool vulnerable;
    // Called with the caster, the victim and this element's own damage, not the total of the
    // three.
    void (*rider)(const std::shared_ptr<Creature>&, const std::shared_ptr<Creature>&, int);
};

// Deals one orb blow to one creature. The three elements are summed into a single loss of health,
// and only then does each element that got through try for its rider. The caller passes a power
// and a threshold already adjusted for the amulet's blessing, so nothing here looks at the amulet.
void strike(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Creature>& victim,
            int powerLevel, int riderThreshold) {
    // One damage value serves all three elements, so they differ only by resistance. If it is 6
    // against resistances of 2, 9 and 1, the parts are 4, -3 and 5. The total is 6, and only fire
    // and shock go on to try their riders.
    const int d = Magic::getOrbDamage(caster, powerLevel);
    const Part parts[] = {
        {d - victim->getModifiedFireResistance(false), victim->isVulnerableToFire(),
         &Magic::applyOnFireEffect},
        {d - victim->getModifiedFrostResistance(false), victim->isVulnerableToFrost(),
         &Magic::applyChilledEffect},
        {d - victim->getModifiedShockResistance(false), victim->isVulnerableToShock(),
         &Magic::applyShockedEffect},
    };
    int total = 0;
    for (const auto& part : parts) {
        total += part.damage;
    }
    // Strong resistance to one element can cancel the other two completely. The return also skips
    // the riders, even when a single part was positive.
    if (total <= 0) {
        return;
    }
    // The caster's ID goes along with the loss as its source. The health is read back afterwards,
    // so the cause of death is recorded only when this blow has brought it to zero or less.
    victim->adjustHealth(-total, caster->getID());
    if (victim->getHealth() <= 0) {
        actions::recordCauseOfDeath(victim, Magic::getDamageSpellCauseOfDeath(
                                                caster, victim, "elemental", "elemental orb"));
    }
    for (const auto& part : parts) {
        if (part.damage <= 0) {
            continue;
        }
        // The weakness is asked only when the dice fail.
        if (Dice::roll(std::string("2D6")) + part.damage >= riderThreshold || part.vulnerable) {
            part.rider(caster, victim, part.damage);
        }
    }
}

// Fire, frost, then shock, each die thrown only when the feature could break by it.
bool breaks(const Tile& tile, int threshold) {
    // Every call throws fresh dice. A feature that is both burnable and freezable therefore gets a
    // second chance when the first throw fails, and the first success stops further throws.
    const auto reaches = [threshold] { return Dice::roll(std::string("2D6")) >= threshold; };
    return (tile.isBurnable() && reaches()) || (tile.isFreezable() && reaches()) ||
           (tile.isShockable() && reaches());
}

// A likeness of the target on a free cell around it; false when there is none.
bool placeClone(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                const std::shared_ptr<Amulet>& amulet, const std::shared_ptr<Creature>& target) {
    // The search is centred on the target, not on the caster or on the aimed cell. All later steps
    // need this cell, so nothing is created or befriended before it is known to exist.
    const auto cell = area->getRandomAdjacentLocation(target->getX(), target->getY());
    if (!cell) {
        return false;
    }
    // The image is built from the target, then has its own maximum added to whatever health it
    // started with. It takes over the caster's friends and enemies rather than the target's, so
    // even the likeness of an enemy is set up to stand on the caster's side.
    auto clone = std::make_shared<Illusion>(*target);
    clone->adjustHealth(clone->getMaxHealth());
    caster->copyFriendsToFriend(area, clone);
    caster->copyEnemiesToFriend(area, clone);
    caster->addFriend(clone);
    // No source: the image fades without the lines written for the hero's own effects.
    clone->getEffects()->addMagicEffect(Effects::MIRROR_IMAGE, longDuration(), AMULET_POWER,
                                        std::nullopt);
    area->addCreature(clone, cell->x, cell->y);
    showEffect(amulet, cell->x, cell->y);
    Magic::printConjureCreature(area, caster, clone);
    return true;
}

} // namespace

// Entry point for the five spells aimed at a cell. It starts the cooldown, lets a cursed amulet
// miscast, and otherwise passes the cell to the handler for the amulet's effect. The wear roll
// comes last because it may take away the blessing that the handlers read to choose their stronger
// form.
void Magic::handleAmuletHit(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // Set before the curse is looked at, so a miscast costs the same wait as a proper cast.
    amulet->setBaseCooldown();
    if (amulet->isCursed()) {
        // The miscast replaces the spell altogether. Returning here also skips the wear roll, so a
        // cursed amulet does not deteriorate by being used. The miscast takes the scene lock
        // again, which works because that lock is recursive.
        handleMiscast(caster);
        return;
    }
    switch (amulet->getEffect()) {
    case Amulets::ABJURATION:
        handleDivineShield(area, caster, amulet, x, y);
        break;
    case Amulets::CONJURATION:
        handleConjureDaemon(area, caster, amulet, x, y);
        break;
    case Amulets::EVOCATION:
        handleElementalOrb(area, caster, amulet, x, y);
        break;
    case Amulets::ILLUSION:
        handleCloneCreature(area, caster, amulet, x, y);
        break;
    case Amulets::NECROMANCY:
        handleAnimateDead(area, caster, amulet, x, y);
        break;
    default:
        unhandled("handleAmuletHit", *amulet);
        break;
    }
    handleAmuletBreak(area, caster, amulet);
}

// Counterpart of handleAmuletHit for the three item spells, with the same order of cooldown, curse
// check, spell and wear. The area may be null here, unlike there: the spell is still cast, but the
// wear step is left out and transmutation receives the null area.
void Magic::handleAmuletHitOnItem(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Amulet>& amulet,
                                  const std::shared_ptr<Item>& item) {
    if (!caster || !amulet || !item) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    amulet->setBaseCooldown();
    if (amulet->isCursed()) {
        handleMiscast(caster);
        return;
    }
    const int effect = amulet->getEffect();
    if (isHero(caster)) {
        // Written before the spell runs, so the line names the item as it was known before it
        // could be identified, enchanted or transmuted.
        say("You cast " + text(Amulets::getLowerCaseSpellName(effect)) + " on " +
            text(item->getPrefixedName(false)) + ".");
    }
    // An item in the pack has no cell of its own, so the effect is shown on the caster.
    showEffect(amulet, caster->getX(), caster->getY());
    switch (effect) {
    case Amulets::DIVINATION:
        handleIdentifyItem(caster, amulet, item);
        break;
    case Amulets::ENCHANTMENT:
        handleEnchantItem(caster, amulet, item);
        break;
    case Amulets::TRANSMUTATION:
        handleTransmuteItem(area, caster, amulet, item);
        break;
    default:
        unhandled("handleAmuletHitOnItem", *amulet);
        break;
    }
    if (area) {
        handleAmuletBreak(area, caster, amulet);
    }
}

// Wears the hero's amulet down one stage at a time: first it loses its blessing, then it becomes
// damaged, then it breaks. A blessed, undamaged amulet therefore survives two wear results and
// shatters on the third. Other casters leave at the first check, so their amulets do not wear.
void Magic::handleAmuletBreak(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Amulet>& amulet) {
    if (!area || !caster || !amulet || !isHero(caster)) {
        return;
    }
    // With a modifier of 0 only a double one causes wear, 1 case in 36. A modifier of 1 lets a 3
    // count as well, which makes it 3 in 36.
    if (Dice::roll(std::string("2D6")) - caster->getCriticalFailureModifier() > WEAR_ROLL) {
        return;
    }
    const std::string name = wornName(*amulet);
    bool shattered = false;
    if (amulet->isBlessed()) {
        amulet->setBlessed(false);
        say(name + " has lost its shine.");
    } else if (!amulet->isDamaged()) {
        amulet->setDamaged(true);
        say(name + " is stained by the spell.");
    } else {
        // The amulet leaves the equipment before the event and the necromancy check below, so both
        // run when it is no longer among the hero's things.
        if (const auto& equipment = caster->getEquipment()) {
            equipment->removeItem(amulet);
        }
        say(name + " shatters to pieces.");
        shattered = true;
    }
    SoundDefines::playBreakItemSound(caster);
    if (shattered) {
        // The cast window and the action bar drop the amulet's spell, and undead raised by an
        // amulet of necromancy turn on its former wearer.
        caster->processCreatureEvent(
            CreatureEvent(CreatureEvent::SPELL_FORGOTTEN, caster.get(), Spells::ARCANE));
        Actions::checkAmuletOfNecromancy(area, caster, amulet, nullptr);
    }
}

// The shield goes to the caster whatever cell was aimed at; x and y only place the visual effect.
// A blessed amulet adds might and grace first, as separate effects with their own durations.
void Magic::handleDivineShield(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    showEffect(amulet, x, y);
    // The challenge is judged on the health at the moment of casting, exactly 1, before any of the
    // effects is added.
    if (const auto hero = std::dynamic_pointer_cast<Player>(caster);
        hero && isHero(caster) && hero->getHealth() == 1) {
        hero->setChallenge(Player::THE_BUBBLE_BOY, true);
    }
    if (amulet->isBlessed()) {
        bless(caster, Effects::DIVINE_MIGHT, "divine might");
        bless(caster, Effects::DIVINE_GRACE, "divine grace");
    }
    bless(caster, Effects::DIVINE_SHIELD, "divine shield");
}

// The daemon needs a passable cell without a creature. An occupied cell and an impassable one both
// end without a summoning, but the first line names the creature in the way and the second refers
// to the cell.
void Magic::handleConjureDaemon(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    showEffect(amulet, x, y);
    if (const auto there = area->getCreature(x, y)) {
        printAmuletHasNoEffect(caster, there, amulet);
    } else if (area->isPassable(x, y)) {
        // The summoning's own checks pass on a critical success; its lines are the daemon's.
        handleSummonDaemon(area, caster, AMULET_POWER, Dice::CRITICAL_SUCCESS, x, y, false);
    } else {
        printAmuletHasNoEffect(area, caster, amulet, x, y);
    }
}

// Hits the aimed cell and its eight neighbours, creatures and features alike. There is no
// exception for the caster or for friends, so an orb aimed at an adjacent cell strikes its own
// caster too. The power and both thresholds are settled once before the loop, while damage is
// worked out separately for each blow.
void Magic::handleElementalOrb(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    showEffect(amulet, x, y);
    if (const auto target = area->getCreature(x, y)) {
        printAmuletHits(caster, target, amulet);
    } else {
        printAmuletHits(area, caster, amulet, x, y);
    }
    const bool blessed = amulet->isBlessed();
    // Half the stamina modifier, rounded up.
    const int modifier = caster->getStaminaModifier();
    // A stamina modifier of 3 gives 1 + 1 = 2, and 5 gives 2 + 1 = 3. A 7 would give 4 and is held
    // at 3, while a negative modifier ends at 0. A blessed amulet ignores stamina and uses the
    // full power.
    const int powerLevel =
        blessed ? AMULET_POWER : std::clamp(modifier / 2 + modifier % 2, 0, MOST_ORB_POWER);
    const int riderThreshold = blessed ? BLESSED_RIDER_THRESHOLD : RIDER_THRESHOLD;
    const int tileThreshold = blessed ? BLESSED_TILE_THRESHOLD : TILE_THRESHOLD;
    // No walls and no line of sight; a boss is struck once for each cell it covers.
    for (int cy = y - 1; cy <= y + 1; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            if (const auto victim = area->getCreature(cx, cy)) {
                strike(caster, victim, powerLevel, riderThreshold);
                // A creature shields the feature on its cell: the tile below is not tested, even
                // if the blow did no damage.
                continue;
            }
            const auto tile = area->getTile(cx, cy);
            if (!tile || !breaks(*tile, tileThreshold)) {
                continue;
            }
            // Only the feature on the aimed cell gets a line. Neighbouring ones break silently but
            // earn the same kind of experience.
            if (cx == x && cy == y) {
                printTileIsDestroyedBy(caster, tile, amulet);
            }
            caster->gainExperience(tile->getBreakExperience());
            area->removeTile(tile);
        }
    }
}

void Magic::handleCloneCreature(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    showEffect(amulet, x, y);
    const auto target = area->getCreature(x, y);
    // A huge target is refused before any cell is looked for, and is reported like an empty cell,
    // without naming the creature.
    if (!target || target->isHuge()) {
        printAmuletHasNoEffect(area, caster, amulet, x, y);
        return;
    }
    if (!placeClone(area, caster, amulet, target)) {
        printAmuletHasNoEffect(caster, target, amulet);
        return;
    }
    if (amulet->isBlessed()) {
        // A second likeness only where there is room for one; no line when there is not.
        placeClone(area, caster, amulet, target);
    }
}

// Raises a dead human on the aimed cell as an undead follower. The checks run from the living
// creature to the missing body to the body that is not human, each with its own line, and nothing
// in the area changes until all three have passed.
void Magic::handleAnimateDead(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!area || !caster || !amulet) {
        return;
    }
    showEffect(amulet, x, y);
    if (const auto living = area->getCreature(x, y)) {
        printAmuletHasNoEffect(caster, living, amulet);
        return;
    }
    const auto dead = area->getDeadCreature(x, y);
    if (!dead) {
        printAmuletHasNoEffect(area, caster, amulet, x, y);
        return;
    }
    const auto human = std::dynamic_pointer_cast<Human>(dead);
    if (!human) {
        printAmuletHasNoEffect(caster, dead, amulet);
        return;
    }
    // The body leaves the area before its risen form enters on the same cell. The shared pointer
    // keeps it alive for the message that names both.
    area->removeCreature(dead);
    auto risen = std::make_shared<Undead>(*human);
    if (isHero(caster)) {
        risen->setHostile(false);
    }
    // The body's cell decides whether the hero sees it rise.
    risen->setLocation(x, y);
    printAnimateCreature(area, caster, dead, risen);
    area->addCreature(risen, x, y);
    // Undead raised by the king get no friends, enemies or target copied from him. For other
    // casters the new creature shares their allegiances and starts with the caster as its target.
    if (caster != Singletons::king) {
        caster->copyFriendsToFriend(area, risen);
        caster->copyEnemiesToFriend(area, risen);
        caster->addFriend(risen);
        risen->setTarget(std::make_shared<Target>(caster));
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->clearCursor();
        }
    }
    area->removeAllItems(x, y);
}

// Identifies one item; a blessed amulet may then improve it. An item already identified ends the
// spell at once, so the blessed extras cannot be had by casting on it again.
void Magic::handleIdentifyItem(const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Amulet>& amulet,
                               const std::shared_ptr<Item>& item) {
    if (!caster || !amulet || !item) {
        return;
    }
    if (item->isIdentified()) {
        printAmuletHasNoEffect(caster, item, amulet);
        return;
    }
    // Taken before identification because the closing line quotes the old name beside the new one.
    const std::string before = text(item->getTheName(false));
    identifyItem(caster, item);
    if (isHero(caster)) {
        say("You have identified " + before + " as " + text(item->getPrefixedName(false)) + ".");
    }
    if (!amulet->isBlessed()) {
        return;
    }
    // The branches exclude one another. A blessed item is enchanted on a 5 or 6, a cursed one
    // loses its curse without a roll, and otherwise a 6 on a new die mends and blesses the item. A
    // blessed item that missed the first roll reaches that last die too.
    if (item->isBlessed() && Dice::roll(std::string("D6")) >= 5) {
        handleEnchantItem(caster, amulet, item);
    } else if (item->isCursed()) {
        item->setCursed(false);
        printItemIsNoLongerCursed(caster, item);
    } else if (Dice::roll(std::string("D6")) == 6) {
        printRadiatesDivineLight(caster, item);
        item->setDamaged(false);
        item->setCursed(false);
        item->setBlessed(true);
    }
}

void Magic::handleEnchantItem(const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Amulet>& amulet,
                              const std::shared_ptr<Item>& item) {
    if (!caster || !amulet || !item) {
        return;
    }
    // Being of an enchantable type is not enough: the item must also report an enchanting cost
    // above zero. Identification by a blessed amulet comes through here as well, and then the
    // blessed flag passed on is true.
    if (std::dynamic_pointer_cast<Enchantable>(item) && item->getEnchantCost() > 0) {
        enchantItem(caster, item, amulet->isBlessed());
    } else {
        printAmuletHasNoEffect(caster, item, amulet);
    }
}

void Magic::handleTransmuteItem(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet,
                                const std::shared_ptr<Item>& item) {
    if (!caster || !amulet || !item) {
        return;
    }
    // Any one of these properties rules the item out, and it is left unchanged. A curse must
    // therefore be lifted before the item can be transmuted.
    if (item->isDispellable() || item->isDecursable() || item->isCursed()) {
        printAmuletHasNoEffect(caster, item, amulet);
        return;
    }
    transmuteItem(area, caster, item, amulet->isBlessed());
}

} // namespace quarn
