/*
 * Inspects a level at one moment and reports the first broken rule as a text, or nothing when the
 * rules hold. checkCells needs only the current level, while the vanishing rule compares two
 * moments: takeCensus records where the items are, and checkVanished takes an older and a newer
 * census and asks canBeUsedUp about whatever is missing. Items are told apart by address and not
 * by name, so two swords of one name count as two. The caller must keep the older census, since
 * only the set of shared pieces outlives a call.
 */
#include "ScenarioChecks.h"

#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Consumable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"

#include <map>
#include <set>
#include <utility>

namespace quarn::scenario {

namespace {

// The built-in pieces every creature of a kind holds as one object (claws, bites, the fist,
// the dog's heirlooms): no item of the level, so the census passes them by.
const std::set<const Item*>& sharedPieces() {
    // Filled on the first call and kept, because takeCensus looks up an address here for every
    // item it meets.
    static const std::set<const Item*> pieces = [] {
        std::set<const Item*> all;
        for (const auto* weapon :
             {&Weapon::FIST(), &Weapon::BARBED_WHIP(), &Weapon::MASSIVE_CLAW(),
              &Weapon::CORROSIVE_BITE(), &Weapon::FEROCIOUS_BITE(), &Weapon::INFECTIOUS_BITE(),
              &Weapon::VAMPIRIC_BITE(), &Weapon::VENOMOUS_BITE(), &Weapon::VICIOUS_BITE(),
              &Weapon::FIRE_BREATH(), &Weapon::FROST_BREATH(), &Weapon::GHOSTLY_TOUCH(),
              &Weapon::GIANT_TENTACLE()}) {
            all.insert(weapon->get());
        }
        all.insert(Shield::FIST().get());
        for (const auto* armour :
             {&Beast::HARDENED_SKIN(), &Beast::WINTER_FUR_COAT(), &Beast::ARCTIC_FUR_COAT()}) {
            all.insert(armour->get());
        }
        all.insert(Beast::RARE_BREED_RING().get());
        all.insert(Beast::EPIC_BREED_RING().get());
        return all;
    }();
    return pieces;
}

std::string cellText(int x, int y) {
    return std::to_string(x) + ", " + std::to_string(y);
}

std::string nameOf(const Item& item) {
    return "\"" + item.getStoredName().value_or("?") + "\"";
}

std::string nameOf(const Creature& creature) {
    return "\"" + creature.getName().value_or("?") + "\"";
}

} // namespace

std::optional<std::string> ScenarioChecks::checkCells(const Area& level) {
    // Maps a cell to the living creature first met there. The dead are skipped, so a corpse and a
    // living creature may have the same position.
    std::map<std::pair<int, int>, const Creature*> taken;
    for (int i = 0; i < level.getCreatureCount(); ++i) {
        auto creature = level.getCreature(i);
        if (!creature || creature->isDead()) {
            continue;
        }
        const int x = creature->getX();
        const int y = creature->getY();
        // The bounds test comes first, so a position outside the level never reaches the two map
        // lookups.
        if (!level.contains(x, y) || level.isWall(x, y) || !level.isPassable(x, y)) {
            return nameOf(*creature) + " stands on a wall or impassable cell at " + cellText(x, y);
        }
        // emplace leaves an existing entry alone, so on a clash `at` still points to the creature
        // that came first and the text can name both.
        auto [at, fresh] = taken.emplace(std::pair{x, y}, creature.get());
        if (!fresh) {
            return nameOf(*creature) + " and " + nameOf(*at->second) + " share the cell " +
                   cellText(x, y);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioChecks::takeCensus(const Area& level, Census& census) {
    census = {};
    // The value is the item's index in census.items and census.places, which grow in step; a
    // second sighting uses it to find the first place.
    std::map<const Item*, std::size_t> seen;
    std::optional<std::string> fault;
    auto add = [&](const std::shared_ptr<Item>& item, const std::string& place) {
        // An empty slot is passed over, and after the first fault the remaining calls do nothing:
        // that fault is the one returned, and the census stays incomplete.
        if (!item || fault || sharedPieces().count(item.get())) {
            return;
        }
        auto [at, fresh] = seen.emplace(item.get(), census.items.size());
        if (!fresh) {
            fault =
                nameOf(*item) + " is in two places: " + census.places[at->second] + " and " + place;
            return;
        }
        census.items.push_back(item);
        census.places.push_back(place);
    };
    for (int i = 0; i < level.getItemCount(); ++i) {
        auto item = level.getItem(i);
        if (item) {
            add(item, "the floor at " + cellText(item->getX(), item->getY()));
        }
    }
    for (int i = 0; i < level.getCreatureCount(); ++i) {
        auto creature = level.getCreature(i);
        if (!creature) {
            continue;
        }
        // Dead creatures are not skipped here, unlike in checkCells, so what they still hold stays
        // in the census.
        const std::string owner =
            nameOf(*creature) + " at " + cellText(creature->getX(), creature->getY());
        if (const auto& pack = creature->getItemArray()) {
            for (int k = 0; k < pack->getItemCount(); ++k) {
                add(pack->getItem(k), "the pack of " + owner);
            }
        }
        if (const auto& body = creature->getEquipment()) {
            for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
                add(body->getItem(slot), "slot " + std::to_string(slot) + " of " + owner);
            }
        }
    }
    return fault;
}

// Static, broken or damaged pieces pass whatever their type; otherwise only the four types below
// do. An undamaged ring that is not static must therefore turn up in the next census.
bool ScenarioChecks::canBeUsedUp(const Item& item) {
    if (item.isStatic() || item.isBroken() || item.isDamaged()) {
        return true;
    }
    return dynamic_cast<const Arrow*>(&item) || dynamic_cast<const Coin*>(&item) ||
           dynamic_cast<const Consumable*>(&item) || dynamic_cast<const Scroll*>(&item);
}

std::optional<std::string> ScenarioChecks::checkVanished(const Census& before,
                                                         const Census& after) {
    std::set<const Item*> now;
    for (const auto& item : after.items) {
        now.insert(item.get());
    }
    for (std::size_t i = 0; i < before.items.size(); ++i) {
        const auto& item = before.items[i];
        // The older census shares ownership of its items, so one that left the level is still
        // alive here: its state can be read, and no new item can have taken its address and hidden
        // the loss.
        if (!now.count(item.get()) && !canBeUsedUp(*item)) {
            return nameOf(*item) + " vanished from " + before.places[i];
        }
    }
    return std::nullopt;
}

} // namespace quarn::scenario
