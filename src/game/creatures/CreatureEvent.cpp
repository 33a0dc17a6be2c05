/*
 * Turns a creature notice into readable text by looking its id up in a table of names.
 */
#include "creatures/CreatureEvent.h"

#include "creatures/Creature.h"

namespace quarn {

namespace {

// The position is the event id, so the order must follow the constants: HEALTH_MODIFIED is 1 and
// stands second. A constant added without a name would leave a null pointer at the end.
constexpr const char* NAMES[CreatureEvent::EVENTS] = {
    "UNKNOWN_EVENT",     "HEALTH_MODIFIED",   "ENERGY_MODIFIED",   "HUNGER_MODIFIED",
    "THIRST_MODIFIED",   "STRENGTH_MODIFIED", "AGILITY_MODIFIED",  "STAMINA_MODIFIED",
    "CHARISMA_MODIFIED", "PHYSICAL_MODIFIED", "DISEASE_MODIFIED",  "POISON_MODIFIED",
    "FIRE_MODIFIED",     "FROST_MODIFIED",    "SHOCK_MODIFIED",    "EXPERIENCE_GAINED",
    "LEVEL_GAINED",      "EQUIPMENT_CHANGED", "EFFECTS_CHANGED",   "LOCATION_CHANGED",
    "ABILITY_GAINED",    "TRAINER_ACTIVATED", "TRAINER_CANCELLED", "TALENT_LEARNED",
    "TALENT_FORGOTTEN",  "SPELL_LEARNED",     "SPELL_FORGOTTEN",   "FRIEND_GAINED",
    "FRIEND_LOST",       "STATUS_CHANGED",    "TOWN_ENTERED",      "TOWN_EXITED"};

} // namespace

const char* CreatureEvent::getName(int id) {
    return id >= 0 && id < EVENTS ? NAMES[id] : NAMES[UNKNOWN_EVENT];
}

// Reads the source through its bare pointer, so the creature must still exist; a null source
// prints as "null".
std::string CreatureEvent::toString() const {
    return std::string("CreatureEvent (id=") + getName(id_) +
           ", source=" + (source_ ? source_->toString() : "null") +
           ", oldValue=" + std::to_string(oldValue_) + ")\n";
}

} // namespace quarn
