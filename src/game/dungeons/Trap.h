#pragma once

#include "dungeons/Crushable.h"
#include "dungeons/Lootable.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

class Damage;

// The floor trap of the dungeon levels, of six kinds (the subtype). It lies hidden until found,
// hurts and may hold whoever steps on it, is disarmed from the next cell, turns into a trap kit
// for a trap master (a bear trap; a magic trap too when the account owns the heritage that
// extends the talent), and is crushed or filled by boulders. Its damage scales with the hero's
// level when its kind is set and is saved as a "damage" child.
class Trap : public Tile, public Usable, public Snareable, public Lootable, public Crushable {
public:
    static constexpr int BEAR_TRAP = 0;
    static constexpr int SPIKE_TRAP = 1;
    static constexpr int SPIDER_WEB = 2;
    static constexpr int SPIKED_PIT = 3;
    static constexpr int WATER_PIT = 4;
    static constexpr int MAGIC_TRAP = 5;
    static constexpr int TRAP_TYPES = 6;
    // The particle effect of a failed disarm of a web.
    static constexpr int DISARM_FAILURE_EFFECT = 116;

    // A trap of a random kind.
    Trap();
    // Hidden and armed.
    explicit Trap(int kind);
    // Name, flags and damage all come from the element.
    explicit Trap(const std::shared_ptr<XMLNode>& node);
    // The tile's state only: no damage until the kind is set again.
    Trap(const Trap& other);

    // Also sets the name and the damage of the kind (a magic trap draws its kind of harm);
    // a subtype outside the six gives neither.
    void setSubType(int kind) override;
    const std::shared_ptr<Damage>& getDamage() const { return damage; }

    std::shared_ptr<XMLTree> toXMLTree() const override;
    // The base attributes and the last "damage" child; no damage without one.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    // -1 without a hero; the kind's picture while visible or in the editor; hidden, the picture
    // a trap master sees (a bear trap, or a magic trap for the arcane master), else -1.
    int getImageIndex() const override;
    // Asked before the entry takes effect: a trap not yet found still counts as hidden.
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    // The kind's cue for a creature it can catch.
    void playEntrySound(const std::shared_ptr<Creature>& creature) override;

    int getUseDifficulty(const std::shared_ptr<Creature>& user) override;
    void setUseDifficulty(int) override {}
    // A critical failure makes the user step onto the trap instead.
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override;
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getSnareDifficulty(const std::shared_ptr<Creature>& creature) override;
    // 4 on a magic trap gives it the hero's own "D6" magical harm; nothing else changes it.
    void setSnareDifficulty(int difficulty) override;
    bool canSnareFloaters() override { return getSubType() == SPIDER_WEB; }
    bool canDamageEthereals() override { return getSubType() == MAGIC_TRAP; }
    bool requiresClimbCheck() override;
    bool requiresSwimCheck() override { return getSubType() == WATER_PIT; }
    std::shared_ptr<Damage> getSnareDamage() override { return damage; }
    std::optional<std::string> onMoveOutSuccess() override;
    std::optional<std::string> onMoveOutFailure() override;
    std::optional<std::string> onMoveOutCriticalFailure() override;
    std::optional<std::string> onMoveOutFatigue() override;
    std::optional<std::string> onMoveOutCauseOfDeath() override;
    std::optional<std::string> onRestSuccess() override;
    std::optional<std::string> onRestFailure() override;
    std::optional<std::string> onRestCriticalFailure() override;
    std::optional<std::string> onRestCauseOfDeath() override;

    // The trap kit, for the hero as a trap master, once.
    std::shared_ptr<Item> getLootableItem() override;
    int getLootableItemCount() override;
    bool removeTileAfterLooting() override { return true; }

    std::optional<std::string> onCrush(bool hit) override;
    // A pit is filled (the boulder vanishes into it); any other trap breaks under it.
    bool breakOnCrush() override { return !isPit(); }
    bool removeOnCrush() override { return true; }
    bool triggerOnCrush() override { return false; }

private:
    bool isPit() const;
    bool isKnownKind() const { return getSubType() < TRAP_TYPES; }
    // The text of the name, empty for a trap without one.
    std::string nameText() const;
    // The damage of the kind at the hero's level.
    void setKindDamage(int kind);
    // The spell whose effect shows the magic trap's harm; 0 for none.
    int spellOfDamage() const;
    void playDisarmSound(bool success);

    std::shared_ptr<Damage> damage;
};

} // namespace quarn
