// The map editor's input: keys, mouse, focus, the palette's picks and its scaling.

#include "animations/EditorAnimation.h"

#include "animations/TileSelectAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Light.h"
#include "dungeons/Pillar.h"
#include "dungeons/Shroom.h"
#include "dungeons/Torch.h"
#include "gfx/MutatorEvent.h"
#include "gfx/Sequencer.h"
#include "gfx/mutators/ScaleMutator.h"
#include "interfaces/ClientInterface.h"
#include "platform/InputEvent.h"
#include "util/Random.h"

#include <array>
#include <mutex>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The neighbours a torch or pillar may face, in the order they are tried, with the direction
// it then faces.
struct Facing {
    // Offset from the wall cell to the neighbour; y grows downwards, so NORTH is dy = -1.
    int dx, dy, direction;
};
constexpr std::array<Facing, 4> FACINGS = {Facing{-1, 0, Torch::WEST}, Facing{1, 0, Torch::EAST},
                                           Facing{0, -1, Torch::NORTH}, Facing{0, 1, Torch::SOUTH}};

// A null tile gives false, because casting a null pointer yields null. placeFeature relies on this
// when it tests neighbouring cells that hold no tile.
bool isExit(const std::shared_ptr<Tile>& tile) {
    const auto marker = std::dynamic_pointer_cast<Extra>(tile);
    return marker && (marker->getSubType() == Extra::RANDOM_EXIT_UP ||
                      marker->getSubType() == Extra::RANDOM_EXIT_DN);
}

// Half a cell rounds away from the centre.
int cellOffset(int pixels, int tile) {
    // Integer division truncates towards zero, so half a cell is added on the pointer's own side
    // of the centre. With a 40 pixel cell, 19 gives 39 / 40 = 0, 20 gives 40 / 40 = 1 and -20
    // gives -40 / 40 = -1. Without the sign test, offsets left of or above the centre would round
    // differently from those right of or below it.
    return pixels > 0 ? (pixels + tile / 2) / tile : (pixels - tile / 2) / tile;
}

} // namespace

// Takes the pixel's distance from the middle of the view, undoes the scale and counts whole cells
// from the centre cell. The result may lie outside the level, so callers test it with contains()
// before touching the map.
Location EditorAnimation::cellAt(int px, int py) const {
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    // A scale of zero or less counts as 1, which keeps the divisions below defined.
    const double sx = getScaleX() > 0 ? getScaleX() : 1.0;
    const double sy = getScaleY() > 0 ? getScaleY() : 1.0;
    const int ox = int((px - getWidth() / 2) / sx);
    const int oy = int((py - getHeight() / 2) / sy);
    return Location(getCenterX() + cellOffset(ox, tw), getCenterY() + cellOffset(oy, th));
}

// ---- Painting

void EditorAnimation::handleLeftClick(int x, int y) {
    if (!area || !area->contains(x, y)) {
        return;
    }
    const int w = area->getTotalWidth(), h = area->getTotalHeight();
    switch (editMode) {
    case EDIT_FLOORS:
        // The outer ring of the room always stays rock.
        if (x >= 1 && y >= 1 && x <= w - 2 && y <= h - 2) {
            clearAllElements(x, y);
            area->setFloor(x, y, true);
            repaintAllElements();
        }
        break;
    case EDIT_OVERLAY:
        area->setOverlay(x, y, true);
        // Setting the flag changes one cell; the overlay is then created again from the level
        // before the repaint. Unlike floor painting, this mode also accepts the outer ring.
        area->createOverlay();
        repaintAll(true);
        break;
    case EDIT_TILES:
        // A cell that already holds a tile or a light is left alone, so holding the button does
        // not stack features. To replace one, the player must first clear it with the right
        // button.
        if (!area->getTileOrLight(x, y)) {
            placeTile(x, y);
        }
        break;
    default:
        break;
    }
}

// Picks the placement rule from the kind of the palette's current tile. Exits are tested first,
// while other Extra markers fall through to placeFeature. Each rule may refuse the cell silently;
// the repaint happens either way.
void EditorAnimation::placeTile(int x, int y) {
    const auto model = tileSelectAnimation->getTile();
    if (!model) {
        return;
    }
    const auto marker = std::dynamic_pointer_cast<Extra>(model);
    if (marker && isExit(model)) {
        placeExit(x, y, model, marker->getSubType());
    } else if (std::dynamic_pointer_cast<Torch>(model)) {
        placeTorch(x, y);
    } else if (std::dynamic_pointer_cast<Pillar>(model)) {
        placePillar(x, y);
    } else {
        placeFeature(x, y, model);
    }
    repaintAll(true);
}

void EditorAnimation::placeExit(int x, int y, const std::shared_ptr<Tile>& exit, int kind) {
    const int w = area->getTotalWidth(), h = area->getTotalHeight();
    // A clear 3 x 3 block of floor inside the ring.
    if (x - 1 < 1 || y - 1 < 1 || x + 1 > w - 2 || y + 1 > h - 2) {
        return;
    }
    for (int j = y - 1; j <= y + 1; ++j) {
        for (int i = x - 1; i <= x + 1; ++i) {
            if (!area->isFloor(i, j)) {
                return;
            }
        }
    }
    for (int j = y - 1; j <= y + 1; ++j) {
        for (int i = x - 1; i <= x + 1; ++i) {
            // Clearing the block also takes away an exit of the other direction if it stands in
            // one of these nine cells.
            area->removeAllTiles(i, j);
        }
    }
    // One exit of each direction: the new one replaces the old.
    std::vector<std::shared_ptr<Tile>> old;
    // Matches are collected first and removed afterwards, because removing tiles while walking
    // them by index could make the walk skip some.
    for (int i = 0; i < area->getTileCount(); ++i) {
        const auto tile = area->getTile(i);
        const auto other = std::dynamic_pointer_cast<Extra>(tile);
        if (other && other->getSubType() == kind) {
            old.push_back(tile);
        }
    }
    for (const auto& tile : old) {
        area->removeTile(tile);
    }
    // A duplicate goes on the map; the palette's own tile stays the model for later placements.
    area->addTile(exit->duplicate(), x, y);
}

// A torch takes two cells: it hangs in the wall and its light lies on the floor cell it faces. The
// first neighbour that is free floor wins: for a wall at (5, 3) with free floor to the east and
// north, the torch faces EAST and its light goes to (6, 3). With no such neighbour nothing is
// placed.
void EditorAnimation::placeTorch(int x, int y) {
    if (!area->isWall(x, y)) {
        return;
    }
    for (const Facing& f : FACINGS) {
        const int nx = x + f.dx, ny = y + f.dy;
        // contains() comes first because a wall on the edge of the level has neighbours outside
        // it, such as x = -1.
        if (area->contains(nx, ny) && area->isFloor(nx, ny) && !area->getTileOrLight(nx, ny)) {
            auto torch = std::make_shared<Torch>(f.direction);
            area->addTile(torch, x, y);
            area->addTile(torch->getLight(), nx, ny);
            return;
        }
    }
}

// Like a torch, a pillar stands in the wall and faces the first floor neighbour, but it puts
// nothing on that neighbour, which may therefore already be occupied.
void EditorAnimation::placePillar(int x, int y) {
    if (!area->isWall(x, y)) {
        return;
    }
    for (const Facing& f : FACINGS) {
        const int nx = x + f.dx, ny = y + f.dy;
        if (area->contains(nx, ny) && area->isFloor(nx, ny)) {
            area->addTile(std::make_shared<Pillar>(f.direction), x, y);
            return;
        }
    }
}

void EditorAnimation::placeFeature(int x, int y, const std::shared_ptr<Tile>& model) {
    if (!area->isFloor(x, y)) {
        return;
    }
    auto copy = model->duplicate();
    const bool decoration =
        std::dynamic_pointer_cast<Blood>(copy) || std::dynamic_pointer_cast<Shroom>(copy);
    if (decoration) {
        // The cast drops the fraction, so a draw of 0.6 becomes 2.4 and then subtype 2.
        // Decorations thus vary from one placement to the next.
        copy->setSubType(int(Random::uniform() * 4));
    }
    if (auto gate = std::dynamic_pointer_cast<Gate>(copy)) {
        // Gates are placed open, whatever state the palette's model has.
        gate->setClosed(false);
    }
    // Blood and shrooms may lie next to an exit, so they leave it standing.
    if (!decoration) {
        // A feature beside an exit would stand in its clear block: the exit goes.
        for (int j = y - 1; j <= y + 1; ++j) {
            for (int i = x - 1; i <= x + 1; ++i) {
                if ((i != x || j != y) && isExit(area->getTile(i, j))) {
                    area->removeAllTiles(i, j);
                }
            }
        }
    }
    area->addTile(copy, x, y);
}

// The reverse of handleLeftClick in each mode. Floor mode has no ring test here, since turning a
// ring cell to rock keeps the ring intact.
void EditorAnimation::handleRightClick(int x, int y) {
    if (!area || !area->contains(x, y)) {
        return;
    }
    switch (editMode) {
    case EDIT_FLOORS:
        clearAllElements(x, y);
        area->setFloor(x, y, false);
        repaintAllElements();
        break;
    case EDIT_OVERLAY:
        area->setOverlay(x, y, false);
        area->createOverlay();
        repaintAll(true);
        break;
    case EDIT_TILES:
        area->removeAllTiles(x, y);
        repaintAll(true);
        break;
    default:
        break;
    }
}

// The first call of a drag only sets the anchor. Later calls turn the distance from it into whole
// cells and move the view's centre the opposite way to the pointer, so the map follows the hand:
// 40 pixels to the left with 40 pixel cells moves the centre one cell right.
void EditorAnimation::handleMiddleClick(int px, int py) {
    if (!middleDrag) {
        middleDrag = Location(px, py);
        return;
    }
    const int stepX = (middleDrag->x - px) / ImageDefines::TILE_WIDTH;
    const int stepY = (middleDrag->y - py) / ImageDefines::TILE_HEIGHT;
    if (stepX == 0 && stepY == 0) {
        return;
    }
    setCenterLocation(getCenterX() + stepX, getCenterY() + stepY);
    // An axis that has not yet moved a whole cell keeps its anchor, so small movements add up
    // across events instead of being lost.
    if (stepX != 0) {
        middleDrag->x = px;
    }
    if (stepY != 0) {
        middleDrag->y = py;
    }
    overlayChanged = true;
}

// ---- Mouse

void EditorAnimation::handleMouseEvent(MouseEvent& event) {
    // The mutex is recursive, so the handlers below can call entry points such as select() that
    // take the same lock.
    Lock lock(Sequencer::sceneLock());
    const int px = event.getX(), py = event.getY();
    const Location cell = cellAt(px, py);
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            leftPressed = true;
            // With Shift or Control the press starts a rectangle instead of painting; Shift wins
            // when both are down, here and on release.
            if (event.isShiftDown() || event.isControlDown()) {
                selectBounds = CellRect{cell.x, cell.y, 0, 0};
                selectionColor = event.isShiftDown() ? ColorDefines::GREEN_SELECT_COLOR
                                                     : ColorDefines::RED_SELECT_COLOR;
                overlayChanged = true;
            } else {
                handleLeftClick(cell.x, cell.y);
            }
        } else if (event.getButton() == MouseEvent::BUTTON3) {
            rightPressed = true;
            handleRightClick(cell.x, cell.y);
        } else if (event.getButton() == MouseEvent::BUTTON2) {
            middlePressed = true;
            handleMiddleClick(px, py);
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            leftPressed = false;
            if (selectBounds) {
                // The rectangle is copied before the reset, which would otherwise destroy the
                // values select() needs. The keys held at release decide: Shift adds, Control
                // removes, and with neither the rectangle is dropped without effect.
                const CellRect b = *selectBounds;
                selectBounds.reset();
                overlayChanged = true;
                if (event.isShiftDown()) {
                    select(b.x, b.y, b.width, b.height, true);
                } else if (event.isControlDown()) {
                    select(b.x, b.y, b.width, b.height, false);
                }
            }
        } else if (event.getButton() == MouseEvent::BUTTON3) {
            rightPressed = false;
        } else if (event.getButton() == MouseEvent::BUTTON2) {
            middlePressed = false;
            middleDrag.reset();
        }
        break;
    case MouseEvent::MOUSE_MOVED:
        // Kept in pixels, not cells; showTileSelectAnimation centres the palette on it.
        mouseLocation = Location(px, py);
        break;
    case MouseEvent::MOUSE_DRAGGED:
        mouseLocation = Location(px, py);
        if (leftPressed) {
            // Outside the level the rectangle keeps its last extent.
            if (area && area->contains(cell.x, cell.y)) {
                if (selectBounds) {
                    // The extent is the difference between two cells: dragging from column 5 to 3
                    // gives -2, and staying on the anchor gives 0.
                    selectBounds->width = cell.x - selectBounds->x;
                    selectBounds->height = cell.y - selectBounds->y;
                    overlayChanged = true;
                } else {
                    handleLeftClick(cell.x, cell.y);
                }
            }
        } else if (rightPressed) {
            handleRightClick(cell.x, cell.y);
        } else if (middlePressed) {
            handleMiddleClick(px, py);
        }
        break;
    default:
        break;
    }
}

// Releases that happen while another window has the focus may never arrive here. Without this
// reset a later drag would still paint, erase or scroll as if the button were down.
void EditorAnimation::handleFocusEvent(FocusEvent& event) {
    Lock lock(Sequencer::sceneLock());
    if (event.getID() == FocusEvent::FOCUS_LOST) {
        altPressed = false;
        leftPressed = false;
        rightPressed = false;
        middlePressed = false;
        middleDrag.reset();
    }
}

// ---- Keys

bool EditorAnimation::isAltKey(int keyCode) const {
    if (const auto& profile = Singletons::keyConfig) {
        // With a key configuration loaded, its mapping decides, so the physical Alt key counts
        // only if it is mapped to ALT.
        return profile->getKey(keyCode) == KeyDefines::ALT;
    }
    return keyCode == KeyEvent::VK_ALT;
}

void EditorAnimation::handleKeyEvent(KeyEvent& event) {
    Lock lock(Sequencer::sceneLock());
    const int code = event.getKeyCode();
    if (event.getID() == KeyEvent::KEY_RELEASED) {
        if (isAltKey(code)) {
            hideTileSelectAnimation();
            altPressed = false;
        }
        return;
    }
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    // Key repeat is harmless, because showing a palette that is already shown returns at once.
    // There is no return here: the key goes on to the tests below.
    if (isAltKey(code)) {
        showTileSelectAnimation();
        altPressed = true;
    }
    if (event.isControlDown()) {
        if (!event.isShiftDown() && code == KeyEvent::VK_A) {
            select(0, 0, getTotalWidth(), getTotalHeight(), true);
        } else if (!event.isShiftDown() && code == KeyEvent::VK_A + ('I' - 'A')) {
            invertSelection();
        }
        return;
    }
    if (pressKey(event)) {
        event.consume();
    }
}

// Returns true when the key event is to be consumed, which includes keys that have no action here.
bool EditorAnimation::pressKey(KeyEvent& event) {
    switch (event.getKeyCode()) {
    case KeyEvent::VK_TAB:
        if (editMode == EDIT_FLOORS) {
            tileSelectAnimation->setTile(TileSelectAnimation::OVERLAY_TILE);
            editMode = EDIT_OVERLAY;
        } else {
            // Tile mode also lands here, so Tab leads from tiles to floors, then alternates
            // between overlay and floors.
            tileSelectAnimation->setTile(TileSelectAnimation::FLOOR_TILE);
            editMode = EDIT_FLOORS;
        }
        selectedTile.reset();
        break;
    case KeyEvent::VK_ENTER:
    case KeyEvent::VK_DELETE:
        if (event.getKeyCode() == KeyEvent::VK_ENTER) {
            fillSelection();
        } else {
            deleteSelection();
        }
        // In tile mode the selection survives, so it can be filled or emptied again.
        if (editMode != EDIT_TILES) {
            clearSelection();
        }
        repaintAllElements();
        break;
    case KeyEvent::VK_ESCAPE:
        // The first Escape only drops the selection; the next one asks to close the editor.
        if (selected) {
            clearSelection();
        } else if (event.getKeyLocation() != KeyEvent::KEY_LOCATION_UNKNOWN && Singletons::client) {
            // Only a key the player pressed closes the editor; one sent from elsewhere in the
            // game must not.
            Singletons::client->buttonPressed(ButtonDefines::HIDE_EDITOR_BUTTON);
        }
        break;
    case KeyEvent::VK_F4:
        // Alt+F4 is left unconsumed so that the window system's close command can still act on it;
        // F4 alone is swallowed.
        return !altPressed;
    default:
        break;
    }
    return true;
}

// ---- The palette

void EditorAnimation::scalePalette(double from, double to) {
    tileSelectScaler->stop();
    tileSelectScaler->clearKeyFrames();
    tileSelectScaler->addKeyFrame(ScaleKeyFrame(PALETTE_SCALE_TIME, from, to));
}

void EditorAnimation::showTileSelectAnimation() {
    if (tileSelectVisible) {
        return;
    }
    // This flag holds the wanted state: it turns false as soon as shrinking begins, while the
    // palette is still drawn.
    tileSelectVisible = true;
    auto& palette = *tileSelectAnimation;
    palette.setLocation(mouseLocation.x - palette.getWidth() / 2,
                        mouseLocation.y - palette.getHeight() / 2);
    const double scale = palette.getScaleX();
    // A palette caught while shrinking grows on from its present size, say from 0.4 to 1, without
    // a jump; one at full scale starts from 0.
    scalePalette(scale < 1 ? scale : 0.0, 1.0);
    palette.setVisible(true);
    tileSelectScaler->start();
}

void EditorAnimation::hideTileSelectAnimation() {
    if (!tileSelectVisible) {
        return;
    }
    tileSelectVisible = false;
    const double scale = tileSelectAnimation->getScaleX();
    scalePalette(scale < 1 ? scale : 1.0, 0.0);
    tileSelectScaler->start();
}

// Finishes what hideTileSelectAnimation began. The end of growing arrives here too, at scale 1, so
// the test for 0 keeps an opened palette visible.
void EditorAnimation::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() == MutatorEvent::MUTATOR_ENDED &&
        event.getSource() == tileSelectScaler.get() && tileSelectAnimation->getScaleX() == 0) {
        tileSelectAnimation->setVisible(false);
    }
}

void EditorAnimation::handleMouseInterfaceEvent(MouseInterfaceEvent& event) {
    Lock lock(Sequencer::sceneLock());
    if (event.getID() != MouseInterfaceEvent::TILE_SELECTED ||
        event.getSource() != tileSelectAnimation) {
        return;
    }
    // Floor and overlay picks come without a tile, so a null here is normal and
    // isOverlaySelected() tells the two apart.
    selectedTile = tileSelectAnimation->getTile();
    if (selectedTile) {
        editMode = EDIT_TILES;
    } else if (tileSelectAnimation->isOverlaySelected()) {
        editMode = EDIT_OVERLAY;
    } else {
        editMode = EDIT_FLOORS;
    }
}

} // namespace quarn
