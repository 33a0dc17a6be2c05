#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class KnowledgeTable;

// The twenty-four talents: twelve active ones that are used as actions and twelve passive ones.
class Talents : public Knowledge, public KnowledgeNames<Talents> {
public:
    static constexpr int ENTRIES = 24;

    static constexpr int AIMED_SHOT = 1;
    static constexpr int MULTI_SHOT = 2;
    static constexpr int QUICK_SHOT = 4;
    static constexpr int STEADY_SHOT = 8;
    static constexpr int BLADE_FLURRY = 16;
    static constexpr int DEADLY_THROW = 32;
    static constexpr int HEROIC_CHARGE = 64;
    static constexpr int CRUSHING_BLOW = 128;
    static constexpr int KILLING_BLOW = 256;
    static constexpr int SWEEPING_BLOW = 512;
    static constexpr int SHIELD_BASH = 1024;
    static constexpr int SILENT_MOVE = 2048;
    static constexpr int LITERACY_COMMON = 4096;
    static constexpr int LITERACY_CELESTIAL = 8192;
    static constexpr int LITERACY_DRACONIC = 16384;
    static constexpr int LITERACY_INFERNAL = 32768;
    static constexpr int FOCUSED_CAST = 65536;
    static constexpr int SILENT_CAST = 131072;
    static constexpr int DARK_VISION = 262144;
    static constexpr int DUAL_WIELD = 524288;
    static constexpr int KEEN_EYE = 1048576;
    static constexpr int SIXTH_SENSE = 2097152;
    static constexpr int STRONG_WILL = 4194304;
    static constexpr int TRAP_MASTER = 8388608;

    static constexpr int ACTIVE_TALENTS = 12;
    static constexpr int PASSIVE_TALENTS = 12;
    static constexpr int ACTIVE_MASK = 4095;
    static constexpr int PASSIVE_MASK = 16773120;
    // A flag beside the talents: one talent choice more; no entry and no name.
    static constexpr int SEVENTH_TALENT = 1073741824;

    Talents() = default;
    explicit Talents(int bits) : Knowledge(bits) {}
    Talents(const Talents& other) = default;
    Talents& operator=(const Talents& other) = default;

    int getEntries() const override { return ENTRIES; }

    static std::optional<std::string> getDesc(int value);
    // True for one of the twelve active talents' bits.
    static bool isActiveTalent(int value);
    // The talent whose title form is exactly the text ("Literacy: Common"); 0 for none.
    static int getTalentByName(const std::optional<std::string>& name);

    // How far the active talent reaches with the creature's present weapons and abilities:
    // above 1 a target within that radius, 1 a direction, 0 not usable now. 0 for no creature
    // and for anything but an active talent's bit.
    static int getUseRadius(const std::shared_ptr<Creature>& creature, int bit);

    bool isActiveTalentsKnown() const { return (getKnown() & ACTIVE_MASK) != 0; }
    bool isPassiveTalentsKnown() const { return (getKnown() & PASSIVE_MASK) != 0; }

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
