#pragma once

#include "equipment/Consumable.h"
#include "equipment/Item.h"

namespace quarn {

class Creature;

// A potion: one effect of the potion table and its potency. It is drunk, thrown at a creature,
// or, when its kind is a poison, spread over the drinker's weapon instead.
class Potion : public Item, public Consumable {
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
    // The potency the effects use: 5 while blessed, else the stored one.
    int getPotency() const;
    int getStoredPotency() const { return potency_; }
    // Held within MIN_POTENCY and MAX_POTENCY.
    void setPotency(int potency);
    // Stored potency below 2, and above 3.
    bool isDiluted() const { return potency_ < 2; }
    bool isPotent() const { return potency_ > 3; }

    // "Blessed ", "Cursed ", "Diluted " or "Potent " before an identified potion's name, the
    // first that applies; "Potion" until the hero has learnt the kind.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    std::optional<std::string> getDesc() const override;
    // The base cost times the stored potency's factor; a blessing adds nothing.
    int getBaseCost() const override;

    // Drinks the potion: the same as usePotion(c, none).
    bool consume(const std::shared_ptr<Creature>& c) override;
    // The user drinks it (no target) or has thrown it at the target. True when the potion is
    // used up; false without a user, and when a blessed potion refilled after drinking.
    bool usePotion(const std::shared_ptr<Creature>& user, const std::shared_ptr<Creature>& target);

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    std::optional<std::string> nameAs(bool identified) const;
    bool isKindKnownByHero() const;
    // The drinker's poison potion goes on the poisonable weapon in its main hand; false when
    // there is none and the potion must be drunk.
    bool coatWeapon(Creature& user);
    void announceDrink(Creature& user);
    void applyEffect(const Creature& user, Creature& affected);
    void refill(Creature& user);
    int getDefaultDuration() const;

    void addPoison(const Creature& user, Creature& affected, int kind);
    void addDisease(const Creature& user, Creature& affected, int kind);
    void addStatus(const Creature& user, Creature& affected, int kind, const char* name);
    void cure(Creature& affected);
    void heal(Creature& affected);

    void printNoEffect(const Creature& c) const;
    void printAffected(const Creature& c, const std::string& name) const;
    void printRefreshed(const Creature& c, const std::string& name) const;

    int effect_ = 0;
    int potency_ = 0;
};

} // namespace quarn
