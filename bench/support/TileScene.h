#pragma once

// The scene the frame goals are measured against: 1440 x 900 with 2,000 tiles of 48 x 48
// pixels, a tenth of them turned or translucent, drawn by the surface's walk. Each program
// that holds a frame to it builds its own, so that both are measured in the same run.

#include <filesystem>
#include <memory>
#include <vector>

namespace quarn {

class LayerAnimation;
class Sequencer;

class TileScene {
public:
    static constexpr int WIDTH = 1440;
    static constexpr int HEIGHT = 900;
    static constexpr int TILES = 2000;

    TileScene();
    ~TileScene();
    TileScene(const TileScene&) = delete;
    TileScene& operator=(const TileScene&) = delete;

    // One frame of the walk, handed over as the window would take it.
    void frame();

    // Where the tiles are: cell of the sheet, turn and opacity.
    struct Tile {
        int x, y, cell;
        int angle;
        double opacity;
    };
    static std::vector<Tile> layout();
    static constexpr int TILE = 48;
    static constexpr int COLUMNS = 8; // cells across the sheet
    static constexpr int ROWS = 4;

    // The sheet's file, as a plain path.
    const std::filesystem::path& sheetFile() const { return sheet; }

private:
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<LayerAnimation> root;
    std::filesystem::path dir;
    std::filesystem::path sheet;
};

} // namespace quarn
