#pragma once

#include <string>
#include <vector>

namespace quarn {

enum class AssetKind { Image, Sound, Music, Effect };

// One file the tool writes into the game folder.
struct AssetEntry {
    std::string path; // relative to the game folder, "/" separated
    AssetKind kind = AssetKind::Image;
    int width = 0; // images and effects: the size in pixels
    int height = 0;
    int columns = 1; // images: the grid of frames the widgets cut the sheet into
    int rows = 1;
    int lengthMs = 0; // sounds and music: the playing time
};

// Everything the tool writes: the interface sheets of both tile sizes and the shared ones, the
// sound effects, the music and the particle effect files.
class AssetManifest {
public:
    static const std::vector<AssetEntry>& entries();
    static const AssetEntry* find(const std::string& path);
};

} // namespace quarn
