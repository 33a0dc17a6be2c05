#pragma once

#include <memory>

namespace quarn {

class Font;

// The game's fonts by role, each in the size of the current tile set. The same font object is
// given on every call.
class FontDefines {
public:
    FontDefines() = delete;

    static std::shared_ptr<Font> getDefaultTitleFont();
    static std::shared_ptr<Font> getDefaultValueFont();
    static std::shared_ptr<Font> getDefaultLabelFont();
    static std::shared_ptr<Font> getDefaultTownFont();
    static std::shared_ptr<Font> getDefaultDescFont();
    static std::shared_ptr<Font> getDefaultCombatFont();
    static std::shared_ptr<Font> getDefaultLootTipFont();
    static std::shared_ptr<Font> getDefaultEnchantFont();
    static std::shared_ptr<Font> getDefaultScoreFont();
    static std::shared_ptr<Font> getDefaultPopupFont();
    static std::shared_ptr<Font> getDefaultLevelFont();
};

} // namespace quarn
