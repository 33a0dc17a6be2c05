#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"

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
    // Rings of adornment, grease, hunger and thirst are neither blessed nor unblessed.
    void setBlessed(bool on) override;
    // All four marks (agility, charisma, stamina, strength) on one ring.
    bool isRingOfOrlun() const;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int effect_ = 0;
    int enchant_ = 0;
};

} // namespace quarn
