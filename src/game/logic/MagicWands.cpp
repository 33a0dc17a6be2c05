// Where a zapped wand's bolt lands: the dispatch, then the wands that hurt, curse, cripple or
// kill (orbs, streams, instant death, the blow, the two clouds and the Wand of Wonders). The four
// that change the level or move creatures are in MagicWandsTerrain.cpp.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Wand.h"
#include "gfx/Sequencer.h"
#include "knowledge/Wands.h"
#include "logic/ActionsRules.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/MagicSupport.h"
#include "logic/Result.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace quarn {

using actions::isHero;
using actions::text;
using magic::printZapHits;
using magic::recordZapDeath;
using magic::showWandEffect;

namespace {

using CreaturePtr = std::shared_ptr<Creature>;
using OrbHandler = void (*)(const std::shared_ptr<Area>&, const CreaturePtr&, int, int, int, int,
                            bool);

// The wand flags hold only while the orbs of one zap run, and are false again on every way out
// of the handler, an exception included. They are shared with the spell rules, so they are only
// touched under the scene lock.
class WandOrbFlags {
public:
    // The lock is taken in the initialiser, before either flag is written. A caller that already
    // holds it can still build this object, because the mutex is recursive.
    explicit WandOrbFlags(bool enlarge) : scene_(Sequencer::sceneLock()) {
        Magic::amplified = true;
        Magic::enlarged = enlarge;
    }
    // The body runs before the members are destroyed, so the flags are cleared while the lock is
    // still held. They are set to false, not put back to earlier values, so one guard must not
    // live inside another: the inner one would end the outer one's flags too early.
    ~WandOrbFlags() {
        Magic::amplified = false;
        Magic::enlarged = false;
    }
    // A copy would clear the flags when it died, while the first guard still needed them.
    WandOrbFlags(const WandOrbFlags&) = delete;
    WandOrbFlags& operator=(const WandOrbFlags&) = delete;

private:
    std::lock_guard<std::recursive_mutex> scene_;
};

void showTrail(int effect, int x, int y, int delay) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showEffect(effect, x, y, delay);
    }
}

// The orbs of a blessed wand pass their own checks; any other wand's succeed plainly.
int orbResult(const Wand& wand) {
    return wand.isBlessed() ? Dice::CRITICAL_SUCCESS : Dice::SUCCESS;
}

// The threshold a wand's tile roll must reach.
int tileThreshold(const Wand& wand) {
    // Both the streams and the instant death wands compare 2D6 plus mastery with this, and meeting
    // it exactly is enough to break the tile.
    return wand.isBlessed() ? Dice::EASY : Dice::MEDIUM;
}

// Half the stamina modifier, rounded up (3 gives 2, -5 gives -2).
int halfRoundedUp(int modifier) {
    // Integer division cuts towards zero, which already rounds a negative half up, so only the
    // positive side needs the extra 1: 4 gives 5 / 2 = 2, and -1 gives 0.
    return modifier > 0 ? (modifier + 1) / 2 : modifier / 2;
}

// What sets one orb or stream wand apart.
struct OrbWand {
    int effect;
    // The handler of the orb spell itself; the wand's mastery stands in for the caster's power
    // level.
    OrbHandler orb;
    // Goes into the cause of death if the hero falls to this wand.
    const char* damageWord;
    // Null for the wands that go through zapOrb, which doesn't read it. breakStreamTile calls it
    // without a test, so a stream wand must name one.
    bool (Tile::*breaks)() const;
    // The effect drawn on the cells a stream crosses; -1 for the orb wands, which draw no trail.
    int trail;
};

} // namespace

// ---- the dispatch

void Magic::handleWandHit(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Wand>& wand, int x, int y) {
    // Returning here also spends no charge and teaches nothing.
    if (!area || !caster || !wand) {
        return;
    }
    // Held until the charge is spent, so that effect, learning and payment form one step. The
    // handlers lock again, which the recursive mutex allows.
    std::lock_guard scene(Sequencer::sceneLock());
    // Read before the handler runs, so what the hero learns is the kind that was zapped.
    const int effect = wand->getEffect();
    // A value without a handler is logged, and the zap then goes on to the learning test and the
    // charge like any other.
    if (const auto handler = getWandHandler(effect)) {
        handler(area, caster, wand, x, y);
    } else {
        Debugger::println("Magic.handleWandHit is trying to handle " +
                              text(wand->getPrefixedName(false)) + " even when it shouldn't!",
                          Debugger::ERROR);
    }
    // Learnt and paid after the effect, also when it came to nothing; a damaged value that names
    // no kind or several teaches none.
    if (isHero(caster) && BitDefines::countBits(effect) == 1) {
        // After a Wand of Wonders this marks Wonders as known, not the kind it drew: the drawn
        // handler is called directly and doesn't come back through here.
        Singletons::player->setWandKnown(effect, true);
    }
    // The one place in these handlers where a charge is paid, so a Wand of Wonders pays once for
    // itself and nothing for the wand it drew.
    wand->useCharge(caster);
}

// Matches whole values, so a value that combines several kinds reaches the default. The null
// result has to be tested unless the caller knows that its value has a case, as the draw of the
// Wand of Wonders does.
Magic::WandHandler Magic::getWandHandler(int effect) {
    switch (effect) {
    case Wands::BLIZZARD:
        return &Magic::handleWandOfBlizzard;
    case Wands::BURNING:
        return &Magic::handleWandOfBurning;
    case Wands::CHILLING:
        return &Magic::handleWandOfChilling;
    case Wands::CORRUPTION:
        return &Magic::handleWandOfCorruption;
    case Wands::CRIPPLING:
        return &Magic::handleWandOfCrippling;
    case Wands::CRUSHING:
        return &Magic::handleWandOfCrushing;
    case Wands::ENTRAPMENT:
        return &Magic::handleWandOfEntrapment;
    case Wands::EXCAVATION:
        return &Magic::handleWandOfExcavation;
    case Wands::FREEZING:
        return &Magic::handleWandOfFreezing;
    case Wands::INFECTION:
        return &Magic::handleWandOfInfection;
    case Wands::INFERNO:
        return &Magic::handleWandOfInferno;
    case Wands::KNOCKING:
        return &Magic::handleWandOfKnocking;
    case Wands::MAELSTROM:
        return &Magic::handleWandOfMaelstrom;
    case Wands::MELTING:
        return &Magic::handleWandOfMelting;
    case Wands::POLLUTION:
        return &Magic::handleWandOfPollution;
    case Wands::SHIFTING:
        return &Magic::handleWandOfShifting;
    case Wands::SHOCKING:
        return &Magic::handleWandOfShocking;
    case Wands::TEMPEST:
        return &Magic::handleWandOfTempest;
    case Wands::WONDERS:
        return &Magic::handleWandOfWonders;
    case Wands::ZAPPING:
        return &Magic::handleWandOfZapping;
    default:
        // Channeling and Wishing act on their user through the item commands.
        return nullptr;
    }
}

// ---- the orb family: one enlarged and amplified orb at the landing cell

namespace {

// Shows the effect, sets the flags, prints the hit line, lets the orb loose, and then looks
// whether the hero died of it. The hit line comes before the orb because it looks up the creature
// on the landing cell, which the orb may change.
void zapOrb(const OrbWand& kind, const std::shared_ptr<Area>& area, const CreaturePtr& caster,
            const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    showWandEffect(kind.effect, x, y);
    // Needs a name: an unnamed temporary would be destroyed at the end of this line and clear the
    // flags before the orb runs.
    const WandOrbFlags flags(true);
    printZapHits(area, caster, wand, x, y);
    kind.orb(area, caster, wand->getMastery(), orbResult(*wand), x, y, false);
    const auto& hero = Singletons::player;
    // An enlarged orb can catch the hero beside the landing cell, so the test allows a distance of
    // 1. recordZapDeath then checks the health, so a hero who survived gets no cause of death.
    if (hero && hero->isAt(x, y, 1)) {
        recordZapDeath(caster, hero, *wand, kind.damageWord);
    }
}

const OrbWand BLIZZARD = {Wands::BLIZZARD, &Magic::handleFrozenOrb, "frost", nullptr, -1};
const OrbWand INFECTION = {Wands::INFECTION, &Magic::handleVirulentOrb, "disease", nullptr, -1};
const OrbWand INFERNO = {Wands::INFERNO, &Magic::handleFlamingOrb, "fire", nullptr, -1};
const OrbWand POLLUTION = {Wands::POLLUTION, &Magic::handleVenomousOrb, "poison", nullptr, -1};
const OrbWand TEMPEST = {Wands::TEMPEST, &Magic::handleElectricOrb, "shock", nullptr, -1};

// These three use the same orb handlers as Inferno, Blizzard and Tempest above. What differs is
// the path through the code: zapStream sends a small orb at each occupied cell of a line and may
// break tiles, where zapOrb sends one enlarged orb at the landing cell.
const OrbWand BURNING = {Wands::BURNING, &Magic::handleFlamingOrb, "fire", &Tile::isBurnable, 63};
const OrbWand CHILLING = {Wands::CHILLING, &Magic::handleFrozenOrb, "frost", &Tile::isFreezable,
                          62};
const OrbWand SHOCKING = {Wands::SHOCKING, &Magic::handleElectricOrb, "shock", &Tile::isShockable,
                          64};
// The crippling stream has no orb and breaks nothing; only its trail is shared.
constexpr int CRIPPLING_TRAIL = 69;

} // namespace

void Magic::handleWandOfBlizzard(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    zapOrb(BLIZZARD, area, caster, wand, x, y);
}

void Magic::handleWandOfInfection(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Wand>& wand, int x, int y) {
    zapOrb(INFECTION, area, caster, wand, x, y);
}

void Magic::handleWandOfInferno(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    zapOrb(INFERNO, area, caster, wand, x, y);
}

void Magic::handleWandOfPollution(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Wand>& wand, int x, int y) {
    zapOrb(POLLUTION, area, caster, wand, x, y);
}

void Magic::handleWandOfTempest(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    zapOrb(TEMPEST, area, caster, wand, x, y);
}

// ---- the streams: every cell of the line from the caster to the landing cell

namespace {

// The line of the stream, or none (after the no-effect line) when nothing lies on it.
Area::Path streamLine(int effect, const std::shared_ptr<Area>& area, const CreaturePtr& caster,
                      const std::shared_ptr<Wand>& wand, int x, int y) {
    showWandEffect(effect, x, y);
    // The line is worked out once, before anything is hit, and the stream follows it even if the
    // caster or a victim is moved on the way.
    auto line = area->getLocationsWithinPath(caster->getX(), caster->getY(), x, y);
    printZapHits(area, caster, wand, x, y);
    // The empty line is still returned, and the callers need print nothing more about it.
    if (line.empty()) {
        Magic::printWandHasNoEffect(caster, wand);
    }
    return line;
}

// The caster's own cell is passed over, unless the wand is turned on its user (a cursed one) or
// the line holds nothing else.
bool skipped(const Area::Path& line, std::size_t i, const Creature& caster, const Wand& wand) {
    // The position is compared as well as the index, so a path that starts beside the caster loses
    // no cell. With a line of four cells from the caster, an uncursed wand begins at index 1 and a
    // cursed one at index 0; a line of one cell is always used.
    return i == 0 && line.size() > 1 && !wand.isCursed() && caster.isAt(line[i].x, line[i].y);
}

// Tries to break the tile of a cell where no creature stands. Breaking a tile earns the caster
// experience wherever it lies on the line.
void breakStreamTile(const OrbWand& kind, const std::shared_ptr<Area>& area,
                     const CreaturePtr& caster, const std::shared_ptr<Wand>& wand, int cx, int cy,
                     bool landing) {
    const auto tile = area->getTile(cx, cy);
    // Tested before the dice, so no roll is spent on a cell without a tile or on a tile this
    // element can't break.
    if (!tile || !((*tile).*kind.breaks)()) {
        return;
    }
    if (Dice::roll(std::string("2D6")) + wand->getMastery() < tileThreshold(*wand)) {
        return;
    }
    // Tiles broken on the way to the landing cell go without a line of their own.
    if (landing) {
        Magic::printTileIsDestroyedBy(caster, tile, wand);
    }
    // The experience is read from the tile before the tile leaves the area.
    caster->gainExperience(tile->getBreakExperience());
    area->removeTile(tile);
}

// Each cell of the stream's line in turn, the caster's own passed over as `skipped` says, with
// the trail drawn behind every cell before the landing one.
void alongStream(const Area::Path& line, const Creature& caster, const Wand& wand, int trail,
                 const std::function<void(int x, int y, bool landing)>& visit) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (skipped(line, i, caster, wand)) {
            continue;
        }
        const auto [cx, cy] = line[i];
        const bool landing = i + 1 == line.size();
        // The visit comes before the trail, and the trail is drawn whether or not the visit found
        // anything on the cell.
        visit(cx, cy, landing);
        if (!landing) {
            // The delay grows with the index, so the trail appears to run outwards. On a line of
            // five cells with the caster's own skipped, cells 1, 2 and 3 get delays of 100, 200
            // and 300, and cell 4, the landing one, gets no trail.
            showTrail(trail, cx, cy, 100 * static_cast<int>(i));
        }
    }
}

// Follows the line and gives each cell either an orb, if a creature stands there, or a try at
// breaking its tile.
void zapStream(const OrbWand& kind, const std::shared_ptr<Area>& area, const CreaturePtr& caster,
               const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const auto line = streamLine(kind.effect, area, caster, wand, x, y);
    // streamLine has already told the player that nothing happened.
    if (line.empty()) {
        return;
    }
    // Each orb stays on its single cell, with the extra die.
    const WandOrbFlags flags(false);
    alongStream(line, *caster, *wand, kind.trail, [&](int cx, int cy, bool landing) {
        // The pointer is taken before the orb and keeps the creature alive, so its health can
        // still be read afterwards even if the orb made the area drop it.
        if (const auto victim = area->getCreature(cx, cy)) {
            kind.orb(area, caster, wand->getMastery(), orbResult(*wand), cx, cy, false);
            // Each orb stays on its cell, so the creature found there is the one to check, without
            // the search around the hero that zapOrb makes.
            recordZapDeath(caster, victim, *wand, kind.damageWord);
        } else {
            breakStreamTile(kind, area, caster, wand, cx, cy, landing);
        }
    });
}

// One condition of the crippling stream, drawn by a D6.
struct Condition {
    int status;
    // Asked of the victim before the effect is added; an immune victim loses that draw.
    bool (Creature::*immune)() const;
    // Whether the wand's mastery lengthens the condition.
    bool withMastery;
};

// The order is that of the die: face 1 is blindness, face 6 is sleep. Moving a row changes which
// face draws it, and the table must keep six rows to match the D6. Blindness alone lasts 2D6
// without the mastery.
constexpr std::array<Condition, 6> CONDITIONS = {{
    {Effects::BLINDED, &Creature::isImmuneToBlind, false},
    {Effects::CONFUSED, &Creature::isImmuneToConfusion, true},
    {Effects::DEAFENED, &Creature::isImmuneToDeafen, true},
    {Effects::PARALYSED, &Creature::isImmuneToParalysis, true},
    {Effects::SILENCED, &Creature::isImmuneToSilence, true},
    {Effects::ASLEEP, &Creature::isImmuneToSleep, true},
}};

// Draws one to three conditions, or two to six with a blessed wand. The draws are independent, so
// the same condition may come up twice.
void cripple(const CreaturePtr& caster, const CreaturePtr& victim, const Wand& wand) {
    const int mastery = wand.getMastery();
    int count = Dice::roll(std::string("D3"));
    if (wand.isBlessed()) {
        count += Dice::roll(std::string("D3"));
    }
    for (int n = 0; n < count; ++n) {
        // The clamp keeps the table index between 0 and 5 whatever the roll returns.
        const int face = std::clamp(Dice::roll(std::string("D6")), 1, 6);
        const Condition& condition = CONDITIONS[static_cast<std::size_t>(face - 1)];
        // The draw is used up and not rolled again, so an immune victim may end up with fewer
        // conditions than were drawn, or none.
        if (((*victim).*condition.immune)() || !victim->getEffects()) {
            continue;
        }
        // With a 7 on the dice and mastery 3, confusion lasts 10 and blindness 7.
        const int duration = Dice::roll(std::string("2D6")) + (condition.withMastery ? mastery : 0);
        victim->getEffects()->addStatusEffect(condition.status, duration, mastery, caster->getID());
    }
}

} // namespace

void Magic::handleWandOfBurning(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    zapStream(BURNING, area, caster, wand, x, y);
}

void Magic::handleWandOfChilling(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    zapStream(CHILLING, area, caster, wand, x, y);
}

void Magic::handleWandOfShocking(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    zapStream(SHOCKING, area, caster, wand, x, y);
}

void Magic::handleWandOfCrippling(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const auto line = streamLine(Wands::CRIPPLING, area, caster, wand, x, y);
    // An empty line needs no test here, since the loop then makes no visit. No orb flags are set
    // either, because this stream calls no orb handler.
    alongStream(line, *caster, *wand, CRIPPLING_TRAIL, [&](int cx, int cy, bool) {
        if (const auto victim = area->getCreature(cx, cy)) {
            cripple(caster, victim, *wand);
        }
    });
}

// ---- instant death: damage of the element, then the death roll and the element's rider

namespace {

struct DeathWand {
    int effect;
    // Lowers the damage and also raises the roll that the rider must reach.
    int (Creature::*resistance)(bool head) const;
    // A vulnerable target takes the rider even when the roll for it fails.
    bool (Creature::*vulnerable)() const;
    // Receives the damage dealt as its power level, so a harder hit leaves a stronger rider.
    void (*rider)(const CreaturePtr& source, const CreaturePtr& target, int powerLevel);
    bool (Tile::*breaks)() const;
};

const DeathWand FREEZING = {Wands::FREEZING, &Creature::getModifiedFrostResistance,
                            &Creature::isVulnerableToFrost, &Magic::applyChilledEffect,
                            &Tile::isFreezable};
const DeathWand MELTING = {Wands::MELTING, &Creature::getModifiedFireResistance,
                           &Creature::isVulnerableToFire, &Magic::applyOnFireEffect,
                           &Tile::isBurnable};
const DeathWand ZAPPING = {Wands::ZAPPING, &Creature::getModifiedShockResistance,
                           &Creature::isVulnerableToShock, &Magic::applyShockedEffect,
                           &Tile::isShockable};

// A value that is neither Melting nor Zapping gets the Freezing row. The reference stays good
// after the call, because the rows live as long as the program.
const DeathWand& deathWand(int effect) {
    if (effect == Wands::MELTING) {
        return MELTING;
    }
    return effect == Wands::ZAPPING ? ZAPPING : FREEZING;
}

} // namespace

// On an empty cell, tries to break the tile. On a creature, it deals the elemental damage first,
// and that damage then feeds both the instant death roll and the roll for the rider.
void Magic::zapInstantDeath(int effect, const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const DeathWand& kind = deathWand(effect);
    showWandEffect(kind.effect, x, y);
    const auto target = area->getCreature(x, y);
    if (!target) {
        const auto tile = area->getTile(x, y);
        // The roll stands last, so dice are thrown only for a tile that this element can break. A
        // failed roll ends in the same no-effect line as a bare cell.
        if (tile && ((*tile).*kind.breaks)() &&
            Dice::roll(std::string("2D6")) + wand->getMastery() >= tileThreshold(*wand)) {
            printWandHits(area, caster, wand, x, y);
            printTileIsDestroyedBy(caster, tile, wand);
            caster->gainExperience(tile->getBreakExperience());
            area->removeTile(tile);
        } else {
            printWandHasNoEffect(area, caster, wand, x, y);
        }
        return;
    }
    const int resistance = ((*target).*kind.resistance)(false);
    // A D6 of 4, a stamina modifier of 3 (halved to 2) and a resistance of 1 give 4 + 2 - 1 = 5.
    const int damage =
        Dice::roll(std::string("D6")) + halfRoundedUp(caster->getStaminaModifier()) - resistance;
    // A target that resists all the damage is also spared the death roll and the rider, even if it
    // is vulnerable to the element.
    if (damage <= 0) {
        printWandHasNoEffect(caster, target, wand);
        return;
    }
    printWandHits(caster, target, wand);
    target->adjustHealth(-damage, caster->getID());
    // A hero felled by the damage alone skips the instant death roll, which could otherwise
    // replace this cause of death with the instant one. Other creatures go on to that roll
    // whatever their health.
    if (isHero(target) && target->getHealth() <= 0) {
        // Takes the effect of the row, so under a Wand of Wonders the damage type is that of the
        // drawn wand while the name is that of the wand in hand.
        Singletons::player->setCauseOfDeath(getWandCauseOfDeath(caster, wand, kind.effect));
    } else {
        handleWandInstantDeath(caster, target, wand, damage);
    }
    // The rider comes also to a creature already killed: the effect services ignore the dead.
    if (Dice::roll(std::string("2D6")) + damage >= Dice::MEDIUM + resistance ||
        ((*target).*kind.vulnerable)()) {
        // With damage 5 and resistance 1, the 2D6 must come to at least MEDIUM - 4.
        kind.rider(caster, target, damage);
    }
}

void Magic::handleWandOfFreezing(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    zapInstantDeath(Wands::FREEZING, area, caster, wand, x, y);
}

void Magic::handleWandOfMelting(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    zapInstantDeath(Wands::MELTING, area, caster, wand, x, y);
}

void Magic::handleWandOfZapping(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    zapInstantDeath(Wands::ZAPPING, area, caster, wand, x, y);
}

// The death roll shared by the three elemental wands, which pass the damage dealt, and by the
// Maelstrom, which passes the wand's mastery. A higher value makes the kill likelier, and a larger
// size modifier makes it less so.
void Magic::handleWandInstantDeath(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Creature>& target,
                                   const std::shared_ptr<Wand>& wand, int value) {
    if (!caster || !target || !wand || target->isImmuneToInstantDeath()) {
        return;
    }
    // With a value of 5 and a size modifier of 2, the 2D6 must reach MEDIUM - 3; meeting it
    // exactly kills.
    if (Dice::roll(std::string("2D6")) + value < Dice::MEDIUM + target->getSizeModifier()) {
        return;
    }
    if (isHero(target)) {
        // Written before the kill, which the hero's death handling may already read.
        Singletons::player->setCauseOfDeath(
            getWandCauseOfDeath(caster, wand, wand->getEffect(), true));
    }
    target->killInstantly(caster->getID());
}

// The form for a death by damage, which names the damage type as well as the wand.
std::string Magic::getWandCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Wand>& wand, int effect) {
    return getWandCauseOfDeath(caster, wand, effect, false);
}

std::string Magic::getWandCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Wand>& wand, int effect,
                                       bool instant) {
    // The name comes from the wand in hand, not from the effect, and falls back to a plain "wand"
    // when there is none.
    std::string name = wand ? text(wand->getName()) : std::string("wand");
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold for letters outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The effect isn't used on this branch: an instant death names the wand but no damage type.
    if (instant) {
        return getInstantDeathCauseOfDeath(caster, nullptr, name);
    }
    return getDamageSpellCauseOfDeath(caster, nullptr, text(Wands::getDamageType(effect)), name);
}

// ---- the blow

void Magic::handleWandOfKnocking(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    showWandEffect(Wands::KNOCKING, x, y);
    const auto target = area->getCreature(x, y);
    if (!target) {
        printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    // Neither mastery nor stamina counts here: a roll of 7 against a resistance of 3 deals 4.
    const int damage =
        Dice::roll(std::string("2D6")) - target->getModifiedPhysicalResistance(false);
    // A blow that is fully resisted doesn't push either.
    if (damage <= 0) {
        return;
    }
    target->adjustHealth(-damage, caster->getID());
    // Written before the push, so the cause is already set if the blow itself killed the hero.
    recordZapDeath(caster, target, *wand, "physical");
    // Only the push: the damage is already dealt.
    auto push = std::make_shared<Result>();
    // The other fields of this fresh result are left as built, so the wand's own damage isn't
    // passed on a second time.
    push->setKnockBackDamage(1);
    Damage::applyDamageEffects(area, caster, target, push);
}

// ---- the clouds

void Magic::handleWandOfCorruption(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int mastery = wand->getMastery();
    // Uses the victim's effects without a test, so the check in the visit below must come first.
    // Each curse rolls its own duration: a 7 with mastery 3 gives (7 + 3) * 10 = 100.
    const auto curse = [&](const CreaturePtr& victim, int kind) {
        const int duration = (Dice::roll(std::string("2D6")) + mastery) * 10;
        victim->getEffects()->addCurseEffect(kind, duration, mastery, caster->getID());
    };
    magic::spreadCloud(area, caster, wand, x, y, Wands::CORRUPTION, [&](int cx, int cy) {
        const auto victim = area->getCreature(cx, cy);
        // The caster isn't excluded, so a cloud that reaches its own zapper curses them too.
        if (victim && !victim->isImmuneToCurse() && victim->getEffects()) {
            curse(victim, Effects::CURSE_OF_AGONY);
            if (wand->isBlessed()) {
                curse(victim, Effects::CURSE_OF_HUNGER);
                curse(victim, Effects::CURSE_OF_THIRST);
            }
        }
        // The cloud shows on each cell in the radius, whether or not someone was cursed there.
        return true;
    });
}

void Magic::handleWandOfMaelstrom(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // The vortex spares nobody, its zapper included.
    magic::spreadCloud(area, caster, wand, x, y, Wands::MAELSTROM, [&](int cx, int cy) {
        // No damage comes first: the mastery alone is added to the death roll, and a creature that
        // passes it is left unharmed by this wand.
        if (const auto victim = area->getCreature(cx, cy)) {
            handleWandInstantDeath(caster, victim, wand, wand->getMastery());
        }
        return true;
    });
}

// ---- the Wand of Wonders

void Magic::handleWandOfWonders(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // Wonders is left out, so a draw can't start another draw. Each entry must have a case in
    // getWandHandler, because the handler found for it is called without a null test.
    static constexpr std::array<int, 19> DRAWN = {
        Wands::BLIZZARD, Wands::BURNING,    Wands::CHILLING,   Wands::CORRUPTION, Wands::CRIPPLING,
        Wands::CRUSHING, Wands::ENTRAPMENT, Wands::EXCAVATION, Wands::FREEZING,   Wands::INFECTION,
        Wands::INFERNO,  Wands::KNOCKING,   Wands::MAELSTROM,  Wands::MELTING,    Wands::POLLUTION,
        Wands::SHIFTING, Wands::SHOCKING,   Wands::TEMPEST,    Wands::ZAPPING,
    };
    // Shown in addition to the effect of the drawn wand, whose handler shows its own.
    showWandEffect(Wands::WONDERS, x, y);
    const int count = static_cast<int>(DRAWN.size());
    // A source that answers 1 still draws inside the list.
    const int index = std::min(static_cast<int>(Random::uniform() * count), count - 1);
    // A random value of 0.5 gives 9.5, cut to index 9, which is Infection. A value of 1 gives 19,
    // held back to index 18, which is Zapping.
    const int drawn = DRAWN[static_cast<std::size_t>(index)];
    Debugger::println("Magic.handleWandOfWonders draws " + text(Wands::getName(drawn)),
                      Debugger::DEBUG);
    // The Wand of Wonders itself goes on: its mastery, blessing and curse count and its name is
    // the one in every line.
    getWandHandler(drawn)(area, caster, wand, x, y);
}

} // namespace quarn
