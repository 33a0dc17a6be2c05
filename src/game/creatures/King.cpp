/*
 * Makes the king from a one-row list, turns the gear that row put on him into blessed and
 * enchanted pieces, and adds jewels and supplies. The create functions also register him in
 * Singletons::king, which plain construction and duplicate do not. The name methods all build on
 * getName, which puts the title before the stored name or alias. Each finished turn tries to raise
 * one more hero as an Undead, and the hero's encounter bits remember who has been called.
 */
#include "creatures/King.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureGear.h"
#include "creatures/CreatureList.h"
#include "creatures/CreatureRowWriter.h"
#include "creatures/Dialogue.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quarn {

namespace {

constexpr const char* KING_LIST_PATH = "data/kings.xml";

// The bits double from entry to entry, and the last is the highest a signed 32-bit int can hold as
// a positive value. An entry's index also picks the title from RewardDefines::HEROES, so both
// tables must keep the same order.
struct OathBoundHero {
    int spawnedBit;
    const char* firstName;
};

// The heroes' spawned bits of the hero's encounter set, in the order of their titles.
constexpr std::array<OathBoundHero, 9> OATH_BOUND_HEROES = {{
    {4194304, "Dodada"},
    {8388608, "Didud"},
    {16777216, "Davod"},
    {33554432, "Rivod"},
    {67108864, "Rereve"},
    {134217728, "Zerez"},
    {268435456, "Zuduro"},
    {536870912, "Doruz"},
    {1073741824, "Dideve"},
}};

// Compared with the whole shown name, case included, so "dead Knight" would not match.
constexpr std::array<std::string_view, 5> COURT = {"Archmage", "Knight", "Prince Morvek",
                                                   "Master Gifin-Gif", "Blackhand"};

// The index of one hero not yet called, each equally likely (one draw); -1 when all nine have
// come (no draw).
int randomUncalledHero(const Player& hero) {
    // Gathers the indices still free, then draws among those alone. With heroes 0, 1 and 3 called,
    // open starts 2, 4, 5, 6, 7, 8 and count is 6; a draw of 0.5 gives pick 3, which is index 6,
    // Zuduro.
    std::array<int, OATH_BOUND_HEROES.size()> open{};
    int count = 0;
    for (std::size_t i = 0; i < OATH_BOUND_HEROES.size(); ++i) {
        if (!hero.getEncounter(OATH_BOUND_HEROES[i].spawnedBit)) {
            open[std::size_t(count++)] = int(i);
        }
    }
    if (count == 0) {
        return -1;
    }
    // The min keeps a draw that rounds up to count from reading past the gathered indices.
    const int pick = std::min(count - 1, int(Random::uniform() * count));
    return open[std::size_t(pick)];
}

// Accepts null, because a slot may be empty if the list gave no such piece. The conduit and
// enchant steps apply only to items of the fitting class; others just get the curse, blessing and
// damage flags.
void makeRoyal(const std::shared_ptr<Item>& item, int enchant) {
    if (!item) {
        return;
    }
    item->setCursed(false);
    item->setBlessed(true);
    item->setDamaged(false);
    if (auto weapon = std::dynamic_pointer_cast<Weapon>(item)) {
        weapon->setConduit(true);
    }
    if (auto enchantable = std::dynamic_pointer_cast<Enchantable>(item)) {
        enchantable->setEnchant(enchant);
    }
}

// A jewel of that name into the slot with the enchant word, asked to be blessed; skipped when
// the item lists hold no such name.
void fitEnchantedJewel(Creature& king, int slot, const std::string& name, int enchant,
                       const std::optional<std::string>& description = std::nullopt) {
    // The jewel is finished before it goes into the slot, and setItem is reached only when
    // createItem found the name, so an unknown name leaves the slot as it was.
    auto jewel = Item::createItem(name, true);
    if (!jewel) {
        return;
    }
    if (description) {
        jewel->setDesc(description);
    }
    jewel->setBlessed(true);
    if (auto enchantable = std::dynamic_pointer_cast<Enchantable>(jewel)) {
        enchantable->setEnchant(enchant);
    }
    king.getEquipment()->setItem(slot, jewel);
}

} // namespace

// The order matters: initEquipment works on what initEverything has put into the slots. The stored
// name ends as plain "Mercen", because getName adds the title and would otherwise show "King
// King".
King::King() : Creature(std::string("king")) {
    setName(std::string("King"));
    setLevel(MAX_LEVEL);
    drawRandomLooks();
    initEverything(getKingList(), std::string("King"));
    initEquipment();
    setName(std::string("Mercen"));
}

King::King(const std::shared_ptr<XMLNode>& node) : Creature(std::string("king")) {
    fromXMLNode(node);
}

// Calling this again replaces the registered king. Registration stays out of the constructors so
// that a duplicate does not take the current king's place.
std::shared_ptr<King> King::create() {
    auto king = std::make_shared<King>();
    Singletons::king = king;
    return king;
}

std::shared_ptr<King> King::create(const std::shared_ptr<XMLNode>& node) {
    auto king = std::make_shared<King>(node);
    Singletons::king = king;
    return king;
}

// ---- the list

std::shared_ptr<XMLTree> King::builtInKingList() {
    // The gear named at the end of the row fills the three slots that initEquipment later blesses
    // and enchants; a slot dropped here would simply be passed over there.
    auto tree = CreatureList::emptyList("King list", "0,0,0");
    CreatureRowWriter(tree->getRoot(), "King")
        .add({{"type", "Caster,Ranged,Medium,Fast,Hostile,Humanoid,Cloaked,Purple"},
              {"lightrd", "2"}})
        .levels({{{7, 7, 7, 7, 0, 0, 0, 0, 0, 0},
                  {7, 7, 8, 7, 0, 0, 0, 0, 0, 0},
                  {7, 8, 8, 7, 0, 0, 0, 0, 0, 0},
                  {7, 8, 9, 7, 0, 0, 0, 0, 0, 0},
                  {7, 9, 9, 7, 0, 0, 0, 0, 0, 0},
                  {7, 9, 10, 7, 0, 0, 0, 0, 0, 0},
                  {7, 10, 10, 7, 1, 1, 1, 1, 1, 1},
                  {7, 10, 11, 7, 1, 1, 1, 1, 1, 1}}})
        .numbered("talent", {{0, "Focused Cast"},
                             {1, "Literacy: Common"},
                             {2, "Silent Cast"},
                             {3, "Strong Will"},
                             {4, "Sixth Sense"},
                             {5, "Keen Eye"}})
        .numbered("spell", {{0, "Electric Orb"},
                            {1, "Flaming Orb"},
                            {2, "Frozen Orb"},
                            {3, "Venomous Orb"},
                            {4, "Virulent Orb"}})
        .effects({"Divine Grace,6000,5", "Divine Might,6000,5", "Mage Armour,6000,5"})
        .add({{"tileset", "creatures/humans.png"}})
        .gear("pri_mh", {{"*", "Mace"}})
        .gear("helmet", {{"*", "Royal Helm"}})
        .gear("armour", {{"*", "Royal Armour"}});
    return tree;
}

std::shared_ptr<XMLTree> King::createKingList() {
    return CreatureList::readOrBuild(KING_LIST_PATH, &King::builtInKingList);
}

const std::shared_ptr<XMLTree>& King::getKingList() {
    // The static local runs createKingList once, on first use, so a change to the file shows only
    // in the next run.
    static const std::shared_ptr<XMLTree> list = createKingList();
    return list;
}

// ---- the royal gear

void King::initEquipment() {
    // Enchants are combined by adding, so each constant may appear once in a sum; naming one twice
    // would produce a different word, where a bitwise or would not.
    const auto& gear = getEquipment();
    makeRoyal(gear->getItem(Equipment::PRI_MH),
              Enchants::MARK_OF_AGILITY + Enchants::MARK_OF_CHARISMA + Enchants::MARK_OF_STAMINA +
                  Enchants::MARK_OF_STRENGTH + Enchants::SYMBOL_OF_MIGHT +
                  Enchants::SYMBOL_OF_POWER);
    makeRoyal(gear->getItem(Equipment::HELMET),
              Enchants::SYMBOL_OF_FEAR + Enchants::SYMBOL_OF_LIFE + Enchants::SYMBOL_OF_VIGOR);
    makeRoyal(gear->getItem(Equipment::ARMOUR),
              Enchants::SYMBOL_OF_DEATH + Enchants::SYMBOL_OF_LIFE + Enchants::SYMBOL_OF_VIGOR);
    // The amulet refuses the blessing and stays as it is.
    fitEnchantedJewel(
        *this, Equipment::AMULET, "Amulet of Yendor", 65535,
        std::string(
            "Adorable piece of jewelry that seems to contain some magical powers as well."));
    fitEnchantedJewel(*this, Equipment::RING_1, "Ring of Elements",
                      Enchants::SIGN_OF_FIRE + Enchants::SIGN_OF_FROST + Enchants::SIGN_OF_SHOCK);
    fitEnchantedJewel(*this, Equipment::RING_2, "Ring of Immunity",
                      Enchants::SIGIL_OF_DISEASE + Enchants::SIGIL_OF_POISON +
                          Enchants::SYMBOL_OF_LIFE);
    CreatureGear::packSupplies(*this);
    CreatureGear::pack(*this, Item::createItem("Crown", true));
    // Filled after the gear is on, so that the maxima are read with it worn. Energy has to be
    // raised by the gap: at 40 of 90 the adjustment is 50.
    setHealth(getMaxHealth());
    adjustEnergy(getMaxEnergy() - getEnergy());
}

// ---- names

std::optional<std::string> King::getCommonName() const {
    // The alias counts only when the king is known and has a dialogue; either one missing falls
    // back to the stored name.
    const auto& talk = getDialogue();
    if (isKnown() && talk) {
        return talk->getAlias();
    }
    return getUnmodifiedName();
}

std::optional<std::string> King::getName() const {
    // Never empty: with neither alias nor stored name it gives "King null", which lets the other
    // name methods add to it freely.
    return std::string(isFemale() ? "Queen " : "King ") + getCommonName().value_or("null");
}

std::optional<std::string> King::getTheName(bool) const {
    return getName();
}

std::optional<std::string> King::getPrefixedName(bool) const {
    const auto shown = getName().value_or("null");
    return getHealth() <= 0 ? "dead " + shown : shown;
}

std::optional<std::string> King::getSuffixedName(bool) const {
    return getName().value_or("null") + "'s";
}

// ---- relations

bool King::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isFriendlyTowards(other)) {
        return true;
    }
    // Only a Human can belong to the court. The Monster that becomes known as "Prince Morvek"
    // shares a court name but fails this cast.
    if (!dynamic_cast<const Human*>(other.get())) {
        return false;
    }
    const auto shown = other->getName();
    return shown && std::find(COURT.begin(), COURT.end(), *shown) != COURT.end();
}

bool King::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    // Humans outside the court are thus neither friends nor foes by the king's own rules, and a
    // null other is no foe.
    return other && !dynamic_cast<const Human*>(other.get()) && !other->isHero();
}

// ---- the oath-bound heroes

void King::finishTurn(const std::shared_ptr<Area>& level) {
    Creature::finishTurn(level);
    callOathBoundHero(level);
}

void King::callOathBoundHero(const std::shared_ptr<Area>& level) {
    // A copy of the shared pointer, which keeps the hero alive until the call is done.
    const auto hero = Singletons::player;
    if (!hero || !level) {
        return;
    }
    const int index = randomUncalledHero(*hero);
    if (index < 0) {
        return;
    }
    // Looked up before anything is recorded, so when no cell is found within 3 the hero stays
    // uncalled and can be drawn again next turn.
    const auto cell = level->getRandomLocationWithin(getX(), getY(), 3);
    if (!cell) {
        return;
    }
    const auto& called = OATH_BOUND_HEROES[std::size_t(index)];
    // Without a combat log only the shout is lost; the hero still comes.
    if (Singletons::combatLog) {
        Singletons::combatLog->println("$1" + getName().value_or("null") +
                                       " yells: " + RewardDefines::HEROES[index] +
                                       ", come forth and fullfill your oath!");
    }
    // Set before the ghost is built, so this hero leaves the draw whatever becomes of the ghost.
    hero->setEncounter(called.spawnedBit, true);
    auto ghost = std::make_shared<Undead>(std::string(called.firstName));
    // One that arrives dead stays away, though it counts as called.
    if (ghost->getHealth() <= 0) {
        return;
    }
    // The ghost is placed first, then given the king's friends and enemies. It becomes his friend
    // last, so it is not yet among the friends being copied to it.
    level->addCreature(ghost, cell->x, cell->y);
    copyFriendsToFriend(level, ghost);
    copyEnemiesToFriend(level, ghost);
    addFriend(ghost);
}

} // namespace quarn
