// Where a new creature meets the creature lists: its starting level, and the row it is built
// from. The lists themselves are read by the list reader; until they are loaded no list holds
// a row, so a creature asked to be built from one comes out as a creature without a row does:
// dead and DEADENED, with nothing read.
#include "creatures/Creature.h"

#include "creatures/CreatureLock.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "logic/Dice.h"
#include "util/Debugger.h"
#include "xml/XMLTree.h"

namespace quarn {

void Creature::setRandomLevel() {
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    CreatureLock guard(mutex);
    const int heroLevel = hero->getLevel();
    setLevel(Dice::roll("D6") <= 4 ? heroLevel - 1 : heroLevel);
}

std::shared_ptr<XMLTree> Creature::getCreatureListData(int) {
    return nullptr;
}

void Creature::initEverything(const std::shared_ptr<XMLTree>&,
                              const std::optional<std::string>& className) {
    CreatureLock guard(mutex);
    Debugger::println(
        "Creature.initEverything: no row " + className.value_or("null") + " for a " + type, 2);
    health = 0;
    setDeadened(true);
}

} // namespace quarn
