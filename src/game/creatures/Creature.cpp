#include "creatures/Creature.h"

#include "creatures/CreatureEvent.h"
#include "creatures/CreatureListener.h"
#include "creatures/Effects.h"

#include <algorithm>

namespace quarn {

Creature::Creature() = default;

void Creature::setLocation(int column, int row) {
    x = column;
    y = row;
}

bool Creature::isDeafened() const {
    return hasStatusEffect(Effects::DEAFENED);
}

bool Creature::isPolymorphed() const {
    return hasStatusEffect(Effects::POLYMORPHED);
}

bool Creature::isBlinded() const {
    return hasStatusEffect(Effects::BLINDED);
}

bool Creature::isFriend(const std::shared_ptr<Creature>& other) const {
    return other && friends.count(other->getIdentifier()) > 0;
}

std::optional<std::string> Creature::getMoveSoundPath() {
    // A kept "null" text counts as no step sound.
    if (moveSound && *moveSound == "null") {
        return std::nullopt;
    }
    return moveSound;
}

void Creature::addCreatureListener(CreatureListener* listener) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (listener && std::find(creatureListeners.begin(), creatureListeners.end(), listener) ==
                        creatureListeners.end()) {
        creatureListeners.push_back(listener);
    }
}

void Creature::removeCreatureListener(CreatureListener* listener) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto it = std::find(creatureListeners.begin(), creatureListeners.end(), listener);
    if (it != creatureListeners.end()) {
        creatureListeners.erase(it);
    }
}

void Creature::processCreatureEvent(const CreatureEvent& event) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // By index, reading the size anew: a listener may register another during the delivery.
    for (std::size_t i = 0; i < creatureListeners.size(); ++i) {
        creatureListeners[i]->handleCreatureEvent(event);
    }
}

} // namespace quarn
