#include "logic/AI.h"
#include "logic/Decision.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <string>

namespace quarn {

int AI::decide(const std::shared_ptr<Area>& /*area*/, const std::shared_ptr<Creature>& /*creature*/,
               const std::vector<std::shared_ptr<Decision>>* decisions) {
    if (decisions == nullptr || decisions->empty()) {
        return -1;
    }
    std::string text = "[";
    for (std::size_t i = 0; i < decisions->size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        const auto& decision = (*decisions)[i];
        text += decision ? decision->toString() : std::string("null");
    }
    Debugger::println(text + "]", Debugger::DEBUG);
    if (decisions->size() == 1) {
        return 0;
    }
    // The first candidate wins on rolls up to and including its chance, so a first chance of
    // 25 wins 26 rolls in 100.
    const int roll = static_cast<int>(Random::uniform() * 100);
    int sum = 0;
    for (std::size_t i = 0; i < decisions->size(); ++i) {
        const int chance = (*decisions)[i] ? (*decisions)[i]->getChance() : 0;
        if (sum + chance >= roll) {
            return static_cast<int>(i);
        }
        sum += chance;
    }
    return 0;
}

} // namespace quarn
