// Making a hero: from the heritages at hero creation, and by copying. Also what the hero learns
// of spells and talents, which the account rewards follow.
#include "creatures/Player.h"

#include "creatures/CreatureLock.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Stackable.h"
#include "gfx/Sequencer.h"
#include "knowledge/Amulets.h"
#include "knowledge/Talents.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <bit>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

namespace {

// Builds a hero from a bit mask of heritages or as a copy of another hero, and records the spells
// and talents it learns. The mask constructor fills knowledge masks, town grids and equipment in
// that order, and the starting gear goes through the same learning methods that serve later play.
// Those methods change the knowledge under the creature's lock, collect the rewards it earns, and
// queue them for the profile to receive after the lock is gone. A starting item that cannot be
// made travels on as null, which the helpers that equip, fill and pack accept.
constexpr int HERO_LIGHT_RADIUS = 2;
// The spell heritages, each one spell of its school of ten, in the order they are granted.
constexpr int SCHOOL_HERITAGES[3] = {RewardDefines::CELESTIAL_MASTERY,
                                     RewardDefines::DRACONIC_MASTERY,
                                     RewardDefines::INFERNAL_MASTERY};
constexpr int SPELLS_PER_SCHOOL = 10;
// The low thirty bits, 2^30 - 1: three schools of ten spells, one bit per spell.
constexpr int ALL_SPELLS = 1073741823;

// The list row made into an identified item; none, with a line, when no list has the row.
std::shared_ptr<Item> startingItem(const char* name, bool single = true) {
    auto item = single ? Item::createItem(name, true) : Item::createItem(name);
    if (!item) {
        Debugger::println(std::string("Player: no item list has a row named ") + name +
                              ", so the new hero goes without it",
                          3);
        return nullptr;
    }
    item->setIdentified(true);
    return item;
}

// A null item or one that is not food fails the cast and is left alone, so the result of
// startingItem can be passed in unchecked.
void fillUp(const std::shared_ptr<Item>& item) {
    if (auto food = std::dynamic_pointer_cast<Food>(item)) {
        food->setUseCount(food->getMaxUseCount());
    }
}

// Hands the heritage rewards to the profile once no creature lock is held any longer.
void grantLater(std::vector<int> heritages, int challenge) {
    if (heritages.empty() && challenge == 0) {
        return;
    }
    // The list and the number are captured by value because the caller's locals may be gone when
    // this runs. The profile is looked up at that moment too, and without one the rewards are
    // dropped.
    CreatureLock::later([heritages = std::move(heritages), challenge] {
        const auto& profile = Singletons::keyConfig;
        if (!profile) {
            return;
        }
        for (int heritage : heritages) {
            profile->setHeritage(heritage, true);
        }
        if (challenge != 0) {
            profile->setChallenge(challenge, true);
        }
    });
}

// A missing grid becomes a fresh one of town size, so the copied hero has no null grid.
std::shared_ptr<ItemArray> copyOfGrid(const std::shared_ptr<ItemArray>& grid) {
    return grid ? std::make_shared<ItemArray>(*grid)
                : std::make_shared<ItemArray>(Player::TOWN_WIDTH, Player::TOWN_HEIGHT);
}

} // namespace

// The scene lock is held to the end of the body, and the learning calls take the creature lock
// inside it: scene first, creature second.
Player::Player(int heritage) : Player() {
    // The masks are read by item creation on every thread that holds the scene lock.
    std::lock_guard scene(Sequencer::sceneLock());
    // Must come before the town items and the starting items, whose creation reads these masks.
    createKnowledgeMasks();
    setLightRadius(HERO_LIGHT_RADIUS);
    challenges = CHALLENGE_MASK;
    for (auto& grid : townItems) {
        grid = std::make_shared<ItemArray>(TOWN_WIDTH, TOWN_HEIGHT);
    }
    createTownItems();
    giveStartingItems(heritage);
}

Player::Player(const Player& other)
    : Creature(other), challenges(other.challenges), encounters(other.encounters),
      feasts(other.feasts), warriorTarget(other.warriorTarget), causeOfDeath(other.causeOfDeath),
      statistics(other.statistics), amuletKinds(other.amuletKinds), ringKinds(other.ringKinds),
      wandKinds(other.wandKinds), tomeKinds(other.tomeKinds), scrollKinds(other.scrollKinds),
      potionKinds(other.potionKinds), enchantKinds(other.enchantKinds) {
    // A copied armour starts without enchant; the shirt keeps the original's.
    if (other.shirt) {
        shirt = std::dynamic_pointer_cast<Armour>(other.shirt->duplicate());
    }
    // A shirt here implies that the original has one too, so reading its enchant is valid. With no
    // original shirt, or a duplicate that is not armour, a new one is made instead.
    if (shirt) {
        shirt->setEnchant(other.shirt->getEnchant());
    } else {
        createShirt(0);
    }
    for (std::size_t i = 0; i < townItems.size(); ++i) {
        townItems[i] = copyOfGrid(other.townItems[i]);
    }
}

// Copies the whole hero even when the caller holds it as a plain Creature.
std::shared_ptr<Creature> Player::duplicate() const {
    return std::make_shared<Player>(*this);
}

// A null item leaves the slot as it was, which lets a later weapon take a main hand that stayed
// empty.
void Player::putInHand(int slot, const std::shared_ptr<Item>& item) {
    if (item) {
        setEquippedItem(slot, item);
    }
}

// A null item is skipped without a message, since startingItem has already logged it. A full
// backpack costs the hero the item, but creation goes on.
void Player::pack(const std::shared_ptr<Item>& item) {
    if (item && !getItemArray()->addItem(item)) {
        Debugger::println("Player: the backpack has no room for " + item->toString().value_or("") +
                              ", so the new hero goes without it",
                          2);
    }
}

// The order decides what is wielded. With sword and staff heritages the sword takes the main hand,
// and staff and dagger go to the backpack; with neither, the dagger is wielded. If the sword
// cannot be made, the staff moves up.
void Player::giveStartingItems(int h) {
    const auto has = [h](int heritage) { return (h & heritage) != 0; };
    const auto wieldOrPack = [this](const std::shared_ptr<Item>& item) {
        if (!getEquippedItem(Equipment::PRI_MH)) {
            putInHand(Equipment::PRI_MH, item);
        } else {
            pack(item);
        }
    };
    if (has(RewardDefines::SWORD_AND_BUCKLER)) {
        putInHand(Equipment::PRI_MH, startingItem("Sword"));
        putInHand(Equipment::PRI_OH, startingItem("Buckler"));
    }
    if (has(RewardDefines::WIZARD_STAFF)) {
        wieldOrPack(startingItem("Staff"));
    }
    if (has(RewardDefines::BOW_AND_ARROWS)) {
        putInHand(Equipment::SEC_MH, startingItem("Bow"));
        auto arrows = startingItem("Arrow", false);
        if (auto stack = std::dynamic_pointer_cast<Stackable>(arrows)) {
            // The arrows start as one full stack; the count is set before they are equipped.
            stack->setItemCount(stack->getStackSize());
        }
        putInHand(Equipment::SEC_OH, arrows);
    }
    if (has(RewardDefines::THROWING_KNIVES)) {
        for (int i = 0; i < 3; ++i) {
            pack(startingItem("Throwing Knife"));
        }
    }
    wieldOrPack(startingItem("Dagger"));
    if (has(RewardDefines::LEATHER_ARMOUR_SET)) {
        putInHand(Equipment::HELMET, startingItem("Leather Helm"));
        putInHand(Equipment::ARMOUR, startingItem("Leather Armour"));
    }
    const std::pair<int, std::pair<const char*, int>> potions[] = {
        {RewardDefines::POTION_OF_ANTIDOTE, {"Potion of Antidote", Potions::ANTIDOTE}},
        {RewardDefines::POTION_OF_HEALING, {"Potion of Healing", Potions::HEALING}}};
    for (const auto& [heritage, row] : potions) {
        if (!has(heritage)) {
            continue;
        }
        auto potion = startingItem(row.first);
        if (auto brew = std::dynamic_pointer_cast<Potion>(potion)) {
            brew->setPotency(3);
        }
        pack(potion);
        // The kind becomes known even if the potion could not be made or packed.
        setPotionKnown(row.second, true);
    }
    for (const char* row : {"Water Flask", "Food Ration"}) {
        auto food = startingItem(row);
        fillUp(food);
        pack(food);
    }
    if (has(RewardDefines::COMMON_LITERACY)) {
        // Goes through the learning method, so this also queues the matching heritage reward.
        setTalentKnown(Talents::SEVENTH_TALENT, true);
        setTalentKnown(Talents::LITERACY_COMMON, true);
    }
    // Read after the weapons are handed out, so the blessing and the enchant below reach whichever
    // one ended up in the main hand. It is null if none could be made.
    const auto wielded = getEquippedItem(Equipment::PRI_MH);
    if (has(RewardDefines::THE_INTERFACE_DOG) && wielded) {
        wielded->setBlessed(true);
    }
    if (has(RewardDefines::THE_SILVER_SPOON) && wielded) {
        if (auto enchantable = std::dynamic_pointer_cast<Enchantable>(wielded)) {
            // Picks one of thirty bits: a draw of 0.5 gives index 15.
            const int e = BitDefines::BITS[static_cast<std::size_t>(Random::uniform() * 30)];
            enchantable->setEnchant(e);
            setEnchantKnown(e, true);
        }
    }
    for (int school = 0; school < 3; ++school) {
        if (!has(SCHOOL_HERITAGES[school])) {
            continue;
        }
        // The school number shifts the draw into its own ten: for school 1, a draw of 0.47 gives 4
        // + 10 = 14.
        const auto index = static_cast<std::size_t>(Random::uniform() * SPELLS_PER_SCHOOL) +
                           static_cast<std::size_t>(school * SPELLS_PER_SCHOOL);
        const int spell = BitDefines::BITS[index];
        setSpellKnown(spell, true);
        // The tome of a spell shares the spell's bit, so the hero recognises the book as well.
        setTomeKnown(spell, true);
    }
    // The knowledge heritages tell the whole table at once, without a reward of their own.
    const std::pair<int, Knowledge*> tables[] = {{RewardDefines::AMULET_KNOWLEDGE, &amuletKinds},
                                                 {RewardDefines::RING_KNOWLEDGE, &ringKinds},
                                                 {RewardDefines::WAND_KNOWLEDGE, &wandKinds},
                                                 {RewardDefines::SCROLL_KNOWLEDGE, &scrollKinds},
                                                 {RewardDefines::POTION_KNOWLEDGE, &potionKinds},
                                                 {RewardDefines::ENCHANT_KNOWLEDGE, &enchantKinds}};
    for (const auto& [heritage, table] : tables) {
        if (has(heritage)) {
            // Sets one low bit per entry: 5 entries give 32 - 1 = 31. The int arithmetic holds for
            // up to 30 entries.
            table->setKnown((1 << table->getEntries()) - 1);
        }
    }
}

// ---- learning

void Player::setSpellKnown(int bit, bool on) {
    std::vector<int> heritages;
    int challenge = 0;
    {
        CreatureLock guard(lock());
        const bool was = getKnownSpells().isKnown(bit);
        Creature::setSpellKnown(bit, on);
        const int known = getKnownSpells().getKnown();
        if (on) {
            const std::pair<int, int> schools[] = {
                {Spells::CELESTIAL_MASK, RewardDefines::CELESTIAL_MASTERY},
                {Spells::DRACONIC_MASK, RewardDefines::DRACONIC_MASTERY},
                {Spells::INFERNAL_MASK, RewardDefines::INFERNAL_MASTERY}};
            for (const auto& [mask, heritage] : schools) {
                // The first test limits this to the school of the spell just learned; the second
                // needs that school's full mask, not merely some of its bits.
                if ((bit & mask) != 0 && (known & mask) == mask) {
                    heritages.push_back(heritage);
                }
            }
            if ((known & ALL_SPELLS) == ALL_SPELLS) {
                challenge = RewardDefines::THE_WIZARD;
            }
        }
        // Read back from the knowledge instead of trusting the argument, so the event reports what
        // really changed.
        const bool now = getKnownSpells().isKnown(bit);
        if (!was && now) {
            notify(CreatureEvent::SPELL_LEARNED, Spells::getSchool(bit));
        } else if (was && !now) {
            notify(CreatureEvent::SPELL_FORGOTTEN, Spells::getSchool(bit));
        }
    }
    grantLater(std::move(heritages), challenge);
}

// Works like setSpellKnown, with rewards for sets of talents. Learning the seventh talent earns
// its literacy heritage and skips the count and set checks.
void Player::setTalentKnown(int bit, bool on) {
    std::vector<int> heritages;
    {
        CreatureLock guard(lock());
        const bool was = getKnownTalents().isKnown(bit);
        Creature::setTalentKnown(bit, on);
        if (on && bit == Talents::SEVENTH_TALENT) {
            heritages.push_back(RewardDefines::COMMON_LITERACY);
        } else {
            const int known = getKnownTalents().getKnown();
            // std::popcount takes unsigned types only, hence the cast. A known value of 63 counts
            // as 6, enough for the heritage as long as the literacy bit is not among them.
            const int count = std::popcount(static_cast<unsigned>(known));
            if (count >= 6 && (known & Talents::LITERACY_COMMON) == 0) {
                heritages.push_back(RewardDefines::BLISSFUL_IGNORANCE);
            }
            const std::pair<int, int> sets[] = {
                {RewardDefines::WARRIOR_MASK, RewardDefines::SWORD_AND_BUCKLER},
                {RewardDefines::ARCHER_MASK, RewardDefines::BOW_AND_ARROWS},
                {RewardDefines::WIZARD_MASK, RewardDefines::WIZARD_STAFF},
                {RewardDefines::ASSASSIN_MASK, RewardDefines::THROWING_KNIVES}};
            for (const auto& [mask, heritage] : sets) {
                // Extra talents do not spoil a set, and one call can queue several heritages when
                // more than one mask is covered.
                if ((known & mask) == mask) {
                    heritages.push_back(heritage);
                }
            }
        }
        const bool now = getKnownTalents().isKnown(bit);
        if (!was && now) {
            notify(CreatureEvent::TALENT_LEARNED, bit);
        } else if (was && !now) {
            notify(CreatureEvent::TALENT_FORGOTTEN, bit);
        }
    }
    grantLater(std::move(heritages), 0);
}

// Decided by the amulet worn at the moment, not by the known spells. An empty slot or another kind
// of item answers false before the effect is read.
bool Player::isArcaneSpellKnown() const {
    auto amulet = std::dynamic_pointer_cast<Amulet>(getEquippedItem(Equipment::AMULET));
    return amulet && Amulets::isArcaneItem(amulet->getEffect());
}

} // namespace quarn
