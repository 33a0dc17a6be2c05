/*
 * Carries out a hit whose amounts are already rolled. applyDamageEffects picks who suffers, copies
 * the amounts out of the Result, scales them and sums those that cost health. A survivable blow
 * then runs its riders, after which the health is taken and a death recorded. The sum is passed to
 * the riders by reference, because a critical hit may raise it before takeHealth uses it. The
 * riders must come before the loss of health, since the test for a survivable blow compares the
 * sum with the health still untouched.
 */
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/Result.h"
#include "logic/Target.h"
#include "util/Debugger.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace quarn {

namespace {

using Source = std::optional<std::string>;

int roll(const std::string& text) {
    return Dice::roll(text);
}

// (count)D6, the count kept to what a dice text may hold: a huge hit must not roll nothing
// (a duration of 0 would make its effect permanent).
int rollD6Times(std::int64_t count) {
    // A count of 5 rolls "5D6", giving 5 to 30. Zero and negative counts give 0 without rolling.
    const std::int64_t dice = std::clamp<std::int64_t>(count, 0, Dice::MAX_COUNT);
    return dice > 0 ? roll(std::to_string(dice) + "D6") : 0;
}

void setChallenge(int bit) {
    // Without a key configuration the challenge is silently dropped.
    if (Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(bit, true);
    }
}

// The friends of the victim that were going for it turn on its attacker.
void friendsDefend(const Area& area, const std::shared_ptr<Creature>& attacker,
                   const std::shared_ptr<Creature>& victim) {
    // A friend not found in the area is passed over, and one aiming at somebody else, or at
    // nobody, keeps its aim.
    for (int i = 0; i < victim->getFriendCount(); ++i) {
        const auto ally = area.getCreature(victim->getFriend(i));
        const auto& aim = ally ? ally->getTarget() : nullptr;
        if (aim && aim->getCreature() == victim) {
            ally->setTarget(std::make_shared<Target>(attacker));
        }
    }
}

bool wearsBlessedGhostForm(const Creature& victim) {
    // An empty slot or an item that is no Amulet casts to null and counts as not guarded.
    const auto amulet =
        std::dynamic_pointer_cast<Amulet>(victim.getEquippedItem(Equipment::AMULET));
    return amulet && amulet->isBlessed() && (amulet->getEffect() & Amulets::GHOST_FORM) > 0;
}

// An ethereal body halves the solid kinds of harm and, unless a blessed amulet of ghost form
// guards it, doubles the elemental and magical ones; an enchanted weapon bites as usual.
void scaleForEthereal(Damage::Channels& c, const Creature& victim, const Weapon* weapon) {
    // Any enchant bit is enough here, including those outside the mask that the riders use. Harm
    // without a weapon, such as a trap's, is scaled.
    if (!victim.isEthereal() || (weapon && weapon->getEnchant() != 0)) {
        return;
    }
    // Physical 9 and fire 4 become 4 and 8, or 4 and 4 under the blessed amulet. The halving
    // rounds toward zero, so a single point vanishes and its rider with it.
    for (auto* channel : {&c.physical, &c.disease, &c.poison, &c.knockBack, &c.corrosion,
                          &c.energyDrain, &c.healthDrain}) {
        *channel /= 2;
    }
    if (!wearsBlessedGhostForm(victim)) {
        for (auto* channel : {&c.magical, &c.fire, &c.frost, &c.shock}) {
            *channel *= 2;
        }
    }
}

void scaleForVulnerabilities(Damage::Channels& c, const Creature& victim) {
    // The drains, knock-back and corrosion have no vulnerability and keep their amounts.
    const std::pair<bool, std::int64_t*> kinds[] = {
        {victim.isVulnerableToPhysical(), &c.physical},
        {victim.isVulnerableToMagical(), &c.magical},
        {victim.isVulnerableToFire(), &c.fire},
        {victim.isVulnerableToFrost(), &c.frost},
        {victim.isVulnerableToShock(), &c.shock},
        {victim.isVulnerableToPoison(), &c.poison},
        {victim.isVulnerableToDisease(), &c.disease},
    };
    for (const auto& [vulnerable, channel] : kinds) {
        if (vulnerable) {
            *channel *= 2;
        }
    }
}

// The 2D6 chance of an elemental or sickening rider; a vulnerable victim always catches it.
bool riderTakes(std::int64_t amount, int needed, bool vulnerable) {
    // The dice come first in the condition, so they are rolled for a vulnerable victim too. With
    // 10 needed, an amount of 3 takes on a roll of 7 or more, and an amount of 8 cannot fail
    // because 2D6 gives at least 2.
    return roll("2D6") + amount >= needed || vulnerable;
}

void knockBack(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
               const std::shared_ptr<Creature>& victim) {
    // The step points from the attacker to the victim, hence away from the blow: an attacker at
    // (4,5) and a victim at (5,5) give (1,0).
    const int dx = victim->getX() - attacker->getX();
    const int dy = victim->getY() - attacker->getY();
    const auto cell = area->getKnockBackLocation(victim->getX(), victim->getY(), dx, dy);
    // With no free cell to go to, or a victim that cannot be moved, nothing happens and nothing is
    // said.
    if (!cell || victim->isImmobile()) {
        return;
    }
    if (victim->isHero()) {
        actions::say(std::string("You are knocked back."));
        // The view moves the hero when the blow's animation has ended.
        Damage::knockBackLocation = cell;
        return;
    }
    if (attacker->isHero()) {
        actions::say(victim->getTheName(true).value_or("") + " is knocked back.");
    }
    // Others are moved at once, so the tile entry is handled with the creature already standing on
    // the new cell.
    victim->setLocation(cell->x, cell->y);
    Actions::handleTileEntry(area, victim, cell->x, cell->y);
}

void confuseOnCritical(const Creature& victim, Effects& effects, std::int64_t& combined,
                       const Source& source) {
    if (combined == 0) {
        // A critical hit always takes at least one health.
        combined = 1;
    }
    // A sum of 14 confuses for 4 turns, or 2 under a closed helmet. A sum below 3, or below 6 with
    // such a helmet, comes to 0 turns and must add no effect.
    std::int64_t turns = combined / 3;
    const auto helmet =
        std::dynamic_pointer_cast<Armour>(victim.getEquippedItem(Equipment::HELMET));
    if (helmet && helmet->isClosed()) {
        turns /= 2;
    }
    if (turns > 0) {
        effects.addStatusEffect(Effects::CONFUSED, Damage::Channels::narrow(turns), 0, source);
    }
}

// The status effects the weapon's seals, sigils and symbols may start, in ascending bit order.
void enchantRiders(Creature& victim, Effects& effects, int enchant, const Source& source) {
    struct Rider {
        int bit;
        int kind;
        bool (Creature::*immune)() const;
    };
    // Each row ties an enchant bit to its effect and to the immunity that stops it. The symbol of
    // death has kind 0 because it kills directly and starts no effect. An enchant that needs more
    // than a plain status effect also needs a branch in the loop.
    static const Rider riders[] = {
        {Enchants::SEAL_OF_BLINDING, Effects::BLINDED, &Creature::isImmuneToBlind},
        {Enchants::SEAL_OF_CHARMING, Effects::CHARMED, &Creature::isImmuneToCharm},
        {Enchants::SEAL_OF_CONFUSION, Effects::CONFUSED, &Creature::isImmuneToConfusion},
        {Enchants::SEAL_OF_DEAFENING, Effects::DEAFENED, &Creature::isImmuneToDeafen},
        {Enchants::SEAL_OF_MORPHING, Effects::POLYMORPHED, &Creature::isImmuneToPolymorph},
        {Enchants::SEAL_OF_PARALYSIS, Effects::PARALYSED, &Creature::isImmuneToParalysis},
        {Enchants::SEAL_OF_SILENCING, Effects::SILENCED, &Creature::isImmuneToSilence},
        {Enchants::SEAL_OF_SLEEPING, Effects::ASLEEP, &Creature::isImmuneToSleep},
        {Enchants::SEAL_OF_SLOWING, Effects::SLOWED, &Creature::isImmuneToSlow},
        {Enchants::SIGIL_OF_CURSE, Effects::CURSE_OF_AGONY, &Creature::isImmuneToCurse},
        {Enchants::SYMBOL_OF_DEATH, 0, &Creature::isImmuneToInstantDeath},
        {Enchants::SYMBOL_OF_FEAR, Effects::AFRAID, &Creature::isImmuneToFear},
    };
    for (const auto& rider : riders) {
        if ((enchant & rider.bit) == 0) {
            continue;
        }
        // A 5 or 6 starts an effect, one chance in three, while death needs a 6. The die is thrown
        // before the immunity is looked at.
        const int face = roll("D6");
        const bool takes = rider.bit == Enchants::SYMBOL_OF_DEATH ? face == 6 : face >= 5;
        if (!takes || (victim.*rider.immune)()) {
            continue;
        }
        if (rider.bit == Enchants::SYMBOL_OF_DEATH) {
            victim.killInstantly(source);
        } else if (rider.bit == Enchants::SIGIL_OF_CURSE) {
            // Rolled in a statement of its own because C++ leaves the order of evaluating
            // arguments open; this way the duration is rolled before the D3. It lasts 20 to 120
            // turns, with a strength of 0 to 2.
            const int turns = roll("2D6") * 10;
            effects.addCurseEffect(rider.kind, turns, roll("D3") - 1, source);
        } else {
            effects.addStatusEffect(rider.kind, roll("D6"), 0, source);
        }
    }
}

// Everything that rides on a blow that leaves the victim alive.
void applyRiders(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                 const std::shared_ptr<Creature>& victim, const Result& result, Damage::Channels& c,
                 std::int64_t& combined, const Source& source) {
    Creature& v = *victim;
    Effects& effects = *v.getEffects();
    const bool critical = result.isCritical();
    // Physical harm wears armour by a sixth of its amount: 13 passes on 2, and less than 6 passes
    // on 0.
    if (c.physical > 0) {
        Combat::handleDamageToArmour(attacker, victim, critical,
                                     Damage::Channels::narrow(c.physical / 6));
    }
    // The checks run from left to right, so an empty channel or an immune victim costs no dice. A
    // disease of 4 takes on a 2D6 roll of 6 or more and lasts 4D6 times 10, or 40 to 240 turns.
    if (c.disease > 0 && !v.isImmuneToDisease() &&
        riderTakes(c.disease, 10, v.isVulnerableToDisease())) {
        const int turns = rollD6Times(c.disease) * 10;
        effects.addDiseaseEffect(Effects::DUNGEON_FEVER, turns, roll("D2") - 1, source);
    }
    // Poison needs only 7 in all, so an amount of 5 or more always takes hold.
    if (c.poison > 0 && !v.isImmuneToPoison() &&
        riderTakes(c.poison, 7, v.isVulnerableToPoison())) {
        const int turns = rollD6Times(c.poison) * 10;
        effects.addPoisonEffect(Effects::DEADLY_POISON, turns, roll("D3") - 1, source);
    }
    // Fire, frost and shock share one rule and differ in the effect and the duration text. The
    // amount of harm is handed on as the strength of the effect.
    const struct {
        std::int64_t amount;
        bool immune;
        bool vulnerable;
        int kind;
        const char* turns;
    } elements[] = {
        {c.fire, v.isImmuneToFire(), v.isVulnerableToFire(), Effects::ON_FIRE, "D6"},
        {c.frost, v.isImmuneToFrost(), v.isVulnerableToFrost(), Effects::CHILLED, "D6"},
        {c.shock, v.isImmuneToShock(), v.isVulnerableToShock(), Effects::SHOCKED, "1"},
    };
    for (const auto& e : elements) {
        if (e.amount > 0 && !e.immune && riderTakes(e.amount, 10, e.vulnerable)) {
            effects.addStatusEffect(e.kind, roll(e.turns), Damage::Channels::narrow(e.amount),
                                    source);
        }
    }
    if (c.energyDrain > 0 && !v.isImmuneToEnergyDrain()) {
        // Narrowed before it is negated: the drain is above 0, so the int can be turned negative
        // without overflow. A trap drains the victim with nobody gaining.
        const int drained = Damage::Channels::narrow(c.energyDrain);
        if (attacker) {
            attacker->adjustEnergy(drained);
        }
        v.adjustEnergy(-drained);
    }
    if (c.healthDrain > 0 && !v.isImmuneToHealthDrain() && attacker) {
        // The victim's loss is part of the combined damage.
        attacker->adjustHealth(Damage::Channels::narrow(c.healthDrain), std::nullopt);
    }
    if (c.knockBack > 0 && !v.isImmuneToKnockBack() && attacker) {
        knockBack(area, attacker, victim);
    }
    // Corrosion wears armour by its full amount, so 6 counts as 6 where 6 physical would count as
    // 1.
    if (c.corrosion > 0) {
        Combat::handleDamageToArmour(attacker, victim, critical,
                                     Damage::Channels::narrow(c.corrosion));
    }
    if (critical && attacker && !v.isImmuneToConfusion()) {
        confuseOnCritical(v, effects, combined, source);
    }
    const auto& weapon = result.getWeapon();
    // The mask removes the bits that carry no rider before the table is searched.
    if (weapon && (weapon->getEnchant() & Enchants::EFFECT_MASK) != 0) {
        enchantRiders(v, effects, weapon->getEnchant() & Enchants::EFFECT_MASK, source);
    }
}

// The coat of poison on the weapon acts on every blow that takes health, one potency step
// weaker each time, until it is gone.
void applyWeaponPoison(const std::shared_ptr<Creature>& attacker, Creature& victim, Weapon& weapon,
                       const Source& source) {
    // One int holds both the kinds of poison, as bits, and the potency. No kind bit means the
    // weapon has no coat.
    const int poison = weapon.getPoison();
    if ((poison & Poisons::EFFECT_MASK) == 0) {
        return;
    }
    const int potency = Poisons::getPotency(poison);
    int turns = roll("D6") * 10;
    // The first D6 is already rolled, so potency 3 adds two more for 30 to 180 turns in all.
    // Potency 0 and 1 both last 10 to 60.
    if (potency > 1) {
        turns += rollD6Times(potency - 1) * 10;
    }
    // An immune victim is spared the effects, but the coat still wears off below.
    if (!victim.isImmuneToPoison()) {
        // Poison bit i starts the effect numbered BLINDING_POISON + i. The effect constants must
        // therefore stay consecutive and in the same order as the poison bits.
        for (int i = 0; i <= 10; ++i) {
            if ((poison & (1 << i)) != 0) {
                victim.getEffects()->addPoisonEffect(Effects::BLINDING_POISON + i, turns, potency,
                                                     source);
            }
        }
    }
    // Potency 0 is the last dose: a coat of potency 2 acts at 2, 1 and 0 and is then cleared. The
    // attacker is told only when the coat is gone.
    if (potency > 0) {
        weapon.setPoison(poison, potency - 1);
        return;
    }
    weapon.setPoison(0, 0);
    if (attacker) {
        attacker->processCreatureEvent(
            CreatureEvent(CreatureEvent::EFFECTS_CHANGED, attacker.get(), 0));
    }
}

// The hero's challenges and the bare-hands record of a monster, for a blow that took health.
void recordHeroBlow(const Creature& hero, Creature& victim, const Weapon& weapon, int before,
                    std::int64_t combined) {
    const int most = victim.getMaxHealth();
    // The health has already been taken, so the value from before the blow is passed in. A victim
    // with 30 of 30 health felled by 30 or more counts as killed in one blow.
    const bool fromFull = before == most;
    if (weapon.isRanged() && combined >= 25) {
        setChallenge(RewardDefines::THE_ARCHER);
    }
    if (weapon.isThrown() && !weapon.isMelee() && victim.getLevel() >= 10 && fromFull &&
        combined >= most) {
        setChallenge(RewardDefines::THE_ASSASSIN);
    }
    if (weapon.isMelee() && victim.isMonster() && fromFull && combined >= most) {
        setChallenge(RewardDefines::THE_SLAYER);
    }
    if (auto* monster = dynamic_cast<Monster*>(&victim)) {
        // Compared by address, so only the shared fist object counts as bare hands.
        const bool fist = &weapon == Weapon::FIST().get();
        const bool offhand = hero.getOffhandItem() != nullptr;
        // The record starts with a bare blow against full health and is cleared by any other
        // weapon or a filled offhand. A bare blow against a wounded monster leaves it unchanged,
        // so a sword cut followed by a punch does not restore it.
        if (fromFull && fist && !offhand) {
            monster->setBearhand(true);
        } else if (!fist || offhand) {
            monster->setBearhand(false);
        }
    }
}

void takeHealth(const std::shared_ptr<Creature>& attacker, Creature& victim, const Result& result,
                std::int64_t combined, const Source& source) {
    // Must be read before adjustHealth, because recordHeroBlow needs the health the blow met.
    const int before = victim.getHealth();
    const int loss = Damage::Channels::narrow(combined);
    victim.adjustHealth(-loss, source);
    const auto& effects = victim.getEffects();
    if (auto visage = effects->findEffect(Effects::DEMONIC_VISAGE)) {
        // Damage eats into the visage: a sum of 4 shortens it by 4D6 turns. Its end is announced,
        // while mirror images shrink without a message.
        if (effects->adjustDuration(visage, -rollD6Times(combined))) {
            actions::say(Effects::getRemoveString(victim, Effects::DEMONIC_VISAGE));
        }
    }
    if (auto images = effects->findEffect(Effects::MIRROR_IMAGE)) {
        effects->adjustDuration(images, -rollD6Times(combined));
    }
    const auto& weapon = result.getWeapon();
    if (!weapon) {
        return;
    }
    // Runs without checking whether the victim is still alive, so a fatal blow uses up a dose as
    // well.
    applyWeaponPoison(attacker, victim, *weapon, source);
    if (attacker && attacker->isHero() && !result.isKillingBlow()) {
        recordHeroBlow(*attacker, victim, *weapon, before, combined);
    }
}

void recordDeath(const std::shared_ptr<Creature>& attacker, const Creature& victim,
                 const Result& result, const std::string& victimName) {
    if (victim.isHero()) {
        const std::string pronoun = Singletons::getPronounString(0, true).value_or("It");
        // In this case victimName belongs to the creature that threw the attack back, not to the
        // hero who died.
        if (result.isReflected()) {
            Singletons::player->setCauseOfDeath(
                pronoun + " was killed by " +
                Singletons::getPronounString(1, false).value_or("its") +
                " own attack that was reflected back by " + victimName + ".");
        } else if (attacker) {
            Singletons::player->setCauseOfDeath(
                pronoun + " was killed by " + attacker->getPrefixedName(false).value_or("") + ".");
        }
    } else if (attacker && attacker->isHero()) {
        const auto* monster = dynamic_cast<const Monster*>(&victim);
        // Relies on takeHealth having run first, since that is where the monster's bare-hands
        // record is updated, including for a kill in a single punch.
        if (monster && result.getWeapon() == Weapon::FIST() && !attacker->getOffhandItem() &&
            monster->isBearhand()) {
            setChallenge(RewardDefines::THE_BEARHAND);
        }
    }
    if (attacker && attacker->isHero() && result.getChallenge() == 1) {
        setChallenge(RewardDefines::THE_ALCHEMIST);
    }
}

} // namespace

void Damage::applyDamageEffects(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& attacker,
                                const std::shared_ptr<Creature>& target,
                                const std::shared_ptr<Result>& result) {
    if (!area || !target || !result) {
        return;
    }
    // The nested call runs the whole sequence on the attacker, death included, before the target's
    // half is dealt with. With no attacker it returns at the check above. The recursion ends only
    // if applyPartialReflection leaves isPartially false.
    if (result->isPartially()) {
        // Half turns back on the attacker, the other half goes on to the victim.
        result->applyPartialReflection();
        applyDamageEffects(area, attacker, attacker, result);
    }
    // The second test keeps the nested call of a partial reflection from setting the attacker's
    // friends on the attacker.
    if (attacker && attacker != target) {
        friendsDefend(*area, attacker, target);
    }
    // Taken from the target even if the blow is reflected, since the hero's cause of death then
    // names it.
    const std::string targetName = target->getPrefixedName(false).value_or("");
    // A full reflection swaps the victim for the attacker. Without one there is nobody to hurt,
    // and the hit ends here.
    const auto victim = result->isReflected() ? attacker : target;
    if (!victim) {
        return;
    }
    const Source source = attacker ? Source(attacker->getID()) : std::nullopt;

    // A copy: the scaling below leaves the amounts in the Result as they were rolled.
    auto c = Channels::of(*result);
    // The order matters because of rounding: physical 9 is halved to 4 and then doubled to 8,
    // whereas doubling first would give 9.
    scaleForEthereal(c, *victim, result->getWeapon().get());
    scaleForVulnerabilities(c, *victim);
    // Energy drain, knock-back and corrosion are left out because they cost no health; only the
    // riders deal with them.
    std::int64_t combined =
        c.physical + c.magical + c.disease + c.poison + c.fire + c.frost + c.shock + c.healthDrain;
    Debugger::println("Damage.applyDamageEffects: combined " + std::to_string(combined) + " on " +
                          victim->toString(),
                      Debugger::DEBUG);

    if (result->isKillingBlow()) {
        // For a victim with 12 health, a sum of 11 runs the riders and a sum of 12 does not. A
        // killing blow skips them whatever the sum.
        victim->killInstantly(source);
    } else if (combined < victim->getHealth()) {
        applyRiders(area, attacker, victim, *result, c, combined, source);
    }
    // Tested after the riders, so a critical hit raised from 0 to 1 still takes its point.
    if (combined > 0) {
        takeHealth(attacker, *victim, *result, combined, source);
    }
    if (victim->getHealth() <= 0) {
        recordDeath(attacker, *victim, *result, targetName);
    }
}

} // namespace quarn
