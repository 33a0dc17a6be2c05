// The infernal spells that have landed.

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "dungeons/Area.h"
#include "equipment/ItemArray.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Random.h"

#include <array>

namespace quarn {

namespace {

// The sins in the order of their curses, from the Curse of Agony on.
constexpr std::array<const char*, 10> SIN_GEMS = {
    "Soul Gem of Agony",  "Soul Gem of Envy", "Soul Gem of Gluttony", "Soul Gem of Greed",
    "Soul Gem of Hunger", "Soul Gem of Lust", "Soul Gem of Pride",    "Soul Gem of Sloth",
    "Soul Gem of Thirst", "Soul Gem of Wrath"};

// 2D6 plus the power against the difficulty; a critical success needs no roll.
bool rollAgainst(int difficulty, int powerLevel, int result) {
    return result == Dice::CRITICAL_SUCCESS || Dice::roll("2D6") + powerLevel >= difficulty;
}

} // namespace

void Magic::handleBestowCurse(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    const int spell = Spells::BESTOW_CURSE;
    const auto target = area->getCreature(x, y);
    if (!target) {
        printSpellHits(area, caster, spell, result, x, y);
        printSpellHasNoEffect(area, caster, spell, x, y);
        return;
    }
    if (target->isImmuneToCurse()) {
        printSpellHits(caster, target, spell, result);
        printSpellHasNoEffect(caster, target, spell);
        return;
    }
    if (!rollAgainst(Dice::NORMAL + target->getLevelModifier(), powerLevel, result)) {
        applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY, powerLevel);
        printSpellHits(caster, target, spell, result);
        return;
    }
    const auto& pack = caster->getItemArray();
    bool carried = false;
    for (std::size_t i = 0; i < SIN_GEMS.size(); ++i) {
        if (pack && pack->contains(std::string(SIN_GEMS[i]))) {
            carried = true;
            applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY + int(i), powerLevel);
        }
    }
    if (!carried) {
        const int drawn = static_cast<int>(Random::uniform() * int(SIN_GEMS.size()));
        applyCurseEffect(caster, target, Effects::CURSE_OF_AGONY + drawn, powerLevel);
    }
    printSpellHits(caster, target, spell, result);
}

void Magic::applyCurseEffect(const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Creature>& target, int curse, int powerLevel) {
    if (!caster || !target || !target->getEffects()) {
        return;
    }
    const int duration = (Dice::roll("D6") + powerLevel) * 10;
    const int power = curse == Effects::CURSE_OF_AGONY ? powerLevel : powerLevel / 2;
    target->getEffects()->addCurseEffect(curse, duration, power, caster->getID());
}

} // namespace quarn
