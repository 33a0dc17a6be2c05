#pragma once

#include "dungeons/Location.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn {

class Area;
class CreatureEvent;
class CreatureListener;

// A creature standing on a level: its cell, its property bits, the status effects it carries
// and the creatures it counts as friends.
class Creature {
public:
    // Property bits (bit index i has the value 2^i).
    static constexpr int FEMALE = 0;
    static constexpr int MEDIUM = 8;
    static constexpr int HUMANOID = 10;
    static constexpr int DEADENED = 30;

    Creature();
    virtual ~Creature() = default;

    int getX() const { return x; }
    int getY() const { return y; }
    // A fresh copy of the creature's cell.
    Location getLocation() const { return Location(x, y); }
    std::shared_ptr<Area> getArea() const { return area.lock(); }
    void setLocation(int column, int row);
    void setArea(const std::shared_ptr<Area>& level) { area = level; }

    // The name as listed; none until it is given one.
    const std::optional<std::string>& getName() const { return name; }
    void setName(std::optional<std::string> listed) { name = std::move(listed); }
    // The text form: the name ("null" without one).
    std::string toString() const { return name.value_or("null"); }

    const std::string& getIdentifier() const { return identifier; }
    void setIdentifier(const std::string& id) { identifier = id; }

    int getProperties() const { return properties; }
    void setProperties(int bits) { properties = bits; }
    bool hasProperty(int bit) const { return (properties & (1 << bit)) != 0; }
    bool isFemale() const { return hasProperty(FEMALE); }
    // A polymorphed creature never counts as humanoid, whatever its bits say.
    bool isHumanoid() const { return !isPolymorphed() && hasProperty(HUMANOID); }

    void addStatusEffect(int kind) { statusEffects.insert(kind); }
    void removeStatusEffect(int kind) { statusEffects.erase(kind); }
    bool hasStatusEffect(int kind) const { return statusEffects.count(kind) > 0; }
    bool isDeafened() const;
    bool isPolymorphed() const;
    bool isBlinded() const;
    // Beasts (and every polymorphed creature) see in the dark only a short way.
    virtual bool isBeast() const { return isPolymorphed(); }

    void addFriend(const std::string& id) { friends.insert(id); }
    // True when other is present and stands on this creature's friend list.
    bool isFriend(const std::shared_ptr<Creature>& other) const;

    // The creature's own step sound: one path or two joined by a comma; none when it has none.
    virtual std::optional<std::string> getMoveSoundPath();
    void setMoveSoundPath(std::optional<std::string> path) { moveSound = std::move(path); }

    // Observers are not owned; an absent or already registered one is ignored.
    void addCreatureListener(CreatureListener* listener);
    void removeCreatureListener(CreatureListener* listener);
    // Hands the notice to every listener in order of registration; one registered during the
    // delivery receives it too.
    void processCreatureEvent(const CreatureEvent& event);

protected:
    // Guards the setters and the delivery of their notices; a listener may call back.
    std::recursive_mutex& lock() const { return lock_; }

private:
    mutable std::recursive_mutex lock_;
    std::vector<CreatureListener*> creatureListeners;
    int x = 0;
    int y = 0;
    std::weak_ptr<Area> area;
    std::optional<std::string> name;
    std::string identifier;
    int properties = 0;
    std::set<int> statusEffects;
    std::set<std::string> friends;
    std::optional<std::string> moveSound;
};

} // namespace quarn
