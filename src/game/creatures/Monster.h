#pragma once

#include "creatures/Creature.h"
#include "creatures/Familiar.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The great beasts: bears, drakes, infernals, the lobs, wraiths, banshees, glutopods, lashers
// and slicers. A monster strikes with one hand a turn, may belong to an owner, and can be
// frozen to death.
class Monster : public Creature, public Familiar {
public:
    // A random monster of the monster list at a random level.
    Monster();
    // The monster of that row; the "Dark prince" is known as Prince Morvek.
    explicit Monster(const std::string& listedName);
    Monster(const Monster& other);
    explicit Monster(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    // The common element with "owner" after it when the monster has one.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::optional<std::string> getOwner() const override { return owner; }
    void setOwner(const std::optional<std::string>& id) override;

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;
    // A winged monster flies over what catches walkers.
    bool isLevitated() const override;

    // The hand of this turn: the off hand's item on the off turns when there is one, else the
    // main hand's. The off hand never counts as an off-hand weapon.
    std::shared_ptr<Item> getMainHandItem() const override;
    std::shared_ptr<Item> getOffhandItem() const override { return nullptr; }
    // The common end of turn, then the other hand's turn.
    void finishTurn(const std::shared_ptr<Area>& level) override;

    // Whether every blow taken since full health came from bare hands; set by the damage rules.
    bool isBearhand() const { return bearhand; }
    void setBearhand(bool on) { bearhand = on; }
    void addFrostDamage(int amount);
    int getFrostDamage() const { return frostDamage; }
    // Once the frost taken reaches the maximum health.
    bool isFrozenToDeath() const;

    bool isBear() const { return isNamedWith("bear"); }
    bool isDrake() const { return isNamedWith("drake"); }
    bool isInfernal() const { return isNamedWith("infernal"); }
    bool isMamalob() const { return isNamedWith("mamalob"); }
    bool isPapalob() const { return isNamedWith("papalob"); }
    bool isWraith() const { return isNamedWith("wraith"); }
    bool isBanshee() const { return isNamedWith("banshee"); }
    bool isGlutopod() const { return isNamedWith("glutopod"); }
    bool isLasherOrSlicer() const { return isNamedWith("lasher") || isNamedWith("slicer"); }

    int getCreatureListIndex() const override { return MONSTERS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(MONSTERS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(MONSTERS);
    }

private:
    // The friendship test of the first row that the monster's own name matches; none when it
    // matches no row (then it is neither friend nor foe but by the common rule).
    enum class Pack { None, Bear, Drake, Infernal, Lob, Wraith, Glutopod, Lasher };
    Pack pack() const;
    bool isKin(Pack own, const std::shared_ptr<Creature>& other) const;

    std::optional<std::string> owner;
    bool offhand = false;
    bool bearhand = false;
    int frostDamage = 0;
};

} // namespace quarn
