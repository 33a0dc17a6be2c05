#pragma once

#include "equipment/EquipmentEvent.h"
#include "xml/Extensible.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Armour;
class Creature;
class Item;
class Weapon;

// The nine slots of what a creature wields and wears: two switchable weapon sets, helmet,
// body armour, amulet and two rings. The fitting rules decide what may go where; the sums and
// tests turn the worn items into bonuses, limits, immunities and vulnerabilities. Only the
// active set's hands and slots 4 to 8 are worn; the hero's shirt stands in for empty body
// armour. The equipment belongs to its creature and refers back to it without owning it.
class Equipment : public Extensible {
public:
    using ItemPtr = std::shared_ptr<Item>;

    static constexpr int PRI_MH = 0;
    static constexpr int PRI_OH = 1;
    static constexpr int SEC_MH = 2;
    static constexpr int SEC_OH = 3;
    static constexpr int HELMET = 4;
    static constexpr int ARMOUR = 5;
    static constexpr int AMULET = 6;
    static constexpr int RING_1 = 7;
    static constexpr int RING_2 = 8;
    static constexpr int SLOTS = 9;
    // The slot names of the saved element, in slot order.
    static const std::array<const char*, SLOTS> NAMES;

    static constexpr const char* NO_FREE_HANDS = "You don't have enough free hands to equip that.";
    static constexpr const char* NOT_IN_OFFHAND = "You can't wield that in the offhand.";

    explicit Equipment(Creature& owner);
    // A copy for a duplicated creature: a duplicate of every item, the active set, and the
    // given creature as owner; no listeners.
    Equipment(const Equipment& other, Creature& owner);
    Equipment(const std::shared_ptr<XMLNode>& node, Creature& owner);
    Equipment(const Equipment&) = delete;
    Equipment& operator=(const Equipment&) = delete;

    Creature& getCreature() const { return creature; }
    // The item in slot 0..8; none for any other number.
    ItemPtr getItem(int slot) const;
    ItemPtr getMainHandItem() const { return equipment[mainSlot()]; }
    ItemPtr getOffhandItem() const { return equipment[offSlot()]; }
    bool isPrimaryWeaponSet() const { return !secondary; }
    bool isSecondaryWeaponSet() const { return secondary; }
    // The object itself in any slot, the inactive set included.
    bool contains(const ItemPtr& item) const;
    bool isEquipped(const ItemPtr& item) const { return contains(item); }
    // A worn item whose identified name contains the text.
    bool isEquipped(const std::optional<std::string>& text) const;
    // One of the occupied worn slots, uniformly; none when all are empty.
    ItemPtr getRandomItem() const;

    // Fits the item into the slot. Returns what was displaced (none for an empty slot), or the
    // item itself when it was refused.
    ItemPtr setItem(int slot, const ItemPtr& item);
    ItemPtr removeItem(int slot);
    bool removeItem(const ItemPtr& item);
    void setPrimaryWeaponSet();
    void setSecondaryWeaponSet();
    void toggleWeaponSet();
    void swapWeapons();
    void swapRings();
    // Marks every held item STATIC, so none is dropped when the owner dies.
    void setAllItemsStatic();

    int getStrength() const;
    int getAgility() const;
    int getStamina() const;
    int getCharisma() const;
    int getHealthMultiplier() const;
    int getEnergyModifier() const;
    int getLuckModifier() const;
    int getLightRadius() const;
    int getSearchRadius() const;
    // head: a blow to the head (helmets answer) rather than the body.
    int getPhysicalResistance(bool head) const;
    int getDiseaseResistance(bool head) const;
    int getPoisonResistance(bool head) const;
    int getFireResistance(bool head) const;
    int getFrostResistance(bool head) const;
    int getShockResistance(bool head) const;
    int getWeightModifier() const;
    int getCriticalFailureModifier() const;
    int getCriticalSuccessModifier() const;
    int countCurses() const { return countCurses(false); }
    int countCurses(bool identifiedOnly) const;
    int countEnchants(int bits, bool armour) const;

    int getMinBlockModifier() const;
    int getMaxBlockModifier() const;
    int getMaxDodgeModifier() const;
    int getMaxParryModifier() const;
    int getMaxCastModifier() const;
    int getRingOfEvasionModifier() const;
    int getRingOfDeflectionModifier() const;

    bool isImmuneToFire() const;
    bool isImmuneToFrost() const;
    bool isImmuneToShock() const;
    bool isImmuneToCurse() const;
    bool isImmuneToPoison() const;
    bool isImmuneToDisease() const;
    bool isImmuneToBlind() const;
    bool isImmuneToCharm() const;
    bool isImmuneToConfusion() const;
    bool isImmuneToDeafen() const;
    bool isImmuneToEnergyDrain() const;
    bool isImmuneToFear() const;
    bool isImmuneToHealthDrain() const;
    bool isImmuneToInstantDeath() const;
    bool isImmuneToKnockBack() const;
    bool isImmuneToParalysis() const;
    bool isImmuneToPolymorph() const;
    bool isImmuneToSilence() const;
    bool isImmuneToSleep() const;
    bool isImmuneToSlow() const;
    bool isImmuneToStun() const;
    bool isImmuneToSnare() const { return false; }
    bool isEthereal() const;
    bool isInvisible() const;
    bool isVulnerableToPhysical() const { return false; }
    bool isVulnerableToMagical() const { return false; }
    bool isVulnerableToFire() const;
    bool isVulnerableToFrost() const { return false; }
    bool isVulnerableToShock() const { return false; }
    bool isVulnerableToPoison() const { return false; }
    bool isVulnerableToDisease() const { return false; }

    void checkSilverSpoonHeritage() const;
    // True when the amulet and both rings are worn and all three are cursed.
    bool checkAgainstTheOddsChallenge() const;

    // Ignored when already registered; the equipment does not own its listeners.
    void addEquipmentListener(EquipmentListener* listener);
    void removeEquipmentListener(EquipmentListener* listener);
    void processEquipmentEvent(const EquipmentEvent& event);

    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Fills the slots named by the children; posts nothing and applies no fitting rule.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

private:
    int mainSlot() const { return secondary ? SEC_MH : PRI_MH; }
    int offSlot() const { return secondary ? SEC_OH : PRI_OH; }
    bool isWorn(int slot) const;
    // The worn items, shirt excluded, in the order main hand, off hand, 4..8.
    std::vector<ItemPtr> wornItems() const;
    // The hero's shirt while the owner is the hero and the body-armour slot is empty.
    std::shared_ptr<Armour> standInShirt() const;
    bool isHero() const;

    ItemPtr swapItem(int slot, const ItemPtr& item);
    ItemPtr fitMainHand(int slot, int m, int o, const ItemPtr& item);
    ItemPtr fitOffHand(int slot, int m, int o, const ItemPtr& item);
    ItemPtr fitArrowsBehindTwoHander(int m, int o, const ItemPtr& item);
    // Writes the refusal for the hero and hands the item back.
    ItemPtr refuse(const ItemPtr& item, const std::string& line);
    std::string noFreeSpaceLine(const ItemPtr& item) const;
    bool hasFreePlaceFor(const ItemPtr& displaced, const ItemPtr& incoming) const;
    void post(int id, int slot, const ItemPtr& equipped, const ItemPtr& unequipped);
    void handleExertion();

    bool isRingOrAmuletWorn(const std::optional<std::string>& name) const;
    bool isRingWorn(int ringBit) const;
    bool isAmuletWorn(int amuletBit) const;
    bool hasArmourEnchant(int enchantBit) const;
    int ringModifier(int ringBit) const;

    std::array<ItemPtr, SLOTS> equipment{};
    bool secondary = false;
    Creature& creature;
    std::vector<EquipmentListener*> equipmentListeners;
};

} // namespace quarn
