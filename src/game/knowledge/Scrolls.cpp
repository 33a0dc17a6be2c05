/*
 * Describes each scroll, says what it may be aimed at and decides whether reading it at a creature
 * is a hostile act. Texts and numbers come from the table, target types from the TARGET_TYPES
 * array of the header; both are indexed by the position of the scroll's bit and must stay in the
 * same order. The four target questions compare that one type, so at most one of them is true for
 * a value. For Dispel, hostility is decided by the spell rules.
 */
#include "knowledge/Scrolls.h"

#include "knowledge/Spells.h"

#include "knowledge/KnowledgeTable.h"

#include "util/BitDefines.h"

namespace quarn {

namespace {

constexpr int DESC = 0;
// Cost and probability in the order of each row's number pair.
constexpr int BASECOST = 0;
constexpr int PROBABILITY = 1;

} // namespace

// Built once, at the first call. Moving a row would change both the bit it answers to and the
// target type it is paired with: Scroll of Enchanting is row 9, bit 512, type 3.
const KnowledgeTable& Scrolls::table() {
    static const KnowledgeTable rows({
        {"Scroll of Aggravation", {"Aggravates all creatures in the current level."}, {10, 2}},
        {"Scroll of Amnesia", {"Causes the caster to forget a random knowledge."}, {0, 2}},
        {"Scroll of Animation",
         {"Permanently turns a dead human into an undead familiar."},
         {100, 1}},
        {"Scroll of Banishment", {"Attempts to banish all daemons within line of sight."}, {75, 3}},
        {"Scroll of Blessing",
         {"Removes all curse effects from the target creature, location, or an item."},
         {50, 5}},
        {"Scroll of Darkness", {"Blinds the caster temporarily."}, {0, 2}},
        {"Scroll of Detection", {"Reveals all hidden map objects to the caster."}, {25, 2}},
        {"Scroll of Dislocation", {"Teleports the target creature to a random location."}, {50, 3}},
        {"Scroll of Dispel",
         {"Removes all magical effects from the target creature, location, or an item."},
         {40, 5}},
        {"Scroll of Enchanting", {"Enchants an item in the caster's inventory."}, {80, 1}},
        {"Scroll of Identify", {"Identifies an item in the caster's inventory."}, {15, 5}},
        {"Scroll of Invisibility", {"Turns the target creature invisible."}, {75, 2}},
        {"Scroll of Knowledge", {"Teaches the caster a random knowledge."}, {100, 1}},
        {"Scroll of Levitation", {"Levitates the target creature."}, {25, 3}},
        {"Scroll of Light", {"Turns on all light sources in the current level."}, {10, 5}},
        {"Scroll of Polymorph", {"Polymorphs the target creature into a giant rat."}, {50, 3}},
        {"Scroll of Recharging", {"Charges a wand in the caster's inventory."}, {100, 1}},
        {"Scroll of Summoning",
         {"Summons a daemon at the target location and enslaves it."},
         {50, 3}},
        {"Scroll of Teleport",
         {"Teleports the caster to the target location within line of sight."},
         {50, 3}},
        {"Scroll of Turning",
         {"Attempts to turn all undead creatures within line of sight."},
         {75, 3}},
    });
    return rows;
}

std::optional<std::string> Scrolls::getDesc(int value) {
    return table().getText(value, DESC);
}

// Amnesia and Darkness really cost 0, so this result alone doesn't show that a value is no scroll.
int Scrolls::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

int Scrolls::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

int Scrolls::getTargetType(int value) {
    const int index = BitDefines::getBit(value);
    // The range check keeps the array access within its twenty entries. The fallback 0 equals none
    // of the four target types, so each question below answers false for a value without a type.
    return index >= 0 && index < ENTRIES ? TARGET_TYPES[static_cast<std::size_t>(index)] : 0;
}

// True for the type 1 entries, such as TELEPORT; Blessing and Dispel also accept a cell but have
// their own type and give false here.
bool Scrolls::canBeCastOnMapTilesOnly(int value) {
    return getTargetType(value) == MAP_TARGET;
}

bool Scrolls::canBeCastOnAnyTarget(int value) {
    return getTargetType(value) == ANY_TARGET;
}

bool Scrolls::mustBeAutoSelfCast(int value) {
    return getTargetType(value) == SELF_TARGET;
}

bool Scrolls::mustBeAutoItemCast(int value) {
    return getTargetType(value) == ITEM_TARGET;
}

// Takes a single scroll bit, as the comparisons are with the whole value. Without a creature there
// is nobody to harm, so null gives false even for Polymorph.
bool Scrolls::isHostileAgainst(int scroll, const Creature* creature) {
    if (!creature) {
        return false;
    }
    // These two count as hostile whatever state the creature is in, so its effects are not looked
    // at.
    if (scroll == DISLOCATION || scroll == POLYMORPH) {
        return true;
    }
    // Dispel harms whom Dispel Magic harms.
    return scroll == DISPEL && Spells::isHostileAgainst(Spells::DISPEL_MAGIC, creature);
}

} // namespace quarn
