/*
 * Works out which spells, items and special moves a creature could use on another, draws a random
 * spell, and carries out the drinking of a potion. Candidate lists are built from the state of
 * caster and target and then filtered by what the caster knows; the yes-or-no questions and the
 * random draws share these lists, so their answers stay close together. The item and move tests
 * check reach, sight and talents without using anything up. drinkPotion() is the one that acts,
 * and its choice follows the same order of needs as canDrinkPotion().
 */
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Potions.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/AI.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quarn {

namespace {

// Spells that place something on the level; only these can be left out of a redraw.
constexpr int kPlacingSpells = Spells::MIRROR_IMAGE | Spells::PLANE_SHIFT | Spells::SUMMON_DAEMON;
constexpr int kCastReach = 8;
constexpr int kThrowReach = 5;
constexpr int kQuickShotReach = 4;
// How far the hero notices a creature drinking.
constexpr int kGulpRange = 6;
constexpr int kGulpDuration = 1000;

// Signed distance between two creatures. Reach is measured on each axis, so it covers a square:
// (5, -3) is within 5 and its farthest value is 5. A zero offset, a creature compared with itself,
// counts as adjacent.
struct Offset {
    int dx;
    int dy;
    int farthest() const { return std::max(std::abs(dx), std::abs(dy)); }
    bool within(int n) const { return std::abs(dx) <= n && std::abs(dy) <= n; }
    bool adjacent() const { return within(1); }
};

Offset offsetOf(const Creature& from, const Creature& to) {
    return {to.getX() - from.getX(), to.getY() - from.getY()};
}

bool hasEnergy(const Creature& c) {
    return c.getEnergy() > 0;
}

bool wounded(const Creature& c) {
    return c.getHealth() < c.getMaxHealth();
}

// The damage spells worth casting at the target, in table order, known or not.
std::vector<int> damageCandidates(const Creature& caster, const Creature& target) {
    std::vector<int> spells;
    const Offset o = offsetOf(caster, target);
    // Dispelling belongs here only when it would harm the target. healCandidates() uses the
    // opposite test, so for a given target the spell is in exactly one of the two lists.
    if (Spells::isHostileAgainst(Spells::DISPEL_MAGIC, &target)) {
        spells.push_back(Spells::DISPEL_MAGIC);
    }
    if (target.isUndead()) {
        spells.push_back(Spells::TURN_UNDEAD);
    }
    spells.insert(spells.end(), {Spells::ELECTRIC_ORB, Spells::FLAMING_ORB, Spells::FROZEN_ORB});
    if (target.isDaemon()) {
        spells.push_back(Spells::BANISH_DAEMON);
    }
    spells.push_back(Spells::BESTOW_CURSE);
    if (target.isDaemon()) {
        spells.push_back(Spells::ENSLAVE_DAEMON);
    }
    if (caster.getItemArray() && caster.getItemArray()->contains(std::string("Soul Gem"))) {
        spells.push_back(Spells::RELEASE_SOUL);
    }
    spells.insert(spells.end(), {Spells::VENOMOUS_ORB, Spells::VIRULENT_ORB});
    // Distance picks among the placing spells: from 4 on either axis MIRROR_IMAGE and
    // SUMMON_DAEMON are offered, within 2 on both axes PLANE_SHIFT. At a farthest offset of 3 none
    // of them is.
    if (o.farthest() >= 4) {
        spells.push_back(Spells::MIRROR_IMAGE);
    }
    if (o.within(2)) {
        spells.push_back(Spells::PLANE_SHIFT);
    }
    if (o.farthest() >= 4) {
        spells.push_back(Spells::SUMMON_DAEMON);
    }
    return spells;
}

// The healing spells the target needs; `asking` leaves out a renewal already running.
std::vector<int> healCandidates(const Creature& target, bool asking) {
    std::vector<int> spells;
    if (target.isDiseased()) {
        spells.push_back(Spells::CURE_DISEASE);
    }
    if (target.isPoisoned()) {
        spells.push_back(Spells::CURE_POISON);
    }
    if (!Spells::isHostileAgainst(Spells::DISPEL_MAGIC, &target)) {
        spells.push_back(Spells::DISPEL_MAGIC);
    }
    if (wounded(target)) {
        spells.insert(spells.end(), {Spells::HEALING_TOUCH, Spells::HEALING_WAVE});
        // When asking, a wounded target with a renewal running gives no reason to heal if the
        // caster knows nothing but RENEWING_TOUCH. When drawing, the spell stays in the list, so a
        // heal chosen for another reason may still renew it.
        if (!asking || !target.isAffectedBy(Effects::RENEWING_TOUCH)) {
            spells.push_back(Spells::RENEWING_TOUCH);
        }
    }
    if (target.isCursed()) {
        spells.push_back(Spells::REMOVE_CURSE);
    }
    return spells;
}

// Leaves out each buff that is already running, so a fully buffed target gives an empty list and
// the caster turns to something else. Spells marked needsCaster are offered only for targets that
// cast themselves.
std::vector<int> buffCandidates(const Creature& target) {
    std::vector<int> spells;
    auto add = [&](int spell, int effect, bool needsCaster) {
        if (!target.isAffectedBy(effect) && (!needsCaster || target.isCaster())) {
            spells.push_back(spell);
        }
    };
    add(Spells::DIVINE_GRACE, Effects::DIVINE_GRACE, false);
    add(Spells::DIVINE_MIGHT, Effects::DIVINE_MIGHT, false);
    add(Spells::DIVINE_REACH, Effects::DIVINE_REACH, true);
    add(Spells::AMPLIFY_MAGIC, Effects::AMPLIFY_MAGIC, true);
    add(Spells::ENLARGE_ORB, Effects::ENLARGE_ORB, true);
    add(Spells::ILLUMINATION, Effects::ILLUMINATION, false);
    add(Spells::MAGE_ARMOUR, Effects::MAGE_ARMOUR, false);
    if (!target.isAffectedBy(Effects::DEMONIC_VISAGE) && !target.isDaemon() && !target.isUndead() &&
        !target.isMonster()) {
        spells.push_back(Spells::DEMONIC_VISAGE);
    }
    return spells;
}

// Keeps the order of the candidates.
std::vector<int> known(const Creature& caster, const std::vector<int>& candidates) {
    std::vector<int> spells;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(spells),
                 [&](int spell) { return caster.isSpellKnown(spell); });
    return spells;
}

// Returns 0 when there is nothing to draw, so callers must treat 0 as no spell. With three spells
// a draw of 0.7 gives 2.1 and so index 2; the min() keeps the index in range should the draw be
// exactly 1.
int drawOne(const std::vector<int>& spells) {
    if (spells.empty()) {
        return 0;
    }
    auto index = static_cast<std::size_t>(Random::uniform() * double(spells.size()));
    return spells[std::min(index, spells.size() - 1)];
}

// Whether the caster may cast a helping spell at the target at all.
bool mayHelp(const Creature& caster, const std::shared_ptr<Creature>& target) {
    // The caster itself is recognised by address, so it need not be on its own friend list.
    // Illusions help nobody, themselves included.
    return !caster.isIllusion() && (target.get() == &caster || caster.isFriend(target));
}

template <class Kind>
std::shared_ptr<Kind> firstOfType(const Creature& c, const std::string& type) {
    if (!c.getItemArray()) {
        return nullptr;
    }
    // The cast gives null if the first item of that type is not a Kind, and later items are not
    // tried.
    return std::dynamic_pointer_cast<Kind>(c.getItemArray()->getFirstItemByType(type));
}

// The first carried potion of the kind. A creature knows its own potions by what they are:
// the names would follow what the hero has identified.
std::shared_ptr<Potion> firstPotionOfKind(const Creature& c, int effect) {
    const auto& pack = c.getItemArray();
    if (!pack) {
        return nullptr;
    }
    for (int i = 0; i < pack->getItemCount(); ++i) {
        auto potion = std::dynamic_pointer_cast<Potion>(pack->getItem(i));
        if (potion && potion->getEffect() == effect) {
            return potion;
        }
    }
    return nullptr;
}

bool carriesPotion(const Creature& c, int effect) {
    return firstPotionOfKind(c, effect) != nullptr;
}

// Tests for a shared bit, so the effect is treated as a set of flags rather than compared for
// equality.
bool isPoisonKind(int effect) {
    return (effect & Potions::POISON_MASK) != 0;
}

} // namespace

bool AI::isDamageSpellKnown(const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Creature>& target) {
    if (!caster || !target || !hasEnergy(*caster)) {
        return false;
    }
    return !known(*caster, damageCandidates(*caster, *target)).empty();
}

bool AI::isHealSpellKnown(const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Creature>& target) {
    if (!caster || !target || !hasEnergy(*caster) || !mayHelp(*caster, target)) {
        return false;
    }
    // Passes true to leave out a renewal that is already running; getRandomHealSpell() passes
    // false.
    return !known(*caster, healCandidates(*target, true)).empty();
}

bool AI::isBuffSpellKnown(const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Creature>& target) {
    if (!caster || !target || !mayHelp(*caster, target)) {
        return false;
    }
    return !known(*caster, buffCandidates(*target)).empty();
}

int AI::getRandomDamageSpell(const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Creature>& target, int excluded) {
    // The random draws repeat neither the energy test nor the friendship test of the questions
    // above, so ask those first.
    if (!caster || !target) {
        return 0;
    }
    // The exclusion may name several placing spells at once (every placement that failed).
    const int left = excluded & kPlacingSpells;
    auto spells = known(*caster, damageCandidates(*caster, *target));
    // `left` holds only placing spells, so naming an orb in `excluded` removes nothing. If both
    // MIRROR_IMAGE and SUMMON_DAEMON are named, both go, and 0 comes back when no other spell is
    // known.
    std::erase_if(spells, [&](int spell) { return (spell & left) != 0; });
    return drawOne(spells);
}

int AI::getRandomHealSpell(const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Creature>& target) {
    if (!caster || !target) {
        return 0;
    }
    return drawOne(known(*caster, healCandidates(*target, false)));
}

int AI::getRandomBuffSpell(const std::shared_ptr<Creature>& caster,
                           const std::shared_ptr<Creature>& target) {
    if (!caster || !target) {
        return 0;
    }
    return drawOne(known(*caster, buffCandidates(*target)));
}

bool AI::canCastAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                   const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !actor->isCaster() || !hasEnergy(*actor)) {
        return false;
    }
    // The SILENT_CAST talent lifts both bars, silence and polymorph.
    if (!actor->isTalentKnown(Talents::SILENT_CAST) &&
        (actor->isSilenced() || actor->isPolymorphed())) {
        return false;
    }
    const Offset o = offsetOf(*actor, *other);
    // Without FOCUSED_CAST or DIVINE_REACH a caster reaches only neighbouring cells and itself.
    // With either, the reach is eight cells on each axis, as long as the target is in sight.
    if (!o.adjacent() && !actor->isTalentKnown(Talents::FOCUSED_CAST) &&
        !actor->isAffectedBy(Effects::DIVINE_REACH)) {
        return false;
    }
    return canSee(area, actor, other) && o.within(kCastReach);
}

bool AI::canShootAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                    const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other) {
        return false;
    }
    return canSee(area, actor, other) && hasRangedWeaponEquipped(actor) &&
           offsetOf(*actor, *other).within(kCastReach);
}

// Checks both halves of the manoeuvre before it starts: a weapon that is not slow for the shot,
// and room to flee for the step that comes first. The comparison is strict, so the enemy may be at
// most three cells away on either axis.
bool AI::canQuickShotAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                        const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || actor->isQuickMoving() || actor->isQuickShooting() ||
        !hasEnergy(*actor) || !actor->isTalentKnown(Talents::QUICK_SHOT)) {
        return false;
    }
    const Offset o = offsetOf(*actor, *other);
    if (std::abs(o.dx) >= kQuickShotReach || std::abs(o.dy) >= kQuickShotReach ||
        !canSee(area, actor, other) || !hasRangedWeaponEquipped(actor)) {
        return false;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(actor->getMainHandItem());
    return weapon && !weapon->isSlow() && canFlee(area, actor, other);
}

bool AI::canThrowAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                    const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !actor->getItemArray()) {
        return false;
    }
    const Offset o = offsetOf(*actor, *other);
    // Throws cover two to five cells: (5, 1) and (2, 0) are allowed, (1, 1) is too near and (6, 0)
    // too far.
    return canSee(area, actor, other) && actor->getItemArray()->containsThrownWeapons() &&
           o.within(kThrowReach) && !o.adjacent();
}

bool AI::canZapWandAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                      const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !actor->isTalentKnown(Talents::LITERACY_COMMON)) {
        return false;
    }
    auto wand = firstOfType<Wand>(*actor, "wand");
    // Only the first wand in the pack is judged. If it is empty or of one of the two excluded
    // kinds, the answer is no, even if another wand follows.
    if (!wand || wand->getCharges() <= 0 || wand->getEffect() == Wands::CHANNELING ||
        wand->getEffect() == Wands::WISHING) {
        return false;
    }
    const Offset o = offsetOf(*actor, *other);
    return !o.adjacent() && canSee(area, actor, other) && o.within(kCastReach);
}

bool AI::canCastScrollAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                         const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !actor->isTalentKnown(Talents::LITERACY_COMMON)) {
        return false;
    }
    auto scroll = firstOfType<Scroll>(*actor, "scroll");
    const Offset o = offsetOf(*actor, *other);
    if (!scroll || o.adjacent() || actor->isSilenced() || actor->isPolymorphed() ||
        !canSee(area, actor, other) || !o.within(kCastReach)) {
        return false;
    }
    const int effect = scroll->getEffect();
    // These two effects depend on nothing about the target, so they pass before its state is
    // looked at.
    if (effect == Scrolls::TELEPORT || effect == Scrolls::SUMMONING) {
        return true;
    }
    // Each effect is matched to a target on which it makes a difference. DISLOCATION, for example,
    // needs a target with more health than the reader: 30 against 20 passes, equal values do not.
    // ANIMATION is the one that needs a dead target, and it must be a Human.
    if (other->isEnemy(actor) || other->isDead()) {
        switch (effect) {
        case Scrolls::ANIMATION:
            return other->isDead() && std::dynamic_pointer_cast<Human>(other) != nullptr;
        case Scrolls::BANISHMENT:
            return !actor->isDaemon() && other->isDaemon();
        case Scrolls::BLESSING:
            return other->isCursed();
        case Scrolls::DISLOCATION:
            return other->getHealth() > actor->getHealth();
        case Scrolls::DISPEL:
            return Scrolls::isHostileAgainst(Scrolls::DISPEL, other.get());
        case Scrolls::POLYMORPH:
            return !other->isAffectedBy(Effects::POLYMORPHED);
        case Scrolls::TURNING:
            return !actor->isUndead() && other->isUndead();
        default:
            return false;
        }
    }
    switch (effect) {
    case Scrolls::DISPEL:
        return other->getEffects() && other->getEffects()->findMagicEffect() &&
               !Scrolls::isHostileAgainst(Scrolls::DISPEL, other.get());
    case Scrolls::INVISIBILITY:
    case Scrolls::LEVITATION:
    case Scrolls::LIGHT:
        return other == actor;
    default:
        return false;
    }
}

bool AI::canDrinkPotion(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                        const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other) {
        return false;
    }
    const Offset o = offsetOf(*actor, *other);
    // Only with room to spare on both axes does the drinker take time for its needs.
    if (std::abs(o.dx) > 1 && std::abs(o.dy) > 1) {
        // An enemy at (2, 2) leaves enough room, one at (5, 1) does not. Keep the order of
        // antidote, healing, energy and swiftness in step with drinkPotion(), which makes its own
        // choice and is not told which test passed here.
        if ((actor->isPoisoned() || actor->isDiseased()) &&
            carriesPotion(*actor, Potions::ANTIDOTE)) {
            return true;
        }
        if (wounded(*actor) && carriesPotion(*actor, Potions::HEALING)) {
            return true;
        }
        if (actor->getEnergy() < actor->getMaxEnergy() && carriesPotion(*actor, Potions::ENERGY)) {
            return true;
        }
        if (!actor->isFast() && carriesPotion(*actor, Potions::SWIFTNESS)) {
            return true;
        }
    }
    // Applies at any distance, and looks only at the first potion in the pack.
    auto first = firstOfType<Potion>(*actor, "potion");
    return first && isPoisonKind(first->getEffect());
}

bool AI::canBlinkAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                    const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !hasEnergy(*actor) ||
        !actor->isTalentKnown(Talents::FOCUSED_CAST) || !actor->isSpellKnown(Spells::PLANE_SHIFT) ||
        !canSee(area, actor, other)) {
        return false;
    }
    auto path = area->getShortestPath(actor->getX(), actor->getY(), other->getX(), other->getY());
    // The path counts both end cells, and the landing cell is the one just before the enemy. Five
    // cells therefore mean a blink of three steps and eight a blink of six. The lower bound also
    // keeps the index below valid.
    if (path.size() < 5 || path.size() > 8) {
        return false;
    }
    const Location& landing = path[path.size() - 2];
    // Seeing the enemy is not enough: the landing cell must be in view too.
    return canSee(area, actor, landing.x, landing.y);
}

bool AI::canChargeAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& actor,
                     const std::shared_ptr<Creature>& other) {
    if (!area || !actor || !other || !hasEnergy(*actor) ||
        !actor->isTalentKnown(Talents::HEROIC_CHARGE) || !canSee(area, actor, other)) {
        return false;
    }
    auto path = area->getShortestPath(actor->getX(), actor->getY(), other->getX(), other->getY());
    // Counting both ends, this leaves one or two cells between the two creatures.
    return path.size() == 3 || path.size() == 4;
}

// Takes the first need for which a potion is carried, so a creature that is poisoned but has no
// antidote can still drink for its wounds. When no need can be met, the first potion in the pack
// is used. Returns false only if there is no potion to drink or an argument or the pack is null.
bool AI::drinkPotion(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || !creature->getItemArray()) {
        return false;
    }
    std::shared_ptr<Potion> potion;
    if (creature->isPoisoned() || creature->isDiseased()) {
        potion = firstPotionOfKind(*creature, Potions::ANTIDOTE);
    }
    if (!potion && wounded(*creature)) {
        potion = firstPotionOfKind(*creature, Potions::HEALING);
    }
    if (!potion && creature->getEnergy() < creature->getMaxEnergy()) {
        potion = firstPotionOfKind(*creature, Potions::ENERGY);
    }
    if (!potion && !creature->isFast()) {
        potion = firstPotionOfKind(*creature, Potions::SWIFTNESS);
    }
    if (!potion) {
        potion = firstOfType<Potion>(*creature, "potion");
    }
    if (!potion) {
        return false;
    }
    // Read before drinking, so the poison test below does not depend on the state consume() leaves
    // the potion in.
    const int effect = potion->getEffect();
    // The potion leaves the pack only if consume() reports success; the method returns true either
    // way.
    if (potion->consume(creature)) {
        creature->getItemArray()->removeItem(potion);
    }
    const auto& hero = Singletons::player;
    // The text is shown only if the hero is within six cells on both axes, and not for poisons.
    // The null checks let creatures drink while no hero or animation exists.
    if (hero && std::abs(hero->getX() - creature->getX()) <= kGulpRange &&
        std::abs(hero->getY() - creature->getY()) <= kGulpRange && !isPoisonKind(effect) &&
        Singletons::gameAnimation) {
        Singletons::gameAnimation->showCombatText("$2Gulp", creature->getX(), creature->getY(),
                                                  kGulpDuration);
    }
    return true;
}

} // namespace quarn
