#pragma once

#include "animations/AreaAnimation.h"
#include "animations/events/MouseInterfaceListener.h"
#include "dungeons/Location.h"
#include "gfx/MutatorListener.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Image;
class ScaleMutator;
class Tile;
class TileSelectAnimation;

// The map editor: a view of one user-made level on which the player paints floor and rock, the
// overlay layer and map features picked from the tile palette, selects cells, checks the map
// against the design limits and saves it as a map file. It draws the level as the game view
// does, in editor mode, with a cell grid, the selection and the rectangle being dragged over it.
//
// The selection holds one flag per cell of the edited level and is resized with it, so that a
// level larger than one room (a dropped map) can be viewed and checked; saving refuses it.
//
// Threads: input arrives on the main thread and the frame is drawn on the render thread; every
// entry point takes Sequencer::sceneLock(), so an edit never races the drawing.
class EditorAnimation : public AreaAnimation,
                        public MutatorListener,
                        public MouseInterfaceListener {
public:
    static constexpr int EDIT_FLOORS = 0;
    static constexpr int EDIT_OVERLAY = 1;
    static constexpr int EDIT_TILES = 2;

    static constexpr int MAX_CREATURES = 30;
    static constexpr int MAX_STORAGES = 20;
    static constexpr int MAX_SPAWNERS = 10;
    static constexpr int MAX_TRAINERS = 10;
    static constexpr int MAX_TRAPS_TRIGS = 10;

    // The autosave, and where an autosave that cannot be read is kept.
    static constexpr const char* AUTOSAVE = "editor.qhm";
    static constexpr const char* AUTOSAVE_BACKUP = "editor.qhm.bak";
    static constexpr const char* MAP_FOLDER = "maps/";
    static constexpr const char* MAP_ENDING = ".qhm";
    static constexpr std::int64_t PALETTE_SCALE_TIME = 150;

    EditorAnimation(int width, int height);
    ~EditorAnimation() override;
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<EditorAnimation> create(int width = 960, int height = 600);

    // Only the palette; the game screen hangs it beside the editor, above it.
    std::vector<std::shared_ptr<Animation>> getChildAnimations() override;
    // Opens the editor on the autosave, or on a new empty room when there is none.
    void initAnimation() override { initAnimation(false); }
    void initAnimation(bool newMap);
    // Autosaves and closes.
    void exitAnimation() override;

    using Animation::setVisible;
    // On showing, the editor asks the application for the keyboard focus and repaints all.
    void setVisible(bool visible) override;
    // A null level is ignored.
    void setArea(const std::shared_ptr<Area>& level) override;

    void update(Graphics& g) override;
    // The editor's overlay follows the pointer and the selection: drawn in every frame.
    bool changesByItself() const override { return true; }
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;
    void handleMutatorEvent(MutatorEvent& event) override;
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override;

    // True from opening the map editor to closing it (the view may be shown a while longer).
    bool isEditorShown() const { return editorShown; }
    void setEditorShown(bool shown) { editorShown = shown; }

    // False when the level holds the player's start or a real door, storage, trap, trainer,
    // entrance or decal: such a map is played as drawn, never turned or mirrored.
    bool isRandomLevel() const;
    // True when the map breaks a design rule; the first broken rule goes to the combat log.
    bool checkMapErrors();
    // Writes the level as a map file: only the autosave's name or "maps/" and one plain name
    // ending ".qhm" are accepted. True when the file was written.
    bool saveArea(const std::optional<std::string>& path);

    // Selection, over the cells of the level.
    void select(int x, int y, int width, int height, bool value);
    void invertSelection();
    void fillSelection();
    void deleteSelection();
    void clearSelection();
    bool isSelected(int x, int y) const;
    bool hasSelection() const { return selected; }

    int getEditMode() const { return editMode; }
    const std::shared_ptr<Tile>& getSelectedTile() const { return selectedTile; }
    const std::shared_ptr<TileSelectAnimation>& getTileSelectAnimation() const {
        return tileSelectAnimation;
    }
    bool isTileSelectVisible() const { return tileSelectVisible; }
    // The selection rectangle being dragged: anchor cell and signed extent.
    const std::optional<CellRect>& getSelectBounds() const { return selectBounds; }
    const Location& getMouseLocation() const { return mouseLocation; }
    // The cell under a pixel of the editor.
    Location cellAt(int px, int py) const;

private:
    void handleLeftClick(int x, int y);
    void handleRightClick(int x, int y);
    void handleMiddleClick(int px, int py);
    void placeTile(int x, int y);
    void placeExit(int x, int y, const std::shared_ptr<Tile>& exit, int kind);
    void placeTorch(int x, int y);
    void placePillar(int x, int y);
    void placeFeature(int x, int y, const std::shared_ptr<Tile>& model);
    void showTileSelectAnimation();
    void hideTileSelectAnimation();
    void scalePalette(double from, double to);
    void clearAllElements(int x, int y);
    void repaintAllElements();
    // Keeps one flag per cell of the level.
    void fitSelection();
    void updateSelected();
    bool isAltKey(int keyCode) const;
    bool pressKey(KeyEvent& event);
    void writeAutosave();
    std::shared_ptr<Area> readAutosave();
    void drawOverlay(Graphics& g);
    bool frameStillGood() const;

    std::shared_ptr<Tile> selectedTile;
    Location mouseLocation;
    bool editorShown = false;
    std::shared_ptr<TileSelectAnimation> tileSelectAnimation;
    std::unique_ptr<ScaleMutator> tileSelectScaler;
    bool tileSelectVisible = false;
    int editMode = EDIT_FLOORS;
    Color selectionColor = Color(0, 0, 0, 0);
    std::optional<CellRect> selectBounds;
    std::vector<std::uint8_t> selection;
    int selectionWidth = 0;
    bool selected = false;
    bool altPressed = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool middlePressed = false;
    std::optional<Location> middleDrag;

    // The level, the grid and the selection as last drawn: a frame in which none of them
    // changed copies this picture instead of drawing hundreds of translucent cells again.
    std::shared_ptr<Image> editorFrame;
    bool overlayChanged = true;
    int editorFrameX = 0;
    int editorFrameY = 0;
    bool editorFrameValid = false;
};

} // namespace quarn
