/*
 * Resolves one melee strike at a map cell, from finding the victim to spending energy. attackAt
 * makes the victim an enemy, lets canAttackCheck veto the blow for love or fear, then picks a
 * weapon and hands the blows to a short-lived helper, which maps the talent to main-hand,
 * off-hand, sweeping or shield blows. The off-hand lookup is shared, so a hero with the heritage
 * strikes with a fist where the hand is empty. Veto and strike both end by revealing the attacker,
 * and both count as an attack made.
 */
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Dice.h"

#include <cmath>
#include <string>

namespace quarn {

namespace {

bool hasPandamonium(const Creature& c) {
    // The config may be absent, so it is tested before use; without it nobody has the heritage.
    // Other creatures never have it, whatever the config says.
    return c.isHero() && Singletons::keyConfig &&
           Singletons::keyConfig->getHeritage(RewardDefines::THE_PANDAMONIUM);
}

// The straight-line distance between two cells, truncated.
int cellDistance(const Creature& a, const Creature& b) {
    const double dx = a.getX() - b.getX();
    const double dy = a.getY() - b.getY();
    // Truncation makes a diagonal neighbour count as adjacent: offsets 1 and 1 give 1.41, hence 1.
    // Offsets 2 and 0 give 2, which showAffection treats as out of reach.
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// The hero cannot bring itself to strike the one it loves.
void showAffection(const Creature& attacker, const Creature& victim) {
    if (!attacker.isHero()) {
        return;
    }
    const std::string name = victim.getPrefixedName(false).value_or("");
    actions::say(cellDistance(attacker, victim) > 1 ? "You blow kisses at " + name + "."
                                                    : "You lovingly hug " + name + ".");
}

bool heldBy(const std::shared_ptr<Effect>& effect, const Creature& victim) {
    // The effect binds its bearer only towards the creature that caused it, so a charmed attacker
    // can still strike others. A missing effect holds nobody.
    return effect && effect->getSource() == victim.getID();
}

bool isFearsome(const Creature& c) {
    return c.isUndead() || c.isDaemon() || c.isMonster() || c.isAffectedBy(Effects::DEMONIC_VISAGE);
}

// The talents whose use costs a point of energy.
bool costsEnergy(int talent) {
    // Silent move and plain attacks (talent 0) are left out, so an armed attacker pays nothing for
    // them.
    return talent == Talents::BLADE_FLURRY || talent == Talents::CRUSHING_BLOW ||
           talent == Talents::KILLING_BLOW || talent == Talents::SWEEPING_BLOW ||
           talent == Talents::SHIELD_BASH;
}

// The blows of a melee attack with a weapon in the main hand.
class Blows {
public:
    // Area and attacker are kept as references to the caller's pointers, so the object must not
    // outlive them. attackAt uses it only within its own scope; the weapon is held by its own
    // pointer.
    Blows(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
          std::shared_ptr<Weapon> weapon, int talent)
        : area_(area), attacker_(attacker), weapon_(std::move(weapon)), talent_(talent) {}

    void main(const std::shared_ptr<Creature>& victim, int talent) const {
        Combat::handleMeleeAttack(area_, attacker_, victim, weapon_, talent, false);
    }

    // The off hand follows up unless the main weapon needs both hands or the victim is dead.
    void offhand(const std::shared_ptr<Creature>& victim, int talent) const {
        if (weapon_->isTwoHanded() || victim->isDead()) {
            return;
        }
        // The lookup uses the talent of the whole attack, while the blow gets the talent passed
        // in, which is often 0. An off-hand item that is no weapon fails the cast and adds no
        // blow.
        if (auto off =
                std::dynamic_pointer_cast<Weapon>(Actions::getOffhandItem(attacker_, talent_))) {
            Combat::handleMeleeAttack(area_, attacker_, victim, off, talent, true);
        }
    }

    void byTalent(const std::shared_ptr<Creature>& victim, int x, int y) const {
        // Apart from silent move, a talent shapes the main-hand blows only, and the off hand
        // follows with a plain one. Talents without a case here fall to the default and strike
        // plainly with both hands.
        switch (talent_) {
        case Talents::SILENT_MOVE:
            main(victim, talent_);
            offhand(victim, talent_);
            break;
        case Talents::BLADE_FLURRY:
            // Death is tested before each blow, so a flurry stops as soon as the victim falls.
            for (int i = 0; i < flurryBlows() && !victim->isDead(); ++i) {
                main(victim, talent_);
            }
            offhand(victim, 0);
            break;
        case Talents::CRUSHING_BLOW:
        case Talents::KILLING_BLOW:
            main(victim, talent_);
            offhand(victim, 0);
            break;
        case Talents::SWEEPING_BLOW:
            sweep(x, y);
            break;
        case Talents::SHIELD_BASH:
            // The bash is made with the shield alone, and the main weapon takes no part. An
            // off-hand item of another kind fails the cast and no blow falls.
            if (auto shield = std::dynamic_pointer_cast<Shield>(
                    Actions::getOffhandItem(attacker_, talent_))) {
                Combat::handleShieldBash(area_, attacker_, victim, shield);
            }
            break;
        default:
            main(victim, 0);
            offhand(victim, 0);
            break;
        }
    }

private:
    int flurryBlows() const {
        const int agility = attacker_->getAgilityModifier();
        // Half the modifier, rounded up, plus one: 3 gives 2 + 1 = 3 blows, 0 gives 1, and -1 also
        // gives 1 because -0.5 rounds up to 0. From -2 downwards no main-hand blow is left.
        const int blows = static_cast<int>(std::ceil(agility / 2.0)) + 1;
        return blows > 0 ? blows : 0;
    }

    void sweep(int x, int y) const {
        const auto swept = Combat::getSweepingBlowCreatures(area_, attacker_, x, y,
                                                            attacker_->getStrengthModifier());
        for (const auto& victim : swept) {
            main(victim, talent_);
        }
        // The off hand strikes once, at the last creature swept. The test guards back(), which
        // must not be called on an empty list.
        if (!swept.empty()) {
            offhand(swept.back(), 0);
        }
        // Counted after all blows, the off-hand one included, so each swept creature is judged by
        // its final health. Five dead in one sweep earn the hero the challenge.
        int kills = 0;
        for (const auto& victim : swept) {
            kills += victim->getHealth() <= 0 ? 1 : 0;
        }
        if (attacker_->isHero() && kills >= 5 && Singletons::keyConfig) {
            Singletons::keyConfig->setChallenge(RewardDefines::THE_RED_MIST, true);
        }
    }

    const std::shared_ptr<Area>& area_;
    const std::shared_ptr<Creature>& attacker_;
    std::shared_ptr<Weapon> weapon_;
    int talent_;
};

} // namespace

// An item really held always wins, even if it does not suit the talent; callers cast the result to
// the type they need. Only an empty hand with the heritage yields a fist, in shield form for a
// bash so that the cast to Shield succeeds.
std::shared_ptr<Item> Actions::getOffhandItem(const std::shared_ptr<Creature>& creature,
                                              int talent) {
    if (!creature) {
        return nullptr;
    }
    if (auto item = creature->getOffhandItem()) {
        return item;
    }
    if (!hasPandamonium(*creature)) {
        return nullptr;
    }
    if (talent == Talents::SHIELD_BASH) {
        return Shield::FIST();
    }
    return Weapon::FIST();
}

// Decides whether the attacker can bring itself to strike. This is no mere query: it rolls dice,
// may speak and may frighten the attacker, so call it once per attack. Shooting and throwing use
// it too.
bool Actions::canAttackCheck(const std::shared_ptr<Creature>& attacker,
                             const std::shared_ptr<Creature>& victim) {
    if (!attacker || !victim) {
        return false;
    }
    const auto& effects = *attacker->getEffects();
    // Charm forbids the blow outright, while charming poison below leaves a mental check to
    // overcome it.
    if (heldBy(effects.findEffect(Effects::CHARMED), *victim)) {
        showAffection(*attacker, *victim);
        return false;
    }
    if (const auto poison = effects.findEffect(Effects::CHARMING_POISON); heldBy(poison, *victim)) {
        if (Dice::isFailure(Dice::mentalCheck(*attacker, Dice::NORMAL + poison->getPowerLevel()))) {
            showAffection(*attacker, *victim);
            return false;
        }
        // Passing the poison check settles the matter, and the fear test below is skipped.
        return true;
    }
    if (!attacker->isImmuneToFear() && isFearsome(*victim)) {
        const auto visage = victim->getEffects()->findEffect(Effects::DEMONIC_VISAGE);
        // The power of a demonic visage takes the place of size in the check: a visage of power 3
        // gives NORMAL + 3, whatever the victim's size modifier.
        const int m = visage ? visage->getPowerLevel() : victim->getSizeModifier();
        if (Dice::isFailure(Dice::mentalCheck(*attacker, Dice::NORMAL + m))) {
            // The fear lasts 1 to 3, has power 0 and names the victim as its source.
            attacker->getEffects()->addStatusEffect(Effects::AFRAID, Dice::roll("D3"), 0,
                                                    victim->getID());
            return false;
        }
    }
    return true;
}

// False means that no attack took place, because area, attacker or victim is missing. True covers
// the vetoed attack as well, so callers must not read it as a hit.
bool Actions::attackAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                       int x, int y, int talent) {
    if (!area || !attacker) {
        return false;
    }
    // Striking from invisibility gives half of it away.
    if (auto invisible = attacker->getEffects()->findEffect(Effects::INVISIBLE);
        invisible && invisible->getDuration() > 1) {
        invisible->setDuration(invisible->getDuration() / 2);
    }
    const auto victim = area->getCreature(x, y);
    if (!victim) {
        return false;
    }
    // Enmity is set before the check, so even a vetoed attack makes an enemy.
    if (victim != attacker && !attacker->isEnemy(victim)) {
        attacker->addEnemy(victim);
    }
    if (!canAttackCheck(attacker, victim)) {
        if (talent != 0 && talent != Talents::SILENT_MOVE) {
            attacker->adjustEnergy(-1);
        }
        revealHiddenCreature(attacker);
        return true;
    }

    auto weapon = std::dynamic_pointer_cast<Weapon>(attacker->getMainHandItem());
    // The fist stands in as a real weapon here, so a heritage hero keeps talents with an empty
    // hand. An item that is no weapon leaves the pointer null and leads to the bare-handed branch.
    if (!attacker->getMainHandItem() && hasPandamonium(*attacker)) {
        weapon = Weapon::FIST();
    }
    if (weapon) {
        Blows(area, attacker, weapon, talent).byTalent(victim, x, y);
        if (costsEnergy(talent)) {
            attacker->adjustEnergy(-1);
        }
    } else {
        // Bare hands know no talent, but the effort is spent all the same.
        const Blows bare(area, attacker, Weapon::FIST(), talent);
        bare.main(victim, 0);
        bare.offhand(victim, 0);
        if (talent != 0) {
            attacker->adjustEnergy(-1);
        }
    }
    revealHiddenCreature(attacker);
    return true;
}

} // namespace quarn
