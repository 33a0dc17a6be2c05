#pragma once

#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"

namespace quarn {

// The exit of a level: a ladder or stairs leading up to the level above (or the town) or down
// to the next. An even subtype leads up, an odd one down; subtypes 0-1 are ladders, 2-3 stairs.
// A boulder falling on a way down seals it.
class Entrance : public Tile, public Crushable {
public:
    static constexpr int LADDER_UP = 0;
    static constexpr int LADDER_DOWN = 1;
    static constexpr int STAIRS_UP = 2;
    static constexpr int STAIRS_DOWN = 3;

    explicit Entrance(int kind);
    explicit Entrance(const std::shared_ptr<XMLNode>& node);
    Entrance(const Entrance& other) = default;

    bool goingUp() const { return getSubType() % 2 == 0; }
    bool goingDown() const { return getSubType() % 2 == 1; }
    // Subtypes 4 to 15 are neither ladders nor stairs.
    bool isLadder() const { return getSubType() / 2 == 0; }
    bool isStairs() const { return getSubType() / 2 == 1; }

    std::shared_ptr<Tile> duplicate() const override;
    // 60, 61, 124, 125 for the four kinds; -1 for any other subtype.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    // A way down is sealed and removed; on a way up the boulder lands as on an empty cell.
    std::optional<std::string> onCrush(bool hit) override;
    bool breakOnCrush() override { return false; }
    bool removeOnCrush() override { return goingDown(); }
    bool triggerOnCrush() override { return false; }
};

} // namespace quarn
