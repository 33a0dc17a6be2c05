#pragma once

#include "dungeons/Breakable.h"
#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"
#include "dungeons/Triggerable.h"
#include "dungeons/Usable.h"

namespace quarn {

// A lever standing on a floor cell, linked to the cell it works (a gate's, as a rule). Each
// successful crank toggles what stands there; a kick or a falling boulder can break it for
// good, after which it is passable and works nothing.
class Lever : public Tile, public Usable, public Breakable, public Triggerable, public Crushable {
public:
    // The subtype of a lever that kicking never breaks.
    static constexpr int INDESTRUCTIBLE = 1;
    static constexpr int IMAGE = 58;
    static constexpr int BROKEN_IMAGE = 59;
    static constexpr int BREAK_DIFFICULTY = 12;

    // A lever without a target.
    Lever();
    // The target from "tx" and "ty", each -1 when missing.
    explicit Lever(const std::shared_ptr<XMLNode>& node);
    Lever(const Lever& other) = default;

    // Breaking opens the cell.
    void setBroken(bool on) override;

    // The tile element with "tx" and "ty" (-1 for no target) added.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override { return isBroken() ? BROKEN_IMAGE : IMAGE; }
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    // TOGGLE_CLOSED while intact, nothing once broken.
    int getTriggerAction() override;
    void setTriggerAction(int) override {}
    // None unless both coordinates are 0 or more.
    std::optional<Location> getTriggerTarget() override;
    // None stores no target.
    void setTriggerTarget(const std::optional<Location>& target) override;

    int getUseDifficulty(const std::shared_ptr<Creature>&) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getBreakDifficulty() override;
    void setBreakDifficulty(int) override {}
    // "D3" physical, for a lever that swings back.
    std::shared_ptr<Damage> getBreakDamage() override;
    std::optional<std::string> onBreakSuccess() override;
    std::optional<std::string> onBreakFailure() override;
    std::optional<std::string> onBreakCriticalFailure() override;
    std::optional<std::string> onBreakCauseOfDeath() override;

    std::optional<std::string> onCrush(bool hit) override;
    bool breakOnCrush() override { return true; }
    bool removeOnCrush() override { return false; }
    bool triggerOnCrush() override { return false; }

private:
    int tx = -1;
    int ty = -1;
};

} // namespace quarn
