// The built-in lists of beasts, daemons, undead, orcs, monsters and the boss.

#include "creatures/CreatureRows.h"

#include "creatures/CreatureList.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <string>

namespace quarn {

namespace {

using Gear = CreatureRowWriter::Gear;
using Table = CreatureRowWriter::Table;

// A beast or monster row: natural weapons, then the step sound and the sheet.
struct Animal {
    // The text members are borrowed pointers, so whatever they point at must live until
    // writeAnimal has run. String literals last for the whole program; text put together at run
    // time needs a named owner.
    const char* name;
    const char* type;
    // A dash makes the row leave out "rolls" altogether, as for the Dread wolf; the attribute is
    // not written with an empty value.
    const char* rolls;
    // Takes the dash in the same way: the Drake writes "2", while the Cave bear gets no "lightrd"
    // attribute.
    const char* lightrd;
    // Held by value. The beasts spell their numbers out inside the row, while the monster rows
    // copy a local table, so two rows can start from the same one.
    Table levels;
    // The number in each pair becomes part of the attribute name, so the numbers need not start at
    // 0 or run without gaps: the Spider's single entry {4, "Crushing Blow"} is written as
    // "talent4". The list only refers to its elements. They live as long as the Animal that was
    // initialised from the braces, so a copy must not outlive that original.
    std::initializer_list<std::pair<int, const char*>> talents;
    // Numbered like the talents. Empty braces add no "spell" attribute, which is the case for all
    // the beasts.
    std::initializer_list<std::pair<int, const char*>> spells;
    // Must not be null: it is turned into a std::string without a test, unlike the off hand.
    const char* mainHand;
    // Null means that the row has no "pri_oh" entry. A dash would not do here, since gear does not
    // filter its items and would write the dash as the item's name.
    const char* offHand;
    // One path for a beast. For a monster it is two paths joined by a comma, held in a local
    // string of the list builder.
    const char* movesnd;
    const char* tileset;
    // Attribute names and values, written in the order listed, between "tileset" and "killexp".
    // Empty braces write nothing.
    std::initializer_list<std::pair<const char*, const char*>> loot;
    // A number kept as text. It goes through the two-argument add, so it needs a real value in
    // each row; a dash would be written out.
    const char* killexp;
};

// The order of the calls is the order of the attributes: type, rolls, light radius, the eight
// level bands, talents, spells, hands, sound, sheet, loot and killexp. Moving a call moves its
// attributes in the row. Nothing is returned, because the writer's constructor has already put the
// row into the list under root.
void writeAnimal(const std::shared_ptr<XMLNode>& root, const Animal& animal) {
    CreatureRowWriter row(root, animal.name);
    row.add({{"type", animal.type}, {"rolls", animal.rolls}, {"lightrd", animal.lightrd}})
        .levels(animal.levels)
        .numbered("talent", animal.talents)
        .numbered("spell", animal.spells)
        .gear("pri_mh", {{"*", animal.mainHand}});
    // The test has to come before the call, because gear stores the item in a std::string and
    // building one from a null pointer is undefined. The Cave bear, with "Massive Claw" and
    // "Ferocius Bite", gets both "pri_mh*" and "pri_oh*"; the Mamalob, with a null off hand, gets
    // only "pri_mh*".
    if (animal.offHand) {
        row.gear("pri_oh", {{"*", animal.offHand}});
    }
    row.add({{"movesnd", animal.movesnd}, {"tileset", animal.tileset}})
        .add(animal.loot)
        .add("killexp", animal.killexp);
}

// A humanoid row of the daemon, undead and orc lists.
struct Humanoid {
    // The struct is made as a temporary argument for each writeHumanoid call, so this pointer and
    // the lists below need to last only until that call returns.
    const char* name;
    const char* type;
    // A dash leaves the attribute out, as for the Undead captain and the Orc boss.
    const char* rolls;
    // Written straight after "rolls". The dash works here too: the Orc boss and eight of the ten
    // ghost rows have no "female" attribute.
    const char* female;
    // A reference, so the table is not copied for the row. It must stay alive as long as the
    // struct; the rows in this file bind it to the static tables of the class.
    const Table& levels;
    // The numbers are kept as given: the Daemon row writes "talent1" to "talent3" and no
    // "talent0", while the Devourer row writes "talent0" to "talent2".
    std::initializer_list<std::pair<int, const char*>> talents;
    std::initializer_list<std::pair<int, const char*>> spells;
    // Goes through the two-argument add, so it is written whatever it holds. Each row has to name
    // a real sheet.
    const char* tileset;
    // Slots are written in the order listed here, while the faces inside one slot are sorted by
    // the writer. The entries are held by value, so a shared set such as LIGHT_ARMOUR is copied
    // into each row that names it.
    std::initializer_list<std::pair<const char*, Gear>> gear;
    std::initializer_list<std::pair<const char*, const char*>> loot;
    const char* killexp;
};

// Works like writeAnimal but with another layout: "female" follows "rolls", the light radius is
// fixed at "2", the sheet comes before the gear, and there is no "movesnd". A humanoid that needs
// another light radius cannot be expressed without a new member in the struct.
void writeHumanoid(const std::shared_ptr<XMLNode>& root, const Humanoid& humanoid) {
    CreatureRowWriter row(root, humanoid.name);
    row.add({{"type", humanoid.type},
             {"rolls", humanoid.rolls},
             {"female", humanoid.female},
             {"lightrd", "2"}})
        .levels(humanoid.levels)
        .numbered("talent", humanoid.talents)
        .numbered("spell", humanoid.spells)
        .add("tileset", humanoid.tileset);
    // An unused slot is simply not listed, so no null test is needed as for an animal's off hand.
    // The Impaler lists only "pri_mh" and gets no other gear attribute.
    for (const auto& [slot, entries] : humanoid.gear) {
        row.gear(slot, entries);
    }
    // Loot has to come after the gear loop and before "killexp" to keep the row's attribute order.
    row.add(humanoid.loot).add("killexp", humanoid.killexp);
}

// Expands to "helmet3" and "helmet4" with the Leather Cap, then "helmet5", "helmet6" and
// "helmet+". Faces 1 and 2 get no attribute, because there is no "*" entry to stand for them.
// These shared sets are filled during static initialisation, so the list builders must not run
// before that is done.
const Gear LIGHT_HELMET = {
    {"3-4", "Leather Cap"}, {"5", "Studded Cap"}, {"6", "Leather Helm"}, {"+", "Studded Helm"}};
// Starts at face 3 like the helmets, so a row using both sets names neither a helmet nor an armour
// for faces 1 and 2.
const Gear LIGHT_ARMOUR = {
    {"3-4", "Padded Armour"}, {"5-6", "Leather Armour"}, {"+", "Studded Armour"}};
// Differs from SHAMAN_HELMET in faces 5 and 6 only: here 5 is the Leather Helm and 6 the Studded
// Cap, there it is the other way round. Merging the two sets would change one of the lists.
// Neither has a "+" entry.
const Gear MAGE_HELMET = {{"3-4", "Leather Cap"}, {"5", "Leather Helm"}, {"6", "Studded Cap"}};
const Gear SHAMAN_HELMET = {{"3-4", "Leather Cap"}, {"5", "Studded Cap"}, {"6", "Leather Helm"}};
// The same faces and items as LIGHT_ARMOUR without its "+" entry, so a caster's row has no
// "armour+" attribute.
const Gear MAGE_ARMOUR = {{"3-4", "Padded Armour"}, {"5-6", "Leather Armour"}};
// Names all six faces, so "*" is not needed: 1 and 2 give the Crossbow, 3 to 5 the Bow and 6 the
// Recurve.
const Gear BOW_HAND = {{"1-2", "Crossbow"}, {"3-5", "Bow"}, {"6", "Recurve"}};

} // namespace

// Lays the rows out in a local array first and then writes them in one loop, so that adding a
// beast means adding an element and no code. The tree starts as an empty list, and the rows are
// hung under its root.
std::shared_ptr<XMLTree> CreatureRows::builtInBeastList() {
    auto tree = CreatureList::emptyList("Beast list", "21,17,13");
    const auto root = tree->getRoot();
    // Members are filled by position and many neighbours are plain strings, so two swapped strings
    // still compile and end up under the wrong attributes. The three opening braces of a table
    // stand for the Table, its inner array and the first band. Eight bands are expected: a missing
    // one would be filled with zeros without an error, while a ninth would not compile. As an
    // example, the Dire wolf's first band is written as level1="6,7,7,6,0,0,0,0,0,0".
    const Animal beasts[] = {
        {"Dire wolf",
         "Melee,Small,Beast,Fast,Hostile",
         "3,4,5,6",
         "-",
         {{{6, 7, 7, 6, 0, 0, 0, 0, 0, 0},
           {6, 7, 8, 6, 0, 0, 0, 0, 0, 0},
           {6, 8, 8, 6, 1, 0, 0, 0, 0, 0},
           {6, 8, 9, 6, 1, 0, 0, 0, 0, 0},
           {6, 9, 9, 6, 1, 0, 0, 0, 0, 0},
           {7, 9, 9, 6, 2, 0, 0, 0, 0, 0},
           {7, 9, 10, 6, 2, 0, 0, 0, 0, 0},
           {7, 10, 10, 6, 2, 0, 0, 0, 0, 0}}},
         {{0, "Sixth Sense"}, {1, "Heroic Charge"}},
         {},
         "Vicious Bite",
         nullptr,
         "sounds/actions/wolfMove.wav",
         "creatures/wolf.png",
         {{"rawmeat", "D2-1"}},
         "8"},
        {"Dog",
         "Melee,Small,Beast,Fast",
         "5,6",
         "-",
         {{{5, 7, 6, 6, 0, 0, 0, 0, 0, 0},
           {5, 7, 7, 6, 0, 0, 0, 0, 0, 0},
           {6, 7, 7, 6, 1, 0, 0, 0, 0, 0},
           {6, 8, 7, 6, 1, 0, 0, 0, 0, 0},
           {6, 8, 8, 6, 1, 0, 0, 0, 0, 0},
           {6, 9, 8, 6, 2, 0, 0, 0, 0, 0},
           {6, 9, 9, 6, 2, 0, 0, 0, 0, 0},
           {6, 10, 9, 6, 2, 0, 0, 0, 0, 0}}},
         {{0, "Sixth Sense"}, {1, "Trap Master"}},
         {},
         "Vicious Bite",
         nullptr,
         "sounds/actions/dogMove.wav",
         "creatures/dog.png",
         {},
         "5"},
        {"Dread bat",
         "Melee,Small,Beast,Fast,Winged,Hostile",
         "1,2,3,4,5,6",
         "-",
         {{{5, 7, 6, 6, 0, 0, 0, 0, 0, 1},
           {5, 7, 7, 6, 0, 0, 0, 0, 0, 1},
           {6, 7, 7, 6, 1, 0, 0, 0, 0, 2},
           {6, 8, 7, 6, 1, 0, 0, 0, 0, 2},
           {6, 8, 8, 6, 1, 0, 0, 0, 0, 2},
           {6, 9, 8, 6, 2, 0, 0, 0, 0, 3},
           {6, 9, 9, 6, 2, 0, 0, 0, 0, 3},
           {7, 9, 9, 6, 2, 0, 0, 0, 0, 3}}},
         {{0, "Sixth Sense"}},
         {},
         "Vampiric Bite",
         nullptr,
         "sounds/actions/batMove.wav",
         "creatures/bat.png",
         {},
         "5"},
        {"Giant rat",
         "Melee,Small,Beast,Hostile",
         "1,2,3,4,5,6",
         "-",
         {{{7, 5, 6, 6, 0, 0, 0, 0, 1, 3},
           {7, 5, 7, 6, 0, 0, 0, 0, 1, 3},
           {7, 6, 7, 6, 1, 0, 0, 0, 2, 5},
           {8, 6, 7, 6, 1, 0, 0, 0, 2, 5},
           {8, 6, 8, 6, 1, 0, 0, 0, 2, 5},
           {9, 6, 8, 6, 2, 0, 0, 0, 3, 8},
           {9, 6, 9, 6, 2, 0, 0, 0, 3, 8},
           {9, 7, 9, 6, 2, 0, 0, 0, 3, 8}}},
         {{0, "Sixth Sense"}},
         {},
         "Infectious Bite",
         nullptr,
         "sounds/actions/ratMove.wav",
         "creatures/rat.png",
         {},
         "5"},
        {"Giant snail",
         "Melee,Small,Beast,Slow",
         "1,2,3,4,5,6",
         "-",
         {{{6, 6, 7, 5, 1, 1, 1, 1, 1, 1},
           {6, 6, 8, 5, 1, 1, 1, 1, 1, 1},
           {7, 6, 8, 5, 2, 2, 2, 2, 2, 2},
           {7, 6, 9, 5, 2, 2, 2, 2, 2, 2},
           {7, 6, 9, 6, 2, 2, 2, 2, 2, 2},
           {8, 6, 9, 6, 3, 3, 3, 3, 3, 3},
           {8, 6, 10, 6, 3, 3, 3, 3, 3, 3},
           {8, 7, 10, 6, 3, 3, 3, 3, 3, 3}}},
         {},
         {},
         "Corrosive Bite",
         nullptr,
         "sounds/actions/snailMove.wav",
         "creatures/snail.png",
         {},
         "5"},
        {"Snake",
         "Melee,Small,Beast,Hostile",
         "1,2,3,4,5,6",
         "-",
         {{{5, 7, 6, 6, 0, 0, 0, 0, 1, 0},
           {5, 7, 7, 6, 0, 0, 0, 0, 1, 0},
           {6, 7, 7, 6, 1, 0, 0, 0, 2, 0},
           {6, 8, 7, 6, 1, 0, 0, 0, 2, 0},
           {6, 8, 8, 6, 1, 0, 0, 0, 2, 0},
           {6, 9, 8, 6, 2, 0, 0, 0, 3, 0},
           {6, 9, 9, 6, 2, 0, 0, 0, 3, 0},
           {7, 9, 9, 6, 2, 0, 0, 0, 3, 0}}},
         {{0, "Silent Move"}},
         {},
         "Venomous Bite",
         nullptr,
         "sounds/actions/snakeMove.wav",
         "creatures/snake.png",
         {},
         "5"},
        {"Spider",
         "Melee,Small,Beast,Strider,Hostile",
         "1,2,3,4,5,6",
         "-",
         {{{7, 5, 6, 6, 0, 0, 0, 0, 1, 0},
           {7, 5, 7, 6, 0, 0, 0, 0, 1, 0},
           {7, 6, 7, 6, 1, 0, 0, 0, 2, 0},
           {7, 6, 8, 6, 1, 0, 0, 0, 2, 0},
           {8, 6, 8, 6, 1, 0, 0, 0, 2, 0},
           {8, 6, 9, 6, 2, 0, 0, 0, 3, 0},
           {9, 6, 9, 6, 2, 0, 0, 0, 3, 0},
           {9, 7, 9, 6, 2, 0, 0, 0, 3, 0}}},
         {{4, "Crushing Blow"}},
         {},
         "Venomous Bite",
         nullptr,
         "sounds/actions/spiderMove.wav",
         "creatures/spider.png",
         {},
         "5"},
        {"Whelp",
         "Melee,Small,Beast,Winged,Hostile",
         "4,5,6",
         "-",
         {{{6, 6, 6, 6, 1, 3, 0, 0, 0, 0},
           {6, 6, 7, 6, 1, 3, 0, 0, 0, 0},
           {6, 7, 7, 6, 2, 5, 0, 0, 0, 0},
           {6, 7, 8, 6, 2, 5, 0, 0, 0, 0},
           {7, 7, 8, 6, 2, 5, 0, 0, 0, 0},
           {7, 8, 8, 6, 3, 8, 0, 0, 0, 0},
           {7, 8, 9, 6, 3, 8, 0, 0, 0, 0},
           {7, 9, 9, 6, 3, 8, 0, 0, 0, 0}}},
         {},
         {},
         "Fire Breath",
         nullptr,
         "sounds/actions/whelpMove.wav",
         "creatures/whelp.png",
         {},
         "5"},
        {"Dread wolf",
         "Melee,Beast,Fast,Hostile",
         "-",
         "-",
         {{{6, 8, 8, 6, 0, 0, 0, 0, 0, 0},
           {6, 8, 9, 6, 0, 0, 0, 0, 0, 0},
           {6, 9, 9, 6, 1, 0, 0, 0, 1, 1},
           {7, 9, 9, 6, 1, 0, 0, 0, 1, 1},
           {7, 9, 10, 6, 1, 0, 0, 0, 1, 1},
           {7, 10, 10, 6, 2, 0, 0, 0, 2, 2},
           {7, 10, 11, 6, 2, 0, 0, 0, 2, 2},
           {7, 11, 11, 6, 2, 0, 0, 0, 2, 2}}},
         {{0, "Sixth Sense"}, {1, "Heroic Charge"}, {2, "Blade Flurry"}},
         {},
         "Ferocius Bite",
         nullptr,
         "sounds/actions/wolfMove.wav",
         "creatures/dreadWolf.png",
         {{"rawmeat", "D2-1"}},
         "12"},
    };
    // Array order is row order in the list. The reference avoids copying each element with its
    // whole level table.
    for (const auto& beast : beasts) {
        writeAnimal(root, beast);
    }
    return tree;
}

// Each band adds one point to one of strength, agility and stamina: 8,6,8 at "level1", 9,6,8 at
// "level2", and so on to 11,7,11 at "level20". The six resistances move together in steps, 1 for
// the first two bands, 2 for the next three and 3 for the last three. A changed value has to be
// placed by band index, as nothing in a row says which level it is for.
const CreatureRows::Table CreatureRows::DAEMON_MELEE_ABILITIES = {
    {{8, 6, 8, 6, 1, 1, 1, 1, 1, 1},
     {9, 6, 8, 6, 1, 1, 1, 1, 1, 1},
     {9, 6, 9, 6, 2, 2, 2, 2, 2, 2},
     {9, 7, 9, 6, 2, 2, 2, 2, 2, 2},
     {10, 7, 9, 6, 2, 2, 2, 2, 2, 2},
     {10, 7, 10, 6, 3, 3, 3, 3, 3, 3},
     {11, 7, 10, 6, 3, 3, 3, 3, 3, 3},
     {11, 7, 11, 6, 3, 3, 3, 3, 3, 3}}};
// Starts from the same first band as the melee table and has the same resistances, but puts more
// of the growth into agility. It ends at 10,9,10 where the melee table ends at 11,7,11.
const CreatureRows::Table CreatureRows::DAEMON_WINGED_ABILITIES = {
    {{8, 6, 8, 6, 1, 1, 1, 1, 1, 1},
     {8, 7, 8, 6, 1, 1, 1, 1, 1, 1},
     {9, 7, 8, 6, 2, 2, 2, 2, 2, 2},
     {9, 7, 9, 6, 2, 2, 2, 2, 2, 2},
     {9, 8, 9, 6, 2, 2, 2, 2, 2, 2},
     {10, 8, 9, 6, 3, 3, 3, 3, 3, 3},
     {10, 8, 10, 6, 3, 3, 3, 3, 3, 3},
     {10, 9, 10, 6, 3, 3, 3, 3, 3, 3}}};
// Begins with 7 in each of the four abilities, and charisma stays at 7 throughout. Physical
// resistance is one point below the other five in each band: 0 against 1 at the start, 2 against 3
// at the end.
const CreatureRows::Table CreatureRows::DAEMON_CASTER_ABILITIES = {
    {{7, 7, 7, 7, 0, 1, 1, 1, 1, 1},
     {8, 7, 7, 7, 0, 1, 1, 1, 1, 1},
     {8, 7, 8, 7, 1, 2, 2, 2, 2, 2},
     {8, 8, 8, 7, 1, 2, 2, 2, 2, 2},
     {8, 8, 9, 7, 1, 2, 2, 2, 2, 2},
     {9, 8, 9, 7, 2, 3, 3, 3, 3, 3},
     {9, 8, 10, 7, 2, 3, 3, 3, 3, 3},
     {10, 8, 10, 7, 2, 3, 3, 3, 3, 3}}};

// The three rows divide the values 1 to 6 in "rolls" between them: the Daemon has 1 to 3, the
// Impaler 4 and 5, the Devourer 6. A new row with rolls of its own has to take them from one of
// these to keep the values from overlapping.
std::shared_ptr<XMLTree> CreatureRows::builtInDaemonList() {
    auto tree = CreatureList::emptyList("Daemon list", "3,7,13");
    const auto root = tree->getRoot();
    // Shared by the three rows, so a change of sheet is made once. It points at a literal and so
    // stays valid through the calls.
    const char* sheet = "creatures/daemons.png";
    // The main hand names all six faces, the off hand only 4 to 6. On faces 1 to 3 the row
    // therefore has an Axe under "pri_mh" and no "pri_oh" attribute at all. The empty braces after
    // the talents are the spells; they must stay, because the members after them are filled by
    // position.
    writeHumanoid(root, {"Daemon",
                         "Melee,Medium,Humanoid,Daemon,Hostile",
                         "1,2,3",
                         "1,2",
                         DAEMON_MELEE_ABILITIES,
                         {{1, "Strong Will"}, {2, "Heroic Charge"}, {3, "Dual Wield"}},
                         {},
                         sheet,
                         {{"pri_mh", {{"1-3", "Axe"}, {"4-5", "Sword"}, {"6", "Hammer"}}},
                          {"pri_oh", {{"4-5", "Axe"}, {"6", "Sword"}}}},
                         {{"amulet", "2D6,11"},
                          {"ring_1", "2D6,11"},
                          {"ring_2", "2D6,11"},
                          {"scroll", "2D6,12"},
                          {"potion", "2D6,12"},
                          {"coins", "2D6"},
                          {"enchants", "2D6,12"}},
                         "12"});
    // A single "*" entry gives one attribute, "pri_mh*", instead of six. This row has no "scroll"
    // or "potion" among its loot, unlike the Daemon above, and this is expressed by leaving the
    // pairs out.
    writeHumanoid(root, {"Impaler",
                         "Melee,Medium,Humanoid,Daemon,Cloaked,Hostile",
                         "4,5",
                         "1,2",
                         DAEMON_WINGED_ABILITIES,
                         {{1, "Strong Will"}, {2, "Heroic Charge"}, {3, "Crushing Blow"}},
                         {},
                         sheet,
                         {{"pri_mh", {{"*", "Spear"}}}},
                         {{"amulet", "2D6,11"},
                          {"ring_1", "2D6,11"},
                          {"ring_2", "2D6,11"},
                          {"coins", "2D6"},
                          {"enchants", "2D6,12"}},
                         "12"});
    // The devourer's row carries its souls before its coins.
    writeHumanoid(root, {"Devourer",
                         "Caster,Medium,Humanoid,Daemon,Cloaked,RightOrLeftCloak,Hostile",
                         "6",
                         "1,2",
                         DAEMON_CASTER_ABILITIES,
                         {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Strong Will"}},
                         {{0, "Venomous Orb"}, {1, "Virulent Orb"}, {2, "Release Soul"}},
                         sheet,
                         {{"pri_mh", {{"*", "Staff"}}}},
                         {{"amulet", "2D6,11"},
                          {"ring_1", "2D6,11"},
                          {"ring_2", "2D6,11"},
                          {"scroll", "2D6,11"},
                          {"potion", "2D6,11"},
                          {"wand", "2D6,12"},
                          {"tome", "2D6,12"},
                          {"souls", "D3"},
                          {"coins", "2D6"},
                          {"enchants", "2D6,12"}},
                         "12"});
    return tree;
}

// Abilities grow by one point per band, from 7,7,7 to 10,8,10 in strength, agility and stamina.
// The resistances fall into three groups: physical stays 0 until the last three bands, fire and
// frost go 1, 2, 3, and shock, poison and disease go 3, 5, 8. The steps come at "level5" and
// "level14".
const CreatureRows::Table CreatureRows::UNDEAD_MELEE_ABILITIES = {
    {{7, 7, 7, 7, 0, 1, 1, 3, 3, 3},
     {7, 7, 8, 7, 0, 1, 1, 3, 3, 3},
     {8, 7, 8, 7, 0, 2, 2, 5, 5, 5},
     {8, 7, 9, 7, 0, 2, 2, 5, 5, 5},
     {9, 7, 9, 7, 0, 2, 2, 5, 5, 5},
     {9, 8, 9, 7, 1, 3, 3, 8, 8, 8},
     {9, 8, 10, 7, 1, 3, 3, 8, 8, 8},
     {10, 8, 10, 7, 1, 3, 3, 8, 8, 8}}};
// The melee table with the strength and agility columns exchanged: the last band has 8,10 where
// that one has 10,8. Stamina, charisma and the resistances are the same, so a change to those in
// one table usually needs making in the other.
const CreatureRows::Table CreatureRows::UNDEAD_RANGED_ABILITIES = {
    {{7, 7, 7, 7, 0, 1, 1, 3, 3, 3},
     {7, 7, 8, 7, 0, 1, 1, 3, 3, 3},
     {7, 8, 8, 7, 0, 2, 2, 5, 5, 5},
     {7, 8, 9, 7, 0, 2, 2, 5, 5, 5},
     {7, 9, 9, 7, 0, 2, 2, 5, 5, 5},
     {8, 9, 9, 7, 1, 3, 3, 8, 8, 8},
     {8, 9, 10, 7, 1, 3, 3, 8, 8, 8},
     {8, 10, 10, 7, 1, 3, 3, 8, 8, 8}}};
// Strength stays at 7 in all the bands, and charisma grows from 7 to 10 instead. The resistances
// match the two tables above. The ghost rows use this table as well as the mage, so an edit here
// reaches eleven rows.
const CreatureRows::Table CreatureRows::UNDEAD_CASTER_ABILITIES = {
    {{7, 7, 7, 7, 0, 1, 1, 3, 3, 3},
     {7, 7, 7, 8, 0, 1, 1, 3, 3, 3},
     {7, 7, 8, 8, 0, 2, 2, 5, 5, 5},
     {7, 7, 8, 9, 0, 2, 2, 5, 5, 5},
     {7, 7, 9, 9, 0, 2, 2, 5, 5, 5},
     {7, 8, 9, 9, 1, 3, 3, 8, 8, 8},
     {7, 8, 10, 9, 1, 3, 3, 8, 8, 8},
     {7, 8, 10, 10, 1, 3, 3, 8, 8, 8}}};

// Writes four humanoid rows and then ten rows from a loop. Only the first three carry "rolls",
// which split 1 to 6 as 1 to 3, 4 and 5, and 6; the captain and the ghost rows give a dash and so
// have no such attribute.
std::shared_ptr<XMLTree> CreatureRows::builtInUndeadList() {
    auto tree = CreatureList::emptyList("Undead list", "3,7,13");
    const auto root = tree->getRoot();
    const char* sheet = "creatures/undeads.png";
    // The off hand starts at face 4, so on faces 1 to 3 the row names a main weapon and no shield.
    // Helmet and armour come from the shared light sets, which the archer below uses too; changing
    // a set changes both rows and the Orc grunt.
    writeHumanoid(root, {"Undead warrior",
                         "Melee,Medium,Humanoid,Undead,Hostile",
                         "1,2,3",
                         "1,2",
                         UNDEAD_MELEE_ABILITIES,
                         {{1, "Strong Will"}, {2, "Deadly Throw"}, {3, "Crushing Blow"}},
                         {},
                         sheet,
                         {{"pri_mh", {{"1-2", "Axe"}, {"3-4", "Mace"}, {"5-6", "Sword"}}},
                          {"pri_oh", {{"4-5", "Buckler"}, {"6", "Target"}}},
                          {"helmet", LIGHT_HELMET},
                          {"armour", LIGHT_ARMOUR}},
                         {{"amulet", "2D6,12"},
                          {"ring_1", "2D6,12"},
                          {"ring_2", "2D6,12"},
                          {"scroll", "D6,6"},
                          {"potion", "D6,6"},
                          {"coins", "2D6"},
                          {"enchants", "2D6,12"}},
                         "10"});
    // Two weapon slots are filled: "pri_mh" by face from BOW_HAND and "sec_mh" with one Dagger for
    // the whole slot. The loot adds "arrows", which the warrior's row does not have.
    writeHumanoid(root, {"Undead archer",
                         "Ranged,Medium,Humanoid,Undead,Hostile",
                         "4,5",
                         "1,2",
                         UNDEAD_RANGED_ABILITIES,
                         {{1, "Strong Will"}, {2, "Steady Shot"}, {3, "Aimed Shot"}},
                         {},
                         sheet,
                         {{"pri_mh", BOW_HAND},
                          {"sec_mh", {{"*", "Dagger"}}},
                          {"helmet", LIGHT_HELMET},
                          {"armour", LIGHT_ARMOUR}},
                         {{"amulet", "2D6,12"},
                          {"ring_1", "2D6,12"},
                          {"ring_2", "2D6,12"},
                          {"arrows", "D6,6"},
                          {"scroll", "D6,6"},
                          {"potion", "D6,6"},
                          {"coins", "2D6"},
                          {"enchants", "2D6,12"}},
                         "12"});
    // Uses the caster's helmet and armour sets, which have no "+" entry. Talents and spells are
    // numbered separately, so both may start at 0: the row has "talent0" to "talent3" and "spell0"
    // to "spell2".
    writeHumanoid(
        root,
        {"Undead mage",
         "Caster,Ranged,Medium,Humanoid,Undead,Hostile,Cloaked",
         "6",
         "1,2",
         UNDEAD_CASTER_ABILITIES,
         {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Sixth Sense"}, {3, "Strong Will"}},
         {{0, "Frozen Orb"}, {1, "Plane Shift"}, {2, "Bestow Curse"}},
         sheet,
         {{"pri_mh", {{"*", "Staff"}}}, {"helmet", MAGE_HELMET}, {"armour", MAGE_ARMOUR}},
         {{"amulet", "2D6,12"},
          {"ring_1", "2D6,12"},
          {"ring_2", "2D6,12"},
          {"scroll", "D6,6"},
          {"potion", "D6,6"},
          {"wand", "2D6,11"},
          {"tome", "2D6,11"},
          {"coins", "2D6"},
          {"enchants", "2D6,12"}},
         "12"});
    // Shares the warrior's level table and main weapons, and differs in having fixed armour: each
    // "*" entry writes a single attribute, such as "helmet*" with the Chain Helm, in place of
    // entries by face.
    writeHumanoid(root, {"Undead captain",
                         "Melee,Medium,Humanoid,Undead,Hostile",
                         "-",
                         "1,2",
                         UNDEAD_MELEE_ABILITIES,
                         {{1, "Strong Will"},
                          {2, "Dual Wield"},
                          {3, "Shield Bash"},
                          {4, "Crushing Blow"},
                          {5, "Killing Blow"}},
                         {},
                         sheet,
                         {{"pri_mh", {{"1-2", "Axe"}, {"3-4", "Mace"}, {"5-6", "Sword"}}},
                          {"pri_oh", {{"*", "Target"}}},
                          {"helmet", {{"*", "Chain Helm"}}},
                          {"armour", {{"*", "Chain Armour"}}}},
                         {{"amulet", "2D6,10"},
                          {"ring_1", "2D6,10"},
                          {"ring_2", "2D6,10"},
                          {"foods", "2D6,10"},
                          {"coins", "5D6"},
                          {"enchants", "2D6,7"}},
                         "15"});
    // The ghost and the nine dead heroes share one template; two of the heroes are women.
    for (const char* name : {"Ghost", "Dodada", "Didud", "Davod", "Rivod", "Rereve", "Zerez",
                             "Zuduro", "Doruz", "Dideve"}) {
        // Made a std::string so that the comparisons below compare text. The loop variable is a
        // plain pointer, and == between it and a literal would compare addresses.
        const std::string key(name);
        // The comparisons bind tighter than the conditional, so both names select the list of six
        // values and the other eight get the dash, which writeHumanoid turns into no attribute.
        // The rows use a sheet of their own instead of the shared one. Their loot gives "coins"
        // before "souls", the reverse of the Devourer's row, and the list is written as it stands.
        writeHumanoid(root, {name,
                             "Caster,Ranged,Medium,Undead,Hostile,Ethereal",
                             "-",
                             key == "Rereve" || key == "Dideve" ? "1,2,3,4,5,6" : "-",
                             UNDEAD_CASTER_ABILITIES,
                             {{0, "Focused Cast"}, {1, "Strong Will"}, {2, "Silent Cast"}},
                             {{0, "Frozen Orb"}, {1, "Release Soul"}, {2, "Bestow Curse"}},
                             "creatures/ghost.png",
                             {{"pri_mh", {{"*", "Ghostly Touch"}}}},
                             {{"coins", "5D6"}, {"souls", "D3"}, {"enchants", "1"}},
                             "15"});
    }
    return tree;
}

// Strength and stamina take turns to grow, from 8 and 8 to 11 and 11, while agility gains a single
// point at "level14". Physical resistance is 0 up to that band and 1 from it on; the other five go
// 1, 2, 3. Three rows share this table: the grunt, the boss and the miner.
const CreatureRows::Table CreatureRows::ORC_MELEE_ABILITIES = {{{8, 6, 8, 6, 0, 1, 1, 1, 1, 1},
                                                                {8, 6, 9, 6, 0, 1, 1, 1, 1, 1},
                                                                {9, 6, 9, 6, 0, 2, 2, 2, 2, 2},
                                                                {9, 6, 10, 6, 0, 2, 2, 2, 2, 2},
                                                                {10, 6, 10, 6, 0, 2, 2, 2, 2, 2},
                                                                {10, 7, 10, 6, 1, 3, 3, 3, 3, 3},
                                                                {10, 7, 11, 6, 1, 3, 3, 3, 3, 3},
                                                                {11, 7, 11, 6, 1, 3, 3, 3, 3, 3}}};
// Stamina, charisma and the resistances are those of the melee table. The growth that goes into
// strength there goes mostly into agility here: the last band is 9,9,11 against 11,7,11.
const CreatureRows::Table CreatureRows::ORC_RANGED_ABILITIES = {{{8, 6, 8, 6, 0, 1, 1, 1, 1, 1},
                                                                 {8, 6, 9, 6, 0, 1, 1, 1, 1, 1},
                                                                 {8, 7, 9, 6, 0, 2, 2, 2, 2, 2},
                                                                 {8, 7, 10, 6, 0, 2, 2, 2, 2, 2},
                                                                 {8, 8, 10, 6, 0, 2, 2, 2, 2, 2},
                                                                 {9, 8, 10, 6, 1, 3, 3, 3, 3, 3},
                                                                 {9, 8, 11, 6, 1, 3, 3, 3, 3, 3},
                                                                 {9, 9, 11, 6, 1, 3, 3, 3, 3, 3}}};
// Follows the undead caster's table with strength one point higher and agility one lower in each
// band, such as 8,7,10,10 against 7,8,10,10 at "level20". The resistances are those of the other
// orc tables.
const CreatureRows::Table CreatureRows::ORC_CASTER_ABILITIES = {{{8, 6, 7, 7, 0, 1, 1, 1, 1, 1},
                                                                 {8, 6, 7, 8, 0, 1, 1, 1, 1, 1},
                                                                 {8, 6, 8, 8, 0, 2, 2, 2, 2, 2},
                                                                 {8, 6, 8, 9, 0, 2, 2, 2, 2, 2},
                                                                 {8, 6, 9, 9, 0, 2, 2, 2, 2, 2},
                                                                 {8, 7, 9, 9, 1, 3, 3, 3, 3, 3},
                                                                 {8, 7, 10, 9, 1, 3, 3, 3, 3, 3},
                                                                 {8, 7, 10, 10, 1, 3, 3, 3, 3, 3}}};

// Five rows. The grunt, archer and shaman share out 1 to 6 in "rolls"; the boss and the miner give
// a dash, so they are in the list by name but without that attribute.
std::shared_ptr<XMLTree> CreatureRows::builtInOrcList() {
    auto tree = CreatureList::emptyList("Orc list", "3,7,13");
    const auto root = tree->getRoot();
    const char* sheet = "creatures/orcs.png";
    // The main hand runs through all six faces in four entries: Club on 1 and 2, Axe on 3 and 4,
    // Mace on 5 and Sword on 6. No off hand is listed, so no face has one.
    writeHumanoid(root,
                  {"Orc grunt",
                   "Melee,Medium,Humanoid,Hostile",
                   "1,2,3",
                   "1,2",
                   ORC_MELEE_ABILITIES,
                   {{1, "Deadly Throw"}, {2, "Heroic Charge"}, {3, "Crushing Blow"}},
                   {},
                   sheet,
                   {{"pri_mh", {{"1-2", "Club"}, {"3-4", "Axe"}, {"5", "Mace"}, {"6", "Sword"}}},
                    {"helmet", LIGHT_HELMET},
                    {"armour", LIGHT_ARMOUR}},
                   {{"amulet", "2D6,12"},
                    {"ring_1", "2D6,12"},
                    {"ring_2", "2D6,12"},
                    {"scroll", "2D6,11"},
                    {"potion", "2D6,11"},
                    {"foods", "2D6,11"},
                    {"coins", "2D6"},
                    {"enchants", "2D6,12"},
                    {"rocks", "D3-1"}},
                   "10"});
    // Spells its helmet and armour out instead of using the light sets, because its entries start
    // at face 2 and have Studded Helm and Studded Armour on face 6, where the sets keep those for
    // "+". "armour2" to "armour6" are written, with no entry for face 1.
    writeHumanoid(
        root, {"Orc archer",
               "Ranged,Medium,Humanoid,Hostile",
               "4,5",
               "1,2",
               ORC_RANGED_ABILITIES,
               {{1, "Dark Vision"}, {2, "Steady Shot"}, {3, "Aimed Shot"}},
               {},
               sheet,
               {{"pri_mh", {{"1-3", "Branch"}, {"4-5", "Bow"}, {"6", "Recurve"}}},
                {"sec_mh", {{"*", "Club"}}},
                {"helmet",
                 {{"2", "Leather Cap"},
                  {"3", "Studded Cap"},
                  {"4-5", "Leather Helm"},
                  {"6", "Studded Helm"}}},
                {"armour",
                 {{"2-3", "Padded Armour"}, {"4-5", "Leather Armour"}, {"6", "Studded Armour"}}}},
               {{"amulet", "2D6,12"},
                {"ring_1", "2D6,12"},
                {"ring_2", "2D6,12"},
                {"arrows", "D6,6"},
                {"scroll", "2D6,11"},
                {"potion", "2D6,11"},
                {"foods", "2D6,11"},
                {"coins", "2D6"},
                {"enchants", "2D6,12"}},
               "12"});
    // Takes SHAMAN_HELMET but shares MAGE_ARMOUR with the Undead mage, so an edit to the armour
    // set shows up in both lists.
    writeHumanoid(
        root, {"Orc shaman",
               "Caster,Medium,Humanoid,Hostile,Cloaked",
               "6",
               "1,2",
               ORC_CASTER_ABILITIES,
               {{1, "Focused Cast"}, {2, "Silent Cast"}, {3, "Sixth Sense"}},
               {{0, "Electric Orb"}, {1, "Mage Armour"}, {2, "Renewing Touch"}},
               sheet,
               {{"pri_mh", {{"*", "Staff"}}}, {"helmet", SHAMAN_HELMET}, {"armour", MAGE_ARMOUR}},
               {{"amulet", "2D6,12"},
                {"ring_1", "2D6,12"},
                {"ring_2", "2D6,12"},
                {"scroll", "2D6,11"},
                {"potion", "2D6,11"},
                {"wand", "2D6,12"},
                {"tome", "2D6,12"},
                {"foods", "2D6,11"},
                {"coins", "2D6"},
                {"enchants", "2D6,12"}},
               "12"});
    // Both "rolls" and "female" are dashes, so "type" is followed directly by "lightrd". Its
    // weapons and armour are all "*" entries, one attribute for each slot. The abilities are those
    // of the grunt; the row stands out by its five talents, its gear and its loot.
    writeHumanoid(root, {"Orc boss",
                         "Melee,Medium,Humanoid,Hostile,Cloaked",
                         "-",
                         "-",
                         ORC_MELEE_ABILITIES,
                         {{0, "Dual Wield"},
                          {1, "Heroic Charge"},
                          {2, "Crushing Blow"},
                          {3, "Killing Blow"},
                          {4, "Strong Will"}},
                         {},
                         sheet,
                         {{"pri_mh", {{"*", "Axe"}}},
                          {"pri_oh", {{"*", "Axe"}}},
                          {"helmet", {{"*", "Chain Helm"}}},
                          {"armour", {{"*", "Chain Armour"}}}},
                         {{"amulet", "2D6,10"},
                          {"ring_1", "2D6,10"},
                          {"ring_2", "2D6,10"},
                          {"foods", "2D6,10"},
                          {"coins", "5D6"},
                          {"enchants", "2D6,7"}},
                         "15"});
    // Two empty pairs of braces in a row, talents first and spells second. Both are needed for
    // position, and neither writes anything.
    writeHumanoid(root, {"Orc miner",
                         "Melee,Medium,Humanoid,Hostile",
                         "-",
                         "1,2",
                         ORC_MELEE_ABILITIES,
                         {},
                         {},
                         sheet,
                         {{"pri_mh", {{"*", "Digger"}}}},
                         {{"potion", "2D6,11"}, {"coins", "D6"}},
                         "7"});
    return tree;
}

// Declares the level tables and sound strings as locals, then the rows that use them, then writes
// the rows. That order matters: the rows copy the tables but only point into the strings, which
// therefore have to exist first and last until the loop is done.
std::shared_ptr<XMLTree> CreatureRows::builtInMonsterList() {
    auto tree = CreatureList::emptyList("Monster list", "0,0,1");
    const auto root = tree->getRoot();
    // Strength leads the growth, from 8 to 12, with stamina going from 10 to 12 and agility
    // gaining its one point in the last band. Only physical resistance is above 0; it goes 2, 3,
    // 4.
    const Table bear = {{{8, 8, 10, 6, 2, 0, 0, 0, 0, 0},
                         {9, 8, 10, 6, 2, 0, 0, 0, 0, 0},
                         {10, 8, 10, 6, 3, 0, 0, 0, 0, 0},
                         {10, 8, 11, 6, 3, 0, 0, 0, 0, 0},
                         {11, 8, 11, 6, 3, 0, 0, 0, 0, 0},
                         {11, 8, 12, 6, 4, 0, 0, 0, 0, 0},
                         {12, 8, 12, 6, 4, 0, 0, 0, 0, 0},
                         {12, 9, 12, 6, 4, 0, 0, 0, 0, 0}}};
    // Frost is the strong resistance, at 3, 5, 8 over the usual steps, while fire stays at 1, 2,
    // 3. Charisma is 7 in each band, one above the bear's.
    const Table drake = {{{8, 8, 9, 7, 2, 1, 3, 1, 1, 1},
                          {9, 8, 9, 7, 2, 1, 3, 1, 1, 1},
                          {9, 8, 10, 7, 3, 2, 5, 2, 2, 2},
                          {10, 8, 10, 7, 3, 2, 5, 2, 2, 2},
                          {10, 8, 11, 7, 3, 2, 5, 2, 2, 2},
                          {11, 8, 11, 7, 4, 3, 8, 3, 3, 3},
                          {11, 8, 12, 7, 4, 3, 8, 3, 3, 3},
                          {12, 8, 12, 7, 4, 3, 8, 3, 3, 3}}};
    // Used by two rows, the Infernal and the Dark prince. Fire, poison and disease go 3, 5, 8, and
    // frost and shock 1, 2, 3. A change meant for one of the two needs a copy of the table.
    const Table infernal = {{{9, 7, 10, 6, 2, 3, 1, 1, 3, 3},
                             {10, 7, 10, 6, 2, 3, 1, 1, 3, 3},
                             {10, 7, 11, 6, 3, 5, 2, 2, 5, 5},
                             {11, 7, 11, 6, 3, 5, 2, 2, 5, 5},
                             {11, 7, 12, 6, 3, 5, 2, 2, 5, 5},
                             {12, 7, 12, 6, 4, 8, 3, 3, 8, 8},
                             {12, 8, 12, 6, 4, 8, 3, 3, 8, 8},
                             {12, 9, 12, 6, 4, 8, 3, 3, 8, 8}}};
    // The bear's abilities and physical resistance, with the other resistances added: poison goes
    // 3, 5, 8 and the rest 1, 2, 3.
    const Table mamalob = {{{8, 8, 10, 6, 2, 1, 1, 1, 3, 1},
                            {9, 8, 10, 6, 2, 1, 1, 1, 3, 1},
                            {10, 8, 10, 6, 3, 2, 2, 2, 5, 2},
                            {10, 8, 11, 6, 3, 2, 2, 2, 5, 2},
                            {11, 8, 11, 6, 3, 2, 2, 2, 5, 2},
                            {11, 8, 12, 6, 4, 3, 3, 3, 8, 3},
                            {12, 8, 12, 6, 4, 3, 3, 3, 8, 3},
                            {12, 9, 12, 6, 4, 3, 3, 3, 8, 3}}};
    // Again the bear's abilities, but with all six resistances equal, at 1, 2 and then 3. The
    // Wraith and the Banshee both use it.
    const Table wraith = {{{8, 8, 10, 6, 1, 1, 1, 1, 1, 1},
                           {9, 8, 10, 6, 1, 1, 1, 1, 1, 1},
                           {10, 8, 10, 6, 2, 2, 2, 2, 2, 2},
                           {10, 8, 11, 6, 2, 2, 2, 2, 2, 2},
                           {11, 8, 11, 6, 2, 2, 2, 2, 2, 2},
                           {11, 8, 12, 6, 3, 3, 3, 3, 3, 3},
                           {12, 8, 12, 6, 3, 3, 3, 3, 3, 3},
                           {12, 9, 12, 6, 3, 3, 3, 3, 3, 3}}};
    // Here charisma grows as well, from 6 to 8, and strength comes later than in the bear's table:
    // still 8 at "level5" and 11 at "level20". Poison and disease go 3, 4, 5, not 3, 5, 8 as
    // elsewhere.
    const Table glutopod = {{{8, 8, 10, 6, 3, 1, 1, 1, 3, 3},
                             {8, 8, 10, 7, 3, 1, 1, 1, 3, 3},
                             {8, 8, 11, 7, 4, 2, 2, 2, 4, 4},
                             {9, 8, 11, 7, 4, 2, 2, 2, 4, 4},
                             {9, 8, 11, 8, 4, 2, 2, 2, 4, 4},
                             {9, 8, 12, 8, 5, 3, 3, 3, 5, 5},
                             {10, 8, 12, 8, 5, 3, 3, 3, 5, 5},
                             {11, 8, 12, 8, 5, 3, 3, 3, 5, 5}}};
    // Equals the mamalob table but for physical resistance, one point higher in each band, and the
    // last band, which puts its point into stamina (12,8,13) instead of agility (12,9,12).
    const Table papalob = {{{8, 8, 10, 6, 3, 1, 1, 1, 3, 1},
                            {9, 8, 10, 6, 3, 1, 1, 1, 3, 1},
                            {10, 8, 10, 6, 4, 2, 2, 2, 5, 2},
                            {10, 8, 11, 6, 4, 2, 2, 2, 5, 2},
                            {11, 8, 11, 6, 4, 2, 2, 2, 5, 2},
                            {11, 8, 12, 6, 5, 3, 3, 3, 8, 3},
                            {12, 8, 12, 6, 5, 3, 3, 3, 8, 3},
                            {12, 8, 13, 6, 5, 3, 3, 3, 8, 3}}};
    // The resistances stay at 1 in all eight bands, so only the abilities change with level, from
    // 8,8,8 to 11,9,11. Shared by the Lasher and the Slicer.
    const Table lasher = {{{8, 8, 8, 6, 1, 1, 1, 1, 1, 1},
                           {9, 8, 8, 6, 1, 1, 1, 1, 1, 1},
                           {9, 8, 9, 6, 1, 1, 1, 1, 1, 1},
                           {10, 8, 9, 6, 1, 1, 1, 1, 1, 1},
                           {10, 8, 10, 6, 1, 1, 1, 1, 1, 1},
                           {11, 8, 10, 6, 1, 1, 1, 1, 1, 1},
                           {11, 8, 11, 6, 1, 1, 1, 1, 1, 1},
                           {11, 9, 11, 6, 1, 1, 1, 1, 1, 1}}};
    // Joins two numbered paths with a comma: "bear" gives
    // "sounds/actions/bearMove0.wav,sounds/actions/bearMove1.wav". The first part has to be a
    // std::string, because + does not join two plain character pointers.
    const auto sound = [](const char* base) {
        return std::string("sounds/actions/") + base + "Move0.wav,sounds/actions/" + base +
               "Move1.wav";
    };
    // The results are kept in named strings because Animal stores bare pointers. Calling c_str()
    // on the lambda's result inside the array would leave a pointer to text already destroyed when
    // the loop reads it. The strings must also stay unchanged while the array is in use.
    const std::string bearSound = sound("bear");
    const std::string drakeSound = sound("drake");
    const std::string infernalSound = sound("infernal");
    const std::string mamalobSound = sound("mamalob");
    const std::string wraithSound = sound("wraith");
    const std::string glutopodSound = sound("glutopod");
    const std::string lasherSound = sound("lasher");
    // Eleven rows from eight tables and seven sounds. The Dark prince takes the Infernal's table,
    // sound and sheet, the Papalob takes the Mamalob's sound and sheet but has its own table, and
    // the Banshee and the Slicer change only name and sheet. The last four rows give a dash for
    // "rolls". Gaps in the numbering are kept: the Cave bear has talents 0, 1, 3 and 4, so no
    // "talent2" is written.
    const Animal monsters[] = {
        {"Cave bear",
         "Melee,Large,Beast,Monster,Fast,Hostile",
         "1,2,3,4,5,6",
         "-",
         bear,
         {{0, "Dual Wield"}, {1, "Sixth Sense"}, {3, "Heroic Charge"}, {4, "Crushing Blow"}},
         {},
         "Massive Claw",
         "Ferocius Bite",
         bearSound.c_str(),
         "creatures/bear.png",
         {{"rawmeat", "D3"}},
         "20"},
        {"Drake",
         "Caster,Large,Beast,Monster,Fast,Hostile",
         "3,4,5,6",
         "2",
         drake,
         {{0, "Focused Cast"}, {1, "Dual Wield"}, {2, "Strong Will"}},
         {{0, "Frozen Orb"}},
         "Frost Breath",
         "Ferocius Bite",
         drakeSound.c_str(),
         "creatures/drake.png",
         {{"coins", "5D6"}, {"enchants", "D3"}},
         "20"},
        {"Infernal",
         "Melee,Large,Daemon,Monster,Fast,Hostile",
         "4,5,6",
         "2",
         infernal,
         {{0, "Dual Wield"},
          {1, "Strong Will"},
          {3, "Heroic Charge"},
          {4, "Crushing Blow"},
          {5, "Killing Blow"}},
         {},
         "Barbed Whip",
         "Massive Claw",
         infernalSound.c_str(),
         "creatures/infernal.png",
         {{"coins", "5D6"}, {"enchants", "D3"}},
         "20"},
        {"Mamalob",
         "Melee,Large,Beast,Monster,Fast,Strider,Hostile",
         "3,4,5,6",
         "-",
         mamalob,
         {{0, "Dual Wield"},
          {1, "Silent Move"},
          {2, "Keen Eye"},
          {3, "Heroic Charge"},
          {4, "Crushing Blow"}},
         {},
         "Venomous Bite",
         nullptr,
         mamalobSound.c_str(),
         "creatures/mamalob.png",
         {{"enchants", "D2"}},
         "20"},
        {"Wraith",
         "Melee,Large,Undead,Monster,Fast,Ethereal,Hostile",
         "5,6",
         "2",
         wraith,
         {{0, "Focused Cast"}, {1, "Dual Wield"}, {2, "Silent Cast"}, {3, "Heroic Charge"}},
         {{0, "Plane Shift"}},
         "Ghostly Touch",
         nullptr,
         wraithSound.c_str(),
         "creatures/wraith.png",
         {{"enchants", "D3"}},
         "20"},
        {"Banshee",
         "Melee,Large,Undead,Monster,Fast,Ethereal,Hostile",
         "5,6",
         "2",
         wraith,
         {{0, "Focused Cast"}, {1, "Dual Wield"}, {2, "Silent Cast"}, {3, "Heroic Charge"}},
         {{0, "Plane Shift"}},
         "Ghostly Touch",
         nullptr,
         wraithSound.c_str(),
         "creatures/banshee.png",
         {{"enchants", "D3"}},
         "20"},
        {"Glutopod",
         "Melee,Large,Beast,Monster,Fast,Hostile",
         "4,5,6",
         "-",
         glutopod,
         {{0, "Dual Wield"}, {1, "Strong Will"}, {3, "Keen Eye"}, {4, "Crushing Blow"}},
         {},
         "Corrosive Bite",
         nullptr,
         glutopodSound.c_str(),
         "creatures/glutopod.png",
         {{"enchants", "D2"}},
         "20"},
        {"Dark prince",
         "Melee,Large,Daemon,Monster,Fast,Hostile",
         "-",
         "2",
         infernal,
         {{0, "Dual Wield"},
          {1, "Strong Will"},
          {2, "Sixth Sense"},
          {3, "Heroic Charge"},
          {4, "Crushing Blow"},
          {5, "Killing Blow"}},
         {},
         "Barbed Whip",
         "Massive Claw",
         infernalSound.c_str(),
         "creatures/infernal.png",
         {{"coins", "5D6"}},
         "20"},
        {"Papalob",
         "Melee,Large,Beast,Monster,Fast,Strider,Hostile",
         "-",
         "-",
         papalob,
         {{0, "Dual Wield"},
          {1, "Sixth Sense"},
          {2, "Crushing Blow"},
          {3, "Heroic Charge"},
          {4, "Killing Blow"}},
         {},
         "Venomous Bite",
         nullptr,
         mamalobSound.c_str(),
         "creatures/mamalob.png",
         {{"enchants", "D3"}},
         "20"},
        {"Lasher",
         "Melee,Large,Beast,Monster,Immobile,Hostile",
         "-",
         "-",
         lasher,
         {{0, "Deadly Throw"}, {1, "Crushing Blow"}},
         {},
         "Barbed Whip",
         nullptr,
         lasherSound.c_str(),
         "creatures/lasher.png",
         {{"rocks", "D3-1"}},
         "10"},
        {"Slicer",
         "Melee,Large,Beast,Monster,Immobile,Hostile",
         "-",
         "-",
         lasher,
         {{0, "Deadly Throw"}, {1, "Crushing Blow"}},
         {},
         "Barbed Whip",
         nullptr,
         lasherSound.c_str(),
         "creatures/slicer.png",
         {{"rocks", "D3-1"}},
         "10"},
    };
    // Runs while the sound strings above are still in scope, which the pointers in the rows depend
    // on.
    for (const auto& monster : monsters) {
        writeAnimal(root, monster);
    }
    return tree;
}

// Drives the writer directly instead of filling an Animal, because writeAnimal fixes the order of
// the first attributes.
std::shared_ptr<XMLTree> CreatureRows::builtInBossList() {
    // The writer is a temporary, and the methods return references to it, so the whole row has to
    // be finished in this one statement; a reference kept past the semicolon would dangle. The row
    // itself stays, since the constructor has added it to the root. With no off hand and no spells
    // to write, those calls are left out.
    auto tree = CreatureList::emptyList("Boss list", "0,0,0");
    // The boss row writes its light radius before its rolls.
    CreatureRowWriter(tree->getRoot(), "Dedodu")
        .add({{"type", "Melee,Ranged,Huge,Beast,Immobile,Monster,Hostile"},
              {"lightrd", "3"},
              {"rolls", "1,2,3,4,5,6"}})
        .levels({{{8, 8, 10, 8, 2, 2, 2, 2, 2, 2},
                  {9, 8, 10, 8, 2, 2, 2, 2, 2, 2},
                  {10, 8, 10, 8, 3, 3, 3, 3, 3, 3},
                  {10, 8, 11, 8, 3, 3, 3, 3, 3, 3},
                  {11, 8, 11, 8, 3, 3, 3, 3, 3, 3},
                  {11, 8, 12, 8, 4, 4, 4, 4, 4, 4},
                  {12, 8, 12, 8, 4, 4, 4, 4, 4, 4},
                  {12, 9, 12, 8, 4, 4, 4, 4, 4, 4}}})
        .numbered("talent", {{0, "Literacy: Common"},
                             {1, "Crushing Blow"},
                             {2, "Killing Blow"},
                             {3, "Strong Will"}})
        .gear("pri_mh", {{"*", "Giant Tentacle"}})
        .add({{"movesnd", "sounds/actions/dedoduMove.wav"},
              {"tileset", "creatures/dedodu.png"},
              {"coins", "9D6"},
              {"enchants", "2D3"},
              {"killexp", "100"}});
    return tree;
}

// Passes the builder's address without calling it, so the built-in rows are made only if
// readOrBuild calls it. The six create methods follow this pattern. The builders have the same
// form, so pairing a path with the wrong one would still compile; path and builder have to be kept
// in step by hand.
std::shared_ptr<XMLTree> CreatureRows::createBeastList() {
    return CreatureList::readOrBuild("data/beasts.xml", &CreatureRows::builtInBeastList);
}
std::shared_ptr<XMLTree> CreatureRows::createDaemonList() {
    return CreatureList::readOrBuild("data/daemons.xml", &CreatureRows::builtInDaemonList);
}
// Covers the ghost rows too: they are part of the undead list and have no path of their own.
std::shared_ptr<XMLTree> CreatureRows::createUndeadList() {
    return CreatureList::readOrBuild("data/undeads.xml", &CreatureRows::builtInUndeadList);
}
std::shared_ptr<XMLTree> CreatureRows::createOrcList() {
    return CreatureList::readOrBuild("data/orcs.xml", &CreatureRows::builtInOrcList);
}
std::shared_ptr<XMLTree> CreatureRows::createMonsterList() {
    return CreatureList::readOrBuild("data/monsters.xml", &CreatureRows::builtInMonsterList);
}
// Takes the same route as the larger lists, although the built-in version holds just one row.
std::shared_ptr<XMLTree> CreatureRows::createBossList() {
    return CreatureList::readOrBuild("data/bosses.xml", &CreatureRows::builtInBossList);
}

} // namespace quarn
