// What the creature kinds share of their rules of hostility and of named characters.
#include "creatures/Creature.h"

#include "creatures/Dialogue.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"

namespace quarn {

// Null counts as spared, so callers need no check of their own. The hero is spared outright only
// while this creature is not hostile; after that the friendship test decides for him too.
bool Creature::sparesFromHostility(const std::shared_ptr<Creature>& other) const {
    if (!other || other->isNamedWith("dog")) {
        return true;
    }
    if (other->isHero() && !isHostile()) {
        return true;
    }
    return sharesHeroAsFriend(other);
}

bool Creature::sharesHeroAsFriend(const std::shared_ptr<Creature>& other) const {
    const std::shared_ptr<Creature> hero = Singletons::player;
    // The null tests come first because both are dereferenced afterwards.
    return other && hero && isFriend(hero) && other->isFriend(hero);
}

void Creature::becomeKnownAs(const std::string& alias) {
    auto talk = std::make_shared<Dialogue>(std::nullopt);
    talk->setAlias(alias);
    setDialogue(talk);
    setKnown(true);
}

} // namespace quarn
