#pragma once

#include "dungeons/Tile.h"

namespace quarn {

// The map editor's marker for a cell that becomes a random feature (or the player's start) when
// the map is played. Only the markers of a storage and a trainer block movement.
class Extra : public Tile {
public:
    static constexpr int PLAYER_SPAWN = 0;
    static constexpr int RANDOM_SPAWN = 1;
    static constexpr int RANDOM_DOOR = 2;
    static constexpr int RANDOM_STORAGE = 3;
    static constexpr int RANDOM_TRAINER = 4;
    static constexpr int RANDOM_TRAP = 5;
    static constexpr int RANDOM_EXIT_UP = 6;
    static constexpr int RANDOM_EXIT_DN = 7;
    static constexpr int EXTRA_TYPES = 8;

    explicit Extra(int kind);
    explicit Extra(const std::shared_ptr<XMLNode>& node);
    Extra(const Extra& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // 288 to 295 for the eight markers; -1 for any other subtype.
    int getImageIndex() const override;
    // By the marker alone, whatever the IMPASSABLE bit says.
    bool isImpassable() const override;
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override { return std::nullopt; }
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn
