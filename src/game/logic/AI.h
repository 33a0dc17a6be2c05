#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace quarn {

class Area;
class Creature;
class Decision;
class Item;
class Scroll;
class Wand;

// How creatures other than the hero perceive, decide and act. Static operations only: what a
// creature remembers between turns lives on the creature itself.
class AI {
public:
    AI() = delete;

    // Set anew by every observation, one time in two: lets a creature hunt an invisible enemy
    // and lets the hero's view show such a creature's steps.
    static bool ignoreInvisibility;
    // Set by the view's input handling (event thread) while the creatures' turns are shown;
    // read by every acting operation on the render thread. While set, everything is unseen.
    static std::atomic<bool> skipAllAnimations;

    // Whether creature c sees the cell (x, y) of the area.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& c, int x,
                       int y);
    // Whether the viewer sees the target creature.
    static bool canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& viewer,
                       const std::shared_ptr<Creature>& target);
    // Whether the viewer sees the mover on its cell or on the cell (dx, dy) further.
    static bool canSeeBeforeOrAfterMove(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<Creature>& viewer,
                                        const std::shared_ptr<Creature>& mover, int dx, int dy);
    // Whether the creature may use its silent-move talent now.
    static bool canMoveSilently(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature);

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

    // Drinks the potion the drinker needs most; false when it carries none.
    static bool drinkPotion(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature);
};

} // namespace quarn
