// Spells, scrolls, amulets and wands aimed at a cell, and orders to friends.

#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/Target.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace quarn {

using actions::text;

namespace {

// Empty when no cast animation is set or the one that is set has another type, so each caller
// tests the result before it writes.
std::shared_ptr<CastAnimation> castRecord() {
    return std::dynamic_pointer_cast<CastAnimation>(Singletons::getCastAnimation());
}

// The view ends the turn without a flight.
void clearCast() {
    // Written on the paths of `launch` that use the turn but send nothing: the null caster
    // replaces whatever an earlier cast left in the record.
    if (auto record = castRecord()) {
        record->setData(nullptr, 0, 0, 0, Dice::FAILURE, 0);
    }
}

// Silent for any creature but the hero. It only speaks and plays the sound; the caller returns
// false itself so that no turn is used.
void refuse(const Creature& caster, const std::string& line) {
    if (caster.isHero()) {
        actions::say(line);
        SoundDefines::playCantUseSound();
    }
}

// Integer halving with a floor of one: a duration of 7 becomes 3, while 1 is left alone because
// halving it would give 0. Nothing happens without the effect.
void halveInvisibility(Creature& c) {
    if (auto invisible = c.getEffects()->findEffect(Effects::INVISIBLE);
        invisible && invisible->getDuration() > 1) {
        invisible->setDuration(invisible->getDuration() / 2);
    }
}

// What sets the four casting actions apart; the steps they share run in `launch`.
struct Cast {
    // Told to the hero alone, when the aimed cell is in full shadow.
    std::string darkLine;
    // Worked out by the action before `launch` runs: the spell or item may be aimed at a map tile
    // or at any target.
    bool allowed;
    std::string wrongKindLine;
    std::string unreachableLine;
    // Asked about the creature on the aimed cell. The callbacks capture the action's locals by
    // reference, so they are valid only while that action is running and must not be kept after
    // `launch` returns.
    std::function<bool(const Creature&)> hostileAgainst;
    // Rolls the spell's to-hit (and pays for it); items always succeed.
    std::function<int()> roll;
    // Fills the cast record with the rolled result and the cell where the flight ends, which is
    // not the aimed cell after a drift.
    std::function<void(int result, int x, int y)> load;
    // Gets the name of what was aimed at, and runs after `load`. For a scroll it also takes the
    // item out of the pack.
    std::function<void(const std::string& label)> say;
};

// The three refusals come first and return false with nothing paid or changed. From the roll
// onwards each path returns true and reveals a hidden caster, whether a flight was loaded or not.
// `spell` opens the miscast and drift branches, which items never enter.
bool launch(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster, int x,
            int y, const Cast& cast, bool spell) {
    // Only the hero is held to what the shadow map shows; other casters go straight on to the next
    // checks.
    if (caster->isHero() && area->getShadowTile(x, y) == 1) {
        refuse(*caster, cast.darkLine);
        return false;
    }
    if (!cast.allowed) {
        Debugger::println(cast.wrongKindLine, Debugger::ERROR);
        return false;
    }
    if (!Actions::inLineOfFire(*area, *caster, x, y)) {
        refuse(*caster, cast.unreachableLine);
        return false;
    }
    // The roll is also the payment, so it has to stay below all the refusals. Moving it up would
    // charge the caster for a cast that never happens.
    const int result = cast.roll();
    halveInvisibility(*caster);
    // The label starts as the description of the cell itself and is replaced by the creature's
    // name if one stands there.
    std::string label = text(area->onHit(x, y));
    if (auto target = area->getCreature(x, y)) {
        label = text(target->getPrefixedName(false));
        // The caster can be its own target, as with a cursed wand, and must not become its own
        // enemy. The enmity is settled before the outcome is looked at, so a spell that then
        // drifts or miscasts has still made one.
        if (target != caster && !caster->isEnemy(target) && cast.hostileAgainst(*target)) {
            caster->addEnemy(target);
        }
        // The caster cannot bring itself to harm the target. The roll is already made, so the turn
        // is used, but the record is cleared and no cast line is told.
        if (!Actions::canAttackCheck(caster, target)) {
            clearCast();
            Actions::revealHiddenCreature(caster);
            return true;
        }
    }
    int stopX = x;
    int stopY = y;
    // Tested before the ordinary failure, so a critical one miscasts on the caster and never
    // drifts.
    if (spell && result == Dice::CRITICAL_FAILURE) {
        clearCast();
        Magic::handleMiscast(caster);
        Actions::revealHiddenCreature(caster);
        return true;
    }
    if (spell && Dice::isFailure(result)) {
        // The spell drifts onto one of the eight cells around the aimed one.
        int dx = 0;
        int dy = 0;
        // Each draw is scaled by 3, truncated and lowered by 1, giving -1, 0 or 1: a draw of 0.9
        // becomes 2.7, then 2, then 1. The pair (0, 0) is drawn again, since it would land a
        // failed spell on the aimed cell.
        while (dx == 0 && dy == 0) {
            dx = static_cast<int>(3 * Random::uniform()) - 1;
            dy = static_cast<int>(3 * Random::uniform()) - 1;
        }
        stopX += dx;
        stopY += dy;
    }
    cast.load(result, stopX, stopY);
    // The label still names the aimed cell or creature after a drift, so the line does not give
    // the miss away.
    cast.say(label);
    Actions::revealHiddenCreature(caster);
    return true;
}

std::string nameOf(const Creature& c) {
    return text(c.getName());
}

} // namespace

int Actions::getSpellHitModifier(const std::shared_ptr<Creature>& caster, int spell) {
    if (!caster) {
        return 0;
    }
    // The ability bonus and the bonus from effects are added first and capped together, so effects
    // cannot lift the sum above what the equipment allows.
    const int base = (Spells::usesCharismaModifier(spell) ? caster->getCharismaModifier()
                                                          : caster->getStaminaModifier()) +
                     caster->getSpellHitModifier();
    int cap = caster->getEquipment()->getMaxCastModifier();
    // This raises the cap, not the result. With a base of 5 and a cap of 1 a celestial spell gets
    // 2 and another spell 1, while a base of -1 stays -1 for both.
    if ((spell & Spells::CELESTIAL_MASK) != 0 && cap < 2) {
        cap = 2;
    }
    return std::min(base, cap);
}

bool Actions::castSpellAt(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& caster, int x, int y, int spell,
                          bool print) {
    if (!area || !caster || spell <= 0) {
        return false;
    }
    const std::string name = text(Spells::getLowerCaseName(spell));
    const int modifier = getSpellHitModifier(caster, spell);
    Cast cast;
    cast.darkLine = "You can't cast where you can't see.";
    cast.allowed = Spells::canBeCastOnMapTilesOnly(spell) || Spells::canBeCastOnAnyTarget(spell);
    cast.wrongKindLine =
        "Actions.castSpellAt is trying to handle " + name + " even when it shouldn't!";
    cast.unreachableLine = "You can't cast " + name + " there.";
    cast.hostileAgainst = [&](const Creature& c) { return Spells::isHostileAgainst(spell, &c); };
    // Half the distance, rounded down, plus the deflection of whoever stands on the cell: 5 cells
    // away with a deflection of 3 gives 2 + 3 = 5.
    cast.roll = [&] {
        const int range =
            getDistance(caster->getX(), caster->getY(), x, y) / 2 + getDeflectModifier(area, x, y);
        return Magic::spellToHitCheck(caster, modifier, range, spell);
    };
    cast.load = [&](int result, int stopX, int stopY) {
        if (auto record = castRecord()) {
            // The to-hit roll uses the modifier as it is, negative or not, but the record never
            // gets less than 0.
            record->setData(caster, spell, stopX, stopY, result, std::max(modifier, 0));
        }
    };
    cast.say = [&](const std::string& label) {
        if (caster->isHero()) {
            actions::say("You cast " + name + " at " + label + ".");
        } else if (print) {
            // The hero recognises another caster's spell only when knowing it too; otherwise, or
            // with no player set, the line says just "a spell".
            const bool known = Singletons::player && Singletons::player->isSpellKnown(spell);
            actions::say(nameOf(*caster) +
                         (known ? " casts " + name : std::string(" casts a spell")) + " at " +
                         label + ".");
        }
    };
    return launch(area, caster, x, y, cast, true);
}

bool Actions::castScrollAt(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Scroll>& scroll, int x, int y, bool print) {
    if (!area || !caster || !scroll) {
        return false;
    }
    const int effect = scroll->getEffect();
    const std::string theName = text(scroll->getTheName(false));
    const std::string prefixed = text(scroll->getPrefixedName(false));
    Cast cast;
    cast.darkLine = "You can't cast where you can't see.";
    cast.allowed =
        Scrolls::canBeCastOnMapTilesOnly(effect) || Scrolls::canBeCastOnAnyTarget(effect);
    cast.wrongKindLine =
        "Actions.castScrollAt is trying to handle " + prefixed + " even when it shouldn't!";
    cast.unreachableLine = "You can't cast " + theName + " there.";
    cast.hostileAgainst = [&](const Creature& c) { return Scrolls::isHostileAgainst(effect, &c); };
    // A scroll cannot fail, so `launch` neither miscasts nor drifts it and the flight ends on the
    // aimed cell.
    cast.roll = [] { return Dice::SUCCESS; };
    cast.load = [&](int result, int stopX, int stopY) {
        if (auto record = castRecord()) {
            record->setData(caster, scroll, stopX, stopY, result);
        }
    };
    cast.say = [&](const std::string& label) {
        if (caster->isHero()) {
            // A cursed scroll writes no cast line for the hero, but it is still removed below.
            if (!scroll->isCursed()) {
                actions::say("You cast " + theName + " at " + label + ".");
            }
        } else if (print) {
            actions::say(nameOf(*caster) + " casts " + prefixed + " at " + label + ".");
        }
        // Read at launch: the scroll is gone whatever its flight finds.
        if (caster->getItemArray()) {
            // Outside the branches above, so it happens for any reader and whatever `print` says.
            // As `launch` calls this only after loading the record, a refused cast leaves the
            // scroll in the pack.
            caster->getItemArray()->removeItem(std::static_pointer_cast<Item>(scroll));
        }
    };
    return launch(area, caster, x, y, cast, false);
}

bool Actions::castAmuletAt(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Amulet>& amulet, int x, int y, bool print) {
    if (!area || !caster || !amulet) {
        return false;
    }
    const int effect = amulet->getEffect();
    const std::string spellName = text(Amulets::getLowerCaseSpellName(effect));
    Cast cast;
    cast.darkLine = "You can't cast where you can't see.";
    cast.allowed =
        Amulets::canBeCastOnMapTilesOnly(effect) || Amulets::canBeCastOnAnyTarget(effect);
    cast.wrongKindLine = "Actions.castAmuletAt is trying to handle " +
                         text(amulet->getPrefixedName(false)) + " even when it shouldn't!";
    cast.unreachableLine = "You can't cast " + spellName + " there.";
    cast.hostileAgainst = [&](const Creature& c) { return Amulets::isHostileAgainst(effect, &c); };
    cast.roll = [] { return Dice::SUCCESS; };
    cast.load = [&](int result, int stopX, int stopY) {
        if (auto record = castRecord()) {
            record->setData(caster, amulet, stopX, stopY, result);
        }
    };
    cast.say = [&](const std::string& label) {
        if (caster->isHero()) {
            actions::say("You cast " + spellName + " at " + label + ".");
        } else if (print) {
            // The same rule as for spells, asked about the amulet's effect: an unknown one is told
            // as "a spell".
            const bool known = Singletons::player && Singletons::player->isAmuletKnown(effect);
            actions::say(nameOf(*caster) +
                         (known ? " casts " + spellName : std::string(" casts a spell")) + " at " +
                         label + ".");
        }
    };
    return launch(area, caster, x, y, cast, false);
}

bool Actions::zapWandAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                        const std::shared_ptr<Wand>& wand, int x, int y, bool print) {
    if (!area || !caster || !wand || wand->getCharges() <= 0) {
        return false;
    }
    // Must come before `launch`, so that the shadow, line and target checks all use the caster's
    // own cell in place of the aimed one.
    if (wand->isCursed()) {
        // A cursed wand turns on the one who zaps it.
        x = caster->getX();
        y = caster->getY();
        if (caster->isHero()) {
            // The line is built before the wand is marked inspected: the first zap tells the hero
            // about the curse, later ones only that the wand turns on its user.
            actions::say(text(wand->getTheName(true)) +
                         (wand->isInspected() ? " decides to zap you instead."
                                              : " is cursed and it decides to zap you instead."));
            wand->setInspected(true);
        }
    }
    const int effect = wand->getEffect();
    const std::string theName = text(wand->getTheName(false));
    const std::string prefixed = text(wand->getPrefixedName(false));
    Cast cast;
    cast.darkLine = "You can't zap where you can't see.";
    cast.allowed = Wands::canBeCastOnMapTilesOnly(effect) || Wands::canBeCastOnAnyTarget(effect);
    cast.wrongKindLine =
        "Actions.zapWandAt is trying to handle " + prefixed + " even when it shouldn't!";
    cast.unreachableLine = "You can't zap " + theName + " there.";
    cast.hostileAgainst = [&](const Creature& c) { return Wands::isHostileAgainst(effect, &c); };
    cast.roll = [] { return Dice::SUCCESS; };
    cast.load = [&](int result, int stopX, int stopY) {
        if (auto record = castRecord()) {
            record->setData(caster, wand, stopX, stopY, result);
        }
    };
    cast.say = [&](const std::string& label) {
        if (caster->isHero()) {
            // The hero has already been told about a cursed wand's zap above, so a second line is
            // left out.
            if (!wand->isCursed()) {
                actions::say("You zap " + theName + " at " + label + ".");
            }
        } else if (print) {
            actions::say(nameOf(*caster) + " zaps " + prefixed + " at " + label + ".");
        }
    };
    return launch(area, caster, x, y, cast, false);
}

bool Actions::focusAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                      int x, int y) {
    if (!area || !caster) {
        return false;
    }
    if (caster->isHero() && area->getShadowTile(x, y) == 1) {
        refuse(*caster, "You can't order friends where you can't see.");
        return false;
    }
    if (area->isWall(x, y)) {
        refuse(*caster, "You can't order friends there.");
        return false;
    }
    std::vector<std::shared_ptr<Creature>> friends;
    // Friends that are not found on this level are skipped, so the loops below need no null test.
    for (int i = 0; i < caster->getFriendCount(); ++i) {
        if (auto f = area->getCreature(caster->getFriend(i))) {
            friends.push_back(std::move(f));
        }
    }
    const bool hero = caster->isHero();
    // Orders from other creatures take effect without any text.
    auto shout = [&](const char* combatText, const std::string& line) {
        if (!hero) {
            return;
        }
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showCombatText(combatText, caster->getX(), caster->getY(),
                                                      1000);
        }
        actions::say(line);
    };
    const auto target = area->getCreature(x, y);
    // A friend on the cell is not a target: the order then falls through to the move order below.
    // The caster's own cell comes in here and means follow or spread.
    if (target && !caster->isFriend(target)) {
        if (target != caster && !target->isFriend(caster) && !target->isEnemy(caster)) {
            caster->addEnemy(target);
        }
        // Aiming at oneself works as a toggle, judged by the first friend alone. With the caster
        // on (4, 7), a first friend whose target is also at (4, 7) means all spread out; any other
        // target, or none, means follow. The empty test must stay ahead of `front()`.
        const bool spread = target == caster && !friends.empty() && friends.front()->getTarget() &&
                            friends.front()->getTarget()->getX() == caster->getX() &&
                            friends.front()->getTarget()->getY() == caster->getY();
        if (spread) {
            for (auto& f : friends) {
                f->setTarget(nullptr);
            }
            shout("$Spread out!", "You order your friends to spread out.");
        } else {
            for (auto& f : friends) {
                f->setTarget(std::make_shared<Target>(target));
                // Existing ties are left alone here. On a follow order this keeps a friend from
                // being made an enemy of the caster.
                if (!target->isFriend(f) && !target->isEnemy(f)) {
                    f->addEnemy(target);
                }
            }
            if (target == caster) {
                shout("$0Follow me!", "You order your friends to follow you.");
            } else {
                shout("$0Attack!", "You order your friends to attack " +
                                       text(target->getPrefixedName(false)) + ".");
                for (auto& f : friends) {
                    // Gathered first and removed afterwards, because removing while counting
                    // through the indices would change the list under the loop. The hero is left
                    // out, so a friend sent to attack keeps that bond while dropping the others
                    // found on the level.
                    std::vector<std::shared_ptr<Creature>> own;
                    for (int i = 0; i < f->getFriendCount(); ++i) {
                        auto other = area->getCreature(f->getFriend(i));
                        if (other && !other->isHero()) {
                            own.push_back(std::move(other));
                        }
                    }
                    for (auto& other : own) {
                        f->removeFriend(other);
                    }
                    // Without the test made in the first loop: a friend that was on good terms
                    // with the target has just dropped it and now turns on it.
                    f->addEnemy(target);
                }
            }
        }
        SoundDefines::playDefaultCheckSound();
        return true;
    }
    // A move order: the friend nearest to the cell leads, the others follow it.
    std::shared_ptr<Creature> leader;
    int nearest = 100;
    for (auto& f : friends) {
        // Counted in steps with diagonals as one: from (2, 3) to (5, 4) it is max(3, 1) = 3. The
        // strict comparison below lets the earlier friend in the list lead on a tie.
        const int d = std::max(std::abs(f->getX() - x), std::abs(f->getY() - y));
        if (d < nearest) {
            nearest = d;
            leader = f;
        }
    }
    for (auto& f : friends) {
        // Only the leader is given the cell. The others are given the leader as a creature, so the
        // leader has to be settled before this loop starts.
        f->setTarget(f == leader ? std::make_shared<Target>(x, y)
                                 : std::make_shared<Target>(leader));
    }
    shout("$0Move it!", "You order your friends to move to a new location.");
    SoundDefines::playDefaultCheckSound();
    return true;
}

} // namespace quarn
