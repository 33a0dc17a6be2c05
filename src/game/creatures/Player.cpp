/*
 * Keeps the hero's own progress: state and encounter bits, counters, learnt item kinds, shirt and
 * next area, along with the program-wide masks that disguise unidentified items. Setters change a
 * hero's fields under that hero's recursive lock, while the masks are static and guarded by a
 * separate mutex. A change that completes a goal is noticed under the lock, but the account
 * profile is told only after release, mostly through CreatureLock::later. State bits pass through
 * setChallenge, which the town flag and the found heroes build on.
 */
#include "creatures/Player.h"

#include "creatures/CreatureEvent.h"
#include "creatures/CreatureLock.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/ItemArray.h"
#include "knowledge/Amulets.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "util/BitDefines.h"
#include "util/FileManager.h"
#include "util/Random.h"

#include <array>
#include <cstring>
#include <iterator>
#include <mutex>
#include <numeric>
#include <utility>

namespace quarn {

namespace {

// One mask for each enumerator of Player::Appearance, whose value is used directly as the array
// index.
constexpr std::size_t APPEARANCES = 6;

// The masks of the running program, made at first use. They change only at hero creation and
// load, but item creation on other threads reads them, so they keep a lock of their own.
struct Masks {
    std::mutex mutex;
    std::array<std::vector<int>, APPEARANCES> masks;
    // Guarded by the mutex, like the masks themselves; once true, madeMasks leaves them alone.
    bool made = false;
};

// A function-local static is built on the first call, even when several threads make that call
// together.
Masks& masks() {
    static Masks instance;
    return instance;
}

std::array<std::vector<int>, APPEARANCES> makeMasks() {
    // The order must follow the Appearance enumerators, AMULETS at 0 to SPELLS at 5, or each kind
    // would read another kind's mask. Spells alone are shuffled in groups.
    return {Player::createKnowledgeMask(Amulets::ENTRIES),
            Player::createKnowledgeMask(Rings::ENTRIES),
            Player::createKnowledgeMask(Wands::ENTRIES),
            Player::createKnowledgeMask(Scrolls::ENTRIES),
            Player::createKnowledgeMask(Potions::ENTRIES),
            Player::createKnowledgeMask(Spells::ENTRIES, Spells::SPELL_SCHOOLS)};
}

// The masks, made first if they are not yet; the caller holds the lock.
std::array<std::vector<int>, APPEARANCES>& madeMasks(Masks& m) {
    if (!m.made) {
        m.masks = makeMasks();
        m.made = true;
    }
    return m.masks;
}

// Shuffles entries [from, from + n) in place: entry i swaps with one of i..n-1.
void shuffle(std::vector<int>& mask, std::size_t from, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // The draw must lie in 0 to below 1, or j could reach n and leave the range. With n = 4, i
        // = 1 and a draw of 0.5, j = 1 + int(0.5 * 3) = 2. Picking only from the entries not yet
        // settled makes every order equally likely.
        const auto j = i + static_cast<std::size_t>(Random::uniform() * static_cast<double>(n - i));
        std::swap(mask[from + i], mask[from + j]);
    }
}

std::vector<int> identity(int n) {
    // A negative n gives an empty mask; cast unchecked, it would become a huge size.
    std::vector<int> mask(static_cast<std::size_t>(n > 0 ? n : 0));
    std::iota(mask.begin(), mask.end(), 0);
    return mask;
}

} // namespace

Player::Player() : Creature(std::string("player")) {
    setProperties((1 << MEDIUM) | (1 << HUMANOID) | (1 << DEADENED));
    createShirt(0);
    // Each stock gets a grid of its own, so the entries are never null after construction, even
    // before the town is filled.
    for (auto& grid : townItems) {
        grid = std::make_shared<ItemArray>(TOWN_WIDTH, TOWN_HEIGHT);
    }
}

std::shared_ptr<Player> Player::create() {
    auto hero = std::make_shared<Player>();
    Singletons::player = hero;
    return hero;
}

std::vector<int> Player::createKnowledgeMask(int n) {
    auto mask = identity(n);
    shuffle(mask, 0, mask.size());
    return mask;
}

std::vector<int> Player::createKnowledgeMask(int n, int groups) {
    auto mask = identity(n);
    // Without groups the mask stays in plain order, and the division below never sees a zero.
    if (groups <= 0) {
        return mask;
    }
    const std::size_t count = static_cast<std::size_t>(groups);
    // Rounds down, so leftover entries keep their place: n = 10 in 3 groups gives size 3, shuffles
    // 0..2, 3..5 and 6..8 apart, and leaves entry 9 as 9.
    const std::size_t size = mask.size() / count;
    for (std::size_t g = 0; g < count; ++g) {
        shuffle(mask, g * size, size);
    }
    return mask;
}

std::vector<int> Player::createKnowledgeMask(const std::string& text) {
    std::vector<int> mask;
    mask.reserve(text.size());
    for (char c : text) {
        // The zero character is caught first because strchr would match it at the terminator and
        // give 31, one past the last digit. 'C' gives 12 and 'U' gives 30.
        const char* at = c == '\0' ? nullptr : std::strchr(MASK_DIGITS, c);
        mask.push_back(at ? static_cast<int>(at - MASK_DIGITS) : 0);
    }
    return mask;
}

std::string Player::getKnowledgeMaskString(const std::vector<int>& mask) {
    // There are 31 digits, so values 0 to 30 survive the trip to text and back.
    const int digits = static_cast<int>(std::strlen(MASK_DIGITS));
    std::string text;
    text.reserve(mask.size());
    for (int value : mask) {
        // Only a damaged mask holds a value without a digit; it is written as 0.
        text += value >= 0 && value < digits ? MASK_DIGITS[value] : '0';
    }
    return text;
}

void Player::createKnowledgeMasks() {
    // Shuffled before the lock is taken, so threads reading the masks wait only for the move.
    auto fresh = makeMasks();
    Masks& m = masks();
    std::lock_guard lock(m.mutex);
    m.masks = std::move(fresh);
    m.made = true;
}

std::vector<int> Player::getKnowledgeMask(Appearance kind) {
    Masks& m = masks();
    std::lock_guard lock(m.mutex);
    // Returns a copy made under the lock; the caller's mask does not follow later changes.
    return madeMasks(m)[static_cast<std::size_t>(kind)];
}

void Player::setKnowledgeMask(Appearance kind, std::vector<int> mask) {
    Masks& m = masks();
    std::lock_guard lock(m.mutex);
    // Going through madeMasks matters here: if the masks were not made yet, storing directly would
    // let the first later use overwrite this one.
    madeMasks(m)[static_cast<std::size_t>(kind)] = std::move(mask);
}

int Player::getMaskedIndex(Appearance kind, int bitNumber) {
    Masks& m = masks();
    std::lock_guard lock(m.mutex);
    const auto& mask = madeMasks(m)[static_cast<std::size_t>(kind)];
    // Looks the mask up backwards, from effect to picture. With the mask 2, 0, 1, bit number 2
    // gives picture 0 and bit number 0 gives picture 1.
    for (std::size_t k = 0; k < mask.size(); ++k) {
        if (mask[k] == bitNumber) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool Player::isSingleBit(int value) {
    return BitDefines::getBit(value) >= 0;
}

void Player::setInTown(bool inTown) {
    CreatureLock guard(lock());
    // Test and change share one lock, so two threads setting the same value announce it once. The
    // lock is recursive, which lets setChallenge take it again. The flag is set before the event
    // goes out, so whoever handles it sees the new state.
    if (isInTown() == inTown) {
        return;
    }
    setChallenge(IS_IN_TOWN, inTown);
    processCreatureEvent(
        CreatureEvent(inTown ? CreatureEvent::TOWN_ENTERED : CreatureEvent::TOWN_EXITED, this, 0));
}

void Player::setEncounter(int bit, bool set) {
    if (!isSingleBit(bit)) {
        return;
    }
    bool legend = false;
    {
        CreatureLock guard(lock());
        encounters = set ? (encounters | bit) : (encounters & ~bit);
        // Tests the whole mask, not the bit just set, so the order of the nine kills does not
        // matter. Setting any encounter bit once they are complete reports the reward again.
        legend = set && (encounters & UNIQUE_KILL_MASK) == UNIQUE_KILL_MASK;
    }
    // The profile announces and saves the reward: outside the hero's own lock.
    if (legend && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_LEGEND, true);
    }
}

bool Player::encounterInProgress() const {
    static constexpr int NAMED[][2] = {
        {PRINCE_SPAWNED, PRINCE_KILLED},           {ASSASSIN_SPAWNED, ASSASSIN_KILLED},
        {BEARTAMER_SPAWNED, BEARTAMER_KILLED},     {ICE_QUEEN_SPAWNED, ICE_QUEEN_KILLED},
        {ARCHMAGE_SPAWNED, ARCHMAGE_KILLED},       {TRICKSTER_SPAWNED, TRICKSTER_KILLED},
        {SWORDMASTER_SPAWNED, SWORDMASTER_KILLED}, {RANGER_SPAWNED, RANGER_KILLED},
        {PALADIN_SPAWNED, PALADIN_KILLED},         {DEDODU_SPAWNED, DEDODU_KILLED},
    };
    // The random encounter has no killed bit, so it counts as in progress until this bit is
    // cleared.
    if (getEncounter(RANDOM_SPAWNED)) {
        return true;
    }
    // With encounters = 10 the prince has spawned (2) and been killed (8), so nothing is in
    // progress; adding 16 for the assassin makes the answer true.
    for (const auto& pair : NAMED) {
        if (getEncounter(pair[0]) && !getEncounter(pair[1])) {
            return true;
        }
    }
    return false;
}

// ---- the shirt

void Player::createShirt(int enchant) {
    auto garment = std::make_shared<Armour>();
    garment->setName(std::string(isFemale() ? "Robe" : "Shirt"));
    garment->setSize(2, 2);
    garment->setEnchant(enchant);
    garment->setDesc(
        std::string("If the creatures weren't anosmic, they would die when you enter the level."));
    // Adding works like a bitwise or only while these flags share no bit; naming one twice would
    // carry into another.
    garment->setProperties(Item::STATIC + Item::WEARABLE + Item::IDENTIFIED + Armour::ARMOUR +
                           Armour::SHIRT);
    garment->setMaxDodgeModifier(5);
    garment->setMaxCastModifier(5);
    garment->setImageIndex(-1);
    // Stored only when fully set up. The name was chosen from the hero's sex at the time of this
    // call.
    shirt = std::move(garment);
}

void Player::gainExperience(int amount) {
    Creature::gainExperience(amount);
    // Read after the base class has added the experience, and captured by value, so the postponed
    // work judges the level reached by this gain.
    const int level = getLevel();
    // The profile saves at once, so it waits until no creature lock is held.
    CreatureLock::later([level] {
        const auto& profile = Singletons::keyConfig;
        if (!profile) {
            return;
        }
        // Two separate tests with >= let a single gain from level 6 to 14 unlock both potions.
        // Asking getHeritage first avoids setting and saving the same reward on every later gain.
        if (level >= 7 && !profile->getHeritage(RewardDefines::POTION_OF_ANTIDOTE)) {
            profile->setHeritage(RewardDefines::POTION_OF_ANTIDOTE, true);
        }
        if (level >= 14 && !profile->getHeritage(RewardDefines::POTION_OF_HEALING)) {
            profile->setHeritage(RewardDefines::POTION_OF_HEALING, true);
        }
    });
}

void Player::setChallenge(int bit, bool on) {
    // A single bit has nothing in common with the number below it: 8 & 7 is 0, but 6 & 5 is 4, so
    // 6 is refused. Zero and negative values, the sign bit among them, are refused first.
    if (bit <= 0 || (bit & (bit - 1)) != 0) {
        return;
    }
    CreatureLock guard(lock());
    challenges = on ? (challenges | bit) : (challenges & ~bit);
}

void Player::setCauseOfDeath(const std::optional<std::string>& cause) {
    CreatureLock guard(lock());
    causeOfDeath = cause && *cause != "null" ? cause : std::nullopt;
}

int Player::getNumberOfHeroesFound() const {
    int found = 0;
    for (int bit = FIRST_HERO; bit <= LAST_HERO; ++bit) {
        found += getChallenge(1 << bit) ? 1 : 0;
    }
    return found;
}

int Player::getRandomUnfoundHero() const {
    const int left = static_cast<int>(std::size(RewardDefines::HEROES)) - getNumberOfHeroesFound();
    if (left <= 0) {
        return -1;
    }
    // k counts only the unfound heroes to pass over. With bits 21 and 23 found, 7 are left; a draw
    // of 0.3 gives k = 2, which passes 22 and 24 and stops at 25, index 4.
    int k = static_cast<int>(Random::uniform() * left);
    for (int bit = FIRST_HERO; bit <= LAST_HERO; ++bit) {
        if (getChallenge(1 << bit)) {
            continue;
        }
        if (k == 0) {
            return bit - FIRST_HERO;
        }
        --k;
    }
    return -1;
}

void Player::setHeroFound(int bit, bool found) {
    setChallenge(bit, found);
    // Checks all nine bits whatever the argument was, so the heroes may be found in any order; a
    // further call with all found asks for the heritage again.
    if ((getChallenges() & HERO_MASK) != HERO_MASK) {
        return;
    }
    // The profile announces and saves the reward: outside every creature lock.
    CreatureLock::later([] {
        if (Singletons::keyConfig) {
            Singletons::keyConfig->setHeritage(RewardDefines::HEROES_OF_ZORAZARI, true);
        }
    });
}

void Player::setStatistic(int id, int value) {
    CreatureLock guard(lock());
    statistics.set(id, value);
}

void Player::incStatistic(int id, int amount) {
    CreatureLock guard(lock());
    statistics.inc(id, amount);
}

void Player::incStatistic(int id) {
    int heritage = 0;
    {
        CreatureLock guard(lock());
        statistics.inc(id);
        // Counting and reading under one lock keeps the total tied to this increment. The test is
        // >= 3 because the other setters can move a counter past 3 without unlocking anything; the
        // next single increment then does it. An id out of range reads -1 and never gets here.
        if (statistics.get(id) >= 3) {
            heritage = id == Statistics::REFLEX_SAVES  ? RewardDefines::LIGHTNING_REFLEXES
                       : id == Statistics::TRAPS_FOUND ? RewardDefines::ARCANE_GIMMICKRY
                                                       : 0;
        }
    }
    if (heritage == 0) {
        return;
    }
    CreatureLock::later([heritage] {
        if (Singletons::keyConfig) {
            Singletons::keyConfig->setHeritage(heritage, true);
        }
    });
}

void Player::setWarriorTarget(const std::optional<std::string>& id) {
    CreatureLock guard(lock());
    warriorTarget = id;
}

// ---- the kinds of items the hero has learnt

namespace {

// Adds or removes the bits; a set that an addition completes unlocks the heritage. Only the
// table's own entries are kept: a bit beyond them would count as a known kind.
void learn(std::recursive_mutex& heroLock, Knowledge& kinds, int bits, bool on, int heritage) {
    bool complete = false;
    {
        CreatureLock guard(heroLock);
        // With 5 entries the mask is 31, so bits = 40 keeps only 8. The int arithmetic holds for
        // tables of up to 30 entries.
        kinds.setKnown(bits & ((1 << kinds.getEntries()) - 1), on);
        // A heritage of 0 means the table has no reward, as for the tomes. Adding kinds to a table
        // that is already complete asks for the heritage again.
        complete = on && heritage != 0 && kinds.getUnknownEntries() == 0;
    }
    // The profile announces and saves the reward once the hero's lock is let go.
    if (complete) {
        CreatureLock::later([heritage] {
            if (Singletons::keyConfig) {
                Singletons::keyConfig->setHeritage(heritage, true);
            }
        });
    }
}

} // namespace

void Player::setAmuletKnown(int bits, bool on) {
    learn(lock(), amuletKinds, bits, on, RewardDefines::AMULET_KNOWLEDGE);
}

void Player::setRingKnown(int bits, bool on) {
    learn(lock(), ringKinds, bits, on, RewardDefines::RING_KNOWLEDGE);
}

void Player::setWandKnown(int bits, bool on) {
    learn(lock(), wandKinds, bits, on, RewardDefines::WAND_KNOWLEDGE);
}

void Player::setTomeKnown(int spells, bool on) {
    learn(lock(), tomeKinds, spells, on, 0);
}

void Player::setScrollKnown(int bits, bool on) {
    learn(lock(), scrollKinds, bits, on, RewardDefines::SCROLL_KNOWLEDGE);
}

void Player::setPotionKnown(int bits, bool on) {
    learn(lock(), potionKinds, bits, on, RewardDefines::POTION_KNOWLEDGE);
}

void Player::setEnchantKnown(int bits, bool on) {
    learn(lock(), enchantKinds, bits, on, RewardDefines::ENCHANT_KNOWLEDGE);
}

bool Player::isShirtEnchantable() const {
    const int colour = getBaseColor();
    // The range is checked before the shift below, which a negative colour would make undefined.
    if (colour < 0 || colour > 7 || !Singletons::keyConfig) {
        return false;
    }
    return Singletons::keyConfig->getHeirloom(1 << colour);
}

// ---- the next level

bool Player::isUserMapName(const std::string& fileName) {
    static constexpr std::size_t kLength = 23;
    static constexpr std::size_t kSuffix = 19;
    // The length is tested first, so the suffix comparison and the indexing below stay inside the
    // name. 12345678T123456M123.qhm passes, and so does a digit in place of either letter. No
    // other character is allowed before the suffix, so a name can't contain a folder separator.
    if (fileName.size() != kLength || fileName.compare(kSuffix, 4, ".qhm") != 0) {
        return false;
    }
    for (std::size_t i = 0; i < kSuffix; ++i) {
        char c = fileName[i];
        bool allowed = (c >= '0' && c <= '9') || (i == 8 && c == 'T') || (i == 15 && c == 'M');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> Player::getNextArea() const {
    CreatureLock guard(lock());
    return nextArea;
}

void Player::setNextArea(const std::optional<std::string>& fileName) {
    // The tests run in this order so that none is never dereferenced and only a well-formed name
    // is joined to the folder. The file lookup comes before the lock, so readers of the next area
    // don't wait for the disk.
    bool accepted =
        fileName && isUserMapName(*fileName) && FileManager::fileExists("maps/" + *fileName);
    CreatureLock guard(lock());
    nextArea = accepted ? fileName : std::nullopt;
}

} // namespace quarn
