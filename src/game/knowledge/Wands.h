#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"
#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

namespace quarn {

class Creature;

// The twenty-two wand effects a hero can learn. Every wand harms every creature.
class Wands : public Knowledge, public KnowledgeNames<Wands> {
public:
    static constexpr int ENTRIES = 22;

    static constexpr int BLIZZARD = 1;
    static constexpr int BURNING = 2;
    static constexpr int CHANNELING = 4;
    static constexpr int CHILLING = 8;
    static constexpr int CORRUPTION = 16;
    static constexpr int CRIPPLING = 32;
    static constexpr int CRUSHING = 64;
    static constexpr int ENTRAPMENT = 128;
    static constexpr int EXCAVATION = 256;
    static constexpr int FREEZING = 512;
    static constexpr int INFECTION = 1024;
    static constexpr int INFERNO = 2048;
    static constexpr int KNOCKING = 4096;
    static constexpr int MAELSTROM = 8192;
    static constexpr int MELTING = 16384;
    static constexpr int POLLUTION = 32768;
    static constexpr int SHIFTING = 65536;
    static constexpr int SHOCKING = 131072;
    static constexpr int TEMPEST = 262144;
    static constexpr int WISHING = 524288;
    static constexpr int WONDERS = 1048576;
    static constexpr int ZAPPING = 2097152;

    static constexpr int WAND_MASK = 4194303;

    Wands() = default;
    explicit Wands(int bits) : Knowledge(bits) {}
    Wands(const Wands& other) = default;
    Wands& operator=(const Wands& other) = default;

    int getEntries() const override { return ENTRIES; }

    static const KnowledgeTable& table();
    // The entry's description; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getDesc(int value);
    // The base cost and probability of the item made from the entry; 0 for no entry.
    static int getBaseCost(int value);
    static int getProbability(int value);

    // The kind of harm the wand does ("fire", "frost", "shock", "physical"); none for the
    // other kinds.
    static std::optional<std::string> getDamageType(int value);

    // What the kind is aimed at: a cell of the level (a creature or a place); a cell or an
    // item of the user's pack; the user, at once; an item of the user's pack.
    static bool canBeCastOnMapTilesOnly(int value);
    static bool canBeCastOnAnyTarget(int value);
    static bool mustBeAutoSelfCast(int value);
    static bool mustBeAutoItemCast(int value);
    // Every wand harms every creature.
    static bool isHostileAgainst(int value, const Creature* creature);
};

} // namespace quarn
