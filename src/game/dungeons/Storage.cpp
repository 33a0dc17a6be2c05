/*
 * Models a container whose subtype decides its name, picture, lock, trap and likely contents.
 * Construction sets the kind first and then draws the items, since the item rules are looked up by
 * kind; loading restores both from the saved element instead. After that the locked, triggerable,
 * triggered, trapped and broken flags drive everything: a failed first use finds the lock, a
 * successful pick disarms the trap, and breaking makes the cell passable. The difficulties,
 * messages and visible item count are worked out from those flags on demand.
 */
#include "dungeons/Storage.h"

#include "defines/SoundDefines.h"
#include "dungeons/FeatureContext.h"
#include "equipment/Item.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// Indexed by subtype, so the order must match the kind constants in the header, as must that of
// ITEM_RULES.
constexpr std::array<const char*, Storage::STORAGE_TYPES> NAMES = {
    "barrel", "cask", "crate", "chest", "bookcase", "cupboard", "table"};
// Pictures of kind 0; each further kind lies two higher, so full and broken alternate. A table (6)
// has 188 and 189, or 268 and 269 for stocked and empty.
constexpr int FULL_IMAGE = 176;
constexpr int BROKEN_IMAGE = 177;
constexpr int STOCKED_IMAGE = 256;
constexpr int EMPTY_IMAGE = 257;
// The most a D3 of items can give.
constexpr std::size_t FULL = 3;

constexpr double CHEST_LOCK = 0.9;
// Applies to chests already locked, so about 0.9 * 0.33 = 0.297 of them are trapped; for cupboards
// it is 0.5 * 0.1 = 0.05.
constexpr double CHEST_TRAP = 0.33;
constexpr double CUPBOARD_LOCK = 0.5;
constexpr double CUPBOARD_TRAP = 0.1;

// The item of a kind's own list when the draw falls below the first or second limit, else any.
struct ItemRule {
    double first;
    int firstKind;
    // A running limit, not a chance of its own: a chest's 0.15 after 0.1 leaves 0.05 for amulets.
    // Where it equals the first limit, the second kind is never reached.
    double second;
    int secondKind;
};

constexpr std::array<ItemRule, Storage::STORAGE_TYPES> ITEM_RULES = {{
    {0.1, Item::FOOD, 0.1, Item::FOOD},     // barrel
    {0.1, Item::FOOD, 0.1, Item::FOOD},     // cask
    {0.0, Item::FOOD, 0.0, Item::FOOD},     // crate: always any item
    {0.1, Item::RING, 0.15, Item::AMULET},  // chest
    {0.1, Item::SCROLL, 0.15, Item::TOME},  // bookcase
    {0.1, Item::TOOL, 0.1, Item::TOOL},     // cupboard
    {0.1, Item::POTION, 0.1, Item::POTION}, // table
}};

} // namespace

Storage::Storage() : Storage(static_cast<int>(Random::uniform() * STORAGE_TYPES)) {}

Storage::Storage(int kind) : Tile("storage") {
    setImpassable(true);
    // Must come before the filling, which reads the kind to choose its item rule.
    setSubType(kind);
    fillWithRandomItems();
}

Storage::Storage(const std::shared_ptr<XMLNode>& node) : Tile("storage") {
    fromXMLNode(node);
}

Storage::Storage(const Storage& other)
    : Tile(other), Usable(other), Browsable(other), Breakable(other), Crushable(other) {
    // The base copies already hold the subtype here, so the draw follows the right rule. The item
    // list itself is not copied, so the copy does not share items with its source.
    fillWithRandomItems();
}

std::shared_ptr<Tile> Storage::duplicate() const {
    return std::make_shared<Storage>(*this);
}

void Storage::setSubType(int kind) {
    Tile::setSubType(kind);
    setLockable(false);
    setLocked(false);
    setTrapable(false);
    setTrapped(false);
    // Lock, trap and dart are wiped before the new roll, so a chest turned into a crate keeps none
    // of them.
    damage.reset();
    // The stored kind, so that name, lock and subtype always agree.
    if (!isKnownKind()) {
        return;
    }
    setName(NAMES[static_cast<std::size_t>(getSubType())]);
    if (getSubType() == CHEST) {
        rollLockAndTrap(CHEST_LOCK, CHEST_TRAP, "D6");
    } else if (getSubType() == CUPBOARD) {
        rollLockAndTrap(CUPBOARD_LOCK, CUPBOARD_TRAP, "D3");
    }
}

// A trap comes only with a lock: a first draw at or above lockChance ends here without a second
// draw. For a chest, 0.95 leaves it open, while 0.5 and then 0.2 give a locked one with a dart.
void Storage::rollLockAndTrap(double lockChance, double trapChance, const char* dart) {
    if (Random::uniform() >= lockChance) {
        return;
    }
    setLockable(true);
    setLocked(true);
    if (Random::uniform() < trapChance) {
        setTrapable(true);
        setTrapped(true);
        damage = std::make_shared<Damage>(dart, Damage::POISON);
    }
}

void Storage::fillWithRandomItems() {
    items.clear();
    const int count = Dice::roll("D3");
    for (int i = 0; i < count; ++i) {
        // A null item is dropped without a redraw, so the container may hold fewer than the count
        // rolled.
        if (auto item = createStoredItem()) {
            items.push_back(std::move(item));
        }
    }
}

std::shared_ptr<Item> Storage::createStoredItem() const {
    // One draw is tested against both limits in turn. For a chest, 0.05 gives a ring, 0.12 an
    // amulet and 0.4 any item. It is taken before the kind is checked, so an unknown kind uses it
    // up too.
    const double d = Random::uniform();
    if (!isKnownKind()) {
        return nullptr;
    }
    const ItemRule& rule = ITEM_RULES[static_cast<std::size_t>(getSubType())];
    if (d < rule.first) {
        return Item::createRandomItem(rule.firstKind);
    }
    if (d < rule.second) {
        return Item::createRandomItem(rule.secondKind);
    }
    return Item::createRandomItem();
}

void Storage::setBroken(bool broken) {
    Tile::setBroken(broken);
    setImpassable(!broken);
}

std::shared_ptr<XMLTree> Storage::toXMLTree() const {
    auto tree = toTileXMLTree();
    for (const auto& item : items) {
        if (const auto itemTree = item ? item->toXMLTree() : nullptr) {
            tree->getRoot()->addChild(itemTree->getRoot());
        }
    }
    if (damage) {
        tree->getRoot()->addChild(damage->toXMLTree()->getRoot());
    }
    return tree;
}

void Storage::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        // A missing element leaves the container as it was, items and dart included.
        return;
    }
    Tile::fromXMLNode(node);
    // Cleared so that loading replaces the contents instead of adding to them.
    items.clear();
    damage.reset();
    for (const auto& child : node->children()) {
        if (child->getName() == "damage") {
            damage = std::make_shared<Damage>(child);
        } else if (auto item = Item::createSubClass(child)) {
            items.push_back(std::move(item));
        }
    }
}

std::optional<std::string> Storage::named(const std::string& before,
                                          const std::string& after) const {
    if (!getName()) {
        return std::nullopt;
    }
    return before + *getName() + after;
}

int Storage::getImageIndex() const {
    if (!isKnownKind()) {
        return 0;
    }
    const int offset = 2 * getSubType();
    // Broken is tested first, so it wins over lock and contents.
    if (isBroken()) {
        return BROKEN_IMAGE + offset;
    }
    // For kinds with a lock the full picture means locked, whatever is inside: a locked chest
    // shows 176 + 6 = 182, and an unlocked one with three items 262. The other kinds show it at
    // exactly three items.
    if (hasLock() ? isLocked() : items.size() == FULL) {
        return FULL_IMAGE + offset;
    }
    return (items.empty() ? EMPTY_IMAGE : STOCKED_IMAGE) + offset;
}

std::optional<std::string> Storage::onEntry() {
    if (isBroken() && !FeatureContext::heroIsBlinded()) {
        return named("You see a broken ", " here.");
    }
    return std::nullopt;
}

std::optional<std::string> Storage::onLook() {
    if (isBroken()) {
        return named("You see a broken ", ".");
    }
    return named((items.empty() ? "You see an empty " : "You see a "), ".");
}

int Storage::getItemCount() {
    // A broken container shows its items even if its locked flag is still set.
    return isBroken() || !isLocked() ? static_cast<int>(items.size()) : 0;
}

bool Storage::removeItem(const std::shared_ptr<Item>& item) {
    // Matches the very same item object, not an equal one; the rest keep their order.
    const auto found = std::find(items.begin(), items.end(), item);
    if (!item || found == items.end()) {
        return false;
    }
    items.erase(found);
    return true;
}

int Storage::lockDifficulty() const {
    return getSubType() == CHEST ? Dice::VERY_HARD : Dice::HARD;
}

int Storage::getUseDifficulty(const std::shared_ptr<Creature>&) {
    if (isBroken()) {
        return Dice::IMPOSSIBLE;
    }
    if (!isLocked()) {
        return Dice::AUTOMATIC;
    }
    // A lock has to be found before it can be picked: the first try is impossible, and the failure
    // it leads to sets triggerable in onUseFailure, so later tries face the real difficulty.
    return isTriggerable() ? lockDifficulty() : Dice::IMPOSSIBLE;
}

std::shared_ptr<Damage> Storage::dartWhileTrapped() const {
    // Picking the lock clears the trapped flag but keeps the damage object, so this test is what
    // disarms the dart.
    return isTrapped() ? damage : nullptr;
}

std::shared_ptr<Damage> Storage::getUseDamage() {
    return dartWhileTrapped();
}

std::optional<std::string> Storage::onUseSuccess() {
    // True once, for the pick itself. Triggered is set below, so later successes give the browsing
    // line.
    if (isTriggerable() && !isTriggered()) {
        SoundDefines::playPickLockSound(true);
        setTriggered(true);
        setTrapped(false);
        return "You successfully pick the lock.";
    }
    return named("You browse through the contents of the ", ".");
}

std::optional<std::string> Storage::onUseFailure() {
    if (isBroken()) {
        return named("You can't seem to figure out a way to use the broken ", ".");
    }
    // The first failure on a lock merely discovers it; once triggerable is set, further failures
    // count as failed picks.
    if (isLocked() && !isTriggerable()) {
        setTriggerable(true);
        SoundDefines::playTryOpenSound();
        return named("You try to open the ", " but it seems to be locked.");
    }
    SoundDefines::playPickLockSound(false);
    return named("You fail to pick the lock on the ", ".");
}

std::optional<std::string> Storage::onUseCriticalFailure() {
    SoundDefines::playPickLockSound(false);
    // The flag is read but not cleared, so this method leaves the trap armed.
    return named("You fail to pick the lock on the ",
                 (isTrapped() ? " and its trap is sprung." : " and its tumblers reset."));
}

std::optional<std::string> Storage::onUseCauseOfDeath() {
    return named(FeatureContext::heroPronoun() +
                     " died of poison damage resulting from trying to pick a trapped ",
                 ".");
}

int Storage::getBreakDifficulty() {
    if (isBroken()) {
        return Dice::IMPOSSIBLE;
    }
    // Unlike picking, kicking does not need the lock to have been found first.
    return isLocked() ? lockDifficulty() : Dice::EASY;
}

std::shared_ptr<Damage> Storage::getBreakDamage() {
    return dartWhileTrapped();
}

std::optional<std::string> Storage::onBreakSuccess() {
    // Affects the sound and the wording alone; the other kinds crack open.
    const bool tumbles = getSubType() == BOOKCASE || getSubType() == TABLE;
    SoundDefines::playBreakSound(tumbles);
    return named("You kick the ",
                 (tumbles ? " and it tumbles to the ground." : " and it cracks wide open."));
}

std::optional<std::string> Storage::onBreakFailure() {
    return named("You kick the ", " but it doesn't seem to budge.");
}

std::optional<std::string> Storage::onBreakCriticalFailure() {
    if (isTrapped()) {
        return named("You kick the ", " but its trap is sprung and a poison dart hits you.");
    }
    // Without a trap a critical failure reads like a plain one.
    return onBreakFailure();
}

std::optional<std::string> Storage::onBreakCauseOfDeath() {
    return named(FeatureContext::heroPronoun() +
                     " died of poison damage resulting from trying to break a trapped ",
                 ".");
}

std::optional<std::string> Storage::onCrush(bool hit) {
    const auto what = getPrefixedName(false);
    // A broken container gives no line, nor does one without a name. The items are not touched
    // here.
    if (isBroken() || !what) {
        return std::nullopt;
    }
    return (hit ? "The boulder lands on " : "A boulder falls down on ") + *what +
           " and destroys everything inside.";
}

} // namespace quarn
