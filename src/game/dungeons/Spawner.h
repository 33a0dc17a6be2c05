#pragma once

#include "dungeons/Crushable.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Tile.h"

namespace quarn {

class Area;

// The dark pit: a nameless hole from which a tentacled creature bursts when anything steps on
// it, and out of which snakes crawl at the end of turns. A falling boulder seals it.
class Spawner : public Tile, public Crushable, public Spawnable {
public:
    static constexpr int IMAGE = 271;
    // The highest 2D6 roll that lets a snake out, on a level with and without a boss.
    static constexpr int BOSS_LIMIT = 4;
    static constexpr int LIMIT = 2;

    Spawner();
    explicit Spawner(const std::shared_ptr<XMLNode>& node);
    Spawner(const Spawner& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override { return IMAGE; }
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    std::optional<std::string> onCrush(bool hit) override;
    bool breakOnCrush() override { return true; }
    bool removeOnCrush() override { return true; }
    bool triggerOnCrush() override { return false; }

    std::shared_ptr<Creature> getSpawn() override { return nullptr; }
    bool spawnAlways() override { return false; }
    // Something entered the cell: the pit vanishes from the shown level and its creature
    // bursts out. A pit that is not the top tile of its cell there does nothing.
    void handleTileEntry() override;
    // One 2D6 roll per turn; a low one lets a snake out onto the free cell. A pit that is not
    // on the shown level does nothing.
    void handleEndOfTurn() override;

protected:
    // The creature bursting out of the vanished pit.
    virtual void releaseLasher(const std::shared_ptr<Area>& level);
    // A snake crawling out onto the free cell.
    virtual void releaseSnake(const std::shared_ptr<Area>& level);

private:
    static std::shared_ptr<Area> shownLevel();
    bool isOn(const Area& level) const;
};

} // namespace quarn
