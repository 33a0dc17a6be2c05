#pragma once

#include "animations/ListWindowAnimation.h"

#include <memory>

namespace quarn {

// The list of the talents the hero knows, active and passive, with the selected one's
// description; a left click asks for the talent to be used. The dungeon view owns it and
// does what it asks.
class TalentWindowAnimation : public ListWindowAnimation {
public:
    static constexpr const char* TALENT_ICONS = "interface/talentIcons.png";

    TalentWindowAnimation();

    int getKnownTalents() const;
    // The bit number of the selected talent; -1 when the selection is past the known ones.
    int getIndex() const;
    // The selected talent's bit; 0 when none is selected.
    int getTalent() const;
    int getSelectedRow() const { return index; }
    void setTalent(int row);
    void selectTalent(int bit);
    void moveCursor(int dx, int dy);

    void handleMouseEvent(MouseEvent& event) override;

protected:
    void drawContent(Graphics& g) override;

private:
    // The bit number of the known talent in the row; -1 for none.
    int bitOfRow(int row) const;

    std::shared_ptr<Image> talents;
    int index = 0;
};

} // namespace quarn
