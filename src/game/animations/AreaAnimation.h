#pragma once

#include "gfx/Animation.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Area;
class Image;
class Item;

// The scene node that draws one level as a grid of cells around a centre cell: walls and floor
// from the tile sheets, floor decorations, map features, items, dead and living creatures, the
// fog of war over the unexplored cells and the light of the explored ones. The game view and the
// map editor extend it; the editor draws editable: the whole level, without fog, light or hiding.
//
// Drawing has two stages. The map buffer, as large as the level, holds the drawn cells and is
// redrawn only inside the pending repaint rectangle; the fog buffer, as large as the node, holds
// the darkening and the light frames and is rebuilt in every frame with a repaint pending. A
// frame in which nothing changed costs two image copies.
//
// Repaint requests merge: a request grows the pending rectangle, and a frame takes the rectangle
// it draws, so that a request made while the frame runs is drawn by the next one.
//
// Threads: the frame runs on the render thread; the requests come from it and from the input
// handlers. Every caller holds Sequencer::sceneLock(); the node takes no lock of its own.
class AreaAnimation : public Animation {
public:
    // A rectangle of cells: column, row, columns and rows.
    struct CellRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const CellRect&) const = default;
    };

    static constexpr const char* FOGSET = "interface/defaultFogset.png";
    static constexpr const char* TILESET = "interface/defaultTileset.png";
    static constexpr const char* OVERSET = "interface/dungeonTileset.png";
    static constexpr const char* FLOORSET = "interface/dungeonFloorset.png";
    static constexpr const char* LIGHTSET = "interface/defaultLightset.png";
    static constexpr double MIN_ZOOM = 1.0;
    static constexpr double MAX_ZOOM = 1.5;
    static constexpr double ZOOM_STEP = 0.125;

    // A node of that size, pivot at its centre so that zooming keeps the centre in place.
    AreaAnimation(int width, int height, std::string name);

    // The windows that belong to the view, which the owning screen adds beside it.
    virtual std::vector<std::shared_ptr<Animation>> getChildAnimations() = 0;
    // Entering and leaving the view.
    virtual void initAnimation() = 0;
    virtual void exitAnimation() = 0;

    void update(Graphics& g) override;
    // The level is drawn again when cells wait to be repainted, or when the composed picture no
    // longer fits the view (it moved, or the hero's sight changed). The level's changes reach
    // the view as repaint requests.
    bool changesByItself() const override;

    virtual std::shared_ptr<Area> getArea() const { return area; }
    virtual int getCenterX() const { return cx; }
    virtual int getCenterY() const { return cy; }
    // Where the level's cell (0, 0) goes inside the node so that the centre cell is in the
    // middle of it.
    virtual int getDisplayX() const;
    virtual int getDisplayY() const;
    // The level's size in cells; 0 without a level.
    virtual int getTotalWidth() const;
    virtual int getTotalHeight() const;
    virtual bool isEditable() const { return editable; }
    // Shows the level (none allowed) with its own sheets and light, and repaints all of it.
    virtual void setArea(const std::shared_ptr<Area>& level);
    // Kept inside the level; nothing without one. Requests no repaint.
    virtual void setCenterLocation(int x, int y);
    // Adds the cells to the pending repaint; none adds nothing.
    virtual void setRepaint(const std::optional<CellRect>& cells);
    // The whole level, or the visible cells with a margin of two.
    virtual void repaintAll(bool all);
    virtual void setEditable(bool flag);
    // Both scale factors by an eighth, between 1.0 and 1.5.
    virtual void zoomIn();
    virtual void zoomOut();

    // The cells waiting to be drawn, if any.
    const std::optional<CellRect>& getRepaint() const { return repaint; }
    // The level's sheet names as a level gives them, checked: a name that could reach outside
    // the image folder (absolute, "..", a backslash, an empty part) or that names no ".png" is
    // refused with one error line and the default is used. None gives the default silently.
    static std::string checkedSheetName(const std::optional<std::string>& name,
                                        const char* fallback);

protected:
    // Draws the cells of the repaint rectangle into the map buffer's context.
    virtual void render(Graphics& g, const CellRect& cells);
    // The tile sheet the level names (or the default), read now if the view has not drawn yet.
    std::shared_ptr<Image> getLevelTileset();
    // The entry at that index of the list at the pixel.
    virtual void drawItem(const std::vector<std::shared_ptr<Item>>& items, int index, int px,
                          int py, Graphics& g);

    std::shared_ptr<Area> area;
    int cx = 0;
    int cy = 0;
    int dx = 0;
    int dy = 0;
    std::shared_ptr<Image> mapBuffer;
    std::shared_ptr<Image> fogBuffer;
    // The level and the fog as last composed for a frame, with what they were composed for.
    std::shared_ptr<Image> frameBuffer;
    int frameX = 0;
    int frameY = 0;
    bool frameSees = false;
    bool frameValid = false;
    std::shared_ptr<Image> fogset;
    std::shared_ptr<Image> tileset;
    std::shared_ptr<Image> overset;
    std::shared_ptr<Image> floorset;
    std::shared_ptr<Image> lightset;
    std::optional<CellRect> repaint;

private:
    // The sheets are read when first drawn, so that a view that never draws reads none.
    struct SheetNames {
        std::string tileset = TILESET;
        std::string overset = OVERSET;
        std::string floorset = FLOORSET;
    };
    void loadSheets();
    static std::shared_ptr<Image> loadSheet(const std::string& name, const char* fallback);
    // Which frames of a sheet cover their whole cell with opaque pixels, for one sheet and one
    // cell size: such a frame at the bottom of a cell is copied, with no clear under it.
    struct OpaqueFrames {
        std::shared_ptr<Image> sheet;
        int width = 0;
        int height = 0;
        std::vector<bool> frames;
    };
    bool isOpaqueFrame(const std::shared_ptr<Image>& sheet, int frame);
    // The sheet and frame a cell's ground starts with, none if the cell draws no ground.
    const std::shared_ptr<Image>* baseFrame(int x, int y, int& frame) const;
    // Clears the cells of the map buffer whose ground does not start with an opaque frame.
    void clearUnderGround(Graphics& map, const CellRect& cells);
    void renderGround(Graphics& g, int x, int y);
    void renderBoss(Graphics& g, const CellRect& cells);
    void renderObjects(Graphics& g, int x, int y);
    void rebuildFog();
    void drawFrame(Graphics& g, const std::shared_ptr<Image>& sheet, int frame, int px, int py);

    std::array<OpaqueFrames, 3> opaqueFrames;
    bool editable = false;
    bool fixedSheetsLoaded = false;
    std::optional<SheetNames> wantedSheets = SheetNames{};
};

} // namespace quarn
