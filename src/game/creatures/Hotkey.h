#pragma once

namespace quarn {

// One hotkey binding of the hero: a spell bit of the spell table or a talent bit of the talent
// table (the other one 0). The spell bit of the amulet's spells stands for whatever spell the
// worn amulet casts.
class Hotkey {
public:
    Hotkey(int spellBit, int talentBit) : spell(spellBit), talent(talentBit) {}
    Hotkey(const Hotkey& other) = default;
    Hotkey& operator=(const Hotkey& other) = default;

    bool operator==(const Hotkey& other) const = default;

    int spell = 0;
    int talent = 0;
};

} // namespace quarn
