#pragma once

#include "dungeons/Tile.h"

namespace quarn {

// One part of a magical symbol painted on the floor. The eight parts form a ring around a centre
// cell; the level removes the whole ring when one part goes.
class Decal : public Tile {
public:
    static constexpr int SYMBOL_NW = 0;
    static constexpr int SYMBOL_N = 1;
    static constexpr int SYMBOL_NE = 2;
    static constexpr int SYMBOL_W = 3;
    static constexpr int SYMBOL_E = 4;
    static constexpr int SYMBOL_SW = 5;
    static constexpr int SYMBOL_S = 6;
    static constexpr int SYMBOL_SE = 7;
    // A symbol cell of a map that has not been given its part yet.
    static constexpr int DEDODU = 15;
    static constexpr int DECALS = 8;

    explicit Decal(int part);
    explicit Decal(const std::shared_ptr<XMLNode>& node);
    Decal(const Decal& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // 296 to 303 for the eight parts, 0 for DEDODU, -1 for any other subtype.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn
