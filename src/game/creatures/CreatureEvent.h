#pragma once

#include <memory>
#include <string>

namespace quarn {

class Creature;

// A notice that something others show of a creature changed, with the value before the change
// (or a detail of it, depending on the kind).
class CreatureEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int HEALTH_MODIFIED = 1;
    static constexpr int ENERGY_MODIFIED = 2;
    static constexpr int HUNGER_MODIFIED = 3;
    static constexpr int THIRST_MODIFIED = 4;
    static constexpr int STRENGTH_MODIFIED = 5;
    static constexpr int AGILITY_MODIFIED = 6;
    static constexpr int STAMINA_MODIFIED = 7;
    static constexpr int CHARISMA_MODIFIED = 8;
    static constexpr int PHYSICAL_MODIFIED = 9;
    static constexpr int DISEASE_MODIFIED = 10;
    static constexpr int POISON_MODIFIED = 11;
    static constexpr int FIRE_MODIFIED = 12;
    static constexpr int FROST_MODIFIED = 13;
    static constexpr int SHOCK_MODIFIED = 14;
    static constexpr int EXPERIENCE_GAINED = 15;
    static constexpr int LEVEL_GAINED = 16;
    static constexpr int EQUIPMENT_CHANGED = 17;
    static constexpr int EFFECTS_CHANGED = 18;
    static constexpr int LOCATION_CHANGED = 19;
    static constexpr int ABILITY_GAINED = 20;
    static constexpr int TRAINER_ACTIVATED = 21;
    static constexpr int TRAINER_CANCELLED = 22;
    static constexpr int TALENT_LEARNED = 23;
    static constexpr int TALENT_FORGOTTEN = 24;
    static constexpr int SPELL_LEARNED = 25;
    static constexpr int SPELL_FORGOTTEN = 26;
    static constexpr int FRIEND_GAINED = 27;
    static constexpr int FRIEND_LOST = 28;
    static constexpr int STATUS_CHANGED = 29;
    static constexpr int TOWN_ENTERED = 30;
    static constexpr int TOWN_EXITED = 31;
    static constexpr int EVENTS = 32;

    // The source is the creature that changed; it is not kept alive by the notice.
    CreatureEvent(int id, const Creature* source, int oldValue)
        : id_(id), source_(source), oldValue_(oldValue) {}

    int getID() const { return id_; }
    const Creature* getSource() const { return source_; }
    int getOldValue() const { return oldValue_; }

    // The constant's name of a kind ("HEALTH_MODIFIED"); "UNKNOWN_EVENT" for any other number.
    static const char* getName(int id);
    // "CreatureEvent (id=HEALTH_MODIFIED, source=Orc, oldValue=5)" and a line break.
    std::string toString() const;

private:
    int id_;
    const Creature* source_;
    int oldValue_;
};

// An observer of one creature's notices; it is called inside the creature's lock on the
// thread that changed the creature, and may call back into the creature.
class CreatureListener {
public:
    virtual ~CreatureListener() = default;
    virtual void handleCreatureEvent(const CreatureEvent& event) = 0;
};

} // namespace quarn
