#pragma once

#include "dungeons/Tile.h"

namespace quarn {

// A pool of blood. The level keeps blood at the front of its tile list, so that it is drawn
// beneath every other tile.
class Blood : public Tile {
public:
    // The looks, in the subtype.
    static constexpr int IMAGES = 4;

    // A random look (one draw).
    Blood();
    explicit Blood(const std::shared_ptr<XMLNode>& node);
    Blood(const Blood& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // 63, 127, 191 or 255 by look; -1 for a look the sheet does not have (from a damaged save).
    int getImageIndex() const override;
    // By the hero's state: floating over, blinded or stepping in.
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn
