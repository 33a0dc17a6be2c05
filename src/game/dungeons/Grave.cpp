/*
 * Creates graves with their inscriptions and decides what comes of reading, kicking or looting
 * one. The subtype set by createTitle names the occupant: heroIndex turns it into a hero, whom
 * onUseFailure marks as found and getSpawn raises. Two flags keep the outcomes apart.
 * getLootableItem sets the triggered flag and yields nothing once it is set, while getSpawn sets
 * the broken flag and yields nothing after that. Either flag alone makes the grave look defiled.
 */
#include "dungeons/Grave.h"

#include "creatures/Human.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "creatures/Undead.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "logic/Dice.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

// The undead class of each hero, by hero index.
constexpr std::array<const char*, 9> HERO_CLASSES = {"Dodada", "Didud",  "Davod", "Rivod", "Rereve",
                                                     "Zerez",  "Zuduro", "Doruz", "Dideve"};

// The chance of a hero's grave grows by this much with every grave dug since the last one.
constexpr double HERO_CHANCE_PER_GRAVE = 0.01;
constexpr double FEMALE_CHANCE = 0.33;
constexpr double CURSE_CHANCE = 0.33;

template <std::size_t N>
const char* pick(const std::array<const char*, N>& table) {
    // The remainder keeps the index inside the table even for a draw of exactly 1: with 16 entries
    // 0.5 gives 8, and 1.0 wraps to 0.
    return table[static_cast<std::size_t>(Random::uniform() * N) % N];
}

// False without a profile, so hero graves can still be made then.
bool profileOwnsHeritage(int heritage) {
    return Singletons::keyConfig && Singletons::keyConfig->getHeritage(heritage);
}

int foundBit(int index) {
    return 1 << (Player::FIRST_HERO + index);
}

} // namespace

Grave::Grave() : Tile("grave") {
    setName("grave");
    Tile::setImpassable(true);
    setSubData(BREAK_DIFFICULTY);
    title = createTitle();
}

Grave::Grave(const std::shared_ptr<XMLNode>& node) : Tile("grave") {
    fromXMLNode(node);
}

Grave::Grave(const Grave& other)
    : Tile(other), Usable(other), Breakable(other), Lootable(other), Spawnable(other),
      title(other.title) {}

std::shared_ptr<Tile> Grave::duplicate() const {
    return std::make_shared<Grave>(*this);
}

std::string Grave::createTitle() {
    const auto hero = Singletons::player;
    // Without a player there is no count to raise and no unfound hero to ask for, so the subtype
    // stays as it is.
    if (!hero) {
        return "Empty Grave";
    }
    const int index = hero->getRandomUnfoundHero();
    hero->incStatistic(Statistics::GRAVES_CREATED);
    // The count already includes this grave, so the first one after a reset has a chance of 0.01
    // and the 25th one of 0.25.
    const int dug = hero->getStatistic(Statistics::GRAVES_CREATED);
    // A negative index means there is no hero to bury. The grave then becomes an ordinary one and
    // the count is not reset.
    if (Random::uniform() < HERO_CHANCE_PER_GRAVE * dug && index >= 0 &&
        !profileOwnsHeritage(RewardDefines::HEROES_OF_ZORAZARI)) {
        // Index 3 becomes subtype 5, which heroIndex turns back into 3.
        setSubType(DODADA + index);
        hero->setStatistic(Statistics::GRAVES_CREATED, 0);
        return std::string("Here lies ") + RewardDefines::HEROES[index] + ".";
    }
    // This must be settled before a name is drawn, because isFemale reads the subtype set here.
    if (Random::uniform() <= FEMALE_CHANCE) {
        setSubType(FEMALE);
    }
    if (Random::uniform() < 0.5) {
        const std::string occupant = Human::getRandomName(isFemale());
        return "Here lies " + occupant + " the " + pick(OCCUPATIONS) + ".";
    }
    const std::string occupant = Human::getRandomName(isFemale());
    const std::string adjective = pick(ADJECTIVES);
    return "Here lies " + occupant + " from " + adjective + " " + pick(LOCATIONS) + ".";
}

int Grave::heroIndex() const {
    const int code = getSubType();
    return code >= DODADA && code <= DIDEVE ? code - DODADA : -1;
}

bool Grave::isFemale() const {
    const int code = getSubType();
    return code == FEMALE || code == REREVE || code == DIDEVE;
}

void Grave::setBroken(bool on) {
    Tile::setBroken(on);
    Tile::setImpassable(!on);
}

// Disturbing opens the cell as breaking does, but leaves the broken flag alone.
void Grave::setTriggered(bool on) {
    Tile::setTriggered(on);
    Tile::setImpassable(!on);
}

std::shared_ptr<XMLTree> Grave::toXMLTree() const {
    auto tree = toTileXMLTree();
    if (title) {
        tree->getRoot()->addAttribute("title", title);
    }
    return tree;
}

void Grave::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    Tile::fromXMLNode(node);
    // A missing attribute leaves the title untouched, which on a grave just being built means
    // none.
    if (const auto text = node->getAttribute("title")) {
        title = text;
    }
}

int Grave::getImageIndex() const {
    return isDefiled() ? DEFILED_IMAGE : IMAGE;
}

std::optional<std::string> Grave::onEntry() {
    const bool blinded = Singletons::player && Singletons::player->isBlinded();
    if (isDefiled() && !blinded) {
        return "You see a defiled grave here.";
    }
    return std::nullopt;
}

std::optional<std::string> Grave::onLook() {
    return isDefiled() ? "You see a defiled grave." : "You see a grave.";
}

int Grave::getUseDifficulty(const std::shared_ptr<Creature>&) {
    return Dice::IMPOSSIBLE;
}

std::optional<std::string> Grave::onUseFailure() {
    // Only a broken grave is unreadable; one merely disturbed still shows its inscription and can
    // mark its hero.
    if (isBroken()) {
        return "You can't seem to figure out a way to use the defiled grave.";
    }
    const int index = heroIndex();
    if (index >= 0 && Singletons::player) {
        Singletons::player->setHeroFound(foundBit(index), true);
    }
    return title;
}

std::optional<std::string> Grave::onBreakSuccess() {
    SoundDefines::playBreakSound(false);
    return "You kick the grave and it is properly defiled.";
}

std::optional<std::string> Grave::onBreakFailure() {
    return "You kick the grave but it doesn't seem to budge.";
}

std::optional<std::string> Grave::onBreakCriticalFailure() {
    // Triggered rather than broken: getLootableItemCount falls to 0, while getSpawn, which tests
    // only the broken flag, can still raise the occupant.
    setTriggered(true);
    SoundDefines::playSpawnUndeadSound();
    return "You kick the grave but its occupant doesn't seem all that pleased.";
}

std::shared_ptr<Item> Grave::getLootableItem() {
    if (isTriggered()) {
        return nullptr;
    }
    // Set before the item is made, so that a failed makeItem also uses up the grave and a loop
    // over the item count ends.
    setTriggered(true);
    item = makeItem();
    if (item && Random::uniform() <= CURSE_CHANCE) {
        item->setBlessed(false);
        item->setCursed(true);
    }
    return item;
}

bool Grave::spawnAlways() {
    // Subtypes above 1 are the heroes. The answer turns false after one rising, because getSpawn
    // breaks the grave.
    return !isBroken() && getSubType() > FEMALE;
}

std::shared_ptr<Creature> Grave::getSpawn() {
    if (isBroken()) {
        return nullptr;
    }
    // Breaking comes first, so a second call returns none.
    setBroken(true);
    const int index = heroIndex();
    if (index < 0) {
        return raiseOrdinaryOccupant();
    }
    // Raising a hero marks it found just as reading does, so a grave kicked unread counts too.
    if (Singletons::player) {
        Singletons::player->setHeroFound(foundBit(index), true);
    }
    return raiseUndead(std::string(HERO_CLASSES[static_cast<std::size_t>(index)]));
}

std::shared_ptr<Creature> Grave::raiseOrdinaryOccupant() {
    const auto hero = Singletons::player;
    const auto& profile = Singletons::keyConfig;
    // False without a player or without equipment, which rules the wraith out.
    const bool unarmoured =
        hero && hero->getEquipment() && !hero->getEquipment()->getItem(Equipment::ARMOUR);
    // The wraith rises once per account: the heirloom it unlocks keeps it down afterwards.
    if (hero && hero->isBlackShirt() && profile &&
        !profile->getHeirloom(RewardDefines::DEFILE_THIS) && unarmoured) {
        profile->setHeirloom(RewardDefines::DEFILE_THIS, true);
        return raiseMonster("Wraith");
    }
    if (Dice::roll(std::string("D6")) == 1) {
        return raiseUndead(std::string("Ghost"));
    }
    auto undead = raiseUndead(std::nullopt);
    if (undead) {
        undead->setFemale(getSubType() == FEMALE);
    }
    return undead;
}

std::shared_ptr<Creature> Grave::raiseUndead(const std::optional<std::string>& className) {
    if (className) {
        return std::make_shared<Undead>(*className);
    }
    return std::make_shared<Undead>();
}

std::shared_ptr<Creature> Grave::raiseMonster(const std::string& className) {
    return std::make_shared<Monster>(className);
}

std::shared_ptr<Item> Grave::makeItem() {
    return Item::createRandomItem();
}

} // namespace quarn
