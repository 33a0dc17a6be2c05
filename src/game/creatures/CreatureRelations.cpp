// The relations and the message names of a creature.
#include "creatures/Creature.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Familiar.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"

#include <algorithm>
#include <cctype>

namespace quarn {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Answers -1 both for a missing id and for one that is not listed, so callers test a single value.
int indexIn(const std::vector<std::string>& list, const std::optional<std::string>& id) {
    if (!id) {
        return -1;
    }
    auto at = std::find(list.begin(), list.end(), *id);
    return at == list.end() ? -1 : int(at - list.begin());
}

// Any index outside the list gives none, including the -1 of a failed findFriend or findEnemy, so
// a search result can be passed on unchecked.
std::optional<std::string> at(const std::vector<std::string>& list, int index) {
    if (index < 0 || index >= int(list.size())) {
        return std::nullopt;
    }
    return list[std::size_t(index)];
}

// Null stands for a missing level as well as for an id the level does not find. The callers then
// skip the creature or change their own side alone.
std::shared_ptr<Creature> onLevel(const std::shared_ptr<Area>& level, const std::string& id) {
    return level ? level->getCreature(std::optional<std::string>(id)) : nullptr;
}

} // namespace

// Compares addresses, so no creature counts as the hero until the player singleton is set.
bool Creature::isHero() const {
    return Singletons::player && Singletons::player.get() == this;
}

// ---- names

void Creature::setName(const std::optional<std::string>& listed) {
    CreatureLock guard(mutex);
    name = listed && *listed == "null" ? std::nullopt : listed;
}

std::optional<std::string> Creature::knownAlias() const {
    if (isKnown() && dialogue) {
        return dialogue->getAlias();
    }
    return std::nullopt;
}

// Invisibility is tested before the alias, so an unseen creature does not give itself away by
// name, known or not. The hero is exempt and keeps a proper name while invisible.
std::optional<std::string> Creature::getName() const {
    if (isInvisible() && !isHero()) {
        return std::string("Invisible creature");
    }
    if (isKnown() && dialogue) {
        return dialogue->getAlias();
    }
    return name;
}

// An alias is a proper name and takes neither article nor lower case. A list name takes both:
// "Cave Bear" becomes "the cave bear", or "The cave bear" at the start of a sentence.
std::optional<std::string> Creature::getTheName(bool capitalise) const {
    if (isHero()) {
        return std::string(capitalise ? "You" : "you");
    }
    if (isKnown() && dialogue) {
        return dialogue->getAlias();
    }
    auto shown = getName();
    return std::string(capitalise ? "The " : "the ") + lower(shown.value_or("null"));
}

// Death is looked at before the hero test but leaves the hero out, so a dead hero is still "you".
// From the lists, "Orc" gives "an orc" while alive and "a dead orc" afterwards; a known creature
// shows its alias, with "dead " in front once it has died.
std::optional<std::string> Creature::getPrefixedName(bool capitalise) const {
    auto shown = getName();
    if (!shown) {
        return std::nullopt;
    }
    const bool known = isKnown() && dialogue;
    if (isDead() && !isHero()) {
        if (known) {
            return "dead " + dialogue->getAlias().value_or("null");
        }
        return "a dead " + lower(*shown);
    }
    if (isHero()) {
        return std::string(capitalise ? "You" : "you");
    }
    if (known) {
        return dialogue->getAlias();
    }
    // Only a capital vowel calls for "an": the lists write their names capitalised.
    const bool vowel =
        !shown->empty() && std::string("AEIOU").find((*shown)[0]) != std::string::npos;
    std::string article = vowel ? (capitalise ? "An" : "an") : (capitalise ? "A" : "a");
    return article + " " + lower(*shown);
}

// Adds the possessive to whatever getPrefixedName chose, article included, so "Orc" gives "an
// orc's". The hero needs a word of its own, as "you's" would come out otherwise.
std::optional<std::string> Creature::getSuffixedName(bool capitalise) const {
    if (isHero()) {
        return std::string(capitalise ? "Your" : "your");
    }
    auto prefixed = getPrefixedName(capitalise);
    return prefixed.value_or("null") + "'s";
}

// Two different names are compared: the raw list name must contain "dog" in any case, while the
// shown name must be exactly "Woof". As a name with "dog" in it cannot itself be "Woof", the
// second has to come from the dialogue's alias, so the dog must be known and have its dialogue.
bool Creature::isPlayerDog(const std::shared_ptr<Creature>& creature) {
    return creature && creature->name && lower(*creature->name).find("dog") != std::string::npos &&
           creature->getName() == std::optional<std::string>("Woof");
}

void Creature::setDialogue(std::shared_ptr<Dialogue> talk) {
    CreatureLock guard(mutex);
    dialogue = std::move(talk);
}

// ---- one side

bool Creature::mayList(const std::optional<std::string>& id) const {
    // Keeps the rules of both lists: a creature without an identifier lists nobody, nobody lists
    // itself, and an id stands at most once in the two lists together. Callers take the id off the
    // opposite list first, or it would be refused here.
    return id && !identifier.empty() && *id != identifier && indexIn(friends, id) < 0 &&
           indexIn(enemies, id) < 0;
}

// The lock is re-entrant, so removeEnemyID may take it again inside this scope. Taking the id off
// the enemies comes first because mayList refuses an id found on either list. Adding a friend
// already listed ends at mayList, with no second event or message.
void Creature::addFriendID(const std::optional<std::string>& id, bool notice) {
    CreatureLock guard(mutex);
    removeEnemyID(id);
    if (!mayList(id)) {
        return;
    }
    friends.push_back(*id);
    if (notice) {
        notify(CreatureEvent::FRIEND_GAINED, 0);
        if (isHero()) {
            CreatureLock::println("$2You have gained a friend.");
        }
    }
}

// An id that is not listed changes nothing and raises no event, which lets addEnemyID call this
// without looking first.
void Creature::removeFriendID(const std::optional<std::string>& id) {
    CreatureLock guard(mutex);
    const int index = indexIn(friends, id);
    if (index < 0) {
        return;
    }
    friends.erase(friends.begin() + index);
    notify(CreatureEvent::FRIEND_LOST, 0);
    if (isHero()) {
        CreatureLock::println("$1You have lost a friend.");
    }
}

// Turning a friend into an enemy goes through removeFriendID, so it raises FRIEND_LOST and, for
// the hero, the log line as well.
void Creature::addEnemyID(const std::optional<std::string>& id) {
    CreatureLock guard(mutex);
    removeFriendID(id);
    if (mayList(id)) {
        enemies.push_back(*id);
    }
}

// Works silently: unlike the loss of a friend, the end of an enmity raises no event here.
void Creature::removeEnemyID(const std::optional<std::string>& id) {
    CreatureLock guard(mutex);
    const int index = indexIn(enemies, id);
    if (index >= 0) {
        enemies.erase(enemies.begin() + index);
    }
}

// ---- queries

std::optional<std::string> Creature::getFriend(int index) const {
    return at(friends, index);
}
std::optional<std::string> Creature::getEnemy(int index) const {
    return at(enemies, index);
}
int Creature::findFriend(const std::optional<std::string>& id) const {
    return indexIn(friends, id);
}
int Creature::findEnemy(const std::optional<std::string>& id) const {
    return indexIn(enemies, id);
}

// Reads this creature's list alone. The other side keeps its own, and the ID methods change one
// side at a time, so the two can disagree.
bool Creature::isFriend(const std::shared_ptr<Creature>& other) const {
    return other && indexIn(friends, other->getID()) >= 0;
}

bool Creature::isEnemy(const std::shared_ptr<Creature>& other) const {
    return other && indexIn(enemies, other->getID()) >= 0;
}

bool Creature::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    if (!other) {
        return false;
    }
    if (isEnemy(other)) {
        return true;
    }
    // Without an entry in the enemy list, hostility is possible towards the hero alone: from a
    // hostile creature, or from a humanoid with its face covered.
    if (other == Singletons::player) {
        return isHostile() || (isHumanoid() && isFaceCover());
    }
    return false;
}

bool Creature::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    if (!other) {
        return false;
    }
    if (isFriend(other)) {
        return true;
    }
    return other == Singletons::player && isFriendly();
}

// With no creature given, both tests are false and the answer is true.
bool Creature::isNeutralTowards(const std::shared_ptr<Creature>& other) const {
    return !isFriendlyTowards(other) && !isHostileTowards(other);
}

// ---- both sides

void Creature::addFriend(const std::shared_ptr<Creature>& other, bool notice) {
    // Each side is changed under its own lock, which is let go before the other's is taken. The
    // caller should therefore hold no creature lock, or one of the two calls would nest inside it.
    if (!other) {
        return;
    }
    addFriendID(other->getID(), notice);
    other->addFriendID(identifier, notice);
}

void Creature::removeFriend(const std::shared_ptr<Creature>& other) {
    if (!other) {
        return;
    }
    removeFriendID(other->getID());
    other->removeFriendID(identifier);
}

void Creature::addEnemy(const std::shared_ptr<Creature>& other) {
    if (!other) {
        return;
    }
    // Only the owner's enmity ends a familiar this way; anyone else's is listed on both sides like
    // any other. The early return leaves both enemy lists as they were.
    if (const auto* pet = dynamic_cast<const Familiar*>(other.get());
        pet && pet->getOwner() == identifier) {
        // A familiar lives by its bond: turned against by its owner, it is gone, shield or not.
        if (auto shield = other->getEffects()->findEffect(Effects::DIVINE_SHIELD)) {
            other->getEffects()->removeEffect(shield);
        }
        const int left = other->getHealth();
        // Takes off exactly what is left, so 12 health is adjusted by -12. Health already at zero
        // or below is adjusted by 0, which keeps the sign from turning into healing.
        other->adjustHealth(left > 0 ? -left : 0, std::nullopt);
        return;
    }
    addEnemyID(other->getID());
    other->addEnemyID(identifier);
}

void Creature::removeEnemy(const std::shared_ptr<Creature>& other) {
    if (!other) {
        return;
    }
    removeEnemyID(other->getID());
    other->removeEnemyID(identifier);
}

// Empties this side alone and silently: no events are raised, and the former friends keep this
// creature on their own lists. The overload with a level undoes each pair.
void Creature::removeAllFriends() {
    CreatureLock guard(mutex);
    friends.clear();
}

void Creature::removeAllEnemies() {
    CreatureLock guard(mutex);
    enemies.clear();
}

void Creature::removeAllFriends(const std::shared_ptr<Area>& level) {
    // The list is read under this creature's lock, and each pair is undone after it is let go:
    // the other side takes its own lock, and two creature locks are never held together.
    std::vector<std::string> ids;
    {
        CreatureLock guard(mutex);
        ids = friends;
    }
    // The last gained first.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        // A friend found on the level is undone on both sides. One that is not found can only be
        // struck from this creature's list.
        if (auto other = onLevel(level, *id)) {
            removeFriend(other);
        } else {
            removeFriendID(*id);
        }
    }
}

void Creature::removeAllEnemies(const std::shared_ptr<Area>& level) {
    // As with the friends: one creature lock at a time.
    std::vector<std::string> ids;
    {
        CreatureLock guard(mutex);
        ids = enemies;
    }
    // The last gained first.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (auto other = onLevel(level, *id)) {
            removeEnemy(other);
        } else {
            removeEnemyID(*id);
        }
    }
}

void Creature::copyFriendsToFriend(const std::shared_ptr<Area>& level,
                                   const std::shared_ptr<Creature>& ally) {
    if (!ally) {
        return;
    }
    const auto ids = friends;
    for (const std::string& id : ids) {
        auto other = onLevel(level, id);
        // Someone the ally counts as an enemy is passed over, because addFriend would strike them
        // off its enemy list. The ally may well meet itself among these friends; mayList turns its
        // own id away.
        if (other && !ally->isEnemy(other)) {
            ally->addFriend(other, true);
        }
    }
}

void Creature::copyEnemiesToFriend(const std::shared_ptr<Area>& level,
                                   const std::shared_ptr<Creature>& ally) {
    if (!ally) {
        return;
    }
    const auto ids = enemies;
    for (const std::string& id : ids) {
        auto other = onLevel(level, id);
        // The ally's friends are spared, since addEnemy would first end that friendship, or kill
        // the creature outright if it is the ally's familiar.
        if (other && !ally->isFriend(other)) {
            ally->addEnemy(other);
        }
    }
}

// With friend A and enemy C, joining master M leaves C and M as friends and A as an enemy, and M
// and A become enemies of each other. The master is unfriended first, or the exchange would carry
// it over to the enemies.
void Creature::changeAllegiance(const std::shared_ptr<Area>& level,
                                const std::shared_ptr<Creature>& master) {
    if (!level || !master) {
        return;
    }
    // Each step changes one creature under its own lock at a time: the exchange of the lists
    // under this creature's, the friendships and enmities each side under its own.
    removeFriend(master);
    {
        CreatureLock guard(mutex);
        std::swap(friends, enemies);
    }
    // A master who was an enemy already stands among the friends after the exchange, so this side
    // is left alone. The call is still needed for the master's side, which drops the enmity and
    // lists this creature as a friend.
    addFriend(master, true);
    std::vector<std::string> ids;
    {
        CreatureLock guard(mutex);
        // Copied after the exchange, so these are the former friends. The lock is let go before
        // the loop because master->addEnemy takes the locks of two other creatures in turn.
        ids = enemies;
    }
    for (const std::string& id : ids) {
        if (auto other = onLevel(level, id)) {
            master->addEnemy(other);
        }
    }
}

} // namespace quarn
