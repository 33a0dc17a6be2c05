#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace quarn {

class Animation;
class Area;
class Creature;
class Decision;
class Item;
class Scroll;
class Wand;
struct Location;

// How creatures other than the hero perceive, decide and act. Static operations only: what a
// creature remembers between turns lives on the creature itself.
class AI {
public:
    AI() = delete;

    // Whether creature c sees the cell (x, y) of the area.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& c, int x,
                       int y);
    // Whether the viewer sees the target creature.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& viewer,
                       const std::shared_ptr<Creature>& target);

    // ---- shown or unseen
    // Set from the view's input; while set no creature's action is drawn.
    static std::atomic<bool> skipAllAnimations;
    // Lets a hunter see an invisible enemy (and the hero's view its steps) this turn.
    static bool ignoreInvisibility;
    // Whether the viewer sees the mover on its cell or on the cell (dx, dy) further; a dark
    // cell hides it at any distance.
    static bool canSeeBeforeOrAfterMove(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<Creature>& viewer,
                                        const std::shared_ptr<Creature>& mover, int dx, int dy);
    // Hands the view the stop event of the animation, so that it lands what the animation
    // carries without drawing it.
    static void sendStopEvent(const std::shared_ptr<Animation>& animation);

    // ---- moving
    // One step (or attack) towards (x + dx, y + dy); `talent` 0 lets the AI pick the attack
    // talent, 2048 is a silent move. True when a shown step started the move animation.
    static bool move(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     int dx, int dy, int talent, bool applyConfusion = true);
    // The talent that a step of the creature onto (tx, ty) attacks with; 0 for a plain blow.
    static int getAttackTalent(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& creature, int tx, int ty);
    // One step along the plain shortest path to the place, creature or item.
    static bool moveTowards(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature, const Location& place);
    static bool moveTowards(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Creature>& other);
    static bool moveTowards(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Item>& item);
    // Runs from the other creature, or in the direction (dx, dy).
    static bool moveAwayFrom(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& creature,
                             const std::shared_ptr<Creature>& other, bool allowTraps = true);
    static bool moveAwayFrom(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& creature, int dx, int dy,
                             bool allowTraps = true);
    // Running away from the enemy is possible: a free cell away from it, and no faster foe.
    static bool canFlee(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature,
                        const std::shared_ptr<Creature>& enemy);
    // A jump of two cells along one axis towards (dx, dy); false for a diagonal.
    static bool jumpAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       int dx, int dy);
    static bool chargeAt(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature, int dx, int dy);
    // ---- moods: each plays its cue, picks whom or what to go for and takes one step; true
    // when a shown step started an animation.
    static bool beConfused(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& creature);
    static bool beAfraid(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature);
    static bool beCharmed(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature);
    static bool beEnvious(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature);
    static bool beFrenzied(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& creature);
    static bool beReckless(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& creature);
    static bool beGreedy(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature);
    static bool beLustful(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature);

    // ---- equipment and upkeep (none of these starts an animation)
    static bool hasMeleeWeaponEquipped(const std::shared_ptr<Creature>& creature);
    // A weapon with matching missiles in the offhand, not waiting to be re-armed.
    static bool hasRangedWeaponEquipped(const std::shared_ptr<Creature>& creature);
    static bool canEquipMeleeWeapon(const std::shared_ptr<Creature>& creature);
    static bool canEquipRangedWeapon(const std::shared_ptr<Creature>& creature);
    // A ranged creature on its secondary set whose primary set holds a bow it has missiles for.
    static bool canEquipPrimaryWeapon(const std::shared_ptr<Creature>& creature);
    // A ranged creature on its primary set with no ranged weapon ready.
    static bool canEquipSecondaryWeapon(const std::shared_ptr<Creature>& creature);
    static bool canEquipArrows(const std::shared_ptr<Creature>& creature);
    static bool canRearmWeapon(const std::shared_ptr<Creature>& creature);
    // Whether equipItem would put something on.
    static bool canEquipItems(const std::shared_ptr<Creature>& creature);
    // Each is true when it equipped, picked up or ate something.
    static bool equipItem(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature);
    static bool equipArrows(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature);
    static bool lootItem(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature);
    static bool eatFood(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature);
    // Tired and not out of its meters, or wounded and fed and watered.
    static bool canRest(const std::shared_ptr<Creature>& creature);

    // A plane shift next to the creature at (dx, dy); rests when nobody is there.
    static bool blinkAt(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature, int dx, int dy);
    // The crushing boss's special attack on the creature at (dx, dy); never waits.
    static bool crushTarget(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature, int dx, int dy);

    // ---- perception, decision and fighting options
    // Whether the creature may use its silent-move talent now.
    static bool canMoveSilently(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature);

    // The candidates for the creature's turn, in order; none for a missing argument and for a
    // creature that can neither reach its enemy nor step aside.
    static std::optional<std::vector<std::shared_ptr<Decision>>>
    observe(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature);
    // Carries the decision out; true when it started an animation the creature loop must wait
    // for.
    static bool act(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                    const std::shared_ptr<Decision>& decision);

    // The index of the candidate picked by its chance; -1 for no candidates.
    static int decide(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                      const std::vector<std::shared_ptr<Decision>>* decisions);
    static int decide(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                      const std::vector<std::shared_ptr<Decision>>& decisions) {
        return decide(area, creature, &decisions);
    }

    // Spell families: whether the caster has a spell of the family worth casting at the target.
    static bool isDamageSpellKnown(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Creature>& target);
    static bool isHealSpellKnown(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& target);
    static bool isBuffSpellKnown(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& target);
    // The bit of one such spell, drawn uniformly among the candidates; 0 for none.
    static int getRandomDamageSpell(const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Creature>& target, int excluded);
    static int getRandomHealSpell(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Creature>& target);
    static int getRandomBuffSpell(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Creature>& target);

    // Fighting options of the actor against the other creature.
    static bool canCastAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                          const std::shared_ptr<Creature>& other);
    static bool canShootAt(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& actor,
                           const std::shared_ptr<Creature>& other);
    static bool canQuickShotAt(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& actor,
                               const std::shared_ptr<Creature>& other);
    static bool canThrowAt(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& actor,
                           const std::shared_ptr<Creature>& other);
    static bool canZapWandAt(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& actor,
                             const std::shared_ptr<Creature>& other);
    static bool canCastScrollAt(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& actor,
                                const std::shared_ptr<Creature>& other);
    static bool canDrinkPotion(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& actor,
                               const std::shared_ptr<Creature>& other);
    static bool canBlinkAt(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& actor,
                           const std::shared_ptr<Creature>& other);
    static bool canChargeAt(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& actor,
                            const std::shared_ptr<Creature>& other);

    // The launches of a fight. Each aims at the cell (dx, dy) away, is drawn when the hero
    // would watch it and otherwise lands at once through the view's stop event; true only when
    // it started an animation the creature loop must wait for.
    //
    // A damage spell at the creature there; a spell that places something and finds no room is
    // left out and another drawn. With nothing left (or nobody there) the caster rests.
    static bool castAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                       int dx, int dy, int excluded = 0);
    // A healing or strengthening spell at the creature there; rests when it has none to give.
    static bool healAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                       int dx, int dy);
    static bool buffAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                       int dx, int dy);
    // A shot from the wielded bow with the shot talent that suits the aim.
    static bool shootAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter,
                        int dx, int dy);
    // Each false without acting when the item is missing.
    static bool throwAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& thrower,
                        int dx, int dy, const std::shared_ptr<Item>& item);
    static bool zapWandAt(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& zapper, int dx, int dy,
                          const std::shared_ptr<Wand>& wand);
    static bool castScrollAt(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& reader, int dx, int dy,
                             const std::shared_ptr<Scroll>& scroll);

    // Drinks the potion the drinker needs most; false when it carries none.
    static bool drinkPotion(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature);
};

} // namespace quarn
