/*
 * Maps each interface role to a shared font in one of two sizes, chosen by the current tile size
 * at the moment of the call. The getters are thin wrappers over one table lookup. The shrinking
 * helpers create new fonts instead and leave the shared ones as they are.
 */
#include "defines/FontDefines.h"

#include "defines/ImageDefines.h"
#include "gfx/FontManager.h"
#include "platform/Font.h"

#include <utility>

namespace quarn {

namespace {

// One role: its family and style, and its size at 48- and at 32-pixel tiles.
struct Role {
    const char* family;
    int style;
    int high;
    int low;
};

// These values index kRoles, so a role added or moved here needs the same change in the table.
enum RoleIndex { TITLE, VALUE, LABEL, TOWN, DESC, COMBAT, LOOT_TIP, ENCHANT, SCORE, POPUP, LEVEL };

// Position is the sole link to a role: VALUE is 1, so it takes the second row, serif plain at 27
// or 18.
constexpr Role kRoles[] = {
    {Font::SANS_SERIF, Font::BOLD, 21, 14},   {Font::SERIF, Font::PLAIN, 27, 18},
    {Font::SANS_SERIF, Font::BOLD, 24, 16},   {Font::SANS_SERIF, Font::ITALIC, 21, 14},
    {Font::SANS_SERIF, Font::ITALIC, 18, 12}, {Font::SANS_SERIF, Font::BOLD, 36, 24},
    {Font::SANS_SERIF, Font::PLAIN, 21, 14},  {Font::SANS_SERIF, Font::BOLD, 21, 14},
    {Font::MONOSPACED, Font::BOLD, 24, 16},   {Font::SERIF, Font::PLAIN, 30, 20},
    {Font::SERIF, Font::PLAIN, 36, 24}};

constexpr int kRoleCount = sizeof(kRoles) / sizeof(kRoles[0]);

struct Fonts {
    std::shared_ptr<Font> high[kRoleCount];
    std::shared_ptr<Font> low[kRoleCount];
    Fonts() {
        for (int i = 0; i < kRoleCount; ++i) {
            high[i] = std::make_shared<Font>(kRoles[i].family, kRoles[i].style, kRoles[i].high);
            low[i] = std::make_shared<Font>(kRoles[i].family, kRoles[i].style, kRoles[i].low);
        }
    }
};

std::shared_ptr<Font> font(RoleIndex role) {
    // Both sizes are built together, so a change of tile size merely selects the other array.
    static const Fonts fonts; // built on first use, never changed
    return ImageDefines::isHighResolution() ? fonts.high[role] : fonts.low[role];
}

} // namespace

std::shared_ptr<Font> FontDefines::getDefaultTitleFont() {
    return font(TITLE);
}
std::shared_ptr<Font> FontDefines::getDefaultValueFont() {
    return font(VALUE);
}
std::shared_ptr<Font> FontDefines::getDefaultLabelFont() {
    return font(LABEL);
}
std::shared_ptr<Font> FontDefines::getDefaultTownFont() {
    return font(TOWN);
}
std::shared_ptr<Font> FontDefines::getDefaultDescFont() {
    return font(DESC);
}
std::shared_ptr<Font> FontDefines::getDefaultCombatFont() {
    return font(COMBAT);
}
std::shared_ptr<Font> FontDefines::getDefaultLootTipFont() {
    return font(LOOT_TIP);
}
std::shared_ptr<Font> FontDefines::getDefaultEnchantFont() {
    return font(ENCHANT);
}
std::shared_ptr<Font> FontDefines::getDefaultScoreFont() {
    return font(SCORE);
}
std::shared_ptr<Font> FontDefines::getDefaultPopupFont() {
    return font(POPUP);
}
std::shared_ptr<Font> FontDefines::getDefaultLevelFont() {
    return font(LEVEL);
}

std::shared_ptr<Font>
FontDefines::shrinkToFit(std::shared_ptr<Font> font,
                         const std::function<bool(const std::shared_ptr<Font>&)>& fits) {
    // The floor comes from the size passed in, not from the shrinking one. From 21 it is 15.75, so
    // the loop can reach 16 but not 15. At the floor the font is returned even if the text still
    // does not fit.
    const double smallest = font->getSize() * 0.75;
    while (!fits(font) && font->getSize() - 1 >= smallest) {
        font = std::make_shared<Font>(font->getFamily(), font->getStyle(), font->getSize() - 1);
    }
    return font;
}

std::shared_ptr<Font> FontDefines::shrinkToWidth(std::shared_ptr<Font> font,
                                                 const std::string& text, int room) {
    // Capturing by reference is enough, since the test runs only while shrinkToFit is executing.
    return shrinkToFit(std::move(font), [&](const std::shared_ptr<Font>& f) {
        return FontManager::getStringWidth(f, text) <= room;
    });
}

} // namespace quarn
