#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <optional>
#include <string>

namespace quarn {

class Creature;
class KnowledgeTable;

// The thirty spells, in three schools of ten (celestial, draconic, infernal). A set holds the
// spells a creature knows; the hero's second set holds the tomes it has identified.
class Spells : public Knowledge, public KnowledgeNames<Spells> {
public:
    static constexpr int ENTRIES = 30;

    static constexpr int CURE_DISEASE = 1;
    static constexpr int CURE_POISON = 2;
    static constexpr int DISPEL_MAGIC = 4;
    static constexpr int DIVINE_GRACE = 8;
    static constexpr int DIVINE_MIGHT = 16;
    static constexpr int DIVINE_REACH = 32;
    static constexpr int HEALING_TOUCH = 64;
    static constexpr int HEALING_WAVE = 128;
    static constexpr int RENEWING_TOUCH = 256;
    static constexpr int TURN_UNDEAD = 512;
    static constexpr int AMPLIFY_MAGIC = 1024;
    static constexpr int ELECTRIC_ORB = 2048;
    static constexpr int ENLARGE_ORB = 4096;
    static constexpr int FLAMING_ORB = 8192;
    static constexpr int FROZEN_ORB = 16384;
    static constexpr int ILLUMINATION = 32768;
    static constexpr int MAGE_ARMOUR = 65536;
    static constexpr int MIRROR_IMAGE = 131072;
    static constexpr int REMOVE_CURSE = 262144;
    static constexpr int TELEKINESIS = 524288;
    static constexpr int BANISH_DAEMON = 1048576;
    static constexpr int BESTOW_CURSE = 2097152;
    static constexpr int CAPTURE_SOUL = 4194304;
    static constexpr int DEMONIC_VISAGE = 8388608;
    static constexpr int ENSLAVE_DAEMON = 16777216;
    static constexpr int PLANE_SHIFT = 33554432;
    static constexpr int RELEASE_SOUL = 67108864;
    static constexpr int SUMMON_DAEMON = 134217728;
    static constexpr int VENOMOUS_ORB = 268435456;
    static constexpr int VIRULENT_ORB = 536870912;

    static constexpr int SPELL_SCHOOLS = 3;
    static constexpr int SPELLS_PER_SCHOOL = 10;
    static constexpr int CELESTIAL = 0;
    static constexpr int DRACONIC = 1;
    static constexpr int INFERNAL = 2;
    // The school of a spell-casting amulet's spell; no entry has it.
    static constexpr int ARCANE = 3;
    static constexpr int CELESTIAL_MASK = 1023;
    static constexpr int DRACONIC_MASK = 1047552;
    static constexpr int INFERNAL_MASK = 1072693248;
    static constexpr int SPELL_MASK = 1073741823;
    // A flag beside the spells: no entry and no name.
    static constexpr int ARCANE_SPELLS = 1073741824;
    // The ability whose modifier a spell's to-hit roll adds.
    static constexpr int STAMINA_MODIFIER = 0;
    static constexpr int CHARISMA_MODIFIER = 1;

    Spells() = default;
    explicit Spells(int bits) : Knowledge(bits) {}
    Spells(const Spells& other) = default;
    Spells& operator=(const Spells& other) = default;

    int getEntries() const override { return ENTRIES; }

    static std::optional<std::string> getDesc(int value);
    // The price in gold of the spell's tome.
    static int getBaseCost(int value);
    // The relative chance of the spell's tome among the tomes.
    static int getProbability(int value);
    // 0, 1 or 2 for a spell; -1 for anything else, ARCANE_SPELLS included.
    static int getSchool(int value);
    static bool usesStaminaModifier(int value);
    static bool usesCharismaModifier(int value);
    // The spell whose title form is exactly the text; 0 for none.
    static int getSpellByName(const std::optional<std::string>& name);

    // What the spell is aimed at: a cell of the level (a creature or a place), for every value
    // but the three that may also be cast on an item of the caster's pack.
    static bool canBeCastOnMapTilesOnly(int value);
    static bool canBeCastOnAnyTarget(int value);
    static bool mustBeAutoSelfCast(int value);
    static bool mustBeAutoItemCast(int value);

    // Whether the spell harms the creature (the AI sorts its spells by it): orbs, curses and
    // soul spells always; Turn Undead the undead; Banish Daemon daemons and Enslave Daemon those
    // not yet enslaved; Dispel Magic a creature with a magic effect unless it is polymorphed.
    static bool isHostileAgainst(int spell, const Creature* creature);

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
