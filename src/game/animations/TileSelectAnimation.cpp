/*
 * Paints a grid of pictures from one fixed table and turns a left press into a picked cell. The
 * selection is a column and row shared by the methods: setTile and handleMouseEvent write it,
 * update highlights it and getTile looks it up in the table. Drawing and hit testing use the same
 * cell and grid sizes, so a cell is hit where it is painted. Both sheets are loaded in the
 * constructor, and a missing one just leaves its pictures out.
 */
#include "animations/TileSelectAnimation.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Grave.h"
#include "dungeons/Lever.h"
#include "dungeons/Pillar.h"
#include "dungeons/Shroom.h"
#include "dungeons/Spawner.h"
#include "dungeons/Torch.h"
#include "dungeons/Trigger.h"
#include "gfx/animations/LabelAnimation.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"

namespace quarn {

namespace {

constexpr const char* TILESET = "interface/defaultTileset.png";
constexpr const char* OVERSET = "interface/dungeonTileset.png";

// The position in this list is the palette index: 0 and 1 stay null for the brushes, 2 to 6 fill
// up the first row, 7 to 13 the second and 14 to 20 the third. Moving an entry moves it on screen
// and changes the index that picks it. A list that is too short would still compile, with null
// entries at its end.
std::array<std::shared_ptr<Tile>, TileSelectAnimation::TILE_COUNT> buildTiles() {
    return {nullptr,
            nullptr,
            std::make_shared<Extra>(Extra::RANDOM_SPAWN),
            std::make_shared<Blood>(),
            std::make_shared<Shroom>(),
            std::make_shared<Torch>(Torch::SOUTH),
            std::make_shared<Pillar>(Pillar::SOUTH),
            std::make_shared<Extra>(Extra::RANDOM_DOOR),
            std::make_shared<Extra>(Extra::RANDOM_EXIT_UP),
            std::make_shared<Extra>(Extra::RANDOM_EXIT_DN),
            std::make_shared<Gate>(true),
            std::make_shared<Lever>(),
            std::make_shared<Grave>(),
            std::make_shared<Boulder>(),
            std::make_shared<Extra>(Extra::RANDOM_STORAGE),
            std::make_shared<Extra>(Extra::RANDOM_TRAINER),
            std::make_shared<Extra>(Extra::RANDOM_TRAP),
            std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER),
            std::make_shared<Trigger>(Trigger::CLOSE_TRIGGER),
            std::make_shared<Trigger>(Trigger::ALARM_TRIGGER),
            std::make_shared<Spawner>()};
}

int cellWidth() {
    return ImageDefines::TILE_WIDTH + 1;
}

int cellHeight() {
    return ImageDefines::TILE_HEIGHT + 1;
}

// A cell is a tile plus one line, and the extra pixel is the grid's closing line. With tiles 32
// pixels wide a cell takes 33, so seven make 7 * 33 + 1 = 232.
int gridWidth() {
    return TileSelectAnimation::HRZ_TILES * cellWidth() + 1;
}

int gridHeight() {
    return TileSelectAnimation::VRT_TILES * cellHeight() + 1;
}

} // namespace

const std::array<std::shared_ptr<Tile>, TileSelectAnimation::TILE_COUNT>&
TileSelectAnimation::tiles() {
    // Built on the first call and then kept. The language runs this once, even if several threads
    // arrive together.
    static const auto table = buildTiles();
    return table;
}

int TileSelectAnimation::getWindowMargin() {
    return ImageDefines::isHighResolution() ? 21 : 16;
}

int TileSelectAnimation::getTitleHeight() {
    return ImageDefines::isHighResolution() ? 30 : 20;
}

int TileSelectAnimation::getCombinedHeight() {
    return getWindowMargin() + getTitleHeight();
}

int TileSelectAnimation::getWindowWidth() {
    return gridWidth() + 2 * getWindowMargin();
}

// In high resolution the margins and the title add 21 + 30 + 21 = 72 pixels to the grid.
int TileSelectAnimation::getWindowHeight() {
    return gridHeight() + 2 * getWindowMargin() + getTitleHeight();
}

TileSelectAnimation::TileSelectAnimation() : TileSelectAnimation("Select tile:") {}

TileSelectAnimation::TileSelectAnimation(const std::string& text)
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), 0, 0, getWindowWidth(),
                      getWindowHeight(), "TileSelectAnimation") {
    tiles(); // the models exist before the first palette is drawn or picked from
    tileset = ImageDefines::loadImage(TILESET);
    overset = ImageDefines::loadImage(OVERSET);
    const int margin = getWindowMargin();
    title = std::make_shared<LabelAnimation>(margin, 3 * margin / 4, gridWidth(), getTitleHeight());
    title->setFont(FontDefines::getDefaultLabelFont());
    title->setVisible(true);
    title->setText(text);
    addChild(title);
    setClickable(true);
}

std::optional<std::string> TileSelectAnimation::getTitle() const {
    return title->getText();
}

void TileSelectAnimation::setTitle(const std::string& text) {
    title->setText(text);
}

// Index 9 becomes column 9 % 7 = 2 and row 9 / 7 = 1, which selectedIndex turns back into 1 * 7 +
// 2 = 9.
void TileSelectAnimation::setTile(int index) {
    if (index >= 0 && index < TILE_COUNT) {
        selectedTile = Location(index % HRZ_TILES, index / HRZ_TILES);
    }
}

std::shared_ptr<Tile> TileSelectAnimation::getTile() const {
    const int index = selectedIndex();
    if (index < 0 || index >= TILE_COUNT) {
        return nullptr;
    }
    return tiles()[std::size_t(index)];
}

void TileSelectAnimation::drawTileGrid(Graphics& g, int x, int y, int columns, int rows, int cellW,
                                       int cellH, Color fill, Color grid, Color edge) {
    if (columns <= 0 || rows <= 0) {
        return;
    }
    // Each cell brings one line of its own and one more closes the grid: 3 columns of 10 pixels
    // give 3 * 11 + 1 = 34.
    const int w = columns * (cellW + 1) + 1;
    const int h = rows * (cellH + 1) + 1;
    g.setColor(fill);
    g.fillRect(x, y, w, h);
    g.setColor(grid);
    // The two outer lines are left to the outline, which is drawn last and covers the ends of the
    // inner lines.
    for (int i = 1; i < columns; ++i) {
        g.fillRect(x + i * (cellW + 1), y, 1, h);
    }
    for (int j = 1; j < rows; ++j) {
        g.fillRect(x, y + j * (cellH + 1), w, 1);
    }
    g.setColor(edge);
    g.drawRect(x, y, w - 1, h - 1);
}

void TileSelectAnimation::drawTileGrid(Graphics& g, int x, int y, int columns, int rows, int cellW,
                                       int cellH) {
    drawTileGrid(g, x, y, columns, rows, cellW, cellH, ColorDefines::GRAY_FILL_COLOR,
                 ColorDefines::GRAY_GRID_COLOR, ColorDefines::GRAY_EDGE_COLOR);
}

void TileSelectAnimation::drawSheetImage(Graphics& g, const std::shared_ptr<Image>& sheet,
                                         int index, int px, int py) const {
    if (!sheet || index < 0) {
        return;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    // With 16 pictures to a row, index 47 lies in column 15 of row 2, both counted from zero.
    g.drawImage(*sheet, px, py, tw, th, (index % SHEET_COLUMNS) * tw, (index / SHEET_COLUMNS) * th,
                tw, th);
}

void TileSelectAnimation::update(Graphics& g) {
    WindowAnimation::update(g);
    const int margin = getWindowMargin(), top = getCombinedHeight();
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    drawTileGrid(g, margin, top, HRZ_TILES, VRT_TILES, tw, th);
    if (selectedTile.x >= 0 && selectedTile.x < HRZ_TILES && selectedTile.y >= 0 &&
        selectedTile.y < VRT_TILES) {
        // A grid of one cell, laid over the grey one so that its border lines change colour too.
        // It must come before the pictures, or its fill would hide the chosen one.
        drawTileGrid(g, margin + selectedTile.x * cellWidth(), top + selectedTile.y * cellHeight(),
                     1, 1, tw, th, ColorDefines::GREEN_FILL_COLOR, ColorDefines::GREEN_GRID_COLOR,
                     ColorDefines::GREEN_EDGE_COLOR);
    }
    const auto& table = tiles();
    for (int i = 0; i < TILE_COUNT; ++i) {
        const int px = margin + 1 + (i % HRZ_TILES) * cellWidth();
        const int py = top + 1 + (i / HRZ_TILES) * cellHeight();
        // The brushes have null entries in the table, so they are told by their index. Both use
        // the same picture number, each from its own sheet.
        if (i == FLOOR_TILE) {
            drawSheetImage(g, tileset, BRUSH_IMAGE, px, py);
        } else if (i == OVERLAY_TILE) {
            drawSheetImage(g, overset, BRUSH_IMAGE, px, py);
        } else if (const auto& tile = table[std::size_t(i)]) {
            drawSheetImage(g, tileset, tile->getImageIndex(), px, py);
        }
    }
}

void TileSelectAnimation::handleMouseEvent(MouseEvent& event) {
    if (event.getID() != MouseEvent::MOUSE_PRESSED || event.getButton() != MouseEvent::BUTTON1) {
        return;
    }
    const int margin = getWindowMargin(), top = getCombinedHeight();
    const int x = event.getX(), y = event.getY();
    if (x < margin || x >= margin + gridWidth() || y < top || y >= top + gridHeight()) {
        return;
    }
    // With 33 pixel cells, offset 32 falls in column 0, offset 33 in column 1, and the closing
    // line at 231 gives 7.
    const int column = (x - margin) / cellWidth();
    const int row = (y - top) / cellHeight();
    // The grid's last pixel line belongs to no cell.
    if (column >= HRZ_TILES || row >= VRT_TILES) {
        return;
    }
    // Stored before the event goes out, so a listener that asks for the tile during the call gets
    // the new one.
    selectedTile = Location(column, row);
    // A palette not held by a shared pointer (never so in the game) reports no source.
    MouseInterfaceEvent picked(MouseInterfaceEvent::TILE_SELECTED, nullptr, weak_from_this().lock(),
                               nullptr);
    processMouseInterfaceEvent(picked);
}

} // namespace quarn
