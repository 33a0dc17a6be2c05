// The turn-state play of a scenario: the hero's requests, the frames of the view and the checks
// after every turn.
#include "ScenarioChecks.h"
#include "ScenarioRunner.h"
#include "ScenarioTurnStates.h"
#include "ScenarioView.h"
#include "TranscriptLog.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "logic/AI.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace quarn::scenario {

namespace {

std::string turnError(int turn, const std::string& message) {
    return "turn " + std::to_string(turn) + ": " + message;
}

} // namespace

void ScenarioRunner::frame() {
    auto& s = *states;
    // The player's key during the creature loop, pressed on every frame of it.
    if (options.skipAnimations && s.machine.getState() == &s.loop) {
        AI::skipAllAnimations = true;
    }
    ++s.frames;
    if (s.machine.getState() == &s.loop && s.loop.getState() == CreatureLoopState::WAIT) {
        // A watched animation plays for its frames, then lands and lets the loop go on.
        if (s.animationFrames == 0) {
            ++s.animations;
        }
        if (++s.animationFrames < ANIMATION_FRAMES) {
            return;
        }
        s.animationFrames = 0;
        view->landAll();
        s.loop.animationEnded();
        return;
    }
    if (s.machine.getState()) {
        s.machine.getState()->proceed();
    }
}

bool ScenarioRunner::untilInput(int turn, std::string& error) {
    // A turn the wait state forces on the hero (asleep, afraid) counts as a turn of its own,
    // but only so many of them may pass before the player gets the hero back.
    const State* last = states->machine.getState();
    int forced = 0;
    for (int frames = 0; frames < MAX_FRAMES_PER_TURN; ++frames) {
        if (states->waitsForInput() || hero->getArea() != level) {
            return true;
        }
        frame();
        const State* now = states->machine.getState();
        if (now == &states->wait && last != &states->wait) {
            if (++forced > MAX_FORCED_TURNS) {
                error = turnError(turn, "the hero missed more than " +
                                            std::to_string(MAX_FORCED_TURNS) + " turns in a row");
                return false;
            }
            frames = 0;
        }
        last = now;
    }
    const State* stuck = states->machine.getState();
    error = turnError(turn, "did not end within " + std::to_string(MAX_FRAMES_PER_TURN) +
                                " frames (in " + (stuck ? stuck->getName() : "no state") + ")");
    return false;
}

bool ScenarioRunner::request(const ScenarioScript::Command& command, std::string& error) {
    auto& process = states->process;
    if (command.verb == "step") {
        const auto [dx, dy] = ScenarioScript::stepOf(command.name);
        process.move(dx, dy);
    } else if (command.verb == "rest") {
        process.rest();
    } else if (command.verb == "search") {
        process.search();
    } else {
        // What the view does itself, as with an item window: the action, then the turn ends.
        if (!act(command, error)) {
            return false;
        }
        process.skip();
    }
    return true;
}

ScenarioScript::Command ScenarioRunner::defend() const {
    static constexpr const char* kNames[3][3] = {
        {"nw", "n", "ne"}, {"w", "", "e"}, {"sw", "s", "se"}};
    ScenarioScript::Command command;
    command.verb = "rest";
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto other = level->getCreature(i);
        if (!other || other == hero || other->isDead() ||
            !(other->isHostileTowards(hero) || other->isEnemy(hero))) {
            continue;
        }
        const int dx = other->getX() - hero->getX();
        const int dy = other->getY() - hero->getY();
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0)) {
            command.verb = "step";
            command.name = kNames[dy + 1][dx + 1];
            break;
        }
    }
    command.text = command.verb + (command.name.empty() ? "" : " " + command.name);
    return command;
}

bool ScenarioRunner::checkLevel(int turn, std::string& error) {
    if (auto fault = ScenarioChecks::checkCells(*level)) {
        error = turnError(turn, *fault);
        return false;
    }
    return true;
}

bool ScenarioRunner::playTurns(std::ostream& transcript, std::string& error) {
    states = std::make_unique<TurnStates>();
    Singletons::player = hero;
    hero->setArea(level);
    view->setArea(level);
    states->machine.setState(&states->wait);

    ScenarioChecks::Census census;
    if (auto fault = ScenarioChecks::takeCensus(*level, census)) {
        error = turnError(0, *fault);
        return false;
    }
    std::size_t next = 0;
    int repeat = 0;
    int played = 0;
    for (int turn = 1; turn <= *options.turns; ++turn) {
        if (!untilInput(turn - 1, error) || !checkLevel(turn - 1, error)) {
            return false;
        }
        if (hero->isDead() || hero->getArea() != level) {
            transcript << (hero->isDead() ? "The hero is dead." : "The hero left the level.")
                       << '\n';
            break;
        }
        played = turn;
        // Handing things over takes no turn.
        while (next < script.commands.size() &&
               (script.commands[next].verb == "pack" || script.commands[next].verb == "wear" ||
                script.commands[next].verb == "fill")) {
            if (!handOver(script.commands[next++], error)) {
                return false;
            }
            log->take();
        }
        const bool scripted = next < script.commands.size();
        const auto command = scripted ? script.commands[next] : defend();
        // A command of several turns shows as its single request on each of them.
        const std::string shown =
            scripted && command.times > 1
                ? command.verb + (command.name.empty() ? "" : " " + command.name)
                : command.text;
        transcript << "turn " << turn << ": " << shown << '\n';
        if (!request(command, error)) {
            return false;
        }
        if (scripted && ++repeat >= command.times) {
            ++next;
            repeat = 0;
        }
        if (!untilInput(turn, error)) {
            return false;
        }
        for (const auto& line : log->take()) {
            transcript << line << '\n';
        }
        ScenarioChecks::Census now;
        auto fault = ScenarioChecks::takeCensus(*level, now);
        fault = fault ? fault : ScenarioChecks::checkVanished(census, now);
        if (fault) {
            error = turnError(turn, *fault);
            return false;
        }
        census = std::move(now);
        if (!checkLevel(turn, error)) {
            return false;
        }
    }
    // For the reader of a run: how much of the loop it went through.
    std::cerr << "scenario: " << played << " turns in " << states->frames << " frames, "
              << states->animations << " animations watched\n";
    return true;
}

} // namespace quarn::scenario
