// TEMPORARY: spell handlers the dispatchers call that are not built yet. Each only writes one
// debug line. Whoever builds a handler deletes its entry here (orbs and celestial spells:
// MagicOrbs.cpp, MagicCelestial.cpp; draconic and infernal: MagicDraconic.cpp,
// MagicInfernal.cpp). This file goes once it is empty.

#include "logic/Magic.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

void pending(const char* name) {
    Debugger::println(std::string("Magic.") + name + " is not built yet", Debugger::DEBUG);
}

} // namespace

void Magic::handleAmplifyMagic(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                               int, int, int) {
    pending("handleAmplifyMagic");
}

void Magic::handleEnlargeOrb(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handleEnlargeOrb");
}

void Magic::handleIllumination(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                               int, int, int) {
    pending("handleIllumination");
}

void Magic::handleMageArmour(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handleMageArmour");
}

void Magic::handleMirrorImage(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleMirrorImage");
}

void Magic::handleRemoveCurse(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleRemoveCurse");
}

void Magic::handleTelekinesis(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleTelekinesis");
}

void Magic::handleBanishDaemon(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                               int, int, int) {
    pending("handleBanishDaemon");
}

void Magic::handleCaptureSoul(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleCaptureSoul");
}

void Magic::handleDemonicVisage(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                                int, int, int) {
    pending("handleDemonicVisage");
}

void Magic::handleEnslaveDaemon(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                                int, int, int) {
    pending("handleEnslaveDaemon");
}

void Magic::handlePlaneShift(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                             int, int, int) {
    pending("handlePlaneShift");
}

void Magic::handleReleaseSoul(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int, int, int) {
    pending("handleReleaseSoul");
}

void Magic::handleSummonDaemon(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                               int, int, int) {
    pending("handleSummonDaemon");
}

void Magic::handleRemoveCurse(const std::shared_ptr<Creature>&, const std::shared_ptr<Item>&, int,
                              int) {
    pending("handleRemoveCurse");
}

void Magic::handleReleaseSoul(const std::shared_ptr<Creature>&, const std::shared_ptr<Item>&, int,
                              int) {
    pending("handleReleaseSoul");
}

} // namespace quarn
