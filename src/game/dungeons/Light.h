#pragma once

#include "dungeons/Tile.h"

namespace quarn {

// The light a wall torch casts on the floor cell in front of it: an invisible tile whose light
// radius the level's lighting reads. It belongs to its torch and is saved only inside the
// torch's element.
class Light : public Tile {
public:
    Light();
    explicit Light(const std::shared_ptr<XMLNode>& node);
    Light(const Light& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // None: a level save writes no element for a light.
    std::shared_ptr<XMLTree> toXMLTree() const override { return nullptr; }
    // The plain tile element, as the torch writes it inside its own.
    std::shared_ptr<XMLTree> toSuperXMLTree() const { return toTileXMLTree(); }
    int getImageIndex() const override { return -1; }
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override { return std::nullopt; }
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn
