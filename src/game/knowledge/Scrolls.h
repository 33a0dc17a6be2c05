#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"
#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

#include <array>

namespace quarn {

class Creature;

// The twenty scroll effects a hero can learn, each with the kind of target it is read at.
class Scrolls : public Knowledge, public KnowledgeNames<Scrolls> {
public:
    static constexpr int ENTRIES = 20;

    static constexpr int AGGRAVATION = 1;
    static constexpr int AMNESIA = 2;
    static constexpr int ANIMATION = 4;
    static constexpr int BANISHMENT = 8;
    static constexpr int BLESSING = 16;
    static constexpr int DARKNESS = 32;
    static constexpr int DETECTION = 64;
    static constexpr int DISLOCATION = 128;
    static constexpr int DISPEL = 256;
    static constexpr int ENCHANTING = 512;
    static constexpr int IDENTIFY = 1024;
    static constexpr int INVISIBILITY = 2048;
    static constexpr int KNOWLEDGE = 4096;
    static constexpr int LEVITATION = 8192;
    static constexpr int LIGHT = 16384;
    static constexpr int POLYMORPH = 32768;
    static constexpr int RECHARGING = 65536;
    static constexpr int SUMMONING = 131072;
    static constexpr int TELEPORT = 262144;
    static constexpr int TURNING = 524288;

    static constexpr int SCROLL_MASK = 1048575;
    // The kinds without mastery levels.
    static constexpr int NOVICE_MASK = 268247;
    // Aggravation, Amnesia and Darkness.
    static constexpr int CURSE_MASK = 35;

    // Target types: a cell chosen by the reader, the reader at once, an item of the reader's
    // pack, any of these.
    static constexpr int MAP_TARGET = 1;
    static constexpr int SELF_TARGET = 2;
    static constexpr int ITEM_TARGET = 3;
    static constexpr int ANY_TARGET = 4;
    // The target type of each entry, in bit order.
    static constexpr std::array<int, 20> TARGET_TYPES = {2, 2, 1, 2, 4, 2, 2, 1, 4, 3,
                                                         3, 1, 2, 1, 2, 1, 3, 1, 1, 2};

    Scrolls() = default;
    explicit Scrolls(int bits) : Knowledge(bits) {}
    Scrolls(const Scrolls& other) = default;
    Scrolls& operator=(const Scrolls& other) = default;

    int getEntries() const override { return ENTRIES; }

    static const KnowledgeTable& table();
    // The entry's description; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getDesc(int value);
    // The base cost and probability of the item made from the entry; 0 for no entry.
    static int getBaseCost(int value);
    static int getProbability(int value);

    // The entry's target type; 0 for a value that is not exactly one entry's bit.
    static int getTargetType(int value);

    // What the kind is aimed at: a cell of the level (a creature or a place); a cell or an
    // item of the user's pack; the user, at once; an item of the user's pack.
    static bool canBeCastOnMapTilesOnly(int value);
    static bool canBeCastOnAnyTarget(int value);
    static bool mustBeAutoSelfCast(int value);
    static bool mustBeAutoItemCast(int value);
    // Dislocation and Polymorph harm any creature; Dispel one with a magic effect that is not
    // polymorphed.
    static bool isHostileAgainst(int scroll, const Creature* creature);
};

} // namespace quarn
