#pragma once

#include "equipment/Item.h"

namespace quarn {

// A potion: one effect of the potion table and its potency.
class Potion : public Item {
public:
    static constexpr int MIN_POTENCY = 0;
    static constexpr int MAX_POTENCY = 5;

    Potion();
    explicit Potion(const std::shared_ptr<XMLNode>& node);
    Potion(const Potion& other) = default;

    static std::shared_ptr<XMLTree> createPotionList();

    Ptr duplicate() const override;

    int getEffect() const { return effect_; }
    void setEffect(int effect);
    int getPotency() const { return potency_; }
    // Held within MIN_POTENCY and MAX_POTENCY.
    void setPotency(int potency);

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int effect_ = 0;
    int potency_ = 0;
};

} // namespace quarn
