#pragma once

#include "animations/HeroListening.h"
#include "animations/events/MouseInterfaceSource.h"
#include "creatures/CreatureEvent.h"
#include "gfx/Animation.h"

#include <atomic>
#include <memory>

namespace quarn {

class Image;
class Player;

// The column of six hotkey slots beside the dungeon view: each shows the spell or talent bound
// to its hotkey, and a click on a slot asks for that hotkey as its key would.
class ActionBarAnimation : public Animation, public CreatureListener, public MouseInterfaceSource {
public:
    static constexpr const char* ACTION_BAR = "interface/actionBar.png";
    static constexpr const char* SPELL_ICONS = "interface/spellIcons.png";
    static constexpr const char* TALENT_ICONS = "interface/talentIcons.png";
    static constexpr int SLOTS = 6;
    // Spell icons of the arcane hotkey without an amulet, and with an amulet of no arcane spell.
    static constexpr int NO_AMULET_ICON = 38;
    static constexpr int NO_ARCANE_SPELL_ICON = 39;

    ActionBarAnimation();
    ~ActionBarAnimation() override;

    static int getActionIconLeft();
    static int getActionIconTop();
    static int getActionIconOffset();
    // The slot whose icon holds the point; -1 for none.
    static int slotAt(int x, int y);
    // The spell icon of a hotkeyed spell for the hero (-1 for none), and of a talent.
    static int getSpellIcon(const Player& hero, int spell);
    static int getTalentIcon(int talent);

    int getKeyPressed() const { return keyPressed; }
    void setRepaint(bool flag) { repaint = flag; }
    bool isRepaint() const { return repaint; }

    void setVisible(bool visible) override;
    // A game begins: while shown, the bar listens to the hero in play from now on, and it is
    // drawn anew for that hero's hotkeys.
    void followHero();
    void handleCreatureEvent(const CreatureEvent& event) override;
    void update(Graphics& g) override;
    // The bar is redrawn when told (setRepaint); the pressed key's frame follows input events.
    bool changesByItself() const override { return repaint; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent&) override {}

private:
    void redrawBuffer();

    std::shared_ptr<Image> actionBar;
    std::shared_ptr<Image> spells;
    std::shared_ptr<Image> talents;
    std::shared_ptr<Image> buffer;
    std::atomic<bool> repaint{true};
    int keyPressed = -1;
    HeroListening listening{this};
};

} // namespace quarn
