#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dungeons/Location.h"

namespace quarn {

class Area;
class Arrow;
class Creature;
class Item;
class Result;
class Shield;
class Weapon;

// The rules of a blow: how a weapon hit is rolled into a Result, how a melee blow and a shield
// bash are fought against the defender's block, dodge and parry, how weapons, shields and
// armour wear, and the combat-log lines of melee.
class Combat {
public:
    Combat() = delete;

    // ---- rolls
    // The hit of a weapon (and the missile of a shot, if any) on the victim, after the target's
    // resistances. `talent` is the one talent bit of this attack (0 for none), `modifier` the
    // attacker's bonus to physical damage, `thrownWeapon` true when the weapon itself flew, and
    // `pairThrown` true when the to-hit roll showed a pair. None for no attacker, victim or
    // weapon. An illusion's hit is a result of nothing.
    static std::shared_ptr<Result> getWeaponDamage(const std::shared_ptr<Creature>& attacker,
                                                   const std::shared_ptr<Creature>& victim,
                                                   const std::shared_ptr<Weapon>& weapon,
                                                   const std::shared_ptr<Arrow>& arrow, int talent,
                                                   int modifier, bool critical, bool thrownWeapon,
                                                   bool pairThrown);

    // ---- melee
    // One blow of the weapon (the fist for none or one that is not for melee; `offhand` for the
    // off hand's blow) against the victim's block, dodge and parry: the 2D6 roll decides a
    // fumble, a critical hit, a hit, a block, a dodge, a parry or a miss, each with its cue and
    // line; hits are rolled and applied, the defence that stopped the blow is used up. Nothing
    // for no level, attacker or victim.
    static void handleMeleeAttack(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& attacker,
                                  const std::shared_ptr<Creature>& victim,
                                  const std::shared_ptr<Weapon>& weapon, int talent, bool offhand);
    // A blow with the shield against 7: the victim's defences play no part; a hit may stun.
    static void handleShieldBash(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& attacker,
                                 const std::shared_ptr<Creature>& victim,
                                 const std::shared_ptr<Shield>& shield);
    // A wearer of a Ring of Grease drops the item on a D6 of 1: true when it fell (the action
    // that was to use it stops).
    static bool handleRingOfGrease(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& creature,
                                   const std::shared_ptr<Item>& item);
    // The creature on (x, y) first, then up to `count` of the others around the attacker, in
    // random order. Empty for no level or attacker or no creature on the cell.
    static std::vector<std::shared_ptr<Creature>>
    getSweepingBlowCreatures(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& attacker, int x, int y, int count);

    // ---- melee lines (only when the hero strikes or is struck)
    static void printMeleeHit(const std::shared_ptr<Creature>& attacker,
                              const std::shared_ptr<Creature>& victim,
                              const std::shared_ptr<Weapon>& weapon, const Result& result);
    static void printMeleeMiss(const std::shared_ptr<Creature>& attacker,
                               const std::shared_ptr<Creature>& victim,
                               const std::shared_ptr<Weapon>& weapon);
    static void printIsBlockedBy(const std::shared_ptr<Creature>& attacker,
                                 const std::shared_ptr<Creature>& victim,
                                 const std::shared_ptr<Weapon>& weapon);
    static void printIsDodgedBy(const std::shared_ptr<Creature>& attacker,
                                const std::shared_ptr<Creature>& victim,
                                const std::shared_ptr<Weapon>& weapon);
    static void printIsParriedBy(const std::shared_ptr<Creature>& attacker,
                                 const std::shared_ptr<Creature>& victim,
                                 const std::shared_ptr<Weapon>& weapon);
    static void printShieldBashHits(const std::shared_ptr<Creature>& attacker,
                                    const std::shared_ptr<Creature>& victim, int caused,
                                    bool critical);
    static void printShieldBashMiss(const std::shared_ptr<Creature>& attacker,
                                    const std::shared_ptr<Creature>& victim);

    // ---- wear
    // Each wears the piece one step (a blessing lost, then damaged, then broken and gone) with
    // the break cue and a line "Your club is damaged." or "Orc's club is broken." that names the
    // piece as it was.
    //
    // The victim's helmet for a critical hit, else its body armour, when 2D6 + damage reaches
    // 12; the line is written wherever the victim stands. The attacker plays no part.
    static void handleDamageToArmour(const std::shared_ptr<Creature>& attacker,
                                     const std::shared_ptr<Creature>& victim, bool critical,
                                     int damage);
    // A weapon wears on a D6 of at most 1 + the owner's critical failure modifier (a durable
    // one needs two such rolls, a fragile one none); static weapons never wear. A thrown weapon
    // that breaks is marked fragile for the landing to destroy; any other leaves the owner's
    // hands. Lines only for an owner near the hero.
    static void handleDamageToWeapon(const std::shared_ptr<Creature>& owner,
                                     const std::shared_ptr<Weapon>& weapon, bool thrown);
    // The owner's off-hand item when it can wear: a shield on 2D6 of at most 2 + the critical
    // failure modifier, a weapon as handleDamageToWeapon.
    static void handleDamageToWeaponOrShield(const std::shared_ptr<Creature>& owner);

    // ---- shots and throws
    // The to-hit roll of a shot against 7 + `modifier` (halved for one who sees in the dark):
    // agility and the ranged hit bonus; a failure rolls again with Steady Shot or a ring that
    // allows it, a success must roll again under a ring that forces it. 16 for no shooter.
    static int rangedToHitCheck(const std::shared_ptr<Creature>& shooter, int modifier, int talent);
    // The same for a throw; Deadly Throw lets a stronger than nimble thrower use strength.
    static int thrownToHitCheck(const std::shared_ptr<Creature>& thrower, int modifier);
    // The aimed cell first, then up to `count` (at most 5) of the creatures around it other
    // than the shooter, in random order. None for no level or shooter or an empty aimed cell.
    static std::optional<std::vector<Location>>
    getMultiShotLocations(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& shooter, int x, int y, int count);
    // A shot missile has come down on (x, y) with the roll made when it left: it hits whoever
    // stands there, lies on a floor or breaks on a wall. True when it broke.
    static bool handleRangedHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& shooter,
                                const std::shared_ptr<Arrow>& arrow, int result, int x, int y,
                                int talent);
    // A thrown item has come down on (x, y): it tames, hits, cooks, lands or breaks. True when
    // it is used up or broke.
    static bool handleThrownHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& thrower,
                                const std::shared_ptr<Item>& item, int result, int x, int y,
                                int talent);

    // ---- lines of a landing (only when the hero shot or threw, or was hit)
    static void printArrowHits(const std::shared_ptr<Creature>& shooter,
                               const std::shared_ptr<Creature>& victim,
                               const std::shared_ptr<Arrow>& arrow, const Result& result, int roll);
    static void printArrowLands(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& shooter,
                                const std::shared_ptr<Arrow>& arrow, int roll, int x, int y);
    static void printArrowBreaks(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& shooter,
                                 const std::shared_ptr<Arrow>& arrow, int roll, int x, int y);
    static void printThrownHits(const std::shared_ptr<Creature>& thrower,
                                const std::shared_ptr<Creature>& victim,
                                const std::shared_ptr<Item>& item, const Result& result, int roll,
                                bool disease);
    static void printThrownLands(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& thrower,
                                 const std::shared_ptr<Item>& item, int roll, int x, int y);
    static void printThrownCooked(const std::shared_ptr<Creature>& thrower,
                                  const std::shared_ptr<Item>& item);
    static void printThrownBreaks(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& thrower,
                                  const std::shared_ptr<Item>& item, int roll, int x, int y);
};

} // namespace quarn
