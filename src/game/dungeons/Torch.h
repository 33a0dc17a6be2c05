#pragma once

#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

class Light;

// A wall torch: it stands on a wall cell facing a floor cell (its subtype, 0 north, 1 south,
// 2 east, 3 west) and owns the light that lies on that floor cell. The hero lights and douses
// it by using it; the first lighting (TRIGGERED) earns experience. The level holds the light
// in its tile list right after the torch, so the light counts exactly while it is listed.
class Torch : public Tile, public Usable {
public:
    static constexpr int NORTH = 0;
    static constexpr int SOUTH = 1;
    static constexpr int EAST = 2;
    static constexpr int WEST = 3;
    // The radius a lit torch gives.
    static constexpr int LIT_RADIUS = 2;

    explicit Torch(int direction);
    // The light is read from the first child element, or is a new unlit one in front of the
    // torch without it.
    explicit Torch(const std::shared_ptr<XMLNode>& node);
    // The tile's state and a copy of the light.
    Torch(const Torch& other);

    // Only 0 to 3; the light moves with it.
    void setDirection(int direction);
    int getDirection() const { return getSubType(); }
    const std::shared_ptr<Light>& getLight() const { return light; }
    bool isLit() const;

    // Ignored for a negative cell; otherwise the light goes to the cell the torch faces, or
    // onto the torch's own cell when that lies outside.
    void setLocation(int column, int row) override;
    // Sets the light's radius; the torch's own radius bits stay as they are.
    void setLightRadius(int radius) override;

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    // By direction, lit or not; -1 for a direction of 4 or more.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getUseDifficulty(const std::shared_ptr<Creature>&) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    // Douses a lit torch, lights an unlit one.
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

private:
    std::shared_ptr<Light> light;
};

} // namespace quarn
