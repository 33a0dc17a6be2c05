// TEMPORARY: spell handlers the dispatchers call that are not built yet. Each only writes one
// debug line. Whoever builds a handler deletes its entry here (orbs and celestial spells:
// MagicOrbs.cpp, MagicCelestial.cpp; draconic and infernal: MagicDraconic.cpp,
// MagicInfernal.cpp). This file goes once it is empty.

#include "logic/Magic.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// Lets the listed spell handlers be called before they have a body of their own. A call to one of
// them drops its arguments and goes straight to pending, which writes a single debug line with the
// handler's name. Creature, item and area stay as they were, and since the handlers return void
// the caller gets no sign that nothing happened. No state is shared and no order of calls is
// needed.
void pending(const char* name) {
    // The leading std::string makes the plus signs join text; two bare char pointers could not be
    // added. For handleCurePoison the line reads "Magic.handleCurePoison is not built yet". The
    // name must not be null.
    Debugger::println(std::string("Magic.") + name + " is not built yet", Debugger::DEBUG);
}

} // namespace

// The parameters have no names because nothing reads them. Their types still matter, as they
// select the overload declared in Magic.h.
void Magic::handleCureDisease(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleCureDisease");
}

void Magic::handleCurePoison(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handleCurePoison");
}

// This overload aims at a cell of an area; the one at the end takes a creature and an item. Both
// log the same name, so the debug line does not tell which was called.
void Magic::handleDispelMagic(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleDispelMagic");
}

void Magic::handleDivineGrace(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleDivineGrace");
}

void Magic::handleDivineMight(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleDivineMight");
}

void Magic::handleDivineReach(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleDivineReach");
}

void Magic::handleHealingTouch(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                               int, int, int) {
    pending("handleHealingTouch");
}

void Magic::handleHealingWave(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleHealingWave");
}

void Magic::handleRenewingTouch(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                                int, int, int) {
    pending("handleRenewingTouch");
}

// The turning scroll does not arrive here: it passes eight arguments, with announce and
// ignoreLevel at the end, which this signature cannot take.
void Magic::handleTurnUndead(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handleTurnUndead");
}

void Magic::handleElectricOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleElectricOrb");
}

void Magic::handleFlamingOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handleFlamingOrb");
}

void Magic::handleFrozenOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                            int, int, int) {
    pending("handleFrozenOrb");
}

void Magic::handleVenomousOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleVenomousOrb");
}

void Magic::handleVirulentOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleVirulentOrb");
}

void Magic::handleDispelMagic(const std::shared_ptr<Creature>&, const std::shared_ptr<Item>&, int,
                              int) {
    pending("handleDispelMagic");
}

} // namespace quarn
