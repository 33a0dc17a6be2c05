#include "logic/ActionsSupport.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"

namespace quarn::actions {

void say(const std::optional<std::string>& line) {
    // Nothing to say is no line: an empty one would only push the others out of sight.
    if (Singletons::combatLog && line && !line->empty()) {
        Singletons::combatLog->println(line);
    }
}

bool heroSees(const Area& area, int x, int y) {
    const auto& hero = Singletons::player;
    if (!hero) {
        return false;
    }
    const int hx = hero->getX();
    const int hy = hero->getY();
    return area.lineOfSight(x, y, hx, hy, 1) || area.lineOfSight(hx, hy, x, y, 1);
}

} // namespace quarn::actions
