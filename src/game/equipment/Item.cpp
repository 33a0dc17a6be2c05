/*
 * Holds what the item kinds share: naming, pictures, properties and XML form, together with the
 * factories that make new items. Each kind has a list whose rows are XML elements; a factory picks
 * a row by name or by weighted draw, createSubClass builds the matching kind from it, and
 * setRandomQuality then varies the result. Merchant and enchanted items are drawn the same way and
 * adjusted afterwards. Reading and writing pass through a common part here and a virtual part in
 * the kind. Fields are guarded by a lock for each item, and the lists are shared and built once.
 */
#include "equipment/Item.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/ItemList.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Stackable.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "platform/Image.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/Identifier.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

namespace quarn {

// The order is a contract: createSubClass uses the index of a matching element name to pick from
// KIND_MAKERS, and LIST_BUILDERS follows the same order. A new kind must take the same place in
// all three.
const std::array<const char*, Item::ITEM_TYPES> Item::SUB_CLASSES = {
    "armour", "weapon", "shield", "arrow", "amulet", "ring", "scroll",
    "potion", "wand",   "tome",   "tool",  "food",   "coin"};

namespace {

// Files may spell an absent value as the text "null"; here that becomes a real absence.
std::optional<std::string> nullable(const std::optional<std::string>& text) {
    if (!text || *text == "null") {
        return std::nullopt;
    }
    return text;
}

} // namespace

Item::Item(std::string type) : type_(std::move(type)) {}

// A copy is a new item, so it gets its own unique ID. Loaded pictures are not taken along; the
// copied paths load them again on demand. The temporary location is left out too.
Item::Item(const Item& other)
    : Extensible(other), id_(Identifier::createUniqueID()), name_(other.name_), desc_(other.desc_),
      type_(other.type_), owner_(other.owner_), x_(other.x_), y_(other.y_), width_(other.width_),
      height_(other.height_), baseCost_(other.baseCost_), properties_(other.properties_),
      probability_(other.probability_), smallImagePath_(other.smallImagePath_),
      largeImagePath_(other.largeImagePath_) {}

Item::~Item() = default;

// Accepts relative paths without a ".." part; an empty path passes.
bool Item::isSafeImagePath(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    if (path[0] == '/' || path[0] == '\\') {
        return false;
    }
    // Catches a drive prefix such as "C:". The cast is needed because isalpha is undefined for
    // negative char values.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Compares whole parts between separators: "a/../b.png" is refused, while "a..b.png"
        // passes. After the last part, start becomes size + 1 and ends the loop.
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The match is exact, so "Food" is no kind while "food" is.
bool Item::isSubClass(const std::optional<std::string>& text) {
    if (!text) {
        return false;
    }
    for (const char* name : SUB_CLASSES) {
        if (*text == name) {
            return true;
        }
    }
    return false;
}

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        // Without the cast, a character outside ASCII could reach tolower as a negative value,
        // which is undefined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Knows capitals only, so it must see the name before it is put in lower case.
bool startsWithCapitalVowel(const std::string& text) {
    return std::string_view("AEIOU").find(text[0]) != std::string_view::npos;
}

} // namespace

// A stack of several pieces gets no article. A unique item keeps its capitals after "the".
// Anything else gets "a" or "an" and lower case: "Amulet" becomes "an amulet" and "Fried Egg"
// becomes "a fried egg". A missing or empty name comes back unchanged.
std::optional<std::string> Item::getPrefixedName(bool capital) const {
    auto name = getName();
    if (!name || name->empty()) {
        return name;
    }
    const auto* stack = dynamic_cast<const Stackable*>(this);
    if (isStackable() && stack && stack->getItemCount() > 1) {
        return lowerCase(*name);
    }
    if (isUnique()) {
        return (capital ? "The " : "the ") + *name;
    }
    std::string article = capital ? "A" : "a";
    if (startsWithCapitalVowel(*name)) {
        article += "n";
    }
    return article + " " + lowerCase(*name);
}

// Unlike getPrefixedName, this treats stacks and unique items like any other, so a unique item's
// capitals are lowered too.
std::optional<std::string> Item::getTheName(bool capital) const {
    auto name = getName();
    if (!name || name->empty()) {
        return name;
    }
    return (capital ? "The " : "the ") + lowerCase(*name);
}

// Keeps the first character and lowers the rest, so "Water Flask" becomes "Water flask".
std::optional<std::string> Item::getUpperCaseName() const {
    auto name = getName();
    if (!name || name->size() <= 1) {
        return name;
    }
    return name->substr(0, 1) + lowerCase(name->substr(1));
}

std::optional<std::string> Item::getLowerCaseName() const {
    auto name = getName();
    if (!name) {
        return name;
    }
    return lowerCase(*name);
}

std::optional<std::string> Item::onEntry() const {
    // The stored name decides whether there is a line at all, but the text goes through the
    // virtual getName, so prefixes added by a kind appear in it.
    if (!name_) {
        return std::nullopt;
    }
    return "You see " + getPrefixedName(false).value_or("") + " here.";
}

std::optional<std::string> Item::onLook() const {
    if (!name_) {
        return std::nullopt;
    }
    return "You see " + getPrefixedName(false).value_or("") + ".";
}

Location Item::getLocation() const {
    return {x_, y_};
}

std::shared_ptr<Image> Item::getLargeImage() const {
    return picture(largeImagePath_, largeImage_);
}

std::shared_ptr<Image> Item::getSmallImage() const {
    return picture(smallImagePath_, smallImage_);
}

// Loads on first demand. held refers to the item's own picture field, so filling it serves later
// calls as well. The lock keeps two threads from loading the same picture at once.
std::shared_ptr<Image> Item::picture(const std::optional<std::string>& path,
                                     std::shared_ptr<Image>& held) const {
    std::lock_guard guard(lock_);
    if (held || !path) {
        return held;
    }
    // The path setters store whatever they are given, so the check is made here as well as on
    // reading an element.
    if (!isSafeImagePath(*path)) {
        Debugger::println("Item.getImage: refused the picture path \"" + *path + "\" of \"" +
                              name_.value_or("null") + "\"",
                          Debugger::ERROR);
        return nullptr;
    }
    // A failed load keeps nothing, so the next call reads the file again.
    held = ImageDefines::loadImage(*path);
    return held;
}

// An absent or "null" ID never leaves the item without one: a new one is made. createSubClass
// passes nullopt for just this purpose.
void Item::setID(const std::optional<std::string>& id) {
    std::lock_guard guard(lock_);
    id_ = nullable(id) ? id : std::optional<std::string>(Identifier::createUniqueID());
}

void Item::setName(const std::optional<std::string>& name) {
    std::lock_guard guard(lock_);
    name_ = nullable(name);
}

void Item::setDesc(const std::optional<std::string>& desc) {
    std::lock_guard guard(lock_);
    desc_ = nullable(desc);
}

void Item::setOwner(const std::optional<std::string>& owner) {
    std::lock_guard guard(lock_);
    owner_ = nullable(owner);
}

// One negative coordinate rejects the pair, so x and y never change apart.
void Item::setLocation(int x, int y) {
    if (x < 0 || y < 0) {
        return;
    }
    std::lock_guard guard(lock_);
    x_ = x;
    y_ = y;
}

void Item::setTempLocation(int x, int y) {
    if (x < 0 || y < 0) {
        return;
    }
    std::lock_guard guard(lock_);
    tx_ = x;
    ty_ = y;
}

void Item::setSize(int width, int height) {
    std::lock_guard guard(lock_);
    width_ = width;
    height_ = height;
}

void Item::setWidth(int width) {
    std::lock_guard guard(lock_);
    width_ = width;
}

void Item::setHeight(int height) {
    std::lock_guard guard(lock_);
    height_ = height;
}

void Item::setBaseCost(int baseCost) {
    std::lock_guard guard(lock_);
    baseCost_ = baseCost;
}

void Item::setProperties(int properties) {
    std::lock_guard guard(lock_);
    properties_ = properties;
}

void Item::setProbability(int probability) {
    std::lock_guard guard(lock_);
    probability_ = probability;
}

// Drops the loaded picture along with the old path; otherwise picture would go on returning the
// old one.
void Item::setLargeImagePath(const std::optional<std::string>& path) {
    std::lock_guard guard(lock_);
    largeImagePath_ = path;
    largeImage_.reset();
}

void Item::setSmallImagePath(const std::optional<std::string>& path) {
    std::lock_guard guard(lock_);
    smallImagePath_ = path;
    smallImage_.reset();
}

// Takes exactly one positive bit. Clearing the lowest set bit with mask - 1 must leave nothing: 8
// & 7 is 0 and passes, 12 & 11 is 8 and is ignored, as are zero and negative masks.
void Item::setProperty(int mask, bool on) {
    if (mask <= 0 || (mask & (mask - 1)) != 0) {
        return;
    }
    std::lock_guard guard(lock_);
    properties_ = on ? (properties_ | mask) : (properties_ & ~mask);
}

// Leaves a blessing as it is, and setBlessed likewise leaves a curse, so a caller that swaps one
// for the other must clear the first itself.
void Item::setCursed(bool on) {
    setProperty(CURSED, on);
}

void Item::setBlessed(bool on) {
    setProperty(BLESSED, on);
}

// A missing attribute keeps the field's present value, which is how constructor defaults survive
// an incomplete element.
void Item::readInt(const XMLNode& node, const char* name, int& field) {
    if (node.getAttribute(name)) {
        field = node.getIntAttribute(name);
    }
}

void Item::writeInt(XMLNode& node, const char* name, int value) {
    node.addAttribute(name, std::to_string(value));
}

void Item::writeDamage(XMLNode& node, const std::shared_ptr<Damage>& damage) {
    if (damage) {
        // The element receives a copy of the damage's root, not the root of the other tree itself.
        node.addChild(XMLNode::copy(damage->toXMLTree()->getRoot()));
    }
}

// With several damage children the last one wins; with none, the present damage stays.
void Item::readDamage(const XMLNode& node, std::shared_ptr<Damage>& damage) {
    for (const auto& child : node.children()) {
        if (child->getName() == "damage") {
            damage = std::make_shared<Damage>(child);
        }
    }
}

// Brings a count from a file into 0 to stackSize and logs the change: 500 in a stack of 20 becomes
// 20. stackSize must not be negative, since std::clamp needs its lower bound to be no greater than
// the upper. Without the attribute the field stays as it was.
void Item::readCount(const XMLNode& node, int stackSize, int& field) {
    if (!node.getAttribute("itemcount")) {
        return;
    }
    const int read = node.getIntAttribute("itemcount");
    const int kept = std::clamp(read, 0, stackSize);
    if (kept != read) {
        Debugger::println("Item.fromXMLNode: the " + node.getName() + " \"" +
                              node.getAttribute("name").value_or("null") + "\" holds " +
                              std::to_string(read) + " pieces, kept at " + std::to_string(kept),
                          Debugger::ERROR);
    }
    field = kept;
}

// Only a count of 1 keeps the bare name: 12 gives "12 Arrows" and 0 gives "0 Arrows".
std::optional<std::string> Item::pluralName(const std::optional<std::string>& name, int count) {
    if (!name || count == 1) {
        return name;
    }
    return std::to_string(count) + " " + *name + "s";
}

std::string Item::damageRow(const std::string& label, const std::shared_ptr<Damage>& damage) {
    return label + (damage ? damage->getExpression().value_or("null") : std::string("null"));
}

// Makes a separate Damage object, so two items do not share one through the pointer.
std::shared_ptr<Damage> Item::copyDamage(const std::shared_ptr<Damage>& damage) {
    return damage ? std::make_shared<Damage>(*damage) : nullptr;
}

// Builds the name from the inside out: enchants first, then one leading word. Exactly two enchants
// use a prefix and a suffix, any other number the suffix alone. Blessed and cursed return early,
// so such an item is not also called worn.
std::string Item::protectiveName(const Item& item, std::string name, bool identified, int enchant) {
    if (identified) {
        if (enchant > 0) {
            const auto suffix = Enchants::getArmourSuffix(enchant).value_or("");
            if (Enchants::getEnchantCount(enchant) == 2) {
                name = Enchants::getItemPrefix(enchant).value_or("") + name + suffix;
            } else {
                name += suffix;
            }
        }
        if (item.isBlessed()) {
            return "Blessed " + name;
        }
        if (item.isCursed()) {
            return "Cursed " + name;
        }
    } else if (item.isInspected() && item.isCursed()) {
        return "Cursed " + name;
    }
    return item.isDamaged() ? "Worn " + name : name;
}

// Does not ask whether the item is identified; a caller that wants the quality hidden must test
// that first.
std::optional<std::string> Item::blessingPrefixed(const Item& item,
                                                  const std::optional<std::string>& name) {
    if (!name) {
        return name;
    }
    if (item.isBlessed()) {
        return "Blessed " + *name;
    }
    if (item.isCursed()) {
        return "Cursed " + *name;
    }
    return name;
}

// One lock spans both parts, so the element shows a single state of the item. The root is named
// after type_, the name by which createSubClass finds the kind again.
std::shared_ptr<XMLTree> Item::toXMLTree() const {
    auto node = XMLNode::create(type_);
    std::lock_guard guard(lock_);
    writeCommon(*node);
    writeKind(*node);
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

// The attribute names must match those in readCommon. The large picture is stored as "image" and
// the small one as "thumb".
void Item::writeCommon(XMLNode& node) const {
    node.addAttribute("id", id_);
    node.addAttribute("name", name_);
    node.addAttribute("desc", desc_);
    node.addAttribute("owner", owner_);
    writeInt(node, "x", x_);
    writeInt(node, "y", y_);
    writeInt(node, "width", width_);
    writeInt(node, "height", height_);
    writeInt(node, "basecost", baseCost_);
    writeInt(node, "properties", properties_);
    writeInt(node, "probability", probability_);
    node.addAttribute("image", largeImagePath_);
    node.addAttribute("thumb", smallImagePath_);
}

// The lock is held across both parts, and the setters called by readCommon take it again on the
// same thread, so lock_ has to be a mutex that allows this. With a plain one the first setter
// would hang. A null node changes nothing.
void Item::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    std::lock_guard guard(lock_);
    readCommon(*node);
    readKind(*node);
}

// Texts and numbers treat a missing attribute differently: a missing name, description, owner or
// picture path clears the field, and a missing ID is replaced by a new one, while a missing number
// keeps the old value.
void Item::readCommon(const XMLNode& node) {
    setID(node.getAttribute("id"));
    setName(node.getAttribute("name"));
    setDesc(node.getAttribute("desc"));
    setOwner(node.getAttribute("owner"));
    readInt(node, "x", x_);
    readInt(node, "y", y_);
    readInt(node, "width", width_);
    readInt(node, "height", height_);
    readInt(node, "basecost", baseCost_);
    readInt(node, "properties", properties_);
    readInt(node, "probability", probability_);
    setLargeImagePath(readImagePath(node, "image"));
    setSmallImagePath(readImagePath(node, "thumb"));
}

// A refused path is logged and counts as absent, so the rest of the element is still read.
std::optional<std::string> Item::readImagePath(const XMLNode& node, const char* name) {
    auto path = node.getAttribute(name);
    if (path && !isSafeImagePath(*path)) {
        Debugger::println("Item.fromXMLNode: refused the " + std::string(name) + " path \"" +
                              *path + "\" of \"" + node.getAttribute("name").value_or("null") +
                              "\"",
                          Debugger::ERROR);
        return std::nullopt;
    }
    return path;
}

namespace {

using ListBuilder = std::shared_ptr<XMLTree> (*)();

// The builders in list index order.
constexpr std::array<ListBuilder, Item::ITEM_TYPES> LIST_BUILDERS = {
    &Armour::createArmourList, &Weapon::createWeaponList, &Shield::createShieldList,
    &Arrow::createArrowList,   &Amulet::createAmuletList, &Ring::createRingList,
    &Scroll::createScrollList, &Potion::createPotionList, &Wand::createWandList,
    &Tome::createTomeList,     &Tool::createToolList,     &Food::createFoodList,
    &Coin::createCoinList};

// Gives the constructors of the kinds one common function type, so that a table can hold them.
template <typename Kind>
Item::Ptr makeKind(const std::shared_ptr<XMLNode>& node) {
    return std::make_shared<Kind>(node);
}

using KindMaker = Item::Ptr (*)(const std::shared_ptr<XMLNode>&);

// The element constructors in the order of SUB_CLASSES.
constexpr std::array<KindMaker, Item::ITEM_TYPES> KIND_MAKERS = {
    &makeKind<Armour>, &makeKind<Weapon>, &makeKind<Shield>, &makeKind<Arrow>, &makeKind<Amulet>,
    &makeKind<Ring>,   &makeKind<Scroll>, &makeKind<Potion>, &makeKind<Wand>,  &makeKind<Tome>,
    &makeKind<Tool>,   &makeKind<Food>,   &makeKind<Coin>};

// maskedIndex turns the bit number of effect into the number of the look, and folder and file form
// the picture path around that number.
struct AppearancePaths {
    int effect;
    int (*maskedIndex)(int);
    const char* folder;
    const char* file;
};

// The kind's effect bit with the hero's table for it; none for the kinds without appearances.
std::optional<AppearancePaths> appearanceOf(const Item& item) {
    if (const auto* amulet = dynamic_cast<const Amulet*>(&item)) {
        return AppearancePaths{amulet->getEffect(), &Player::getMaskedAmuletIndex, "amulets",
                               "amulet"};
    }
    if (const auto* ring = dynamic_cast<const Ring*>(&item)) {
        return AppearancePaths{ring->getEffect(), &Player::getMaskedRingIndex, "rings", "ring"};
    }
    if (const auto* scroll = dynamic_cast<const Scroll*>(&item)) {
        return AppearancePaths{scroll->getEffect(), &Player::getMaskedScrollIndex, "scrolls",
                               "scroll"};
    }
    if (const auto* potion = dynamic_cast<const Potion*>(&item)) {
        return AppearancePaths{potion->getEffect(), &Player::getMaskedPotionIndex, "potions",
                               "potion"};
    }
    if (const auto* wand = dynamic_cast<const Wand*>(&item)) {
        return AppearancePaths{wand->getEffect(), &Player::getMaskedWandIndex, "wands", "wand"};
    }
    // For a tome the spell takes the place that the effect has in the other kinds.
    if (const auto* tome = dynamic_cast<const Tome*>(&item)) {
        return AppearancePaths{tome->getSpell(), &Player::getMaskedSpellIndex, "tomes", "tome"};
    }
    return std::nullopt;
}

} // namespace

// Replaces the pictures named by the element with those of the masked look. A potion with number 7
// gets "potions/potion7.png" and "potions/thumbs/potion7.png". Kinds without such looks are left
// alone.
void Item::setAppearance(Item& item) {
    const auto kind = appearanceOf(item);
    if (!kind) {
        return;
    }
    const int bit = BitDefines::getBit(kind->effect);
    // A value that is no single known entry keeps the element's own pictures.
    const int m = bit < 0 ? -1 : kind->maskedIndex(bit);
    if (m < 0) {
        return;
    }
    const std::string folder = kind->folder;
    const std::string number = std::to_string(m);
    item.setLargeImagePath(folder + "/" + kind->file + number + ".png");
    if (dynamic_cast<const Tome*>(&item)) {
        // Five spells share one small picture.
        const int first = m / 5 * 5;
        item.setSmallImagePath("tomes/thumbs/tome" + std::to_string(first) + "-" +
                               std::to_string(first + 4) + ".png");
    } else {
        item.setSmallImagePath(folder + "/thumbs/" + kind->file + number + ".png");
    }
}

// Built at the first call; other threads wait in call_once until the lists are complete. The
// position in the vector is the kind number, which createRandomItem relies on. A list builder must
// not call back into this method, for example through createItem, since it would then wait for
// itself.
const std::vector<std::shared_ptr<ItemList>>& Item::getItemLists() {
    static std::vector<std::shared_ptr<ItemList>> lists;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (int i = 0; i < ITEM_TYPES; ++i) {
            lists.push_back(
                std::make_shared<ItemList>(i, LIST_BUILDERS[static_cast<std::size_t>(i)]()));
        }
    });
    return lists;
}

// Returns null for a missing node, an empty element name or an unknown kind; only the last is
// logged.
Item::Ptr Item::createSubClass(const std::shared_ptr<XMLNode>& node) {
    if (!node || node->getName().empty()) {
        return nullptr;
    }
    Ptr item;
    for (std::size_t i = 0; i < SUB_CLASSES.size() && !item; ++i) {
        if (node->getName() == SUB_CLASSES[i]) {
            item = KIND_MAKERS[i](node);
        }
    }
    if (!item) {
        Debugger::println("Item.createSubClass: no item kind \"" + node->getName() + "\"",
                          Debugger::DEBUG);
        return nullptr;
    }
    // The node may be a list row from which many items are made, so an ID read from it must not be
    // kept.
    item->setID(std::nullopt);
    setAppearance(*item);
    return item;
}

Item::Ptr Item::createItem(const std::string& name) {
    return createItem(name, false);
}

// Searches the lists in kind order, and the first row with this name decides, even if building
// from it fails. With single set, the item keeps the row's own quality and a stack is cut to one
// piece; otherwise setRandomQuality varies it.
Item::Ptr Item::createItem(const std::string& name, bool single) {
    for (const auto& list : getItemLists()) {
        const auto& data = list->getData();
        auto row =
            data && data->getRoot() ? data->getRoot()->findChildByAttribute("name", name) : nullptr;
        if (!row) {
            continue;
        }
        auto item = createSubClass(row);
        if (!item) {
            return nullptr;
        }
        if (!single) {
            setRandomQuality(item);
        } else if (auto* stack = dynamic_cast<Stackable*>(item.get())) {
            stack->setItemCount(1);
        }
        return item;
    }
    return nullptr;
}

namespace {

// The integer part of a uniform draw times n.
int drawBelow(int n) {
    // With a draw below 1 the result runs from 0 to n - 1, so callers add 1 for counts: n = 20 and
    // a draw of 0.37 give 7, hence 8 pieces.
    return static_cast<int>(Random::uniform() * n);
}

// Weights come from files: summed wide, a list of huge weights cannot overflow.
std::int64_t drawBelow(std::int64_t n) {
    return static_cast<std::int64_t>(Random::uniform() * static_cast<double>(n));
}

// The chances are 50% for level 0, 25% for 1, 10% for 2 and 5% each for 3, 4 and 5.
int randomLevel() {
    const double r = Random::uniform();
    if (r < 0.5) {
        return 0;
    }
    if (r < 0.75) {
        return 1;
    }
    if (r < 0.85) {
        return 2;
    }
    if (r < 0.9) {
        return 3;
    }
    return r < 0.95 ? 4 : 5;
}

} // namespace

void Item::setRandomMastery(const std::shared_ptr<Scroll>& scroll) {
    if (scroll) {
        scroll->setMastery(randomLevel());
    }
}

void Item::setRandomMastery(const std::shared_ptr<Wand>& wand) {
    if (wand) {
        wand->setMastery(randomLevel());
    }
}

void Item::setRandomPotency(const std::shared_ptr<Potion>& potion) {
    if (potion) {
        potion->setPotency(randomLevel());
    }
}

// A row's chance is its weight divided by the sum of the weights. With weights 10, 10 and 5, a
// draw of 22 passes the first two rows, total being 20, and falls under 25, so the third is taken.
// When all weights are 0 the result is null.
Item::Ptr Item::createRandomItem(const std::shared_ptr<ItemList>& list) {
    if (!list || !list->getData() || !list->getData()->getRoot()) {
        return nullptr;
    }
    const auto& rows = list->getData()->getRoot()->children();
    std::int64_t sum = 0;
    for (const auto& row : rows) {
        // Rows without a weight are skipped in both loops; skipping them in only one would shift
        // the slices away from the sum.
        if (row->getAttribute("probability")) {
            sum += row->getIntAttribute("probability");
        }
    }
    const std::int64_t r = drawBelow(sum);
    std::int64_t total = 0;
    for (const auto& row : rows) {
        if (!row->getAttribute("probability")) {
            continue;
        }
        const int p = row->getIntAttribute("probability");
        if (r < total + p) {
            auto item = createSubClass(row);
            setRandomQuality(item);
            return item;
        }
        total += p;
    }
    return nullptr;
}

Item::Ptr Item::createRandomItem(int kind) {
    if (kind < 0 || kind >= ITEM_TYPES) {
        return nullptr;
    }
    return createRandomItem(getItemLists()[static_cast<std::size_t>(kind)]);
}

Item::Ptr Item::createRandomItem() {
    return createRandomItemFrom(getItemLists());
}

// Chooses a list by weight as the method above chooses a row, then draws from that list. Null
// entries count for nothing.
Item::Ptr Item::createRandomItemFrom(const std::vector<std::shared_ptr<ItemList>>& lists) {
    std::int64_t sum = 0;
    for (const auto& list : lists) {
        sum += list ? list->getProbability() : 0;
    }
    const std::int64_t r = drawBelow(sum);
    std::int64_t total = 0;
    for (const auto& list : lists) {
        if (!list) {
            continue;
        }
        // The tools' weight is added before the type is tested, so their share goes to the list
        // that follows. If tools fill 50 to 59 and food 60 to 79, a draw of 55 yields food.
        total += list->getProbability();
        // A number in the tools' slice falls through to the next list.
        if (r < total && list->getType() != TOOL) {
            return createRandomItem(list);
        }
    }
    return nullptr;
}

// Accepts null, so the result of a failed creation may be passed straight in. A general quality is
// drawn first, then whatever the kind adds.
void Item::setRandomQuality(const Ptr& item) {
    if (!item) {
        return;
    }
    // Stackable items get none of these. For the rest the chances are 5% blessed, 5% cursed, 65%
    // damaged and 25% plain, and at most one is applied.
    if (!item->isStackable()) {
        const double r = Random::uniform();
        if (r < 0.05) {
            item->setBlessed(true);
        } else if (r < 0.10) {
            item->setCursed(true);
        } else if (r < 0.75) {
            item->setDamaged(true);
        }
    }
    if (auto arrow = std::dynamic_pointer_cast<Arrow>(item)) {
        arrow->setItemCount(drawBelow(arrow->getStackSize()) + 1);
    } else if (auto scroll = std::dynamic_pointer_cast<Scroll>(item)) {
        setRandomMastery(scroll);
    } else if (auto potion = std::dynamic_pointer_cast<Potion>(item)) {
        setRandomPotency(potion);
    } else if (auto wand = std::dynamic_pointer_cast<Wand>(item)) {
        setRandomMastery(wand);
        wand->setCharges(drawBelow(wand->getMaxCharges()) + 1);
    } else if (auto food = std::dynamic_pointer_cast<Food>(item)) {
        // Only food of several uses gets a random number left: a ration of 6 holds 1 to 6.
        // Infection can strike only infectious food, one time in ten.
        if (food->getMaxUseCount() > 1) {
            food->setUseCount(drawBelow(food->getMaxUseCount()) + 1);
        }
        if (food->isInfectious() && Random::uniform() < 0.1) {
            food->setInfected(true);
        }
    } else if (auto coin = std::dynamic_pointer_cast<Coin>(item)) {
        // Four dice give 4 to 24 coins.
        coin->setItemCount(Dice::roll("4D6"));
    }
}

Item::Ptr Item::createMerchantItem() {
    // Two dice favour the middle of the table: a 7, the weapon, comes up 6 times in 36, while the
    // wand at 2 and the tome at 12 come up once each.
    return createMerchantItem(Dice::roll("2D6"), true);
}

Item::Ptr Item::createMerchantItem(int roll) {
    return createMerchantItem(roll, true);
}

namespace {

// Draws up to `tries` items from one list; `keep` decides whether a draw ends the search.
// With `lastWins` a draw that is never kept still answers after the last try.
Item::Ptr drawUntil(int kind, int tries, bool lastWins, const std::function<bool(Item&)>& keep) {
    Item::Ptr last;
    for (int i = 0; i < tries; ++i) {
        auto item = Item::createRandomItem(kind);
        // A failed draw uses up a try but does not replace the last good item.
        if (!item) {
            continue;
        }
        if (keep(*item)) {
            return item;
        }
        last = item;
    }
    return lastWins ? last : nullptr;
}

// True only for an item of the given kind with no effect bit inside the mask; an item of another
// kind is turned down.
template <typename Kind>
bool effectOutside(Item& item, int mask) {
    auto* kind = dynamic_cast<Kind*>(&item);
    return kind && (kind->getEffect() & mask) == 0;
}

// Rings, potions, scrolls and amulets with unwanted effects are rejected, and after five such
// draws the answer is null. Helmets, body armour and weapons settle for the last item drawn, so a
// roll of 5 may still bring some other armour. A roll outside 2 to 12 gives null.
Item::Ptr drawMerchantItem(int roll) {
    const auto any = [](Item&) { return true; };
    switch (roll) {
    case 2:
        return drawUntil(Item::WAND, 1, false, any);
    case 3:
        return drawUntil(Item::RING, 5, false,
                         [](Item& i) { return effectOutside<Ring>(i, Rings::CURSE_MASK); });
    case 4:
        return drawUntil(Item::POTION, 5, false, [](Item& i) {
            return effectOutside<Potion>(i, Potions::POISON_MASK | Potions::DISEASE_MASK);
        });
    case 5:
        return drawUntil(Item::ARMOUR, 10, true,
                         [](Item& i) { return i.getProperty(Armour::HELMET); });
    case 6:
        return drawUntil(Item::ARMOUR, 10, true,
                         [](Item& i) { return i.getProperty(Armour::ARMOUR); });
    case 7:
        return drawUntil(Item::WEAPON, 5, true, [](Item& i) {
            auto* weapon = dynamic_cast<Weapon*>(&i);
            return weapon && !weapon->isThrown();
        });
    case 8:
        return drawUntil(Item::SHIELD, 1, false, any);
    case 9: {
        auto item = drawUntil(Item::ARROW, 1, false, any);
        if (auto* arrow = dynamic_cast<Arrow*>(item.get())) {
            // Replaces the random count from setRandomQuality with a full stack.
            arrow->setItemCount(arrow->getStackSize());
        }
        return item;
    }
    case 10:
        return drawUntil(Item::SCROLL, 5, false,
                         [](Item& i) { return effectOutside<Scroll>(i, Scrolls::CURSE_MASK); });
    case 11:
        return drawUntil(Item::AMULET, 5, false,
                         [](Item& i) { return effectOutside<Amulet>(i, Amulets::CURSE_MASK); });
    case 12:
        return drawUntil(Item::TOME, 1, false, any);
    default:
        return nullptr;
    }
}

// 1 to 3 adds one enchant; 4 or 5 blesses and adds one; 6 blesses and adds two.
void enchantByDie(const Item::Ptr& item) {
    // Callers make sure that the item is Enchantable before coming here.
    const int die = Dice::roll("D6");
    if (die >= 4) {
        item->setBlessed(true);
    }
    Magic::applyRandomEnchant(item);
    if (die == 6) {
        Magic::applyRandomEnchant(item);
    }
}

// A list of thrown weapons only must not hang the game: after this many draws without a
// weapon to enchant the search gives up.
constexpr int MAX_WEAPON_DRAWS = 100;

// Over the 36 throws of two dice this makes 12 armours, 10 weapons, 8 shields, 4 rings and 2
// amulets. Any roll outside 2 to 12 gives null.
Item::Ptr drawEnchantableItem(int roll) {
    switch (roll) {
    case 2:
    case 12:
        return Item::createRandomItem(Item::AMULET);
    case 3:
    case 11:
        return Item::createRandomItem(Item::RING);
    case 4:
    case 7:
    case 10:
        return Item::createRandomItem(Item::ARMOUR);
    case 5:
    case 9:
        return Item::createRandomItem(Item::SHIELD);
    case 6:
    case 8:
        for (int i = 0; i < MAX_WEAPON_DRAWS; ++i) {
            auto weapon = std::dynamic_pointer_cast<Weapon>(Item::createRandomItem(Item::WEAPON));
            // Covers both a failed draw, where the cast gives null, and a thrown weapon; either
            // one costs a try.
            if (weapon && !weapon->isThrown()) {
                return weapon;
            }
        }
        Debugger::println("Item.createEnchantedItem: the weapon list has no weapon to enchant",
                          Debugger::ERROR);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// Gives null when the draw found nothing fit to sell, so callers must expect that even for a valid
// roll.
Item::Ptr Item::createMerchantItem(int roll, bool enchant) {
    auto item = drawMerchantItem(roll);
    if (!item) {
        return nullptr;
    }
    // The draw has already applied a random quality; curse and damage are taken off again, while a
    // blessing is kept.
    item->setCursed(false);
    item->setDamaged(false);
    item->setIdentified(true);
    item->setTradable(true);
    if (enchant && dynamic_cast<Enchantable*>(item.get())) {
        enchantByDie(item);
    }
    return item;
}

Item::Ptr Item::createEnchantedItem() {
    return createEnchantedItem(Dice::roll("2D6"));
}

// The item ends with the blessing or curse it was drawn with, so the die in enchantByDie only
// settles the number of enchants. A cursed shield and a 5 give one enchant; the die's blessing is
// then removed and the curse put back.
Item::Ptr Item::createEnchantedItem(int roll) {
    auto item = drawEnchantableItem(roll);
    if (!item) {
        return nullptr;
    }
    // Both flags must be read before the curse is lifted and the die can add a blessing, or the
    // drawn state would be lost.
    const bool cursed = item->isCursed();
    const bool blessed = item->isBlessed();
    item->setCursed(false);
    if (dynamic_cast<Enchantable*>(item.get())) {
        enchantByDie(item);
    }
    if (cursed) {
        item->setBlessed(false);
        item->setCursed(true);
    } else if (!blessed) {
        item->setBlessed(false);
    }
    return item;
}

} // namespace quarn
