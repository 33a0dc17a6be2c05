/*
 * Keeps what a level view needs between frames: the level, the centre cell, the sheets and one
 * rectangle of cells waiting to be drawn. setArea checks the sheet names but reads no image;
 * loadSheets reads them once a frame or getLevelTileset needs them. Repaint requests are merged
 * into the pending rectangle, which update takes and clears. Moving the centre only marks the node
 * as changed, so a caller that also wants cells or fog redrawn must request a repaint.
 */
#include "animations/AreaAnimation.h"

#include "defines/ImageDefines.h"
#include "dungeons/Area.h"
#include "util/Debugger.h"

#include <algorithm>

namespace quarn {

AreaAnimation::AreaAnimation(int width, int height, std::string name) : Animation(std::move(name)) {
    setSize(width, height);
    setFocusable(true);
    setPivot(0.5, 0.5);
}

// Puts the centre cell in the middle of the node. With a 320-pixel node, 32-pixel cells and cx 7
// this gives 144 - 224 = -80, so cell 7 starts at pixel 144.
int AreaAnimation::getDisplayX() const {
    const int tw = ImageDefines::TILE_WIDTH;
    return (getWidth() - tw) / 2 - cx * tw;
}

int AreaAnimation::getDisplayY() const {
    const int th = ImageDefines::TILE_HEIGHT;
    return (getHeight() - th) / 2 - cy * th;
}

int AreaAnimation::getTotalWidth() const {
    return area ? area->getTotalWidth() : 0;
}

int AreaAnimation::getTotalHeight() const {
    return area ? area->getTotalHeight() : 0;
}

std::string AreaAnimation::checkedSheetName(const std::optional<std::string>& name,
                                            const char* fallback) {
    if (!name) {
        return fallback;
    }
    const std::string& path = *name;
    bool refused = path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0 ||
                   path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
    // The parts between slashes are examined up to and including the last. A leading, trailing or
    // doubled slash yields an empty part, which is refused; after the last part start is size + 1
    // and the loop ends.
    for (std::size_t start = 0; !refused && start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part(path.data() + start, end - start);
        refused = part.empty() || part == "..";
        start = end + 1;
    }
    if (!refused) {
        return path;
    }
    Debugger::println("AreaAnimation.setArea: refused the level's sheet \"" + path +
                          "\"; the default sheet " + fallback + " is used",
                      Debugger::ERROR);
    return fallback;
}

void AreaAnimation::setArea(const std::shared_ptr<Area>& level) {
    area = level;
    if (area) {
        wantedSheets = SheetNames{checkedSheetName(area->getTileset(), TILESET),
                                  checkedSheetName(area->getOverset(), OVERSET),
                                  checkedSheetName(area->getFloorset(), FLOORSET)};
        area->createShadows();
    }
    // A rectangle still pending from the previous level stays merged in and may reach past the new
    // level's edge; clearUnderGround and render both handle that.
    repaintAll(true);
}

std::shared_ptr<Image> AreaAnimation::loadSheet(const std::string& name, const char* fallback) {
    if (auto sheet = ImageDefines::loadImage(name)) {
        return sheet;
    }
    if (name != fallback) {
        Debugger::println("AreaAnimation.setArea: the sheet " + name +
                              " cannot be read; the default sheet " + fallback + " is used",
                          Debugger::ERROR);
        if (auto sheet = ImageDefines::loadImage(fallback)) {
            return sheet;
        }
    }
    Debugger::println(std::string("AreaAnimation: the sheet ") + fallback +
                          " cannot be read; its cells stay dark",
                      Debugger::ERROR);
    return nullptr;
}

void AreaAnimation::loadSheets() {
    // The flag is set before reading, so a sheet that fails is not read and reported again in the
    // next frame.
    if (!fixedSheetsLoaded) {
        fixedSheetsLoaded = true;
        fogset = loadSheet(FOGSET, FOGSET);
        lightset = loadSheet(LIGHTSET, LIGHTSET);
    }
    if (wantedSheets) {
        SheetNames names = std::move(*wantedSheets);
        wantedSheets.reset();
        tileset = loadSheet(names.tileset, TILESET);
        overset = loadSheet(names.overset, OVERSET);
        floorset = loadSheet(names.floorset, FLOORSET);
    }
}

std::shared_ptr<Image> AreaAnimation::getLevelTileset() {
    loadSheets();
    return tileset;
}

void AreaAnimation::setCenterLocation(int x, int y) {
    if (!area) {
        return;
    }
    const int x0 = cx, y0 = cy;
    // The inner max keeps the upper bound from falling to -1 for a level without cells, since
    // std::clamp requires it not to be below the lower one.
    cx = std::clamp(x, 0, std::max(area->getTotalWidth() - 1, 0));
    cy = std::clamp(y, 0, std::max(area->getTotalHeight() - 1, 0));
    if (cx != x0 || cy != y0) {
        markChanged();
    }
}

void AreaAnimation::setRepaint(const std::optional<CellRect>& cells) {
    if (!cells) {
        return;
    }
    const CellRect& add = *cells;
    if (!repaint || repaint->width <= 0 || repaint->height <= 0) {
        repaint = add;
        return;
    }
    if (add.width <= 0 || add.height <= 0) {
        return;
    }
    CellRect& had = *repaint;
    // The result is the bounding box, which may include cells nobody asked for: {2,3,1,1} and
    // {5,4,2,1} give {2,3,5,2}.
    int x0 = std::min(had.x, add.x), y0 = std::min(had.y, add.y);
    int x1 = std::max(had.x + had.width, add.x + add.width);
    int y1 = std::max(had.y + had.height, add.y + add.height);
    had = {x0, y0, x1 - x0, y1 - y0};
}

void AreaAnimation::repaintAll(bool all) {
    const int w = getTotalWidth(), h = getTotalHeight();
    if (all) {
        setRepaint(CellRect{0, 0, w, h});
        return;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    // Half the view in cells, plus the margin: 320 pixels and 32-pixel cells give 288 / 64 + 2 =
    // 6, so with cx 10 columns 4 to 15 are requested.
    const int hw = (getWidth() - tw) / (2 * tw) + 2;
    const int hh = (getHeight() - th) / (2 * th) + 2;
    const int x0 = std::max(cx - hw, 0), y0 = std::max(cy - hh, 0);
    const int x1 = std::min(cx + hw, w), y1 = std::min(cy + hh, h);
    setRepaint(CellRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
}

void AreaAnimation::setEditable(bool flag) {
    if (flag != editable) {
        editable = flag;
        repaintAll(true);
    }
}

void AreaAnimation::zoomIn() {
    if (getScaleX() < MAX_ZOOM) {
        setScale(getScaleX() + ZOOM_STEP);
    }
}

void AreaAnimation::zoomOut() {
    if (getScaleX() > MIN_ZOOM) {
        setScale(getScaleX() - ZOOM_STEP);
    }
}

} // namespace quarn
