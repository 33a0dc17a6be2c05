#pragma once

#include "ScenarioScript.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace quarn {
class Area;
class Item;
class Player;
} // namespace quarn

namespace quarn::scenario {

class ScenarioView;
class TranscriptLog;

// How a scenario is played (see ScenarioRunner).
struct ScenarioOptions {
    // None: commands go straight to the actions.
    std::optional<int> turns;
    bool skipAnimations = false;
};

// Plays a script on a level built in one room with the hero, creatures and items placed.
//
// By default each command goes straight to the actions, and afterwards the dead die and the
// hero finishes its turn; the other creatures take no turns. The transcript holds each command
// ("> " and the line as written) followed by the combat log lines it caused.
//
// With a number of turns the three turn states play the level frame by frame, as the dungeon
// view drives them: every turn the hero makes the script's next request (a step, a rest or a
// search; any other command is carried out and the turn then skipped); once the script is done
// the hero strikes at a hostile next to it or rests. Every other creature observes, decides and
// acts. Watched animations take a few frames and then land; with the skip flag creatures act
// unwatched. The transcript holds "turn N: " and the request, then that turn's combat log lines.
// After every turn the level is checked (ScenarioChecks) and the turn must have ended within
// MAX_FRAMES_PER_TURN frames; the first fault ends the run with its text.
class ScenarioRunner {
public:
    using Options = ScenarioOptions;
    static constexpr int MAX_TURNS = 100000;
    // Far more than a turn of a level of this size takes, even with every creature watched.
    static constexpr int MAX_FRAMES_PER_TURN = 2000;
    // Turns the hero may be made to miss (asleep, paralysed, in a mood) before it acts again.
    static constexpr int MAX_FORCED_TURNS = 1000;
    // How long the view shows an animation before it lands.
    static constexpr int ANIMATION_FRAMES = 3;

    explicit ScenarioRunner(ScenarioScript script, Options options = {});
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
    // The command's action alone, without the end of the turn (a step or rest only once).
    bool act(const ScenarioScript::Command& command, std::string& error);
    bool playTurns(std::ostream& transcript, std::string& error);
    // One frame of the view: an animation under way plays on, or the current state proceeds.
    void frame();
    // Frames until the hero may act again; false when the turn took too many.
    bool untilInput(int turn, std::string& error);
    bool request(const ScenarioScript::Command& command, std::string& error);
    bool checkLevel(int turn, std::string& error);
    // Once the script is done: a blow at the first hostile next to the hero, or a rest.
    ScenarioScript::Command defend() const;
    // Puts a new item (or items) into the hero's pack, and on for "wear"; no turn passes.
    bool handOver(const ScenarioScript::Command& command, std::string& error);
    void charge(int x, int y);
    void endTurn();
    std::shared_ptr<Item> carried(const std::string& name) const;
    std::shared_ptr<Item> worn(const std::string& name) const;
    std::shared_ptr<Item> underfoot(const std::string& name) const;

    struct TurnStates;

    ScenarioScript script;
    Options options;
    std::shared_ptr<TranscriptLog> log;
    std::shared_ptr<ScenarioView> view;
    std::unique_ptr<TurnStates> states;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

} // namespace quarn::scenario
