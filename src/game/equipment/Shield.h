#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"

namespace quarn {

// A shield held in the off hand: block limits, the damage of a bash and an enchant word.
class Shield : public Item, public Enchantable {
public:
    Shield();
    explicit Shield(const std::shared_ptr<XMLNode>& node);
    // The copy has its own damage and an enchant word of 0.
    Shield(const Shield& other);

    // Bare hands in a shield bash: one object, built once, shared by every use and never put
    // into a grid.
    static const std::shared_ptr<Shield>& FIST();

    static std::shared_ptr<XMLTree> createShieldList();

    Ptr duplicate() const override;

    int getMinBlockModifier() const { return minBlockMod_; }
    int getMaxBlockModifier() const { return maxBlockMod_; }
    int getImageIndex() const { return imageIndex_; }
    const std::shared_ptr<Damage>& getDamage() const { return damage_; }
    void setMinBlockModifier(int value);
    void setMaxBlockModifier(int value);
    void setImageIndex(int index);
    // Stores the object itself; null is accepted.
    void setDamage(const std::shared_ptr<Damage>& damage);

    bool isEnchanted() const override { return enchant_ > 0; }
    int getEnchant() const override { return enchant_; }
    void setEnchant(int enchant) override;
    // The enchantment words and the blessing of an identified piece, "Cursed " for an inspected
    // curse, "Worn " when damaged.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    // The stored text, else the standing note on casting with a shield.
    std::optional<std::string> getDesc() const override;
    // The two block limits and the bash damage.
    int getViewableRowCount() const override { return 3; }
    std::optional<std::string> getViewableRow(int row) const override;

    // The bare-fist shield when the name is its name; none otherwise.
    static std::shared_ptr<Shield> getStaticShield(const std::optional<std::string>& name);
    // 1 with the row's enchant bit, for head and body alike.
    int getPhysicalResistance(bool head) const override;
    int getDiseaseResistance(bool head) const override;
    int getPoisonResistance(bool head) const override;
    int getFireResistance(bool head) const override;
    int getFrostResistance(bool head) const override;
    int getShockResistance(bool head) const override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    static std::shared_ptr<Shield> createFist();
    std::optional<std::string> nameAs(bool identified) const;

    int minBlockMod_ = 0;
    int maxBlockMod_ = 0;
    int imageIndex_ = 0;
    std::shared_ptr<Damage> damage_;
    int enchant_ = 0;
    // Set only on the shared bare-fist shield, which never takes an enchant.
    bool shared_ = false;
};

} // namespace quarn
