#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"
#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

#include <array>

namespace quarn {

class Creature;

// The twenty-two amulet effects a hero can learn; eight of them cast a spell, which then waits
// its cooldown in the wearer's turns.
class Amulets : public Knowledge, public KnowledgeNames<Amulets> {
public:
    static constexpr int ENTRIES = 22;

    static constexpr int ABJURATION = 1;
    static constexpr int ASPHYXIA = 2;
    static constexpr int CONJURATION = 4;
    static constexpr int DIVINATION = 8;
    static constexpr int ENCHANTMENT = 16;
    static constexpr int EVOCATION = 32;
    static constexpr int EXHAUSTION = 64;
    static constexpr int FIRE_WARD = 128;
    static constexpr int FREE_ACTION = 256;
    static constexpr int FROST_WARD = 512;
    static constexpr int GHOST_FORM = 1024;
    static constexpr int ILLUSION = 2048;
    static constexpr int NECROMANCY = 4096;
    static constexpr int NINE_LIVES = 8192;
    static constexpr int PESTILENCE = 16384;
    static constexpr int PROTECTION = 32768;
    static constexpr int REFLECTION = 65536;
    static constexpr int SEVEN_KEYS = 131072;
    static constexpr int SHOCK_WARD = 262144;
    static constexpr int STONE_FORM = 524288;
    static constexpr int TRANSMUTATION = 1048576;
    static constexpr int YENDOR = 2097152;

    static constexpr int AMULET_MASK = 4194303;
    // Asphyxia, Exhaustion, Pestilence and Stone Form: the amulets that bind themselves.
    static constexpr int CURSE_MASK = 540738;

    // The base cooldown of each entry's spell in turns (0 for the kinds without one), in bit
    // order.
    static constexpr std::array<int, 22> COOLDOWNS = {180, 0,   180, 60, 180, 120, 0, 0, 0, 0,  0,
                                                      90,  180, 0,   0,  0,   0,   0, 0, 0, 60, 0};

    Amulets() = default;
    explicit Amulets(int bits) : Knowledge(bits) {}
    Amulets(const Amulets& other) = default;
    Amulets& operator=(const Amulets& other) = default;

    int getEntries() const override { return ENTRIES; }

    static const KnowledgeTable& table();
    // The entry's description; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getDesc(int value);
    // The base cost and probability of the item made from the entry; 0 for no entry.
    static int getBaseCost(int value);
    static int getProbability(int value);
    // The three forms of the name of the spell the amulet casts, and its description; none
    // for an amulet without a spell.
    static std::optional<std::string> getSpellName(int value);
    static std::optional<std::string> getUpperCaseSpellName(int value);
    static std::optional<std::string> getLowerCaseSpellName(int value);
    static std::optional<std::string> getSpellDesc(int value);
    // True for an amulet that casts a spell.
    static bool isArcaneItem(int value);

    // The entry's base cooldown; 0 for a value that is not exactly one entry's bit.
    static int getBaseCooldown(int value);

    // What the kind is aimed at: a cell of the level (a creature or a place); a cell or an
    // item of the user's pack; the user, at once; an item of the user's pack.
    static bool canBeCastOnMapTilesOnly(int value);
    static bool canBeCastOnAnyTarget(int value);
    static bool mustBeAutoSelfCast(int value);
    static bool mustBeAutoItemCast(int value);
    // Whether the kind's spell harms the creature: the conjured daemon, the elemental orb and
    // the clone turn on whoever they are aimed at; false for no creature.
    static bool isHostileAgainst(int value, const Creature* creature);
};

} // namespace quarn
