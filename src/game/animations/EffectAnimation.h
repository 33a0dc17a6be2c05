#pragma once

#include "gfx/Animation.h"

#include <array>
#include <memory>
#include <optional>

namespace quarn {

class Effect;
class Image;
class Item;

// A small square of the HUD showing one status effect of the hero, a special status or an
// item, with a clock for what runs out within eleven turns and its explanation in the shared
// tool tip.
class EffectAnimation : public Animation {
public:
    static constexpr const char* EFFECT_ICONS = "interface/effectIcons.png";
    static constexpr const char* EFFECT_CLOCK = "interface/effectClock.png";

    static constexpr int ICONS = 100;
    static constexpr int CLOCK_FACES = 11;
    static constexpr int MAX_ARROWS = 12;
    static constexpr int ARROWS_REMAINING = 80;
    static constexpr int MAIN_HAND_SLOWED = 95;
    static constexpr int MAIN_HAND_POISON = 96;
    static constexpr int OFFHAND_POISON = 97;
    static constexpr int AMULET_COOLDOWN = 98;
    static constexpr int TALENT_AVAILABLE = 99;

    // The explanation of each icon number.
    static const std::array<const char*, ICONS>& tooltips();

    EffectAnimation(int x, int y);
    ~EffectAnimation() override;

    void setEffect(std::shared_ptr<Effect> effect);
    void setItem(std::shared_ptr<Item> item);
    void setSpecialEffect(int code);
    void setSpecialDuration(int turns) { specialDuration = turns; }

    const std::shared_ptr<Effect>& getEffect() const { return effect; }
    const std::shared_ptr<Item>& item() const { return shownItem; }
    int getSpecialEffect() const { return specialEffect; }
    int getSpecialDuration() const { return specialDuration; }

    // The icon number and remaining turns drawn now; icon 0 when nothing is.
    int getIconNumber() const;
    int getRemainingTurns() const;
    // The clock face over the icon, or -1 for none.
    int getClockFace() const;

    void update(Graphics& g) override;
    // The icon shows its effect's kind and remaining turns, which the rules change without
    // telling it: it answers whether they differ from what it drew last.
    bool changesByItself() const override;
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent&) override {}

private:
    // What the last frame drew: the item, the icon and the clock face.
    struct Drawn {
        const Item* item = nullptr;
        int icon = -1;
        int face = -2;
        bool operator==(const Drawn&) const = default;
    };
    Drawn shown() const { return {shownItem.get(), getIconNumber(), getClockFace()}; }

    std::optional<Drawn> drawn;
    std::shared_ptr<Effect> effect;
    std::shared_ptr<Item> shownItem;
    int specialEffect = 0;
    int specialDuration = 0;
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> clock;
};

} // namespace quarn
