/*
 * Runs a pit that acts on whatever level the game animation currently shows. Entry and end of turn
 * both fetch that level first and give up when there is none or the pit has no place on it. Entry
 * uses the pit up and releases a lasher, while the end of a turn rolls for a snake and leaves the
 * pit where it is.
 */
#include "dungeons/Spawner.h"

#include "animations/GameAnimation.h"
#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "logic/Actions.h"
#include "logic/Dice.h"

namespace quarn {

Spawner::Spawner() : Tile("spawner") {}

Spawner::Spawner(const std::shared_ptr<XMLNode>& node) : Tile("spawner") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Spawner::duplicate() const {
    return std::make_shared<Spawner>(*this);
}

std::optional<std::string> Spawner::onLook() {
    return "You see a dark pit.";
}

std::optional<std::string> Spawner::onCrush(bool hit) {
    return hit ? "The boulder lands on a pit and seals it shut."
               : "A boulder falls down on a pit and seals it shut.";
}

std::shared_ptr<Area> Spawner::shownLevel() {
    const auto& view = Singletons::gameAnimation;
    return view ? view->getArea() : nullptr;
}

bool Spawner::isOn(const Area& level) const {
    for (int i = 0; i < level.getTileCount(); ++i) {
        // Compared by address, so a duplicate with the same position does not count as this pit.
        if (level.getTile(i).get() == this) {
            return true;
        }
    }
    return false;
}

void Spawner::handleTileEntry() {
    const auto level = shownLevel();
    if (!level) {
        return;
    }
    const auto top = level->getTile(getX(), getY());
    if (top.get() != this) {
        return;
    }
    // The local shared pointer keeps this pit alive once the level has dropped it, so its position
    // and image can still be read below.
    level->removeTile(top);
    Singletons::gameAnimation->showTileExplosion(getX(), getY(), getImageIndex());
    releaseLasher(level);
}

void Spawner::handleEndOfTurn() {
    const auto level = shownLevel();
    if (!level || !isOn(*level)) {
        return;
    }
    const int limit = level->getBoss() ? BOSS_LIMIT : LIMIT;
    // Rolled before the cell is tested, so an occupied cell still uses up the roll. Two dice give
    // 2 in 1 of 36 throws and 4 or less in 6 of 36, so a boss makes a low roll six times as
    // likely.
    const int roll = Dice::roll("2D6");
    if (roll <= limit && !level->getCreature(getX(), getY())) {
        releaseSnake(level);
    }
}

void Spawner::releaseLasher(const std::shared_ptr<Area>& level) {
    Actions::spawnLasher(level, nullptr, getX(), getY());
}

void Spawner::releaseSnake(const std::shared_ptr<Area>& level) {
    const auto snake = Creature::createNamedCreature("Snake");
    if (!snake) {
        return;
    }
    level->addCreature(snake, getX(), getY());
    SoundDefines::playMoveSound(snake);
}

} // namespace quarn
