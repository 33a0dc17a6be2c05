#pragma once

#include "dungeons/Breakable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

// A signpost: its text is the tile's description (none for a blank sign). Reading it is a use
// that always succeeds while it stands; kicking it down opens the cell.
class Sign : public Tile, public Usable, public Breakable {
public:
    static constexpr int IMAGE = 240;
    static constexpr int BROKEN_IMAGE = 241;
    // Kicking an intact sign.
    static constexpr int BREAK_DIFFICULTY = 6;

    Sign();
    explicit Sign(const std::shared_ptr<XMLNode>& node);
    Sign(const Sign& other) = default;

    // Breaking opens the cell and mending closes it, whoever kicked the sign down.
    void setBroken(bool on) override;

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override { return isBroken() ? BROKEN_IMAGE : IMAGE; }
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getUseDifficulty(const std::shared_ptr<Creature>&) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getBreakDifficulty() override;
    void setBreakDifficulty(int) override {}
    // "D3" physical, for the kicker's skull.
    std::shared_ptr<Damage> getBreakDamage() override;
    std::optional<std::string> onBreakSuccess() override;
    std::optional<std::string> onBreakFailure() override;
    std::optional<std::string> onBreakCriticalFailure() override;
    std::optional<std::string> onBreakCauseOfDeath() override;
};

} // namespace quarn
