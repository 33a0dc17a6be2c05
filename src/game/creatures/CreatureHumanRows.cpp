// The built-in human list: 33 rows, twelve met at random and the rest made by name.

#include "creatures/CreatureList.h"
#include "creatures/CreatureRows.h"

#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <string_view>

namespace quarn {

namespace {

using Gear = CreatureRowWriter::Gear;
using Table = CreatureRowWriter::Table;
using Vector = CreatureRowWriter::Vector;

// One image serves every row of this list, the bare Ken'nih row included.
constexpr const char* TILESET = "creatures/humans.png";

// Shared by the assassin, archer, bowman and ranger, so an edit here changes all four rows.
const Gear LIGHT_HELMET = {
    {"3-4", "Leather Cap"}, {"5", "Studded Cap"}, {"6", "Leather Helm"}, {"+", "Studded Helm"}};
// Differs from LIGHT_HELMET only in that the Leather Helm and the Studded Cap trade the keys "5"
// and "6". The duelist and the henchman use it.
const Gear DUELIST_HELMET = {
    {"3-4", "Leather Cap"}, {"5", "Leather Helm"}, {"6", "Studded Cap"}, {"+", "Studded Helm"}};
// Worn with either of the two helmet tables above. Like them it has no entry for 1 or 2.
const Gear LIGHT_ARMOUR = {
    {"3-4", "Padded Armour"}, {"5-6", "Leather Armour"}, {"+", "Studded Armour"}};
// The "*" entry names the helm for the keys not listed, here 3 to 5, so the material goes Leather,
// Studded, Chain as the keys rise. The fighter and the warrior share it.
const Gear FIGHTER_HELMET = {
    {"1-2", "Leather Helm"}, {"6", "Chain Helm"}, {"*", "Studded Helm"}, {"+", "Chain Helm"}};
// Matches FIGHTER_HELMET key for key, so head and body are of the same material; change the two
// together.
const Gear FIGHTER_ARMOUR = {{"1-2", "Leather Armour"},
                             {"6", "Chain Armour"},
                             {"*", "Studded Armour"},
                             {"+", "Chain Armour"}};
// The same keys as the fighter's table with each material one step heavier: Studded for Leather,
// Chain for Studded, Plate for Chain.
const Gear PALADIN_HELMET = {
    {"1-2", "Studded Helm"}, {"6", "Plate Helm"}, {"*", "Chain Helm"}, {"+", "Plate Helm"}};
// Kept in step with PALADIN_HELMET, key for key.
const Gear PALADIN_ARMOUR = {
    {"1-2", "Studded Armour"}, {"6", "Plate Armour"}, {"*", "Chain Armour"}, {"+", "Plate Armour"}};
// Equal to DUELIST_HELMET up to "6", but "+" stays at the Studded Cap where the duelist moves on
// to the Studded Helm.
const Gear CASTER_HELMET = {
    {"3-4", "Leather Cap"}, {"5", "Leather Helm"}, {"6", "Studded Cap"}, {"+", "Studded Cap"}};
// Equal to LIGHT_ARMOUR except that "+" stays at Leather Armour, so random casters never reach the
// studded kind through this table.
const Gear CASTER_ARMOUR = {
    {"3-4", "Padded Armour"}, {"5-6", "Leather Armour"}, {"+", "Leather Armour"}};
// Covers 1 to 6 without a gap and has neither "*" nor "+". The archer and the henchman share it.
const Gear BOW_HAND = {{"1-2", "Crossbow"}, {"3-5", "Bow"}, {"6", "Recurve"}};
// The bowman and the ranger use this in place of BOW_HAND, which leaves the crossbow out of their
// rows.
const Gear LONGBOW_HAND = {{"1-4", "Bow"}, {"5-6", "Recurve"}};

// Eight bands of ten numbers: four abilities, then six resistances, all 0 here. Each band raises
// exactly one ability by one point, so the sum of the four climbs from 29 to 36. The shared human
// tables start one point lower, at 28, and end at 35.
const Table PALADIN_ABILITIES = {{{7, 6, 8, 8, 0, 0, 0, 0, 0, 0},
                                  {8, 6, 8, 8, 0, 0, 0, 0, 0, 0},
                                  {8, 6, 9, 8, 0, 0, 0, 0, 0, 0},
                                  {8, 6, 9, 9, 0, 0, 0, 0, 0, 0},
                                  {9, 6, 9, 9, 0, 0, 0, 0, 0, 0},
                                  {9, 7, 9, 9, 0, 0, 0, 0, 0, 0},
                                  {9, 7, 10, 9, 0, 0, 0, 0, 0, 0},
                                  {9, 7, 10, 10, 0, 0, 0, 0, 0, 0}}};

// Table D of the loot, in its column order, which is also the order the rows write it.
void loot(CreatureRowWriter& row, const char* amulet, const char* ring1, const char* ring2,
          const char* arrows, const char* scroll, const char* potion, const char* wand,
          const char* tome, const char* foods, const char* coins, const char* enchants,
          const char* knives, const char* stars, const char* bandit) {
    // All fourteen values are plain strings, so the compiler cannot notice two that are swapped;
    // count the columns when editing a call. In the merchant's call the ninth value, "D6,1", lands
    // in foods and the tenth, "5D6", in coins. In this list knives or stars are given just to the
    // rows that have the Deadly Throw talent.
    row.add({{"amulet", amulet},
             {"ring_1", ring1},
             {"ring_2", ring2},
             {"arrows", arrows},
             {"scroll", scroll},
             {"potion", potion},
             {"wand", wand},
             {"tome", tome},
             {"foods", foods},
             {"coins", coins},
             {"enchants", enchants},
             {"knives", knives},
             {"stars", stars},
             {"bandit", bandit}});
}

// Starts a row with the fields that all 33 share, and hands back the writer so that the caller can
// add the rest. A "-" for rolls marks the rows that are made by name, and a "-" for female stands
// in rows such as the Sorcerer's. The light radius field is "2" throughout.
CreatureRowWriter row(const std::shared_ptr<XMLNode>& root, const char* name, const char* type,
                      const char* rolls, const char* female) {
    CreatureRowWriter written(root, name);
    written.add({{"type", type}, {"rolls", rolls}, {"female", female}, {"lightrd", "2"}});
    return written;
}

// For rows that can be talked to. Rows whose type holds Hostile add killexp alone and name no
// dialogue.
void killexp(CreatureRowWriter& row, const char* experience, const char* dialogue) {
    row.add({{"killexp", experience}, {"dialogue", dialogue}});
}

// The three accessors return references to the shared tables, so using one in a row copies nothing
// here.
const Table& melee() {
    return CreatureRows::HUMAN_MELEE_ABILITIES;
}
const Table& ranged() {
    return CreatureRows::HUMAN_RANGED_ABILITIES;
}
const Table& caster() {
    return CreatureRows::HUMAN_CASTER_ABILITIES;
}

// The late bands of the unique characters.
Table lateCaster(const Table& base, int resistance) {
    // Bands count from 0, so 6 and 7 are the last two of the eight. With the caster table, band 6
    // keeps its abilities and only gains the resistance, while band 7 becomes 7, 8, 11, 9 in place
    // of 7, 8, 10, 10: one point moves from the fourth ability to the third and the sum stays 35.
    // The base is const, so the shared table is left as it was and a changed copy is returned.
    const int r = resistance;
    return CreatureRowWriter::withBands(
        base, {{6, {7, 8, 10, 9, r, r, r, r, r, r}}, {7, {7, 8, 11, 9, r, r, r, r, r, r}}});
}
Table lateRanged(int resistance) {
    // Bands 5 to 7 keep the first ability at 7 and put that point elsewhere: band 5 is 7, 9, 10, 7
    // in place of 8, 9, 9, 7, both adding up to 33. The resistance enters at band 6, so band 5 has
    // zeros whatever is passed.
    const int r = resistance;
    return CreatureRowWriter::withBands(ranged(), {{5, {7, 9, 10, 7, 0, 0, 0, 0, 0, 0}},
                                                   {6, {7, 10, 10, 7, r, r, r, r, r, r}},
                                                   {7, {7, 10, 11, 7, r, r, r, r, r, r}}});
}
Table lateMelee() {
    // The second ability stays at 7 where the shared table goes to 8, and the point goes to the
    // first or third. Band 7 is 10, 7, 11, 7 against 10, 8, 10, 7, both 35. The resistance is
    // fixed at 1 from band 6 on.
    return CreatureRowWriter::withBands(melee(), {{5, {9, 7, 10, 7, 0, 0, 0, 0, 0, 0}},
                                                  {6, {10, 7, 10, 7, 1, 1, 1, 1, 1, 1}},
                                                  {7, {10, 7, 11, 7, 1, 1, 1, 1, 1, 1}}});
}

// Writes the twelve rows that carry numbers in rolls. The value 1 stands in five rows, 2 and 3 in
// four each, 4 and 5 in the three bow rows, and 6 in the four casters, so each of 1 to 6 has rows
// to offer; keep it so when a row is removed or its rolls change.
void addRandomHumans(const std::shared_ptr<XMLNode>& root) {
    // Typed as Melee yet built on the ranged table, whose second ability climbs to 10 where the
    // melee table stops at 8. The duelist below does the same. This is the only row with rolls of
    // just "1".
    auto assassin = row(root, "Assassin", "Melee,Medium,Humanoid,LeftCloak", "1", "1,2");
    assassin.levels(ranged())
        .numbered("talent",
                  {{1, "Dual Wield"}, {2, "Silent Move"}, {3, "Deadly Throw"}, {4, "Blade Flurry"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Claw"}})
        .gear("pri_oh", {{"*", "Talon"}})
        .gear("helmet", LIGHT_HELMET)
        .gear("armour", LIGHT_ARMOUR);
    loot(assassin, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "D3-1", "-", "D6,2");
    killexp(assassin, "10", "data/dialogues/assassin.xml");

    // Has the assassin's loot, value for value, but three numbers in rolls where the assassin has
    // one.
    auto duelist = row(root, "Duelist", "Melee,Medium,Humanoid", "1,2,3", "1,2");
    duelist.levels(ranged())
        .numbered("talent",
                  {{1, "Dual Wield"}, {2, "Deadly Throw"}, {3, "Blade Flurry"}, {4, "Strong Will"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Dagger"}, {"+", "Talon"}})
        .gear("pri_oh", {{"*", "Dagger"}, {"+", "Talon"}})
        .gear("helmet", DUELIST_HELMET)
        .gear("armour", LIGHT_ARMOUR);
    loot(duelist, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "D3-1", "-", "D6,2");
    killexp(duelist, "10", "data/dialogues/duelist.xml");

    // Has no off-hand entry, and accordingly neither Dual Wield nor Shield Bash among its talents.
    auto fighter = row(root, "Fighter", "Melee,Medium,Humanoid", "1,2,3", "1,2");
    fighter.levels(melee())
        .numbered("talent", {{1, "Strong Will"}, {2, "Heroic Charge"}, {3, "Crushing Blow"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-3", "Chopper"}, {"4-5", "Mangler"}, {"6", "Crusher"}})
        .gear("helmet", FIGHTER_HELMET)
        .gear("armour", FIGHTER_ARMOUR);
    loot(fighter, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "-", "-", "D6,2");
    killexp(fighter, "10", "data/dialogues/fighter.xml");

    // Wears the fighter's helmet and armour tables. The off-hand entries begin at "5-6", so the
    // keys 1 to 4 name no shield.
    auto warrior = row(root, "Warrior", "Melee,Medium,Humanoid", "1,2,3", "1,2");
    warrior.levels(melee())
        .numbered(
            "talent",
            {{1, "Dual Wield"}, {2, "Shield Bash"}, {3, "Deadly Throw"}, {4, "Crushing Blow"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-2", "Axe"}, {"3", "Flail"}, {"4-5", "Sword"}, {"6", "Hammer"}})
        .gear("pri_oh", {{"5-6", "Buckler"}, {"+", "Target"}})
        .gear("helmet", FIGHTER_HELMET)
        .gear("armour", FIGHTER_ARMOUR);
    loot(warrior, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "D3-1", "-", "D6,2");
    killexp(warrior, "10", "data/dialogues/warrior.xml");

    // The one random row with an ability table of its own, and the only melee one among them that
    // has spells. Its talents are numbered from 0, where the other melee rows here start at 1.
    auto paladin = row(root, "Paladin", "Melee,Medium,Humanoid", "1,2,3", "1,2");
    paladin.levels(PALADIN_ABILITIES)
        .numbered(
            "talent",
            {{0, "Focused Cast"}, {1, "Heroic Charge"}, {2, "Crushing Blow"}, {3, "Shield Bash"}})
        .numbered("spell", {{0, "Turn Undead"}, {1, "Renewing Touch"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-3", "Mace"}, {"4-5", "Sword"}, {"6", "Hammer"}})
        .gear("pri_oh", {{"*", "Target"}})
        .gear("helmet", PALADIN_HELMET)
        .gear("armour", PALADIN_ARMOUR);
    loot(paladin, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "-", "-", "D6,3");
    killexp(paladin, "10", "data/dialogues/paladin.xml");

    // Bow rows carry a second weapon under sec_mh beside the bow in pri_mh, and their loot fills
    // the arrows column that the melee rows leave at "-".
    auto archer = row(root, "Archer", "Ranged,Medium,Humanoid", "4,5", "1,2");
    archer.levels(ranged())
        .numbered("talent", {{1, "Dark Vision"}, {2, "Steady Shot"}, {3, "Aimed Shot"}})
        .add("tileset", TILESET)
        .gear("pri_mh", BOW_HAND)
        .gear("sec_mh", {{"*", "Dagger"}})
        .gear("helmet", LIGHT_HELMET)
        .gear("armour", LIGHT_ARMOUR);
    loot(archer, "2D6,12", "2D6,12", "2D6,12", "D6,6", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,12", "-", "-", "D6,2");
    killexp(archer, "10", "data/dialogues/archer.xml");

    // The two rows differ only in name and dialogue, so an edit in this body changes both.
    for (const char* name : {"Bowman", "Ranger"}) {
        auto bowman = row(root, name, "Ranged,Medium,Humanoid", "4,5", "1,2");
        bowman.levels(ranged())
            .numbered("talent", {{1, "Dark Vision"}, {2, "Steady Shot"}, {3, "Quick Shot"}})
            .add("tileset", TILESET)
            .gear("pri_mh", LONGBOW_HAND)
            .gear("sec_mh", {{"*", "Sword"}})
            .gear("helmet", LIGHT_HELMET)
            .gear("armour", LIGHT_ARMOUR);
        loot(bowman, "2D6,12", "2D6,12", "2D6,12", "D6,6", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
             "2D6,12", "-", "-", "D6,2");
        // Compared as a string_view because == on two const char pointers would compare addresses
        // and not the text.
        killexp(bowman, "10",
                std::string_view(name) == "Bowman" ? "data/dialogues/bowman.xml"
                                                   : "data/dialogues/ranger.xml");
    }

    // What differs between the four random casters; the loop below supplies everything they share.
    // The initializer_list members only refer to arrays that live as long as the casters table, so
    // an entry must not be copied out to anything that outlives this function.
    struct Caster {
        const char* name;
        const char* type;
        std::initializer_list<std::pair<int, const char*>> spells;
        std::initializer_list<const char*> effects;
        const char* bandit;
        const char* dialogue;
    };
    // The Cleric and the Priest have equal effects and differ in two of their four spells. The
    // Wizard and the Warlock also have Ranged in their type, and three spells each.
    const Caster casters[] = {
        {"Cleric",
         "Caster,Medium,Humanoid,Cloaked",
         {{0, "Turn Undead"}, {1, "Cure Poison"}, {2, "Divine Grace"}, {3, "Renewing Touch"}},
         {"Divine Grace,6000,2", "Divine Might,6000,2"},
         "D6,3",
         "data/dialogues/cleric.xml"},
        {"Priest",
         "Caster,Medium,Humanoid,Cloaked",
         {{0, "Turn Undead"}, {1, "Cure Disease"}, {2, "Divine Might"}, {3, "Healing Touch"}},
         {"Divine Grace,6000,2", "Divine Might,6000,2"},
         "D6,3",
         "data/dialogues/priest.xml"},
        {"Wizard",
         "Caster,Ranged,Medium,Humanoid,Cloaked",
         {{0, "Flaming Orb"}, {1, "Mirror Image"}, {2, "Amplify Magic"}},
         {"Mage Armour,6000,2"},
         "D6,3",
         "data/dialogues/wizard.xml"},
        {"Warlock",
         "Caster,Ranged,Medium,Humanoid,Cloaked",
         {{0, "Virulent Orb"}, {1, "Summon Daemon"}, {2, "Enslave Daemon"}},
         {"Demonic Visage,6000,2"},
         "D6,2",
         "data/dialogues/warlock.xml"},
    };
    // Taken by reference, so the spell and effect lists are read in place.
    for (const auto& entry : casters) {
        auto written = row(root, entry.name, entry.type, "6", "1,2");
        // The weapon is chosen by the first letter of the name: Wizard and Warlock get the Staff,
        // Cleric and Priest the Mace. A new caster whose name starts with W would get the Staff as
        // well.
        written.levels(caster())
            .numbered("talent", {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Sixth Sense"}})
            .numbered("spell", entry.spells)
            .effects(entry.effects)
            .add("tileset", TILESET)
            .gear("pri_mh", {{"*", entry.name[0] == 'W' ? "Staff" : "Mace"}})
            .gear("helmet", CASTER_HELMET)
            .gear("armour", CASTER_ARMOUR);
        // The casters are the only random rows with values in the wand and tome columns.
        loot(written, "2D6,12", "2D6,12", "2D6,12", "-", "D6,6", "D6,6", "2D6,11", "2D6,11", "D6,6",
             "2D6", "2D6,12", "-", "-", entry.bandit);
        killexp(written, "10", entry.dialogue);
    }
}

// Writes ten rows, all with "-" for rolls, so they are reached by name. Only the merchant and the
// henchman are not Hostile, and only those two have a dialogue.
void addPlacedHumans(const std::shared_ptr<XMLNode>& root) {
    // Has the warrior's talents and main-hand weapons, but the shield, helmet and armour are fixed
    // under "*" and no longer vary by key.
    auto leader =
        row(root, "Bandit leader", "Melee,Medium,Humanoid,Hostile,Cloaked,Black", "-", "1,2");
    leader.levels(melee())
        .numbered(
            "talent",
            {{1, "Dual Wield"}, {2, "Shield Bash"}, {3, "Deadly Throw"}, {4, "Crushing Blow"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-2", "Axe"}, {"3", "Flail"}, {"4-5", "Sword"}, {"6", "Hammer"}})
        .gear("pri_oh", {{"*", "Target"}})
        .gear("helmet", {{"*", "Chain Helm"}})
        .gear("armour", {{"*", "Chain Armour"}});
    loot(leader, "2D6,10", "2D6,10", "2D6,10", "-", "D6,6", "D6,6", "-", "-", "D6,6", "2D6",
         "2D6,7", "D3-1", "-", "D6,1");
    leader.add("killexp", "10");

    auto merchant = row(root, "Merchant", "Melee,Medium,Humanoid,Cloaked", "-", "1,2");
    merchant.levels(melee())
        .numbered("talent", {{1, "Strong Will"}, {2, "Deadly Throw"}, {3, "Crushing Blow"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-3", "Axe"}, {"4", "Flail"}, {"5-6", "Sword"}})
        .gear("pri_oh", {{"5-6", "Buckler"}, {"+", "Target"}})
        .gear("helmet", {{"1-2", "Studded Cap"},
                         {"3-4", "Leather Helm"},
                         {"5-6", "Studded Helm"},
                         {"+", "Chain Helm"}})
        .gear("armour", {{"1-2", "Padded Armour"},
                         {"3-4", "Leather Armour"},
                         {"5-6", "Studded Armour"},
                         {"+", "Chain Armour"}});
    // Its coins are "5D6" where the random rows have "2D6", and its foods are "D6,1" where they
    // have "D6,6".
    loot(merchant, "2D6,10", "2D6,10", "2D6,10", "-", "D6,5", "D6,5", "-", "-", "D6,1", "5D6",
         "2D6,11", "D3-1", "-", "-");
    killexp(merchant, "10", "data/dialogues/merchant.xml");
    // The only row that sets this field.
    merchant.add("merchant", "true");

    // Has the archer's talents and both weapon entries, with the duelist's helmet table. Its loot
    // is cut down to the amulet, scroll, potion and coins.
    auto henchman = row(root, "Henchman", "Ranged,Medium,Humanoid", "-", "1,2");
    henchman.levels(ranged())
        .numbered("talent", {{1, "Dark Vision"}, {2, "Steady Shot"}, {3, "Aimed Shot"}})
        .add("tileset", TILESET)
        .gear("pri_mh", BOW_HAND)
        .gear("sec_mh", {{"*", "Dagger"}})
        .gear("helmet", DUELIST_HELMET)
        .gear("armour", LIGHT_ARMOUR);
    loot(henchman, "2D6,12", "-", "-", "-", "D6,6", "D6,6", "-", "-", "-", "2D6", "-", "-", "-",
         "-");
    killexp(henchman, "10", "data/dialogues/henchman.xml");

    // The cultist's row carries its potion before its scroll.
    auto cultist = row(root, "Cultist", "Melee,Medium,Humanoid,Hostile,Black", "-", "1,2");
    // The loot is added by hand because loot() would write the scroll first. Columns not named
    // here, such as ring_1, are left out of the row and not written as "-".
    cultist.levels(melee())
        .numbered("talent", {{1, "Literacy: Common"}, {2, "Heroic Charge"}, {3, "Strong Will"}})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Dagger"}})
        .add({{"amulet", "2D6,11"},
              {"ring_2", "2D6,11"},
              {"potion", "D6,5"},
              {"scroll", "D6,5"},
              {"foods", "D6,6"},
              {"coins", "2D6"},
              {"killexp", "10"}});

    // From here on the placed rows carry effects ending in 4, where the random casters have 2.
    auto guard = row(root, "Guard", "Melee,Medium,Humanoid,Hostile,Cloaked,Blue", "-", "1,2");
    guard.levels(melee())
        .numbered(
            "talent",
            {{1, "Dual Wield"}, {2, "Shield Bash"}, {3, "Heroic Charge"}, {4, "Crushing Blow"}})
        .effects({"Divine Grace,6000,4", "Divine Might,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-2", "Axe"}, {"3", "Mace"}, {"4-5", "Sword"}, {"6", "Hammer"}})
        .gear("pri_oh", {{"*", "Target"}})
        .gear("helmet", {{"*", "Chain Helm"}})
        .gear("armour", {{"*", "Chain Armour"}});
    loot(guard, "2D6,11", "-", "2D6,10", "-", "-", "D6,6", "-", "-", "-", "2D6", "-", "-", "-",
         "-");
    guard.add("killexp", "10");

    // The guard's counterpart with a bow: the same effects, and the same loot but for the arrows
    // column. Its bow keys are split as in BOW_HAND, with Recurve and Repeater in place of Bow and
    // Recurve.
    auto sentry = row(root, "Sentry", "Ranged,Medium,Humanoid,Hostile,Cloaked,Green", "-", "1,2");
    sentry.levels(ranged())
        .numbered("talent", {{1, "Dark Vision"}, {2, "Steady Shot"}, {3, "Aimed Shot"}})
        .effects({"Divine Grace,6000,4", "Divine Might,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"1-2", "Crossbow"}, {"3-5", "Recurve"}, {"6", "Repeater"}})
        .gear("sec_mh", {{"*", "Sword"}})
        .gear("helmet", {{"*", "Studded Helm"}})
        .gear("armour", {{"*", "Studded Armour"}});
    loot(sentry, "2D6,11", "-", "2D6,10", "D6,6", "-", "D6,6", "-", "-", "-", "2D6", "-", "-", "-",
         "-");
    sentry.add("killexp", "10");

    // Each string is both the female field and the choice of row: "-" writes the Sorcerer, the
    // full list of six the Sorceress. Everything else is the same for the two.
    for (const char* female : {"-", "1,2,3,4,5,6"}) {
        // The first character is enough to tell the two strings apart.
        const bool sorceress = female[0] != '-';
        auto sorcerer = row(root, sorceress ? "Sorceress" : "Sorcerer",
                            "Caster,Ranged,Medium,Humanoid,Hostile,Cloaked,Red", "-", female);
        sorcerer.levels(caster())
            .numbered("talent", {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Sixth Sense"}})
            .numbered("spell", {{0, "Flaming Orb"}, {1, "Frozen Orb"}, {2, "Electric Orb"}})
            .effects({"Divine Grace,6000,4", "Divine Might,6000,4"})
            .add("tileset", TILESET)
            .gear("pri_mh", {{"*", "Staff"}})
            .gear("helmet", {{"*", "Studded Cap"}})
            .gear("armour", {{"*", "Leather Armour"}});
        loot(sorcerer, "2D6,11", "-", "2D6,10", "-", "D6,5", "D6,5", "2D6,10", "-", "-", "2D6", "-",
             "-", "-", "-");
        sorcerer.add("killexp", "10");
    }

    // Every piece of gear is fixed under "*", the talents fill the numbers 0 to 5, and killexp is
    // "15" against the "10" of the rows before it.
    auto knight = row(root, "Knight", "Melee,Medium,Fast,Humanoid,Hostile,LeftCloak,Cloaked,Blue",
                      "-", "1,2");
    knight.levels(melee())
        .numbered("talent", {{0, "Dual Wield"},
                             {1, "Shield Bash"},
                             {2, "Heroic Charge"},
                             {3, "Crushing Blow"},
                             {4, "Killing Blow"},
                             {5, "Strong Will"}})
        .effects({"Divine Grace,6000,4", "Divine Might,6000,4", "Mage Armour,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Hammer"}})
        .gear("pri_oh", {{"*", "Shield"}})
        .gear("helmet", {{"*", "Plate Helm"}})
        .gear("armour", {{"*", "Plate Armour"}});
    loot(knight, "2D6,10", "-", "2D6,8", "-", "-", "D6,4", "-", "-", "-", "5D6", "-", "-", "-",
         "-");
    knight.add("killexp", "15");

    auto archmage =
        row(root, "Archmage", "Caster,Ranged,Medium,Humanoid,Hostile,Cloaked,Red", "-", "-");
    // These are the bands lateCaster(caster(), 0) would give. Band 6 equals the shared table, so
    // only band 7 changes, to 7, 8, 11, 9.
    archmage
        .levels(CreatureRowWriter::withBands(
            caster(), {{6, {7, 8, 10, 9, 0, 0, 0, 0, 0, 0}}, {7, {7, 8, 11, 9, 0, 0, 0, 0, 0, 0}}}))
        .numbered("talent", {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Strong Will"}})
        .numbered("spell", {{0, "Flaming Orb"},
                            {1, "Frozen Orb"},
                            {2, "Electric Orb"},
                            {3, "Venomous Orb"},
                            {4, "Virulent Orb"},
                            {5, "Plane Shift"}})
        .effects({"Divine Grace,6000,4", "Divine Might,6000,4", "Mage Armour,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Staff"}})
        .gear("helmet", {{"*", "Leather Cap"}})
        .gear("armour", {{"*", "Padded Armour"}});
    // The wand value is "2D6,2" here against "2D6,10" for the Sorcerer and "2D6,11" for the random
    // casters.
    loot(archmage, "2D6,10", "-", "2D6,8", "-", "D6,4", "D6,4", "2D6,2", "-", "-", "5D6", "-", "-",
         "-", "-");
    archmage.add("killexp", "15");
}

// Indexed one by one at each use, because an initializer list cannot be made from an array. The
// knight and the archmage above spell out the same three texts, so a change here does not reach
// them.
const char* const STRONG_EFFECTS[] = {"Divine Grace,6000,4", "Divine Might,6000,4",
                                      "Mage Armour,6000,4"};

// Writes the eleven named characters. They add their loot directly and not through loot(), so a
// column they lack is absent from the row. Ten of them are Hostile with late bands of higher
// abilities, resistances or both; the last is a bare row.
void addUniqueHumans(const std::shared_ptr<XMLNode>& root) {
    auto morvek =
        row(root, "Morvek", "Ranged,Medium,Fast,Humanoid,Hostile,Cloaked,Purple", "-", "-");
    // Passing 1 sets all six resistances to 1 in bands 6 and 7.
    morvek.levels(lateRanged(1))
        .numbered("talent", {{0, "Dark Vision"},
                             {1, "Steady Shot"},
                             {2, "Aimed Shot"},
                             {3, "Quick Shot"},
                             {4, "Sixth Sense"},
                             {5, "Strong Will"}})
        .effects({STRONG_EFFECTS[0], STRONG_EFFECTS[1], STRONG_EFFECTS[2]})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Repeater"}})
        .gear("sec_mh", {{"*", "Sword"}})
        .gear("helmet", {{"*", "Plate Helm"}})
        .gear("armour", {{"*", "Plate Armour"}})
        .add({{"amulet", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto gifin =
        row(root, "Gifin-Gif", "Melee,Medium,Fast,Humanoid,Hostile,LeftCloak,Black", "-", "-");
    // Typed as Melee but built on the late ranged bands, as the assassin is on the plain ones.
    // Both hands hold a Claw.
    gifin.levels(lateRanged(1))
        .numbered("talent", {{0, "Dual Wield"},
                             {1, "Silent Move"},
                             {2, "Deadly Throw"},
                             {3, "Blade Flurry"},
                             {4, "Sixth Sense"},
                             {5, "Strong Will"}})
        .effects({STRONG_EFFECTS[0], STRONG_EFFECTS[1], STRONG_EFFECTS[2]})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Claw"}})
        .gear("pri_oh", {{"*", "Claw"}})
        .gear("helmet", {{"*", "Studded Helm"}})
        .gear("armour", {{"*", "Studded Armour"}})
        .add({{"amulet", "D6,1"},
              {"ring_1", "D6,1"},
              {"coins", "5D6"},
              {"stars", "D3-1"},
              {"killexp", "20"}});

    auto blackhand =
        row(root, "Blackhand", "Melee,Medium,Humanoid,Hostile,LeftCloak,Black", "-", "1,2");
    // Passing 0 keeps the moved ability points of the late bands but leaves the resistances at
    // zero. Its killexp of "12" and coins of "4D6" lie below the "20" and "5D6" of the other
    // Hostile characters here.
    blackhand.levels(lateRanged(0))
        .numbered("talent",
                  {{1, "Dual Wield"}, {2, "Silent Move"}, {3, "Deadly Throw"}, {4, "Blade Flurry"}})
        .effects({"Divine Grace,6000,2", "Divine Might,6000,2"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Talon"}})
        .gear("pri_oh", {{"*", "Talon"}})
        .gear("helmet", {{"*", "Studded Helm"}})
        .gear("armour", {{"*", "Studded Armour"}})
        .add({{"amulet", "2D6,11"},
              {"ring_1", "2D6,11"},
              {"ring_2", "2D6,11"},
              {"foods", "D6,6"},
              {"coins", "4D6"},
              {"enchants", "2D6,11"},
              {"stars", "D3-1"},
              {"killexp", "12"}});

    auto gareth = row(root, "Gareth", "Melee,Medium,Fast,Humanoid,Hostile,Cloaked", "-", "-");
    // Takes the fixed resistance of 1 that lateMelee() writes into the last two bands.
    gareth.levels(lateMelee())
        .numbered("talent", {{0, "Heroic Charge"},
                             {1, "Crushing Blow"},
                             {2, "Killing Blow"},
                             {3, "Strong Will"},
                             {4, "Sixth Sense"}})
        .effects({"Divine Grace,6000,2", "Divine Might,6000,2"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Chopper"}})
        .gear("helmet", {{"*", "Chain Helm"}})
        .gear("armour", {{"*", "Chain Armour"}})
        .add({{"amulet", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto altara = row(root, "Altara", "Caster,Ranged,Medium,Fast,Humanoid,Hostile,Cloaked,White",
                      "-", "1,2,3,4,5,6");
    // The talent numbers go 0, 1, 3: Strong Will keeps the number 3 it has in the next row, where
    // 2 is Silent Cast. The numbers are written as given, so a gap is allowed. This caster and the
    // next two have neither helmet nor armour.
    altara.levels(lateCaster(caster(), 1))
        .numbered("talent", {{0, "Literacy: Common"}, {1, "Focused Cast"}, {3, "Strong Will"}})
        .numbered("spell", {{0, "Frozen Orb"}, {1, "Mage Armour"}, {2, "Plane Shift"}})
        .effects({STRONG_EFFECTS[0], STRONG_EFFECTS[1], STRONG_EFFECTS[2]})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Staff"}})
        .add({{"ring_1", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto gyffendal = row(root, "Gyffendal",
                         "Caster,Ranged,Medium,Fast,Humanoid,Hostile,Cloaked,Purple", "-", "-");
    // The effects end in 5 here, one more than in STRONG_EFFECTS, so that array cannot be used.
    gyffendal.levels(lateCaster(caster(), 1))
        .numbered(
            "talent",
            {{0, "Literacy: Common"}, {1, "Focused Cast"}, {2, "Silent Cast"}, {3, "Strong Will"}})
        .numbered("spell", {{0, "Flaming Orb"},
                            {1, "Electric Orb"},
                            {2, "Frozen Orb"},
                            {3, "Mage Armour"},
                            {4, "Renewing Touch"},
                            {5, "Plane Shift"}})
        .effects({"Divine Shield,300,5", "Divine Grace,6000,5", "Divine Might,6000,5",
                  "Mage Armour,6000,5"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Staff"}})
        .add({{"ring_1", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto ryan =
        row(root, "Ryan", "Caster,Ranged,Fast,Medium,Humanoid,Hostile,Cloaked,Green", "-", "-");
    // Leaves out talent number 2 as well, and has no Divine effects, unlike the other casters of
    // this function.
    ryan.levels(lateCaster(caster(), 1))
        .numbered("talent", {{0, "Literacy: Common"}, {1, "Focused Cast"}, {3, "Strong Will"}})
        .numbered("spell", {{0, "Bestow Curse"},
                            {1, "Venomous Orb"},
                            {2, "Virulent Orb"},
                            {3, "Mage Armour"},
                            {4, "Plane Shift"},
                            {5, "Renewing Touch"}})
        .effects({"Mage Armour,6000,4", "Demonic Visage,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Staff"}})
        .add({{"ring_1", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto logar = row(root, "Logar", "Melee,Medium,Fast,Humanoid,Hostile,Cloaked,Black", "-", "-");
    // Differs from Gareth's row in one talent, Sweeping Blow for Killing Blow, and in weapon and
    // Plate gear; bands, effects and loot are equal.
    logar.levels(lateMelee())
        .numbered("talent", {{0, "Heroic Charge"},
                             {1, "Crushing Blow"},
                             {2, "Sweeping Blow"},
                             {3, "Strong Will"},
                             {4, "Sixth Sense"}})
        .effects({"Divine Grace,6000,2", "Divine Might,6000,2"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Mangler"}})
        .gear("helmet", {{"*", "Plate Helm"}})
        .gear("armour", {{"*", "Plate Armour"}})
        .add({{"amulet", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto satyr =
        row(root, "Satyr'Dae", "Ranged,Medium,Fast,Humanoid,Hostile,Cloaked,Green", "-", "-");
    // Shares the late ranged bands and the first five talents with Morvek, but not Strong Will.
    satyr.levels(lateRanged(1))
        .numbered("talent", {{0, "Dark Vision"},
                             {1, "Steady Shot"},
                             {2, "Aimed Shot"},
                             {3, "Quick Shot"},
                             {4, "Sixth Sense"}})
        .effects({"Divine Grace,6000,2", "Divine Might,6000,2"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Recurve"}})
        .gear("sec_mh", {{"*", "Sword"}})
        .gear("helmet", {{"*", "Leather Helm"}})
        .gear("armour", {{"*", "Leather Armour"}})
        .add({{"amulet", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    auto duzaz = row(root, "Duzaz", "Caster,Medium,Fast,Humanoid,Hostile,Cloaked", "-", "-");
    // Typed as Caster but built on the paladin's table. The two bands repeat its abilities
    // unchanged, 9, 7, 10, 9 and 9, 7, 10, 10, and only raise the six resistances from 0 to 1. If
    // the paladin's table changes, these copies must be changed by hand.
    duzaz
        .levels(CreatureRowWriter::withBands(
            PALADIN_ABILITIES,
            {{6, {9, 7, 10, 9, 1, 1, 1, 1, 1, 1}}, {7, {9, 7, 10, 10, 1, 1, 1, 1, 1, 1}}}))
        .numbered("talent", {{0, "Focused Cast"},
                             {1, "Heroic Charge"},
                             {2, "Crushing Blow"},
                             {3, "Shield Bash"},
                             {4, "Dual Wield"},
                             {5, "Strong Will"}})
        .numbered("spell", {{0, "Turn Undead"}, {1, "Renewing Touch"}, {2, "Healing Touch"}})
        .effects({"Divine Shield,300,5", "Divine Grace,6000,4", "Divine Might,6000,4"})
        .add("tileset", TILESET)
        .gear("pri_mh", {{"*", "Hammer"}})
        .gear("pri_oh", {{"*", "Shield"}})
        .gear("helmet", {{"*", "Plate Helm"}})
        .gear("armour", {{"*", "Plate Armour"}})
        .add({{"amulet", "D6,1"}, {"ring_1", "D6,1"}, {"coins", "5D6"}, {"killexp", "20"}});

    // The bare creature left on the level when the trickster turns the hero into a rat.
    auto kennih = row(root, "Ken'nih", "Melee,Medium,Humanoid", "-", "-");
    // Has abilities, tileset and experience only: no talents, effects, gear or loot.
    kennih.levels(melee()).add({{"tileset", TILESET}, {"killexp", "10"}});
}

} // namespace

// Each band adds one point to one ability, from 28 in band 0 to 35 in band 7. The fourth ability
// stays at 7 throughout. The late bands above replace rows of this table by number, so inserting
// or moving a row shifts what they replace.
const CreatureRows::Table CreatureRows::HUMAN_MELEE_ABILITIES = {
    {{7, 7, 7, 7, 0, 0, 0, 0, 0, 0},
     {7, 7, 8, 7, 0, 0, 0, 0, 0, 0},
     {8, 7, 8, 7, 0, 0, 0, 0, 0, 0},
     {8, 7, 9, 7, 0, 0, 0, 0, 0, 0},
     {9, 7, 9, 7, 0, 0, 0, 0, 0, 0},
     {9, 8, 9, 7, 0, 0, 0, 0, 0, 0},
     {9, 8, 10, 7, 0, 0, 0, 0, 0, 0},
     {10, 8, 10, 7, 0, 0, 0, 0, 0, 0}}};
// The same climb from 28 to 35, led by the second ability, which ends at 10; the fourth again
// stays at 7.
const CreatureRows::Table CreatureRows::HUMAN_RANGED_ABILITIES = {
    {{7, 7, 7, 7, 0, 0, 0, 0, 0, 0},
     {7, 7, 8, 7, 0, 0, 0, 0, 0, 0},
     {7, 8, 8, 7, 0, 0, 0, 0, 0, 0},
     {7, 8, 9, 7, 0, 0, 0, 0, 0, 0},
     {7, 9, 9, 7, 0, 0, 0, 0, 0, 0},
     {8, 9, 9, 7, 0, 0, 0, 0, 0, 0},
     {8, 9, 10, 7, 0, 0, 0, 0, 0, 0},
     {8, 10, 10, 7, 0, 0, 0, 0, 0, 0}}};
// Here the first ability stays at 7 and the points go mostly to the third and fourth, which both
// end at 10.
const CreatureRows::Table CreatureRows::HUMAN_CASTER_ABILITIES = {
    {{7, 7, 7, 7, 0, 0, 0, 0, 0, 0},
     {7, 7, 7, 8, 0, 0, 0, 0, 0, 0},
     {7, 7, 8, 8, 0, 0, 0, 0, 0, 0},
     {7, 7, 8, 9, 0, 0, 0, 0, 0, 0},
     {7, 7, 9, 9, 0, 0, 0, 0, 0, 0},
     {7, 8, 9, 9, 0, 0, 0, 0, 0, 0},
     {7, 8, 10, 9, 0, 0, 0, 0, 0, 0},
     {7, 8, 10, 10, 0, 0, 0, 0, 0, 0}}};

// Builds a fresh tree on each call. The numbers "3,7,13" equal the human weights in the random
// draw of CreatureFactory.cpp, which reads its own table and not this text, so a change to one
// does not reach the other.
std::shared_ptr<XMLTree> CreatureRows::builtInHumanList() {
    auto tree = CreatureList::emptyList("Human list", "3,7,13");
    addRandomHumans(tree->getRoot());
    addPlacedHumans(tree->getRoot());
    addUniqueHumans(tree->getRoot());
    return tree;
}

// Passes the builder as a function and not a finished tree, so it is readOrBuild() that calls it.
std::shared_ptr<XMLTree> CreatureRows::createHumanList() {
    return CreatureList::readOrBuild("data/humans.xml", &CreatureRows::builtInHumanList);
}

} // namespace quarn
