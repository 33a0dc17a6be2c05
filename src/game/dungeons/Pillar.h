#pragma once

#include "dungeons/Tile.h"

namespace quarn {

// A column standing in a wall, facing the floor cell beside it. It blocks movement.
class Pillar : public Tile {
public:
    // The side of the floor it faces, in its subtype.
    static constexpr int NORTH = 0;
    static constexpr int SOUTH = 1;
    static constexpr int EAST = 2;
    static constexpr int WEST = 3;

    explicit Pillar(int facing);
    explicit Pillar(const std::shared_ptr<XMLNode>& node);
    Pillar(const Pillar& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // 281, 283, 285, 287 by facing; -1 for a facing of 4 or more.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn
