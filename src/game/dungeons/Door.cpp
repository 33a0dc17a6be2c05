/*
 * Implements a door whose behaviour follows from its closed, locked and broken flags plus two lock
 * flags: triggerable once the hero has found it locked, triggered once the lock is picked. The
 * first use of a locked door fails and reveals the lock; later uses are attempts to pick it. The
 * subdata holds the current lock difficulty, which those attempts change and which kicking shares.
 */
#include "dungeons/Door.h"

#include "defines/SoundDefines.h"
#include "dungeons/FeatureContext.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "util/Random.h"

namespace quarn {

namespace {
constexpr int CLOSED_IMAGE = 48;
constexpr int OPEN_IMAGE = 49;
constexpr int BROKEN_IMAGE = 273;
constexpr double OPEN_CHANCE = 0.1;
constexpr double LOCKED_CHANCE = 0.25;
} // namespace

Door::Door() : Tile("door") {
    // The look is drawn first, then the state: 10% of doors stand open, 22.5% are closed and
    // locked (0.9 * 0.25), and the other 67.5% are just closed.
    makeDoor(static_cast<int>(Random::uniform() * DOOR_TYPES));
    // Only a closed door may be locked.
    if (Random::uniform() < 1 - OPEN_CHANCE) {
        setClosed(true);
        setLocked(Random::uniform() < LOCKED_CHANCE);
    }
}

// Makes a closed door without any random draw and leaves the lock unset.
Door::Door(int look) : Tile("door") {
    makeDoor(look);
    setClosed(true);
}

Door::Door(const std::shared_ptr<XMLNode>& node) : Tile("door") {
    fromXMLNode(node);
}

void Door::makeDoor(int look) {
    setName("door");
    setLockable(true);
    setClosable(true);
    setSubType(look);
    setSubData(LOCK_DIFFICULTY);
}

std::shared_ptr<Tile> Door::duplicate() const {
    return std::make_shared<Door>(*this);
}

int Door::getImageIndex() const {
    const int look = getSubType();
    if (look >= DOOR_TYPES) {
        return -1;
    }
    // Broken wins over open and closed. Looks are two images apart: look 1 gives 50 closed, 51
    // open and 275 broken.
    if (isBroken()) {
        return BROKEN_IMAGE + 2 * look;
    }
    return (isClosed() ? CLOSED_IMAGE : OPEN_IMAGE) + 2 * look;
}

std::optional<std::string> Door::onEntry() {
    if (isBroken() && !FeatureContext::heroIsBlinded()) {
        return "You see a broken door here.";
    }
    return std::nullopt;
}

std::optional<std::string> Door::onLook() {
    if (isBroken()) {
        return "You see a broken door.";
    }
    return isClosed() ? "You see a closed door." : "You see a door.";
}

// A locked door is impossible to use until a failed try has marked it triggerable; from then on
// the lock difficulty applies.
int Door::getUseDifficulty(const std::shared_ptr<Creature>&) {
    if (isBroken()) {
        return Dice::IMPOSSIBLE;
    }
    if (!isLocked()) {
        return Dice::AUTOMATIC;
    }
    return isTriggerable() ? getLockDifficulty() : Dice::IMPOSSIBLE;
}

// The flags still describe the door before the use, so an open door reports closing. A known lock
// not yet picked takes this success for the picking; opening takes another use.
std::optional<std::string> Door::onUseSuccess() {
    if (!isClosed()) {
        SoundDefines::playCloseDoorSound();
        return "You close the door.";
    }
    if (isTriggerable() && !isTriggered()) {
        SoundDefines::playPickLockSound(true);
        setTriggered(true);
        return "You successfully pick the lock.";
    }
    SoundDefines::playOpenDoorSound();
    return "You open the door.";
}

// The order matters: a broken door is ruled out first, then a lock not yet discovered, and what
// remains is a failed picking attempt.
std::optional<std::string> Door::onUseFailure() {
    if (isBroken()) {
        return "The door seems to be broken and it won't close.";
    }
    if (isLocked() && !isTriggerable()) {
        setTriggerable(true);
        SoundDefines::playTryOpenSound();
        return "You try to open the door but it seems to be locked.";
    }
    // Each failed attempt takes 1 off the stored difficulty, so two in a row leave LOCK_DIFFICULTY
    // - 2.
    setSubData(getLockDifficulty() - 1);
    SoundDefines::playPickLockSound(false);
    return "You fail to pick the lock on the door.";
}

std::optional<std::string> Door::onUseCriticalFailure() {
    // Discards whatever earlier failures had taken off.
    setSubData(LOCK_DIFFICULTY);
    SoundDefines::playPickLockSound(false);
    return "You fail to pick the lock on the door and its tumblers reset.";
}

// A locked door uses the same stored number as picking, so failed picks and tumbler resets alter
// the kick as well.
int Door::getBreakDifficulty() {
    return isLocked() ? getLockDifficulty() : Dice::EASY;
}

std::shared_ptr<Damage> Door::getBreakDamage() {
    return std::make_shared<Damage>("D3", Damage::PHYSICAL);
}

std::optional<std::string> Door::onBreakSuccess() {
    SoundDefines::playBreakSound(false);
    return "You kick the door and it cracks wide open.";
}

std::optional<std::string> Door::onBreakFailure() {
    return "You kick the door but it doesn't seem to budge.";
}

std::optional<std::string> Door::onBreakCriticalFailure() {
    return "You attempt to kick the door but you trip over and plunge head first against it.";
}

std::optional<std::string> Door::onBreakCauseOfDeath() {
    return FeatureContext::heroPronoun() +
           " died of a broken neck after plunging head first against a door.";
}

} // namespace quarn
