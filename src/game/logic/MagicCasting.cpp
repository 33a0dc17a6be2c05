// What a spell costs and rolls when it is cast, and what a spell gone wrong does to its caster.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Item.h"
#include "equipment/Wand.h"
#include "gfx/Sequencer.h"
#include "knowledge/Talents.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/ReRolls.h"

#include <memory>
#include <mutex>
#include <string>

namespace quarn {

namespace {

// The sentence is appended directly to the hero's pronoun, so callers begin it with a space. For
// any other creature the cast fails and nothing is recorded.
void setHeroCause(Creature& caster, const std::string& sentence) {
    if (auto* hero = dynamic_cast<Player*>(&caster)) {
        hero->setCauseOfDeath(actions::text(Singletons::getPronounString(0, true)) + sentence);
    }
}

// Says the line only to the hero.
void tell(const Creature& caster, const char* line) {
    if (caster.isHero()) {
        actions::say(std::string(line));
    }
}

} // namespace

// Settles the cost and the outcome of one casting attempt. A channelled item decides alone, before
// silence, energy or dice are considered. Otherwise silence is tested first, then the price is
// paid, then the roll is made. IMPOSSIBLE means the spell could not be attempted or its price
// killed the caster.
int Magic::spellToHitCheck(const std::shared_ptr<Creature>& caster, int modifier,
                           int difficultyModifier, int spell) {
    if (!caster) {
        return Dice::IMPOSSIBLE;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    if (caster->isChanneling()) {
        // The channelled item gives its fixed result and serves exactly one cast.
        const auto channeler = caster->getChanneler();
        // A curse outranks a blessing in this chain. The result is read before the wand's charge
        // is spent and the channeler cleared.
        const int result = channeler->isCursed()    ? Dice::CRITICAL_FAILURE
                           : channeler->isBlessed() ? Dice::CRITICAL_SUCCESS
                                                    : Dice::SUCCESS;
        if (auto wand = std::dynamic_pointer_cast<Wand>(channeler)) {
            wand->useCharge(caster);
        }
        caster->setChanneler(nullptr);
        return result;
    }
    // Checked before the energy is touched, so a silenced caster loses neither energy nor health
    // by trying.
    if (caster->isSilenced() && !caster->isTalentKnown(Talents::SILENT_CAST)) {
        return Dice::IMPOSSIBLE;
    }
    if (caster->getEnergy() > 0) {
        caster->adjustEnergy(-1);
    } else {
        // A caster without energy pays 1 to 3 health instead. Surviving that, the cast goes on to
        // the normal roll with no further penalty.
        caster->adjustHealth(-Dice::roll(std::string("D3")));
        if (caster->getHealth() <= 0) {
            setHeroCause(*caster, " died of strain caused by casting a spell without energy.");
            return Dice::IMPOSSIBLE;
        }
    }
    if (caster->isTalentKnown(Talents::FOCUSED_CAST) &&
        caster->isAffectedBy(Effects::DIVINE_REACH)) {
        // Only the modifier is halved, not the base difficulty. Integer division drops the
        // remainder towards zero: 3 becomes 1, and -3 becomes -1, so an easier spell loses part of
        // its advantage too.
        difficultyModifier /= 2;
    }
    const int difficulty = Dice::NORMAL + difficultyModifier;
    // Both re-roll questions are asked before the first roll, whatever its outcome. At most one
    // re-roll follows, and its result stands even when it is worse than the first.
    const bool rerollFailed = ReRolls::rerollFailedSpellToHitRolls(caster.get(), spell);
    const bool rerollSuccess = ReRolls::rerollSuccessfulSpellToHitRolls(caster.get(), spell);
    const int result = Dice::abilityCheck(*caster, difficulty, modifier);
    if ((rerollFailed && Dice::isFailure(result)) || (rerollSuccess && Dice::isSuccess(result))) {
        return Dice::abilityCheck(*caster, difficulty, modifier);
    }
    return result;
}

// Rolls one of six equally likely mishaps, with the caster as the source of the damage and the
// effects. Fear and silence can be stopped by immunity, in which case nothing else replaces them.
// The outcomes for 5 and 6, levitation and invisibility, have no such check.
void Magic::handleMiscast(const std::shared_ptr<Creature>& caster) {
    if (!caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    tell(*caster, "You have a feeling that the spell didn't come out right.");
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showMiscastEffect(caster->getX(), caster->getY());
    }
    const auto& effects = caster->getEffects();
    const std::string& self = caster->getID();
    switch (Dice::roll(std::string("D6"))) {
    case 1:
        tell(*caster, "The spell's energy discharges from every orifice.");
        caster->adjustHealth(-Dice::roll(std::string("2D6")), self);
        if (caster->getHealth() <= 0) {
            setHeroCause(*caster, " died of damage caused by a miscast spell.");
        }
        break;
    case 2:
        if (caster->isImmuneToFear()) {
            tell(*caster, "But apparently the spell just fizzles.");
        } else {
            tell(*caster, "A sudden sensation of horror overcomes you.");
            // Fear lasts 5 to 30 turns. The other effects below multiply the same roll by ten and
            // last 50 to 300.
            effects->addStatusEffect(Effects::AFRAID, Dice::roll(std::string("5D6")), 5, self);
        }
        break;
    case 3:
        if (caster->isImmuneToSilence()) {
            tell(*caster, "But apparently the spell just fizzles.");
        } else {
            tell(*caster, "Your lips can't seem to keep up with your brain.");
            effects->addStatusEffect(Effects::SILENCED, Dice::roll(std::string("5D6")) * 10, 5,
                                     self);
        }
        break;
    case 4:
        tell(*caster, "The spell drains you dry before fizzling out.");
        // Subtracting the current energy brings it to exactly zero; a caster who has none left
        // loses nothing.
        caster->adjustEnergy(-caster->getEnergy());
        break;
    case 5:
        tell(*caster, "You suddenly see things from a new perspective.");
        effects->addStatusEffect(Effects::LEVITATED, Dice::roll(std::string("5D6")) * 10, 5, self);
        break;
    default:
        tell(*caster, "You suddenly see through yourself.");
        effects->addStatusEffect(Effects::INVISIBLE, Dice::roll(std::string("5D6")) * 10, 5, self);
        // The image has to be redrawn because invisibility changes how the caster looks.
        caster->redrawImage();
        break;
    }
}

} // namespace quarn
