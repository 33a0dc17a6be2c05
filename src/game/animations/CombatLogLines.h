#pragma once

#include <string>

// The lines the game's commands write to the one combat log.
namespace quarn::combatlog {

// The line in the game's combat log; nothing when there is none (a test or a tool without one).
void say(const std::string& line);
// A refused command: its line, then the can't-use sound.
void refuse(const std::string& line);

} // namespace quarn::combatlog
