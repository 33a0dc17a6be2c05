// What a creature's level gain and kills mean beyond its record: a list creature re-reads its
// row for the new level, and the hero's dog earns the heirlooms of its account.

#include "creatures/Creature.h"

#include "animations/GameAnimation.h"
#include "creatures/Beast.h"
#include "creatures/CreatureLock.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"

#include <algorithm>
#include <cctype>

namespace quarn {

namespace {

// Reads false while no key configuration is set, so every reward then counts as not yet earned and
// its gear is handed out again.
bool owns(int heirloom) {
    return Singletons::keyConfig && Singletons::keyConfig->getHeirloom(heirloom);
}

// The profile announces a new heirloom (and saves): done once the creature locks are let go.
void unlock(int heirloom) {
    // The store is deferred, so owns() may still answer false just after unlock() returns while a
    // creature lock is held.
    CreatureLock::later([heirloom] {
        // Tested inside the deferred call, because the configuration is looked up when the call
        // runs and not when it was queued.
        if (Singletons::keyConfig) {
            Singletons::keyConfig->setHeirloom(heirloom, true);
        }
    });
}

// When the account lacks the first heirloom it is unlocked and its gear put on; true when it
// was owned already.
bool unlockOrOwned(int heirloom) {
    if (owns(heirloom)) {
        return true;
    }
    unlock(heirloom);
    return false;
}

} // namespace

// The hero leaves at once. Any other creature re-reads its row before the text is shown and before
// the dog's rewards, so gear and talents given by the rewards are put on top of the new row's
// state.
void Creature::afterLevelGain() {
    if (isHero()) {
        return;
    }
    rereadRowForLevel();
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showCombatText("Ding!", x, y);
    }
    // lock() gives null when no shared_ptr owns this creature, so the test is made on a counted
    // reference and not on the bare this pointer.
    if (!isPlayerDog(weak_from_this().lock())) {
        return;
    }
    rewardDogForLevel(getLevel());
    if (owns(RewardDefines::FAMILIARIPATHY)) {
        redraw = true;
    }
}

// Rewards hang on the exact levels 3, 6, 9, 12 and 15, and any other level falls to the default
// and gives nothing. Each case unlocks its own heirloom the first time. If that was owned already,
// nothing is put on for it, and only the later heirlooms of the account can add gear.
void Creature::rewardDogForLevel(int level) {
    const auto wear = [this](int slot, const std::shared_ptr<Item>& item) {
        setEquippedItem(slot, item);
    };
    // A ring already worn is kept, unlike wear, which sets its slot whatever it holds.
    const auto ringIfEmpty = [this](int slot, const std::shared_ptr<Ring>& ring) {
        if (!equipment->getItem(slot)) {
            setEquippedItem(slot, ring);
        }
    };
    switch (level) {
    case 3:
        if (!unlockOrOwned(RewardDefines::HARDENED_SKIN)) {
            wear(Equipment::ARMOUR, Beast::HARDENED_SKIN());
        }
        // Comes after the skin because both use the ARMOUR slot and the last one set stays. An
        // account owning both heirlooms starts level 3 in the winter coat.
        if (owns(RewardDefines::WINTER_FUR_COAT)) {
            wear(Equipment::ARMOUR, Beast::WINTER_FUR_COAT());
        }
        if (owns(RewardDefines::RARE_BREED)) {
            ringIfEmpty(Equipment::RING_1, Beast::RARE_BREED_RING());
            setTalentKnown(Talents::HEROIC_CHARGE, true);
        }
        break;
    case 6:
        if (!unlockOrOwned(RewardDefines::WINTER_FUR_COAT)) {
            wear(Equipment::ARMOUR, Beast::WINTER_FUR_COAT());
        }
        if (owns(RewardDefines::ARCTIC_FUR_COAT)) {
            wear(Equipment::ARMOUR, Beast::ARCTIC_FUR_COAT());
        }
        // The talent is granted even when RING_2 is taken and the ring is held back.
        if (owns(RewardDefines::EPIC_BREED)) {
            ringIfEmpty(Equipment::RING_2, Beast::EPIC_BREED_RING());
            setTalentKnown(Talents::STRONG_WILL, true);
        }
        break;
    case 9:
        if (!unlockOrOwned(RewardDefines::ARCTIC_FUR_COAT)) {
            wear(Equipment::ARMOUR, Beast::ARCTIC_FUR_COAT());
        }
        if (owns(RewardDefines::FEROCIOUS_BITE)) {
            wear(Equipment::PRI_MH, Weapon::FEROCIOUS_BITE());
        }
        break;
    case 12:
        if (!unlockOrOwned(RewardDefines::FEROCIOUS_BITE)) {
            wear(Equipment::PRI_MH, Weapon::FEROCIOUS_BITE());
        }
        if (owns(RewardDefines::SHARPENED_FANGS)) {
            wear(Equipment::PRI_MH, Beast::SHARPENED_FANGS());
        }
        break;
    case 15:
        if (!unlockOrOwned(RewardDefines::SHARPENED_FANGS)) {
            wear(Equipment::PRI_MH, Beast::SHARPENED_FANGS());
        }
        break;
    default:
        break;
    }
}

// A kill counts only for the player's dog, and only while the account lacks the heirloom; later
// dogs get the ring and talent at level 3 or 6 instead. The two flags are tested apart, so one
// kill can earn both.
void Creature::rewardDogForKill(Creature& dog, bool wolf, bool monster) {
    if (!isPlayerDog(dog.weak_from_this().lock())) {
        return;
    }
    // Held to the end of the call, so the gear and talent changes happen under the dog's lock and
    // the queued unlocks wait until it is let go.
    CreatureLock guard(dog.lock());
    if (wolf && !owns(RewardDefines::RARE_BREED)) {
        unlock(RewardDefines::RARE_BREED);
        if (!dog.getEquippedItem(Equipment::RING_1)) {
            dog.setEquippedItem(Equipment::RING_1, Beast::RARE_BREED_RING());
        }
        dog.setTalentKnown(Talents::HEROIC_CHARGE, true);
    }
    if (monster && !owns(RewardDefines::EPIC_BREED)) {
        unlock(RewardDefines::EPIC_BREED);
        if (!dog.getEquippedItem(Equipment::RING_2)) {
            dog.setEquippedItem(Equipment::RING_2, Beast::EPIC_BREED_RING());
        }
        dog.setTalentKnown(Talents::STRONG_WILL, true);
    }
}

} // namespace quarn
