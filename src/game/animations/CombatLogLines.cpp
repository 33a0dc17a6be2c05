/*
 * Routes a command's message to the shared combat log when one exists; a refusal sounds even
 * without a log.
 */
#include "animations/CombatLogLines.h"

#include "animations/CombatLogAnimation.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"

namespace quarn::combatlog {

void say(const std::string& line) {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
}

void refuse(const std::string& line) {
    say(line);
    SoundDefines::playCantUseSound();
}

} // namespace quarn::combatlog
