#pragma once

#include "creatures/CreatureRowWriter.h"

#include <memory>

namespace quarn {

class XMLTree;

// The built-in rows of the seven creature lists and the ability tables they are written from.
// Each builder returns the list file's tree when it reads and its checksum verifies, else the
// built-in list, which it writes back as the file.
class CreatureRows {
public:
    CreatureRows() = delete;

    using Table = CreatureRowWriter::Table;

    static std::shared_ptr<XMLTree> createBeastList();
    static std::shared_ptr<XMLTree> createHumanList();
    static std::shared_ptr<XMLTree> createDaemonList();
    static std::shared_ptr<XMLTree> createUndeadList();
    static std::shared_ptr<XMLTree> createOrcList();
    static std::shared_ptr<XMLTree> createMonsterList();
    static std::shared_ptr<XMLTree> createBossList();

    // The built-in lists themselves, without the file: what a builder writes back.
    static std::shared_ptr<XMLTree> builtInBeastList();
    static std::shared_ptr<XMLTree> builtInHumanList();
    static std::shared_ptr<XMLTree> builtInDaemonList();
    static std::shared_ptr<XMLTree> builtInUndeadList();
    static std::shared_ptr<XMLTree> builtInOrcList();
    static std::shared_ptr<XMLTree> builtInMonsterList();
    static std::shared_ptr<XMLTree> builtInBossList();

    // The kinds' ability tables, one vector per level band.
    static const Table HUMAN_MELEE_ABILITIES;
    static const Table HUMAN_RANGED_ABILITIES;
    static const Table HUMAN_CASTER_ABILITIES;
    static const Table DAEMON_MELEE_ABILITIES;
    static const Table DAEMON_WINGED_ABILITIES;
    static const Table DAEMON_CASTER_ABILITIES;
    static const Table UNDEAD_MELEE_ABILITIES;
    static const Table UNDEAD_RANGED_ABILITIES;
    static const Table UNDEAD_CASTER_ABILITIES;
    static const Table ORC_MELEE_ABILITIES;
    static const Table ORC_RANGED_ABILITIES;
    static const Table ORC_CASTER_ABILITIES;
};

} // namespace quarn
