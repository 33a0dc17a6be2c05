#pragma once

namespace quarn {

// Items that carry an enchant word of the enchantment table (armour, weapons, shields, amulets,
// rings), and what each gives its wearer. Every bonus is 1 while its enchant bit is set; the
// kinds add what their own effect or protection gives. The equipment sums these over the worn
// items.
class Enchantable {
public:
    virtual ~Enchantable() = default;

    // True when the enchant word is above 0.
    virtual bool isEnchanted() const = 0;
    virtual int getEnchant() const = 0;
    // Replaces the whole enchant word.
    virtual void setEnchant(int enchant) = 0;

    virtual int getStrength() const;
    virtual int getAgility() const;
    virtual int getStamina() const;
    virtual int getCharisma() const;
    virtual int getHealthMultiplier() const;
    virtual int getEnergyModifier() const;
    virtual int getLuckModifier() const;
    virtual int getLightRadius() const;
    // No enchant gives search radius.
    virtual int getSearchRadius() const { return 0; }
    // head: a blow to the head rather than the body. Nothing by default.
    virtual int getPhysicalResistance(bool) const { return 0; }
    virtual int getDiseaseResistance(bool) const { return 0; }
    virtual int getPoisonResistance(bool) const { return 0; }
    virtual int getFireResistance(bool) const { return 0; }
    virtual int getFrostResistance(bool) const { return 0; }
    virtual int getShockResistance(bool) const { return 0; }

protected:
    Enchantable() = default;
    Enchantable(const Enchantable&) = default;
    Enchantable& operator=(const Enchantable&) = default;

    // 1 while the enchant word has the bit, else 0.
    int enchantBonus(int bit) const { return (getEnchant() & bit) != 0 ? 1 : 0; }
};

} // namespace quarn
