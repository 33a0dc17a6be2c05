#pragma once

#include <atomic>
#include <memory>

namespace quarn {

class Animation;
class Area;
class Creature;
class Item;
struct Location;

// How creatures perceive and decide. Only the sight test is here so far.
class AI {
public:
    AI() = delete;

    // Whether creature c sees the cell (x, y) of the area.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& c, int x,
                       int y);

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
};

} // namespace quarn
