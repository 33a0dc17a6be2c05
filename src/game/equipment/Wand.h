#pragma once

#include "equipment/Item.h"

namespace quarn {

class Creature;

// A wand: one effect of the wand table, the mastery it is zapped with and its charges.
class Wand : public Item {
public:
    static constexpr int MIN_MASTERY = 0;
    static constexpr int MAX_MASTERY = 5;

    Wand();
    explicit Wand(const std::shared_ptr<XMLNode>& node);
    Wand(const Wand& other) = default;

    static std::shared_ptr<XMLTree> createWandList();

    Ptr duplicate() const override;

    int getEffect() const { return effect_; }
    void setEffect(int effect);
    int getMastery() const { return mastery_; }
    // Held within MIN_MASTERY and MAX_MASTERY.
    void setMastery(int mastery);
    int getCharges() const { return charges_; }
    // 6 for channeling, excavation and shifting, 1 for wishing, 3 for every other effect.
    int getMaxCharges() const;
    // Held within 0 and getMaxCharges().
    void setCharges(int charges);
    // Novice below mastery 2, adept at 2 and 3, master above.
    bool isNovice() const { return mastery_ < 2; }
    bool isAdept() const { return mastery_ == 2 || mastery_ == 3; }
    bool isMaster() const { return mastery_ > 3; }

    // Spends one charge of the user's zap. A blessed wand that runs dry rolls a D6: 5 or 6
    // renews it with D3 charges, anything else leaves it one charge and takes its blessing.
    // Nothing without a user or a charge.
    void useCharge(const std::shared_ptr<Creature>& user);
    // Adds up to the amount, to the maximum; false (with the hero's "maximum charges" line)
    // when nothing was added.
    bool recharge(const std::shared_ptr<Creature>& user, int amount);

    // "Depleted ", then for an identified wand "Blessed ", "Cursed ", "Adept's ", "Master's ";
    // the kind word "Wand" until the hero has learnt the kind.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    std::optional<std::string> getDesc() const override;
    // The base cost by the charges left (flat 10 when depleted) and by the mastery.
    int getBaseCost() const override;
    // One row, "Charges: " and the count, once identified.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    std::optional<std::string> nameAs(bool identified) const;
    bool isKindKnown() const;

    int effect_ = 0;
    int mastery_ = 0;
    int charges_ = 0;
};

} // namespace quarn
