#pragma once

#include "equipment/Consumable.h"
#include "equipment/Cookable.h"
#include "equipment/Item.h"

namespace quarn {

class Creature;

// Food and drink: hunger and thirst regeneration codes and a number of uses. Fresh food is
// blessed, rotten food cursed; infected food makes its eater ill and a mushroom plays with the
// eater's mind. Eggs, meat and blood caps can be cooked.
class Food : public Item, public Consumable, public Cookable {
public:
    static constexpr int INFECTIOUS = 33554432;
    static constexpr int INFECTED = 67108864;
    static constexpr int MUSHROOM = 134217728;

    // Regeneration codes: code c from 1 to 36 restores ((c - 1) / 4) x 60 plus the roll of
    // ((c - 1) mod 4) + 1 dice of six, times 10. These are the codes of the built-in rows; 0 is
    // none.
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
    void setInfectious(bool on) { setProperty(INFECTIOUS, on); }
    void setMushroom(bool on) { setProperty(MUSHROOM, on); }

    // "Fresh " or "Rotten " before an identified blessed or cursed food's name.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    // The base cost of one use times the uses left.
    int getBaseCost() const override;
    // "Remaining: u / m" for food of more than one use.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;

    // Eats or drinks one use: the hero's line and cue, then the meters, the infection, the
    // mushroom's mind effect or the fresh food's top-up. A water flask poured over a burning
    // hero fights the fire instead.
    bool consume(const std::shared_ptr<Creature>& c) override;

    // Eggs, meat and blood caps.
    bool isCookable() const override;
    std::shared_ptr<Item> getCookedItem() const override;

    // The amount a code restores, rolled; 0 for a code outside 1 to 36.
    static int rollRegen(int code);

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    std::optional<std::string> nameAs(bool identified) const;
    // The hero's line and cue of one use; false when the use ends there (water on a fire).
    bool announce(Creature& c, bool& usedUp);
    // The water flask poured over a burning hero.
    bool pourOnFire(Creature& c);
    // The endings of the taste lines: strange, fresh, rotten or none.
    std::string taste() const;
    // Adds the rolled amount to one meter under the satiation rule.
    void restore(Creature& c, bool hunger, bool gluttony) const;
    void topUp(Creature& c, bool hunger) const;
    void infect(Creature& c) const;
    void mushroomEffect(Creature& c) const;

    struct FromElement {};
    explicit Food(FromElement);

    int hungerRegen_ = 0;
    int thirstRegen_ = 0;
    int maxUseCount_ = 0;
    int useCount_ = 0;
};

} // namespace quarn
