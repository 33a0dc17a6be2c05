#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The pictures behind the screens and the console's language boxes: the five window-sized
// scenes of the screen families (login, hero creation, menus, death, town), the two victory
// pictures with their final view above their opening view, and the three check-box strips of
// the console (one glyph per language). The hero-creation sheets come from HeroSheets.
class ScreenPictures {
public:
    static constexpr int SCENE_WIDTH = 1280;
    static constexpr int SCENE_HEIGHT = 800;

    // "loginScreen", "heroScreen", "menuScreen", "deathScreen", "townScreen": one scene each.
    static std::optional<Sheet> scene(const std::string& name);
    // Twice the scene height: the final view (the ruler on the throne) above the opening view
    // (the castle gate at night). The queen's picture has its own ruler and colours.
    static Sheet victory(bool queen);
    // Four rows (disabled unchecked, disabled checked, unchecked, checked) of the box of
    // language 0 common, 1 orcish or 2 demonic; 47, 45 and 50 wide.
    static Sheet filterStrip(int language, int tileSize);
    static int filterWidth(int language);
    static int filterRowHeight(int tileSize);
    // The hero-creation sex boxes: four square rows in the same order, each with its sign;
    // 40 (60 for the large tiles) on a side.
    static Sheet signStrip(bool female, int tileSize);
    static int signSize(int tileSize);

    // What this painter adds to the tool's manifest.
    static std::vector<AssetEntry> entries();
    // The picture for a file name below "images/32x32/", "images/48x48/" or "images/shared/";
    // none for a name that is not one of these.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
