#pragma once

#include "gfx/Animation.h"
#include "platform/Image.h"

#include <memory>

namespace quarn {

// The standing hero of the hero-creation screen, composed layer by layer from two sprite
// sheets: back cloak, body, front cloak pieces, hair. A sheet cell has exactly the node's size.
//
// Hero sheet: 16 x 5 cells; columns 0-7 male, 8-15 female; rows 0-3 hair (row 3 for hair colour
// 0 up to row 0 for colour 3, column = style), row 4 bodies (column = base colour).
// Cloak sheet: 3 x 7 cells; column 0 left front piece, 1 right front piece, 2 the full cloak
// behind the body; row = cloak colour.
class HeroAnimation : public Animation {
public:
    static constexpr const char* HERO_SHEET = "creatures/heroCreate.png";
    static constexpr const char* CLOAK_SHEET = "creatures/heroCloaks.png";
    static constexpr int BASE_COLORS = 8;
    static constexpr int HAIR_STYLES = 8;
    static constexpr int HAIR_COLORS = 4;
    static constexpr int CLOAK_STYLES = 6;
    static constexpr int CLOAK_COLORS = 7;

    HeroAnimation(int x, int y, int width, int height);

    // Each setter ignores a value outside its range and keeps the old one.
    void setBaseColor(int color);
    void setHairStyle(int style);
    void setHairColor(int color);
    void setCloakStyle(int style);
    void setCloakColor(int color);
    void setFemale(bool flag) {
        female_ = flag;
        markChanged();
    }
    void setMale(bool flag) { setFemale(!flag); }

    bool isFemale() const { return female_; }
    bool isMale() const { return !female_; }
    int getBaseColor() const { return baseColor_; }
    int getHairStyle() const { return hairStyle_; }
    int getHairColor() const { return hairColor_; }
    int getCloakStyle() const { return cloakStyle_; }
    int getCloakColor() const { return cloakColor_; }

    void update(Graphics& g) override;
    // Drawn from the looks its setters store; each marks the scene.
    bool changesByItself() const override { return false; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    enum class Part { Whole, LeftHalf, RightHalf };
    void drawCell(Graphics& g, const std::shared_ptr<Image>& sheet, int column, int row,
                  Part part) const;
    void drawBackCloak(Graphics& g) const;
    void drawFrontCloak(Graphics& g) const;

    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> cloaks_;
    bool female_ = false;
    int baseColor_ = 0;
    int hairStyle_ = 0;
    int hairColor_ = 0;
    int cloakStyle_ = 0;
    int cloakColor_ = 0;
};

} // namespace quarn
