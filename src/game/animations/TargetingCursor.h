#pragma once

#include "logic/Target.h"

#include <memory>
#include <optional>

namespace quarn {

class AreaAnimation;
class ImageAnimation;
class Item;

// The marker the hero aims with: shots, throws, spells, scrolls, amulets, wands, looks and
// orders to friends all pick their cell through it. It stands at an offset from the hero's cell
// and never leaves the square of its radius around the hero. It opens on the last confirmed
// target when that can still be aimed at, else on the nearest hostile creature, else on the hero.
//
// The dungeon view owns the one cursor and hangs its image under itself; the cursor keeps a
// plain pointer back to the view, which outlives it. Threads: used only under the scene lock.
class TargetingCursor {
public:
    // The cursor kinds; 0 is none.
    static constexpr int NO_CURSOR = 0;
    static constexpr int ATTACK_CURSOR = 1;
    static constexpr int CHARGE_CURSOR = 2;
    static constexpr int SHOOT_CURSOR = 3;
    static constexpr int THROW_CURSOR = 4;
    static constexpr int CAST_CURSOR = 5;
    static constexpr int LOOK_CURSOR = 6;
    static constexpr int SCROLL_CURSOR = 7;
    static constexpr int AMULET_CURSOR = 8;
    static constexpr int WAND_CURSOR = 9;
    static constexpr int FOCUS_CURSOR = 10;

    // The marker's frames, side by side in the sheet.
    static constexpr int NEUTRAL_FRAME = 0;
    static constexpr int FRIEND_FRAME = 1;
    static constexpr int ENEMY_FRAME = 2;
    // A frame is this wide and high at both tile sizes.
    static constexpr int FRAME_SIZE = 48;
    static constexpr const char* IMAGE = "interface/targetingCursor.png";

    // A hidden cursor over the view; the marker is read from the current tile set's folder.
    explicit TargetingCursor(AreaAnimation* view);

    // The marker node, which the view adds as its child.
    const std::shared_ptr<ImageAnimation>& getImage() const { return image; }

    // Stores the kind and its values, picks where it opens (an offset other than (0, 0) is used
    // as given) and shows the cursor.
    void setData(int type, int x, int y, int radius, int talent, int spell,
                 const std::shared_ptr<Item>& item);
    // Moves to the offset, each axis only when it stays within the radius; places the marker
    // and picks its frame from the creature on the cell.
    void setLocation(int x, int y);
    void move(int dx, int dy) { setLocation(locationX + dx, locationY + dy); }
    // Back to no kind, the hero's cell and hidden; the last target stays.
    void clearData();
    void setVisible(bool shown);
    bool isVisible() const;

    // The chosen cell on the map; -1 without a hero.
    int getAbsoluteX() const;
    int getAbsoluteY() const;
    int getLocationX() const { return locationX; }
    int getLocationY() const { return locationY; }
    int getRadius() const { return radius; }
    int getType() const { return type; }
    int getTalent() const { return talent; }
    int getSpell() const { return spell; }
    const std::shared_ptr<Item>& getItem() const { return item; }
    // The frame the marker shows.
    int getFrame() const;

    // What the last confirmed action aimed at: the creature on the chosen cell, else the cell.
    const std::optional<Target>& getLastTarget() const { return lastTarget; }
    void setLastTarget(const std::optional<Target>& target) { lastTarget = target; }
    void clearLastTarget() { lastTarget.reset(); }

private:
    // Where a cursor opened with (0, 0) starts, as an offset from the hero.
    void chooseStart(int& x, int& y) const;
    int frameFor(int x, int y) const;

    AreaAnimation* view;
    std::shared_ptr<ImageAnimation> image;
    int locationX = 0;
    int locationY = 0;
    int radius = 0;
    int type = NO_CURSOR;
    int talent = 0;
    int spell = 0;
    std::shared_ptr<Item> item;
    std::optional<Target> lastTarget;
};

} // namespace quarn
