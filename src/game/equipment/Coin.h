#pragma once

#include "equipment/Item.h"
#include "equipment/Stackable.h"

namespace quarn {

// A pile of coins. Always identified.
class Coin : public Item, public Stackable {
public:
    static constexpr int GOLD_COIN = 33554432;
    static constexpr int SILVER_COIN = 67108864;
    static constexpr int COPPER_COIN = 134217728;
    static constexpr int COIN_TYPES = 3;
    static constexpr int STACK_SIZE = 50;

    Coin();
    explicit Coin(const std::shared_ptr<XMLNode>& node);
    Coin(const Coin& other) = default;

    static std::shared_ptr<XMLTree> createCoinList();

    Ptr duplicate() const override;

    int getItemCount() const override { return itemCount_; }
    int getStackSize() const override { return STACK_SIZE; }
    // Held within 1 and STACK_SIZE.
    void setItemCount(int count) override;
    int getImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int itemCount_ = 0;
    int imageIndex_ = 0;
};

} // namespace quarn
