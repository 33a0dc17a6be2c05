/*
 * Makes human creatures, drawn at random or built from a listed name, and settles how humans stand
 * towards one another. The named constructor lets initEverything() build the creature first and
 * then refits it by rank, by Blackhand's poisons or by the table of unique characters. A living
 * one has health and energy filled last, so that both are measured with the new gear on. Friend
 * and foe among humans turn on whether both faces are covered alike.
 */
#include "creatures/Human.h"

#include "creatures/CreatureGear.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

// The spellings match the aliases in uniqueCharacters(). isUniqueCharacter() compares whole names,
// so a changed alias has to be changed in both places.
const std::array<const char*, 9> Human::UNIQUE_CHARACTERS = {
    "Prince Morvek",     "Master Gifin-Gif",   "Beartamer Gareth",
    "Ice Queen Altara",  "Archmage Gyffendal", "Ryan the Trickster",
    "Swordmaster Logar", "Ranger Satyr'Dae",   "Duzaz the Paladin"};

namespace {

using Gear = CreatureGear;

// How one worn piece of a unique character is changed: made uncursed and undamaged always,
// blessed when asked, its enchant word replaced when one is given, its base cost when given.
struct PieceChange {
    // While this is false changePiece() returns at once and the other fields count for nothing; an
    // empty {} in the table thus leaves the piece as it was.
    bool changed = false;
    bool bless = false;
    // -1 keeps the enchant the piece has; 0 is already a word to be written.
    int enchant = -1;
    int baseCost = -1;
    int poison = 0;
};

// The three flags stand side by side, so two swapped in a table row still compile. Their order is
// blessed, static, cursed.
struct Jewel {
    int slot;
    const char* name;
    bool blessed;
    bool isStatic;
    bool cursed;
};

// One row of the table: listedName is the key looked up, alias the name taken on afterwards. A -1
// in the last three fields keeps the looks drawn earlier.
struct UniqueCharacter {
    const char* listedName;
    const char* alias;
    PieceChange mainHand;
    // When true, the off hand gets the very change given for the main hand, poison included.
    bool offHandAsMainHand;
    PieceChange helmet;
    PieceChange armour;
    std::vector<Jewel> jewels;
    int baseColor;
    int hairStyle;
    int hairColor;
};

constexpr PieceChange blessed(int enchant = -1) {
    return PieceChange{true, true, enchant, -1, 0};
}

constexpr int FORTITUDE_SLOT = Equipment::RING_2;

// Shared by the rows that want the ring static; Logar's row spells out its own because his is not.
const Jewel FORTITUDE{FORTITUDE_SLOT, "Ring of Fortitude", true, true, false};

// The table is built on the first call and kept, so the returned reference and the rows found in
// it stay valid. A poison or enchant of two parts is written as the sum of its words.
const std::vector<UniqueCharacter>& uniqueCharacters() {
    using E = Enchants;
    static const std::vector<UniqueCharacter> table = {
        {"Morvek",
         "Prince Morvek",
         blessed(E::MARK_OF_AGILITY + E::SYMBOL_OF_MIGHT),
         false,
         blessed(E::SYMBOL_OF_FEAR + E::SYMBOL_OF_LIFE),
         blessed(E::SYMBOL_OF_DEATH + E::SYMBOL_OF_LIFE),
         {{Equipment::RING_1, "Ring of Accuracy", true, true, false}, FORTITUDE},
         -1,
         -1,
         -1},
        {"Gifin-Gif",
         "Master Gifin-Gif",
         PieceChange{true, true, E::SEAL_OF_LEECHING + E::SYMBOL_OF_LIFE, -1,
                     Poisons::DEADLY_POISON + Poisons::PARALYTIC_POISON},
         true,
         blessed(E::SYMBOL_OF_FEAR),
         blessed(E::SYMBOL_OF_DEATH),
         {FORTITUDE},
         -1,
         -1,
         -1},
        {"Gareth",
         "Beartamer Gareth",
         blessed(E::SYMBOL_OF_LIFE + E::SYMBOL_OF_MIGHT),
         false,
         blessed(),
         blessed(),
         {{Equipment::RING_1, "Ring of Regeneration", true, false, false}, FORTITUDE},
         -1,
         -1,
         -1},
        {"Altara",
         "Ice Queen Altara",
         PieceChange{true, false, E::OF_THE_ICE_QUEEN, 100, 0},
         false,
         {},
         {},
         {{Equipment::AMULET, "Amulet of Protection", true, false, false}, FORTITUDE},
         7,
         -1,
         3},
        {"Gyffendal",
         "Archmage Gyffendal",
         PieceChange{true, false, E::OF_THE_ARCHMAGE, 100, 0},
         false,
         {},
         {},
         {{Equipment::AMULET, "Amulet of Abjuration", true, false, false}, FORTITUDE},
         6,
         3,
         0},
        {"Ryan",
         "Ryan the Trickster",
         {},
         false,
         {},
         {},
         {{Equipment::AMULET, "Amulet of Pestilence", false, false, true}, FORTITUDE},
         2,
         1,
         1},
        {"Logar",
         "Swordmaster Logar",
         blessed(E::MARK_OF_STRENGTH + E::SYMBOL_OF_MIGHT),
         false,
         blessed(),
         blessed(),
         {{Equipment::RING_1, "Ring of Regeneration", true, true, false},
          {FORTITUDE_SLOT, "Ring of Fortitude", true, false, false}},
         -1,
         -1,
         -1},
        {"Satyr'Dae",
         "Ranger Satyr'Dae",
         blessed(E::MARK_OF_AGILITY + E::SYMBOL_OF_MIGHT),
         false,
         blessed(E::SYMBOL_OF_MIGHT),
         blessed(E::SYMBOL_OF_MIGHT),
         {{Equipment::RING_1, "Ring of Accuracy", false, false, false}, FORTITUDE},
         -1,
         -1,
         -1},
        {"Duzaz",
         "Duzaz the Paladin",
         blessed(E::MARK_OF_STRENGTH + E::SYMBOL_OF_MIGHT),
         true,
         blessed(),
         blessed(),
         {FORTITUDE},
         -1,
         -1,
         -1},
    };
    return table;
}

// An empty slot is passed over. Without bless, an existing blessing is left alone: Altara's main
// hand loses curse and damage, gets its enchant and a base cost of 100, and is neither blessed nor
// poisoned here.
void changePiece(const std::shared_ptr<Item>& item, const PieceChange& change) {
    if (!item || !change.changed) {
        return;
    }
    item->setCursed(false);
    item->setDamaged(false);
    if (change.bless) {
        item->setBlessed(true);
    }
    if (change.enchant >= 0) {
        // A piece that cannot carry an enchant skips this step but still takes the rest of the
        // change.
        if (auto enchantable = std::dynamic_pointer_cast<Enchantable>(item)) {
            enchantable->setEnchant(change.enchant);
        }
    }
    if (change.baseCost >= 0) {
        item->setBaseCost(change.baseCost);
    }
    if (change.poison > 0) {
        Gear::poison(item, change.poison, 1);
    }
}

// True for 4, 5 and 6, an even chance; each call rolls a new die.
bool rollsHigh() {
    return Dice::roll("D6") >= 4;
}

// A random enchant and no damage, on a D6 of 4 or more; nothing for no item.
void maybeEnchant(const std::shared_ptr<Item>& item) {
    // The item is tested first, so an empty slot costs no die here, unlike in fitGuardGear()'s
    // enchantFully.
    if (item && rollsHigh()) {
        Magic::applyRandomEnchant(item);
        item->setDamaged(false);
    }
}

bool isGuardOrCaster(const std::string& name) {
    static const char* const NAMES[] = {"Guard",  "Sentry",   "Sorcerer", "Sorceress",
                                        "Knight", "Archmage", "Cultist"};
    return std::any_of(std::begin(NAMES), std::end(NAMES),
                       [&name](const char* n) { return name == n; });
}

// Six entries, one for each face of the D6 in poisonBlackhandsBlades(); the two have to change
// together.
const int BLACKHAND_POISONS[6] = {Poisons::BLINDING_POISON,  Poisons::CONFUSING_POISON,
                                  Poisons::PARALYTIC_POISON, Poisons::SILENCING_POISON,
                                  Poisons::SLEEPING_POISON,  Poisons::SLOWING_POISON};

} // namespace

Human::Human() : Creature(std::string("human")) {
    setName(std::string("Human"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(HUMANS));
}

Human::Human(const std::string& listedName) : Creature(std::string("human")) {
    setName(std::string("Human"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(HUMANS), listedName);
    // A name no row holds gives a creature that was never made; it is not brought to life.
    if (!isDead()) {
        applyNamedTreatment(listedName);
    }
}

// Nothing is rolled and no named treatment is run here, so a loaded guard or unique character is
// not refitted on top of its saved gear.
Human::Human(const std::shared_ptr<XMLNode>& node) : Creature(std::string("human")) {
    fromXMLNode(node);
}

// Copies as a plain Human; a class derived from it has to override this to keep its own type.
std::shared_ptr<Creature> Human::duplicate() const {
    return std::make_shared<Human>(*this);
}

// Scales a draw to a row: with 40 names, 0.5 gives row 20. The min() keeps a draw that reaches 1
// on the last row. The table needs at least one name.
std::string Human::getRandomName(bool female) {
    const auto& table = female ? FEMALE_NAMES : MALE_NAMES;
    const auto index = std::size_t(Random::uniform() * double(table.size()));
    return table[std::min(index, table.size() - 1)];
}

bool Human::isUniqueCharacter() const {
    const auto shown = getName();
    return shown && std::any_of(UNIQUE_CHARACTERS.begin(), UNIQUE_CHARACTERS.end(),
                                [&shown](const char* alias) { return *shown == alias; });
}

bool Human::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isFriendlyTowards(other)) {
        return true;
    }
    // The cast gives null for no creature and for one that is not human, which ends the test
    // before other is used.
    return dynamic_cast<const Human*>(other.get()) && other->isFaceCover() == isFaceCover();
}

bool Human::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    // Asked after the base rule and before the face rule: sparing a creature cancels the hostility
    // between a covered and a bare face, but not one the base class has already found.
    if (sparesFromHostility(other)) {
        return false;
    }
    return dynamic_cast<const Human*>(other.get()) && other->isFaceCover() != isFaceCover();
}

bool Human::isSentry() const {
    if (isMerchant()) {
        return true;
    }
    // Four of these names are sentries at any time, while Guard and Sentry count only when there
    // is a hero in the first final phase. The name compared is the current one, not the listed
    // one.
    const std::string shown = getName().value_or("");
    if (shown == "Sorcerer" || shown == "Sorceress" || shown == "Henchman" || shown == "Cultist") {
        return true;
    }
    const auto hero = Singletons::player;
    return (shown == "Guard" || shown == "Sentry") && hero && hero->isFinalPhaseOne();
}

void Human::applyNamedTreatment(const std::string& listedName) {
    // Returns before the refill at the end, which would otherwise give this dead creature its full
    // health back.
    if (listedName == "Ken'nih") {
        becomeKnownAs("Ken'nih");
        setHealth(0);
        setDeadened(true);
        return;
    }
    if (isGuardOrCaster(listedName)) {
        fitGuardGear(listedName == "Knight" || listedName == "Archmage");
    } else if (listedName == "Blackhand") {
        poisonBlackhandsBlades();
    } else {
        // Names without a row in the table also come here; they keep their gear and are still
        // refilled below.
        fitUniqueGear(listedName);
    }
    setHealth(getMaxHealth());
    adjustEnergy(getMaxEnergy() - getEnergy());
}

// Everyone treated here gets the ring and one chance of an enchant on the main hand. A commander's
// main hand is then rolled for again: on a 2 and then a 5 the first die does nothing, and the
// second blesses, mends and enchants it.
void Human::fitGuardGear(bool commander) {
    Gear::fitJewel(*this, Equipment::RING_1, "Ring of Sustenance", true, true, false);
    maybeEnchant(getEquippedItem(Equipment::PRI_MH));
    if (!commander) {
        return;
    }
    // Each of the four dice is rolled whatever the slot holds, so that an empty slot or a
    // quiver in the off hand leaves the later draws where they fall for any commander.
    const auto enchantFully = [](const std::shared_ptr<Item>& item, bool bless) {
        // The die has to stand left of the item test, since && would skip the roll for an empty
        // slot.
        if (rollsHigh() && item) {
            if (bless) {
                item->setBlessed(true);
            }
            item->setDamaged(false);
            Magic::applyRandomEnchant(item);
        }
    };
    enchantFully(getEquippedItem(Equipment::PRI_MH), true);
    enchantFully(getEquippedItem(Equipment::HELMET), false);
    enchantFully(getEquippedItem(Equipment::ARMOUR), false);
    const auto off = getEquippedItem(Equipment::PRI_OH);
    enchantFully(std::dynamic_pointer_cast<Enchantable>(off) ? off : nullptr, false);
}

void Human::fitUniqueGear(const std::string& listedName) {
    const auto& table = uniqueCharacters();
    const auto found = std::find_if(table.begin(), table.end(), [&](const UniqueCharacter& u) {
        return listedName == u.listedName;
    });
    // An unknown name leaves before any change, so the supplies below go only to characters in the
    // table.
    if (found == table.end()) {
        return;
    }
    changePiece(getEquippedItem(Equipment::PRI_MH), found->mainHand);
    if (found->offHandAsMainHand) {
        changePiece(getEquippedItem(Equipment::PRI_OH), found->mainHand);
    }
    changePiece(getEquippedItem(Equipment::HELMET), found->helmet);
    changePiece(getEquippedItem(Equipment::ARMOUR), found->armour);
    for (const Jewel& jewel : found->jewels) {
        Gear::fitJewel(*this, jewel.slot, jewel.name, jewel.blessed, jewel.isStatic, jewel.cursed);
    }
    Gear::packSupplies(*this);
    // Compared with the listed name, not the alias; the three scrolls come on top of the common
    // supplies.
    if (listedName == "Ryan") {
        for (int i = 0; i < 3; ++i) {
            Gear::pack(*this, Item::createItem("Scroll of Polymorph", true));
        }
    }
    becomeKnownAs(found->alias);
    // 0 is a real value for these looks and only negative ones are skipped: Gyffendal's hair
    // colour is set to 0, while Morvek keeps all three as drawn.
    if (found->baseColor >= 0) {
        setBaseColor(found->baseColor);
    }
    if (found->hairStyle >= 0) {
        setHairStyle(found->hairStyle);
    }
    if (found->hairColor >= 0) {
        setHairColor(found->hairColor);
    }
}

void Human::poisonBlackhandsBlades() {
    // Rolled once, before the loop, so both blades carry the same pair of poisons. A 3 picks index
    // 2, paralytic, and the word is deadly plus paralytic. The clamp keeps the index within 0 to
    // 5.
    const int extra = BLACKHAND_POISONS[std::clamp(Dice::roll("D6"), 1, 6) - 1];
    const int word = Poisons::DEADLY_POISON + extra;
    for (int slot : {Equipment::PRI_MH, Equipment::PRI_OH}) {
        const auto item = getEquippedItem(slot);
        // Each hand has its own die for the enchant, so one blade may get one and the other not;
        // the poison is applied either way.
        maybeEnchant(item);
        if (item) {
            Gear::poison(item, word, 1);
        }
    }
}

} // namespace quarn
