// The hero's saved element: the creature element with the hero's own attributes and children
// and, while the hero lives inside the dungeon, every level of the dungeon chain.
#include "creatures/Player.h"

#include "creatures/CreatureLock.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/ItemArray.h"
#include "gfx/Sequencer.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// The mask attributes in the order they are written.
constexpr std::pair<const char*, Player::Appearance> MASK_ATTRIBUTES[] = {
    {"amuletmask", Player::Appearance::AMULETS}, {"ringmask", Player::Appearance::RINGS},
    {"wandmask", Player::Appearance::WANDS},     {"scrollmask", Player::Appearance::SCROLLS},
    {"potionmask", Player::Appearance::POTIONS}, {"spellmask", Player::Appearance::SPELLS}};

// The number of pictures each mask must have.
int maskLength(Player::Appearance kind) {
    // Each kind takes its length from its own item table, so a table that grows makes masks saved
    // before it count as damaged in readMasks.
    switch (kind) {
    case Player::Appearance::AMULETS:
        return Amulets::ENTRIES;
    case Player::Appearance::RINGS:
        return Rings::ENTRIES;
    case Player::Appearance::WANDS:
        return Wands::ENTRIES;
    case Player::Appearance::SCROLLS:
        return Scrolls::ENTRIES;
    case Player::Appearance::POTIONS:
        return Potions::ENTRIES;
    case Player::Appearance::SPELLS:
        return Spells::ENTRIES;
    }
    // Reached only by a value outside the six kinds; no non-empty mask text matches a length of 0.
    return 0;
}

// A whole decimal integer of 32 bits, nothing else.
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus sign and no blanks, and it stops at the first
    // character that is no digit. "12a" therefore leaves at short of end and is refused, and
    // "2147483648" is refused as out of range.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// The attribute as an integer when present: a value that is no number reads as the smallest
// integer, named in the log.
std::optional<int> readInt(const XMLNode& element, const char* name) {
    const auto text = element.getAttribute(name);
    if (!text) {
        return std::nullopt;
    }
    const auto value = parseInt(*text);
    if (!value) {
        Debugger::println(
            std::string("Player.fromXMLNode: the ") + name + " is no number: " + *text, 3);
        // Not nullopt, so a caller can tell damage from absence: its value_or default applies to a
        // missing attribute only. A damaged "area" thus fails the range test in placeOnLevels.
        return INT_MIN;
    }
    return value;
}

// Letters and digits only, as every id the game makes: the id names the snapshot file.
bool isIdentifierForm(const std::string& id) {
    if (id.empty()) {
        return false;
    }
    // The unsigned char matters: isalnum is undefined for the negative values a plain char may
    // hold.
    for (unsigned char c : id) {
        if (!std::isalnum(c)) {
            return false;
        }
    }
    return true;
}

void writeInt(XMLNode& node, const std::string& name, int value) {
    node.addAttribute(name, std::to_string(value));
}

} // namespace

// Builds a hero from its saved element while holding the scene lock throughout. The new hero
// replaces the one in Singletons::player before reading starts, not after it.
std::shared_ptr<Player> Player::load(const std::shared_ptr<XMLNode>& element) {
    std::lock_guard scene(Sequencer::sceneLock());
    // The hero has to be owned by a shared_ptr before fromXMLNode runs: placeOnLevels asks
    // weak_from_this for that owner and puts the hero on no level when there is none.
    auto hero = std::make_shared<Player>();
    // Items and creatures built while reading look for the hero they belong to.
    Singletons::player = hero;
    hero->fromXMLNode(element);
    return hero;
}

// ---- writing

std::shared_ptr<XMLTree> Player::toXMLTree() const {
    // Both are declared outside the locked block because the levels are added to the tree after
    // the lock is gone. The shared_ptr keeps the hero's level alive in between.
    std::shared_ptr<XMLTree> tree;
    std::shared_ptr<Area> level;
    {
        CreatureLock guard(lock());
        tree = Creature::toXMLTree();
        auto root = tree->getRoot();
        writeHeroAttributes(*root);
        writeTownItems(*root);
        // A dead hero is saved without its dungeon: level stays null and writeLevels is skipped.
        // writeHeroAttributes leaves out "area" under the same condition, so an index is not saved
        // without the levels it counts.
        if (!causeOfDeath) {
            level = getArea();
        }
    }
    // The levels are written once the hero's lock is let go: each creature on them (the hero
    // too) takes its own lock while it is written.
    if (level) {
        writeLevels(*tree->getRoot(), level);
    }
    return tree;
}

// Runs under the hero's lock, taken by toXMLTree. An unset title, next area or cause of death is
// written as no attribute at all, which readHeroAttributes takes as unset.
void Player::writeHeroAttributes(XMLNode& root) const {
    if (title) {
        root.addAttribute("title", title);
    }
    if (nextArea) {
        root.addAttribute("nextarea", nextArea);
    }
    for (int slot = 0; slot < HOTKEYS; ++slot) {
        // Unbound slots are left out. A binding of spell 3 in slot 2 is saved as hotkey2="3,0",
        // the form readHotkeys splits at its comma.
        if (const auto& binding = hotkeys[static_cast<std::size_t>(slot)]) {
            root.addAttribute("hotkey" + std::to_string(slot), std::to_string(binding->spell) +
                                                                   "," +
                                                                   std::to_string(binding->talent));
        }
    }
    if (causeOfDeath) {
        root.addAttribute("c.o.d.", causeOfDeath);
    }
    // No shirt is saved as 0, like a shirt without enchantment; reading passes the number to
    // createShirt in either case.
    writeInt(root, "shirt", shirt ? shirt->getEnchant() : 0);
    for (const auto& [attribute, kind] : MASK_ATTRIBUTES) {
        root.addAttribute(attribute, getKnowledgeMaskString(getKnowledgeMask(kind)));
    }
    writeInt(root, "knownamulets", amuletKinds.getKnown());
    writeInt(root, "knownrings", ringKinds.getKnown());
    writeInt(root, "knownwands", wandKinds.getKnown());
    writeInt(root, "knowntomes", tomeKinds.getKnown());
    writeInt(root, "knownscrolls", scrollKinds.getKnown());
    writeInt(root, "knownpotions", potionKinds.getKnown());
    writeInt(root, "knownenchants", enchantKinds.getKnown());
    root.addAttribute("statistics", statistics.toString());
    writeInt(root, "challenges", challenges);
    writeInt(root, "encounters", encounters);
    writeInt(root, "feasts", feasts);
    const auto level = getArea();
    if (level && !causeOfDeath) {
        // Read back as a position counted from 0 among the area children, so it has to agree with
        // the order in which writeLevels walks the chain.
        writeInt(root, "area", level->getAreaIndex());
    }
}

// Writes one child for each stock, in array order. The children carry no index: readHeroAttributes
// gives the first one to entry 0, the next to entry 1 and so on.
void Player::writeTownItems(XMLNode& root) const {
    for (const auto& grid : townItems) {
        const ItemArray empty(TOWN_WIDTH, TOWN_HEIGHT);
        // A missing grid is written as an empty one. Leaving it out would move the stocks after it
        // one entry forward on reading.
        auto stock = XMLNode::copy((grid ? grid->toXMLTree() : empty.toXMLTree())->getRoot());
        stock->setName("townitems");
        root.addChild(stock);
    }
}

void Player::writeLevels(XMLNode& root, const std::shared_ptr<Area>& level) {
    // Starts at the head of the chain, not at the hero's level, so that levels before the hero's
    // are saved too and positions count from the first.
    auto chain = level->getFirstArea();
    const int count = level->countAreas();
    // The walk ends at the count taken beforehand or at the end of the chain, whichever comes
    // first.
    for (int i = 0; i < count && chain; ++i, chain = chain->getNextArea()) {
        root.addChild(XMLNode::copy(chain->toXMLTree()->getRoot()));
    }
}

// ---- reading

void Player::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    // Without an element the hero keeps the values it was constructed with and gets a shirt of
    // enchantment 0.
    if (!node) {
        createShirt(0);
        return;
    }
    const XMLNode& element = *node;
    // Has to come before placeOnLevels, which needs both the index and the cause of death: a
    // living hero with a bad index is put on the first level, a dead one is not.
    const int index = readHeroAttributes(element);
    // The levels are read and the hero put on its own without the hero's lock: each creature
    // read or pointed at its level takes its own lock, one at a time.
    std::vector<std::shared_ptr<Area>> levels;
    for (const auto& child : element.children()) {
        if (child->getName() == "area") {
            levels.push_back(std::make_shared<Area>(child));
        }
    }
    placeOnLevels(levels, index);
    Creature::fromXMLNode(node);
    CreatureLock guard(lock());
    // Set after Creature::fromXMLNode so that this cell has the last word on where the hero
    // stands. It is present only when the saved index fitted no level and the first level has a
    // way up.
    if (fallbackCell) {
        setLocation(fallbackCell->x, fallbackCell->y);
    }
    fallbackCell.reset();
    const auto enchant = readInt(element, "shirt");
    // A missing attribute gives 0, so a hero read from an element gets its shirt through
    // createShirt whatever the save holds.
    createShirt(enchant.value_or(0));
}

// Reads what belongs to the hero alone, under one hold of its lock, and returns the saved level
// index for placeOnLevels. Title, id and next area are cleared first, so a hero that is read again
// keeps no old value where the element has none.
int Player::readHeroAttributes(const XMLNode& element) {
    CreatureLock guard(lock());
    title = element.getAttribute("title");
    // The word "null" stands for no title, so a hero cannot keep it as a real one.
    if (title == "null") {
        title.reset();
    }
    playerid.reset();
    if (const auto id = element.getAttribute("id")) {
        if (isIdentifierForm(*id)) {
            playerid = id;
        } else {
            Debugger::println("Player.fromXMLNode: the hero's id is not of letters and digits "
                              "and names no file: " +
                                  *id,
                              3);
        }
    }
    nextArea.reset();
    // "null" means no next area and passes without a log line; other text that is no user map name
    // is logged and dropped.
    if (const auto next = element.getAttribute("nextarea"); next && *next != "null") {
        if (isUserMapName(*next)) {
            nextArea = next;
        } else {
            Debugger::println("Player.fromXMLNode: the next area is no user map name: " + *next, 3);
        }
    }
    readHotkeys(element);
    readMasks(element);
    // A missing index becomes -1, which placeOnLevels treats like any other index outside the
    // levels.
    const int index = readInt(element, "area").value_or(-1);
    if (const auto cause = element.getAttribute("c.o.d.")) {
        setCauseOfDeath(cause);
    }
    readKnownLists(element);
    readCounters(element);

    std::size_t stocks = 0;
    for (auto& grid : townItems) {
        grid.reset();
    }
    for (const auto& child : element.children()) {
        // Stocks are matched by position alone, and children beyond the size of the array are
        // ignored.
        if (child->getName() == "townitems" && stocks < townItems.size()) {
            townItems[stocks++] = std::make_shared<ItemArray>(child);
        }
    }
    // Fills the entries the save did not cover, so that none is null afterwards. With two saved
    // stocks, entries 0 and 1 come from the save and the rest start empty.
    for (auto& grid : townItems) {
        if (!grid) {
            grid = std::make_shared<ItemArray>(TOWN_WIDTH, TOWN_HEIGHT);
        }
    }
    return index;
}

void Player::readHotkeys(const XMLNode& element) {
    for (int slot = 0; slot < HOTKEYS; ++slot) {
        auto& binding = hotkeys[static_cast<std::size_t>(slot)];
        // Cleared before the text is looked at, so a missing or damaged attribute leaves the slot
        // unbound instead of keeping an older binding.
        binding.reset();
        const auto text = element.getAttribute("hotkey" + std::to_string(slot));
        if (!text) {
            continue;
        }
        const auto comma = text->find(',');
        // Exactly one comma is accepted: "5,0" goes on to the number check, while "5" and "5,0,1"
        // are logged and skipped.
        if (comma == std::string::npos || text->find(',', comma + 1) != std::string::npos) {
            Debugger::println("Player.fromXMLNode: hotkey " + std::to_string(slot) +
                                  " is not two numbers: " + *text,
                              2);
            continue;
        }
        const auto spell = parseInt(text->substr(0, comma));
        const auto talent = parseInt(text->substr(comma + 1));
        // Both halves must be whole numbers. "5," fails here because its second half is empty.
        if (!spell || !talent) {
            Debugger::println("Player.fromXMLNode: hotkey " + std::to_string(slot) +
                                  " is not two numbers: " + *text,
                              2);
            continue;
        }
        binding = Hotkey(*spell, *talent);
    }
}

void Player::readMasks(const XMLNode& element) {
    for (const auto& [attribute, kind] : MASK_ATTRIBUTES) {
        const auto text = element.getAttribute(attribute);
        // Unlike the known lists, a missing mask leaves the hero's present one in place.
        if (!text) {
            continue;
        }
        const bool digits = text->find_first_not_of(MASK_DIGITS) == std::string::npos;
        // Damage is only reported; the text still goes to createKnowledgeMask below.
        if (!digits || static_cast<int>(text->size()) != maskLength(kind)) {
            Debugger::println(std::string("Player.fromXMLNode: the ") + attribute +
                                  " is damaged and used as it is: " + *text,
                              3);
        }
        setKnowledgeMask(kind, createKnowledgeMask(*text));
    }
}

void Player::readKnownLists(const XMLNode& element) {
    const std::pair<const char*, Knowledge*> lists[] = {
        {"knownamulets", &amuletKinds},  {"knownrings", &ringKinds},
        {"knownwands", &wandKinds},      {"knowntomes", &tomeKinds},
        {"knownscrolls", &scrollKinds},  {"knownpotions", &potionKinds},
        {"knownenchants", &enchantKinds}};
    for (const auto& [attribute, table] : lists) {
        // A missing attribute sets 0, so nothing the hero knew before the reading is kept.
        table->setKnown(readInt(element, attribute).value_or(0));
    }
}

void Player::readCounters(const XMLNode& element) {
    const auto text = element.getAttribute("statistics");
    // Parsed into a separate object first, because Statistics cannot be assigned; the loop below
    // copies it counter by counter. A missing attribute gives eight zeros, which overwrite the
    // hero's counters as well.
    const Statistics counters(text);
    if (text && counters.toString() != *text) {
        Debugger::println(
            "Player.fromXMLNode: the statistics are not up to eight numbers: " + *text, 3);
    }
    for (int id = 0; id < Statistics::STATISTICS; ++id) {
        statistics.set(id, counters.get(id));
    }
    // From here on a missing attribute keeps the hero's present value.
    if (const auto bits = readInt(element, "challenges")) {
        challenges = *bits;
    }
    if (const auto bits = readInt(element, "encounters")) {
        encounters = *bits;
    }
    if (const auto count = readInt(element, "feasts")) {
        // Held to 0..5: a saved 9 becomes 5, and text that is no number, read as the smallest
        // integer, becomes 0.
        feasts = std::clamp(*count, 0, 5);
    }
}

// Links the levels into a chain, puts the hero on one of them and keeps the first for
// takeLoadedDungeon. The caller must not hold the hero's lock.
void Player::placeOnLevels(std::vector<std::shared_ptr<Area>>& levels, int index) {
    if (levels.empty()) {
        return;
    }
    // Joins neighbours in both directions in saved order: three levels give the pairs 0-1 and 1-2.
    // Writing i + 1 < size avoids the wrap that size - 1 would have at zero.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        levels[i]->setNextArea(levels[i + 1]);
        levels[i + 1]->setPrevArea(levels[i]);
    }
    const int count = static_cast<int>(levels.size());
    const auto self = weak_from_this().lock();
    if (!self) {
        return;
    }
    // Adding the hero to its level points it and every creature there at the level, each under
    // its own lock (`setArea`), so the hero's lock is not held around it.
    std::optional<Location> fallback;
    if (index >= 0 && index < count) {
        levels[static_cast<std::size_t>(index)]->addCreature(self, getX(), getY());
    } else if (!getCauseOfDeath()) {
        // A damaged index must not cost the living hero its whole dungeon.
        Debugger::println("Player.fromXMLNode: the hero's level " + std::to_string(index) +
                              " is not one of the " + std::to_string(count) +
                              " levels read; the hero stands at the way up of the first",
                          3);
        // Without a way up the hero's own coordinates are used and fallback stays empty, so
        // fromXMLNode does not move it afterwards.
        const auto up = levels.front()->getEntranceUp();
        levels.front()->addCreature(self, up ? up->x : getX(), up ? up->y : getY());
        fallback = up;
    } else {
        // A dead hero with an index that fits no level is put nowhere, and loadedDungeon is left
        // as it was.
        return;
    }
    CreatureLock guard(lock());
    fallbackCell = fallback;
    // The vector of levels goes away when fromXMLNode returns; this pointer still owns the first
    // level until takeLoadedDungeon hands it on.
    loadedDungeon = levels.front();
}

// Hands the first level over once: the hero gives up its own pointer, and a second call returns
// null until another dungeon is read.
std::shared_ptr<Area> Player::takeLoadedDungeon() {
    CreatureLock guard(lock());
    return std::exchange(loadedDungeon, nullptr);
}

} // namespace quarn
