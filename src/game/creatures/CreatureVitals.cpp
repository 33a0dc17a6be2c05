// Health, energy, hunger, thirst and experience of a creature: the one setter of each, and the
// death bookkeeping that runs once on the change from alive to dead.
#include "creatures/Creature.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "knowledge/Amulets.h"
#include "logic/Dice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace quarn {

namespace {

constexpr int ASLEEP = 45;
constexpr int ENSLAVE_DAEMON = 13;
// A single loss of 25 or more, measured after the shield has taken its share, marks its source as
// the hero's warrior target; see adjustHealth and rewardKiller.
constexpr int WARRIOR_BLOW = 25;
// How long the loss of a wound floats above the creature, in ms.
constexpr int WOUND_TEXT_TIME = 1000;
// Spacing of the hunger and thirst levels, in points; the level setters accept 0 to METER_LEVELS -
// 1.
constexpr int METER_LEVEL = 360;
constexpr int METER_LEVELS = 7;
constexpr const char* SOUL_MATE = "data/dialogues/soulMate.xml";

// Sums within the 32-bit range, so a loaded extreme plus an amount cannot overflow.
int saturatingAdd(int a, int b) {
    // Widened before the addition, because int overflow is undefined. INT_MAX plus 1 becomes
    // 2147483648 here and is cut back to INT_MAX.
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return int(sum);
}

bool isHeroId(const std::optional<std::string>& id) {
    // False when there is no id or no player yet, so callers need no test of their own.
    return id && Singletons::player && *id == Singletons::player->getID();
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Queues the profile change instead of making it under a creature's lock. The key configuration is
// looked up when the work runs, not when it is queued, so a null one then simply drops the change.
void profileLater(void (KeyConfig::*set)(int, bool), int bit) {
    CreatureLock::later([set, bit] {
        if (Singletons::keyConfig) {
            (Singletons::keyConfig.get()->*set)(bit, true);
        }
    });
}

// Blood from the wound and its loss floating above the cell; the hero's own wounds are shown
// by the view that listens to the hero.
void showWound(GameAnimation& view, int x, int y, std::int64_t loss) {
    view.getParticleEffects()->showBloodSpatter(x, y);
    view.showCombatText("$7" + std::to_string(loss), x, y, WOUND_TEXT_TIME);
}

} // namespace

// ---- health

int Creature::absorbByDivineShield(int amount, const std::optional<std::string>& source) {
    // Returns the part of a loss that the shield lets through. With 50 turns left the capacity is
    // 50 / 10 + 1 = 6: a loss of 4 is absorbed and costs 40 turns, a loss of 5 or 6 is absorbed
    // but ends the shield, and a loss of 9 ends it and comes back as -3.
    auto shield = effects->findEffect(Effects::DIVINE_SHIELD);
    if (amount >= 0 || !shield) {
        return amount;
    }
    const std::int64_t capacity = shield->getDuration() / 10 + 1;
    const std::int64_t damage = -std::int64_t(amount);
    const bool byHero = isHeroId(source);
    // The second condition makes sure turns remain after paying 10 for each point; a shield that
    // would be used up exactly goes the collapse way below.
    if (damage <= capacity && shield->getDuration() - 10 * damage > 0) {
        // The cast cannot overflow, since 10 * damage was just found smaller than the shield's own
        // int duration.
        effects->adjustDuration(shield, int(-10 * damage));
        if (isHero()) {
            CreatureLock::println("Your divine shield absorbs all the damage.");
        }
        if (byHero) {
            CreatureLock::println("Your attack is fully absorbed by some magical effect.");
        }
        return 0;
    }
    if (isHero()) {
        CreatureLock::println("Your divine shield absorbs some of the damage before it collapses.");
    }
    if (byHero) {
        CreatureLock::println("Your attack is partially absorbed by some magical effect.");
    }
    effects->removeEffect(shield);
    return damage > capacity ? int(capacity - damage) : 0;
}

// Changes health by an amount, negative for a wound. The shield is asked first, then the side
// effects of a wound run, then setHealth stores the sum and handles death, and last the amulet may
// undo the death. setHealth locks the same mutex again, so the lock must allow one thread to enter
// repeatedly.
void Creature::adjustHealth(int amount, const std::optional<std::string>& source) {
    if (amount == 0) {
        return;
    }
    CreatureLock guard(mutex);
    amount = absorbByDivineShield(amount, source);
    // A fully absorbed wound ends here: no sound, the target is kept and a sleeper is not woken.
    if (amount == 0) {
        return;
    }
    if (amount < 0) {
        SoundDefines::playLoseHealthSound(weak_from_this().lock());
        target.reset();
        // The loss is widened before negation because -INT_MIN does not fit an int. It is the loss
        // after the shield, so a blow of 30 with 6 absorbed counts as 24 and stays below the mark.
        if (auto* hero = dynamic_cast<Player*>(this);
            hero && isHero() && -std::int64_t(amount) >= WARRIOR_BLOW) {
            hero->setWarriorTarget(source);
        }
    }
    // Kept so that the amulet is tried only on the step from alive to dead; a further blow to a
    // dead creature gives no second chance.
    const int before = health;
    setHealth(saturatingAdd(health, amount), source);
    // Must follow setHealth, whose handleDeath has already run by the time the amulet brings the
    // creature back.
    if (health <= 0 && before > 0) {
        saveByNineLives();
    }
    if (amount < 0) {
        removeStatusEffect(ASLEEP);
    }
    if (isHuge() || showsHealthBar()) {
        redraw = true;
    }
}

bool Creature::showsHealthBar() const {
    return Singletons::keyConfig &&
           Singletons::keyConfig->getHeirloom(RewardDefines::FAMILIARIPATHY) &&
           isPlayerDog(std::const_pointer_cast<Creature>(weak_from_this().lock()));
}

int Creature::nineLivesRestore() const {
    // A 6 restores all health, a 5 half of it rounded down (15 gives 7), and 1 to 4 nothing, so
    // one try succeeds about one time in three.
    const int roll = Dice::roll(std::string("D6"));
    if (roll == 6) {
        return getMaxHealth();
    }
    return roll == 5 ? getMaxHealth() / 2 : 0;
}

void Creature::saveByNineLives() {
    // The cast gives null for an empty slot as well as for an item that is no Amulet, so one test
    // covers both. The effect is tested as a bit, since an amulet's value may combine several.
    auto amulet = std::dynamic_pointer_cast<Amulet>(equipment->getItem(Equipment::AMULET));
    if (!amulet || (amulet->getEffect() & Amulets::NINE_LIVES) == 0) {
        return;
    }
    // A restore that leaves no health (a maximum of 1 halved) saves nobody.
    int restored = nineLivesRestore();
    // A blessed amulet rolls a second time after a failure, which raises the chance from 1/3 to
    // 5/9 where half the maximum is at least 1.
    if (restored <= 0 && amulet->isBlessed()) {
        restored = nineLivesRestore();
    }
    if (restored <= 0) {
        return;
    }
    // Health is not above zero here, so this rise cannot set off handleDeath again; listeners
    // still hear of the change.
    setHealth(restored, std::nullopt);
    if (auto* hero = isHero() ? dynamic_cast<Player*>(this) : nullptr) {
        hero->incStatistic(Statistics::TIMES_DIED);
        CreatureLock::println("You die... but you are saved by " +
                              lower(amulet->getPrefixedName(false).value_or("amulet")) + ".");
    } else {
        CreatureLock::println(getTheName(true).value_or("It") +
                              " dies... but is saved by some magical effect.");
    }
}

void Creature::killInstantly(const std::optional<std::string>& source) {
    CreatureLock guard(mutex);
    // The blood and the sound are for the hero's eyes and ears: shown only when the hero is the
    // victim or the source.
    if (isHero() || isHeroId(source)) {
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showBloodSpatter(x, y);
        }
        SoundDefines::playInstantKillSound();
    }
    // No shield stands against an instant death; only nine lives may still save.
    if (auto shield = effects->findEffect(Effects::DIVINE_SHIELD)) {
        effects->removeEffect(shield);
    }
    // Takes exactly the health that is left, so it lands on 0. A creature already dead passes 0,
    // and adjustHealth returns at once.
    adjustHealth(health > 0 ? -health : 0, source);
}

// Stores health capped at the maximum but with no lower bound, so a heavy wound leaves it
// negative. Death is handled on the step from above zero to zero or less, and before listeners are
// told, so they find the bookkeeping done.
void Creature::setHealth(int value, const std::optional<std::string>& source) {
    CreatureLock guard(mutex);
    const int before = health;
    const int maximum = getMaxHealth();
    health = value > maximum ? maximum : value;
    if (health <= 0 && before > 0) {
        handleDeath(source);
    }
    // Compares the value asked for, not the capped one: a heal beyond the maximum is announced
    // even if health was already full.
    if (value != before) {
        // Only a creature standing on a level bleeds where the view can show it: one still
        // being built (an image taking its first health) has no cell yet.
        if (!isHero() && value < before && !area.expired() && Singletons::gameAnimation) {
            showWound(*Singletons::gameAnimation, x, y, std::int64_t(value) - before);
        }
        notify(CreatureEvent::HEALTH_MODIFIED, before);
    }
    // Stands outside the change test, so setting full health on a hero who already has it counts
    // too.
    if (health == maximum && isHero()) {
        if (const auto* hero = dynamic_cast<const Player*>(this); hero && hero->isBubbleBoy()) {
            profileLater(&KeyConfig::setChallenge, RewardDefines::THE_PALADIN);
        }
    }
}

// Finds the killer by id on the victim's level. Without a source, a level or a creature of that id
// there, or when the creature killed itself, nobody is rewarded; the redraw is asked for in each
// case.
void Creature::handleDeath(const std::optional<std::string>& source) {
    redraw = true;
    const auto level = getArea();
    if (!source || !level) {
        return;
    }
    const auto killer = level->getCreature(source);
    if (!killer || killer.get() == this) {
        return;
    }
    rewardKiller(killer);
}

void Creature::rewardKiller(const std::shared_ptr<Creature>& killer) {
    // What the rewards need of the victim is read now, under the victim's lock; the killer is
    // changed once that lock is let go, so that the two creature locks are never held together.
    const bool enslaved = hasProperty(DAEMON) && isAffectedBy(ENSLAVE_DAEMON);
    // Illusions and enslaved daemons yield no experience, though the other rewards below still
    // apply.
    const int experienceGained = !isIllusion() && !enslaved ? getKillExperience() : 0;
    const bool monster = isMonster();
    // A search within the lowercased name, so "Wolf" and "Werewolf" both match; a missing name
    // matches nothing.
    const bool wolf = lower(name.value_or("")).find("wolf") != std::string::npos;
    const bool soulMate = dialogue && dialogue->getFile() == std::optional<std::string>(SOUL_MATE);
    const std::string victimId = identifier;
    // All captures are copies and none is the victim itself, so the work does not depend on the
    // victim still existing. The shared pointer keeps the killer alive until it has run.
    CreatureLock::later([killer, experienceGained, monster, wolf, soulMate, victimId] {
        if (experienceGained > 0) {
            killer->gainExperience(experienceGained);
        }
        rewardDogForKill(*killer, wolf, monster);
        // Everything above applies to any killer; from here on the hero's own profile and
        // challenges are concerned. The test also guards the reference cast below, which would
        // throw for a creature that is no Player.
        if (!killer->isHero()) {
            return;
        }
        auto& hero = dynamic_cast<Player&>(*killer);
        if (monster) {
            profileLater(&KeyConfig::setHeritage, RewardDefines::LEATHER_ARMOUR_SET);
        }
        if (soulMate) {
            profileLater(&KeyConfig::setChallenge, RewardDefines::BAD_ROMANCE);
        }
        hero.challengeFailed(Player::PEACEFUL_HIPPIE);
        // Matches when the victim is the one adjustHealth last noted for a blow of 25 or more
        // against the hero.
        if (hero.getWarriorTarget() == std::optional<std::string>(victimId)) {
            profileLater(&KeyConfig::setChallenge, RewardDefines::THE_WARRIOR);
        }
    });
}

// Brings health and energy down to their maximums after something may have lowered these, such as
// a new hunger level.
void Creature::keepVitalsWithinMaximum() {
    CreatureLock guard(mutex);
    const int maximum = getMaxHealth();
    if (health > maximum) {
        adjustHealth(saturatingAdd(maximum, -health), std::nullopt);
    }
    // The cut above passes through the divine shield, which may swallow it. With health 30, a
    // maximum of 25 and a shield of 50 turns, the loss of 5 is absorbed and health stays 30; this
    // sets it directly.
    if (health > getMaxHealth()) {
        setHealth(getMaxHealth(), std::nullopt);
    }
    if (energy > getMaxEnergy()) {
        adjustEnergy(saturatingAdd(getMaxEnergy(), -energy));
    }
}

// ---- energy

void Creature::adjustEnergy(int amount) {
    if (amount == 0) {
        return;
    }
    CreatureLock guard(mutex);
    // The old value goes to the listeners, who are told even when the limits in setEnergy leave
    // energy unchanged.
    const int before = energy;
    setEnergy(saturatingAdd(energy, amount));
    notify(CreatureEvent::ENERGY_MODIFIED, before);
}

// Keeps energy between 0 and the maximum. It neither locks nor notifies; adjustEnergy does both
// around it.
void Creature::setEnergy(int value) {
    const int maximum = getMaxEnergy();
    energy = value > maximum ? maximum : (value <= 0 ? 0 : value);
}

// ---- hunger and thirst

void Creature::afterMeterChange(int eventId, int oldPoints, int newPoints, int statusValue) {
    // Each call reports the points, but the status event and the check of the maximums follow only
    // when the level differs. The status value tells the meters apart: 0 for hunger, 1 for thirst.
    notify(eventId, oldPoints);
    if (meterLevel(oldPoints) == meterLevel(newPoints)) {
        return;
    }
    notify(CreatureEvent::STATUS_CHANGED, statusValue);
    keepVitalsWithinMaximum();
}

void Creature::setHunger(int points) {
    CreatureLock guard(mutex);
    const int before = hunger;
    // Stored before afterMeterChange, so listeners and the maximums already see the new points.
    hunger = points;
    afterMeterChange(CreatureEvent::HUNGER_MODIFIED, before, points, 0);
}

void Creature::setThirst(int points) {
    CreatureLock guard(mutex);
    const int before = thirst;
    thirst = points;
    afterMeterChange(CreatureEvent::THIRST_MODIFIED, before, points, 1);
}

// Sets the points to the middle of a level: level 3 gives 3 * 360 + 180 = 1260. Levels outside 0
// to 6 are ignored.
void Creature::setHungerLevel(int level) {
    if (level >= 0 && level < METER_LEVELS) {
        setHunger(level * METER_LEVEL + METER_LEVEL / 2);
    }
}

void Creature::setThirstLevel(int level) {
    if (level >= 0 && level < METER_LEVELS) {
        setThirst(level * METER_LEVEL + METER_LEVEL / 2);
    }
}

// ---- experience

void Creature::gainExperience(int amount) {
    if (amount <= 0 || isIllusion()) {
        return;
    }
    CreatureLock guard(mutex);
    // Level and points are read before the change, since both are needed to detect a rise and to
    // tell listeners the old values.
    const int oldLevel = experience.getLevel();
    const int oldPoints = experience.getValue();
    experience.setValue(saturatingAdd(oldPoints, amount));
    notify(CreatureEvent::EXPERIENCE_GAINED, oldPoints);
    if (experience.getLevel() == oldLevel) {
        return;
    }
    // Runs before the event, so listeners meet a creature whose gains are already applied.
    afterLevelGain();
    notify(CreatureEvent::LEVEL_GAINED, oldLevel);
}

// Sets the level outright: unlike gainExperience it does not call afterLevelGain, and it notifies
// even when the level stays the same.
void Creature::setLevel(int level) {
    CreatureLock guard(mutex);
    const int oldLevel = experience.getLevel();
    experience.setLevel(level);
    notify(CreatureEvent::LEVEL_GAINED, oldLevel);
}

} // namespace quarn
