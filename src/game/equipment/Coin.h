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

    static constexpr int SMALL_IMAGES = 10;
    static constexpr int LARGE_IMAGES = 50;

    int getItemCount() const override { return itemCount_; }
    int getStackSize() const override { return STACK_SIZE; }
    int getSmallImages() const override { return SMALL_IMAGES; }
    int getLargeImages() const override { return LARGE_IMAGES; }
    // Held within 1 and STACK_SIZE.
    void setItemCount(int count) override;

    // The stored name for one coin, else the count before the plural: "12 Gold Coins".
    std::optional<std::string> getName() const override;
    // The gold of the hero's whole backpack, the same for every pile; none without a hero.
    std::optional<std::string> getDesc() const override;

    bool isGoldCoin() const { return getProperty(GOLD_COIN); }
    bool isSilverCoin() const { return getProperty(SILVER_COIN); }
    bool isCopperCoin() const { return getProperty(COPPER_COIN); }
    // Type 0 gold, 1 silver, 2 copper; any other type changes nothing.
    void setCoinType(int type, bool on);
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
