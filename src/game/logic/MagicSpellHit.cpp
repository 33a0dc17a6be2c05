// The landing of a spell on a cell or on an item.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/ItemArray.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <array>
#include <bit>
#include <mutex>
#include <string>

namespace quarn {

namespace {

using Handler = Magic::SpellHandler;

// One handler per spell bit, in bit order; the orbs and the flagged spells in their short forms.
constexpr std::array<Handler, Spells::ENTRIES> HANDLERS = {
    &Magic::handleCureDisease,   &Magic::handleCurePoison,   &Magic::handleDispelMagic,
    &Magic::handleDivineGrace,   &Magic::handleDivineMight,  &Magic::handleDivineReach,
    &Magic::handleHealingTouch,  &Magic::handleHealingWave,  &Magic::handleRenewingTouch,
    &Magic::handleTurnUndead,    &Magic::handleAmplifyMagic, &Magic::handleElectricOrb,
    &Magic::handleEnlargeOrb,    &Magic::handleFlamingOrb,   &Magic::handleFrozenOrb,
    &Magic::handleIllumination,  &Magic::handleMageArmour,   &Magic::handleMirrorImage,
    &Magic::handleRemoveCurse,   &Magic::handleTelekinesis,  &Magic::handleBanishDaemon,
    &Magic::handleBestowCurse,   &Magic::handleCaptureSoul,  &Magic::handleDemonicVisage,
    &Magic::handleEnslaveDaemon, &Magic::handlePlaneShift,   &Magic::handleReleaseSoul,
    &Magic::handleSummonDaemon,  &Magic::handleVenomousOrb,  &Magic::handleVirulentOrb,
};

// The bit's place in the table, or -1 for a value that is not exactly one spell.
int handlerIndex(int spell) {
    if (spell <= 0 || (spell & (spell - 1)) != 0) {
        return -1;
    }
    const int index = std::countr_zero(static_cast<unsigned>(spell));
    return index < Spells::ENTRIES ? index : -1;
}

// A result of 16 (no caster, silenced, killed by the cost) carries neither bit: nothing lands.
bool landsAtAll(const char* where, int result) {
    if (Dice::isSuccess(result) || Dice::isFailure(result)) {
        return true;
    }
    Debugger::println(std::string("Magic.") + where + " ignores the result " +
                          std::to_string(result) + ", which is neither a success nor a failure",
                      Debugger::DEBUG);
    return false;
}

// One "Soul Gem" of the caster's pack, picked at random, pays for Release Soul.
void spendSoulGem(const Creature& caster) {
    const auto& pack = caster.getItemArray();
    if (!pack) {
        return;
    }
    if (const auto gem = pack->getRandomItem(std::string("Soul Gem"))) {
        pack->removeItem(gem);
    }
}

} // namespace

Magic::SpellHandler Magic::getSpellHandler(int spell) {
    const int index = handlerIndex(spell);
    return index < 0 ? nullptr : HANDLERS[static_cast<std::size_t>(index)];
}

void Magic::handleSpellHit(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& caster, int spell, int result,
                           int powerLevel, int x, int y, bool showEffect) {
    if (!area || !caster || powerLevel < 0) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    if (!landsAtAll("handleSpellHit", result)) {
        return;
    }
    const auto handler = getSpellHandler(spell);
    if (!handler) {
        Debugger::println("Magic.handleSpellHit is trying to handle " + std::to_string(spell) +
                              " even when it shouldn't!",
                          Debugger::ERROR);
        return;
    }
    if (showEffect && Singletons::gameAnimation) {
        // Asked before the orb, which may use the effect up.
        const bool enlargedForm = caster->isAffectedBy(Effects::ENLARGE_ORB);
        Singletons::gameAnimation->showSpellEffect(spell, x, y, enlargedForm);
    }
    if (spell == Spells::RELEASE_SOUL) {
        spendSoulGem(*caster);
    }
    handler(area, caster, powerLevel, result, x, y);
}

void Magic::handleSpellHitOnItem(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Item>& item, int spell, int result,
                                 int powerLevel) {
    if (!caster || !item || powerLevel < 0) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    if (!landsAtAll("handleSpellHitOnItem", result)) {
        return;
    }
    if (Singletons::gameAnimation && handlerIndex(spell) >= 0) {
        Singletons::gameAnimation->showSpellEffect(spell, caster->getX(), caster->getY(), false);
    }
    switch (spell) {
    case Spells::DISPEL_MAGIC:
        handleDispelMagic(caster, item, powerLevel, result);
        break;
    case Spells::REMOVE_CURSE:
        handleRemoveCurse(caster, item, powerLevel, result);
        break;
    case Spells::RELEASE_SOUL:
        // The gem may be the target item itself.
        spendSoulGem(*caster);
        handleReleaseSoul(caster, item, powerLevel, result);
        break;
    default:
        break;
    }
}

} // namespace quarn
