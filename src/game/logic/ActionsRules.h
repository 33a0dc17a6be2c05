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
// Writes the line, a missing one as an empty line, when the creature is the hero.
void tellEvenEmpty(const std::shared_ptr<Creature>& creature,
                   const std::optional<std::string>& line);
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

// Texts of a cell as the hero meets it: entering, looking and naming it as hit.
std::optional<std::string> cellEntryText(const Area& area, int x, int y);
std::optional<std::string> cellLookText(const Area& area, int x, int y);
std::string cellHitText(const Area& area, int x, int y);
// The visible creatures of the square of that radius around the cell, the centre left out.
int countCreaturesWithin(const Area& area, int x, int y, int radius);

} // namespace actions
} // namespace quarn

namespace quarn {
class Weapon;
namespace actions {

// The melee rules as the step, charge and dig rules reach them.
bool meleeAttack(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                 int x, int y, int talent);
bool mayAttack(const std::shared_ptr<Creature>& attacker, const std::shared_ptr<Creature>& victim);
void meleeBlow(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
               const std::shared_ptr<Creature>& victim, const std::shared_ptr<Weapon>& weapon,
               int talent, bool offhand);
void wearWeapon(const std::shared_ptr<Creature>& owner, const std::shared_ptr<Weapon>& weapon);

} // namespace actions
} // namespace quarn

namespace quarn::actions {
// The level's shirt encounter of that number.
void shirtEncounter(const std::shared_ptr<Area>& area, int event);
} // namespace quarn::actions

namespace quarn::actions {
// The cell hit, with "the": the feature, "the wall" or "the floor".
std::string cellTheHitText(const Area& area, int x, int y);
} // namespace quarn::actions
