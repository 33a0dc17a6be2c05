/*
 * Lets the player build a map: cells are selected, filled or cleared, and the result is checked
 * and saved. The selection is kept beside the level as one flag per cell, row by row, and
 * fitSelection has to match it to the level whenever that changes. Opening the editor reads the
 * autosave and leaving it writes the autosave, while saveArea writes maps under a chosen name.
 * Drawing goes through a cached picture, so a change to the selection has to set overlayChanged to
 * be seen. Edits, loading, saving and drawing hold the scene lock, which is recursive because
 * these methods call one another.
 */
#include "animations/EditorAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/TileSelectAnimation.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Extra.h"
#include "dungeons/MapUtils.h"
#include "dungeons/Spawner.h"
#include "dungeons/Tile.h"
#include "dungeons/Trigger.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/mutators/ScaleMutator.h"
#include "interfaces/ClientInterface.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <mutex>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

void printError(const std::string& line) {
    if (const auto& log = Singletons::combatLog) {
        log->println(line);
    }
}

// Gives -1 for a tile that is not an Extra, which sends it to the default case in checkMapErrors.
int markerOf(const std::shared_ptr<Tile>& tile) {
    const auto marker = std::dynamic_pointer_cast<Extra>(tile);
    return marker ? marker->getSubType() : -1;
}

// "maps/" and one plain file name ending ".qhm", or the autosave's own name: a name that could
// reach another folder never becomes a path.
bool isMapPath(const std::string& path) {
    if (path == EditorAnimation::AUTOSAVE) {
        return true;
    }
    const std::string folder = EditorAnimation::MAP_FOLDER;
    const std::string ending = EditorAnimation::MAP_ENDING;
    // The length is tested first, because the subtraction two lines on would wrap for a short
    // path. It has to be strictly greater, so that at least one character is left for the name:
    // "maps/a.qhm" passes and "maps/.qhm" does not.
    if (path.size() <= folder.size() + ending.size() ||
        path.compare(0, folder.size(), folder) != 0 ||
        path.compare(path.size() - ending.size(), ending.size(), ending) != 0) {
        return false;
    }
    const std::string name = path.substr(folder.size());
    // Both kinds of slash are refused, and so is ".." anywhere in the name, even in
    // "maps/a..b.qhm".
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

EditorAnimation::EditorAnimation(int width, int height)
    : AreaAnimation(width, height, "EditorAnimation"), mouseLocation(width / 2, height / 2) {
    setEditable(true);
    tileSelectAnimation = std::make_shared<TileSelectAnimation>();
    tileSelectAnimation->setLocation((width - tileSelectAnimation->getWidth()) / 2,
                                     (height - tileSelectAnimation->getHeight()) / 2);
    // Registered as a plain pointer, so the destructor has to take it back: the panel is shared
    // and could otherwise call a view that is gone.
    tileSelectAnimation->addMouseInterfaceListener(this);
    tileSelectAnimation->setPivot(0.5, 0.5);
    tileSelectScaler = std::make_unique<ScaleMutator>(tileSelectAnimation.get(), this);
}

EditorAnimation::~EditorAnimation() {
    tileSelectAnimation->removeMouseInterfaceListener(this);
}

// The view has to be owned by a shared pointer, because setVisible calls shared_from_this.
std::shared_ptr<EditorAnimation> EditorAnimation::create(int width, int height) {
    auto view = std::make_shared<EditorAnimation>(width, height);
    Singletons::editorAnimation = view;
    return view;
}

std::vector<std::shared_ptr<Animation>> EditorAnimation::getChildAnimations() {
    return {tileSelectAnimation};
}

// Opens the last autosave, or an empty level of one room when a new map is asked for, no autosave
// exists or it cannot be read.
void EditorAnimation::initAnimation(bool newMap) {
    Lock lock(Sequencer::sceneLock());
    editorShown = true;
    std::shared_ptr<Area> level;
    if (!newMap && FileManager::fileExists(AUTOSAVE)) {
        level = readAutosave();
    }
    if (!level) {
        level = std::make_shared<Area>(1, 1);
    }
    setArea(level);
    setCenterLocation(level->getTotalWidth() / 2, level->getTotalHeight() / 2);
    repaintAllElements();
}

std::shared_ptr<Area> EditorAnimation::readAutosave() {
    const bool stairs = Random::uniform() < 0.5;
    const auto tree = Singletons::readData(AUTOSAVE);
    // The grid is checked before the level is built from the tree, so a damaged file takes the
    // backup path below.
    if (tree && Area::readMapGrid(tree->getRoot())) {
        return Area::createAreaFromData(tree, stairs, true);
    }
    // Keep what the player made before the next autosave writes over it.
    const bool kept = FileManager::copyFile(AUTOSAVE, AUTOSAVE_BACKUP);
    Debugger::println(std::string("EditorAnimation.initAnimation: the autosave ") + AUTOSAVE +
                          " cannot be read" +
                          (kept ? std::string("; it is kept as ") + AUTOSAVE_BACKUP
                                : std::string("; it could not be copied aside")),
                      Debugger::ERROR);
    printError("$1Error:$0 Autosaved map could not be read.");
    // Null makes initAnimation start with an empty level.
    return nullptr;
}

void EditorAnimation::exitAnimation() {
    Lock lock(Sequencer::sceneLock());
    writeAutosave();
    editorShown = false;
}

// Writes the map without calling checkMapErrors, so unfinished work is kept too.
void EditorAnimation::writeAutosave() {
    if (!area) {
        return;
    }
    if (!area->saveCustomArea(AUTOSAVE, isRandomLevel())) {
        Debugger::println(std::string("EditorAnimation.exitAnimation: the map could not be "
                                      "written to ") +
                              AUTOSAVE,
                          Debugger::ERROR);
        printError("$1Error:$0 Map could not be saved.");
    }
}

void EditorAnimation::setVisible(bool visible) {
    Lock lock(Sequencer::sceneLock());
    Animation::setVisible(visible);
    if (visible) {
        if (Singletons::client) {
            Singletons::client->requestFocus(shared_from_this());
        }
        repaintAllElements();
    }
}

// A null level is ignored and the present one stays. The base class has to take the level first,
// because fitSelection reads the new size through it.
void EditorAnimation::setArea(const std::shared_ptr<Area>& level) {
    if (!level) {
        return;
    }
    Lock lock(Sequencer::sceneLock());
    AreaAnimation::setArea(level);
    fitSelection();
    // A rectangle started on another level means nothing on this one.
    selectBounds.reset();
    repaintAllElements();
}

void EditorAnimation::fitSelection() {
    const int w = getTotalWidth(), h = getTotalHeight();
    const std::size_t cells = std::size_t(w) * std::size_t(h);
    // The width is compared as well as the count: 30 by 20 and 20 by 30 both have 600 cells, but
    // the flags would fall on the wrong rows. A level of the same size keeps the old selection.
    if (selection.size() != cells || selectionWidth != w) {
        selection.assign(cells, 0);
        selectionWidth = w;
        selected = false;
    }
    overlayChanged = true;
}

// Uses the level unchecked; the callers make sure that there is one.
void EditorAnimation::clearAllElements(int x, int y) {
    area->removeAllCreatures(x, y);
    area->removeAllTiles(x, y);
}

void EditorAnimation::repaintAllElements() {
    if (area) {
        area->createWalls();
        area->createOverlay();
    }
    repaintAll(true);
    overlayChanged = true;
}

// ---- Selection

bool EditorAnimation::isSelected(int x, int y) const {
    // x needs its own upper limit, because the flags lie in one row after another: with a width of
    // 10, cell (10, 0) would read index 10, which is cell (0, 1). Too large a y is caught by the
    // index test below.
    if (x < 0 || y < 0 || x >= selectionWidth) {
        return false;
    }
    const std::size_t index = std::size_t(y) * std::size_t(selectionWidth) + std::size_t(x);
    return index < selection.size() && selection[index] != 0;
}

// Scans the flags once per change, so that drawOverlay can skip the cells when none is selected.
void EditorAnimation::updateSelected() {
    selected = std::any_of(selection.begin(), selection.end(), [](std::uint8_t f) { return f; });
    overlayChanged = true;
}

// The extents reach to the opposite corner and both corners count, so a width of 0 marks one
// column. They may be negative: x = 5 with width = -3 marks columns 2 to 5.
void EditorAnimation::select(int x, int y, int width, int height, bool value) {
    Lock lock(Sequencer::sceneLock());
    if (width < 0) {
        x += width;
    }
    if (height < 0) {
        y += height;
    }
    const int w = getTotalWidth(), h = getTotalHeight();
    if (selection.size() != std::size_t(w) * std::size_t(h)) {
        fitSelection();
    }
    // Wide, so that extents near the integer range cannot overflow.
    const std::int64_t x1 =
        std::min<std::int64_t>(std::int64_t(x) + std::abs(std::int64_t(width)), w - 1);
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t(y) + std::abs(std::int64_t(height)), h - 1);
    // Start and end are clipped to the level, so a rectangle wholly outside it runs the loops zero
    // times.
    for (std::int64_t cy0 = std::max(y, 0); cy0 <= y1; ++cy0) {
        for (std::int64_t cx0 = std::max(x, 0); cx0 <= x1; ++cx0) {
            selection[std::size_t(cy0 * w + cx0)] = value ? 1 : 0;
        }
    }
    updateSelected();
}

void EditorAnimation::invertSelection() {
    Lock lock(Sequencer::sceneLock());
    for (auto& flag : selection) {
        flag = flag ? 0 : 1;
    }
    updateSelected();
}

void EditorAnimation::clearSelection() {
    Lock lock(Sequencer::sceneLock());
    std::fill(selection.begin(), selection.end(), std::uint8_t(0));
    selected = false;
    overlayChanged = true;
}

// Turns the selected cells into floor in floor mode and does nothing in tile mode; in another mode
// it sets their overlay.
void EditorAnimation::fillSelection() {
    Lock lock(Sequencer::sceneLock());
    if (!area || editMode == EDIT_TILES) {
        return;
    }
    const int w = getTotalWidth(), h = getTotalHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!isSelected(x, y)) {
                continue;
            }
            if (editMode == EDIT_FLOORS) {
                clearAllElements(x, y);
                // The outermost ring does not become floor: on a level of 10 by 8 only x from 1 to
                // 8 and y from 1 to 6 do. Selected cells on the ring still lose their creatures
                // and tiles.
                if (x >= 1 && y >= 1 && x <= w - 2 && y <= h - 2) {
                    area->setFloor(x, y, true);
                }
            } else {
                area->setOverlay(x, y, true);
            }
        }
    }
}

void EditorAnimation::deleteSelection() {
    Lock lock(Sequencer::sceneLock());
    if (!area || editMode == EDIT_TILES) {
        return;
    }
    const int w = getTotalWidth(), h = getTotalHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!isSelected(x, y)) {
                continue;
            }
            if (editMode == EDIT_FLOORS) {
                // The contents go along with the floor, so no creature or tile is left on a cell
                // without one. No test for the outer ring is needed, since floor is only taken
                // away.
                clearAllElements(x, y);
                area->setFloor(x, y, false);
            } else {
                area->setOverlay(x, y, false);
            }
        }
    }
}

// ---- Checking and saving

bool EditorAnimation::isRandomLevel() const {
    // A level counts as random until a player spawn or a tile of one of the kinds below is found.
    // The answer is passed along with each save.
    if (!area) {
        return true;
    }
    static const char* const fixedKinds[] = {"door",    "storage",  "trap",
                                             "trainer", "entrance", "decal"};
    for (int i = 0; i < area->getTileCount(); ++i) {
        const auto tile = area->getTile(i);
        if (!tile) {
            continue;
        }
        if (markerOf(tile) == Extra::PLAYER_SPAWN) {
            return false;
        }
        for (const char* kind : fixedKinds) {
            if (tile->getType() == kind) {
                return false;
            }
        }
    }
    return true;
}

// Returns true when the map has an error, not when it is good. It stops at the first one found, so
// the player sees one message at a time.
bool EditorAnimation::checkMapErrors() {
    Lock lock(Sequencer::sceneLock());
    if (!area) {
        printError("$1Error:$0 Map editor needs to be run once before checking for errors.");
        return true;
    }
    int creatures = 0, storages = 0, spawners = 0, trainers = 0, traps = 0;
    std::optional<Location> entrance;
    for (int i = 0; i < area->getTileCount(); ++i) {
        const auto tile = area->getTile(i);
        if (!tile) {
            continue;
        }
        switch (markerOf(tile)) {
        case Extra::RANDOM_SPAWN:
            ++creatures;
            break;
        case Extra::RANDOM_STORAGE:
            ++storages;
            break;
        case Extra::RANDOM_TRAINER:
            ++trainers;
            break;
        case Extra::RANDOM_TRAP:
            ++traps;
            break;
        case Extra::RANDOM_EXIT_UP:
            // If there are several stairs up, the last one in the tile list is used for the
            // reachability test.
            entrance = Location(tile->getX(), tile->getY());
            break;
        default:
            if (std::dynamic_pointer_cast<Spawner>(tile)) {
                ++spawners;
            } else if (std::dynamic_pointer_cast<Trigger>(tile)) {
                ++traps;
            }
            break;
        }
    }
    // Always returns true, so that a caller can print and report the error in one statement. A
    // count equal to its limit is still allowed.
    const auto tooMany = [](const char* what, int count, int limit) {
        printError(std::string("$1Error:$0 Map contains too many ") + what + " (" +
                   std::to_string(count) + " > " + std::to_string(limit) + ").");
        return true;
    };
    if (!entrance) {
        printError("$1Error:$0 Map does not contain an entrance to upper level (stairs up).");
        return true;
    }
    if (creatures > MAX_CREATURES) {
        return tooMany("random creatures", creatures, MAX_CREATURES);
    }
    if (storages > MAX_STORAGES) {
        return tooMany("random storages", storages, MAX_STORAGES);
    }
    if (spawners > MAX_SPAWNERS) {
        return tooMany("spawn pits", spawners, MAX_SPAWNERS);
    }
    if (trainers > MAX_TRAINERS) {
        return tooMany("random trainers", trainers, MAX_TRAINERS);
    }
    if (traps > MAX_TRAPS_TRIGS) {
        return tooMany("traps/triggers", traps, MAX_TRAPS_TRIGS);
    }
    const int w = area->getTotalWidth(), h = area->getTotalHeight();
    // Indexed by x first and then y, unlike the row by row selection, and filled with walls until
    // a cell proves passable.
    MapUtils::Grid grid(std::size_t(w), std::vector<std::int32_t>(std::size_t(h), MapUtils::WALL));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (area->isPassable(x, y)) {
                grid[std::size_t(x)][std::size_t(y)] = MapUtils::FLOOR;
            }
        }
    }
    const int ux = entrance->x, uy = entrance->y;
    // The fill overwrites the floor it can reach from the stairs with 1, so any FLOOR left
    // afterwards is cut off. If the stairs are not on a passable cell nothing is filled, and the
    // first floor cell is reported.
    if (area->contains(ux, uy) && grid[std::size_t(ux)][std::size_t(uy)] == MapUtils::FLOOR) {
        MapUtils::floodFill(&grid, ux, uy, 1);
    }
    for (const auto& column : grid) {
        if (std::find(column.begin(), column.end(), MapUtils::FLOOR) != column.end()) {
            printError("$1Error:$0 Map contains isolated rooms that cannot be reached.");
            return true;
        }
    }
    return false;
}

// Checks the name, then the level, and returns false with a line in the log if either will not do.
// It does not look for map errors itself; that is the separate job of checkMapErrors.
bool EditorAnimation::saveArea(const std::optional<std::string>& path) {
    Lock lock(Sequencer::sceneLock());
    if (!path || !isMapPath(*path)) {
        Debugger::println("EditorAnimation.saveArea: refused the map name \"" +
                              path.value_or("null") + "\"; maps are saved as maps/<name>" +
                              MAP_ENDING,
                          Debugger::ERROR);
        return false;
    }
    if (!area) {
        Debugger::println("EditorAnimation.saveArea: no map to save", Debugger::ERROR);
        return false;
    }
    // These sizes count rooms, whereas getTotalWidth and getTotalHeight count cells.
    if (area->getWidth() != 1 || area->getHeight() != 1) {
        Debugger::println("EditorAnimation.saveArea: only a map of one room can be saved",
                          Debugger::ERROR);
        return false;
    }
    return area->saveCustomArea(*path, isRandomLevel());
}

// ---- Drawing

bool EditorAnimation::frameStillGood() const {
    // The cached picture holds both the level and the overlay, so a change to either, a scrolled
    // view or a new size makes it stale.
    return editorFrameValid && !overlayChanged && !repaint && frameValid &&
           frameX == getDisplayX() && frameY == getDisplayY() && editorFrameX == frameX &&
           editorFrameY == frameY && editorFrame && editorFrame->getWidth() == getWidth() &&
           editorFrame->getHeight() == getHeight();
}

void EditorAnimation::update(Graphics& g) {
    Lock lock(Sequencer::sceneLock());
    if (!area) {
        AreaAnimation::update(g);
        return;
    }
    if (!frameStillGood()) {
        if (!ImageManager::ensureSize(editorFrame, getWidth(), getHeight())) {
            // Without a picture of the right size everything is drawn straight to the screen, and
            // the flag makes the next update try again.
            editorFrameValid = false;
            AreaAnimation::update(g);
            drawOverlay(g);
            return;
        }
        Graphics frame(editorFrame);
        // Wipes the old picture, so that nothing of it shows where the new one leaves gaps.
        frame.clearRect(0, 0, getWidth(), getHeight());
        AreaAnimation::update(frame);
        drawOverlay(frame);
        frame.release();
        overlayChanged = false;
        // The offsets that the grid was drawn with; frameStillGood compares them with the position
        // of the base class's own frame.
        editorFrameX = dx;
        editorFrameY = dy;
        editorFrameValid = true;
    }
    g.drawImage(*editorFrame, 0, 0);
}

void EditorAnimation::drawOverlay(Graphics& g) {
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    const int w = getTotalWidth(), h = getTotalHeight();
    g.setColor(ColorDefines::GRID_COLOR);
    // One line more than there are cells, to close the grid at the far edge.
    for (int i = 0; i <= h; ++i) {
        g.fillRect(dx, dy + i * th, w * tw, 1);
    }
    for (int i = 0; i <= w; ++i) {
        g.fillRect(dx + i * tw, dy, 1, h * th);
    }
    if (selected) {
        // Only the cells that reach into the view are worth a fill.
        const int x0 = std::max(0, (-dx) / tw - 1), y0 = std::max(0, (-dy) / th - 1);
        // One spare cell is kept on both sides. With tiles 32 wide, dx = -100 and a view 320 wide,
        // columns 100 / 32 - 1 = 2 to 420 / 32 + 1 = 14 are tested.
        const int x1 = std::min(w - 1, (getWidth() - dx) / tw + 1);
        const int y1 = std::min(h - 1, (getHeight() - dy) / th + 1);
        g.setColor(ColorDefines::SELECTION_COLOR);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (isSelected(x, y)) {
                    // One pixel larger than the tile, so the grid lines to the right and below are
                    // covered too.
                    g.fillRect(dx + x * tw, dy + y * th, tw + 1, th + 1);
                }
            }
        }
    }
    if (selectBounds) {
        const CellRect& b = *selectBounds;
        // A rectangle dragged left or up has negative extents, so its corner is the smaller of the
        // two ends. The + 1 below counts both end cells, as select does: x = 5 with width = -3 is
        // drawn from column 2, four tiles wide.
        const int left = std::min(b.x, b.x + b.width), top = std::min(b.y, b.y + b.height);
        g.setColor(selectionColor);
        g.fillRect(dx + left * tw, dy + top * th, (std::abs(b.width) + 1) * tw,
                   (std::abs(b.height) + 1) * th);
    }
}

} // namespace quarn
