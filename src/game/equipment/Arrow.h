#pragma once

#include "equipment/Item.h"
#include "equipment/Stackable.h"

namespace quarn {

// A stack of missiles (arrows, bolts, shot) with the damage of one hit. Always identified.
class Arrow : public Item, public Stackable {
public:
    static constexpr int ARROW = 33554432;
    static constexpr int BOLT = 67108864;
    static constexpr int SHOT = 134217728;
    static constexpr int STACK_SIZE = 12;

    Arrow();
    explicit Arrow(const std::shared_ptr<XMLNode>& node);
    // The copy has its own damage.
    Arrow(const Arrow& other);

    static std::shared_ptr<XMLTree> createArrowList();

    Ptr duplicate() const override;

    static constexpr int SMALL_IMAGES = 5;
    static constexpr int LARGE_IMAGES = 10;

    int getItemCount() const override { return itemCount_; }
    int getStackSize() const override { return STACK_SIZE; }
    int getSmallImages() const override { return SMALL_IMAGES; }
    int getLargeImages() const override { return LARGE_IMAGES; }
    // Held within 0 and STACK_SIZE.
    void setItemCount(int count) override;

    // The stored name for one piece, else the count before the plural: "12 Arrows", "0 Sticks".
    std::optional<std::string> getName() const override;
    // The damage and "    - Piercing".
    int getViewableRowCount() const override { return 2; }
    std::optional<std::string> getViewableRow(int row) const override;
    int getImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);
    const std::shared_ptr<Damage>& getDamage() const { return damage_; }
    // Stores the object itself; null is accepted.
    void setDamage(const std::shared_ptr<Damage>& damage);
    bool isArrow() const { return getProperty(ARROW); }
    bool isBolt() const { return getProperty(BOLT); }
    bool isShot() const { return getProperty(SHOT); }
    void setArrow(bool on) { setProperty(ARROW, on); }
    void setBolt(bool on) { setProperty(BOLT, on); }
    void setShot(bool on) { setProperty(SHOT, on); }

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int itemCount_ = 0;
    int imageIndex_ = 0;
    std::shared_ptr<Damage> damage_;
};

} // namespace quarn
