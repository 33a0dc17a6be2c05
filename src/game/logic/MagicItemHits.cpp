// Where the magic of scrolls lands; each effect's own work joins here.

#include "equipment/Scroll.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <string>

namespace quarn {

namespace {

void unhandled(const char* where, int effect) {
    Debugger::println(std::string("Magic.") + where + " is trying to handle " +
                          std::to_string(effect) + " even when it shouldn't!",
                      Debugger::ERROR);
}

} // namespace

void Magic::handleScrollHit(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Scroll>& scroll, int, int) {
    if (!area || !caster || !scroll) {
        return;
    }
    unhandled("handleScrollHit", scroll->getEffect());
}

} // namespace quarn
