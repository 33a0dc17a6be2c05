#pragma once

#include <memory>

namespace quarn {

class CreatureListener;
class Player;

// Keeps one listener registered with one hero: registering again with the same hero does
// nothing, and leaving unregisters from the hero it registered with, even after another hero
// has become the current one.
class HeroListening {
public:
    explicit HeroListening(CreatureListener* told) : listener(told) {}
    ~HeroListening();
    HeroListening(const HeroListening&) = delete;
    HeroListening& operator=(const HeroListening&) = delete;

    // Registers with the current hero (`Singletons::player`), leaving an earlier one first.
    void attach();
    void attach(const std::shared_ptr<Player>& hero);
    void detach();
    bool isAttached() const { return !hero.expired(); }

private:
    CreatureListener* listener;
    std::weak_ptr<Player> hero;
};

} // namespace quarn
