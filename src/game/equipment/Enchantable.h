#pragma once

namespace quarn {

// Items that carry an enchant word of the enchantment table (armour, weapons, shields, amulets,
// rings).
class Enchantable {
public:
    virtual ~Enchantable() = default;

    // True when the enchant word is above 0.
    virtual bool isEnchanted() const = 0;
    virtual int getEnchant() const = 0;
    // Replaces the whole enchant word.
    virtual void setEnchant(int enchant) = 0;

protected:
    Enchantable() = default;
    Enchantable(const Enchantable&) = default;
    Enchantable& operator=(const Enchantable&) = default;
};

} // namespace quarn
