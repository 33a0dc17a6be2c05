/*
 * Keeps the cell the hero is aiming at and places a marker over it. The cell is stored as an
 * offset from the hero, so the absolute coordinates follow when the hero moves. setData stores the
 * limits of the action, looks for a starting offset if none is given, and goes through
 * setLocation, which checks the radius, positions the image and picks its frame.
 */
#include "animations/TargetingCursor.h"

#include "animations/AreaAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Scroll.h"
#include "gfx/animations/ImageAnimation.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"

#include <cstdlib>

namespace quarn {

TargetingCursor::TargetingCursor(AreaAnimation* owner)
    : view(owner),
      image(std::make_shared<ImageAnimation>(*ImageDefines::getImagePath(std::string(IMAGE)), 0, 0,
                                             3, 1, "TargetingCursor")) {
    image->setVisible(false);
}

void TargetingCursor::setData(int kind, int x, int y, int range, int talentBit, int spellBit,
                              const std::shared_ptr<Item>& used) {
    // The kind, range, spell and item are stored first because chooseStart and setLocation read
    // them.
    type = kind;
    radius = range;
    talent = talentBit;
    spell = spellBit;
    item = used;
    // An offset of (0, 0) asks for a search. If that finds nothing suitable, it stays (0, 0), the
    // hero's own cell.
    if (x == 0 && y == 0) {
        chooseStart(x, y);
    }
    setLocation(x, y);
    image->setVisible(true);
}

void TargetingCursor::chooseStart(int& x, int& y) const {
    const auto& hero = Singletons::player;
    const auto area = view ? view->getArea() : nullptr;
    if (!hero || !area) {
        return;
    }
    // A remembered creature is found where it stands now.
    if (lastTarget && lastTarget->canBeTargeted(area, hero, radius, spell)) {
        x = lastTarget->getX() - hero->getX();
        y = lastTarget->getY() - hero->getY();
        return;
    }
    // The search reaches one cell further than the cursor may go, so a creature just outside
    // can win a tie and is then refused below; no line of sight is asked.
    const auto nearest = area->getNearestPlayerTarget(radius + 1);
    if (!nearest) {
        return;
    }
    const int ox = nearest->getX() - hero->getX();
    const int oy = nearest->getY() - hero->getY();
    if (std::abs(ox) > radius || std::abs(oy) > radius) {
        return;
    }
    // Only casting and scrolls ask whether the effect is hostile to the creature; the other kinds
    // accept the nearest target as it is.
    if (type == CAST_CURSOR && !Spells::isHostileAgainst(spell, nearest.get())) {
        return;
    }
    if (type == SCROLL_CURSOR) {
        // The cast gives null for a missing item as well as for one that is no scroll, and both
        // leave the cursor on the hero.
        const auto* scroll = dynamic_cast<const Scroll*>(item.get());
        if (!scroll || !Scrolls::isHostileAgainst(scroll->getEffect(), nearest.get())) {
            return;
        }
    }
    x = ox;
    y = oy;
}

void TargetingCursor::setLocation(int x, int y) {
    // The axes are tested apart, so the cursor slides along the edge: with radius 3, a step of (1,
    // 1) from (3, 0) ends at (3, 1).
    if (std::abs(x) <= radius) {
        locationX = x;
    }
    if (std::abs(y) <= radius) {
        locationY = y;
    }
    if (view) {
        // The hero's cell is taken to be at the middle of the view. In a view 800 wide, offset 0
        // puts the marker's left edge at 400 - 24 = 376.
        image->setLocation(
            view->getWidth() / 2 - FRAME_SIZE / 2 + locationX * ImageDefines::TILE_WIDTH,
            view->getHeight() / 2 - FRAME_SIZE / 2 + locationY * ImageDefines::TILE_HEIGHT);
    }
    // The frame is chosen only here, so a creature that enters or leaves the cell later shows
    // after the next call.
    image->setImageIndex(frameFor(locationX, locationY));
}

int TargetingCursor::frameFor(int x, int y) const {
    const auto& hero = Singletons::player;
    const auto area = view ? view->getArea() : nullptr;
    if (!hero || !area) {
        return NEUTRAL_FRAME;
    }
    const auto c = area->getCreature(hero->getX() + x, hero->getY() + y);
    // An invisible creature gets the same frame as an empty cell, so the marker does not reveal
    // it.
    if (!c || c->isInvisible()) {
        return NEUTRAL_FRAME;
    }
    const std::shared_ptr<Creature> self = hero;
    if (c == self || c->isFriend(self)) {
        return FRIEND_FRAME;
    }
    if (c->isEnemy(self)) {
        return ENEMY_FRAME;
    }
    return NEUTRAL_FRAME;
}

int TargetingCursor::getFrame() const {
    return image->getImageIndex();
}

void TargetingCursor::clearData() {
    type = NO_CURSOR;
    locationX = 0;
    locationY = 0;
    radius = 0;
    talent = 0;
    spell = 0;
    item.reset();
    image->setVisible(false);
}

// Changes only the image; unlike clearData, it keeps the kind, offset and item.
void TargetingCursor::setVisible(bool shown) {
    image->setVisible(shown);
}

bool TargetingCursor::isVisible() const {
    return image->isVisible();
}

int TargetingCursor::getAbsoluteX() const {
    return Singletons::player ? Singletons::player->getX() + locationX : -1;
}

int TargetingCursor::getAbsoluteY() const {
    return Singletons::player ? Singletons::player->getY() + locationY : -1;
}

} // namespace quarn
