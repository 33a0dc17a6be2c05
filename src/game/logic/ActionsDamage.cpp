#include "creatures/Creature.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "logic/Result.h"
#include "util/Debugger.h"

namespace quarn {

std::shared_ptr<Result> Actions::getRandomDamage(const std::shared_ptr<Creature>& victim,
                                                 const std::shared_ptr<Damage>& damage,
                                                 bool critical) {
    if (!victim || !damage) {
        return nullptr;
    }
    // A kind the damage does not carry still harms a victim whose resistance to it is below 0.
    auto c = Damage::Channels::resistedBy(*victim, critical);
    c.split(damage->getDamage(), *damage);

    if (victim->isEthereal()) {
        // Traps and features pass straight through an ethereal body.
        c.physical = 0;
    }
    auto result = std::make_shared<Result>(critical);
    c.storeIn(*result);
    Debugger::println("Actions.getRandomDamage: " + result->toString(), Debugger::DEBUG);
    return result;
}

} // namespace quarn
