#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"

namespace quarn {

// An amulet: one effect of the amulet table, an enchant word and the cooldown of its spell.
class Amulet : public Item, public Enchantable {
public:
    Amulet();
    explicit Amulet(const std::shared_ptr<XMLNode>& node);
    // The copy's enchant word is 0.
    Amulet(const Amulet& other);

    static std::shared_ptr<XMLTree> createAmuletList();

    Ptr duplicate() const override;

    int getEffect() const { return effect_; }
    void setEffect(int effect);
    int getCooldown() const { return cooldown_; }
    // A negative value stores 0.
    void setCooldown(int cooldown);
    // The cooldown of the effect's spell from the amulet table, as using the spell sets it.
    void setBaseCooldown();
    bool isEnchanted() const override { return enchant_ > 0; }
    int getEnchant() const override { return enchant_; }
    void setEnchant(int enchant) override;
    // "Blessed " or "Cursed " before an identified amulet's name; "Amulet" until the hero has
    // learnt the kind.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    std::optional<std::string> getDesc() const override;
    // "Cooldown: n turns" while the spell rests, then the resistance row of an identified ward
    // or protection.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;
    // The enchant bonus plus the protection and wards of the amulet's effect.
    int getPhysicalResistance(bool head) const override;
    int getDiseaseResistance(bool head) const override;
    int getPoisonResistance(bool head) const override;
    int getFireResistance(bool head) const override;
    int getFrostResistance(bool head) const override;
    int getShockResistance(bool head) const override;
    // The binding amulets, seven keys and Yendor are neither blessed nor unblessed.
    void setBlessed(bool on) override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    std::optional<std::string> nameAs(bool identified) const;
    bool isKindKnown() const;
    // The resistance row of an identified ward or protection; none for the other amulets.
    std::optional<std::string> effectRow() const;
    // Protection gives 1, blessed 2, to every resistance.
    int protection() const;
    // A ward gives 5, blessed 8, against its element.
    int ward(int bit) const;

    int effect_ = 0;
    int enchant_ = 0;
    int cooldown_ = 0;
};

} // namespace quarn
