/*
 * Builds weapons, natural ones in code and list ones from a table, and describes, coats and stores
 * them. What a weapon is good for sits in one attribute word, which the type row, the special row
 * and the missile match all test bit by bit. The natural weapons are single objects shared by
 * whoever fetches them, so the enchant and poison setters first ask acceptsCoating. The setters
 * write under the weapon's lock. Display goes through nameAs and getViewableRow, storage through
 * writeKind and readKind.
 */
#include "equipment/Weapon.h"

#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Arrow.h"
#include "equipment/ItemList.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "logic/Damage.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"

#include <vector>

namespace quarn {

// Indexed by bit number minus FIRST_SPECIAL, so the order must follow the attribute constants.
// PIERCING is 4096, bit 12, which gives index 4, "Piercing".
const std::array<const char*, Weapon::LAST_SPECIAL - Weapon::FIRST_SPECIAL + 1>
    Weapon::SPECIAL_STRINGS = {"Conduit", "Crushing", "Durable", "Flailing", "Piercing",
                               "Polearm", "Slashing", "Slow",    "Puller",   "Digger"};

// The fist and the twelve creature weapons in lookup order, built once and marked shared.
struct Weapon::Naturals {
    // The members below are built before this body runs, so the factories still work on unmarked
    // weapons. That matters for the giant tentacle: its setEnchant would be refused if the mark
    // were already set.
    Naturals() {
        fist->shared_ = true;
        for (const auto& weapon : creature) {
            weapon->shared_ = true;
        }
    }
    std::shared_ptr<Weapon> fist = Weapon::createFist();
    // The positions are fixed: the accessors such as BARBED_WHIP() fetch by number, so a weapon
    // inserted in the middle would shift the ones after it to the wrong accessor.
    std::array<std::shared_ptr<Weapon>, 12> creature = {
        Weapon::createBarbedWhip(),     Weapon::createMassiveClaw(),
        Weapon::createCorrosiveBite(),  Weapon::createFerociousBite(),
        Weapon::createInfectiousBite(), Weapon::createVampiricBite(),
        Weapon::createVenomousBite(),   Weapon::createViciousBite(),
        Weapon::createFireBreath(),     Weapon::createFrostBreath(),
        Weapon::createGhostlyTouch(),   Weapon::createGiantTentacle()};
};

const Weapon::Naturals& Weapon::naturals() {
    // A function-local static is built on the first call, and the language makes concurrent first
    // calls wait for that one build. It also keeps the construction out of program start-up, where
    // the order between source files is not fixed.
    static const Naturals weapons;
    return weapons;
}

Weapon::Weapon() : Item("weapon") {}

// The hand images start at 0 here instead of the -1 of the default constructor. Reading happens in
// this body and not in Item's constructor, because only here do virtual calls such as readKind
// reach Weapon's version.
Weapon::Weapon(const std::shared_ptr<XMLNode>& node)
    : Item("weapon"), mainHandImage_(0), offHandImage_(0) {
    fromXMLNode(node);
}

// The enchant word, the poison word and the shared mark are left out on purpose of the list, so
// they take their defaults of 0 and false. A copy of a shared natural weapon can therefore be
// coated. The damage goes through copyDamage, so that changing one weapon's damage does not reach
// the other.
Weapon::Weapon(const Weapon& other)
    : Item(other), Enchantable(other), Poisonable(other), attributes_(other.attributes_),
      maxParryMod_(other.maxParryMod_), mainHandImage_(other.mainHandImage_),
      offHandImage_(other.offHandImage_), damage_(copyDamage(other.damage_)) {}

Item::Ptr Weapon::duplicate() const {
    return std::make_shared<Weapon>(*this);
}

// Common recipe of the fist and the creature weapons. The flags are joined with +, which equals a
// bitwise or only while each flag appears once: MELEE + SMALL + CRUSHING is 1 + 8 + 512 = 521, but
// a repeated flag would carry into the next bit.
std::shared_ptr<Weapon> Weapon::createNatural(const char* name, const char* expression,
                                              int damageProperties, int attributes) {
    auto weapon = std::make_shared<Weapon>();
    weapon->setName(name);
    weapon->setDamage(std::make_shared<Damage>(expression, damageProperties));
    // This replaces the property word as a whole, so a natural weapon has these two properties and
    // no others from this call.
    weapon->setProperties(STATIC + WIELDABLE);
    weapon->setAttributes(attributes);
    return weapon;
}

std::shared_ptr<Weapon> Weapon::createFist() {
    // Attribute word 0 means that the fist answers false to every attribute test, isMelee()
    // included; code that asks for melee weapons has to consider it separately.
    return createNatural("Fist", "1", Damage::PHYSICAL, 0);
}

std::shared_ptr<Weapon> Weapon::createBarbedWhip() {
    return createNatural("Barbed Whip", "D6", Damage::PHYSICAL, MELEE + MEDIUM + POLEARM);
}

std::shared_ptr<Weapon> Weapon::createMassiveClaw() {
    return createNatural("Massive Claw", "D6", Damage::PHYSICAL, MELEE + MEDIUM + SLASHING);
}

std::shared_ptr<Weapon> Weapon::createCorrosiveBite() {
    return createNatural("Corrosive Bite", "D3", Damage::PHYSICAL + Damage::CORROSIVE,
                         MELEE + SMALL + CRUSHING);
}

// Spelled so in the creature lists too; lookups use this exact text.
std::shared_ptr<Weapon> Weapon::createFerociousBite() {
    return createNatural("Ferocius Bite", "D6", Damage::PHYSICAL, MELEE + MEDIUM + CRUSHING);
}

std::shared_ptr<Weapon> Weapon::createInfectiousBite() {
    return createNatural("Infectious Bite", "D3+1", Damage::PHYSICAL + Damage::DISEASE,
                         MELEE + SMALL + CRUSHING);
}

std::shared_ptr<Weapon> Weapon::createVampiricBite() {
    return createNatural("Vampiric Bite", "D3", Damage::PHYSICAL + Damage::HEALTH_DRAIN,
                         MELEE + SMALL + FLAILING);
}

std::shared_ptr<Weapon> Weapon::createVenomousBite() {
    return createNatural("Venomous Bite", "D3+1", Damage::PHYSICAL + Damage::POISON,
                         MELEE + SMALL + CRUSHING);
}

std::shared_ptr<Weapon> Weapon::createViciousBite() {
    return createNatural("Vicious Bite", "D3+1", Damage::PHYSICAL, MELEE + SMALL + CRUSHING);
}

std::shared_ptr<Weapon> Weapon::createFireBreath() {
    return createNatural("Fire Breath", "D6", Damage::FIRE, MELEE + SMALL);
}

std::shared_ptr<Weapon> Weapon::createFrostBreath() {
    return createNatural("Frost Breath", "D6", Damage::FROST, MELEE + SMALL);
}

std::shared_ptr<Weapon> Weapon::createGhostlyTouch() {
    return createNatural("Ghostly Touch", "D6", Damage::MAGICAL, MELEE + SMALL + CONDUIT);
}

std::shared_ptr<Weapon> Weapon::createGiantTentacle() {
    auto weapon = createNatural("Giant Tentacle", "D6", Damage::PHYSICAL, MELEE + LARGE + CRUSHING);
    // Goes through the guarded setter, which accepts it because a newly made weapon is not marked
    // shared.
    weapon->setEnchant(Enchants::SEAL_OF_KNOCKING);
    return weapon;
}

// clang-format off
const std::shared_ptr<Weapon>& Weapon::FIST() { return naturals().fist; }
// The index is the place in Naturals::creature; both lists have to change together.
const std::shared_ptr<Weapon>& Weapon::BARBED_WHIP() { return naturals().creature[0]; }
const std::shared_ptr<Weapon>& Weapon::MASSIVE_CLAW() { return naturals().creature[1]; }
const std::shared_ptr<Weapon>& Weapon::CORROSIVE_BITE() { return naturals().creature[2]; }
const std::shared_ptr<Weapon>& Weapon::FEROCIOUS_BITE() { return naturals().creature[3]; }
const std::shared_ptr<Weapon>& Weapon::INFECTIOUS_BITE() { return naturals().creature[4]; }
const std::shared_ptr<Weapon>& Weapon::VAMPIRIC_BITE() { return naturals().creature[5]; }
const std::shared_ptr<Weapon>& Weapon::VENOMOUS_BITE() { return naturals().creature[6]; }
const std::shared_ptr<Weapon>& Weapon::VICIOUS_BITE() { return naturals().creature[7]; }
const std::shared_ptr<Weapon>& Weapon::FIRE_BREATH() { return naturals().creature[8]; }
const std::shared_ptr<Weapon>& Weapon::FROST_BREATH() { return naturals().creature[9]; }
const std::shared_ptr<Weapon>& Weapon::GHOSTLY_TOUCH() { return naturals().creature[10]; }
const std::shared_ptr<Weapon>& Weapon::GIANT_TENTACLE() { return naturals().creature[11]; }
// clang-format on

bool Weapon::isSharedNaturalWeapon(const std::shared_ptr<Item>& item) {
    if (!item) {
        return false;
    }
    const auto& weapons = naturals();
    if (item == weapons.fist) {
        return true;
    }
    for (const auto& weapon : weapons.creature) {
        if (item == weapon) {
            return true;
        }
    }
    return false;
}

// A linear search over the twelve creature weapons, where the first match wins.
std::shared_ptr<Weapon> Weapon::getStaticWeapon(const std::optional<std::string>& name) {
    if (!name) {
        return nullptr;
    }
    for (const auto& weapon : naturals().creature) {
        // Compares with getName(), the displayed name, so anything nameAs puts before or after the
        // stored name takes part in the match. Upper and lower case count.
        if (weapon->getName() == name) {
            return weapon;
        }
    }
    return nullptr;
}

// The missile must fit a kind that the weapon is marked for. The Bow's word 262290 is 262144 + 128
// + 16 + 2, so it is ranged and takes arrows but refuses bolts. A weapon marked for both would
// take either.
bool Weapon::arrowsMatch(const std::shared_ptr<Arrow>& missile) const {
    if (!missile || !isRanged()) {
        return false;
    }
    return (usesArrows() && missile->isArrow()) || (usesBolts() && missile->isBolt());
}

std::optional<std::string> Weapon::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Weapon::getIdentifiedName() const {
    return nameAs(true);
}

// Builds the shown name from the stored one, which stays unchanged. One condition at most goes in
// front, in the order blessed, cursed, damaged: an identified Sword that is both blessed and
// damaged reads "Blessed Sword".
std::optional<std::string> Weapon::nameAs(bool identified) const {
    auto stored = getStoredName();
    if (!stored) {
        return stored;
    }
    std::string name = *stored;
    if (identified) {
        if (isEnchanted()) {
            const auto suffix = Enchants::getWeaponSuffix(enchant_).value_or("");
            // Only a word with exactly two enchants gets a prefix as well as the suffix; with any
            // other count the suffix stands alone. A missing prefix or suffix counts as empty
            // text.
            if (Enchants::getEnchantCount(enchant_) == 2) {
                name = Enchants::getItemPrefix(enchant_).value_or("") + name + suffix;
            } else {
                name += suffix;
            }
        }
        if (isBlessed()) {
            return "Blessed " + name;
        }
        if (isCursed()) {
            return "Cursed " + name;
        }
    } else if (isInspected() && isCursed()) {
        return "Cursed " + name;
    }
    if (isDamagable() && isDamaged()) {
        return "Damaged " + name;
    }
    return name;
}

// Must agree with getViewableRow, which places the optional rows. The Dagger has a special bit and
// a parry limit of 2, so it shows 2 + 1 + 1 = 4 rows, while the fist shows 2.
int Weapon::getViewableRowCount() const {
    return 2 + (getAttribute(SPECIAL_MASK) ? 1 : 0) + (maxParryMod_ > 0 ? 1 : 0);
}

std::optional<std::string> Weapon::getViewableRow(int row) const {
    const bool special = getAttribute(SPECIAL_MASK);
    switch (row) {
    case 0: {
        std::string text = damageRow("Damage: ", damage_);
        if (damage_ && isDamagable() && isDamaged()) {
            // Only the text changes; the stored Damage object is not touched.
            text += "-1";
        }
        return text;
    }
    case 1:
        return typeRow();
    case 2:
        // The optional rows close up: without special qualities the parry limit moves from row 3
        // to row 2. With neither, parryRow returns none, which matches the count of 2.
        return special ? specialRow() : parryRow();
    case 3:
        return special ? parryRow() : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Joins one size entry and the uses with slashes. The Claw's word 4185 is 4096 + 64 + 16 + 8 + 1,
// which reads "Type: Small/Medium/Melee". Large is named only when neither smaller size is set.
std::string Weapon::typeRow() const {
    std::vector<std::string> words;
    if (isSmall()) {
        words.emplace_back(isMedium() ? "Small/Medium" : "Small");
    } else if (isMedium()) {
        words.emplace_back("Medium");
    } else if (isLarge()) {
        words.emplace_back("Large");
    }
    if (isMelee()) {
        words.emplace_back("Melee");
    }
    if (isRanged()) {
        words.emplace_back("Ranged");
    }
    if (isThrown()) {
        words.emplace_back("Thrown");
    }
    std::string text = "Type: ";
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i > 0 ? "/" : "") + words[i];
    }
    return text;
}

// Lists the qualities from the lowest bit up. The Spear's word 12453 holds 8192 and 4096, so its
// row reads "    - Piercing, Polearm". Without any special bit only the dash would remain, which
// is why getViewableRow tests the mask first.
std::string Weapon::specialRow() const {
    std::string text = "    - ";
    bool first = true;
    for (int bit = FIRST_SPECIAL; bit <= LAST_SPECIAL; ++bit) {
        if (getAttribute(1 << bit)) {
            text += (first ? "" : ", ") +
                    std::string(SPECIAL_STRINGS[static_cast<std::size_t>(bit - FIRST_SPECIAL)]);
            first = false;
        }
    }
    return text;
}

std::optional<std::string> Weapon::parryRow() const {
    if (maxParryMod_ <= 0) {
        return std::nullopt;
    }
    return "Max Parry Modifier: +" + std::to_string(maxParryMod_);
}

void Weapon::setAttribute(int bit, bool on) {
    // A power of two shares no bit with the number below it, so combined masks are refused: for 9,
    // 9 & 8 is 8. Testing for values up to 0 first also keeps bit - 1 from overflowing on the
    // smallest int.
    if (bit <= 0 || (bit & (bit - 1)) != 0) {
        return;
    }
    std::lock_guard guard(lock());
    attributes_ = on ? (attributes_ | bit) : (attributes_ & ~bit);
}

void Weapon::setAttributes(int attributes) {
    std::lock_guard guard(lock());
    attributes_ = attributes;
}

void Weapon::setMaxParryModifier(int value) {
    std::lock_guard guard(lock());
    maxParryMod_ = value;
}

void Weapon::setMainHandImage(int index) {
    std::lock_guard guard(lock());
    mainHandImage_ = index;
}

void Weapon::setOffHandImage(int index) {
    std::lock_guard guard(lock());
    offHandImage_ = index;
}

void Weapon::setDamage(const std::shared_ptr<Damage>& damage) {
    std::lock_guard guard(lock());
    damage_ = damage;
}

// Replaces the whole enchant word rather than adding to it; 0 removes the enchant, as
// isEnchanted() asks for a value above 0.
void Weapon::setEnchant(int enchant) {
    if (!acceptsCoating("setEnchant")) {
        return;
    }
    std::lock_guard guard(lock());
    enchant_ = enchant;
}

// Potency has no field of its own: it is packed into the poison word along with the effects.
int Weapon::getPotency() const {
    return Poisons::getPotency(poison_);
}

// Called before the lock is taken, so the log line is written without holding it. The mark can be
// read unlocked because it is set only while the Naturals are being built, before other code can
// reach those weapons.
bool Weapon::acceptsCoating(const char* what) const {
    if (!shared_) {
        return true;
    }
    Debugger::println("Weapon." + std::string(what) + ": the shared " +
                          getStoredName().value_or("null") + " is left as it is",
                      Debugger::DEBUG);
    return false;
}

// Discards the old coat, unlike addPoison. The inner braces matter: they end the guard before
// checkPoisonBlade runs.
void Weapon::setPoison(int effects, int potency) {
    if (!acceptsCoating("setPoison")) {
        return;
    }
    {
        std::lock_guard guard(lock());
        poison_ = Poisons::setPoison(effects, potency);
    }
    checkPoisonBlade();
}

void Weapon::addPoison(int effects, int potency) {
    if (!acceptsCoating("addPoison")) {
        return;
    }
    {
        std::lock_guard guard(lock());
        // The old word is read and the new one stored under the same guard, so two coats added at
        // the same time cannot overwrite each other.
        poison_ = Poisons::addPoison(effects, poison_, potency);
    }
    checkPoisonBlade();
}

// Runs outside the weapon's lock: completing the challenge writes a log line and plays a cue.
void Weapon::checkPoisonBlade() const {
    constexpr int POISON_BLADE_COUNT = 10;
    if (Poisons::getPoisonCount(poison_) < POISON_BLADE_COUNT) {
        return;
    }
    const auto profile = Singletons::keyConfig;
    // Asking first keeps later coats from completing the challenge again. Without a profile
    // nothing is recorded.
    if (profile && !profile->getChallenge(RewardDefines::POISON_BLADE)) {
        profile->setChallenge(RewardDefines::POISON_BLADE, true);
    }
}

// Each name here must match the one in readKind. The shared mark is not written, so a weapon read
// back is an ordinary one.
void Weapon::writeKind(XMLNode& node) const {
    writeInt(node, "attributes", attributes_);
    writeInt(node, "maxparrymod", maxParryMod_);
    writeInt(node, "mainhandimage", mainHandImage_);
    writeInt(node, "offhandimage", offHandImage_);
    writeInt(node, "enchant", enchant_);
    writeInt(node, "poison", poison_);
    writeDamage(node, damage_);
}

// Fills the fields directly instead of through the setters, so neither the shared check nor the
// poisoned-blade challenge runs: loading a blade with ten poisons completes nothing.
void Weapon::readKind(const XMLNode& node) {
    readInt(node, "attributes", attributes_);
    readInt(node, "maxparrymod", maxParryMod_);
    readInt(node, "mainhandimage", mainHandImage_);
    readInt(node, "offhandimage", offHandImage_);
    readInt(node, "enchant", enchant_);
    readInt(node, "poison", poison_);
    readDamage(node, damage_);
}

namespace {

// Rows are filled by position, and nine ints stand side by side, so two swapped numbers would
// still compile.
struct WeaponRow {
    const char* name;
    const char* desc;
    int width, height, baseCost, probability, properties, attributes, maxParry, mainHand, offHand;
    const char* damage;
    const char* image;
};

// The attributes column holds the sum of the Weapon flags: the Dagger's 4169 is 4096 + 64 + 8 + 1,
// piercing, one-handed, small and melee. One-handed rows give both hand images, two-handed rows
// have -1 for the off hand, and the purely thrown ones have -1 for both.
const WeaponRow WEAPON_ROWS[] = {
    {"Dagger",
     "This is a piercing weapon and as such has a chance of ignoring the target's physical "
     "resistance.",
     1, 2, 25, 10, 655616, 4169, 2, 33, 17, "D3+1", "weapons/dagger.png"},
    {"Talon", "This weapon is perfect against those nasty kidneys that keep coming in its way.", 1,
     2, 50, 1, 655616, 4169, 3, 34, 18, "D3+1", "weapons/talon.png"},
    {"Sword",
     "This is a slashing weapon and as such has a good chance of doubling the base damage against "
     "weaker targets.",
     1, 3, 75, 10, 655616, 16465, 2, 35, 19, "D6", "weapons/sword.png"},
    {"Claw", "This claw feels like an extension of some kind but it actually works pretty well.", 1,
     3, 100, 1, 655616, 4185, 3, 36, 20, "D6", "weapons/claw.png"},
    {"Hatchet",
     "This is a thrown melee weapon and as such can be both equipped and thrown for full damage.",
     1, 2, 25, 5, 655616, 589, 1, 37, 21, "D3+1", "weapons/hatchet.png"},
    {"Axe",
     "This weapon is great for chopping down trees and orcs which grow rampant in the dungeons.", 1,
     3, 50, 10, 655616, 593, 1, 38, 22, "D6", "weapons/axe.png"},
    {"Club",
     "This weapon should only be used as a last resort unless you're born with a green skin.", 1, 3,
     10, 10, 655616, 593, 1, 39, 23, "D3", "weapons/club.png"},
    {"Mace",
     "This is a crushing weapon and as such has a good chance of halving the target's physical "
     "resistance.",
     1, 3, 50, 10, 655616, 1617, 0, 40, 24, "D6", "weapons/mace.png"},
    {"Hammer", "This weapon is durable and as such it allows to re-roll failed durability checks.",
     1, 3, 100, 5, 655616, 1617, 0, 41, 25, "D6+1", "weapons/hammer.png"},
    {"Flail",
     "This is a flailing weapon and as such has a good chance of ignoring the target's parry or "
     "block modifiers.",
     1, 3, 75, 5, 655616, 2641, 0, 42, 26, "D6", "weapons/flail.png"},
    {"Staff",
     "This weapon is a conduit and as such it allows the wielder to re-roll failed spell to-hit "
     "rolls.",
     2, 3, 25, 10, 524544, 8609, 0, 2, -1, "D6", "weapons/staff.png"},
    {"Spear",
     "This weapon is a polearm and as such has a range of up to two tiles with the attack button.",
     2, 3, 50, 5, 655616, 12453, 0, 3, -1, "D6+1", "weapons/spear.png"},
    {"Mangler", "This sword is perfectly balanced to keep those pesky peasants in line.", 2, 3, 100,
     3, 524544, 17569, 0, 4, -1, "D6+D3", "weapons/mangler.png"},
    {"Chopper", "A man who can cut down a tree with an axe can cut down a bigger tree with this.",
     2, 3, 75, 3, 524544, 1697, 0, 5, -1, "D6+D3", "weapons/chopper.png"},
    {"Digger", "This weapon is great for knocking down obstacles such as orcs and walls.", 2, 3, 75,
     5, 524544, 136353, 0, 6, -1, "D6+D3", "weapons/digger.png"},
    {"Crusher", "Works brilliantly in situations where you must crush or be crushed.", 2, 3, 75, 3,
     524544, 1697, 0, 7, -1, "D6+D3", "weapons/crusher.png"},
    {"Branch", "Tie a string on a tree branch, fletch some sticks and take over the world.", 1, 3,
     20, 5, 524544, 262290, 0, 43, -1, "D2", "weapons/branch.png"},
    {"Bow",
     "This is a ranged weapon and as such must be equipped with the right kind of arrows in the "
     "offhand.",
     1, 3, 40, 10, 524544, 262290, 0, 44, -1, "D3", "weapons/bow.png"},
    {"Recurve",
     "Get a horse and call yourself a Khan. Barring that, it also works in a closed environment.",
     1, 3, 60, 2, 524544, 262290, 0, 45, -1, "D3+1", "weapons/recurve.png"},
    {"Crossbow", "This is a slow weapon and as such must be rearmed after every time it is used.",
     2, 3, 50, 5, 524544, 557218, 0, 46, -1, "2D3", "weapons/crossbow.png"},
    {"Repeater",
     "Unlike regular crossbows, the ones on the receiving end of a repeater won't get to tell "
     "their story.",
     2, 3, 100, 1, 524544, 524450, 0, 47, -1, "2D3", "weapons/repeater.png"},
    {"Rock", "This rock looks fancier and rests more fittingly in your palm than many other rocks.",
     1, 1, 1, 100, 131072, 4, 0, -1, -1, "1", "weapons/rock.png"},
    {"Throwing Knife",
     "This knife is perfectly balanced to stop those weaklings who try to run away.", 1, 2, 10, 10,
     131328, 4, 0, -1, -1, "D3", "weapons/throwingKnife.png"},
    {"Throwing Star",
     "This weapon is great for those villains who don't mind robbing their victims.", 1, 1, 20, 2,
     131328, 4, 0, -1, -1, "D3", "weapons/throwingStar.png"},
};

} // namespace

std::shared_ptr<XMLTree> Weapon::createWeaponList() {
    // The 24 equals the number of rows in WEAPON_ROWS and has to be kept equal when a row is added
    // or removed.
    return ItemList::readOrBuild("data/weapons.xml", "Weapon list", 24, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : WEAPON_ROWS) {
            auto item = std::make_shared<Weapon>();
            // Properties come before probability here, the reverse of their order in WeaponRow;
            // both are ints, so the compiler would not notice a swap.
            ItemList::applyRow(*item, {row.name, row.desc, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setAttributes(row.attributes);
            item->setMaxParryModifier(row.maxParry);
            item->setMainHandImage(row.mainHand);
            item->setOffHandImage(row.offHand);
            // Each weapon gets a Damage object of its own, since setDamage keeps the very object
            // it is given.
            item->setDamage(std::make_shared<Damage>(row.damage, Damage::PHYSICAL));
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
