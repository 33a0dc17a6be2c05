#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"

#include <string>
#include <vector>

namespace quarn {

// A ring: one effect of the ring table and an enchant word.
class Ring : public Item, public Enchantable {
public:
    Ring();
    explicit Ring(const std::shared_ptr<XMLNode>& node);
    // The copy's enchant word is 0.
    Ring(const Ring& other);

    static std::shared_ptr<XMLTree> createRingList();

    Ptr duplicate() const override;

    int getEffect() const { return effect_; }
    void setEffect(int effect);
    bool isEnchanted() const override { return enchant_ > 0; }
    int getEnchant() const override { return enchant_; }
    void setEnchant(int enchant) override;
    // "Ring of Orlun" for a ring with all four marks, whatever else it is; otherwise "Blessed "
    // or "Cursed " before an identified ring's name and "Ring" until the kind is learnt.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    std::optional<std::string> getDesc() const override;
    // Three times the base cost for a blessed ring of the familiar.
    int getBaseCost() const override;
    // What an identified ring's effect gives, one row a line.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;
    // The enchant bonus plus what the ring's effect gives; some effects give only while the
    // ring is blessed.
    int getStrength() const override;
    int getAgility() const override;
    int getStamina() const override;
    int getCharisma() const override;
    int getHealthMultiplier() const override;
    int getLightRadius() const override;
    int getSearchRadius() const override;
    int getPhysicalResistance(bool head) const override;
    int getDiseaseResistance(bool head) const override;
    int getPoisonResistance(bool head) const override;
    int getFireResistance(bool head) const override;
    int getFrostResistance(bool head) const override;
    int getShockResistance(bool head) const override;
    // Rings of adornment, grease, hunger and thirst are neither blessed nor unblessed.
    void setBlessed(bool on) override;
    // All four marks (agility, charisma, stamina, strength) on one ring.
    bool isRingOfOrlun() const;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    struct Rows {
        std::vector<std::string> lines;
        // The rows of the blessed-only effects answer any later index with their last row.
        bool repeatLast = false;
    };
    std::optional<std::string> nameAs(bool identified) const;
    bool isKindKnown() const;
    Rows rows() const;
    bool hasEffect(int bit) const { return (effect_ & bit) != 0; }
    // 1 while the ring has the effect and is blessed.
    int blessedOnly(int bit) const { return hasEffect(bit) && isBlessed() ? 1 : 0; }
    // 1 with the effect, 2 while also blessed.
    int plainOrBlessed(int bit) const { return hasEffect(bit) ? (isBlessed() ? 2 : 1) : 0; }
    int chromatic(int enchantBit) const;

    int effect_ = 0;
    int enchant_ = 0;
};

} // namespace quarn
