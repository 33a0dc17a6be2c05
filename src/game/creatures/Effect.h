#pragma once

#include "xml/Extensible.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class Effects;

// One status effect on a creature: its kind, the turns it has left (-1 for ever), its power
// level and the id of the creature that caused it. The effect keeps only a weak link to its
// carrier, so an entry handed out by the list never keeps a dead creature alive.
class Effect : public Extensible {
public:
    static constexpr int MIN_POWER_LEVEL = 0;
    static constexpr int MAX_POWER_LEVEL = 5;
    // The largest power a saved effect is read with, either sign.
    static constexpr int MAX_SAVED_POWER_LEVEL = 1000;
    static constexpr int MAX_DURATION = 300;

    // The kind, duration and power level go through the setters' bounds.
    Effect(int type, int duration, int powerLevel, std::weak_ptr<Creature> creature,
           std::optional<std::string> source);
    // A copy of all fields as they are, without the setters' bounds.
    // The copy belongs to no list until one takes it.
    Effect(const Effect& other);
    // The same copy carried by another creature (a duplicated creature's own list).
    Effect(const Effect& other, std::weak_ptr<Creature> carrier);
    Effect& operator=(const Effect&) = delete;
    // Values as stored in the element; fields it does not give stay 0 or none.
    Effect(const std::shared_ptr<XMLNode>& node, std::weak_ptr<Creature> creature);

    int getType() const { return type; }
    int getDuration() const { return duration; }
    int getPowerLevel() const { return powerLevel; }
    std::shared_ptr<Creature> getCreature() const { return creature.lock(); }
    const std::optional<std::string>& getSource() const { return source; }

    // A kind outside 1..72 stores 0.
    void setType(int kind);
    // 0 or less stores -1 (permanent); above 300 stores 300.
    void setDuration(int turns);
    // Cut to 0..5.
    void setPowerLevel(int level);

    std::optional<std::string> getName() const;
    std::optional<std::string> getUpperCaseName() const;
    std::optional<std::string> getLowerCaseName() const;
    std::string toString() const { return getName().value_or("null"); }

    bool isBuffEffect() const;
    bool isMagicEffect() const;
    bool isCurseEffect() const;
    bool isPoisonEffect() const;
    bool isDiseaseEffect() const;
    bool isDamageEffect() const;

    // One turn of the carrier: counts down and acts. True when the effect has run out and
    // the list must remove it. A dead carrier's effects do nothing.
    bool processEffect();

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

private:
    // The magic kinds' warnings and the healing touch.
    void handleMagic(Creature& carrier);
    void handleCasterLines(Creature& carrier);
    void handleRenewingTouch(Creature& carrier);
    void handleCurse(Creature& carrier);
    void handleCurseOfAgony(Creature& carrier);
    void handleCurseOfGluttony(Creature& carrier);
    void handleCurseOfHunger(Creature& carrier);
    void handleCurseOfSloth(Creature& carrier);
    void handleCurseOfThirst(Creature& carrier);
    void handlePoison(Creature& carrier);
    void handleDeadlyPoison(Creature& carrier);
    void handleDrainingPoison(Creature& carrier);
    void handleLeechingPoison(Creature& carrier);
    void handleDisease(Creature& carrier, int kind);
    void handleOnFire(Creature& carrier);

    // One 2D6 roll that succeeds at base + power level + the carrier's critical-failure
    // modifier or less.
    bool check(const Creature& carrier, int base) const;
    int criticalFailureModifier(const Creature& carrier) const;
    Creature* carrier() const;
    // Gives the carrier a status for D6 turns, or ability damage, with this entry's power
    // and source.
    void giveStatus(int kind) const;
    void giveDamage(int kind) const;
    // Loses health with this entry's source; a hero brought to 0 or less gets the cause.
    void hurt(Creature& carrier, int amount, const char* causeOfDeath) const;

    int type = 0;
    int duration = 0;
    int powerLevel = 0;
    std::weak_ptr<Creature> creature;
    std::optional<std::string> source;
    // The list that holds the entry, while it does: the tick gives its statuses and ability
    // damage to that list, and reaches the carrier through it.
    Effects* list = nullptr;

    friend class Effects;
};

} // namespace quarn
