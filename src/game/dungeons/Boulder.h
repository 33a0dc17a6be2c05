#pragma once

#include "dungeons/Moveable.h"
#include "dungeons/Tile.h"

namespace quarn {

class Area;

// A large rock blocking a floor cell; walking into it pushes it one cell on. The kind also owns
// the rule of a boulder falling from the ceiling, which every source of falling rock uses.
class Boulder : public Tile, public Moveable {
public:
    static constexpr int IMAGE = 123;
    static constexpr int PUSH_DIFFICULTY = 10;

    Boulder();
    explicit Boulder(const std::shared_ptr<XMLNode>& node);
    Boulder(const Boulder& other) = default;

    // A boulder falls on (x, y) of the level: a huge creature catches it, an ethereal one lets
    // it pass, a nimble one that nothing pins steps aside, any other is flattened; a crushable
    // tile there reacts; a new boulder is left on the cell in most cases, and the corpses and
    // items there are crushed away. Nothing at all for no level.
    static void dropBoulder(const std::shared_ptr<Area>& level, int x, int y);

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override { return IMAGE; }
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getPushDifficulty() override { return PUSH_DIFFICULTY; }
    void setPushDifficulty(int) override {}
    std::shared_ptr<Damage> getPushDamage() override { return nullptr; }
    std::optional<std::string> onPushSuccess() override;
    std::optional<std::string> onPushFailure() override;
    std::optional<std::string> onPushCriticalFailure() override;
    std::optional<std::string> onPushCauseOfDeath() override { return std::nullopt; }

private:
    // Resolves the creature on the cell; true when there was one.
    static bool fallOnCreature(const std::shared_ptr<Area>& level, int x, int y, bool seen);
    // Lets a crushable tile on the cell react; true when it did (and placed what lies there).
    static bool crushTile(const std::shared_ptr<Area>& level, int x, int y, bool hit, bool seen);
    // A new boulder on the cell, bursting in.
    static void landOn(const std::shared_ptr<Area>& level, int x, int y);
    // Whether a snare on the cell holds the creature.
    static bool isPinned(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Creature>& c);
};

} // namespace quarn
