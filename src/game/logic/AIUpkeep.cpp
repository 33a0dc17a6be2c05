/*
 * Looks after a creature's gear and needs: what it can take up, what it picks from the ground,
 * what it eats and whether it may rest. The methods named can or has only inspect, while
 * equipItem, equipArrows, lootItem and eatFood act on the creature and the area. Gear and loot are
 * chosen by ladders in which the first match wins, so the order of the checks is the order of
 * preference and moving one changes behaviour.
 */
#include "logic/AI.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Shroom.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "util/Random.h"

#include <cstdlib>
#include <optional>

namespace quarn {

namespace {

constexpr int kReportRange = 6;
// A meter below this value means hungry (or thirsty).
constexpr int kNeedLimit = 1080;
// These are levels, compared with getHungerLevel and getThirstLevel; kNeedLimit is for the raw
// meters from getHunger and getThirst. The two scales must not be mixed.
constexpr int kSatiated = 4;
constexpr int kSated = 3;
constexpr int kOutOfRange = 7;
// Slot numbers for getEquippedItem.
constexpr int kHelmetSlot = 4;
constexpr int kArmourSlot = 5;
constexpr int kAmuletSlot = 6;
constexpr int kFirstRingSlot = 7;
constexpr int kSecondRingSlot = 8;
constexpr int kPrimaryMainHand = 0;
// Rings a creature never puts on: the cursed kinds and the familiar's.
constexpr int kShunnedRings = Rings::CURSE_MASK | Rings::FAMILIAR;
constexpr int kNomDuration = 1000;

bool hungry(const Creature& c) {
    // A negative meter means no need at all: 0 and 1079 count as hungry, -1 and 1080 do not.
    return c.getHunger() >= 0 && c.getHunger() < kNeedLimit;
}
bool thirsty(const Creature& c) {
    return c.getThirst() >= 0 && c.getThirst() < kNeedLimit;
}

// Null for an empty hand and also for a held item that is no weapon, so a null result does not
// prove that the hand is free.
std::shared_ptr<Weapon> mainWeapon(const Creature& c) {
    return std::dynamic_pointer_cast<Weapon>(c.getMainHandItem());
}

bool reporting(const Creature& c) {
    const auto& hero = Singletons::player;
    // Measured on each axis, so the area is a square: a creature (6, 6) away from the hero
    // reports, one (7, 0) away does not.
    return hero && std::abs(c.getX() - hero->getX()) <= kReportRange &&
           std::abs(c.getY() - hero->getY()) <= kReportRange;
}

// Whether the creature carries missiles for the weapon.
bool carriesAmmunition(const Creature& c, const Weapon& weapon) {
    const auto& pack = c.getItemArray();
    if (!pack) {
        return false;
    }
    // Only the pack is searched; missiles already in the off hand do not count.
    return (weapon.usesArrows() && pack->containsArrows()) ||
           (weapon.usesBolts() && pack->containsBolts());
}

bool secondarySet(const Creature& c) {
    return c.getEquipment() && c.getEquipment()->isSecondaryWeaponSet();
}

// What to put on and where. The flag is set for a second small weapon and for the second ring;
// equipItem hands both values on to Actions.
struct Choice {
    std::shared_ptr<Item> item;
    bool secondSlot = false;
};

// The first rung of the ladder that every armed or unarmed creature climbs.
std::optional<Choice> commonRung(const Creature& c) {
    const auto& pack = c.getItemArray();
    if (!pack) {
        return std::nullopt;
    }
    const auto w = mainWeapon(c);
    // With no weapon in hand both flags are false, so an empty hand counts as neither small nor
    // two-handed.
    const bool small = w && w->isSmall();
    const bool twoHanded = w && w->isTwoHanded();
    const bool offEmpty = !c.getOffhandItem();
    // The test for a two-handed weapon keeps a creature that already wields one from swapping it
    // for the next large weapon in its pack.
    if (c.isTalentKnown(Talents::SWEEPING_BLOW) && !twoHanded && offEmpty &&
        pack->containsLargeMeleeWeapons()) {
        return Choice{pack->getFirstLargeMeleeWeapon()};
    }
    // Only a small weapon is exchanged, so a heavier one is kept. An empty hand does not pass this
    // test; unarmedRung serves these talents then.
    if ((c.isTalentKnown(Talents::CRUSHING_BLOW) || c.isTalentKnown(Talents::KILLING_BLOW)) &&
        small && pack->containsMediumMeleeWeapons()) {
        return Choice{pack->getFirstMediumMeleeWeapon()};
    }
    if (c.isTalentKnown(Talents::DUAL_WIELD)) {
        // Dual wielding is reached in two calls: the first trades a two-handed weapon for a small
        // one, and a later one, with a small weapon in hand and the off hand free, adds another in
        // the second slot.
        if (twoHanded && pack->containsSmallMeleeWeapons()) {
            return Choice{pack->getFirstSmallMeleeWeapon()};
        }
        if (small && offEmpty && pack->containsSmallMeleeWeapons()) {
            return Choice{pack->getFirstSmallMeleeWeapon(), true};
        }
    }
    // Stands after the dual wield step, so a second small weapon gets the free off hand before a
    // shield does.
    if ((c.isTalentKnown(Talents::SHIELD_BASH) || c.isMelee()) && !twoHanded && offEmpty &&
        pack->containsShields()) {
        return Choice{pack->getFirstShield()};
    }
    if (!c.getEquippedItem(kHelmetSlot) && pack->containsHelmets()) {
        return Choice{pack->getFirstHelmet()};
    }
    if (!c.getEquippedItem(kArmourSlot) && pack->containsArmours()) {
        return Choice{pack->getFirstArmour()};
    }
    if (!c.getEquippedItem(kAmuletSlot)) {
        if (auto amulet = pack->getFirstAmulet(true)) {
            return Choice{amulet};
        }
    }
    auto ring = std::dynamic_pointer_cast<Ring>(pack->getFirstRing(true));
    // A familiar's ring first in the pack keeps every ring off the fingers.
    const bool ringFits = ring && (ring->getEffect() & kShunnedRings) == 0;
    // The same ring is the candidate for both fingers, and the second is tried only when the first
    // is taken.
    if (!c.getEquippedItem(kFirstRingSlot) && ringFits) {
        return Choice{ring};
    }
    if (!c.getEquippedItem(kSecondRingSlot) && ringFits) {
        return Choice{ring, true};
    }
    return std::nullopt;
}

// What an empty-handed creature takes up first.
std::optional<Choice> unarmedRung(const Creature& c) {
    const auto& pack = c.getItemArray();
    if (!pack) {
        return std::nullopt;
    }
    // Casters and creatures switched to their secondary set pass over ranged weapons here and go
    // on to the melee steps.
    if (!c.isCaster() && c.isRanged() && !secondarySet(c) && pack->containsRangedWeapons()) {
        return Choice{pack->getFirstRangedWeapon()};
    }
    if (c.isTalentKnown(Talents::SWEEPING_BLOW) && pack->containsLargeMeleeWeapons()) {
        return Choice{pack->getFirstLargeMeleeWeapon()};
    }
    if ((c.isTalentKnown(Talents::CRUSHING_BLOW) || c.isTalentKnown(Talents::KILLING_BLOW)) &&
        pack->containsMediumMeleeWeapons()) {
        return Choice{pack->getFirstMediumMeleeWeapon()};
    }
    // The fallback for creatures without a fitting talent or without the weapon size it asks for.
    if (pack->containsMeleeWeapons()) {
        return Choice{pack->getFirstMeleeWeapon()};
    }
    return std::nullopt;
}

} // namespace

bool AI::hasMeleeWeaponEquipped(const std::shared_ptr<Creature>& creature) {
    if (!creature) {
        return false;
    }
    const auto w = mainWeapon(*creature);
    return w && w->isMelee();
}

bool AI::hasRangedWeaponEquipped(const std::shared_ptr<Creature>& creature) {
    if (!creature) {
        return false;
    }
    const auto w = mainWeapon(*creature);
    const auto missiles = std::dynamic_pointer_cast<Arrow>(creature->getOffhandItem());
    // A slowed weapon does not count as ready even with matching missiles. canRearmWeapon makes
    // the same test with that last condition reversed, so the two are never true together.
    return w && missiles && w->arrowsMatch(missiles) && !w->isSlowed();
}

bool AI::canEquipMeleeWeapon(const std::shared_ptr<Creature>& creature) {
    return creature && creature->getItemArray() && creature->getItemArray()->containsMeleeWeapons();
}

bool AI::canEquipRangedWeapon(const std::shared_ptr<Creature>& creature) {
    return creature && creature->getItemArray() &&
           creature->getItemArray()->containsRangedWeapons();
}

// Asks whether going back to the primary set is worthwhile: its main hand must hold a ranged
// weapon and the pack must have missiles for it.
bool AI::canEquipPrimaryWeapon(const std::shared_ptr<Creature>& creature) {
    if (!creature || !creature->isRanged() || !secondarySet(*creature)) {
        return false;
    }
    const auto primary =
        std::dynamic_pointer_cast<Weapon>(creature->getEquippedItem(kPrimaryMainHand));
    return primary && primary->isRanged() && carriesAmmunition(*creature, *primary);
}

// True for an archer on the primary set who cannot shoot at once. A slowed weapon qualifies too,
// so this and canRearmWeapon can both be true.
bool AI::canEquipSecondaryWeapon(const std::shared_ptr<Creature>& creature) {
    return creature && creature->isRanged() && !secondarySet(*creature) &&
           !hasRangedWeaponEquipped(creature);
}

bool AI::canEquipArrows(const std::shared_ptr<Creature>& creature) {
    if (!creature) {
        return false;
    }
    const auto w = mainWeapon(*creature);
    // The off hand must be free because that is where the missiles go, as hasRangedWeaponEquipped
    // expects them there.
    return w && w->isRanged() && !creature->getOffhandItem() && carriesAmmunition(*creature, *w);
}

bool AI::canRearmWeapon(const std::shared_ptr<Creature>& creature) {
    if (!creature) {
        return false;
    }
    const auto w = mainWeapon(*creature);
    const auto missiles = std::dynamic_pointer_cast<Arrow>(creature->getOffhandItem());
    return w && missiles && w->arrowsMatch(missiles) && w->isSlowed();
}

bool AI::canEquipItems(const std::shared_ptr<Creature>& creature) {
    if (!creature || !creature->isHumanoid()) {
        return false;
    }
    if (!creature->getMainHandItem() &&
        (canEquipMeleeWeapon(creature) || canEquipRangedWeapon(creature))) {
        return true;
    }
    // Runs the same ladder as equipItem but drops the choice, so asking changes nothing.
    return commonRung(*creature).has_value();
}

bool AI::equipItem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || !Singletons::player) {
        return false;
    }
    std::optional<Choice> choice;
    if (!creature->getMainHandItem()) {
        choice = unarmedRung(*creature);
    }
    // Reached by armed creatures, and by unarmed ones that found no weapon to take up, so these
    // can still put on armour or rings.
    if (!choice) {
        choice = commonRung(*creature);
    }
    // The ladder may hand over a choice with a null item, which must not reach Actions.
    if (!choice || !choice->item) {
        return false;
    }
    return Actions::equipItem(area, creature, choice->item, choice->secondSlot,
                              reporting(*creature));
}

bool AI::equipArrows(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || !Singletons::player || !creature->getItemArray()) {
        return false;
    }
    const auto w = mainWeapon(*creature);
    if (!w || !w->isRanged()) {
        return false;
    }
    const auto& pack = creature->getItemArray();
    std::shared_ptr<Item> missiles;
    // Arrows go first when a weapon takes both kinds. Bolts are fetched without asking the pack
    // beforehand, and the null check on the return covers a pack that has none.
    if (w->usesArrows() && pack->containsArrows()) {
        missiles = pack->getFirstArrows();
    } else if (w->usesBolts()) {
        missiles = pack->getFirstBolts();
    }
    return missiles && Actions::equipItem(area, creature, missiles, false, reporting(*creature));
}

bool AI::lootItem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || !Singletons::player || creature->isIllusion()) {
        return false;
    }
    const auto items = area->getItems(creature->getX(), creature->getY());
    // Must come before the random pick below, where an empty list would make the size minus one
    // wrap around.
    if (items.empty()) {
        return false;
    }
    const Creature& c = *creature;
    std::shared_ptr<Item> pick;
    const bool isHungry = hungry(c);
    const bool isThirsty = thirsty(c);
    // Food for a present need comes before any gear. It has to restore the meter that is low, so a
    // thirsty creature that is not hungry skips food that only stills hunger.
    if (isHungry || isThirsty) {
        for (const auto& item : items) {
            auto food = std::dynamic_pointer_cast<Food>(item);
            if (food && ((isHungry && food->getHungerRegen() > 0) ||
                         (isThirsty && food->getThirstRegen() > 0))) {
                pick = item;
                break;
            }
        }
    }
    const bool noMain = !c.getMainHandItem();
    // A melee weapon for an empty hand is searched over the whole heap first, so it wins even when
    // a ring or a helmet lies before it.
    if (!pick && noMain) {
        for (const auto& item : items) {
            auto weapon = std::dynamic_pointer_cast<Weapon>(item);
            if (weapon && weapon->isMelee()) {
                pick = item;
                break;
            }
        }
    }
    if (!pick) {
        const bool offEmpty = !c.getOffhandItem();
        const bool ringFree =
            !c.getEquippedItem(kFirstRingSlot) || !c.getEquippedItem(kSecondRingSlot);
        for (const auto& item : items) {
            auto armour = std::dynamic_pointer_cast<Armour>(item);
            // The first item that fits any free slot wins, whatever the order of these tests.
            // Melee weapons for an empty hand were taken above, so a weapon that gets this far is
            // of another kind.
            const bool wanted =
                (noMain && std::dynamic_pointer_cast<Weapon>(item)) ||
                (offEmpty &&
                 ((!c.isRanged() && !c.isCaster() && std::dynamic_pointer_cast<Shield>(item)) ||
                  (c.isRanged() && std::dynamic_pointer_cast<Arrow>(item)))) ||
                (!c.getEquippedItem(kArmourSlot) && armour && armour->isArmour()) ||
                (!c.getEquippedItem(kHelmetSlot) && armour && armour->isHelmet()) ||
                (!c.getEquippedItem(kAmuletSlot) && std::dynamic_pointer_cast<Amulet>(item)) ||
                (ringFree && std::dynamic_pointer_cast<Ring>(item));
            if (wanted) {
                pick = item;
                break;
            }
        }
    }
    if (!pick) {
        // With three items a draw of 0.5 gives 1.5 and thus index 1. The clamp below keeps a draw
        // of exactly 1.0, which would give 3, on the last item.
        const auto index =
            static_cast<std::size_t>(Random::uniform() * static_cast<double>(items.size()));
        pick = items[std::min(index, items.size() - 1)];
    }
    return Actions::lootItem(area, creature, pick, std::nullopt, reporting(c));
}

bool AI::eatFood(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    const int x = creature->getX();
    const int y = creature->getY();
    // Humanoids eat only from their pack and only when in need; all others eat what lies on their
    // cell, without a look at their meters.
    if (creature->isHumanoid()) {
        const auto& pack = creature->getItemArray();
        if (!pack) {
            return false;
        }
        std::shared_ptr<Item> food;
        // Hunger is served before thirst. A hungry creature without matching food can still drink
        // if it is thirsty too.
        if (hungry(*creature) && pack->containsHungerRegenFood()) {
            food = pack->getFirstHungerRegenFood();
        } else if (thirsty(*creature) && pack->containsThirstRegenFood()) {
            food = pack->getFirstThirstRegenFood();
        }
        if (!food) {
            return false;
        }
        // True is returned whatever comes of using the item.
        Actions::useItem(area, creature, food);
        return true;
    }
    const auto& view = Singletons::gameAnimation;
    bool ate = false;
    // At most one thing is eaten for each call: a corpse before a shroom, a shroom before food on
    // the ground.
    if (auto corpse = area->getDeadCreature(x, y)) {
        area->removeCreature(corpse);
        area->addTile(std::make_shared<Blood>(), x, y);
        if (view) {
            view->showBloodSpatter(x, y);
        }
        ate = true;
    } else if (auto shroom = std::dynamic_pointer_cast<Shroom>(area->getTile(x, y))) {
        area->removeTile(shroom);
        if (view) {
            // The shared pointer keeps the shroom alive after its removal, so its image can still
            // be read.
            view->showTileExplosion(x, y, shroom->getImageIndex());
        }
        ate = true;
    } else {
        for (const auto& item : area->getItems(x, y)) {
            if (std::dynamic_pointer_cast<Food>(item)) {
                area->removeItem(item);
                ate = true;
                // Leaving at once takes a single item and avoids walking on through a list that
                // the removal may have changed.
                break;
            }
        }
    }
    if (!ate) {
        return false;
    }
    // Both levels are set, whatever was eaten. That also meets the food condition canRest has for
    // regaining health.
    creature->setHungerLevel(kSatiated);
    creature->setThirstLevel(kSatiated);
    if (view) {
        view->showCombatText("$2Nom", x, y, kNomDuration);
    }
    return true;
}

bool AI::canRest(const std::shared_ptr<Creature>& creature) {
    if (!creature) {
        return false;
    }
    const int hunger = creature->getHungerLevel();
    const int thirst = creature->getThirstLevel();
    // Missing energy allows a rest unless a level is 7. Such a level fails the health test below
    // as well, so it rules out resting altogether.
    if (creature->getEnergy() < creature->getMaxEnergy() && hunger != kOutOfRange &&
        thirst != kOutOfRange) {
        return true;
    }
    const auto fed = [](int level) { return level == kSated || level == kSatiated; };
    // For health alone both levels must be 3 or 4 and at least one must be 4: hunger 4 with thirst
    // 3 allows the rest, 3 with 3 or 4 with 2 does not.
    return creature->getHealth() < creature->getMaxHealth() &&
           (hunger == kSatiated || thirst == kSatiated) && fed(hunger) && fed(thirst);
}

} // namespace quarn
