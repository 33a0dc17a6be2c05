#pragma once

#include "animations/events/MouseInterfaceSource.h"
#include "dungeons/Location.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Color.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Image;
class LabelAnimation;
class Tile;

// The map editor's tile palette: a small framed window with a title over a grid of 7 x 3
// entries, the floor brush, the overlay brush and the map features the editor can place. A left
// press on an entry picks it and tells the listeners (the editor) with one TILE_SELECTED event;
// positions in its mouse events are the palette's own pixels. It cannot be dragged.
//
// The features are shared models, built once for every palette: the palette never hands out a
// copy, the editor duplicates (or builds anew) what it places.
class TileSelectAnimation : public WindowAnimation, public MouseInterfaceSource {
public:
    static constexpr int FLOOR_TILE = 0;
    static constexpr int OVERLAY_TILE = 1;
    static constexpr int HRZ_TILES = 7;
    static constexpr int VRT_TILES = 3;
    static constexpr int TILE_COUNT = HRZ_TILES * VRT_TILES;
    // The sheets' picture of a plain cell, drawn for the two brushes.
    static constexpr int BRUSH_IMAGE = 47;
    static constexpr int SHEET_COLUMNS = 16;

    // The entry of each grid cell, index row * 7 + column; none for the two brushes.
    static const std::array<std::shared_ptr<Tile>, TILE_COUNT>& tiles();

    TileSelectAnimation();
    explicit TileSelectAnimation(const std::string& title);

    std::optional<std::string> getTitle() const;
    void setTitle(const std::string& text);

    // The layout, by tile size.
    static int getWindowMargin();
    static int getTitleHeight();
    static int getCombinedHeight();
    static int getWindowWidth();
    static int getWindowHeight();

    // Picks entry 0 to 20 without telling anyone; other values are ignored.
    void setTile(int index);
    // The picked entry's model; none for the brushes.
    std::shared_ptr<Tile> getTile() const;
    const Location& getSelectedTile() const { return selectedTile; }
    bool isFloorSelected() const { return selectedIndex() == FLOOR_TILE; }
    bool isOverlaySelected() const { return selectedIndex() == OVERLAY_TILE; }

    void update(Graphics& g) override;
    // Draws state of its own in its frame: drawn in every frame while it is shown.
    bool changesByItself() const override { return true; }
    // Only a left press on a grid cell counts; the window is never dragged.
    void handleMouseEvent(MouseEvent& event) override;
    void handleKeyEvent(KeyEvent&) override {}

    // The frame of a grid of cells: filled, inner lines in the grid colour, the outline in the
    // edge colour. Nothing unless both counts are positive.
    static void drawTileGrid(Graphics& g, int x, int y, int columns, int rows, int cellWidth,
                             int cellHeight, Color fill, Color grid, Color edge);
    // The same in grey.
    static void drawTileGrid(Graphics& g, int x, int y, int columns, int rows, int cellWidth,
                             int cellHeight);

private:
    int selectedIndex() const { return selectedTile.y * HRZ_TILES + selectedTile.x; }
    void drawSheetImage(Graphics& g, const std::shared_ptr<Image>& sheet, int index, int px,
                        int py) const;

    std::shared_ptr<Image> tileset;
    std::shared_ptr<Image> overset;
    Location selectedTile{0, 0};
    std::shared_ptr<LabelAnimation> title;
};

} // namespace quarn
