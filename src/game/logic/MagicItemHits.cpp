// Where the magic of amulets and wands lands; each effect's own work joins here.

#include "equipment/Amulet.h"
#include "equipment/Wand.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <string>

namespace quarn {

namespace {

// Logs the handler's name and the effect number at ERROR level and does nothing else. Effect 7
// arriving from handleWandHit gives "Magic.handleWandHit is trying to handle 7 even when it
// shouldn't!".
void unhandled(const char* where, int effect) {
    Debugger::println(std::string("Magic.") + where + " is trying to handle " +
                          std::to_string(effect) + " even when it shouldn't!",
                      Debugger::ERROR);
}

} // namespace

void Magic::handleAmuletHit(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Amulet>& amulet, int, int) {
    // A null area, caster or amulet ends the call silently. The check has to come first, because
    // the effect is read through the amulet pointer.
    if (!area || !caster || !amulet) {
        return;
    }
    unhandled("handleAmuletHit", amulet->getEffect());
}

void Magic::handleWandHit(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Wand>& wand, int, int) {
    if (!area || !caster || !wand) {
        return;
    }
    unhandled("handleWandHit", wand->getEffect());
}

} // namespace quarn
