#include "creatures/Creature.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"

#include <cstdint>

namespace quarn {

Creature::Creature() = default;

std::shared_ptr<Creature> Creature::duplicate() const {
    return std::make_shared<Creature>(*this);
}

std::optional<std::string> Creature::getName() const {
    if (isInvisible() && !dynamic_cast<const Player*>(this)) {
        return std::string("Invisible creature");
    }
    return name;
}

void Creature::setHidden(bool on) {
    properties = on ? (properties | (1 << HIDDEN)) : (properties & ~(1 << HIDDEN));
}

bool Creature::isInvisible() const {
    return hasStatusEffect(Effects::INVISIBLE) || isHidden();
}

bool Creature::isLevitated() const {
    return hasStatusEffect(Effects::LEVITATED);
}

namespace {
// The experience a creature needs for the level: 5 x L x (L - 1).
int experienceFor(int level) {
    return 5 * level * (level - 1);
}
} // namespace

void Creature::gainExperience(int amount) {
    std::int64_t value = std::int64_t(experience) + amount;
    if (value <= 0) {
        experience = 0;
        experienceLevel = 1;
        return;
    }
    if (value >= experienceFor(MAX_LEVEL)) {
        experience = experienceFor(MAX_LEVEL);
        experienceLevel = MAX_LEVEL;
        return;
    }
    experience = int(value);
    while (experienceLevel < MAX_LEVEL && experience >= experienceFor(experienceLevel + 1)) {
        ++experienceLevel;
    }
}

int Creature::getLightRadius() const {
    bool hero = dynamic_cast<const Player*>(this) != nullptr;
    bool sees = (!isDead() || isHuge()) && !isInvisible();
    if (!hero && !sees) {
        return 0;
    }
    return lightRadius + (hasStatusEffect(Effects::ON_FIRE) ? 1 : 0);
}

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
