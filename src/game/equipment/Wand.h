#pragma once

#include "equipment/Item.h"

namespace quarn {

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

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int effect_ = 0;
    int mastery_ = 0;
    int charges_ = 0;
};

} // namespace quarn
