/*
 * Implements the pushable boulder tile and the shared rule for one falling from the ceiling. A
 * fall deals with the creature on the cell first, then the tile, then the landing, and last clears
 * corpses and items. Two flags link the stages: whether a creature stood there, which shapes the
 * tile's reaction, and whether the hero sees the cell, which decides if lines are printed here.
 */
#include "dungeons/Boulder.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Crushable.h"
#include "dungeons/FallingObject.h"
#include "dungeons/Snareable.h"
#include "logic/Dice.h"

namespace quarn {

namespace {

// The entries are positional: a line addressed to the hero is followed by the pieces for another
// creature, for passing through, stepping aside and flattening in turn. The flattening text needs
// just two pieces, hence the null third.
const FallingObject::Lines BOULDER_LINES = {
    "A boulder falls down from the ceiling but it just passes through you.",
    {"A boulder falls down from the ceiling on ", " but it just passes through ", "."},
    "A boulder falls down on you but you step aside before being flattened.",
    {"A boulder falls down on ", " but ", " steps aside before being flattened."},
    "A boulder falls down from the ceiling and flattens you.",
    {"A boulder falls down from the ceiling and flattens ", ".", nullptr},
    " died of an acute lack of intact bones caused by a falling boulder.",
};

void burst(int x, int y, int imageIndex) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showTileExplosion(x, y, imageIndex);
    }
}

} // namespace

Boulder::Boulder() : Tile("boulder") {
    setName("boulder");
    setImpassable(true);
}

Boulder::Boulder(const std::shared_ptr<XMLNode>& node) : Tile("boulder") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Boulder::duplicate() const {
    return std::make_shared<Boulder>(*this);
}

std::optional<std::string> Boulder::onLook() {
    return "You see a boulder.";
}

std::optional<std::string> Boulder::onPushSuccess() {
    SoundDefines::playMoveBoulderSound();
    return "You push the boulder.";
}

std::optional<std::string> Boulder::onPushFailure() {
    return "You fail to push the boulder.";
}

std::optional<std::string> Boulder::onPushCriticalFailure() {
    return "You fail to push the boulder.";
}

void Boulder::dropBoulder(const std::shared_ptr<Area>& level, int x, int y) {
    if (!level) {
        return;
    }
    SoundDefines::playDropBoulderSound();
    // Judged once, before the fall changes anything, so every stage works with the same answer.
    const bool seen = FallingObject::heroSees(*level, x, y);
    const bool hit = fallOnCreature(level, x, y, seen);
    // The plain line is printed only if neither a creature nor the tile has accounted for the
    // fall. When crushTile answers true it has already settled whether a boulder stays, so landing
    // again would add a second one.
    if (!crushTile(level, x, y, hit, seen)) {
        if (!hit && seen) {
            FallingObject::print("A boulder falls down from the ceiling.");
        }
        landOn(level, x, y);
    }
    // Runs last so that a creature killed by this very fall is cleared too, even when the boulder
    // itself shattered.
    level->removeAllDeadCreatures(x, y);
    level->removeAllItems(x, y);
}

// True means that a creature stood on the cell, not that it was hurt: one that catches the boulder
// or lets it pass counts as well.
bool Boulder::fallOnCreature(const std::shared_ptr<Area>& level, int x, int y, bool seen) {
    const auto c = level->getCreature(x, y);
    if (!c) {
        return false;
    }
    if (c->isHuge()) {
        if (seen) {
            FallingObject::print("A boulder falls down from the ceiling but " +
                                 c->getPrefixedName(false).value_or("") +
                                 " catches it before it can do any damage.");
        }
        return true;
    }
    // An ethereal creature is never treated as pinned, whatever snare shares its cell.
    const bool pinned = !c->isEthereal() && isPinned(level->getTile(x, y), c);
    FallingObject::fallOn(level, c, x, y, pinned, BOULDER_LINES);
    return true;
}

// An empty cell or a tile that is no snare pins nobody. Neither does a snare whose difficulty is
// automatic, nor one that cannot reach a floating creature.
bool Boulder::isPinned(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Creature>& c) {
    auto* snare = dynamic_cast<Snareable*>(tile.get());
    if (!snare || c->isImmuneToSnare()) {
        return false;
    }
    if (c->isLevitated() && !snare->canSnareFloaters()) {
        return false;
    }
    return snare->getSnareDifficulty(c) != Dice::AUTOMATIC;
}

bool Boulder::crushTile(const std::shared_ptr<Area>& level, int x, int y, bool hit, bool seen) {
    // This shared pointer keeps the tile alive after removeTile, which matters because crushable
    // points into the same object and is still asked about breaking afterwards.
    const auto tile = level->getTile(x, y);
    auto* crushable = dynamic_cast<Crushable*>(tile.get());
    if (!crushable) {
        return false;
    }
    const auto line = crushable->onCrush(hit);
    if (!line) {
        return false;
    }
    if (seen) {
        FallingObject::print(*line);
    }
    if (crushable->removeOnCrush()) {
        // The boulder stays only on what it breaks through; else it shatters with the tile.
        burst(x, y, tile->getImageIndex());
        level->removeTile(tile);
        if (crushable->breakOnCrush()) {
            level->addTile(std::make_shared<Boulder>(), x, y);
        } else {
            burst(x, y, IMAGE);
        }
        return true;
    }
    if (crushable->breakOnCrush()) {
        tile->setBroken(true);
    }
    if (crushable->triggerOnCrush()) {
        tile->setTriggered(true);
    }
    landOn(level, x, y);
    return true;
}

void Boulder::landOn(const std::shared_ptr<Area>& level, int x, int y) {
    burst(x, y, IMAGE);
    level->addTile(std::make_shared<Boulder>(), x, y);
}

} // namespace quarn
