#pragma once

#include "dungeons/Location.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quarn {

class Area;

// A creature standing on a level: its cell, its property bits, the status effects it carries
// and the creatures it counts as friends.
class Creature {
public:
    // Property bits (bit index i has the value 2^i).
    static constexpr int FEMALE = 0;
    static constexpr int HUGE = 5;
    static constexpr int MEDIUM = 8;
    static constexpr int HUMANOID = 10;
    static constexpr int HIDDEN = 18;
    static constexpr int DEADENED = 30;

    Creature();
    virtual ~Creature() = default;

    // A new creature of the same kind with a copy of this one's state.
    virtual std::shared_ptr<Creature> duplicate() const;

    int getX() const { return x; }
    int getY() const { return y; }
    // A fresh copy of the creature's cell.
    Location getLocation() const { return Location(x, y); }
    std::shared_ptr<Area> getArea() const { return area.lock(); }
    void setLocation(int column, int row);
    void setArea(const std::shared_ptr<Area>& level) { area = level; }

    // The name shown to the player: "Invisible creature" for an invisible creature other than
    // the hero, else the name as listed (none until it is given one).
    std::optional<std::string> getName() const;
    // The name as listed, never replaced by the shown form.
    const std::optional<std::string>& getUnmodifiedName() const { return name; }
    void setName(std::optional<std::string> listed) { name = std::move(listed); }
    // The text form: the name ("null" without one).
    std::string toString() const { return name.value_or("null"); }

    // The unique id by which friend lists, targets and levels refer to the creature.
    const std::string& getID() const { return identifier; }
    const std::string& getIdentifier() const { return identifier; }
    void setIdentifier(const std::string& id) { identifier = id; }

    // Health points; dead at 0 or less.
    int getHealth() const { return health; }
    void setHealth(int points) { health = points; }
    bool isDead() const { return health <= 0; }

    int getProperties() const { return properties; }
    void setProperties(int bits) { properties = bits; }
    bool hasProperty(int bit) const { return (properties & (1 << bit)) != 0; }
    bool isFemale() const { return hasProperty(FEMALE); }
    bool isHidden() const { return hasProperty(HIDDEN); }
    void setHidden(bool on);
    // A polymorphed creature is never huge, whatever its bits say.
    bool isHuge() const { return !isPolymorphed() && hasProperty(HUGE); }
    // A polymorphed creature never counts as humanoid, whatever its bits say.
    bool isHumanoid() const { return !isPolymorphed() && hasProperty(HUMANOID); }

    void addStatusEffect(int kind) { statusEffects.insert(kind); }
    void removeStatusEffect(int kind) { statusEffects.erase(kind); }
    bool hasStatusEffect(int kind) const { return statusEffects.count(kind) > 0; }
    bool isDeafened() const;
    bool isPolymorphed() const;
    bool isBlinded() const;
    // The invisible status effect, or hidden.
    bool isInvisible() const;

    // While levitating the creature floats over the floor. The kinds with wings (beasts and
    // monsters) also count as levitated by their winged attribute.
    virtual bool isLevitated() const;

    // Experience: the level (1 to 20) rises whenever the value reaches the next level's entry
    // of EXP_LEVELS (5 x L x (L - 1)); the value stops at 1900, level 20.
    static constexpr int MAX_LEVEL = 20;
    int getExperience() const { return experience; }
    int getLevel() const { return experienceLevel; }
    // Adds the amount (a loss never lowers the level).
    virtual void gainExperience(int amount);

    // The creature's own light radius, as its list row gives it.
    void setLightRadius(int radius) { lightRadius = radius; }
    // The light the creature gives in cells, 0 for none: its own radius, one more while on
    // fire. A creature other than the hero gives none while invisible, or while dead unless
    // it is huge.
    int getLightRadius() const;
    // Beasts (and every polymorphed creature) see in the dark only a short way.
    virtual bool isBeast() const { return isPolymorphed(); }

    void addFriend(const std::string& id) { friends.insert(id); }
    // True when other is present and stands on this creature's friend list.
    bool isFriend(const std::shared_ptr<Creature>& other) const;

    // The creature's own step sound: one path or two joined by a comma; none when it has none.
    virtual std::optional<std::string> getMoveSoundPath();
    void setMoveSoundPath(std::optional<std::string> path) { moveSound = std::move(path); }

private:
    int x = 0;
    int y = 0;
    int health = 1;
    int experience = 0;
    int experienceLevel = 1;
    int lightRadius = 0;
    std::weak_ptr<Area> area;
    std::optional<std::string> name;
    std::string identifier;
    int properties = 0;
    std::set<int> statusEffects;
    std::set<std::string> friends;
    std::optional<std::string> moveSound;
};

} // namespace quarn
