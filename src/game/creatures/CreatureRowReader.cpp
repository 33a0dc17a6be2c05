// How a creature is made from a row of its kind's creature list: the type tokens, sex, hunger
// and thirst, the abilities of the level's band, knowledge, standing effects, gear, loot,
// merchandise and dialogue, each step in the order the lists rely on.

#include "creatures/Creature.h"

#include "creatures/CreatureList.h"
#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "logic/Dice.h"
#include "util/ArrayUtils.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// Numbered attributes run from 0 to 6, for spells and talents as well as for effects.
constexpr int KNOWLEDGE_ENTRIES = 7;
constexpr int LEVELS_PER_ENTRY = 3;
// The least a band value must hold: four abilities followed by six resistances. Further numbers
// are ignored.
constexpr int VECTOR_LENGTH = 10;
constexpr int MERCHANT_COLUMNS = 12;
constexpr int MERCHANT_ROWS = 3;
constexpr int COIN_STACK = 50;

// The type tokens that set a property bit, and those that set an attribute bit.
constexpr std::array<std::pair<std::string_view, int>, 21> PROPERTY_TOKENS = {{
    {"Female", Creature::FEMALE},
    {"Tiny", Creature::TINY},
    {"Small", Creature::SMALL},
    {"Medium", Creature::MEDIUM},
    {"Large", Creature::LARGE},
    {"Huge", Creature::HUGE},
    {"Fast", Creature::FAST},
    {"Slow", Creature::SLOW},
    {"Beast", Creature::BEAST},
    {"Daemon", Creature::DAEMON},
    {"Humanoid", Creature::HUMANOID},
    {"Monster", Creature::MONSTER},
    {"Undead", Creature::UNDEAD},
    {"Illusion", Creature::ILLUSION},
    {"Hostile", Creature::HOSTILE},
    {"Friendly", Creature::FRIENDLY},
    {"Ranged", Creature::RANGED},
    {"Caster", Creature::CASTER},
    {"Known", Creature::KNOWN},
    {"LeftCloak", Creature::LEFT_CLOAK},
    {"RightCloak", Creature::RIGHT_CLOAK},
}};
constexpr std::array<std::pair<std::string_view, int>, 2> MORE_PROPERTY_TOKENS = {{
    {"Cloaked", Creature::CLOAKED},
    {"FaceCover", Creature::FACE_COVER},
}};
// Kept apart from the property tables because these bits go through setAttributeBit; a word moved
// between the tables would set a bit in the wrong set.
constexpr std::array<std::pair<std::string_view, int>, 4> ATTRIBUTE_TOKENS = {{
    {"Immobile", Creature::IMMOBILE},
    {"Ethereal", Creature::ETHEREAL},
    {"Strider", Creature::STRIDER},
    {"Winged", Creature::WINGED},
}};
// The position is the number handed to setCloakColor, so the order matters and a new colour
// belongs at the end.
constexpr std::array<std::string_view, 6> CLOAK_COLOURS = {"Red",    "Green", "Blue",
                                                           "Purple", "Black", "White"};
// The position is the meter level, from 0 for "Famished" to 6 for "Choking"; reordering the words
// would change what the lists mean.
constexpr std::array<std::string_view, 7> HUNGER_WORDS = {
    "Famished", "Starving", "Hungry", "NotHungry", "Satiated", "Bloated", "Choking"};
constexpr std::array<std::string_view, 7> THIRST_WORDS = {
    "Famished", "Starving", "Hungry", "NotThirsty", "Satiated", "Bloated", "Choking"};
// The position of "Satiated" in both word tables, used for a word that neither spells exactly.
constexpr int DEFAULT_METER_LEVEL = 4;

// Indexed by the equipment slot number, so the order must match the slots from PRI_MH to ARMOUR.
// Each name is the stem of the row's attributes for that slot, such as "helmet3" or "helmet*".
constexpr std::array<const char*, 6> GEAR_SLOTS = {"pri_mh", "pri_oh", "sec_mh",
                                                   "sec_oh", "helmet", "armour"};

// The result is a view into the caller's text and must not outlive it. Text that is all blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Empty pieces are kept, so "a,,b" gives three parts and an empty text gives one empty part.
// Callers rely on the count to tell the forms of a value apart. The parts are views into the given
// text.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

// A decimal int, optionally minus-signed; none for anything else.
std::optional<int> parseInt(std::string_view text) {
    const auto values = ArrayUtils::stringToArray(text, ',');
    // Exactly one number is wanted: "3,4" is refused rather than cut down to 3.
    if (!values || values->size() != 1 || (*values)[0] == ArrayUtils::NOT_A_NUMBER) {
        return std::nullopt;
    }
    return (*values)[0];
}

// The faces are written as digits side by side: "135" holds 1, 3 and 5. Looking for a single
// character works because a D6 gives no face above 9.
bool holdsFace(const std::optional<std::string>& faces, int face) {
    return faces && faces->find(char('0' + face)) != std::string::npos;
}

int rollD6() {
    return Dice::roll(std::string("D6"));
}

// A missing list, root or name gives null just as an unknown name does, so callers have one case
// to check.
std::shared_ptr<XMLNode> findRow(const std::shared_ptr<XMLTree>& list,
                                 const std::optional<std::string>& className) {
    const auto root = list ? list->getRoot() : nullptr;
    if (!root || !className) {
        return nullptr;
    }
    return root->findChildByAttribute("name", *className);
}

// The entries a row names as "<prefix>0", "<prefix>1" and on, one more each LEVELS_PER_ENTRY
// levels, that the lookup knows by name.
void learnRowEntries(const XMLNode& row, const std::string& prefix, int level,
                     int (*byName)(const std::optional<std::string>&),
                     const std::function<void(int bit)>& learn) {
    // Entry n opens at level 3n: a creature of level 7 reads entries 0, 1 and 2, and the seventh
    // needs level 18.
    for (int n = 0; n < KNOWLEDGE_ENTRIES && level >= n * LEVELS_PER_ENTRY; ++n) {
        // A lookup result of zero or less is passed over without ending the loop, so a gap in the
        // numbering does not hide the entries after it.
        const int bit = byName(row.getAttribute(prefix + std::to_string(n)));
        if (bit > 0) {
            learn(bit);
        }
    }
}

// The band attribute for a creature level: the highest band start not above it.
const char* bandFor(int level) {
    static constexpr std::array<std::pair<int, const char*>, 8> bands = {{{20, "level20"},
                                                                          {17, "level17"},
                                                                          {14, "level14"},
                                                                          {11, "level11"},
                                                                          {8, "level8"},
                                                                          {5, "level5"},
                                                                          {2, "level2"},
                                                                          {1, "level1"}}};
    // The bands stand from the highest start down, so the first that fits is the right one: level
    // 9 passes 20, 17, 14 and 11 and stops at "level8". A level below 1 fits none and falls
    // through to "level1".
    for (const auto& [start, band] : bands) {
        if (level >= start) {
            return band;
        }
    }
    return "level1";
}

// Words are compared exactly, case and blanks included; anything else counts as
// DEFAULT_METER_LEVEL.
int meterLevelOf(const std::string& word, const std::array<std::string_view, 7>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word) {
            return int(i);
        }
    }
    return DEFAULT_METER_LEVEL;
}

// The roll of a "dice,threshold" value against its threshold; none when the value is not of
// that form or its threshold is no number (logged).
std::optional<bool> rollChance(const std::string& value, const char* attribute) {
    // With "D6,5" the roll succeeds on a 5 or 6. None is kept apart from false so that initLoot
    // can tell an unusable value from a failed roll. The dice are not rolled when the value is
    // unusable.
    const auto parts = split(value);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto threshold = parseInt(trimmed(parts[1]));
    if (!threshold) {
        Debugger::println(std::string("Creature.initEverything: ") + attribute + " \"" + value +
                              "\" has no number for its threshold",
                          Debugger::DEBUG);
        return std::nullopt;
    }
    return Dice::roll(std::string(trimmed(parts[0]))) >= *threshold;
}

// An absent attribute is a failure without a roll, so it uses up none of the random draws.
bool chanceSucceeds(const std::shared_ptr<XMLNode>& row, const char* attribute) {
    const auto value = row->getAttribute(attribute);
    return value && rollChance(*value, attribute).value_or(false);
}

// A negative count asks for a full stack. Null comes back for an item that is no ranged weapon and
// for a ranged weapon that uses neither arrows nor bolts, so callers can pass whatever lies in the
// hand, even nothing.
std::shared_ptr<Item> missileStackFor(const std::shared_ptr<Item>& item, int count) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    if (!weapon || !weapon->isRanged()) {
        return nullptr;
    }
    const char* missile = weapon->usesArrows() ? "Arrow" : weapon->usesBolts() ? "Bolt" : nullptr;
    if (!missile) {
        return nullptr;
    }
    auto stack = std::dynamic_pointer_cast<Arrow>(Item::createItem(missile, true));
    if (!stack) {
        return nullptr;
    }
    stack->setItemCount(count < 0 ? stack->getStackSize() : count);
    return stack;
}

// Negative uses mean the most the food allows. An item that is not food is returned as made, and a
// failed creation comes back as null for the caller to handle.
std::shared_ptr<Item> foodOf(const std::string& name, int uses) {
    auto item = Item::createItem(name, true);
    if (auto food = std::dynamic_pointer_cast<Food>(item)) {
        food->setUseCount(uses < 0 ? food->getMaxUseCount() : uses);
    }
    return item;
}

} // namespace

// ---- the random level

void Creature::setRandomLevel() {
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    CreatureLock guard(mutex);
    // Four faces of six put the creature one level below the hero and two put it level with them:
    // beside a hero of level 6 it is set to 5 on a roll of 1 to 4, else to 6.
    const int face = rollD6();
    setLevel(face <= 4 ? hero->getLevel() - 1 : hero->getLevel());
}

std::shared_ptr<XMLTree> Creature::getCreatureListData(int index) {
    if (index < 0 || index >= CREATURE_TYPES) {
        return nullptr;
    }
    return CreatureList::getLists()[std::size_t(index)]->getData();
}

// ---- the row

void Creature::markUnmade() {
    // The common end of every failure to read a row: the creature stays an object, but without
    // health and marked as deadened. Nothing is thrown, so callers that care must look at its
    // state.
    setHealth(0);
    setDeadened(true);
}

void Creature::initEverything(const std::shared_ptr<XMLTree>& list,
                              const std::optional<std::string>& className) {
    // Held over the whole making, so no other thread that takes this lock sees a half-built
    // creature. The steps that lock again only re-enter it, and `later` work queued by any of them
    // waits until the outermost scope ends.
    CreatureLock guard(mutex);
    std::vector<std::shared_ptr<XMLNode>> candidates;
    const auto root = list ? list->getRoot() : nullptr;
    if (className) {
        if (auto row = findRow(list, className)) {
            candidates.push_back(row);
        }
    } else if (root) {
        // Without a name, one roll picks the rows whose "rolls" attribute holds that face, and the
        // draw below then chooses among them with equal odds.
        const int face = rollD6();
        for (const auto& row : root->children()) {
            if (holdsFace(row->getAttribute("rolls"), face)) {
                candidates.push_back(row);
            }
        }
    }
    if (candidates.empty()) {
        markUnmade();
        return;
    }
    // A name leaves one candidate, but the choice still takes its draw, so that a named
    // creature's later rolls fall where a seeded game expects them.
    const auto pick = std::size_t(Random::uniform() * double(candidates.size()));
    // With three candidates a draw of 0.7 gives 2.1 and so index 2. The std::min keeps the index
    // inside the list should the product ever reach the size itself.
    const auto row = candidates[std::min(pick, candidates.size() - 1)];
    // The steps below find the row again by name because they also run on their own when a level
    // changes. Taking the name from the row makes this work for a randomly chosen creature too.
    const auto rowName = row->getAttribute("name");
    applyTypeTokens(row->getAttribute("type"));
    rollFemale(row->getAttribute("female"));
    // A row without the attribute leaves the meter as it was, while one with an unknown word sets
    // it to the default level.
    if (auto word = row->getAttribute("hunger")) {
        setHungerLevel(meterLevelOf(*word, HUNGER_WORDS));
    }
    if (auto word = row->getAttribute("thirst")) {
        setThirstLevel(meterLevelOf(*word, THIRST_WORDS));
    }
    initAbilities(list, rowName);
    initKnownSpells(list, rowName);
    initKnownTalents(list, rowName);
    initEffects(list, rowName);
    // Gear must come before loot: the "arrows" step there looks at the weapon in the primary hand
    // to choose the missile.
    initGear(row);
    initLoot(row);
    if (row->getAttribute("merchant")) {
        initMerchandise();
    }
    if (auto file = row->getAttribute("dialogue")) {
        setDialogue(std::make_shared<Dialogue>(*file));
    }
}

// Tokens are matched exactly after trimming, and unknown ones are ignored. Bits are set and not
// cleared, so the order of the tokens matters only for the cloak colour, where the last one named
// stays.
void Creature::applyTypeTokens(const std::optional<std::string>& tokens) {
    if (!tokens) {
        return;
    }
    for (auto piece : split(*tokens)) {
        const auto token = trimmed(piece);
        for (const auto& [word, bit] : PROPERTY_TOKENS) {
            if (token == word) {
                setPropertyBit(bit, true);
            }
        }
        for (const auto& [word, bit] : MORE_PROPERTY_TOKENS) {
            if (token == word) {
                setPropertyBit(bit, true);
            }
        }
        for (const auto& [word, bit] : ATTRIBUTE_TOKENS) {
            if (token == word) {
                setAttributeBit(bit, true);
            }
        }
        for (std::size_t colour = 0; colour < CLOAK_COLOURS.size(); ++colour) {
            if (token == CLOAK_COLOURS[colour]) {
                setCloakColor(int(colour));
            }
        }
        // The draw is taken only when this token is present, so adding it to a row shifts the
        // later rolls of a seeded game.
        if (token == "RightOrLeftCloak") {
            setPropertyBit(Random::uniform() < 0.5 ? RIGHT_CLOAK : LEFT_CLOAK, true);
        }
    }
}

void Creature::rollFemale(const std::optional<std::string>& faces) {
    // The die is rolled only if the row has the attribute; rolling it regardless would move every
    // later roll of a seeded game.
    if (faces && holdsFace(faces, rollD6())) {
        setFemale(true);
    }
}

void Creature::initAbilities(const std::shared_ptr<XMLTree>& list,
                             const std::optional<std::string>& className) {
    // The short form is for a creature being made, which starts with full health and energy.
    initAbilities(list, className, true);
}

void Creature::initAbilities(const std::shared_ptr<XMLTree>& list,
                             const std::optional<std::string>& className, bool refill) {
    CreatureLock guard(mutex);
    const auto row = findRow(list, className);
    if (!row) {
        Debugger::println("Creature.initAbilities: no row " +
                              (className ? "named " + *className : std::string("with a name")) +
                              " for a " + type,
                          Debugger::ERROR);
        markUnmade();
        return;
    }
    setName(className);
    // Tested first so that a row without the attribute leaves the present light radius alone.
    if (row->getAttribute("lightrd")) {
        setLightRadius(row->getIntAttribute("lightrd"));
    }
    // The level has to be set before this runs, as it decides which band is read;
    // rereadRowForLevel comes back here after a change.
    const char* band = bandFor(getLevel());
    const auto values = ArrayUtils::stringToArray(row->getAttribute(band), ',');
    // Guards the fixed indices 0 to 9 below. A short vector makes the creature unusable rather
    // than leaving some of its values unset.
    if (!values || values->size() < std::size_t(VECTOR_LENGTH)) {
        Debugger::println("Creature.initAbilities: " + *className + " has no full " + band,
                          Debugger::ERROR);
        markUnmade();
        return;
    }
    const auto& v = *values;
    // The first four numbers go in as they stand, but the resistances after them are reordered:
    // setResistances takes disease and poison, at indices 9 and 8, right after physical, ahead of
    // fire, frost and shock.
    setAbilities(v[0], v[1], v[2], v[3]);
    // The lists give physical, fire, frost, shock, poison, disease.
    setResistances(v[4], v[9], v[8], v[5], v[6], v[7]);
    // When a level changes, refill is false: the new abilities apply while wounds and spent energy
    // stay, and the check for a row without health is left out.
    if (refill) {
        if (getMaxHealth() <= 0) {
            // A creature born without health would die at its first turn and pay its killer
            // for a row that was never usable.
            Debugger::println("Creature.initAbilities: " + *className + " has no health at " + band,
                              Debugger::ERROR);
            markUnmade();
            return;
        }
        setHealth(getMaxHealth());
        setEnergy(getMaxEnergy());
    }
}

void Creature::initKnownSpells(const std::shared_ptr<XMLTree>& list,
                               const std::optional<std::string>& className) {
    CreatureLock guard(mutex);
    const auto row = findRow(list, className);
    if (!row) {
        markUnmade();
        return;
    }
    // Entries are added and not taken away, so reading the row again at a higher level keeps what
    // was known and adds what has opened since.
    learnRowEntries(*row, "spell", getLevel(), &Spells::getSpellByName,
                    [this](int bit) { setSpellKnown(bit, true); });
}

void Creature::initKnownTalents(const std::shared_ptr<XMLTree>& list,
                                const std::optional<std::string>& className) {
    CreatureLock guard(mutex);
    const auto row = findRow(list, className);
    if (!row) {
        markUnmade();
        return;
    }
    learnRowEntries(*row, "talent", getLevel(), &Talents::getTalentByName,
                    [this](int bit) { setTalentKnown(bit, true); });
}

void Creature::initEffects(const std::shared_ptr<XMLTree>& list,
                           const std::optional<std::string>& className) {
    CreatureLock guard(mutex);
    const auto row = findRow(list, className);
    if (!row) {
        markUnmade();
        return;
    }
    // Unlike spells and talents, every numbered effect is read whatever the creature's level.
    for (int n = 0; n < KNOWLEDGE_ENTRIES; ++n) {
        const auto value = row->getAttribute("effect" + std::to_string(n));
        if (!value) {
            continue;
        }
        const auto parts = split(*value);
        // The form is "name,duration,power"; a value with more or fewer parts is skipped without a
        // log line.
        if (parts.size() != 3) {
            continue;
        }
        // Text that is no number is logged and counts as 0, with different results: as a duration
        // it drops the effect at the test below, as a power it leaves the effect in place with
        // power 0.
        const auto number = [&value](std::string_view part) {
            const auto parsed = parseInt(trimmed(part));
            if (!parsed) {
                Debugger::println("Creature.initEffect failed: " + *value, Debugger::DEBUG);
            }
            return parsed.value_or(0);
        };
        const int duration = number(parts[1]);
        const int power = number(parts[2]);
        if (duration > 0) {
            effects->addEffect(Effects::getEffectByName(std::string(trimmed(parts[0]))), duration,
                               power, std::nullopt);
        }
    }
}

// ---- gear

void Creature::initGear(const std::shared_ptr<XMLNode>& row) {
    for (int slot = Equipment::PRI_MH; slot <= Equipment::ARMOUR; ++slot) {
        const bool offHand = slot == Equipment::PRI_OH || slot == Equipment::SEC_OH;
        // Each main hand comes just before its off hand, and a bow or crossbow there has already
        // put its missiles in the off hand. Skipping the filled slot keeps them from being
        // replaced, and takes no die roll for it.
        if (offHand && equipment->getItem(slot)) {
            continue;
        }
        equipGearSlot(row, slot);
    }
}

void Creature::equipGearSlot(const std::shared_ptr<XMLNode>& row, int slot) {
    const std::string base = GEAR_SLOTS[std::size_t(slot)];
    const int face = rollD6();
    std::optional<std::string> itemName;
    // One roll serves both tests. With a level modifier of 2, a 5 or 6 reaches the "+" item, since
    // 5 + 2 is above 6. If the row has no "+" item, the same face picks the numbered one, and "*"
    // is the last resort before the slot stays empty.
    if (face + getLevelModifier() > 6) {
        itemName = row->getAttribute(base + "+");
    }
    if (!itemName) {
        itemName = row->getAttribute(base + std::to_string(face));
    }
    if (!itemName) {
        itemName = row->getAttribute(base + "*");
    }
    if (!itemName) {
        return;
    }
    std::shared_ptr<Item> item;
    // The primary hands try the static weapons first. A name not found there, and any item for
    // another slot, is made by createItem.
    if (slot == Equipment::PRI_MH || slot == Equipment::PRI_OH) {
        item = Weapon::getStaticWeapon(itemName);
    }
    if (!item) {
        item = Item::createItem(*itemName);
    }
    if (!item) {
        return;
    }
    setEquippedItem(slot, item);
    if (slot == Equipment::PRI_MH || slot == Equipment::SEC_MH) {
        if (auto missiles = missileStackFor(item, -1)) {
            // The off hand is the next slot number after its main hand, which this relies on. The
            // count of -1 gives a full stack.
            setEquippedItem(slot + 1, missiles);
        }
    }
}

// ---- loot

void Creature::carry(const std::shared_ptr<Item>& item) {
    // Null is accepted and ignored, so a failed creation can be passed straight in.
    if (item) {
        itemArray->addItem(item);
    }
}

int Creature::countWithinPack(const std::string& dice) const {
    // Every item takes a cell at least, so more than the pack holds would only be thrown away;
    // a list's dice can ask for very many.
    const int cells = itemArray->getWidth() * itemArray->getHeight();
    return std::min(Dice::roll(dice), cells);
}

void Creature::carryCounted(const std::optional<std::string>& count, const std::string& itemName) {
    if (!count) {
        return;
    }
    // The dice are rolled once, before the loop; a result of zero or less carries nothing.
    for (int n = countWithinPack(*count); n > 0; --n) {
        carry(Item::createItem(itemName));
    }
}

void Creature::initLoot(const std::shared_ptr<XMLNode>& row) {
    if (chanceSucceeds(row, "amulet")) {
        auto amulet = Item::createRandomItem(Item::AMULET);
        auto kind = std::dynamic_pointer_cast<Amulet>(amulet);
        // A cursed amulet goes into the pack instead of being worn. A null amulet fails the same
        // test and is dropped by carry.
        if (kind && (kind->getEffect() & Amulets::CURSE_MASK) == 0) {
            setEquippedItem(Equipment::AMULET, amulet);
        } else {
            carry(amulet);
        }
    }
    for (const auto& [attribute, slot] :
         {std::pair{"ring_1", Equipment::RING_1}, std::pair{"ring_2", Equipment::RING_2}}) {
        if (!chanceSucceeds(row, attribute)) {
            continue;
        }
        auto ring = Item::createRandomItem(Item::RING);
        auto kind = std::dynamic_pointer_cast<Ring>(ring);
        // As with the amulet, but a ring with the FAMILIAR effect is also carried rather than
        // worn.
        if (kind && (kind->getEffect() & (Rings::CURSE_MASK | Rings::FAMILIAR)) == 0) {
            setEquippedItem(slot, ring);
        } else {
            carry(ring);
        }
    }
    if (chanceSucceeds(row, "arrows")) {
        // Replaces the full stack that initGear gave a ranged weapon with 2 to 12 missiles. If the
        // primary hand holds no weapon that shoots them, the off hand keeps what it has.
        if (auto missiles =
                missileStackFor(equipment->getItem(Equipment::PRI_MH), Dice::roll("2D6"))) {
            setEquippedItem(Equipment::PRI_OH, missiles);
        }
    }
    for (const auto& [attribute, kind] :
         {std::pair{"scroll", Item::SCROLL}, std::pair{"potion", Item::POTION},
          std::pair{"wand", Item::WAND}, std::pair{"tome", Item::TOME}}) {
        if (chanceSucceeds(row, attribute)) {
            carry(Item::createRandomItem(kind));
        }
    }
    if (chanceSucceeds(row, "foods")) {
        // Each of the two gets its own roll for its uses, from 2 to 6.
        carry(foodOf("Water Flask", Dice::roll("2D3")));
        carry(foodOf("Food Ration", Dice::roll("2D3")));
    }
    carryCounted(row->getAttribute("rawmeat"), "Meat");
    if (auto coins = row->getAttribute("coins")) {
        const int n = Dice::roll(*coins);
        const int cells = itemArray->getWidth() * itemArray->getHeight();
        // For 130 coins this makes two full piles, and the remainder below adds one of 30. A roll
        // of zero or less makes none, and the cap stops a huge roll from creating more piles than
        // the pack has cells.
        const int piles = std::min(n > 0 ? n / COIN_STACK : 0, cells);
        for (int pile = piles; pile > 0; --pile) {
            auto stack = Item::createItem("Gold Coin", true);
            if (auto coin = std::dynamic_pointer_cast<Coin>(stack)) {
                coin->setItemCount(COIN_STACK);
            }
            carry(stack);
        }
        if (n > 0 && n % COIN_STACK > 0) {
            auto stack = Item::createItem("Gold Coin", true);
            if (auto coin = std::dynamic_pointer_cast<Coin>(stack)) {
                coin->setItemCount(n % COIN_STACK);
            }
            carry(stack);
        }
    }
    carryCounted(row->getAttribute("rocks"), "Rock");
    carryCounted(row->getAttribute("stars"), "Throwing Star");
    carryCounted(row->getAttribute("knives"), "Throwing Knife");
    if (auto souls = row->getAttribute("souls")) {
        for (int n = countWithinPack(*souls); n > 0; --n) {
            // Every gem rolls its own die, and two faces of six make it black, so one in three on
            // average.
            carry(Item::createItem(rollD6() >= 5 ? "Black Soul Gem" : "Soul Gem"));
        }
    }
    if (auto enchants = row->getAttribute("enchants")) {
        const auto chance = rollChance(*enchants, "enchants");
        // The value has two forms: "D20,18" is a chance of one item, while "D3" is a number of
        // items. rollChance gives none both for the second form and for a bad threshold, so the
        // parts are counted here to keep a bad threshold from being rolled as a count.
        const bool twoParts = split(*enchants).size() == 2;
        const int count = twoParts ? (chance.value_or(false) ? 1 : 0) : countWithinPack(*enchants);
        for (int n = 0; n < count; ++n) {
            carry(Item::createEnchantedItem());
        }
    }
    // The covered face and the hostility are set together, and a humanoid with its face covered
    // counts as hostile towards the hero in isHostileTowards as well.
    if (chanceSucceeds(row, "bandit")) {
        setFaceCover(true);
        setHostile(true);
    }
}

void Creature::initMerchandise() {
    auto stock = std::make_shared<ItemArray>(MERCHANT_COLUMNS, MERCHANT_ROWS);
    // Makes four to six attempts, 3 plus a D3; an item that cannot be made is left out and not
    // tried again.
    for (int n = 3 + Dice::roll(std::string("D3")); n > 0; --n) {
        if (auto item = Item::createMerchantItem()) {
            stock->addItem(item);
        }
    }
    // These two are offered besides the random stock, with full uses. They are marked identified
    // and tradable by hand, as foodOf does neither.
    for (const char* food : {"Water Flask", "Food Ration"}) {
        if (auto item = foodOf(food, -1)) {
            item->setIdentified(true);
            item->setProperty(Item::TRADABLE, true);
            stock->addItem(item);
        }
    }
    stock->sortItems();
    setMerchandise(stock);
}

// ---- lookups in the lists

std::shared_ptr<XMLTree> Creature::getCreatureList(const std::optional<std::string>& className) {
    if (!className) {
        return nullptr;
    }
    // The lists are searched in their fixed order, so a name found in two of them belongs to the
    // earlier one.
    for (const auto& list : CreatureList::getLists()) {
        if (findRow(list->getData(), className)) {
            return list->getData();
        }
    }
    return nullptr;
}

std::optional<std::string> Creature::getListValue(int kind, const char* attribute) const {
    // A creature of no list kind never wakes the lists.
    if (kind < 0 || kind >= CREATURE_TYPES) {
        return std::nullopt;
    }
    // Looks up the raw list name and not getName, which may give an alias or the text for an
    // invisible creature and would match no row.
    const auto row = findRow(getCreatureListData(kind), name);
    return row ? row->getAttribute(attribute) : std::nullopt;
}

int Creature::getKillExperience(int kind) const {
    // A negative value means not read yet, so the row is looked up once and the result kept. The
    // kind is not part of what is kept: after the first reading, a different kind gets the same
    // answer.
    const int kept = killExperience.load();
    if (kept >= 0) {
        return kept;
    }
    const auto value = getListValue(kind, "killexp");
    const int points = value ? parseInt(trimmed(*value)).value_or(0) : 0;
    // A negative number in the list is stored as 0, because it would otherwise read as "not read
    // yet" and the row would be searched on every call. A missing or unreadable value is kept as 0
    // too.
    killExperience.store(points < 0 ? 0 : points);
    return killExperience.load();
}

int Creature::getBaseAbilityScore(int) const {
    baseAbilities.store(0);
    return 0;
}

void Creature::rereadRowForLevel() {
    // The hero's abilities do not come from a creature row, so a new level leaves them alone here.
    if (isHero()) {
        return;
    }
    const auto list = getCreatureList();
    if (!list) {
        return;
    }
    // Passing false keeps the present health and energy. Gear, loot and effects are not read
    // again, so a change of level hands out no second set of items.
    initAbilities(list, name, false);
    initKnownSpells(list, name);
    initKnownTalents(list, name);
}

} // namespace quarn
