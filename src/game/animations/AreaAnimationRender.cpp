/*
 * Draws the level view from two layers, the map and the fog. update takes the pending rectangle,
 * clears and redraws those cells of mapBuffer, rebuilds fogBuffer and draws one over the other;
 * with nothing pending it copies frameBuffer, where both are already joined. render works in
 * passes, ground, then boss, then items and creatures, so that later ones cover earlier ones.
 * clearUnderGround and renderGround both ask baseFrame and isOpaqueFrame which cells are
 * overwritten whole, and must keep agreeing, or old pixels would show through.
 */
#include "animations/AreaAnimation.h"

#include "creatures/Boss.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Gate.h"
#include "dungeons/Moveable.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"
#include "equipment/Stackable.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// Sheets are 16 frames wide.
constexpr int SHEET_COLUMNS = 16;
// The fog sheet and the wall sheets hold four blocks of 64 frames, one per parity of the cell.
constexpr int BLOCK = 64;
// Within a block of the fog sheet, frames 1 to 46 are drawn over a cell's ground; 0 and 47 to 63
// are not.
constexpr int LAST_SHAPE = 46;
constexpr int UNLIT = 1;

// Selects the block by odd column and odd row: (3, 2) gives 64, (2, 3) gives 128 and (3, 3) gives
// 192. Coordinates must not be negative, or the remainder would be too.
int parityOffset(int x, int y) {
    return (x % 2) * BLOCK + (y % 2) * 2 * BLOCK;
}

// The remainder removes the parity offset, so a frame may be passed with or without it: 110 counts
// as shape 46.
bool isFogShape(int frame) {
    const int shape = frame % BLOCK;
    return shape >= 1 && shape <= LAST_SHAPE;
}

// The places of the first nine items of a cell, in quarters of a cell from its corner, by how
// many lie there; later entries are drawn on top.
struct Offset {
    int a, b;
};
constexpr std::array<Offset, 9> SIX_THEN_CENTRE{
    {{-1, -1}, {1, -1}, {0, -1}, {-1, 1}, {1, 1}, {0, 1}, {-1, 0}, {1, 0}, {0, 0}}};

// The index must be below both count and 9; the arrays are read unchecked, and renderObjects
// limits its loop accordingly. Seven items need their own case, since the default would put the
// seventh at the left edge instead of the centre.
Offset itemOffset(int count, int index) {
    switch (count) {
    case 1:
        return {0, 0};
    case 2:
        return index == 0 ? Offset{-1, 0} : Offset{1, 0};
    case 3:
        return std::array<Offset, 3>{{{0, -1}, {-1, 1}, {1, 1}}}[std::size_t(index)];
    case 4:
    case 5:
        return std::array<Offset, 5>{
            {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}}}[std::size_t(index)];
    case 7:
        return index == 6 ? Offset{0, 0} : SIX_THEN_CENTRE[std::size_t(index)];
    default:
        return SIX_THEN_CENTRE[std::size_t(index)];
    }
}

bool isPlayer() {
    return Singletons::player != nullptr;
}

bool heroSees() {
    return isPlayer() && !Singletons::player->isBlinded();
}

// A picture standing on the cell: its bottom centre on the cell's, so that tall pictures rise
// above it.
void drawStanding(Graphics& g, const std::shared_ptr<Creature>& creature, int px, int py) {
    // A 48 by 64 picture on a 32-pixel cell is drawn at px - 8, py - 32: centred across the cell,
    // with its lower edge on the cell's.
    auto image = creature ? creature->getImage() : nullptr;
    if (!image) {
        return;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    g.drawImage(*image, px - (image->getWidth() - tw) / 2, py - (image->getHeight() - th));
}

} // namespace

bool AreaAnimation::changesByItself() const {
    if (!area) {
        return false;
    }
    // The frame fields are set only when update composes frameBuffer. After a frame that
    // repainted, frameValid is false, so one more frame is asked for, which makes that picture.
    const bool sees = editable || heroSees();
    return repaint || !frameValid || getDisplayX() != frameX || getDisplayY() != frameY ||
           sees != frameSees;
}

void AreaAnimation::update(Graphics& g) {
    // Without a level the pending rectangle is left alone, and the whole node gets the overlay
    // colour.
    if (!area) {
        g.setColor(ColorDefines::OVERLAY_COLOR);
        g.fillRect(0, 0, getWidth(), getHeight());
        return;
    }
    loadSheets();
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    dx = getDisplayX();
    dy = getDisplayY();
    const int w = area->getTotalWidth() * tw, h = area->getTotalHeight() * th;

    // The frame draws what was asked until now; whatever is asked while it runs waits for the
    // next one.
    const std::optional<CellRect> taken = repaint;
    repaint.reset();
    if (taken && ImageManager::ensureSize(mapBuffer, w, h)) {
        Graphics map = Graphics::deferred(mapBuffer);
        // The cells are cleared before they are drawn, because translucent pixels would otherwise
        // blend with the previous drawing of the same cell.
        clearUnderGround(map, *taken);
        ImageManager::setMaxGraphicsQuality(&map);
        render(map, *taken);
        map.flush();
        map.release();
    }
    const bool sees = editable || heroSees();
    // The fog is laid out for the current dx and dy but is rebuilt only along with a repaint, so
    // whoever moves the centre has to request one for the fog to follow.
    if (taken && ImageManager::ensureSize(fogBuffer, getWidth(), getHeight())) {
        rebuildFog();
    }
    // A frame that repainted draws the level and its fog as they are. The frames after it,
    // while nothing changes and the level stays put under the view, copy one picture of both
    // instead of composing two: it is made once, at the first of them.
    const auto drawLevel = [&](Graphics& target) {
        if (mapBuffer && sees) {
            target.drawImage(*mapBuffer, dx, dy);
        } else {
            target.setColor(ColorDefines::OVERLAY_COLOR);
            target.fillRect(dx, dy, w, h);
        }
        if (fogBuffer) {
            target.drawImage(*fogBuffer, 0, 0);
        }
    };
    if (taken) {
        // frameBuffer still shows the level before this repaint, so the next frame without one has
        // to compose it again.
        frameValid = false;
        drawLevel(g);
        return;
    }
    const bool stale = !frameValid || !frameBuffer || dx != frameX || dy != frameY ||
                       sees != frameSees || frameBuffer->getWidth() != getWidth() ||
                       frameBuffer->getHeight() != getHeight();
    if (stale) {
        // Stays false if the buffer cannot be had; the two layers are then drawn straight to the
        // target below.
        frameValid = false;
        if (ImageManager::ensureSize(frameBuffer, getWidth(), getHeight())) {
            Graphics frame(frameBuffer);
            frame.clearRect(0, 0, getWidth(), getHeight());
            drawLevel(frame);
            frame.release();
            frameX = dx;
            frameY = dy;
            frameSees = sees;
            frameValid = true;
        }
    }
    if (frameValid) {
        g.drawImage(*frameBuffer, 0, 0);
    } else {
        drawLevel(g);
    }
}

void AreaAnimation::rebuildFog() {
    Graphics fog = Graphics::deferred(fogBuffer);
    // With the hero seeing, every pixel of the buffer is written below (cleared first only where
    // a translucent colour goes over it): a clear of the whole buffer first would write it twice.
    const bool cellByCell = !editable && heroSees();
    const auto clearAt = [&](int x, int y, int width, int height) {
        if (cellByCell) {
            fog.clearRect(x, y, width, height);
        }
    };
    // In the editor the buffer stays clear, as nothing is drawn after this. For a hero who cannot
    // see, only the strips around the level are added, because update already covers the level
    // itself with the overlay colour.
    if (!cellByCell) {
        fog.clearRect(0, 0, fogBuffer->getWidth(), fogBuffer->getHeight());
    }
    if (!editable) {
        ImageManager::setMaxGraphicsQuality(&fog);
        fog.setColor(ColorDefines::OVERLAY_COLOR);
        const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
        const int nw = getWidth(), nh = getHeight();
        const int w = area->getTotalWidth() * tw, h = area->getTotalHeight() * th;
        // Four strips that never overlap: the colour is translucent, so each pixel is darkened
        // once.
        const auto fillAt = [&](int x, int y, int width, int height) {
            clearAt(x, y, width, height);
            fog.fillRect(x, y, width, height);
        };
        // In a 100 by 100 node with dx 10, dy 20 and a level of 60 by 50 pixels, the strips are 10
        // by 100 on the left, 90 by 20 on top, 30 by 80 on the right and 60 by 30 below. That
        // makes 7000 pixels, exactly what the level leaves free.
        if (dx > 0) {
            fillAt(0, 0, dx, nh);
        }
        if (dy > 0) {
            const int left = dx > 0 ? dx : 0;
            fillAt(left, 0, nw - left, dy);
        }
        if (dx + w < nw) {
            const int top = dy > 0 ? dy : 0;
            fillAt(dx + w, top, nw - dx - w, nh - top);
        }
        if (dy + h < nh) {
            const int left = std::max(dx, 0);
            fillAt(left, dy + h, std::min(dx + w, nw) - left, nh - dy - h);
        }
        if (heroSees()) {
            // Only the cells inside the node can show.
            const int x0 = std::max(0, -dx / tw - 1), y0 = std::max(0, -dy / th - 1);
            // The bounds include partly visible cells: with nw 320, 32-pixel cells and dx -80, x0
            // is 1 and x1 is 13, and column 12 starts at pixel 304.
            const int x1 = std::min(area->getTotalWidth(), (nw - dx) / tw + 1);
            const int y1 = std::min(area->getTotalHeight(), (nh - dy) / th + 1);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const int px = x * tw + dx, py = y * th + dy;
                    // renderObjects has already laid the overlay colour over a void cell in the
                    // map buffer; filling here too would darken it twice.
                    if (area->getWallTile(x, y) == Area::VOID_TILE) {
                        clearAt(px, py, tw, th);
                        continue;
                    }
                    if (area->isKnown(x, y)) {
                        const int s = area->getShadowTile(x, y);
                        // Frame s takes the pixels from s * tw up to (s + 1) * tw in the sheet's
                        // first row. Only if it lies wholly inside the sheet does it write the
                        // whole cell, which is what allows skipping the clear.
                        if (s > 0 && lightset && (s + 1) * tw <= lightset->getWidth() &&
                            th <= lightset->getHeight()) {
                            // Over a cleared cell the frame would land as it is: copied instead.
                            fog.setComposite(Graphics::Composite::Source);
                            fog.drawImage(*lightset, px, py, tw, th, s * tw, 0, tw, th);
                            fog.setComposite(Graphics::Composite::SourceOver);
                        } else if (s > 0 && lightset) {
                            // The frame reaches past the sheet's edge and may leave part of the
                            // cell unwritten, so the old contents are cleared first.
                            clearAt(px, py, tw, th);
                            fog.drawImage(*lightset, px, py, tw, th, s * tw, 0, tw, th);
                        } else {
                            // A known cell without a light frame gets no darkening at all.
                            clearAt(px, py, tw, th);
                        }
                    } else {
                        clearAt(px, py, tw, th);
                        fog.fillRect(px, py, tw, th);
                    }
                }
            }
        }
    }
    fog.flush();
    fog.release();
}

void AreaAnimation::drawFrame(Graphics& g, const std::shared_ptr<Image>& sheet, int frame, int px,
                              int py) {
    // A sheet that could not be read or a negative frame draws nothing, and the cell keeps what it
    // had. Otherwise frame 37 is column 5, row 2 of the sheet, at pixel (160, 64) with 32-pixel
    // cells.
    if (!sheet || frame < 0) {
        return;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    g.drawImage(*sheet, px, py, tw, th, (frame % SHEET_COLUMNS) * tw, (frame / SHEET_COLUMNS) * th,
                tw, th);
}

// The ground of the whole rectangle comes first, because the boss spans several cells and a later
// cell's ground would cut into it. Objects go row by row downwards, so a tall creature in row 5
// covers what stands in row 4. The rectangle is clamped, as a request may reach outside the level.
void AreaAnimation::render(Graphics& g, const CellRect& cells) {
    const int x0 = std::max(cells.x, 0), y0 = std::max(cells.y, 0);
    const int x1 = std::min(cells.x + cells.width, area->getTotalWidth());
    const int y1 = std::min(cells.y + cells.height, area->getTotalHeight());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            renderGround(g, x, y);
        }
    }
    renderBoss(g, cells);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            renderObjects(g, x, y);
        }
    }
}

// Scans a sheet's pixels once per cell size and answers from the stored result afterwards. A false
// answer is the cautious one: it only costs a clear and a normal blend.
bool AreaAnimation::isOpaqueFrame(const std::shared_ptr<Image>& sheet, int frame) {
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    if (!sheet || frame < 0 || tw <= 0 || th <= 0) {
        return false;
    }
    OpaqueFrames* found = nullptr;
    // Sheets are told apart by address. The entry holds a shared pointer, so the address cannot be
    // reused by another image while the entry exists.
    for (OpaqueFrames& known : opaqueFrames) {
        if (known.sheet == sheet && known.width == tw && known.height == th) {
            found = &known;
            break;
        }
    }
    if (!found) {
        // A slot no current sheet uses, else the first: a sheet whose slot went is looked at again.
        found = &opaqueFrames[0];
        for (OpaqueFrames& known : opaqueFrames) {
            if (known.sheet != tileset && known.sheet != overset && known.sheet != floorset) {
                found = &known;
                break;
            }
        }
        found->sheet = sheet;
        found->width = tw;
        found->height = th;
        // Only full rows of cells get entries: a sheet 100 pixels high with 32-pixel cells has 3
        // rows, 48 frames.
        found->frames.assign(std::size_t(SHEET_COLUMNS * (sheet->getHeight() / th)), false);
        sheet->settle();
        const std::uint32_t* pixels = sheet->rawData();
        // stride() is divided by the four bytes of a pixel, so that the row steps below count in
        // pixels.
        const std::ptrdiff_t stride = sheet->stride() / 4;
        for (std::size_t f = 0; f < found->frames.size(); ++f) {
            const int left = int(f % SHEET_COLUMNS) * tw, top = int(f / SHEET_COLUMNS) * th;
            // A column cut off by the sheet's right edge stays marked as not opaque, and no pixels
            // beyond the row are read.
            if (left + tw > sheet->getWidth()) {
                continue;
            }
            bool opaque = true;
            for (int y = top; opaque && y < top + th; ++y) {
                const std::uint32_t* row = pixels + y * stride + left;
                for (int x = 0; x < tw; ++x) {
                    // The top byte is the alpha value. A single pixel below 255 settles the frame,
                    // and the opaque flag ends the outer loop as well.
                    if ((row[x] >> 24) != 0xFF) {
                        opaque = false;
                        break;
                    }
                }
            }
            found->frames[f] = opaque;
        }
    }
    return std::size_t(frame) < found->frames.size() && found->frames[std::size_t(frame)];
}

// Returns the address of the sheet member, so the pointer can be set while the sheet itself is
// null; callers must cope with both. frame is written only when a sheet is returned.
const std::shared_ptr<Image>* AreaAnimation::baseFrame(int x, int y, int& frame) const {
    const int parity = parityOffset(x, y);
    const int fog = area->getFogOfWarTile(x, y) + parity;
    // An unexplored cell draws its ground only where a fog shape will lie over it.
    if (!editable && !area->isKnown(x, y) && !isFogShape(fog)) {
        return nullptr;
    }
    const int wall = area->getWallTile(x, y) + parity;
    // The limit applies to the tile within its block, while the frame handed out keeps the parity
    // offset.
    if (wall <= 0 || wall % BLOCK > Area::FLOOR_TILE) {
        return nullptr;
    }
    const int over = area->getOverlayTile(x, y);
    // An overlay above FLOOR_TILE replaces the wall or floor frame and takes no parity offset. One
    // below it is added on top by renderGround.
    if (over > Area::FLOOR_TILE) {
        frame = over;
        return &floorset;
    }
    frame = wall;
    return area->isOverlay(x, y) ? &overset : &tileset;
}

// Each cell must end up either cleared here or overwritten whole by renderGround. It therefore has
// to run before render, with the same rectangle and unchanged level data.
void AreaAnimation::clearUnderGround(Graphics& map, const CellRect& cells) {
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    const int x0 = std::max(cells.x, 0), y0 = std::max(cells.y, 0);
    const int x1 = std::min(cells.x + cells.width, area->getTotalWidth());
    const int y1 = std::min(cells.y + cells.height, area->getTotalHeight());
    // The rectangle is empty or misses the level, so no cell will be drawn and all of it is
    // cleared.
    if (x0 >= x1 || y0 >= y1) {
        map.clearRect(cells.x * tw, cells.y * th, cells.width * tw, cells.height * th);
        return;
    }
    // Whatever of the rectangle lies beyond the level's cells.
    map.clearRect(cells.x * tw, cells.y * th, cells.width * tw, (y0 - cells.y) * th);
    map.clearRect(cells.x * tw, y1 * th, cells.width * tw, (cells.y + cells.height - y1) * th);
    map.clearRect(cells.x * tw, y0 * th, (x0 - cells.x) * tw, (y1 - y0) * th);
    map.clearRect(x1 * tw, y0 * th, (cells.x + cells.width - x1) * tw, (y1 - y0) * th);
    // A row's run of cells that need it is cleared at once.
    for (int y = y0; y < y1; ++y) {
        int from = x0;
        // The loop goes one past the last column to close the final run. With x0 2, x1 7 and only
        // column 4 opaque, columns 2 and 3 are cleared at x 4, then 5 and 6 at x 7.
        for (int x = x0; x <= x1; ++x) {
            int frame = 0;
            const std::shared_ptr<Image>* sheet = x < x1 ? baseFrame(x, y, frame) : nullptr;
            const bool covered = x < x1 && sheet && isOpaqueFrame(*sheet, frame);
            if (covered || x == x1) {
                map.clearRect(from * tw, y * th, (x - from) * tw, th);
                from = x + 1;
            }
        }
    }
}

void AreaAnimation::renderGround(Graphics& g, int x, int y) {
    const int px = x * ImageDefines::TILE_WIDTH, py = y * ImageDefines::TILE_HEIGHT;
    const int parity = parityOffset(x, y);
    const int fog = area->getFogOfWarTile(x, y) + parity;
    int frame = 0;
    const std::shared_ptr<Image>* base = baseFrame(x, y, frame);
    // Keeps decorations and features of an unexplored cell from showing. A missing base alone is
    // no reason to stop, since a known cell can still have a feature.
    if (!base && !editable && !area->isKnown(x, y) && !isFogShape(fog)) {
        return;
    }
    const int over = area->getOverlayTile(x, y);
    const bool overlayCell = area->isOverlay(x, y);
    if (base) {
        if (isOpaqueFrame(*base, frame)) {
            // It replaces every pixel of the cell: the cell was left uncleared for it.
            const Graphics::Composite composite = g.getComposite();
            const double alpha = g.getAlpha();
            g.setComposite(Graphics::Composite::Source);
            drawFrame(g, *base, frame, px, py);
            // Blending has to return before the next frames: decorations, features and fog have
            // transparent pixels that would otherwise punch holes into the ground.
            g.setComposite(composite, alpha);
        } else {
            drawFrame(g, *base, frame, px, py);
        }
    }
    if (over > 0 && over < Area::FLOOR_TILE) {
        drawFrame(g, floorset, over, px, py);
    }
    if (auto feature = area->getTile(x, y)) {
        // Under a boulder or an open gate the symbol and the blood still show.
        if (std::dynamic_pointer_cast<Boulder>(feature) ||
            std::dynamic_pointer_cast<Gate>(feature)) {
            if (auto decal = area->getDecalTile(x, y)) {
                drawFrame(g, tileset, decal->getImageIndex(), px, py);
            }
            if (auto blood = area->getBloodTile(x, y)) {
                drawFrame(g, tileset, blood->getImageIndex(), px, py);
            }
        }
        drawFrame(g, overlayCell ? overset : tileset, feature->getImageIndex(), px, py);
    }
    // The fog shape comes last so that it covers the decoration and the feature too.
    if (!editable && isFogShape(fog)) {
        drawFrame(g, fogset, fog, px, py);
    }
}

void AreaAnimation::renderBoss(Graphics& g, const CellRect& cells) {
    const auto& boss = area->getBoss();
    // The light is tested at the boss's own cell, not at the corner of its body. A moving boss is
    // kept out of the buffer, as are moving creatures in renderObjects.
    if (!boss || boss->isMoving() || area->getShadowTile(boss->getX(), boss->getY()) == UNLIT) {
        return;
    }
    // Turns the boss's cell into the top left cell of its body: at (10, 8) with centre (1, 2) the
    // body starts at (9, 6).
    const int bx = boss->getX() - boss->getCenterX(), by = boss->getY() - boss->getCenterY();
    // A coarse test that also accepts bodies merely bordering the rectangle; the pixel clipping
    // below drops those.
    const bool touches = bx <= cells.x + cells.width && cells.x <= bx + boss->getWidth() &&
                         by <= cells.y + cells.height && cells.y <= by + boss->getHeight();
    if (!touches) {
        return;
    }
    auto image = boss->getImage();
    if (!image) {
        return;
    }
    // Only the part inside the cleared cells: the rest of the body is in the buffer already,
    // and drawing it there again would darken its translucent pixels with every repaint.
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    const int left = bx * tw, top = by * th;
    // With 32-pixel cells, a 96-pixel picture starting at column 8 and a request for columns 9 and
    // 10, x runs from 288 to 352, and the source starts 32 pixels into the picture.
    const int x0 = std::max(left, cells.x * tw), y0 = std::max(top, cells.y * th);
    const int x1 = std::min(left + image->getWidth(), (cells.x + cells.width) * tw);
    const int y1 = std::min(top + image->getHeight(), (cells.y + cells.height) * th);
    if (x0 < x1 && y0 < y1) {
        g.drawImage(*image, x0, y0, x1 - x0, y1 - y0, x0 - left, y0 - top, x1 - x0, y1 - y0);
    }
}

void AreaAnimation::renderObjects(Graphics& g, int x, int y) {
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    const int px = x * tw, py = y * th;
    const auto feature = area->getTile(x, y);
    // A Moveable on the cell hides its items and creatures just as darkness does. The cast gives
    // null for a cell without a feature, which hides nothing.
    const bool hidden = !area->isKnown(x, y) || area->getShadowTile(x, y) == UNLIT ||
                        dynamic_cast<const Moveable*>(feature.get()) != nullptr;
    if (editable || !hidden) {
        const auto items = area->getItems(x, y);
        const int count = int(items.size());
        const int q = tw / 4;
        // Only nine places exist, so entries from the tenth on are not drawn. The places follow
        // the full count, so 12 items use the same nine as 9 do.
        for (int i = 0; i < std::min(count, 9); ++i) {
            const Offset at = itemOffset(count, i);
            drawItem(items, i, px + at.a * q, py + at.b * q, g);
        }
        // The dead are drawn before the living, so a creature standing on a corpse covers it.
        // Bosses are left out of both, as renderBoss has its own pass.
        auto dead = area->getDeadCreature(x, y);
        if (dead && !std::dynamic_pointer_cast<Boss>(dead)) {
            drawStanding(g, dead, px, py);
        }
        auto living = area->getCreature(x, y, true);
        // An invisible creature is skipped unless it is the hero, so the player still sees their
        // own figure. This holds in the editor as well.
        if (living && !std::dynamic_pointer_cast<Boss>(living) && !living->isMoving() &&
            !(living->isInvisible() && !living->isHero())) {
            drawStanding(g, living, px, py);
        }
    }
    // Comes after everything else on the cell so that the colour lies over it. rebuildFog leaves
    // void cells clear in return.
    if (!editable && area->getWallTile(x, y) == Area::VOID_TILE) {
        g.setColor(ColorDefines::OVERLAY_COLOR);
        g.fillRect(px, py, tw, th);
    }
}

void AreaAnimation::drawItem(const std::vector<std::shared_ptr<Item>>& items, int index, int px,
                             int py, Graphics& g) {
    if (index < 0 || index >= int(items.size()) || !items[std::size_t(index)]) {
        return;
    }
    const auto& item = items[std::size_t(index)];
    auto image = item->getSmallImage();
    if (!image) {
        return;
    }
    // Both tests must hold: the cast gives access to the count and the strip, and isStackable()
    // can still say no. Otherwise the picture is drawn whole.
    const auto* stack = dynamic_cast<const Stackable*>(item.get());
    if (!item->isStackable() || !stack) {
        g.drawImage(*image, px, py);
        return;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    // A strip shorter than the kind says is read only as far as it goes.
    const int pictures = std::min(stack->getSmallImages(), image->getWidth() / tw);
    const int frame = Stackable::getFrame(stack->getItemCount(), pictures);
    g.drawImage(*image, px, py, tw, th, frame * tw, 0, tw, th);
}

} // namespace quarn
