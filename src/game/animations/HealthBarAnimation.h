#pragma once

#include "animations/HeroListening.h"
#include "creatures/CreatureEvent.h"
#include "gfx/Animation.h"

#include <atomic>
#include <memory>
#include <string>

namespace quarn {

class Font;
class Image;

// The hero's bar on the HUD: name and title, face, health fill and text, and a pip for each
// point of maximum energy. It fades while the pointer aims at cells beneath it.
class HealthBarAnimation : public Animation, public CreatureListener {
public:
    static constexpr const char* HEALTH_BAR = "interface/healthBar.png";
    static constexpr const char* HEALTH_LEVEL = "interface/healthLevel.png";
    static constexpr const char* ENERGY_LEVEL = "interface/energyLevel.png";

    HealthBarAnimation(int x, int y);
    ~HealthBarAnimation() override;

    // Registers with the current hero (the game screen does so on entering a game); leaves the
    // hero it registered with before.
    void listenToHero();
    void setRepaint(bool flag) { repaint = flag; }
    bool isRepaint() const { return repaint; }

    // The width of the health fill for the health and maximum: 0 without a maximum above 0,
    // never below 0 nor wider than the trough.
    static int getFillWidth(int health, int maximum);
    // "5 / 30", "25/30", "9 / 9": single digits stand one space off the slash.
    static std::string getHealthText(int health, int maximum);

    void handleCreatureEvent(const CreatureEvent& event) override;
    void update(Graphics& g) override;
    // The bar is redrawn when told (setRepaint); its fading follows the pointer's events.
    bool changesByItself() const override { return repaint; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent&) override {}

private:
    void redrawBuffer();

    std::shared_ptr<Image> healthBar;
    std::shared_ptr<Image> healthLevel;
    std::shared_ptr<Image> energyLevel;
    std::shared_ptr<Image> buffer;
    std::atomic<bool> repaint{true};
    // The name with its title as last drawn and the face it fitted in (render thread only).
    std::string fittedName;
    std::shared_ptr<Font> nameFont;
    HeroListening listening{this};
};

} // namespace quarn
