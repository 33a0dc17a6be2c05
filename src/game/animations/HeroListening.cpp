/*
 * Moves one listener's registration from hero to hero, remembering the hero weakly so that it is
 * not kept alive.
 */
#include "animations/HeroListening.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"

namespace quarn {

HeroListening::~HeroListening() {
    detach();
}

void HeroListening::attach() {
    attach(Singletons::player);
}

// A null hero only detaches; a hero already destroyed needs no removal.
void HeroListening::attach(const std::shared_ptr<Player>& next) {
    if (next && hero.lock() == next) {
        return;
    }
    detach();
    if (next) {
        next->addCreatureListener(listener);
        hero = next;
    }
}

void HeroListening::detach() {
    if (auto was = hero.lock()) {
        was->removeCreatureListener(listener);
    }
    hero.reset();
}

} // namespace quarn
