#include "creatures/Creature.h"

#include "creatures/Effects.h"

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

} // namespace quarn
