/*
 * Holds the data of the thirty spells and answers how a spell is cast and whether it harms a given
 * creature. Most getters hand the spell's bit to the table, which finds the row by the bit's
 * position. That position also gives the school, so the order of the rows carries meaning beyond
 * the lookup. The target and hostility checks compare the value with the spell constants instead
 * and expect exactly one spell. Hostility depends on the creature's kind and current effects, so
 * the answer can change from one moment to the next.
 */
#include "knowledge/Spells.h"

#include "creatures/Creature.h"
#include "creatures/Effects.h"

#include "knowledge/KnowledgeTable.h"

namespace quarn {

namespace {

constexpr int DESC = 0;
// Spell rows hold three numbers, with the ability modifier first. Base cost and probability
// therefore sit one column further on than in the potion, ring and scroll tables, and these
// constants can't be exchanged with theirs.
constexpr int MODIFIER = 0;
constexpr int BASECOST = 1;
constexpr int PROBABILITY = 2;

} // namespace

// Built once, at the first call, and shared by the lookups below. The rows come in school order,
// one school's block after the other, and are alphabetical only within a block. Moving a row
// changes the bit it answers to and may move the spell to another school. The number triple is
// modifier, base cost, probability: Dispel Magic, row 2, has 150 and 3 after its modifier.
const KnowledgeTable& Spells::table() {
    static const KnowledgeTable rows({
        {"Cure Disease",
         {"Attempts to remove one disease effect from the target creature.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 125, 3}},
        {"Cure Poison",
         {"Attempts to remove one poison effect from the target creature.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 125, 3}},
        {"Dispel Magic",
         {"Attempts to remove one magical effect from the target creature, location, or an item in "
          "the caster's inventory.\n\nHit Modifier: Charisma"},
         {CHARISMA_MODIFIER, 150, 3}},
        {"Divine Grace",
         {"Increases agility and charisma and physical, poison and disease resistances.\n\nHit "
          "Modifier: Charisma"},
         {CHARISMA_MODIFIER, 200, 2}},
        {"Divine Might",
         {"Increases strength and stamina and fire, frost and shock resistances.\n\n\nHit "
          "Modifier: Stamina"},
         {STAMINA_MODIFIER, 200, 2}},
        {"Divine Reach",
         {"Allows the creature to cast spells at any target within line of sight or halves the "
          "spell to-hit range modifier.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 2}},
        {"Healing Touch",
         {"Heals the target creature and attempts to restore one point of ability damage.\n\n\nHit "
          "Modifier: Charisma"},
         {CHARISMA_MODIFIER, 125, 3}},
        {"Healing Wave",
         {"Heals the target creature and all adjacent creatures.\n\n\nHit Modifier: Charisma"},
         {CHARISMA_MODIFIER, 125, 2}},
        {"Renewing Touch",
         {"Places a heal over time effect on the target creature.\n\n\nHit Modifier: Charisma"},
         {CHARISMA_MODIFIER, 125, 3}},
        {"Turn Undead",
         {"Causes damage or instantly kills the target undead creature.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 150, 2}},
        {"Amplify Magic",
         {"Places a magical effect on the target creature that amplifies the damage of orb "
          "spells.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 200, 2}},
        {"Electric Orb",
         {"Causes shock damage to the target creature and has a chance of paralysing the "
          "target.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
        {"Enlarge Orb",
         {"Places a magical effect on the target creature that enlarges the next orb spell cast by "
          "that creature.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 200, 2}},
        {"Flaming Orb",
         {"Causes fire damage to the target creature and has a chance of setting the target on "
          "fire.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
        {"Frozen Orb",
         {"Causes frost damage to the target creature and has a chance of slowing the "
          "target.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
        {"Illumination",
         {"Places a magical effect on the target creature that increases light radius and search "
          "radius.\n\nHit Modifier: Charisma"},
         {STAMINA_MODIFIER, 100, 2}},
        {"Mage Armour",
         {"Places a magical effect on the target creature that increases all resistances (auto "
          "dispelled if equipment changes).\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
        {"Mirror Image",
         {"Creates a duplicate of the caster that can distract enemies.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 200, 2}},
        {"Remove Curse",
         {"Attempts to remove one curse effect from the target creature, location, or an item in "
          "the caster's inventory.\n\nHit Modifier: Charisma"},
         {CHARISMA_MODIFIER, 150, 3}},
        {"Telekinesis",
         {"Allows the caster to magically use remote objects such as doors, chests, levers and so "
          "on.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 125, 2}},
        {"Banish Daemon",
         {"Causes damage or instantly kills the target daemon.\n\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 125, 3}},
        {"Bestow Curse",
         {"Attempts to place a random curse effect on the target creature or Curse of Agony if the "
          "check fails.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 125, 3}},
        {"Capture Soul",
         {"Places a magical effect on the target creature that turns its soul to a soul gem upon "
          "death.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 2}},
        {"Demonic Visage",
         {"Places a magical effect on the target creature that forces attackers to take a fear "
          "check.\n\nHit Modifier: Charisma"},
         {CHARISMA_MODIFIER, 150, 2}},
        {"Enslave Daemon",
         {"Attempts to temporarily charm a daemon and make it your friend.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 200, 2}},
        {"Plane Shift",
         {"Attempts to teleport the caster to another location within line of sight.\n\n\nHit "
          "Modifier: Stamina"},
         {STAMINA_MODIFIER, 125, 3}},
        {"Release Soul",
         {"Releases a soul from a random soul gem on the target creature or an item in the "
          "caster's inventory.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 200, 2}},
        {"Summon Daemon",
         {"Attempts to summon a daemon and then attempts to enslave it.\n\n\nHit Modifier: "
          "Charisma"},
         {CHARISMA_MODIFIER, 150, 2}},
        {"Venomous Orb",
         {"Causes poison damage to the target creature and has a chance of applying a random "
          "poison effect.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
        {"Virulent Orb",
         {"Causes disease damage to the target creature and has a chance of applying a random "
          "disease effect.\n\nHit Modifier: Stamina"},
         {STAMINA_MODIFIER, 150, 3}},
    });
    return rows;
}

// The text includes its line breaks and the closing line on the hit modifier. The code never reads
// the modifier from that text; it uses the number column.
std::optional<std::string> Spells::getDesc(int value) {
    return table().getText(value, DESC);
}

// The rows hold costs from 100 to 200, so 0 can only mean that the value is no single spell.
int Spells::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

int Spells::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

// Whole division turns the row index into a school number counted from 0, as each school fills
// SPELLS_PER_SCHOOL rows in a row.
int Spells::getSchool(int value) {
    const int index = table().indexOf(value);
    // The check must come before the division: -1 divided by any size above 1 is cut to 0 in C++,
    // which would put an unknown value in the first school.
    return index < 0 ? -1 : index / SPELLS_PER_SCHOOL;
}

// The table gives 0 for an unknown value, and that could be taken for a modifier. Asking for the
// index first makes the answer false for such a value, whatever number STAMINA_MODIFIER has.
bool Spells::usesStaminaModifier(int value) {
    return table().indexOf(value) >= 0 && table().getNumber(value, MODIFIER) == STAMINA_MODIFIER;
}

// An unknown value is compared as 0 here, so it gives false as long as CHARISMA_MODIFIER is not 0.
bool Spells::usesCharismaModifier(int value) {
    return table().getNumber(value, MODIFIER) == CHARISMA_MODIFIER;
}

// The plain opposite of canBeCastOnAnyTarget, so exactly one of the two is true for a value. It
// does not look the value up: 0 gives true as well.
bool Spells::canBeCastOnMapTilesOnly(int value) {
    return !canBeCastOnAnyTarget(value);
}

// The three spells whose descriptions also name an item in the caster's inventory as a target. A
// new spell of that kind has to be added here by hand, since the table has no column for it.
bool Spells::canBeCastOnAnyTarget(int value) {
    return value == DISPEL_MAGIC || value == REMOVE_CURSE || value == RELEASE_SOUL;
}

// No spell is cast on the caster without choosing a target. The question exists with the same name
// in Scrolls, where the answer depends on the scroll.
bool Spells::mustBeAutoSelfCast(int) {
    return false;
}

bool Spells::mustBeAutoItemCast(int) {
    return false;
}

// Matches the title form letter for letter: "Dispel Magic" gives 4, while "Dispel magic" gives 0.
int Spells::getSpellByName(const std::optional<std::string>& name) {
    return table().findByName(name);
}

// The checks that depend on the creature come first, and a spell that fails them falls through to
// the fixed list at the end. Scrolls relies on this method for its Dispel scroll, so a change to
// the DISPEL_MAGIC rule reaches that scroll too.
bool Spells::isHostileAgainst(int spell, const Creature* creature) {
    if (!creature) {
        return false;
    }
    // Against a creature that is not undead, Turn Undead passes on to the switch and ends as not
    // hostile.
    if (creature->isUndead() && spell == TURN_UNDEAD) {
        return true;
    }
    if (creature->isDaemon()) {
        // A daemon that already has the enslave effect is not wronged by a second cast: the spell
        // then matches nothing below and gives false.
        if (spell == ENSLAVE_DAEMON && !creature->isAffectedBy(Effects::ENSLAVE_DAEMON)) {
            return true;
        }
        if (spell == BANISH_DAEMON) {
            return true;
        }
    }
    // Returns either way, so the switch never sees this spell. A polymorphed creature gives false
    // before its effects are searched; otherwise one magic effect is enough.
    if (spell == DISPEL_MAGIC) {
        return !creature->isPolymorphed() && creature->getEffects()->findMagicEffect() != nullptr;
    }
    // Spells that are hostile to any creature, whatever its kind or state. Enlarge Orb is left
    // out, since it places an effect on a creature that casts orbs and does no damage itself.
    switch (spell) {
    case ELECTRIC_ORB:
    case FLAMING_ORB:
    case FROZEN_ORB:
    case BESTOW_CURSE:
    case CAPTURE_SOUL:
    case RELEASE_SOUL:
    case VENOMOUS_ORB:
    case VIRULENT_ORB:
        return true;
    default:
        return false;
    }
}

} // namespace quarn
