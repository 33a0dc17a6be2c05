/*
 * Keeps the chosen looks as numbers and turns them into sheet cells each time it is drawn. A
 * setter that accepts its value stores it and marks the scene; update then paints the layers from
 * back to front, each through drawCell. The two cloak methods alone decide which pieces a cloak
 * style has.
 */
#include "animations/HeroAnimation.h"

#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"

namespace quarn {

namespace {
constexpr int kFemaleColumns = 8;
constexpr int kBodyRow = 4;
constexpr int kLeftPiece = 0;
constexpr int kRightPiece = 1;
constexpr int kBackCloak = 2;

bool inRange(int value, int count) {
    return value >= 0 && value < count;
}
} // namespace

HeroAnimation::HeroAnimation(int x, int y, int width, int height) : Animation("HeroAnimation") {
    image_ = ImageDefines::loadImage(HERO_SHEET);
    cloaks_ = ImageDefines::loadImage(CLOAK_SHEET);
    setSize(width, height);
    setLocation(x, y);
}

void HeroAnimation::setBaseColor(int color) {
    if (inRange(color, BASE_COLORS)) {
        baseColor_ = color;
        markChanged();
    }
}

void HeroAnimation::setHairStyle(int style) {
    if (inRange(style, HAIR_STYLES)) {
        hairStyle_ = style;
        markChanged();
    }
}

void HeroAnimation::setHairColor(int color) {
    if (inRange(color, HAIR_COLORS)) {
        hairColor_ = color;
        markChanged();
    }
}

void HeroAnimation::setCloakStyle(int style) {
    if (inRange(style, CLOAK_STYLES)) {
        cloakStyle_ = style;
        markChanged();
    }
}

void HeroAnimation::setCloakColor(int color) {
    if (inRange(color, CLOAK_COLORS)) {
        cloakColor_ = color;
        markChanged();
    }
}

// The order matters, as each layer covers the ones before. A female hero with hair style 3 and
// hair colour 1 takes her hair from column 3 + 8 = 11, row 4 - 1 - 1 = 2.
void HeroAnimation::update(Graphics& g) {
    const int s = female_ ? kFemaleColumns : 0;
    drawBackCloak(g);
    drawCell(g, image_, baseColor_ + s, kBodyRow, Part::Whole);
    drawFrontCloak(g);
    drawCell(g, image_, hairStyle_ + s, HAIR_COLORS - 1 - hairColor_, Part::Whole);
}

void HeroAnimation::drawBackCloak(Graphics& g) const {
    switch (cloakStyle_) {
    case RewardDefines::FULL_CLOAK:
        drawCell(g, cloaks_, kBackCloak, cloakColor_, Part::Whole);
        break;
    // A one-sided full cloak shows half of the back picture: the right half for the left cloak,
    // the left half for the right one. drawFrontCloak adds the matching front piece.
    case RewardDefines::FULL_LEFT_CLOAK:
        drawCell(g, cloaks_, kBackCloak, cloakColor_, Part::RightHalf);
        break;
    case RewardDefines::FULL_RIGHT_CLOAK:
        drawCell(g, cloaks_, kBackCloak, cloakColor_, Part::LeftHalf);
        break;
    default:
        break;
    }
}

void HeroAnimation::drawFrontCloak(Graphics& g) const {
    switch (cloakStyle_) {
    case RewardDefines::LEFT_CLOAK:
    case RewardDefines::FULL_LEFT_CLOAK:
        drawCell(g, cloaks_, kLeftPiece, cloakColor_, Part::Whole);
        break;
    case RewardDefines::RIGHT_CLOAK:
    case RewardDefines::FULL_RIGHT_CLOAK:
        drawCell(g, cloaks_, kRightPiece, cloakColor_, Part::Whole);
        break;
    default:
        break;
    }
}

// Source and target have the same size, so nothing is scaled. With an odd width the right half
// takes the extra pixel: at width 65, column 2 copies 33 pixels from sheet x 130 + 32 = 162 to x
// 32. A sheet that is null just leaves its layer out.
void HeroAnimation::drawCell(Graphics& g, const std::shared_ptr<Image>& sheet, int column, int row,
                             Part part) const {
    if (!sheet) {
        return;
    }
    const int w = getWidth();
    const int h = getHeight();
    const int half = w / 2;
    int from = 0;
    int span = w;
    if (part == Part::LeftHalf) {
        span = half;
    } else if (part == Part::RightHalf) {
        from = half;
        span = w - half;
    }
    g.drawImage(*sheet, from, 0, span, h, column * w + from, row * h, span, h);
}

} // namespace quarn
