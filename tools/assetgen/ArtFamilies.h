#pragma once

#include "Sheet.h"

#include <string>
#include <vector>

namespace quarn {

// The pictures a player tells apart on the map and in the HUD, grouped by family, each cut
// out of the sheet the game reads it from and named as a reviewer would call it. The contact
// sheet's family pages show them, and the checks that no two kinds share a shape walk them.
class ArtFamilies {
public:
    enum class Family { Creatures, Items, Features, Badges };

    struct Picture {
        std::string name;
        Sheet sheet;
        // The badge's icon number or the feature's frame; -1 for the others.
        int id = -1;
    };

    static const std::vector<Family>& all();
    // "creatures", "items", "features", "badges".
    static std::string nameOf(Family family);
    static std::vector<Picture> pictures(Family family, int tileSize);

    // The living look of every beast and monster and the bare body of each humanoid race.
    static std::vector<Picture> creatures(int tileSize);
    // Every item as it lies on the floor (the first frame of its thumbnail), and the coins'
    // fullest pile.
    static std::vector<Picture> items(int tileSize);
    // The map features of the wall sheet: doors, gates, levers, traps, containers, signs,
    // graves, trainers, torches, ladders and stairs.
    static std::vector<Picture> features(int tileSize);
    // The status-effect badges the HUD shows, one per icon number.
    static std::vector<Picture> badges(int tileSize);

    // A rectangle of a sheet as a picture of its own.
    static Sheet cut(const Sheet& sheet, int x, int y, int w, int h);
};

} // namespace quarn
