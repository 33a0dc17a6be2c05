#pragma once

#include "dungeons/Lootable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

// A mushroom patch on a floor cell: walked over, harvested once for a "Blood Cap" (TRIGGERED
// once harvested), then removed by the rules. Its look (the subtype) is drawn once when it is
// made and kept in the save.
class Shroom : public Tile, public Usable, public Lootable {
public:
    static constexpr int IMAGES = 4;

    // A random look.
    Shroom();
    explicit Shroom(const std::shared_ptr<XMLNode>& node);
    Shroom(const Shroom& other) = default;

    std::shared_ptr<Tile> duplicate() const override;
    // 62, 126, 190, 254 by look; -1 for a look outside the four.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getUseDifficulty(const std::shared_ptr<Creature>& user) override;
    void setUseDifficulty(int) override {}
    // The spores: "D3" poison.
    std::shared_ptr<Damage> getUseDamage() override;
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override;
    std::optional<std::string> onUseCauseOfDeath() override;

    std::shared_ptr<Item> getLootableItem() override;
    int getLootableItemCount() override { return isTriggered() ? 0 : 1; }
    bool removeTileAfterLooting() override { return true; }
};

} // namespace quarn
