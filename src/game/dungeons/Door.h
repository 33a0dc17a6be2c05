#pragma once

#include "dungeons/Breakable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

// The wooden door of the dungeon levels. The hero opens and closes it by using it; a locked
// door must first be found locked (TRIGGERABLE, set by the first failed try), then picked
// (TRIGGERED) or kicked in (BROKEN, passable from then on whatever CLOSED says). Its look is the
// subtype, its lock difficulty the kind data: failed picks lower it, a critical failure resets
// it to 10.
//
// The outcome lines and their side effects (cues, the found mark, the lock difficulty) are for
// the hero only: the rules call them only when the hero acts.
class Door : public Tile, public Usable, public Breakable {
public:
    static constexpr int DOOR_TYPES = 4;
    static constexpr int WOODEN_DOOR_0 = 0;
    static constexpr int WOODEN_DOOR_1 = 1;
    static constexpr int WOODEN_DOOR_2 = 2;
    static constexpr int WOODEN_DOOR_3 = 3;
    static constexpr int LOCK_DIFFICULTY = 10;

    // A random look; 10% open, 67.5% closed, 22.5% closed and locked.
    Door();
    // Closed and not locked, without random draws.
    explicit Door(int look);
    explicit Door(const std::shared_ptr<XMLNode>& node);
    Door(const Door& other) = default;

    int getLockDifficulty() const { return getSubData(); }

    std::shared_ptr<Tile> duplicate() const override;
    // Closed 48, open 49, broken 273, each + 2 x look; -1 for a look outside the four.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getUseDifficulty(const std::shared_ptr<Creature>& user) override;
    // Both setters store the lock difficulty (clamped to 0-15).
    void setUseDifficulty(int difficulty) override { setSubData(difficulty); }
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override;
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getBreakDifficulty() override;
    void setBreakDifficulty(int difficulty) override { setSubData(difficulty); }
    std::shared_ptr<Damage> getBreakDamage() override;
    std::optional<std::string> onBreakSuccess() override;
    std::optional<std::string> onBreakFailure() override;
    std::optional<std::string> onBreakCriticalFailure() override;
    std::optional<std::string> onBreakCauseOfDeath() override;

private:
    void makeDoor(int look);
};

} // namespace quarn
