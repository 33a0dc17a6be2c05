#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The item pictures below "images/32x32/" and "images/48x48/": every picture the item lists
// and the hero's appearance tables name, with its thumbnail. A large picture is one frame of
// the item's size in cells (width x tile by height x tile pixels); a thumbnail frame is one
// tile. Stacks are one row of equal frames, frame k showing k + 1 pieces; a weapon that can be
// damaged shows its intact form on the left half and its damaged form on the right.
class ItemSheets {
public:
    // The entries of both tile sizes, large pictures before their thumbnails.
    static void addEntries(std::vector<AssetEntry>& out);
    // The picture for a file name below the tile-size folder (such as "weapons/sword.png" or
    // "weapons/thumbs/sword.png"); none for a name that is not an item picture.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
    // Every file name below the tile-size folder, in the order of the entries.
    static std::vector<std::string> names();
};

} // namespace quarn
