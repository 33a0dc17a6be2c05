#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"

namespace quarn {

// Body armour, a helmet or the hero's shirt, told apart by four kind bits of the property word.
class Armour : public Item, public Enchantable {
public:
    static constexpr int ARMOUR = 33554432;
    static constexpr int HELMET = 67108864;
    static constexpr int CLOSED = 134217728;
    static constexpr int SHIRT = 268435456;

    static constexpr int BLACK_SHIRT = 0;
    static constexpr int RED_SHIRT = 1;
    static constexpr int GREEN_SHIRT = 2;
    static constexpr int BLUE_SHIRT = 3;
    static constexpr int ORANGE_SHIRT = 4;
    static constexpr int YELLOW_SHIRT = 5;
    static constexpr int PINK_SHIRT = 6;
    static constexpr int WHITE_SHIRT = 7;

    Armour();
    explicit Armour(const std::shared_ptr<XMLNode>& node);
    // The copy's enchant word is 0.
    Armour(const Armour& other);

    static std::shared_ptr<XMLTree> createArmourList();

    Ptr duplicate() const override;

    int getPhysicalResistance() const { return resistance_; }
    int getChromaticResistance() const { return chromatic_; }
    int getMaxDodgeModifier() const { return maxDodgeMod_; }
    int getMaxCastModifier() const { return maxCastMod_; }
    int getWeightModifier() const { return weightMod_; }
    int getImageIndex() const { return imageIndex_; }
    void setPhysicalResistance(int value);
    void setChromaticResistance(int value);
    // The three caps take only values of 0 or more; a negative value leaves them unchanged.
    void setMaxDodgeModifier(int value);
    void setMaxCastModifier(int value);
    void setWeightModifier(int value);
    void setImageIndex(int index);

    bool isEnchanted() const override { return enchant_ > 0; }
    int getEnchant() const override { return enchant_; }
    void setEnchant(int enchant) override;
    // A shirt shows the hero's colour first; then the enchantment words and the blessing of an
    // identified piece, "Cursed " for an inspected curse, "Worn " when damaged.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    // A shirt is blessed while the account holds the heirloom for it; anything else by its bit.
    bool isBlessed() const override;
    // The stored text, else the standing note on what a helmet or an armour hinders.
    std::optional<std::string> getDesc() const override;
    // A shirt shows its two limits; other armour its resistances, limits and a weight row when
    // it has weight.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;
    // Protection of the head (helmets) or the body (body armour and shirts): the base value,
    // plus 2 with the row's enchant bit; nothing for the other part.
    int getPhysicalResistance(bool head) const override;
    int getDiseaseResistance(bool head) const override;
    int getPoisonResistance(bool head) const override;
    int getFireResistance(bool head) const override;
    int getFrostResistance(bool head) const override;
    int getShockResistance(bool head) const override;

    bool isArmour() const { return getProperty(ARMOUR); }
    bool isHelmet() const { return getProperty(HELMET); }
    bool isClosed() const { return getProperty(CLOSED); }
    bool isShirt() const { return getProperty(SHIRT); }
    void setArmour(bool on) { setProperty(ARMOUR, on); }
    void setHelmet(bool on) { setProperty(HELMET, on); }
    void setClosed(bool on) { setProperty(CLOSED, on); }
    void setShirt(bool on) { setProperty(SHIRT, on); }

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int protection(bool head, int base, int bit) const;
    std::optional<std::string> nameAs(bool identified) const;

    int resistance_ = 0;
    int chromatic_ = 0;
    int maxDodgeMod_ = 0;
    int maxCastMod_ = 0;
    int weightMod_ = 0;
    int imageIndex_ = 0;
    int enchant_ = 0;
};

} // namespace quarn
