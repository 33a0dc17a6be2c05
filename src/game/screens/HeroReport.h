#pragma once

#include <string>

namespace quarn {

class Player;

// The account of a hero's end that the victory and the death screens both print: abilities,
// resistances, what the hero wore and carried (each item marked identified, so the report names
// the real items), and the spells, talents and kinds of magic items the hero knew.
class HeroReport {
public:
    static std::string write(Player& hero);
};

} // namespace quarn
