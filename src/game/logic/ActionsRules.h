#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Area;
class Creature;
class Damage;
class Tile;

// Small helpers the step, cell, feature, trigger and item-use rules share.
namespace actions {

// The text, or an empty one for none.
inline std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}
// Whether the creature is the current hero.
bool isHero(const std::shared_ptr<Creature>& creature);
// Writes the line when the creature is the hero.
void tell(const std::shared_ptr<Creature>& creature, const std::optional<std::string>& line);
// Asks a map feature for the line of an outcome and writes it, for the hero only: the
// feature plays its own cue and shows its own effect while it answers, and another
// creature's kick, disarm or escape must not sound or show anywhere on the level.
template <class Outcome>
void tellOutcome(const std::shared_ptr<Creature>& creature, Outcome&& outcome) {
    if (isHero(creature)) {
        tell(creature, outcome());
    }
}
// The cell lies within `radius` cells of the hero in x and in y; false without a hero.
bool nearHero(int x, int y, int radius);
// The tile bursts apart on the cell in the view, with the picture it shows now.
void explode(const std::shared_ptr<Tile>& tile, int x, int y);
// The hero, when it is the creature and has no health left, dies of the cause.
void recordCauseOfDeath(const std::shared_ptr<Creature>& creature,
                        const std::optional<std::string>& cause);
// The harm of a map feature (no creature behind it) rolled and applied to the creature;
// nothing for none.
void harm(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
          const std::shared_ptr<Damage>& damage);
// A status effect of the kind put on the creature without a source.
void addStatus(const std::shared_ptr<Creature>& creature, int kind, int duration, int power);

} // namespace actions
} // namespace quarn
