#pragma once

#include "dungeons/Location.h"
#include "xml/Extensible.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Area;
class Creature;
class Result;
class XMLNode;
class XMLTree;

// The harm something does: a dice text and the kinds of harm as property bits. Stored as the
// "damage" element (attributes "expression" and "properties") under the weapons, shields and
// arrows of the item lists and saves and the traps and storages of level saves.
class Damage : public Extensible {
public:
    static constexpr int PHYSICAL = 1;
    static constexpr int MAGICAL = 2;
    static constexpr int DISEASE = 4;
    static constexpr int POISON = 8;
    static constexpr int FIRE = 16;
    static constexpr int FROST = 32;
    static constexpr int SHOCK = 64;
    static constexpr int ENERGY_DRAIN = 128;
    static constexpr int HEALTH_DRAIN = 256;
    static constexpr int KNOCK_BACK = 512;
    // No channel of its own: a trap that carries it moves its victim.
    static constexpr int TELEPORT = 1024;
    static constexpr int CORROSIVE = 2048;

    // The amount of each kind of harm while a hit is worked out. Wide, so that resistances and
    // rolls at the ends of the int range add up without wrapping; a Result keeps them as ints.
    struct Channels {
        std::int64_t physical = 0;
        std::int64_t magical = 0;
        std::int64_t disease = 0;
        std::int64_t poison = 0;
        std::int64_t fire = 0;
        std::int64_t frost = 0;
        std::int64_t shock = 0;
        std::int64_t energyDrain = 0;
        std::int64_t healthDrain = 0;
        std::int64_t knockBack = 0;
        std::int64_t corrosion = 0;

        // The start of a hit on the target: minus each of its resistances (its helmets' for a
        // critical hit) in the physical, disease, poison, fire, frost and shock channels.
        static Channels resistedBy(const Creature& target, bool critical);
        // Adds one rolled amount to the channels the damage carries: whole to the physical
        // channel, half to the magical one beside a physical share (else whole), and half to
        // every other kind beside a physical or magical share (else whole).
        void split(std::int64_t amount, const Damage& damage);
        // The channels of a rolled result.
        static Channels of(const Result& result);
        // Writes every channel into the result (within the int range; the result keeps none
        // below 0).
        void storeIn(Result& result) const;
        // The value as a Result channel takes it: within the int range.
        static int narrow(std::int64_t amount);
    };

    // The cell the hero has been knocked back to, until the view moves the hero there.
    static std::optional<Location> knockBackLocation;

    // Applies a rolled hit to the victim: reflection, ethereal and vulnerable scaling, armour
    // wear, the riders of the damage kinds and weapon enchantments, drains, knock-back, the
    // health and weapon poison, the hero's challenges and cause of death. Nothing for no level,
    // victim or result; the attacker may be none (a trap, a feature). The dead are left to the
    // turn loop.
    static void applyDamageEffects(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& attacker,
                                   const std::shared_ptr<Creature>& victim,
                                   const std::shared_ptr<Result>& result);

    // Physical damage of the dice text.
    explicit Damage(const std::optional<std::string>& expression);
    Damage(const std::optional<std::string>& expression, int properties);
    Damage(const Damage& other) = default;
    // Read from a "damage" element; properties 0 when the element has none.
    explicit Damage(const std::shared_ptr<XMLNode>& node);
    Damage& operator=(const Damage&) = default;
    ~Damage() override = default;

    // One roll of the dice text; 0 without one.
    int getDamage() const;

    const std::optional<std::string>& getExpression() const { return expression; }
    // None and the text "null" both store none.
    void setExpression(const std::optional<std::string>& text);
    int getProperties() const { return properties; }
    void setProperties(int bits) { properties = bits; }

    bool isPhysical() const { return has(PHYSICAL); }
    bool isMagical() const { return has(MAGICAL); }
    bool isDisease() const { return has(DISEASE); }
    bool isPoison() const { return has(POISON); }
    bool isFire() const { return has(FIRE); }
    bool isFrost() const { return has(FROST); }
    bool isShock() const { return has(SHOCK); }
    bool drainsEnergy() const { return has(ENERGY_DRAIN); }
    bool drainsHealth() const { return has(HEALTH_DRAIN); }
    bool knocksBack() const { return has(KNOCK_BACK); }
    bool teleports() const { return has(TELEPORT); }
    bool isCorrosive() const { return has(CORROSIVE); }

    void setPhysical(bool on) { set(PHYSICAL, on); }
    void setMagical(bool on) { set(MAGICAL, on); }
    void setDisease(bool on) { set(DISEASE, on); }
    void setPoison(bool on) { set(POISON, on); }
    void setFire(bool on) { set(FIRE, on); }
    void setFrost(bool on) { set(FROST, on); }
    void setShock(bool on) { set(SHOCK, on); }
    void setEnergyDrain(bool on) { set(ENERGY_DRAIN, on); }
    void setHealthDrain(bool on) { set(HEALTH_DRAIN, on); }
    void setKnockback(bool on) { set(KNOCK_BACK, on); }
    void setTeleport(bool on) { set(TELEPORT, on); }
    void setCorrosive(bool on) { set(CORROSIVE, on); }

    // The "damage" element: the expression only when there is one, the properties always.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Nothing for none; an absent "properties" keeps the bits as they are.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // The dice text; none without one.
    const std::optional<std::string>& toString() const { return expression; }

private:
    bool has(int bit) const { return (properties & bit) > 0; }
    void set(int bit, bool on) { properties = on ? properties | bit : properties & ~bit; }

    std::optional<std::string> expression;
    int properties = 0;
};

} // namespace quarn
