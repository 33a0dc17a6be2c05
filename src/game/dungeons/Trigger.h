#pragma once

#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"
#include "dungeons/Triggerable.h"
#include "dungeons/Usable.h"

namespace quarn {

// A tripwire: a hidden wire on a floor cell that fires when a creature walks onto it. Its kind
// (the subtype) drops a boulder on the one who steps on it, shuts a gate elsewhere on the level
// (its target cell) or rings alarm bells. The tripwire only answers: its action bits, target,
// disarm difficulty, lines and cues; the rules make it fire.
class Trigger : public Tile, public Usable, public Triggerable, public Crushable {
public:
    static constexpr int CRUSH_TRIGGER = 0;
    static constexpr int CLOSE_TRIGGER = 1;
    static constexpr int ALARM_TRIGGER = 2;
    static constexpr int TRIGGER_TYPES = 3;
    // The particle effect of a failed disarm.
    static constexpr int DISARM_FAILURE_EFFECT = 116;

    // An alarm tripwire.
    Trigger();
    // Hidden, without a target.
    explicit Trigger(int kind);
    // The base attributes, then "tx" and "ty" (-1 when missing).
    explicit Trigger(const std::shared_ptr<XMLNode>& node);
    Trigger(const Trigger& other) = default;

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    // The kind's picture while visible or in the editor; -1 otherwise and for another subtype.
    int getImageIndex() const override;
    // For the hero who has just stepped on it; asked before it fires.
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    // The alarm bells, for any creature that does not float over the wire.
    void playEntrySound(const std::shared_ptr<Creature>& creature) override;

    int getUseDifficulty(const std::shared_ptr<Creature>& user) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override;
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getTriggerAction() override;
    // None unless both coordinates are 0 or more.
    std::optional<Location> getTriggerTarget() override;
    void setTriggerAction(int) override {}
    // None stores -1, -1.
    void setTriggerTarget(const std::optional<Location>& target) override;

    std::optional<std::string> onCrush(bool hit) override;
    bool breakOnCrush() override { return true; }
    bool removeOnCrush() override { return true; }
    bool triggerOnCrush() override { return false; }

private:
    void playDisarmSound(bool success);

    int tx = -1;
    int ty = -1;
};

} // namespace quarn
