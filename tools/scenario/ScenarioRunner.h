#pragma once

#include "ScenarioScript.h"

#include <memory>
#include <ostream>
#include <string>

namespace quarn {
class Area;
class Item;
class Player;
} // namespace quarn

namespace quarn::scenario {

class TranscriptLog;

// Plays a script as the turn loop would: it builds the level in one room, places the hero,
// creatures and items, then feeds each command to the actions and afterwards lets the dead die
// and the hero finish its turn. The transcript holds each command ("> " and the line as
// written) followed by the combat log lines it caused, as the player reads them.
class ScenarioRunner {
public:
    explicit ScenarioRunner(ScenarioScript script);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // True when every command ran; otherwise `error` names the line that could not be played
    // (a name no list knows, an item the hero does not have, a hero on rock).
    bool run(std::ostream& transcript, std::string& error);

private:
    bool buildLevel(std::string& error);
    bool placeThings(std::string& error);
    bool play(const ScenarioScript::Command& command, std::string& error);
    // Puts a new item (or items) into the hero's pack, and on for "wear"; no turn passes.
    bool handOver(const ScenarioScript::Command& command, std::string& error);
    void endTurn();
    std::shared_ptr<Item> carried(const std::string& name) const;
    std::shared_ptr<Item> worn(const std::string& name) const;
    std::shared_ptr<Item> underfoot(const std::string& name) const;

    ScenarioScript script;
    std::shared_ptr<TranscriptLog> log;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

} // namespace quarn::scenario
