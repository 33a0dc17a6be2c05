#pragma once

#include "animations/ListWindowAnimation.h"

#include <array>
#include <memory>

namespace quarn {

// The hero's spell book: a tab for each school and one for the worn amulet's spell, the known
// spells of the current tab with the selected one's description. A left click asks for the
// spell to be cast at a target, a right click on the hero. The dungeon view owns it and does
// what it asks.
class CastWindowAnimation : public ListWindowAnimation {
public:
    static constexpr const char* SPELL_SCHOOLS = "interface/spellSchools.png";
    static constexpr const char* SPELL_ICONS = "interface/spellIcons.png";
    static constexpr int TABS = 4;
    static constexpr int ARCANE_TAB = 3;

    CastWindowAnimation();

    int getSchool() const { return school; }
    // The selected row of the tab; -1 for a tab outside 0 to 3.
    int getIndex(int tab) const;
    // The bit number of the selected spell of the current tab; -1 on the arcane tab, past the
    // known spells or without a hero.
    int getIndex() const;
    int getKnownSpells(int tab) const;
    // The selected spell's bit on the current tab; 0 on the arcane tab or when none is.
    int getSpell() const;
    // The worn amulet's spell, when it has one; else 0.
    int getArcaneSpell() const;
    // The tab under a point of the window; -1 for none.
    static int tabAt(int x, int y);

    void setSchool(int tab);
    void setSpell(int row) { setSpell(school, row); }
    void setSpell(int tab, int row);
    void selectSpell(int bit);
    void moveCursor(int dx, int dy);

    void handleMouseEvent(MouseEvent& event) override;

protected:
    void drawContent(Graphics& g) override;

private:
    // The bit number of the known spell in the row of a school's tab; -1 for none.
    int bitOfRow(int tab, int row) const;
    void describe();

    std::shared_ptr<Image> schools;
    std::shared_ptr<Image> spells;
    int school = 0;
    std::array<int, TABS> indexes{};
};

} // namespace quarn
