#pragma once

#include "equipment/Item.h"

namespace quarn {

// Food and drink: hunger and thirst regeneration codes and a number of uses.
class Food : public Item {
public:
    static constexpr int INFECTIOUS = 33554432;
    static constexpr int INFECTED = 67108864;
    static constexpr int MUSHROOM = 134217728;

    // Regeneration codes of the built-in rows; 0 is none.
    static constexpr int REGEN_000_3D6_10 = 3;
    static constexpr int REGEN_060_1D6_10 = 5;
    static constexpr int REGEN_120_1D6_10 = 9;
    static constexpr int REGEN_180_2D6_10 = 14;
    static constexpr int REGEN_240_2D6_10 = 18;

    // One use of one.
    Food();
    // No use-count defaults: both counts are 0 unless the element gives them.
    explicit Food(const std::shared_ptr<XMLNode>& node);
    Food(const Food& other) = default;

    static std::shared_ptr<XMLTree> createFoodList();

    Ptr duplicate() const override;

    int getHungerRegen() const { return hungerRegen_; }
    int getThirstRegen() const { return thirstRegen_; }
    int getMaxUseCount() const { return maxUseCount_; }
    int getUseCount() const { return useCount_; }
    void setHungerRegen(int code);
    void setThirstRegen(int code);
    void setMaxUseCount(int count);
    // Stores the count when it lies within 0 and the maximum; else changes nothing.
    void setUseCount(int count);
    bool isInfectious() const { return getProperty(INFECTIOUS); }
    bool isInfected() const { return getProperty(INFECTED); }
    bool isMushroom() const { return getProperty(MUSHROOM); }
    void setInfected(bool on) { setProperty(INFECTED, on); }

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    struct FromElement {};
    explicit Food(FromElement);

    int hungerRegen_ = 0;
    int thirstRegen_ = 0;
    int maxUseCount_ = 0;
    int useCount_ = 0;
};

} // namespace quarn
