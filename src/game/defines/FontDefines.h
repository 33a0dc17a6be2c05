#pragma once

#include <functional>
#include <memory>
#include <string>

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

    // The font itself when the text set in it fits, else the same face a pixel smaller at a
    // time until it fits, down to three quarters of its size: our sans-serif face sets wider
    // than the one the fixed boxes of the interface were measured for.
    static std::shared_ptr<Font>
    shrinkToFit(std::shared_ptr<Font> font,
                const std::function<bool(const std::shared_ptr<Font>&)>& fits);
    // The same for one line of text that must set no wider than the room.
    static std::shared_ptr<Font> shrinkToWidth(std::shared_ptr<Font> font, const std::string& text,
                                               int room);
};

} // namespace quarn
