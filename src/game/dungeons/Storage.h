#pragma once

#include "dungeons/Breakable.h"
#include "dungeons/Browsable.h"
#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

#include <vector>

namespace quarn {

class Damage;
class Item;

// A container of the dungeon levels: a barrel, cask, crate, chest, bookcase, cupboard or table
// (the subtype) that blocks its cell while whole and owns up to three random items. Chests and
// cupboards may be locked (found locked: TRIGGERABLE; picked: TRIGGERED) and trapped with a
// poison dart. It is browsed through the loot window, picked open or kicked to pieces (BROKEN,
// passable, its items dropped by the rules).
class Storage : public Tile, public Usable, public Browsable, public Breakable, public Crushable {
public:
    static constexpr int BARREL = 0;
    static constexpr int CASK = 1;
    static constexpr int CRATE = 2;
    static constexpr int CHEST = 3;
    static constexpr int BOOKCASE = 4;
    static constexpr int CUPBOARD = 5;
    static constexpr int TABLE = 6;
    static constexpr int STORAGE_TYPES = 7;

    // A container of a random kind.
    Storage();
    // Draws in this order: those of the kind (lock, trap), the D3 of the item count, then those
    // of each item.
    explicit Storage(int kind);
    // Exactly the saved items, in the saved order; no random draws.
    explicit Storage(const std::shared_ptr<XMLNode>& node);
    // The tile's state with new random items of the kind, and no dart.
    Storage(const Storage& other);

    // Also clears lock, trap and dart, names the kind and rolls its lock and trap.
    void setSubType(int kind) override;
    // Broken containers are passable, whole ones are not.
    void setBroken(bool broken) override;
    const std::shared_ptr<Damage>& getDamage() const { return damage; }

    // The base element, one child per item in order, then the dart's "damage" element.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    // 176 + 2k full (three items, or locked for the chest and cupboard), 256 + 2k with items,
    // 257 + 2k empty, 177 + 2k broken; 0 for a kind outside the seven.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    std::vector<std::shared_ptr<Item>>& getItems() override { return items; }
    // Nothing shows while locked and whole.
    int getItemCount() override;
    bool removeItem(const std::shared_ptr<Item>& item) override;

    int getUseDifficulty(const std::shared_ptr<Creature>& user) override;
    void setUseDifficulty(int) override {}
    // The dart, while the container is still trapped.
    std::shared_ptr<Damage> getUseDamage() override;
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override;
    std::optional<std::string> onUseCauseOfDeath() override;

    int getBreakDifficulty() override;
    void setBreakDifficulty(int) override {}
    // The dart, while the container is still trapped.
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
    bool isKnownKind() const { return getSubType() < STORAGE_TYPES; }
    bool hasLock() const { return getSubType() == CHEST || getSubType() == CUPBOARD; }
    // The difficulty of picking or kicking the lock.
    int lockDifficulty() const;
    // The line naming the container; none for a container without a name.
    std::optional<std::string> named(const std::string& before, const std::string& after) const;
    // The lock and dart of a chest or cupboard.
    void rollLockAndTrap(double lockChance, double trapChance, const char* dart);
    // A D3 of items by the kind's rule.
    void fillWithRandomItems();
    std::shared_ptr<Item> createStoredItem() const;
    std::shared_ptr<Damage> dartWhileTrapped() const;

    std::shared_ptr<Damage> damage;
    std::vector<std::shared_ptr<Item>> items;
};

} // namespace quarn
